// The knowledge screens written as text: known artifacts, uniques, kill
// counts, pets, the home, the resistances of fully known equipment, the
// quests, the play record and the auto-pickup rules. Each is written into a
// temporary file and shown with the text viewer.
#pragma once
#include <cstdio>

void show_known_artifacts();
// "既知のユニーク・モンスターなし。" instead of a screen when none is known.
void show_known_uniques();
// "既知のモンスターなし！" instead of a screen when no race is known.
void show_kill_counts();
void show_pets();
void show_home_stock();
void show_equipment_resistances();
// The recall depth, the quests under way, then the finished and failed ones.
void show_quest_list();
// The finished and failed quests (and in wizard mode the random quests still
// open) as the quest screen and the character dump write them.
void write_finished_quests(FILE* stream);
// The play record in the viewer, or "プレイ記録を採っていません。" without
// take_notes.
void show_play_record();
void show_pickup_rules();
