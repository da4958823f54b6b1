// Fixed artifacts. Only the entry point so far.
#pragma once

// Makes that artifact and drops it near the grid.
void place_fixed_artifact(int artifact, int row, int column);
