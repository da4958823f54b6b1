/*
 * Keeps a table of fixed 128-byte text records ordered by points and draws it as paged or brief
 * listings. The functions share one descriptor, score_file_handle: inserting, ranking and paging
 * need it opened beforehand, while the brief listings and the menu open and close it themselves.
 * Reading goes through read_score_table, which checks the records and leaves out broken ones, so
 * positions count readable records and not file slots. A new entry runs from compute_final_score
 * through build_score_record to score_insert, which replaces the file and reopens it. Points are
 * right-aligned text capped at nine digits, so comparing the texts gives the numeric order.
 */
#include "persist/score_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "foundation/colour_codes.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/screen_text.h"
#include "foundation/sjis.h"
#include "foundation/term.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "world/level_state.h"

// Starts at -1 because 0 is a valid descriptor; the functions here test for a negative value.
int score_file_handle = -1;

namespace {

constexpr const char* score_file_name = "scores.raw";
constexpr const char* score_file_unavailable = "スコア・ファイルが使用できません。";
// Points, gold and turns have nine characters in the record; larger values
// stand at the largest that fits, so that text order stays numeric order.
constexpr int64_t nine_digit_limit = 999999999;

// Every field, in file order, with its slot.
struct score_field {
    size_t offset;
    size_t size;
};
// The sizes add up to the 128 bytes of the record, so copying field by field leaves no gap. A
// field missing from this list would be neither checked nor copied.
constexpr score_field score_fields[] = {
    {offsetof(score_record, version), sizeof(score_record::version)},
    {offsetof(score_record, points), sizeof(score_record::points)},
    {offsetof(score_record, gold), sizeof(score_record::gold)},
    {offsetof(score_record, turns), sizeof(score_record::turns)},
    {offsetof(score_record, date), sizeof(score_record::date)},
    {offsetof(score_record, name), sizeof(score_record::name)},
    {offsetof(score_record, user_id), sizeof(score_record::user_id)},
    {offsetof(score_record, sex), sizeof(score_record::sex)},
    {offsetof(score_record, race), sizeof(score_record::race)},
    {offsetof(score_record, class_), sizeof(score_record::class_)},
    {offsetof(score_record, level), sizeof(score_record::level)},
    {offsetof(score_record, depth), sizeof(score_record::depth)},
    {offsetof(score_record, max_level), sizeof(score_record::max_level)},
    {offsetof(score_record, max_depth), sizeof(score_record::max_depth)},
    {offsetof(score_record, cause), sizeof(score_record::cause)},
};

void score_file_path(char* path, int size) { join_path(path, size, apex_dir, score_file_name); }

// A small number of a record: blanks, an optional sign and digits only.
bool parse_record_number(const char* text, int* out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // An empty or blank text leaves end at text, and trailing characters leave it short of the
    // NUL; both are refused. A padded " 7" gives 7, since strtol skips leading blanks.
    if (end == text || *end != '\0' || value < -9999 || value > 9999) return false;
    *out = static_cast<int>(value);
    return true;
}

// Text that does not parse counts as 0. The check on reading covers race and class but not levels
// or depths, so a garbled level shows as 0 while the record stays in the table.
int record_number(const char* text) {
    int value = 0;
    return parse_record_number(text, &value) ? value : 0;
}

// Copies the fields into out and looks for a NUL inside each slot. The loop goes on after a
// missing one, so out is filled even when the result is false; its texts may then be unterminated
// and must not be used as strings.
bool score_record_is_whole(const uint8_t* bytes, score_record* out) {
    char* slots = reinterpret_cast<char*>(out);
    bool whole = true;
    for (const score_field& field : score_fields) {
        std::memcpy(slots + field.offset, bytes + field.offset, field.size);
        if (!std::memchr(slots + field.offset, '\0', field.size)) whole = false;
    }
    int race = -1, class_ = -1;
    // The terminators are tested first because the parser reads up to a NUL, and a slot without
    // one would let it run into the next field.
    return whole && parse_record_number(out->race, &race) && parse_record_number(out->class_, &class_) &&
           race >= 0 && race < player_race_count && class_ >= 0 && class_ < player_class_count;
}

void tell_broken_record(long offset) {
    char path[1024];
    score_file_path(path, sizeof path);
    show_message_fmt("スコア・ファイル %s の %ld バイト目の記録は壊れているので飛ばします。", path_for_display(path).text,
                     offset);
}

// The readable records of the open file in their order, up to the limit; a
// broken one is told and left out, and the next rewrite drops it.
struct score_table {
    score_record records[score_record_limit];
    int count;
};

// Each broken record is told once while the file stays open.
bool broken_record_told[score_record_limit * 2];

// Leaves an empty table when no file is open. The handle must be readable; its file position is
// neither used nor moved, so the table can be read repeatedly.
void read_score_table(score_table* table) {
    table->count = 0;
    if (score_file_handle < 0) return;
    // Looks at up to 200 slots, the size of broken_record_told, so that broken records among the
    // first ones do not crowd out readable ones behind them.
    for (int i = 0; table->count < score_record_limit && i < score_record_limit * 2; i++) {
        uint8_t bytes[score_record_size];
        const long offset = static_cast<long>(i) * score_record_size;
        // A short read ends the table, so a partial record at the end of the file is ignored
        // without a message.
        if (pread(score_file_handle, bytes, sizeof bytes, offset) != score_record_size) break;
        // A broken record is copied into the next free place too, but count stays, so the next
        // whole record overwrites it.
        if (score_record_is_whole(bytes, &table->records[table->count])) {
            table->count++;
        } else if (!broken_record_told[i]) {
            broken_record_told[i] = true;
            tell_broken_record(offset);
        }
    }
}

// Finds the first record with strictly fewer points, so a new record goes below older ones of
// equal points. For 500 against a stored 1200, "      500" sorts below "     1200" because a blank
// is less than a digit. The stored records must already be in descending order.
int slot_in_table(const score_table& table, const score_record& record) {
    for (int i = 0; i < table.count; i++) {
        // Right-aligned in nine characters, the texts compare as the numbers.
        if (std::strncmp(table.records[i].points, record.points, sizeof record.points) < 0) return i;
    }
    // With no lower record the place is the end of the table. A full table gives 99, so the new
    // record takes the last place even when its points are lower than those stored there.
    return table.count < score_record_limit ? table.count : score_record_limit - 1;
}

// Clears the whole slot before formatting, so the bytes behind a short text are zero in the file
// as well.
void put_field(char* slot, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::memset(slot, 0, size);
    format_into_va(slot, static_cast<int>(size), format, args);
    va_end(args);
}

// Brings a value into 0..999999999: -5 becomes 0 and 1234567890 becomes 999999999, which still
// fits "%9lu" and the ten-byte slot.
unsigned long nine_digits(int64_t value) {
    if (value < 0) return 0;
    return static_cast<unsigned long>(value > nine_digit_limit ? nine_digit_limit : value);
}

const char* skip_blanks(const char* text) {
    while (*text == ' ') ++text;
    return text;
}

// The date as the listing shows it: "@YYYYMMDD" and "MM/DD/YY" get the
// century.
void shown_date(const char* date, char* out, int size) {
    // Tells the forms apart by length and marks: "@20240315" becomes "2024-03-15", and "03/15/24"
    // becomes "2024/03/15". Other texts, such as the word the preview gives, are copied as they
    // stand.
    const int length = static_cast<int>(std::strlen(date));
    if (length == 9 && date[0] == '@') {
        format_into(out, size, "%.4s-%.2s-%.2s", date + 1, date + 5, date + 7);
    } else if (length == 8 && date[2] == '/' && date[5] == '/') {
        // Two-digit years from 80 up belong to 19xx and those below to 20xx, so "85" reads as 1985
        // and "79" as 2079.
        format_into(out, size, "%d%s/%.5s", date[6] < '8' ? 20 : 19, date + 6, date);
    } else {
        copy_text_bounded(out, date, size);
    }
}

// Draws three lines from row down. Race and class index the tables unchecked, so the record must
// hold values inside them; stored records have passed that test on reading.
void draw_score_entry(const score_record& record, int rank, int row, uint8_t colour) {
    const int race = record_number(record.race), class_ = record_number(record.class_);
    const int level = record_number(record.level), max_level = record_number(record.max_level);
    const int depth = record_number(record.depth), max_depth = record_number(record.max_depth);
    char line[256];
    format_into(line, sizeof line, "%3d.%9s  %sという名の%sの%s (レベル %d)", rank, record.points, record.name,
                player_race_table[race].name, player_class_table[class_].name, level);
    if (max_level > level) {
        char more[32];
        format_into(more, sizeof more, " (最高%d)", max_level);
        append_text_bounded(line, more, sizeof line);
    }
    draw_text_attr(colour, line, row, 0);

    // The cause doubles as a state: "yet" marks a living character and "ripe" a winner who
    // retired. Other texts are taken as the killer's name, with depth 0 worded without a floor
    // number.
    if (std::strcmp(record.cause, "yet") == 0) {
        format_into(line, sizeof line, "               まだ生きている (%d%s)", depth, "階");
    } else if (std::strcmp(record.cause, "ripe") == 0) {
        format_into(line, sizeof line, "               勝利の後に引退 (%d%s)", depth, "階");
    } else if (depth == 0) {
        format_into(line, sizeof line,
                    player.current_town_index != 0 ? "               %sに町で殺された"
                                                   : "               %sに荒野で殺された",
                    record.cause);
    } else {
        format_into(line, sizeof line, "               %sに殺された (%d%s)", record.cause, depth, "階");
    }
    if (max_depth > depth) {
        char more[32];
        format_into(more, sizeof more, " (最高%d階)", max_depth);
        append_text_bounded(line, more, sizeof line);
    }
    draw_text_attr(colour, line, row + 1, 0);

    char date[32];
    shown_date(record.date, date, sizeof date);
    format_into(line, sizeof line, "        (ユーザー:%s, 日付:%s, 所持金:%s, ターン:%s)", skip_blanks(record.user_id),
                skip_blanks(date), skip_blanks(record.gold), skip_blanks(record.turns));
    draw_text_attr(colour, line, row + 2, 0);
}

// Falls back to 24 rows when there is no current terminal, so the page arithmetic still has a
// height to work with.
int terminal_rows() { return current_term ? current_term->height : 24; }

void local_time_text(char* out, int size, const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // When the text does not fit, strftime returns 0 and leaves the buffer's contents undefined,
    // so it is made an empty string.
    if (std::strftime(out, static_cast<size_t>(size), format, &local) == 0) out[0] = '\0';
}

// The score date: "%m/%d/%Y" without the century digits.
void score_date_text(char* out, int size) {
    char full[16];
    local_time_text(full, sizeof full, "%m/%d/%Y");
    // Moves the last two year digits over the century: "03/15/2024" becomes "03/15/24", the
    // eight-character form that shown_date recognises.
    if (std::strlen(full) == 10) {
        full[6] = full[8];
        full[7] = full[9];
        full[8] = '\0';
    }
    copy_text_bounded(out, full, size);
}

// A listing's refusal or failure: the message, seen before going on.
void tell(const char* text) {
    show_message(text);
    show_message(nullptr);
}

bool open_score_file_at(const char* path, bool for_writing) {
    // A file still open is closed first, so its descriptor is not lost when the handle is
    // overwritten.
    close_score_file();
    // A newly opened file may hold different records at the same slots, so their messages are due
    // again.
    std::memset(broken_record_told, 0, sizeof broken_record_told);
    // The flags do not include O_CREAT, so opening does not ask for a missing file to be made.
    score_file_handle = open_file_fd(path, for_writing ? O_RDWR : O_RDONLY);
    return score_file_handle >= 0;
}

} // namespace

