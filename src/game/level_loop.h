// A level played as a loop of game turns: entering it, each game turn's
// order of the player's and the monsters' actions by their energy, and the
// world tick between them.
#pragma once
#include <cstdint>

// The next game turn grants no energy (a just-loaded game, a staircase taken).
extern uint8_t skip_energy_grant;

// What the next level puts under the arriving player: 1 a staircase, 2 a
// shaft spanning two levels, 0 nothing.
extern uint8_t create_down_stair;
extern uint8_t create_up_stair;

// Prepares the current level for play and runs its game turns until the
// player leaves it, dies or stops playing.
void play_one_level();

// The first step of every game turn: every actor's energy counter falls by
// what its speed gives, then the monsters below the player's counter act and
// the player acts, until the player's counter is above 0 again.
void grant_energy_and_act();

struct monster_record;

// The speed whose gain the monster has this game turn: nightmare mode adds
// 5, haste 10 and slowness takes 10, within 0..199.
int monster_speed_this_turn(const monster_record& monster);
// Every live monster's energy counter falls by the gain of its speed this
// game turn, from the highest index down.
void grant_monster_energy();

// Pack work, then updates, redraws and sub-window refreshes, each as pending.
void carry_out_pending_work();
