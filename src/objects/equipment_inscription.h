// The inscriptions of the worn objects, as the command reader asks for them
// before a command. Until the pack exists nothing is worn.
#pragma once

// The inscription text of the object in equipment slot (24..35); null when the
// slot is empty, out of range or the object bears no inscription.
const char* worn_inscription_text(int slot);
