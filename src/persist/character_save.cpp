#include "persist/character_save.h"

#include "foundation/message.h"

uint8_t character_loaded = 0;

bool load_character() {
    character_loaded = 0;
    return true;
}

void save_game_command(bool autosave) {
    if (!autosave) show_message("セーブは、まだ作られていません。");
}

bool save_character() { return false; }