bool open_score_file(bool for_writing) {
    char path[1024];
    score_file_path(path, sizeof path);
    return open_score_file_at(path, for_writing);
}

// May be called when nothing is open; the handle then just stays -1.
void close_score_file() {
    if (score_file_handle >= 0) close_fd(score_file_handle);
    score_file_handle = -1;
}


// Unlike read_score_table, this reports a broken record on every call and does not consult
// broken_record_told. After false, out holds the bytes as copied and may lack terminators.
bool decode_score_record(const uint8_t* bytes, long offset, score_record* out) {
    if (score_record_is_whole(bytes, out)) return true;
    tell_broken_record(offset);
    return false;
}

// Writes all 128 bytes, terminators and padding included, so bytes must have room for a full
// record; nothing of its earlier contents remains.
void encode_score_record(const score_record& record, uint8_t* bytes) {
    const char* slots = reinterpret_cast<const char*>(&record);
    for (const score_field& field : score_fields) std::memcpy(bytes + field.offset, slots + field.offset, field.size);
}

// Returns 0 when there is no pack. The sum is kept in 64 bits, so many costly objects do not
// overflow it.
int64_t carried_score_value() {
    int64_t total = 0;
    if (!pack_objects) return 0;
    for (int slot = 1; slot < carried_slot_count; slot++) {
        const object_record& object = pack_objects[slot];
        // Objects not marked as known, and those marked as store items, add nothing; broken or
        // cursed ones are passed over by the next test.
        if (!object.kind || !(object.ident & ident_known) || (object.ident & ident_store_item)) continue;
        if (object.ident & (ident_broken | ident_cursed)) continue;
        const int64_t value = true_value_of_object(&object);
        // The discount is a percentage, and its amount is rounded down before it is taken off: a
        // value of 250 at 25 percent loses 62 and counts 188.
        total += value - value * object.discount / 100;
    }
    return total;
}

