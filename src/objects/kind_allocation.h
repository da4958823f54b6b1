// The object kind allocation table by level.
#pragma once

// Builds the kind allocation table from the kinds' allocation pairs. Only the
// entry point so far: the table itself comes with the kind draw.
void build_object_alloc_table();
