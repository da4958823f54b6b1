// The side panel left of the map and the status line at the bottom of the
// main terminal, one routine per item, and the form of a stat value. The
// items are only entry points so far: they draw nothing.
#pragma once

void draw_side_text(const char* text, int row);
void draw_title_line();
void draw_level_line();
void draw_experience_line();
void draw_gold_line();
void draw_stat_line(int stat);
void draw_armour_line();
void draw_hit_point_line();
void draw_mana_line();
void draw_monster_health_bar();
void draw_cut_field();
void draw_stun_field();
void draw_hunger_field();
void draw_state_field();
void draw_timed_state_line();
void draw_speed_field();
void draw_study_field();
void draw_depth_field();
void draw_side_panel();
void show_day_and_time();

// The six-character form of a stat value: "    %2d" up to 18, " 18/%02d"
// below 18/100, "18/%03d" up to 18/219, "18/***" above; buffer holds at
// least 7 bytes.
void format_stat_value(int value, char* buffer);