// Adds a tenth of the carried value to a share of depth and experience, scaled by the options'
// percentage and divided by the race's factor. With 3000 carried, depth 20, experience 5000,
// factor 200 and 100 percent this is 300 + 100 * 7000 / 200 = 3800.
int64_t compute_final_score() {
    int64_t percent = preserve_mode ? 90 : 100;
    if (stupid_monsters && !ironman_velnokar) percent -= 20;
    if (ironman_downward) percent += 10;
    if (ironman_nightmare) percent += 20;
    if (percent < 5) percent = 5;
    const int race = player.race < player_race_count ? player.race : 0;
    // A race outside the table falls back to entry 0 above, and a factor of 0 becomes 100, which
    // keeps the division below from dividing by zero.
    const int64_t factor = player_race_table[race].exp_factor ? player_race_table[race].exp_factor : 100;
    // The product is formed before the division, so truncation costs less than one point; dividing
    // percent by factor first would usually give 0.
    int64_t points = carried_score_value() / 10 +
                     percent * (int64_t{player.max_depth} * 100 + player.max_exp) / factor;
    // This option counts twice, in the percentage and here. The example above becomes 300 + 110 *
    // 7000 / 200 = 4150, doubled to 8300.
    if (ironman_downward) points *= 2;
    return points;
}

