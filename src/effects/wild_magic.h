// Wild magic: the volley of a random element, the chain of curses a trap or
// a cursed object sets off, the surge of energy within it, and the two
// summonings they and monster spells use.
#pragma once

// One wand's wild volley: an element drawn from thirty, as beams or balls in
// every direction, a great ball around the player, or one aimed shot.
void chaos_volley();

// Passes of the curse chain: each pass enters the chain at a drawn effect
// and goes on to the next one time in six; another pass follows one time in
// three while the player is not paralysed by it. The paralysed flag goes in
// and comes out; monsters summoned are added to *summoned, and once any
// were, the quake, blast and twisting of space give way to the surge.
bool random_curse_effects(bool already_paralysed, int* summoned);

// Walls melted by beams at grids near the player, or a small quake.
void surge_of_energy();

// A few monsters of kinds drawn by depth near the player, hostile; how many.
int summon_by_depth_table();
// A group of the strongest summons near the grid: the summoner's own pets
// or friends, hostile for a summoner below 1; how many.
int summon_strong_group(int summoner, int row, int col);
