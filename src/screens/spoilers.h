// Spoiler files: every object, artifact and monster written out as text.
#pragma once

// The debug command's menu of spoiler files.
void spoiler_menu();
