// Applying the pickup rules to the objects on a grid, and destroying the
// carried and floor objects the rules marked. Only the entry points so far:
// no rule acts yet.
#pragma once

void destroy_marked_items();

// The rules' pickup and destruction for the pile on the grid, before the
// player is told what lies there.
void pickup_items_by_rules(int row, int column);
