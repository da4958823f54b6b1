// The score file "scores.raw" of the apex folder: the best 100 characters of
// this installation as fixed records of text ordered by points, the points of
// a character, the entry made at a death, and the listings of the end of the
// game, the front end's menu and the record building.
#pragma once
#include <cstdint>

// One record: every field a text ended by NUL in its own slot, 128 bytes in
// the file in this order.
struct score_record {
    char version[8];
    char points[10];
    char gold[10];
    char turns[10];
    char date[10];
    char name[16];
    char user_id[8];
    char sex[2];
    char race[3];
    char class_[3];
    char level[4];
    char depth[4];
    char max_level[4];
    char max_depth[4];
    char cause[32];
};
constexpr int score_record_size = 128;
constexpr int score_record_limit = 100;
static_assert(sizeof(score_record) == score_record_size, "the record is its 128 bytes");

// The file while the end of the game or the menu's listing has it open, -1
// otherwise.
extern int score_file_handle;

// Opens the score file for reading (and writing with for_writing) into
// score_file_handle; false when it cannot be opened. close_score_file closes
// it and sets the handle to -1.
bool open_score_file(bool for_writing);
void close_score_file();

// The record from its 128 bytes; false (and a message naming the file and
// offset) when a field lacks its terminator or the race or class is outside
// the tables. offset is where the bytes stood in the file.
bool decode_score_record(const uint8_t* bytes, long offset, score_record* out);
void encode_score_record(const score_record& record, uint8_t* bytes);

// The value of the identified carried objects (slots 1..35), less discounts.
int64_t carried_score_value();
// The character's points, computed wide.
int64_t compute_final_score();

// The record of the character as it stands: points, gold, turns and the
// levels, the date text and the cause given.
void build_score_record(score_record* record, const char* date, const char* cause);

// Where the record would stand among the readable records of the open file
// (after those of equal points), 0..99; -1 when the file is not open.
int score_slot_for(const score_record& record);
// Puts the record at its place, the rest moving down and the 101st dropped;
// the file is replaced by a new one written beside it, so that a failure
// leaves it as it was. The place taken, or -1 on a file error.
int score_insert(const score_record& record);

// The paged listing of positions first..last - 1 (last < 0: 10), position
// highlighted in colour; provisional, when given, is shown at that position
// in its own colour and the stored records from there on one place lower.
void show_score_pages(int first, int last, int highlighted, const score_record* provisional);

// The score entry of a dead character: 0, or 1 when the file was lost while
// writing.
int record_final_score();
// Where the living character would stand.
void show_rank_preview();
// The record building's listings: every entry briefly, the best of one race,
// the best of each race in turn.
void show_top_scores_brief();
void show_best_of_race(int race);
void show_best_of_all_races();

// The front end's score menu: the preview while a character plays, else the
// whole table.
void show_score_menu(bool character_playing);
