// The character dump: the sheet's pages as text, the quests, the last
// messages of the dead, the settings that count for the score, kills,
// mutations, equipment, pack, home and, on request, the message log.
#pragma once

// Writes the dump to the file of that name in the user folder (an absolute
// name only once the player confirms it; an existing file only after
// asking): 0, or -1 with a message when nothing was written.
int write_character_dump(const char* name);
