// The town buildings other than stores and the home: the screen with its
// owner, actions and prices, who counts as a member, and the dispatch of
// the action codes of the buildings' data lines to their services.
#pragma once
#include <cstdint>

#include "data/buildings.h"

// An action has left the building (entering the arena); the visit ends.
extern bool building_leave;
// A quest was taken from the giver: the level ends after the visit.
extern bool building_quest_accepted;

// Membership by class, race and both realms: a member has a 2 in any of
// the four entries; access means any of them is non-zero.
bool is_building_member(const building_record& building);
bool has_building_access(const building_record& building);
// The price of the slot's action: the member price for a member, else the
// other price.
int building_action_price(const building_record& building, int slot);

// The building command of a building entrance under the player: the whole
// visit, from the gate of the arena to the redraws after leaving.
void enter_building();
void draw_building(const building_record& building);
void show_building_gold();
// Blanks the rows first..last of the screen.
void clear_screen_rows(int first, int last);
// One action by its slot 0..5, refused without the right or the gold, the
// price taken when the action says it succeeded.
void run_building_action(const building_record& building, int slot);

// The inn: a night's rest (17), a meal (18), a rumour (19); true when the
// price is to be taken.
bool inn_action(int code);
// The building's help file in the viewer.
void show_building_help(const char* file_name);
