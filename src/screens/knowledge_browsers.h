// The browse screens of object kinds, monster races and terrain features,
// whose visual-edit mode is the symbol editor. Only their entry points so
// far: each tells the player that it is not there yet and changes nothing.
#pragma once

// Each sets *changed when a glyph was changed. display_mode shows every
// entry, not only the known ones; a preset entry (not -1) opens the symbol
// editor on that entry alone.
void browse_object_kinds(bool* changed, bool display_mode, int preset_kind);
void browse_monster_races(bool* changed, bool display_mode, int preset_race);
// The light level 0..2 of the preset feature comes in and goes out.
void browse_features(bool* changed, bool display_mode, int preset_feature, int* light_level);
