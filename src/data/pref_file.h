// The preference-file language: macros and keymaps, trigger names, display
// colours and characters, the palette, effect colours and options; "?:"
// conditions and "%:" includes; and the return to the data files' glyphs.
#pragma once
#include <cstdint>

// Includes open at this moment, over all readers. A file is included only
// while this is at most pref_include_depth_max, so at most 21 are open.
constexpr int pref_include_depth_max = 20;
extern int pref_include_depth;

// The current action text: A lines set it, C and P lines use it.
constexpr int macro_action_buffer_size = 1024;
extern char macro_action_buffer[macro_action_buffer_size];

// Colour of each object class (E lines).
constexpr int tval_attr_count = 128;
extern uint8_t tval_attr[tval_attr_count];

// The texts of $SYS, $KEYBOARD and $GRAF; the front end sets them.
extern const char* system_name;
extern const char* keyboard_name;
extern const char* graphics_name;

// Modes of read_pref_file.
constexpr int pref_mode_preferences = 0;
constexpr int pref_mode_pickup_rules = 1; // other lines go to the rule list

// Results besides 0 and the error codes 1 and up.
constexpr int pref_file_missing = -1;      // not opened (also a refused name)
constexpr int pref_file_already_open = -2; // the file is being read already

// Cuts text in place at ':' and '/' into at most max_fields fields (the last
// keeps the rest, separators included) and returns how many. A backslash
// keeps the byte after it from separating and stays in the field. With flag
// bit 0 a quote starts a quoted character: the byte after it (after a
// backslash, the one after that) never separates, and the byte following is
// made a closing quote. Nothing reaches past the terminator.
int split_pref_fields(char* text, int max_fields, char** fields, int flags);

// One preference line (changed in place): 0 applied or ignored, 1 refused.
int apply_pref_line(char* line);
// Releases the trigger template, its modifiers and every trigger: none is left.
void free_triggers();

// The variable of a condition term by its name after '$'.
using condition_variable_fn = const char* (*)(const char* name);
// Reads one term of a condition from *cursor: an operator term in brackets
// (IOR, AND, NOT, EQU, LEQ, GEQ) giving "1" or "0", a variable, or a plain
// word. The byte that ended it goes to *delimiter and becomes a terminator;
// the cursor moves past it. "?o?o?" for an unknown operator or variable,
// "?x?x?" for a bracket never closed.
const char* evaluate_condition_term(char** cursor, char* delimiter, condition_variable_fn variable);
// The variables of preference files ($SYS, $RACE, $LEVEL...).
const char* pref_variable_value(const char* name);
// evaluate_condition_term with the preference variables.
const char* eval_pref_condition(char** cursor, char* delimiter);

// Reads a preference file (mode 0) or a rule file (mode 1). Each bad line is
// reported with the file and its line number and the reading goes on. Returns
// the code of the first bad line, 0, pref_file_missing or
// pref_file_already_open.
int read_pref_file(const char* path, int mode);
// The file of that name from pref_dir, then, unless that gave an error code,
// from user_dir (mode 0). A name that could reach outside the folder reads
// nothing. The first error code; else pref_file_already_open when either copy
// was being read already; else 0 when either was read, pref_file_missing
// when neither.
int load_pref_file_pref_then_user(const char* name);
// The file of that name from user_dir in mode 1.
int load_pref_file_user(const char* name);

// Every display glyph back to the data files' glyph, then "graf.prf" (tiles)
// or "font.prf" from the pref and user folders.
void restore_default_visuals();