// Fills the record from the character's present state without touching the file. Each width
// matches its slot less the terminator, and numbers are right-aligned; for points the ordering
// depends on that alignment.
void build_score_record(score_record* record, const char* date, const char* cause) {
    std::memset(record, 0, sizeof *record);
    put_field(record->version, sizeof record->version, "%u.%u.%u", 1u, 0u, 1u);
    put_field(record->points, sizeof record->points, "%9lu", nine_digits(compute_final_score()));
    put_field(record->gold, sizeof record->gold, "%9lu", nine_digits(player.gold));
    put_field(record->turns, sizeof record->turns, "%9lu", nine_digits(game_turn));
    put_field(record->date, sizeof record->date, "%s", date);
    put_field(record->name, sizeof record->name, "%-.15s", player_name);
    put_field(record->user_id, sizeof record->user_id, "%7u", 0u);
    put_field(record->sex, sizeof record->sex, "%c", player.sex ? 'm' : 'f');
    put_field(record->race, sizeof record->race, "%2d", static_cast<int>(player.race));
    put_field(record->class_, sizeof record->class_, "%2d", static_cast<int>(player.class_));
    put_field(record->level, sizeof record->level, "%3d", static_cast<int>(player.level));
    put_field(record->depth, sizeof record->depth, "%3d", static_cast<int>(current_depth));
    put_field(record->max_level, sizeof record->max_level, "%3d", static_cast<int>(player.max_level));
    put_field(record->max_depth, sizeof record->max_depth, "%3d", static_cast<int>(player.max_depth));
    put_field(record->cause, sizeof record->cause, "%-.31s", cause);
}

