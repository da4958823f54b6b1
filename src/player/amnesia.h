// Amnesia: the character forgets what it knew of its objects and the level.
#pragma once

// Carried objects not fully known lose their identification and feelings;
// the level's map, trap detection and the marks of floor objects are
// forgotten, and view, light and the map are brought up to date. True.
bool forget_map_and_lore();
