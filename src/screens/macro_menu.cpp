/*
 * Runs the macro and keymap menu: each turn redraws the screen, reads a key and carries out one
 * command on rows 16 to 22. The commands meet in macro_action_buffer, which holds raw keys:
 * looking up a macro or keymap fills it, editing changes it, and making a macro or keymap takes
 * its action from it. An action that was looked up is therefore the starting text of the next
 * edit. Keys are turned into printable text for display and editing, and back once the edit is
 * accepted.
 */
#include "screens/macro_menu.h"

#include <cstring>

#include "data/pref_file.h"
#include "foundation/colour_codes.h"
#include "foundation/command_reader.h"
#include "foundation/format.h"
#include "foundation/key_text.h"
#include "foundation/keys.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/screen_text.h"
#include "foundation/sjis.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"
#include "persist/character_name.h"
#include "screens/dump_sections.h"

namespace {

// The longest text that is edited or shown; buffers add one byte for the terminator.
constexpr int edit_length = 80;
// A trigger is what a key sends at once; more than fits is thrown away.
constexpr int trigger_size = 1024;

void show_action_buffer() {
    char text[edit_length + 1];
    keys_to_printable(text, sizeof text, macro_action_buffer);
    term_erase_cells(0, 22, 255);
    draw_text(text, 22, 0);
}

void draw_macro_menu() {
    static constexpr const char* entries[] = {
        "(1) ユーザー設定ファイルのロード", "(2) ファイルにマクロを追加", "(3) マクロの確認",
        "(4) マクロの作成",                 "(5) マクロの削除",           "(6) ファイルにキー配置を追加",
        "(7) キー配置の確認",               "(8) キー配置の作成",         "(9) キー配置の削除",
        "(0) マクロ行動の入力",
    };
    term_clear_screen();
    draw_text("[ マクロの設定 ]", 2, 0);
    draw_text("マクロ行動が(もしあれば)下に表示されます:", 20, 0);
    show_action_buffer();
    // The count must match the entries array; they fill rows 4 to 13.
    for (int i = 0; i < 10; ++i) draw_text(entries[i], 4 + i, 5);
    draw_text("コマンド: ", 16, 0);
}

// Row 16 held the command prompt, which the title of the chosen command replaces.
void show_title(const char* title) {
    term_erase_cells(0, 16, 255);
    draw_text(title, 16, 0);
}

// The file name typed after "ファイル: " on row 18, starting from the
// character's own preference file; false when cancelled.
bool ask_file_name(char* name, int size) {
    format_into(name, size, "%s.prf", player_base_name);
    term_erase_cells(0, 18, 255);
    draw_text("ファイル: ", 18, 0);
    // The limit leaves room for the terminator: an 81-byte buffer gives 80 characters.
    return edit_line(name, size - 1 < edit_length ? size - 1 : edit_length);
}

void show_prompt_row(const char* prompt) {
    term_erase_cells(0, 18, 255);
    draw_text(prompt, 18, 0);
}

// Follows straight on from the prompt, so it must be called before anything else moves the cursor.
// The 81-byte text limits what is shown, not the keys themselves.
void show_keys_after_prompt(const char* keys) {
    char text[edit_length + 1];
    keys_to_printable(text, sizeof text, keys);
    term_add_string(-1, colour_white, text);
}

// Every key a key press sent at once, read without macros.
void read_trigger(const char* prompt, char* trigger) {
    show_prompt_row(prompt);
    // The function gets a bare pointer, so the caller's array must hold trigger_size bytes.
    read_raw_key_sequence(trigger, trigger_size);
    show_keys_after_prompt(trigger);
}

uint8_t read_one_key(const char* prompt) {
    show_prompt_row(prompt);
    discard_pending_keys = 1;
    const char key[2] = {static_cast<char>(wait_key()), '\0'};
    show_keys_after_prompt(key);
    discard_pending_keys = 1;
    // Returned unsigned because the caller uses it as an index into a keymap table: a byte such as
    // 0xE0 must give 224, not a negative number.
    return static_cast<uint8_t>(key[0]);
}

// Edits the printable form of the action buffer on row 20 after the label;
// the accepted text becomes the buffer again. False when cancelled.
bool edit_action_buffer(const char* label) {
    // Clears the buffer's display on row 22 as well, where the editing hint goes.
    erase_rows_from(20);
    draw_text_attr(colour_light_red, "カーソルキーの左右でカーソル位置を移動。BackspaceかDeleteで一文字削除。", 22, 0);
    draw_text(label, 20, 0);
    char text[edit_length + 1];
    keys_to_printable(text, sizeof text, macro_action_buffer);
    // Cancelling returns before the buffer is written, so the old action stays.
    if (!edit_line(text, edit_length)) return false;
    printable_to_keys(macro_action_buffer, macro_action_buffer_size, text);
    return true;
}

void load_user_pref_file() {
    show_title("コマンド: ユーザー設定ファイルのロード");
    char name[edit_length + 1];
    if (!ask_file_name(name, sizeof name)) return;
    const int result = load_pref_file_pref_then_user(name);
    show_message_fmt(result == 0 ? "'%s'を読み込みました。" : "'%s'の読み込みに失敗しました！", name);
}

void run_macro_command(int key, int keyset) {
    char trigger[trigger_size];
    switch (key) {
    case '1':
        load_user_pref_file();
        break;
    case '2': {
        show_title("コマンド: マクロをファイルに追加する");
        char name[edit_length + 1];
        // The file is written only after a name was accepted; a result of 0 means success.
        if (ask_file_name(name, sizeof name) && dump_macros_to_file(name) == 0) show_message("マクロを追加しました。");
        break;
    }
    case '3': {
        show_title("コマンド: マクロの確認");
        read_trigger("トリガーキー: ", trigger);
        const int n = lookup_macro_pattern(trigger);
        if (n < 0) {
            show_message("そのキーにはマクロは定義されていません。");
            break;
        }
        // Besides being shown, the copy becomes the text that entries 4, 8 and 0 start editing
        // from.
        copy_text_bounded(macro_action_buffer, macro_actions[n], macro_action_buffer_size);
        show_action_buffer();
        show_message("マクロを確認しました。");
        break;
    }
    case '4':
        show_title("コマンド: マクロの作成");
        read_trigger("トリガーキー: ", trigger);
        // A cancelled edit leaves before define_macro, so the trigger keeps what it had.
        if (!edit_action_buffer("マクロ行動: ")) break;
        define_macro(trigger, macro_action_buffer);
        show_message("マクロを追加しました。");
        break;
    case '5':
        show_title("コマンド: マクロの削除");
        read_trigger("トリガーキー: ", trigger);
        // A macro is removed by making the trigger its own action: the key then sends just itself.
        define_macro(trigger, trigger);
        show_message("マクロを削除しました。");
        break;
    case '6': {
        show_title("コマンド: キー配置をファイルに追加する");
        char name[edit_length + 1];
        if (ask_file_name(name, sizeof name) && dump_keymaps_to_file(name) == 0)
            show_message("キー配置を追加しました。");
        break;
    }
    case '7': {
        show_title("コマンド: キー配置の確認");
        const uint8_t one = read_one_key("押すキー: ");
        const char* action = keymap_tables[keyset][one];
        if (!action) {
            show_message("キー配置は定義されていません。");
            break;
        }
        copy_text_bounded(macro_action_buffer, action, macro_action_buffer_size);
        show_action_buffer();
        show_message("キー配置を確認しました。");
        break;
    }
    case '8': {
        show_title("コマンド: キー配置の作成");
        const uint8_t one = read_one_key("押すキー: ");
        if (!edit_action_buffer("行動: ")) break;
        // A reference to the table slot, which owns its string. The old string is freed before the
        // slot takes a fresh copy; storing the shared buffer itself would let later edits change
        // the keymap.
        char*& entry = keymap_tables[keyset][one];
        free_string(entry);
        entry = duplicate_string(macro_action_buffer);
        show_message("キー配置を追加しました。");
        break;
    }
    case '9': {
        show_title("コマンド: キー配置の削除");
        const uint8_t one = read_one_key("押すキー: ");
        char*& entry = keymap_tables[keyset][one];
        free_string(entry);
        // Null is how entry 7 recognises a key without a keymap, and it keeps the slot from
        // pointing at freed memory.
        entry = nullptr;
        show_message("キー配置を削除しました。");
        break;
    }
    case '0':
        show_title("コマンド: マクロ行動の入力");
        edit_action_buffer("マクロ行動: ");
        break;
    default:
        error_bell();
        break;
    }
}

} // namespace

void macro_menu_command() {
    show_message(nullptr);
    push_screen();
    // Taken once on entry, so entries 7 to 9 stay with the same keyset until the menu is left,
    // even if a preference file is loaded meanwhile.
    const int keyset = active_keyset();
    for (;;) {
        draw_macro_menu();
        const int key = wait_key();
        if (key == key_escape) break;
        run_macro_command(key, keyset);
        show_message(nullptr);
    }
    show_message(nullptr);
    pop_screen();
}