int score_slot_for(const score_record& record) {
    if (score_file_handle < 0) return -1;
    // Static storage is shared between calls, so this function must not run twice at once; reading
    // starts by resetting the count.
    static score_table table;
    read_score_table(&table);
    return slot_in_table(table, record);
}

// Builds the complete new file in memory, then swaps it in. The open handle is used for reading
// alone, so a failed write leaves it on the old file, while a failed reopening leaves it negative;
// record_final_score tells the two apart by that.
int score_insert(const score_record& record) {
    if (score_file_handle < 0) return -1;
    static score_table table;
    read_score_table(&table);
    const int place = slot_in_table(table, record);
    static uint8_t image[score_record_limit * score_record_size];
    int count = 0;
    for (int i = 0; i < table.count && count < score_record_limit; i++) {
        // The new record goes in just before the one whose place it takes. With 100 stored and
        // place 3, records 0..2 stay, the new one becomes 3, old 3..98 move to 4..99, and old 99
        // finds no room.
        if (i == place) encode_score_record(record, image + score_record_size * count++);
        if (count < score_record_limit) encode_score_record(table.records[i], image + score_record_size * count++);
    }
    // A place at the end of the table is not met in the loop: with two records and place 2, both
    // are copied first and the new one follows them.
    if (place >= table.count && count < score_record_limit)
        encode_score_record(record, image + score_record_size * count++);

    char path[1024], temp_path[1024];
    score_file_path(path, sizeof path);
    format_into(temp_path, sizeof temp_path, "%s.new", path);
    if (!replace_file_with_bytes(path, temp_path, image, static_cast<size_t>(count) * score_record_size)) return -1;
    // The handle still reads the file that was replaced.
    if (!open_score_file_at(path, true)) return -1;
    return place;
}

