/*
 * Reads map and configuration files line by line and applies them to the game's tables and the
 * cave grid. process_map_file opens a file, follows its conditions and hands the remaining lines
 * to process_map_file_line, which picks a parser by the first letter; an include starts the same
 * reading one level deeper. map_file_mode decides which lines take effect. F lines fill
 * map_letter_table, which D lines look up byte by byte, so a letter must be defined before the
 * rows that use it. D lines advance the row and column from which a P line works out the level's
 * size.
 */
#include "data/map_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/buildings.h"
#include "data/info_flags.h"
#include "data/info_reader.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "data/pref_file.h"
#include "data/quests.h"
#include "data/towns.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/sjis.h"
#include "game/game_state.h"
#include "monsters/monster_list.h"
#include "monsters/monster_placement.h"
#include "monsters/monster_record.h"
#include "objects/fixed_artifacts.h"
#include "objects/object_kinds.h"
#include "objects/object_magic.h"
#include "objects/object_placement.h"
#include "objects/object_record.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/wilderness.h"

uint32_t map_file_mode = 0;
map_letter map_letter_table[256];
char quest_text_lines[quest_text_line_max][quest_text_line_size];
int quest_text_line_count = 0;
wilderness_line_fn wilderness_line_hook = nullptr;

namespace {

constexpr int map_field_max = 33;

// Files being read at this moment, the outermost first. A file is never read
// inside itself: the depth limit alone would still let a file that includes
// itself twice be read about a million times.
struct open_map_file {
    // Device and inode together identify the file itself, so another spelling of its path is still
    // recognised.
    dev_t device;
    ino_t inode;
};
// One entry for the outermost file and one for each of the 20 includes that may be nested in it.
open_map_file open_map_files[map_include_depth_max + 1];
int map_include_depth = 0;

// read_map_file's result for a file that is being read already.
constexpr int map_file_being_read = -2;

// Declared ahead because include_map_file and read_map_file call each other.
int read_map_file(const char* name, int start_row, int start_col, int row_limit, int col_limit);

// The names are looked up while compiling. Only the bit of each position is used later, with the
// flag word written out by hand, so the assertions below tie row 0 to flags1, row 2 to flags3 and
// row 3 to flags4.
constexpr flag_position unique_flag = find_flag_name(monster_flag_names, "UNIQUE");
constexpr flag_position questor_flag = find_flag_name(monster_flag_names, "QUESTOR");
constexpr flag_position unique_7_flag = find_flag_name(monster_flag_names, "UNIQUE_7");
constexpr flag_position questitem_flag = find_flag_name(object_flag_names, "QUESTITEM");
static_assert(unique_flag.row == 0 && questor_flag.row == 0 && unique_7_flag.row == 2,
              "race flags 1 and 3");
static_assert(questitem_flag.row == 3, "object flag word 4");

bool is_blank_byte(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

template <class T>
bool read_map_field(const char* text, T* field) {
    // The number is read as 32 bits first and then handed to store_info_value, so either step can
    // refuse it.
    int32_t value;
    return read_map_number(text, &value) && store_info_value(field, value);
}

// Copies text whole into a field of size bytes; false when it does not fit.
bool copy_map_text(char* dest, size_t size, const char* text) {
    size_t length = std::strlen(text);
    // A length equal to size is refused too, since the terminator needs a byte: a field of 80
    // takes 79 bytes of text. Nothing is written on failure.
    if (length >= size) return false;
    std::memcpy(dest, text, length + 1);
    return true;
}

bool index_below(int32_t value, int count) { return value >= 0 && value < count; }

// One field of an F line that may be "*" with a number after it.
bool read_letter_field(const char* text, int32_t random_bit, int32_t* value, int32_t* random) {
    // "*5" sets the random bit and gives 5, a bare "*" sets it and gives 0, and "5" gives 5
    // without the bit.
    if (text[0] == '*') {
        *random |= random_bit;
        return read_map_number(text + 1, value);
    }
    return read_map_number(text, value);
}

int include_map_file(const char* name, int start_row, int start_col, int row_limit, int col_limit) {
    // The depth counts the files open now. At 20 one more may be opened, which takes the last
    // entry of open_map_files; at 21 the include is refused.
    if (map_include_depth > map_include_depth_max) return info_error_syntax;
    // The included file's own errors are its own; a loop is this line's.
    const int result = read_map_file(name, start_row, start_col, row_limit, col_limit);
    // A file that cannot be opened also becomes 0 here, so a missing include is passed over and
    // the including file goes on.
    return result == map_file_being_read ? info_error_syntax : 0;
}

// Steps 2 to 4 of a grid: info bits, the monster, objects and the artifact.
void place_letter_contents(const map_letter& letter, int row, int col) {
    grid_cell& grid = cave_rows[row][col];
    grid.cell_info = static_cast<uint16_t>(letter.info & 0xFFFF);

    if (letter.random & map_random_monster) {
        // The level is raised for this one placement and put back afterwards. At depth 10 a letter
        // written "*5" asks for a monster of level 15.
        const int16_t saved = monster_making_level;
        monster_making_level = static_cast<int16_t>(generation_depth + letter.monster);
        put_random_monster_at(row, col, true);
        monster_making_level = saved;
    } else if (letter.monster != 0 && race_info_array) {
        // The index needs no check here because the F line was accepted only with a race number
        // below race_info_count, with or without the minus sign.
        const bool clone = letter.monster < 0;
        const int index = clone ? -letter.monster : letter.monster;
        race_info& race = race_info_array[index];
        const uint8_t saved_alive = race.alive_now, saved_max = race.max_alive;
        // A unique is counted as not alive with room for one, whatever its counts said before, so
        // the map can place it.
        if (race.flags1 & (1u << unique_flag.bit)) {
            race.alive_now = 0;
            race.max_alive = 1;
        }
        // A race with this flag that has reached its maximum gets room for one more.
        if ((race.flags3 & (1u << unique_7_flag.bit)) && race.alive_now == race.max_alive) {
            ++race.max_alive;
        }
        const bool placed = put_monster_at(row, col, index, true, false, false);
        // A clone leaves no trace in the race's counts: the changes above and those made while
        // placing it are undone. For an ordinary monster they stay.
        if (clone) {
            // last_placed_monster is looked at only after a successful placement; otherwise it
            // could still name some earlier monster.
            if (placed && monster_list && index_below(last_placed_monster, monster_list_capacity)) {
                monster_list[last_placed_monster].status |= status_clone;
            }
            race.alive_now = saved_alive;
            race.max_alive = saved_max;
        }
    }

    const int32_t object_bits = letter.random & (map_random_object | map_random_trap);
    // With both bits set the grid gets one or the other: an ordinary object 75 times in 100, a
    // hidden trap otherwise.
    if (object_bits == (map_random_object | map_random_trap)) {
        const int16_t saved = object_making_level;
        object_making_level = static_cast<int16_t>(generation_depth + letter.object);
        if (random_below(100) < 75) {
            put_random_object_at(row, col, false, false);
        } else {
            put_hidden_trap_at(row, col);
        }
        object_making_level = saved;
    } else if (object_bits == map_random_object) {
        const int16_t saved = object_making_level;
        object_making_level = static_cast<int16_t>(generation_depth + letter.object);
        // A quarter of the objects are good, and a fifth of those are great as well, so about 5 in
        // 100 are great. The second roll is made only for a good object.
        bool good = random_below(100) >= 75;
        bool great = good && random_below(100) >= 80;
        put_random_object_at(row, col, good, great);
        object_making_level = saved;
    } else if (object_bits == map_random_trap) {
        // The trap bit alone comes before a fixed object number, so a letter with both places only
        // the trap.
        put_hidden_trap_at(row, col);
    } else if (letter.object != 0) {
        object_record object{};
        init_object_from_kind(&object, letter.object);
        if (object.tval == 100) {
            // The override is set just for the call that makes the gold and cleared right after
            // it, so that gold made later is not affected.
            coin_kind_override = static_cast<int16_t>(letter.object - 3);
            create_gold_object(&object);
            coin_kind_override = 0;
        }
        add_magic_to_object(&object, generation_depth, false, true, false, false);
        drop_object_near_grid(&object, -1, row, col);
    }

    if (letter.artifact != 0 && artifact_info_array) {
        artifact_info& artifact = artifact_info_array[letter.artifact];
        // A fixed artifact is placed only while its record says it has not been created. Otherwise
        // the grid gets a plain object of tval 70 and sval 46, if there is such a kind.
        if (!artifact.created) {
            // Marked first, so that a drop that loses it can release it again.
            artifact.created = 1;
            place_fixed_artifact(letter.artifact, row, col);
        } else {
            const int16_t kind = kind_index_for_tval_sval(70, 46);
            if (kind != 0) {
                object_record object{};
                init_object_from_kind(&object, kind);
                drop_object_near_grid(&object, -1, row, col);
            }
        }
    }
}

int parse_map_row(const char* data, int start_col, int row_limit, int col_limit, int* row, int* col) {
    *col = start_col;
    const int limit = col_limit < cave_column_count ? col_limit : cave_column_count;
    // This comes before the bounds check so that a row that places nothing is no error. With a
    // column limit of 0 each row ends here and is still counted.
    if (!*data || *col >= limit) {
        ++*row;
        return 0;
    }
    // Only rows inside the grid and the caller's bounds are written.
    if (*col < 0 || *row < 0 || *row >= row_limit || *row >= cave_row_count || !cave_rows[*row]) {
        return info_error_out_of_range;
    }
    for (const char* p = data; *p && *col < limit; ++p, ++*col) {
        // The cast keeps bytes from 0x80 up from becoming negative indexes: 0x82 reads entry 130.
        // A letter no F line has defined is all zero, so it gives feature 0 and places nothing.
        const map_letter& letter = map_letter_table[static_cast<uint8_t>(*p)];
        cave_rows[*row][*col].cell_feature = static_cast<uint8_t>(letter.feature);
        // In this mode the grid's info bits and special value keep what they held.
        if (map_file_mode & map_mode_features_only) continue;
        place_letter_contents(letter, *row, *col);
        // Written after the contents, so the letter's value stands whatever the placing did to the
        // grid.
        cave_rows[*row][*col].cell_special = static_cast<uint16_t>(letter.special);
    }
    ++*row;
    return 0;
}

int parse_quest_line(char* data) {
    if (data[0] == '$') return 0;
    char* fields[map_field_max];
    const int count = split_pref_fields(data, map_field_max, fields, 0);
    if (count < 3) return info_error_too_few;
    int32_t number;
    if (!read_map_number(fields[0], &number)) return info_error_syntax;
    // The kind is the whole field: "Nxyz" is no kind.
    const char kind = fields[1][0];
    if ((kind != 'Q' && kind != 'N' && kind != 'T') || fields[1][1] != '\0') return info_error_syntax;

    // A line whose kind is not wanted in this mode ends with 0 before its quest number is checked.
    // With only the text mode on, "5:Q:..." is passed over even when there is no quest 5.
    const bool takes_effect = (kind == 'Q' && (map_file_mode & map_mode_quest_records)) ||
                              (kind == 'N' && (map_file_mode & (map_mode_quest_records | map_mode_quest_texts))) ||
                              (kind == 'T' && (map_file_mode & map_mode_quest_texts));
    if (!takes_effect) return 0;
    if (!quest_list || !index_below(number, quest_count)) return info_error_obsolete;
    if (kind == 'T') {
        // The number only has to name an existing quest; the text goes to the next free line of
        // the one shared buffer. Lines of several quests would follow each other there, and an
        // eleventh line is an error.
        if (quest_text_line_count >= quest_text_line_max) return info_error_no_room;
        if (!copy_map_text(quest_text_lines[quest_text_line_count], quest_text_line_size, fields[2])) {
            return info_error_syntax;
        }
        ++quest_text_line_count;
        return 0;
    }
    quest_record& quest = quest_list[number];
    if (kind == 'N') {
        return copy_map_text(quest.name, sizeof quest.name, fields[2]) ? 0 : info_error_syntax;
    }

    if (count < 9) return info_error_too_few;
    // The fields are read into a copy, which replaces the quest only when all of them are good. A
    // failing line leaves the old record whole. The tenth field is optional; without it the flags
    // stay as they were.
    quest_record q = quest;
    if (!read_map_field(fields[2], &q.type) || !read_map_field(fields[3], &q.monster_count) ||
        !read_map_field(fields[4], &q.current_count) || !read_map_field(fields[5], &q.wanted_count) ||
        !read_map_field(fields[6], &q.level) || !read_map_field(fields[7], &q.race) ||
        !read_map_field(fields[8], &q.artifact) || (count >= 10 && !read_map_field(fields[9], &q.flags))) {
        return info_error_syntax;
    }
    if (!index_below(q.race, race_info_count) || !index_below(q.artifact, artifact_info_count)) {
        return info_error_obsolete;
    }
    quest = q;
    // A unique race named by a quest is marked as a questor for the whole game, not just for this
    // quest's record.
    if (race_info_array && (race_info_array[q.race].flags1 & (1u << unique_flag.bit))) {
        race_info_array[q.race].flags1 |= 1u << questor_flag.bit;
    }
    if (artifact_info_array) artifact_info_array[q.artifact].flags4 |= 1u << questitem_flag.bit;
    return 0;
}

int parse_player_line(char* data, int row, int col) {
    if (!(map_file_mode & map_mode_player)) return 0;
    char* fields[map_field_max];
    // A line without exactly two fields is ignored rather than reported.
    if (split_pref_fields(data, map_field_max, fields, 0) != 2) return 0;
    // The size is rounded up to whole blocks of 22 rows and 66 columns: 22 rows stay 22, 23 become
    // 44, and 67 columns become 132. Before any row has been read from row 0 the height is 0, and
    // every position is then out of range.
    const int height = (row + 21) / 22 * 22;
    const int width = (col + 65) / 66 * 66;
    if (height < 0 || height > cave_row_count || width < 0 || width > cave_column_count) {
        return info_error_out_of_range;
    }
    int32_t y, x;
    if (!read_map_number(fields[0], &y) || !read_map_number(fields[1], &x)) return info_error_syntax;
    // Both coordinates are checked before the first assignment, so a refused line changes neither
    // the level's size nor the player.
    if (!index_below(y, height) || !index_below(x, width)) return info_error_out_of_range;
    level_height = static_cast<int16_t>(height);
    level_width = static_cast<int16_t>(width);
    panel_top_row = level_height;
    panel_left_column = level_width;
    // In a quest the player is moved at once, and the chosen grid is emptied of a monster the rows
    // may have put there. Elsewhere only the surface position is set, and only while it is still
    // 0, 0, so a known position is not overwritten.
    if (player.current_quest_index != 0) {
        player_row = static_cast<int16_t>(y);
        player_col = static_cast<int16_t>(x);
        remove_monster_at_grid(y, x);
    } else if (player.surface_row == 0 && player.surface_col == 0) {
        player.surface_row = static_cast<int16_t>(y);
        player.surface_col = static_cast<int16_t>(x);
    }
    return 0;
}

int parse_maximum_line(char* data) {
    char* fields[map_field_max];
    if (split_pref_fields(data, map_field_max, fields, 0) != 2) return info_error_syntax;
    const char* key = fields[0];
    int32_t value;
    if (!read_map_number(fields[1], &value)) return info_error_syntax;
    // A maximum sizes its table when the table is made; once it is, the
    // table's indices are checked against the maximum, so a map file read
    // later may not change it (a larger one would let them past the end).
    if (key[0] == 'W') {
        // The second letter chooses the side; a W key with another second letter is passed over.
        int32_t* size = key[1] == 'X' ? &wilderness_width : key[1] == 'Y' ? &wilderness_height : nullptr;
        if (!size) return 0;
        if (value < 0) return info_error_syntax;
        // Repeating the value in force is accepted, so the same file can be read again after the
        // map is made.
        if (wilderness_map && *size != value) return info_error_out_of_range;
        *size = value;
        return 0;
    }
    uint16_t* count = nullptr;
    const void* table = nullptr;
    // Only the first letter of the key counts. Each case pairs a maximum with the table it sizes,
    // and the pair must match, since the test below asks whether that very table exists.
    switch (key[0]) {
    case 'T': count = &town_count; table = town_list; break;
    case 'Q': count = &quest_count; table = quest_list; break;
    case 'R': count = &race_info_count; table = race_info_array; break;
    case 'K': count = &kind_info_count; table = kind_info_array; break;
    case 'V': count = &vault_info_count; table = vault_info_array; break;
    case 'F': count = &feature_info_count; table = feature_info_array; break;
    case 'A': count = &artifact_info_count; table = artifact_info_array; break;
    case 'E': count = &ego_info_count; table = ego_info_array; break;
    case 'O': count = &object_list_capacity; table = object_list; break;
    case 'M': count = &monster_list_capacity; table = monster_list; break;
    default: return 0;
    }
    uint16_t stored = 0;
    if (!store_info_value(&stored, value)) return info_error_syntax;
    // With 600 races loaded, "R:600" still passes and "R:601" is refused. While the table is null
    // any count that fits is taken.
    if (table && stored != *count) return info_error_out_of_range;
    *count = stored;
    return 0;
}

// The map variables; each keeps its own text, so that two can be compared.
const char* map_variable_value(const char* name) {
    // Twelve bytes hold the longest 32-bit number, "-2147483648", and its terminator.
    static char town_text[12], level_text[12], quest_number_text[12], leaving_quest_text[12],
        leaving_dungeon_text[12];
    // A line of 1023 bytes holds fewer than 128 quest terms.
    static char quest_texts[128][12];
    static int next_quest_text = 0;

    // These are the preference files' variables, and their reader supplies the values.
    if (std::strcmp(name, "SYS") == 0 || std::strcmp(name, "GRAF") == 0 ||
        std::strcmp(name, "MONOCHROME") == 0 || std::strcmp(name, "RACE") == 0 ||
        std::strcmp(name, "CLASS") == 0 || std::strcmp(name, "REALM1") == 0 ||
        std::strcmp(name, "REALM2") == 0 || std::strcmp(name, "PLAYER") == 0) {
        return pref_variable_value(name);
    }
    auto number = [](char* buffer, int value) {
        format_into(buffer, 12, "%d", value);
        return buffer;
    };
    if (std::strcmp(name, "TOWN") == 0) return number(town_text, player.current_town_index);
    if (std::strcmp(name, "LEVEL") == 0) return number(level_text, player.level);
    if (std::strcmp(name, "QUEST_NUMBER") == 0) {
        return number(quest_number_text, player.current_quest_index);
    }
    if (std::strcmp(name, "LEAVING_QUEST") == 0) return number(leaving_quest_text, leaving_quest_number);
    if (std::strcmp(name, "LEAVING_DUNGEON") == 0) {
        return number(leaving_dungeon_text, player.leaving_dungeon);
    }
    if (std::strcmp(name, "VARIANT") == 0) return "Quorvelinth";
    if (std::strcmp(name, "WILDERNESS") == 0) return "NONE";
    // A digit must follow the word, so "QUEST12" gives the status of quest 12.
    if (std::strncmp(name, "QUEST", 5) == 0 && name[5] >= '0' && name[5] <= '9') {
        int32_t quest;
        if (read_map_number(name + 5, &quest) && quest_list && index_below(quest, quest_count)) {
            char* buffer = quest_texts[next_quest_text];
            // The buffers are used in turn, so a value stays readable until 128 more quest terms
            // have been evaluated.
            next_quest_text = (next_quest_text + 1) % 128;
            return number(buffer, quest_list[quest].status);
        }
    }
    // Unknown names and quest numbers outside the list end here, with a text that is not a number.
    return "?o?o?";
}

void report_map_error(int code, int line_number, const char* name, const char* line) {
    // Codes outside 1 to 9, which the wilderness hook could return, have no text of their own.
    const char* text = code >= 1 && code <= 9 ? info_error_text(code) : "unknown";
    char message[1200];
    format_into(message, sizeof message, "Error %d (%s) at line %d of '%s'.", code, text, line_number,
                name);
    show_message(message);
    // The message line drops a text over 1000 bytes whole, so a long line is
    // cut rather than lost.
    char cut[message_quote_size];
    copy_text_bounded(cut, line, sizeof cut);
    format_into(message, sizeof message, "'%s'を解析中。", cut);
    show_message(message);
    show_message(nullptr);
}

}  // namespace

const char* evaluate_map_expression(char** cursor, char* delimiter) {
    // The grammar is that of the shared condition reader; only the variable lookup differs.
    return evaluate_condition_term(cursor, delimiter, map_variable_value);
}

bool read_map_number(const char* text, int32_t* out) {
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number fail.
    errno = 0;
    long long value = std::strtoll(text, nullptr, 10);
    // A value such as 3000000000 fits long long but not 32 bits, so the range is tested as well.
    // On failure *out is left alone.
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
    *out = static_cast<int32_t>(value);
    return true;
}

int parse_map_letter_definition(char* data) {
    char* fields[9];
    const int count = split_pref_fields(data, 9, fields, 0);
    if (count < 2) return info_error_syntax;
    // Fields the line leaves out stay 0, which means nothing to place. The letter is built here
    // and stored at the end, so a refused line keeps the earlier definition.
    map_letter letter{};
    if (!read_letter_field(fields[1], map_random_feature, &letter.feature, &letter.random)) {
        return info_error_syntax;
    }
    // The feature goes into a grid's feature byte and indexes the terrain table.
    if (!index_below(letter.feature, feature_info_count) || letter.feature > 255) {
        return info_error_obsolete;
    }
    if (count >= 3 && !read_map_number(fields[2], &letter.info)) return info_error_syntax;
    if (count >= 4) {
        const char* text = fields[3];
        bool ok;
        // Three forms: "*5" is a random monster with a level boost of 5, "c12" is stored as -12
        // for a clone of race 12, and "12" is race 12 itself.
        if (text[0] == '*') {
            letter.random |= map_random_monster;
            ok = read_map_number(text + 1, &letter.monster);
        } else if (text[0] == 'c') {
            ok = read_map_number(text + 1, &letter.monster) && letter.monster != INT32_MIN;
            letter.monster = -letter.monster;
        } else {
            ok = read_map_number(text, &letter.monster);
        }
        if (!ok) return info_error_syntax;
        // After "*" the number is a level boost and not an index, so it is not held against the
        // race count.
        if (!(letter.random & map_random_monster) &&
            !index_below(letter.monster < 0 ? -letter.monster : letter.monster, race_info_count)) {
            return info_error_obsolete;
        }
    }
    if (count >= 5) {
        if (!read_letter_field(fields[4], map_random_object, &letter.object, &letter.random)) {
            return info_error_syntax;
        }
        // The same holds for objects: only a fixed kind number must lie inside the kind table.
        if (!(letter.random & map_random_object) && !index_below(letter.object, kind_info_count)) {
            return info_error_obsolete;
        }
    }
    if (count >= 6 && !read_letter_field(fields[5], map_random_ego, &letter.ego, &letter.random)) {
        return info_error_syntax;
    }
    if (count >= 7) {
        if (!read_letter_field(fields[6], map_random_artifact, &letter.artifact, &letter.random)) {
            return info_error_syntax;
        }
        // Placed by its number even when written with "*".
        if (!index_below(letter.artifact, artifact_info_count)) return info_error_obsolete;
    }
    if (count >= 8 && !read_letter_field(fields[7], map_random_trap, &letter.trap, &letter.random)) {
        return info_error_syntax;
    }
    if (count >= 9 && !read_map_number(fields[8], &letter.special)) return info_error_syntax;
    // The table is shared by all files being read, so an included file can define letters for the
    // file that includes it.
    map_letter_table[static_cast<uint8_t>(fields[0][0])] = letter;
    return 0;
}

int parse_building_line(char* data) {
    if (data[0] == '$') return 0;
    // The text before the first colon is the building's number and the byte after it the kind. In
    // "3:N:Inn:Bob:Elf" that gives 3, N and a rest of "Inn:Bob:Elf".
    char* colon = std::strchr(data, ':');
    if (!colon || !colon[1]) return info_error_syntax;
    *colon = '\0';
    int32_t number;
    if (!read_map_number(data, &number)) return info_error_syntax;
    if (!index_below(number, building_count)) return info_error_obsolete;
    building_record& b = building_list[number];
    const char kind = colon[1];
    // Without a colon after the kind, rest points at the line's terminator, so it is an empty
    // string and never a pointer past the end.
    char* rest = colon[2] == ':' ? colon + 3 : colon + 2 + std::strlen(colon + 2);
    char* fields[map_field_max];
    int count = 0;
    switch (kind) {
    case 'N': {
        count = split_pref_fields(rest, map_field_max, fields, 0);
        if (count != 3) return info_error_too_few;
        // Filled as a copy, so that a name too long for its field does not leave the building half
        // changed.
        building_record n = b;
        if (!copy_map_text(n.name, sizeof n.name, fields[0]) ||
            !copy_map_text(n.owner_name, sizeof n.owner_name, fields[1]) ||
            !copy_map_text(n.owner_race, sizeof n.owner_race, fields[2])) {
            return info_error_syntax;
        }
        b = n;
        return 0;
    }
    case 'A': {
        count = split_pref_fields(rest, 8, fields, 0);
        if (count < 7) return info_error_too_few;
        int32_t action;
        if (!read_map_number(fields[0], &action)) return info_error_syntax;
        // The action number indexes each of the arrays written below, so it is checked before any
        // of them is touched.
        if (!index_below(action, building_action_count)) return info_error_obsolete;
        building_record n = b;
        if (!copy_map_text(n.action_name[action], sizeof n.action_name[action], fields[1]) ||
            !read_map_field(fields[2], &n.member_cost[action]) ||
            !read_map_field(fields[3], &n.other_cost[action]) ||
            !read_map_field(fields[5], &n.action_code[action]) ||
            !read_map_field(fields[6], &n.action_restriction[action])) {
            return info_error_syntax;
        }
        // Only the first byte of the field is kept as the letter; an empty field gives 0.
        n.action_letter[action] = fields[4][0];
        b = n;
        return 0;
    }
    case 'C':
    case 'R':
    case 'M': {
        // The three kinds differ only in target and length. The realm values go to entries 1 and
        // 2; entry 0 is not written.
        int16_t* values = kind == 'C' ? b.member_class : kind == 'R' ? b.member_race : b.member_realm + 1;
        const int wanted = kind == 'C' ? player_class_count : kind == 'R' ? player_race_count : 2;
        count = split_pref_fields(rest, map_field_max, fields, 0);
        if (count != wanted) return info_error_too_few;
        // Large enough for the longer of the class and race lists. All values are read here first,
        // so one bad number leaves the building's own list unchanged.
        int16_t read[player_race_count > player_class_count ? player_race_count : player_class_count];
        for (int i = 0; i < wanted; ++i) {
            if (!read_map_field(fields[i], &read[i])) return info_error_syntax;
        }
        std::memcpy(values, read, wanted * sizeof read[0]);
        return 0;
    }
    // Accepted without any effect, so that such a line does not stop the file.
    case 'Z':
        return 0;
    default:
        return info_error_undefined;
    }
}

int process_map_file_line(char* line, int start_row, int start_col, int row_limit, int col_limit,
                          int* row, int* col) {
    // read_map_file has skipped these already; the test serves callers that pass in single lines.
    if (!line[0] || is_blank_byte(line[0]) || line[0] == '#') return 0;
    if (line[1] != ':') return info_error_syntax;
    char* data = line + 2;
    switch (line[0]) {
    case '%':
        // The include gets the start position, not the current one, and counts its own rows. Its
        // map begins at the same corner, and this file's row and column do not move.
        return include_map_file(data, start_row, start_col, row_limit, col_limit);
    case 'F':
        if (map_file_mode & map_mode_no_map) return 0;
        return parse_map_letter_definition(data);
    case 'D':
        if (map_file_mode & map_mode_no_map) return 0;
        return parse_map_row(data, start_col, row_limit, col_limit, row, col);
    case 'Q':
        return parse_quest_line(data);
    case 'W':
        // The hook gets the whole line, with its "W:", unlike the parsers here, which get only the
        // data.
        return wilderness_line_hook ? wilderness_line_hook(line, start_col, col_limit, row, col) : 0;
    case 'P':
        return parse_player_line(data, *row, *col);
    case 'B':
        return parse_building_line(data);
    case 'M':
        return parse_maximum_line(data);
    default:
        // A "?:" line ends here too, because conditions are handled by read_map_file, which alone
        // knows whether lines are being skipped.
        return info_error_syntax;
    }
}

namespace {

int read_map_file(const char* name, int start_row, int start_col, int row_limit, int col_limit) {
    if (!edit_dir || !is_safe_relative_name(name)) return -1;
    char path[1024];
    if (join_path(path, sizeof path, edit_dir, name) != 0) return -1;
    FILE* file = open_file_stream(path);
    if (!file) return -1;
    struct stat st {};
    // When the file cannot be identified the loop check is left out, and only the depth limit
    // stops a file that includes itself.
    const bool known = fstat(fileno(file), &st) == 0;
    if (known) {
        for (int i = 0; i < map_include_depth && i <= map_include_depth_max; ++i) {
            if (open_map_files[i].device == st.st_dev && open_map_files[i].inode == st.st_ino) {
                std::fclose(file);
                // Returned before the depth is raised, so the count still matches the files that
                // are open.
                return map_file_being_read;
            }
        }
    }
    if (map_include_depth <= map_include_depth_max) {
        open_map_files[map_include_depth] = {known ? st.st_dev : 0, known ? st.st_ino : 0};
    }
    ++map_include_depth;

    int row = start_row, col = start_col;
    int line_number = 0;
    // A condition holds until the next "?:" line or the end of this file. An included file starts
    // with its own, not skipping.
    bool skipping = false;
    int error = 0;
    char line[info_line_size];
    char shown[info_line_size];
    int read;
    // Lines are counted from 1 in the report, as the info and preference
    // readers count them, so that it names the line an editor shows.
    while ((read = read_text_line(file, line, sizeof line)) != text_line_end) {
        ++line_number;
        // Parsing cuts the line into fields in place, so a copy is kept to quote in an error
        // report.
        std::memcpy(shown, line, sizeof line);
        // A line too long for the buffer ends the file with an error; its first part is not
        // carried out.
        if (read == text_line_cut) {
            error = info_error_syntax;
            break;
        }
        if (!line[0] || is_blank_byte(line[0]) || line[0] == '#') continue;
        if (line[0] == '?' && line[1] == ':') {
            char* cursor = line + 2;
            char delimiter;
            // Only the exact text "0" turns skipping on; any other value lets the lines through.
            // Conditions are tested before the skip below, so a later one can end the skipping.
            skipping = std::strcmp(evaluate_map_expression(&cursor, &delimiter), "0") == 0;
            continue;
        }
        if (skipping) continue;
        error = process_map_file_line(line, start_row, start_col, row_limit, col_limit, &row, &col);
        // The first error ends this file, but what earlier lines did stays done.
        if (error) break;
    }
    std::fclose(file);
    // Both ways out of the loop pass here, so the entry is given up after an error as well.
    --map_include_depth;
    if (error) report_map_error(error, line_number, name, shown);
    return error;
}

}  // namespace

int process_map_file(const char* name, int start_row, int start_col, int row_limit, int col_limit) {
    const int result = read_map_file(name, start_row, start_col, row_limit, col_limit);
    // The internal result for a file already being read becomes -1, so callers see only the values
    // the header describes.
    return result == map_file_being_read ? -1 : result;
}
