// The command reader: keys through the keymap of the active keyset, a count
// before the command, the raw and control-key prefixes, the confirmations that
// worn objects ask for through their inscriptions, and the record of the last
// command and its answers that the command 'n' replays.
#pragma once
#include <cstdint>

// Keymaps: keyset 0 normal, 1 roguelike (rogue_like_commands); per key byte an
// owned action text, null when the key is its own command.
constexpr int keyset_count = 2;
extern char* keymap_tables[keyset_count][256];
// The copy of the action being replayed; pending_keymap_keys points into it.
constexpr int keymap_action_buffer_size = 256;
extern char keymap_action_buffer[keymap_action_buffer_size];

// The recorded command key (first value) and the answers given while it ran.
constexpr int repeat_queue_max = 20;
struct repeat_queue_record {
    int values[repeat_queue_max];
    int position; // next value to replay
    int count;    // values recorded
};
extern repeat_queue_record repeat_queue;

// The inscription text of the worn object in equipment slot (24..35), null
// for none; handed in by the objects' floor (pack.cpp, before main). Null
// while no pack can exist: nothing is inscribed.
extern const char* (*worn_inscription_hook)(int slot);

// Reads one command into command_code (and maybe command_count_typed). Mode 0
// is the game, which may open the command menu; mode 1 the stores, where m and
// p mean g and s means d.
void read_next_command(int mode);
// The keyset the rogue_like_commands option chooses.
int active_keyset();
// The last decimal digit of key's action in the active keyset, 0 when none.
int keymap_action_digit(uint8_t key);
// Appends while fewer than repeat_queue_max values are held; the read position
// follows.
void record_repeat_value(int value);
// The next recorded value; false when all have been read.
bool next_repeat_value(int* out_value);
// Before a command runs: 'n' replays the record, any other real command starts
// a new one.
void repeat_last_command();
// Asks "本当ですか? " once for each caret in inscription followed by key or
// '*'; false when any answer was no.
bool confirm_by_inscription(const char* inscription, uint8_t key);