// Needs the file open and returns without drawing otherwise. Positions count from 0 and ranks on
// screen from 1; a highlighted of -1 marks nothing.
void show_score_pages(int first, int last, int highlighted, const score_record* provisional) {
    if (score_file_handle < 0) return;
    static score_table table;
    read_score_table(&table);
    // An entry takes three lines and a blank one, and four rows go to the title and the prompt. A
    // 24-row terminal has (24 - 4) / 4 = 5 entries, starting at rows 2, 6, 10, 14 and 18, with the
    // prompt at row 23.
    const int per_page = (terminal_rows() - 4) / 4;
    // A terminal too low for one entry must stop here, since the page loop would not advance with
    // a step of 0.
    if (per_page < 1) return;
    if (first < 0) first = 0;
    last = last < 0 ? 10 : last > score_record_limit ? score_record_limit : last;
    int count = table.count;
    // The provisional record adds an entry wherever it stands.
    if (provisional && highlighted >= 0 && highlighted <= count) count++;
    const int end = last < count ? last : count;
    const bool shows_provisional = provisional && highlighted >= 0;

    for (int page = first; page < end; page += per_page) {
        term_clear_screen();
        char line[160];
        format_into(line, sizeof line, "                %s: 勇者の殿堂", "Quorvelinth");
        draw_text(line, 0, 0);
        if (page > 0) {
            format_into(line, sizeof line, "( %d 位以下 )", page + 1);
            draw_text(line, 0, 40);
        }
        for (int k = 0, position = page; k < per_page && position < end; k++, position++) {
            const int row = 2 + 4 * k;
            if (shows_provisional && position == highlighted) {
                draw_score_entry(*provisional, position + 1, row, colour_light_green);
                continue;
            }
            // Places behind the provisional record are one higher than in the table: with it at 3,
            // position 4 shows stored record 3.
            const int stored = shows_provisional && position > highlighted ? position - 1 : position;
            if (stored >= table.count) break;
            // Yellow marks a record that is really stored; a provisional one was drawn in green
            // above.
            const uint8_t colour = !provisional && position == highlighted ? colour_yellow : colour_white;
            draw_score_entry(table.records[stored], position + 1, row, colour);
        }
        const int bottom = terminal_rows() - 1;
        draw_text("[ ESCで中断, その他のキーで続けます ]", bottom, 21);
        const uint8_t key = wait_key();
        term_erase_cells(0, bottom, 255);
        // Escape ends this one listing; a caller that shows two ranges still goes on to the
        // second.
        if (key == 27) return;
    }
}

int record_final_score() {
    term_clear_screen();
    if (score_file_handle < 0) {
        tell(score_file_unavailable);
        return 0;
    }
    // The first matching reason wins. Mode flags refuse winners too, while the two texts for a
    // game broken off count against characters who have not won.
    const char* refusal = nullptr;
    if (not_scoring_flags & 0x000F)
        refusal = "ウィザード・モードではスコアが記録されません。";
    else if (not_scoring_flags & 0x00F0)
        refusal = "自動プレイモードではスコアが記録されません。";
    else if (not_scoring_flags & 0xFF00)
        refusal = "詐欺をやった人はスコアが記録されません。";
    else if (!winner_flag && std::strcmp(died_from, "強制終了") == 0)
        refusal = "強制終了のためスコアが記録されません。";
    else if (!winner_flag && std::strcmp(died_from, "途中終了") == 0)
        refusal = "途中終了のためスコアが記録されません。";
    // A refused character is not written, but the first ten stored entries are still shown and the
    // result is 0.
    if (refusal) {
        tell(refusal);
        show_score_pages(0, 10, -1, nullptr);
        return 0;
    }

    score_record record;
    char date[16];
    score_date_text(date, sizeof date);
    build_score_record(&record, date, died_from);
    const int place = score_insert(record);
    // A negative handle here means the file was replaced but could not be opened again, so there
    // is nothing left to list. A write failure keeps the handle open and goes on to its message
    // and the listing, with no entry highlighted.
    if (score_file_handle < 0) return 1;
    if (place < 0) tell("スコア・ファイルに書き込めませんでした。");
    if (place > 9) {
        // Below the tenth rank, the top five come first and then the surroundings: place 12 lists
        // positions 10..18, ranks 11 to 19, with two entries above the new one.
        show_score_pages(0, 5, place, nullptr);
        show_score_pages(place - 2, place + 7, place, nullptr);
    } else {
        show_score_pages(0, 15, place, nullptr);
    }
    return 0;
}

// Ranks a record built on the spot and passes it to the listing as provisional, so the file is not
// changed. The caller must have opened it.
void show_rank_preview() {
    if (score_file_handle < 0) {
        tell(score_file_unavailable);
        return;
    }
    score_record record;
    // The cause "yet" makes draw_score_entry describe the character as still alive.
    build_score_record(&record, "今日", "yet");
    const int place = score_slot_for(record);
    if (place > 9) {
        show_score_pages(0, 5, -1, nullptr);
        show_score_pages(place - 2, place + 7, place, &record);
    } else {
        show_score_pages(0, 15, place, &record);
    }
}

