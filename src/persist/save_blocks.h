// The body of the save file, block by block in file order: the counters and
// the random state, the options, the message log, the monster lore, object
// knowledge, quests, the wilderness seeds, artifacts, the player block, the
// hit-point table, spells, the carried objects, the stores, the pet orders
// and, for a living character, the level. write_save_body puts the header,
// the body and the sums; read_save_body takes them back with every check.
#pragma once
#include <cstdint>

#include "persist/save_stream.h" // save_error_short

struct object_record;
struct race_info;
struct store_record;

// The version in the first three bytes of every file this program writes;
// a file of a later one is not read.
constexpr uint8_t save_version_written[3] = {1, 0, 1};

// The body's own sub-version, 6 as written; files of 2 or less keep the pet
// distance in one byte.
constexpr uint32_t save_sub_version_written = 6;
extern uint32_t save_sub_version; // of the file being read

// Kept in the file for the session's use.
extern uint32_t save_time;               // seconds, set just before each write
extern uint16_t save_count;              // raised by 1 before each write
extern uint16_t earlier_character_count; // dead characters this file has held
extern uint16_t save_carried_value;      // written and read back as it stands

// Codes of read_save_body: 0 success, then the first failure, and
// save_error_short (12) for a file that ends inside a block. The lines the
// reader shows with them are those of the blocks' readers; a line naming the
// file and the offset where reading stopped follows every one.
enum : int {
    save_error_checksum = 11,       // either sum differs
    save_error_races = 21,          // more races than the data, or the carried objects
    save_error_inventory = 21,
    save_error_kinds = 22,          // more object kinds than the data
    save_error_world = 23,          // towns, stores, quests or the wilderness beyond the data's
    save_error_artifacts = 24,      // more artifacts than the data
    save_error_hit_points = 25,     // hit-point table above 50
    save_error_player = 26,         // a value of the player block outside its table
    save_error_store = 27,          // a store's owner or object the data cannot have
    save_error_level = 34,          // the level block failed (its own line is shown)
};

// Writes the header (version 1.0.1 and a new chain seed), the body and the
// two sums to save_stream. False when the stream's error state is set or it
// cannot be flushed.
bool write_save_body();
// Reads them back from save_stream, whose first four bytes the caller has
// taken into save_version and save_chain_seed; 0 or the first error code.
// Whatever was stored before a failure stays in memory.
int read_save_body();
// Whether the file open in save_stream, read from its start, ends with the
// two sums of its bytes and nothing after them, as a save that was not cut
// short does. Reads it through; nothing of the game changes.
bool save_file_reads_whole();

// The block helpers.
void save_put_options();
void save_get_options();
void save_put_race_lore(race_info* race);
void save_get_race_lore(race_info* race);
void save_put_store(store_record* store);
// 0, or save_error_store for an owner or object the data cannot have.
int save_get_store(int town, int store);
void save_put_object(object_record* object);
// Reads one object into a record the caller cleared; false for a kind
// outside the kind table (kind 0, a free record, is the caller's to judge).
// A fixed artifact or ego index that names no record of the data is
// cleared.
bool save_get_object(object_record* object);
void save_get_messages();
// 0 or save_error_inventory.
int save_get_inventory();
