#include "objects/equipment_inscription.h"

// No pack yet: every equipment slot is empty.
const char* worn_inscription_text(int) {
    return nullptr;
}
