// Small commands that only tell the player something.
#pragma once

// Ctrl-F: the feeling of the current level, or what kind of place a quest
// level or the surface is.
void level_feeling_command();

// V: the product name and version.
void show_version_command();
