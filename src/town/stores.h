// The stores of the towns. So far only the reset that opens a store afresh
// (the underground arcade opens the last town's stores with it) and the
// entry point of the home's upkeep, which does nothing yet.
#pragma once

// Store number store of the town: a random owner, open, its stock emptied
// and its last visit long ago, so that the next visit restocks it fully.
// Nothing for a town or store that does not exist.
void reset_store(int town_index, int store);

// Merges and sorts the home's stock of town 1; true when anything moved.
bool merge_and_sort_home();
