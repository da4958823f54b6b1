// Running along a corridor or across a room one step per action until
// something worth a look comes into view, and the travel step that walks
// down the travel costs to the chosen grid.
#pragma once
#include <cstdint>

// The direction of the next step and of the last; whether the run crosses
// open ground, and the walls it saw break off on each side.
extern uint8_t run_direction;
extern uint8_t run_previous_direction;
extern uint8_t run_open_area;
extern uint8_t run_break_left;
extern uint8_t run_break_right;

// A known wall one step from (row, col) in the direction (trees count only
// without find_ignore_trees); nothing outside the level is a wall.
bool run_sees_wall(int direction, int row, int col);
// One step from (row, col) the player knows of nothing there: outside the
// level, or a grid neither remembered nor seen, or rock.
bool run_sees_nothing(int direction, int row, int col);

// Looks at the walls around the first step of a run.
void run_init(int direction);
// Whether the run must stop before its next step; may turn it to follow the
// corridor.
bool run_should_stop();
// The run command's first step with a direction, a later one with 0. A run
// takes running_count - 1 steps at most.
void run_step(int direction);

// Whether travel must stop: arrived or no way on, the edge of a trap
// detection, blindness or a dark grid, a monster ahead.
bool travel_should_stop();
// One travel step down the costs.
void travel_step();
