// Effects on many monsters at once and on the level around a grid: rousing,
// obliteration, probing, destruction and earthquakes. Destruction,
// earthquakes and obliteration refuse, silently, on the level of a fixed
// quest; destruction and earthquakes also on the surface.
#pragma once

// Wakes the sleepers closer than 40 grids and hastens those in view to
// their race's speed + 10; the causing monster (0 the player) is left out.
void rouse_monsters(int source);
// Removes the monster unless it holds out: uniques and quest monsters
// always; with a power, one that held out before and, with
// ironman_velnokar, a race above a draw of the power. One that holds out
// wakes, turns on the player when it was an ally and one time in 13 holds
// out for good. With a power the player pays 1..3 hit points. True when
// removed.
bool obliterate_one_monster(int power, int index, const char* verb);
// Asks for a symbol and obliterates every monster of races drawn with it;
// true when any was removed.
bool obliterate_by_symbol(int power);
// Obliterates every monster within 20 grids; true when any was removed.
bool obliterate_nearby(int power);
// Shows hit points, armour and speed of each visible monster in view, one at
// a time, teaching its first three flag words, with its full recall on 'r';
// true when any.
bool probe_monsters_in_view();
// Turns the grids within the radius into rock, veins and floor, their
// monsters gone (a quest monster sent away and healed) and their objects
// with them; the centre and the player's grid stay, the player caught in it
// blinded by the flash unless resisted. True when it happened.
bool blast_area(int row, int col, int radius);
// An earthquake of the radius (at most 12) around the grid, caused by a
// monster (0 the player): about one grid in seven collapses, walls into
// floor and open ground into rock; the player and monsters on such grids
// dodge to a safe neighbour or are crushed. Never the centre, nor the grid
// the player ends on. True when it happened.
bool shake_area(int row, int col, int radius, int source);
