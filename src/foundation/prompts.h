// Questions on the top line: the one-line editor, yes/no, one key, a quantity,
// the any-key line, and the reader that gives editors and menus cursor keys
// as codes. Each prompt closes a pending message line first and clears the top
// line when done.
#pragma once
#include <cstdint>

// Codes of read_key_with_special_keys for keys without a character; a shift
// adds special_key_shift and a control special_key_control.
constexpr int special_key_down = 0xF001;
constexpr int special_key_left = 0xF002;
constexpr int special_key_right = 0xF003;
constexpr int special_key_up = 0xF004;
constexpr int special_key_page_up = 0xF005;
constexpr int special_key_page_down = 0xF006;
constexpr int special_key_home = 0xF007;
constexpr int special_key_end = 0xF008;
constexpr int special_key_shift = 0x100;
constexpr int special_key_control = 0x200;
constexpr int special_key_bits = 0xF000; // set in every special code

// A trigger's bracket name (with its closing bracket) and the code it means.
struct special_key_name {
    const char* name;
    int code;
    bool keypad; // counts only with numpad_as_cursorkey, outside mode 0
};
constexpr int special_key_name_count = 24;
extern const special_key_name special_key_names[special_key_name_count];

// A key byte, or a special code when the key came as a trigger that a macro
// catches (mode 0: keypad triggers are not cursor keys).
int read_key_with_special_keys(int mode);

// Edits buffer (room for max_length + 1 bytes) at the cursor, at most to
// column 80. True when accepted with Enter; false with ESC, the buffer then
// empty.
bool edit_line(char* buffer, int max_length);
// The prompt at the top left, then edit_line right after it.
bool prompt_text(const char* prompt, char* buffer, int max_length);
// True for y or Y; false for n, N or ESC; other keys ring and ask again.
bool ask_yes_no(const char* prompt);
// One key into *out_key; false when it was ESC.
bool prompt_key(const char* prompt, char* out_key);
// A quantity 0..maximum: the count typed before the command, else a recorded
// answer while a command is repeated, else asked (prompt null: the usual
// question). An answer above 0 is recorded for the repeat.
int prompt_quantity(const char* prompt, int maximum);
// "[ 何かキーを押して下さい ]" on row 23 until a key comes.
void prompt_any_key();
