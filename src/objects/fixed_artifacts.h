// Fixed artifacts: the named objects of the artifact table, each made at
// most once a game (its created count says whether it is in the game).
#pragma once

#include "data/info_records.h"
#include "objects/object_record.h"

// One past the last artifact record an object's byte can name; 0 before
// the table is read.
int artifact_limit();

// Remakes the object as an INSTA_ART artifact that passes the depth, rarity
// and kind-level tests (never in the town); true when one was made. The
// caller's apply-magic step then gives it the artifact's values.
bool try_special_artifact(object_record* object);

// Turns a single plain object into a fixed artifact of its own kind (records
// 16 and up) that passes the depth and rarity tests; true when it did. Never
// in the town, for a stack, or while a kind filter narrows the draw.
bool try_fixed_artifact(object_record* object);

// The random extra power or high resistance an artifact's word-4 flags ask
// for.
void add_fixed_artifact_extras(object_record* object, const artifact_info& artifact);

// Gives the object the artifact's pval, armour, dice, bonuses and weight.
void copy_artifact_values(object_record* object, const artifact_info& artifact);

// Makes that artifact and drops it near the grid (it never breaks). The
// created count is the caller's business.
void place_fixed_artifact(int artifact, int row, int column);
