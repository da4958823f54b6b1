// The info records an object names by index (its kind, fixed artifact, ego
// type and the race of a figure, statue or corpse), looked up with the index
// checked: objects come from save files and map files as well as from the
// makers.
#pragma once

#include "data/info_records.h"

// The record, or null for index 0, an index outside the table, or no table.
kind_info* kind_entry(int kind);
artifact_info* artifact_entry(int artifact);
ego_info* ego_entry(int ego);
race_info* race_entry(int race);
