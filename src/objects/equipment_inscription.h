// The inscriptions of the worn objects, as the command reader asks for them
// before a command.
#pragma once

// The inscription text of the object in equipment slot (24..35); null when the
// pack does not exist yet, the slot is empty or out of range, or the object
// bears no inscription.
const char* worn_inscription_text(int slot);
