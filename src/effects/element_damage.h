// What acid, lightning, fire and cold do to the player and the carried
// objects, acid's attack on worn armour, the fire brand of crossbow bolts,
// and the reshaping of a monster into a race of similar level.
#pragma once
#include "objects/object_record.h"

// Each takes the damage through immunity (nothing at all), the vulnerability
// mutation (twice), the equipment and the timed resistance (each a third),
// may drain the element's stat when neither resistance is there, and harms
// the pack's objects unless both are (or no_pack_damage is set). Acid first
// strikes a worn armour piece, which halves the damage. The damage taken.
int acid_harm_player(int damage, const char* killer);
int shock_harm_player(int damage, const char* killer, bool no_pack_damage);
int fire_harm_player(int damage, const char* killer, bool no_pack_damage);
int cold_harm_player(int damage, const char* killer, bool no_pack_damage);

// Whether the object's class is one acid or fire can harm; its flags are
// not looked at.
bool harmed_by_acid_tval(const object_record* object);
bool harmed_by_fire_tval(const object_record* object);

// The pack-damage testers: the element can harm the class and the object
// lacks the element's IGNORE_ flag. Artifacts are damage_pack_objects' to
// spare.
bool hurt_by_acid(const object_record* object);
bool hurt_by_elec(const object_record* object);
bool hurt_by_fire(const object_record* object);
bool hurt_by_cold(const object_record* object);

using object_test = bool (*)(const object_record*);

// Each item of every pack stack that the tester accepts (artifacts never)
// is destroyed with the percent chance, with the message naming the stack;
// a destroyed potion shatters on the player's grid and a wand or rod keeps
// its share of the charges. The number of items destroyed.
int damage_pack_objects(object_test tester, int percent);

// Acid strikes one worn armour piece at random: its armour bonus falls by
// one, unless acid cannot harm it. True when a piece was struck.
bool acid_on_armour();

// Gives one stack of plain crossbow bolts in the pack a fire brand; true.
bool give_bolts_fire_brand();

// A race of a level near the race's, drawn for the depth; the race itself
// for uniques, quest monsters and when none turns up.
int choose_reshape_race(int race);

// Replaces the monster on the grid with one of a race of similar level,
// awake, keeping whether it was friendly or a pet. True when it changed.
bool reshape_monster_at(int row, int col);