namespace {

// The brief lists start at row 7 and keep one row free above the
// character's own line on the last row.
int brief_list_room() { return terminal_rows() - 9; }

// label_format must take the number, the race name, the character's name and the level, in that
// order. race must be inside the table.
void draw_brief_line(int row, const char* label_format, int number, int race, const char* name, int level) {
    char line[160];
    format_into(line, sizeof line, label_format, number, player_race_table[race].name, name, level);
    draw_line(line, row, 0);
}

void draw_own_brief_line(int row) {
    char line[160];
    const int race = player.race < player_race_count ? player.race : 0;
    format_into(line, sizeof line, "あなた) %sの%s (レベル %2d)", player_race_table[race].name, player_name,
                static_cast<int>(player.level));
    draw_line(line, row, 0);
}

} // namespace

void show_top_scores_brief() {
    if (!open_score_file(false)) {
        tell(score_file_unavailable);
        return;
    }
    static score_table table;
    read_score_table(&table);
    // With 24 rows there is room for 15 entries, rows 7 to 21; the character's own line then lands
    // on row 23, the last one.
    const int shown = table.count < brief_list_room() ? table.count : brief_list_room();
    int j = 0;
    for (; j < shown; j++) {
        const score_record& r = table.records[j];
        draw_brief_line(j + 7, "   %3d) %sの%s (レベル %2d)", j + 1, record_number(r.race), r.name,
                        record_number(r.level));
    }
    // After the loop j is the number of lines drawn, so row j + 8 leaves one blank row behind the
    // list.
    draw_own_brief_line(j + 8);
    close_score_file();
    tell("何かキーを押すとゲームに戻ります");
    erase_rows(5, 17 > j + 8 ? 17 : j + 8);
}

void show_best_of_race(int race) {
    if (race < 0 || race >= player_race_count) return;
    char line[160];
    format_into(line, sizeof line, "最高の%s", player_race_table[race].name);
    draw_text(line, 5, 15);
    if (!open_score_file(false)) {
        tell(score_file_unavailable);
        return;
    }
    static score_table table;
    read_score_table(&table);
    // last_level keeps the level of the last entry listed and stays 0 when the race has none, so a
    // living character of that race then gets a line of their own.
    int listed = 0, last_level = 0;
    for (int i = 0; i < table.count && listed < brief_list_room(); i++) {
        const score_record& r = table.records[i];
        if (record_number(r.race) != race) continue;
        listed++;
        // listed was already raised, so the first entry has number 1 and stands on row 7.
        draw_brief_line(listed + 6, "   %3d) %sの%s (レベル %2d)", listed, race, r.name, record_number(r.level));
        last_level = record_number(r.level);
    }
    // The comparison is by level although the list is ordered by points. A level equal to that of
    // the last entry listed is enough for the line to appear.
    if (player.race == race && player.level >= last_level) draw_own_brief_line(listed + 8);
    close_score_file();
}

void show_best_of_all_races() {
    // show_best_of_race does not wait for a key, so the pause is made here before the rows are
    // erased for the next race. It also opens the file anew for each race, which lets messages
    // about broken records return.
    for (int race = 0; race < player_race_count; race++) {
        show_best_of_race(race);
        tell("何かキーを押すとゲームに戻ります");
        erase_rows(5, terminal_rows() - 1 > 18 ? 18 : terminal_rows() - 1);
    }
}

void show_score_menu(bool character_playing) {
    // Opened before the screen is saved, so a failure returns with no saved screen left to
    // restore.
    if (!open_score_file(false)) {
        show_message("Score file unavailable.");
        return;
    }
    push_screen();
    term_clear_screen();
    if (character_playing)
        show_rank_preview();
    else
        show_score_pages(0, score_record_limit, -1, nullptr);
    // The handle is closed here because neither the preview nor the pages close it; the saved
    // screen is then put back and redrawn.
    close_score_file();
    pop_screen();
    term_refresh();
}
