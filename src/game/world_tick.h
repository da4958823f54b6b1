// What time does to the world and the character: the level feeling every
// game turn and, on every tenth, the tick (ambient sound, autosave, day and
// night, new monsters, regeneration, poison, wounds, hunger and terrain, the
// timed states, light fuel, mutations, cursed and recharging equipment,
// sensing and the word of recall), in that order.
#pragma once
#include <cstdint>

struct object_record;

// Step 8 of a game turn.
void advance_world_state();

// Gains percent/65536 of the maximum (with its fraction) and redraws when
// anything changed; never above the maximum.
void regenerate_hit_points(int percent);
// The same for mana; a negative percent drains it, never below 0.
void regenerate_mana(int percent);
// Every hundredth game turn: each hurt monster heals a hundredth of its
// maximum, twice that for a regenerating race.
void regenerate_monsters();

// The light in the light slot burning down, with its warnings; fuel never
// runs out while the player is blind.
void note_light_fuel(object_record* light);
// "%sは再充填された。" for an object inscribed with "%" or "!!".
void notify_recharged(const object_record* object);
void play_ambient_sound();

// The sigil grid under the player acting on the player; false when the
// player stands on none (the tick then may regenerate).
bool apply_sigil_grid();
// The sigil's exit: a level teleport to a level the player names, or else a
// plain teleport.
void sigil_teleport();

// Every way of leaving a level calls this: the quest being left is recorded
// for the map files, and a taken quest that fails when its level is left
// (flag 0x4, or a random quest) fails, its target race losing QUESTOR.
void fail_level_quest_on_leave();
