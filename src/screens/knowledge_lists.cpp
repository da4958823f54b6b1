/*
 * Builds plain-text reports of what the player knows and owns, and puts them on screen. Most show
 * functions at the end hand a writer to show_list_screen, which supplies the stream; the play
 * record instead opens a text file by path. The writers walk the global game tables directly, and
 * known_races gives the unique and kill lists their common order. The quest writers share one
 * global text buffer that load_quest_texts refills for each quest, so a quest's lines have to be
 * written before the next load.
 */
#include "screens/knowledge_lists.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "autopick/pickup_rules.h"
#include "data/info_records.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "data/towns.h"
#include "world/wilderness.h"
#include "effects/pet_upkeep.h"
#include "foundation/format.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/sjis.h"
#include "game/callback_sort.h"
#include "game/looking.h"
#include "game/symbol_query.h"
#include "monsters/monster_names.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "objects/object_classes.h"
#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "persist/play_record.h"
#include "player/player_record.h"
#include "screens/list_screen.h"
#include "foundation/options.h"
#include "screens/text_viewer.h"
#include "town/quest_levels.h"
#include "town/stores.h"
#include "world/level_state.h"

namespace {

constexpr const char* rule_line = "----------------------------------------------";
constexpr int race_sort_by_level = 2; // level, then experience, then index

// An index outside the race table gives an empty string, so callers can print the result without
// checking quest or race data first.
const char* race_name(int race) {
    return race >= 0 && race < race_info_count ? info_string(race_info_names, race_info_array[race].name) : "";
}

bool is_unique(const race_info& race) { return race_has(race, race_unique); }

// The races the player knows of: seen at least once, or all with cheat_know;
// with uniques_only only the uniques. Sorted by level, experience, index.
std::vector<int16_t> known_races(bool uniques_only) {
    std::vector<int16_t> races;
    // Index 0 is passed over here and in the other race and artifact loops; entries count from 1.
    for (int r = 1; r < race_info_count; ++r) {
        const race_info& race = race_info_array[r];
        if (uniques_only && !is_unique(race)) continue;
        if (cheat_know || race.seen_count > 0) races.push_back(static_cast<int16_t>(r));
    }
    // The sort takes an inclusive last index, so an empty list would pass -1. Lists of zero or one
    // race need no sorting and skip it.
    if (races.size() > 1) {
        int mode = race_sort_by_level;
        // The sort finds its comparison and swap through these two globals, so both must be set
        // before the call. They are not put back afterwards; any other sort has to set its own.
        sort_compare_hook = compare_race_indices;
        sort_swap_hook = swap_race_indices;
        sort_with_callbacks(races.data(), &mode, 0, static_cast<int>(races.size()) - 1);
    }
    return races;
}

// --- artifacts ---

void write_known_artifacts(FILE* stream) {
    // Marks are kept by artifact index and worked out in two passes: first every named artifact
    // that has been created, then the ones in view or carried that would give away too much are
    // taken out again.
    std::vector<bool> marked(artifact_info_count > 0 ? artifact_info_count : 0, false);
    for (int a = 1; a < artifact_info_count; ++a)
        marked[a] = artifact_info_array[a].name != 0 && artifact_info_array[a].created != 0;
    // An artifact the player holds or sees but has not identified stays unknown.
    auto unmark_unknown = [&](const object_record& object) {
        // Empty slots and ordinary objects are left alone, and the upper bound keeps name1 a valid
        // index into marked.
        if (object.kind == 0 || object.name1 == 0 || object.name1 >= artifact_info_count) return;
        if (!object_is_known(&object)) marked[object.name1] = false;
    };
    for (int i = 1; i < object_list_end; ++i) unmark_unknown(object_list[i]);
    for (int slot = 0; slot < carried_slot_count; ++slot) unmark_unknown(pack_objects[slot]);

    for (int a = 1; a < artifact_info_count; ++a) {
        if (!marked[a]) continue;
        const artifact_info& artifact = artifact_info_array[a];
        // This text remains when no object kind matches the artifact's tval and sval, so the entry
        // still gets a line.
        char name[object_name_size] = "未知の伝説のアイテム";
        const int16_t kind = kind_index_for_tval_sval(artifact.tval, artifact.sval);
        if (kind > 0) {
            // Names are made by describe_object, which needs an object, so a temporary one is
            // built from the base kind. The artifact number goes in after the kind is set up, so
            // that the setup cannot overwrite it.
            object_record object{};
            init_object_from_kind(&object, kind);
            object.name1 = static_cast<uint8_t>(a);
            object.ident |= ident_store_item;
            describe_object(name, &object, describe_name_only | describe_no_quantity);
        }
        std::fprintf(stream, "     %s\n", name);
    }
}

// --- uniques ---

constexpr int depth_band_count = 10;

// Two passes over the same list: the first counts dead and living uniques per band of ten levels,
// the second writes a line for each. A unique counts as dead when its max_alive is 0.
void write_known_uniques(FILE* stream) {
    const std::vector<int16_t> races = known_races(true);
    int killed[depth_band_count] = {}, alive[depth_band_count] = {};
    int highest_band = 0;
    for (int16_t r : races) {
        const race_info& race = race_info_array[r];
        // Levels 1 to 10 give band 0 and 11 to 20 give band 1. For level 0, -1 / 10 truncates to 0
        // in C++, so the index does not turn negative.
        const int band = (race.level - 1) / 10; // level 0 falls into the first band
        // A level above 100 has no band and is missing from the table, but the second loop still
        // lists that unique by name.
        if (band < 0 || band >= depth_band_count) continue;
        (race.max_alive == 0 ? killed : alive)[band]++;
        highest_band = std::max(highest_band, band);
    }
    // Bands up to the deepest one in use are written, empty ones between included; the row for
    // levels 1 to 10 appears even when no unique was counted.
    for (int band = 0; band <= highest_band; ++band)
        std::fprintf(stream, " %2d-%3d階  倒 %3d  生 %3d\n", band * 10 + 1, band * 10 + 10, killed[band], alive[band]);
    std::fputs("\n", stream);
    for (int16_t r : races) {
        const bool dead = race_info_array[r].max_alive == 0;
        std::fprintf(stream, " [%s] %sは%s。\n", dead ? "済" : "--", race_name(r), dead ? "既に死んでいる" : "まだ生きている");
    }
}

// --- kill counts ---

void write_kill_counts(FILE* stream) {
    // This total runs over every race, known or not, while the sum at the bottom covers just the
    // listed ones. The two can differ when a race with kills has a seen_count of 0.
    long total = 0;
    for (int r = 1; r < race_info_count; ++r) {
        const race_info& race = race_info_array[r];
        if (is_unique(race)) total += race.max_alive == 0 ? 1 : 0;
        else if (race.kills_this_life > 0) total += race.kills_this_life;
    }
    if (total == 0) std::fputs("あなたはまだ敵を倒していない。\n\n", stream);
    else if (total == 1) std::fputs("あなたは一匹の敵を倒している。\n\n", stream);
    else std::fprintf(stream, "あなたは %ld 匹の敵を倒している。\n\n", total);

    long listed = 0;
    for (int16_t r : known_races(false)) {
        const race_info& race = race_info_array[r];
        // A unique adds one kill, read from max_alive being 0; other races add their
        // kills_this_life. The heading's total follows the same rule.
        if (is_unique(race)) {
            if (race.max_alive != 0) continue;
            std::fprintf(stream, "     %s\n", race_name(r));
            ++listed;
        } else if (race.kills_this_life > 0) {
            // Races drawn as p or t are counted with the Japanese counter for people, the rest
            // with the one for animals.
            const bool person = race.char_ == 'p' || race.char_ == 't';
            std::fprintf(stream, "     %3d %s %s\n", race.kills_this_life, person ? "人の" : "匹の", race_name(r));
            listed += race.kills_this_life;
        }
    }
    std::fprintf(stream, "%s\n", rule_line);
    std::fprintf(stream, "    合計: %ld 匹を倒した。\n", listed);
}

// --- pets ---

void write_pets(FILE* stream) {
    int count = 0;
    // Runs from the highest index down to 1, so pets in later slots come first. live_monster gives
    // null for slots to be passed over.
    for (int i = monster_high_water - 1; i >= 1; --i) {
        const monster_record* monster = live_monster(i);
        if (!monster || !(monster->status & status_pet)) continue;
        char name[monster_name_size];
        describe_monster_name(name, *monster, name_as_seen | name_no_pet_prefix);
        std::fprintf(stream, "%s (%s)\n", name, monster_health_words(i, true));
        ++count;
    }
    // The cost the game takes from mana regeneration, as the pets cost it.
    const int upkeep = pet_upkeep_percent();
    std::fprintf(stream, "%s\n", rule_line);
    std::fprintf(stream, "    合計: %d 匹のペット\n", count);
    std::fprintf(stream, " 維持コスト: %d%% MP\n", upkeep);
}

// --- the home ---

constexpr int home_page_size = 12;
// A longer name continues on a second, indented line.
constexpr int home_line_bytes = 77;

void write_home_stock(FILE* stream) {
    const store_record* home = store_of(home_town, store_home);
    // A home that cannot be found counts as empty, and the clamp keeps the loop inside the stock
    // array whatever the stored count says.
    const int count = home ? std::clamp<int>(home->stock_count, 0, home->capacity) : 0;
    if (count == 0) return;
    std::fputs("  [ 我が家のアイテム ]\n", stream);
    for (int i = 0; i < count; ++i) {
        // Letters restart on every page of twelve: item 11 is l on page 1, item 12 is a on page 2.
        if (i % home_page_size == 0) std::fprintf(stream, "\n ( %d ページ )\n", i / home_page_size + 1);
        char name[object_name_size];
        describe_object(name, &home->stock[i], 0);
        // The cut is a byte count, used both as the precision of the first line and as the start
        // of the rest, so no byte is lost or repeated between them.
        const int first = sjis_cut_length(name, home_line_bytes);
        std::fprintf(stream, "%c) %.*s\n", 'a' + i % home_page_size, first, name);
        if (name[first]) std::fprintf(stream, "   %.77s\n", name + first);
    }
    std::fputs("\n\n", stream);
}

// --- resistances ---

constexpr int resistance_block_rows = 9;
// The header's leading blanks must match this: label 2, space 1, name 28, space 1, together 32
// columns before the first mark.
constexpr int resistance_name_columns = 28;
constexpr const char* resistance_header =
    "                                酸電火冷毒恐暗盲乱轟獄 痺透命感消復浮\n";

// Both flags share one column of the table; immunity wins when an object has both.
struct element_mark {
    object_flag immunity;
    object_flag resistance;
};
constexpr element_mark element_marks[] = {
    {object_flag_named("IM_ACID"), object_flag_named("RES_ACID")},
    {object_flag_named("IM_ELEC"), object_flag_named("RES_ELEC")},
    {object_flag_named("IM_FIRE"), object_flag_named("RES_FIRE")},
    {object_flag_named("IM_COLD"), object_flag_named("RES_COLD")},
};
// The order here and in the two neighbouring tables is the column order of resistance_header: four
// elements and these seven make the first group of eleven, the abilities the second group of
// seven. Adding or moving a flag means changing the header and the unknown row too.
constexpr object_flag high_resistance_marks[] = {
    object_flag_named("RES_POIS"),  object_flag_named("RES_FEAR"), object_flag_named("RES_DARK"),
    object_flag_named("RES_BLIND"), object_flag_named("RES_CONF"), object_flag_named("RES_SOUND"),
    object_flag_named("RES_NETHER"),
};
constexpr object_flag ability_marks[] = {
    object_flag_named("FREE_ACT"),  object_flag_named("SEE_INVIS"), object_flag_named("HOLD_LIFE"),
    object_flag_named("TELEPATHY"), object_flag_named("SLOW_DIGEST"), object_flag_named("REGEN"),
    object_flag_named("FEATHER"),
};

// Kinds without an ego that still carry resistances worth a row.
struct tval_sval {
    uint8_t tval, sval;
};
constexpr tval_sval resistant_kinds[] = {{45, 48}, {34, 6}, {32, 7}, {31, 3}, {30, 4}, {37, 35}};

// The tval test makes each object match in just one pass of the caller's loop, so it is written
// once. Beyond that an object needs to be identified, and to be an ego item, a listed kind or an
// artifact.
bool gets_resistance_row(const object_record& object, int tval) {
    if (object.kind == 0 || object.tval != tval || !(object.ident & ident_known)) return false;
    // Ego items count up to tval 38 only; above that, a row needs a listed kind or an artifact.
    if (object.tval >= tval_bow && object.tval <= 38 && object.name2 != 0) return true;
    for (const tval_sval& k : resistant_kinds)
        if (object.tval == k.tval && object.sval == k.sval) return true;
    return object_is_artifact(object);
}

// Tvals that start a block of their own.
bool starts_resistance_block(int tval) {
    // Tvals not named here join the block before them: 33 goes with 32, and 37 and 38 go with 36.
    return tval == 20 || tval == 30 || tval == 31 || tval == 32 || tval == 34 || tval == 35 || tval == 36 ||
           tval >= 39;
}

// Keeps the table in blocks of one header and nine rows. Call header once before the first row;
// after that, row and restart_block write the later headers themselves.
struct resistance_writer {
    FILE* stream;
    int rows = 0; // rows of the current block

    void header() {
        std::fputs(resistance_header, stream);
        rows = 0;
    }
    void restart_block() {
        // With no rows yet the header just written still serves, so types without objects leave no
        // empty blocks. Otherwise blank lines fill the block: after 4 rows come 5 blanks, then a
        // new header.
        if (rows == 0) return;
        for (; rows < resistance_block_rows; ++rows) std::fputs("\n", stream);
        header();
    }
    void row(const char* label, const object_record& object) {
        char name[object_name_size];
        describe_object(name, &object, describe_name_only);
        // The cut limits the bytes printed, and the field width then pads a shorter name to 28, so
        // the marks line up.
        const int cut = sjis_cut_length(name, resistance_name_columns);
        std::fprintf(stream, "%s %-*.*s ", label, resistance_name_columns, cut, name);
        // %-*.*s pads by bytes, which are the columns here.
        if (object.ident & ident_full) {
            uint32_t words[3] = {};
            collect_known_object_flags(&object, &words[0], &words[1], &words[2]);
            // Each mark is two columns wide, under one character of the header.
            for (const element_mark& m : element_marks)
                std::fputs(has_object_flag(words, m.immunity) ? "＊" : has_object_flag(words, m.resistance) ? "＋" : "・",
                           stream);
            for (const object_flag& f : high_resistance_marks) std::fputs(has_object_flag(words, f) ? "＋" : "・", stream);
            std::fputs(" ", stream);
            for (const object_flag& f : ability_marks) std::fputs(has_object_flag(words, f) ? "＋" : "・", stream);
            std::fputs("\n", stream);
        } else {
            // The dashes keep the table's shape: 22 columns for the eleven marks, a space, then 14
            // for the seven abilities.
            std::fputs("--------不明---------- -----不明-----\n", stream);
        }
        // A full block starts the next header at once and sets rows to 0, so a restart_block right
        // after it adds nothing. The table can therefore end with a header that has no rows.
        if (++rows == resistance_block_rows) header();
    }
};

void write_equipment_resistances(FILE* stream) {
    resistance_writer w{stream};
    w.header();
    const store_record* home = store_of(home_town, store_home);
    const int home_count = home ? std::clamp<int>(home->stock_count, 0, home->capacity) : 0;
    // Going by tval first groups equal types together; within a type the order is worn, carried,
    // then stored at home.
    for (int tval = tval_bow; tval <= tval_ring; ++tval) {
        if (starts_resistance_block(tval)) w.restart_block();
        for (int slot = equipment_first_slot; slot < carried_slot_count; ++slot)
            if (gets_resistance_row(pack_objects[slot], tval)) w.row("装", pack_objects[slot]);
        for (int slot = 0; slot < pack_slot_count; ++slot)
            if (gets_resistance_row(pack_objects[slot], tval)) w.row("持", pack_objects[slot]);
        for (int i = 0; i < home_count; ++i)
            if (gets_resistance_row(home->stock[i], tval)) w.row("家", home->stock[i]);
    }
}

// --- quests ---

// Reads the quest's name and text lines from the quest file without drawing
// its map or touching its record.
void load_quest_texts(int quest) {
    const int16_t kept_quest = player.current_quest_index;
    const uint32_t kept_mode = map_file_mode;
    // The buffer is global and may hold another quest's lines, so text and count are both cleared
    // before the file is read.
    std::memset(quest_text_lines, 0, sizeof quest_text_lines);
    quest_text_line_count = 0;
    // The file reader takes no quest number as an argument; it learns the quest and what to read
    // from these two globals. Both are borrowed for the call and restored after it, or the game
    // would go on with the wrong current quest.
    player.current_quest_index = static_cast<int16_t>(quest);
    map_file_mode = map_mode_quest_texts | map_mode_no_map;
    process_map_file("q_info.txt", 0, 0, 0, 0);
    map_file_mode = kept_mode;
    player.current_quest_index = kept_quest;
}

bool is_silent(const quest_record& q) { return (q.flags & quest_flag_silent) != 0; }

int remaining(const quest_record& q) { return q.wanted_count - q.current_count; }

// The objective of a taken quest after its name.
void format_objective(char* out, int size, const quest_record& q) {
    // Types without a case below leave this empty string, and the caller then prints the quest
    // name alone.
    out[0] = '\0';
    switch (q.type) {
    case quest_type_kill:
    case quest_type_kill_number:
        // With 5 wanted and 2 done, the line asks for 5 and says 3 remain; a single target needs
        // no numbers.
        if (q.wanted_count > 1)
            format_into(out, size, " - %d 体の%sを倒す。(あと %d 体)", q.wanted_count, race_name(q.race), remaining(q));
        else format_into(out, size, " - %sを倒す。", race_name(q.race));
        break;
    case 3: {
        // An artifact number outside the table gives an empty name instead of a read past the
        // array.
        const char* name = q.artifact > 0 && q.artifact < artifact_info_count
                               ? info_string(artifact_info_names, artifact_info_array[q.artifact].name)
                               : "";
        format_into(out, size, " - %sを見つけ出す。", name);
        break;
    }
    case 4: format_into(out, size, " - 探索する。"); break;
    case quest_type_kill_any:
        format_into(out, size, " - %d 体のモンスターを倒す。(あと %d 体)", q.wanted_count, remaining(q));
        break;
    case quest_type_kill_all: format_into(out, size, " - 全てのモンスターを倒す。"); break;
    default: break;
    }
}

void write_quests_under_way(FILE* stream) {
    std::fputs("《遂行中のクエスト》\n", stream);
    bool listed = false;
    // Starts above the quest levels expected, so the first random quest met becomes the lowest so
    // far.
    int random_level = 1000;
    char random_line[512] = "";
    for (int i = 1; i < quest_count; ++i) {
        const quest_record& q = quest_list[i];
        // Completed quests stay in this list because their reward has not been collected yet;
        // finished and failed ones belong to write_finished_quests.
        if (is_silent(q) || (q.status != quest_status_taken && q.status != quest_status_completed)) continue;
        // Has to come before q.name and the text lines are used, since both are filled by this
        // read.
        load_quest_texts(i);
        if (q.type == quest_type_random) {
            // A random quest gets its line only when its level is lower than any met before and
            // equals the current depth. With quests at 12 and then 18, depth 12 shows the first;
            // at depth 18 none is shown, as 18 is not below 12.
            if (q.level >= random_level) continue;
            random_level = q.level;
            if (random_level != current_depth) continue;
            if (q.wanted_count >= 2)
                format_into(random_line, sizeof random_line, "%s (%d 階) - %d 体の%sを倒す。(あと %d 体)", q.name,
                            q.level, q.wanted_count, race_name(q.race), remaining(q));
            else format_into(random_line, sizeof random_line, "防衛者 (%d 階) - %sを倒す。", q.level, race_name(q.race));
            continue;
        }
        char objective[256] = "";
        if (q.status == quest_status_taken) format_objective(objective, sizeof objective, q);
        std::fprintf(stream, "%s (危険度:%d階相当)%s\n", q.name, q.level, objective);
        // A completed quest gets the reward reminder in place of its description. For a taken one
        // the text stops at the first empty line, even if more were counted.
        if (q.status == quest_status_completed) std::fputs("  クエスト達成 - まだ報酬を受けとってない。\n", stream);
        else
            for (int t = 0; t < quest_text_line_count && quest_text_lines[t][0]; ++t)
                std::fprintf(stream, "  %s\n", quest_text_lines[t]);
        listed = true;
    }
    // The random quest was held back during the loop so that it follows the fixed quests.
    if (random_line[0]) {
        std::fprintf(stream, "%s\n", random_line);
        listed = true;
    }
    if (!listed) std::fputs("なし\n", stream);
}

void write_quest_list(FILE* stream) {
    if (!quest_list) return;
    if (player.max_depth > 0) {
        std::fputs("《帰還場所》\n", stream);
        // One dungeon level is 50 feet, so level 10 is shown as 500.
        std::fprintf(stream, "  %d 階 (%d フィート)\n\n", player.max_depth, player.max_depth * 50);
    }
    write_quests_under_way(stream);
    write_finished_quests(stream);
}

// Random quests are named after their target race and need no text from the quest file; fixed
// quests load theirs first.
void write_closed_quest(FILE* stream, int i) {
    const quest_record& q = quest_list[i];
    if (i >= first_random_quest) {
        if (q.race > 0)
            std::fprintf(stream, "  %-40s (%3d階)            - レベル%2d\n", race_name(q.race), q.level, q.completion_level);
        else std::fprintf(stream, "  %-40s (危険度:%3d階相当) - レベル%2d\n", q.name, q.level, q.completion_level);
        return;
    }
    load_quest_texts(i);
    if (!is_silent(q))
        std::fprintf(stream, "  %-40s (危険度:%3d階相当) - レベル%2d\n", q.name, q.level, q.completion_level);
}

} // namespace

// Also writes the headings and the wizard's extra list. The sort works on indices, so quest_list
// keeps its order and quest numbers stay valid.
void write_finished_quests(FILE* stream) {
    if (!stream || !quest_list) return;
    std::vector<int> order;
    for (int i = 1; i < quest_count; ++i) order.push_back(i);
    // Orders by the level at completion, then by the quest's own level; being stable, it leaves
    // full ties in index order.
    std::stable_sort(order.begin(), order.end(), [](int a, int b) {
        const quest_record &qa = quest_list[a], &qb = quest_list[b];
        if (qa.completion_level != qb.completion_level) return qa.completion_level < qb.completion_level;
        return qa.level < qb.level;
    });
    // Pairs a heading with the test that picks its quests. The test is a plain function pointer,
    // so the lambdas given to it must not capture anything.
    struct section {
        const char* heading;
        bool (*holds)(int16_t status);
    };
    const section sections[] = {
        {"\n《達成したクエスト》\n", [](int16_t s) { return s == quest_status_finished; }},
        {"\n《失敗したクエスト》\n",
         [](int16_t s) { return s == quest_status_failed || s == quest_status_failed_reported; }},
    };
    for (const section& s : sections) {
        std::fputs(s.heading, stream);
        bool any = false;
        for (int i : order) {
            if (!s.holds(quest_list[i].status)) continue;
            write_closed_quest(stream, i);
            any = true;
        }
        if (!any) std::fputs("なし\n", stream);
    }
    // Outside wizard mode the report ends here. The remaining random quests follow in index order,
    // not in the sorted order above.
    if (!wizard_mode) return;
    std::fputs("\n《残りのランダムクエスト》\n", stream);
    bool any = false;
    for (int i = first_random_quest; i < quest_count; ++i) {
        const quest_record& q = quest_list[i];
        if (is_silent(q) || q.status != quest_status_taken) continue;
        std::fprintf(stream, "%s (%d階)\n", race_name(q.race), q.level);
        any = true;
    }
    if (!any) std::fputs("なし\n", stream);
}

// --- the screens ---

void show_known_artifacts() { show_list_screen("既知の伝説のアイテム", write_known_artifacts); }

// The list is built here just to see whether it is empty, and the writer builds it again. An empty
// one gets a message in place of a screen.
void show_known_uniques() {
    if (known_races(true).empty()) {
        show_message("既知のユニーク・モンスターなし。");
        return;
    }
    show_list_screen("既知のユニーク・モンスター", write_known_uniques);
}

void show_kill_counts() {
    if (known_races(false).empty()) {
        show_message("既知のモンスターなし！");
        return;
    }
    show_list_screen("倒した敵の数", write_kill_counts);
}

void show_pets() { show_list_screen("現在のペット", write_pets); }

void show_home_stock() {
    // The wilderness is read again as the surface builder reads it.
    process_map_file("w_info.txt", 0, 0, wilderness_height, wilderness_width);
    show_list_screen("我が家のアイテム", write_home_stock);
}

void show_equipment_resistances() { show_list_screen("*鑑定*済み武器/防具の耐性リスト", write_equipment_resistances); }

void show_quest_list() { show_list_screen("クエスト達成状況", write_quest_list); }

void show_play_record() {
    // The record is shown only while note taking is on.
    if (!take_notes) {
        show_message("プレイ記録を採っていません。");
        return;
    }
    char path[1024];
    play_record_path(path, sizeof path);
    // An empty path means there is nothing to open, and the function returns without a message.
    if (path[0]) view_text_file(path, "メモ", 0, 0);
}

void show_pickup_rules() {
    show_list_screen("自動拾い/破壊 設定リスト", [](FILE* stream) {
        if (pickup_rule_count <= 0) {
            std::fputs("自動破壊/拾いには何も登録されていません。\n", stream);
            return;
        }
        std::fprintf(stream, "   自動拾い/破壊には現在 %d行登録されています。\n\n", pickup_rule_count);
        for (int i = 0; i < pickup_rule_count; ++i) {
            const autopick_rule& rule = pickup_rules[i];
            // Leaving wins over destroying when both bits are set, and a rule with neither is a
            // pickup. The brackets tell of a separate bit: square when the item is shown on the
            // map, round when not.
            const char* word = rule.action & pickup_action_leave     ? "放置"
                               : rule.action & pickup_action_destroy ? "破壊"
                                                                     : "拾う";
            char action[16];
            format_into(action, sizeof action, rule.action & pickup_action_show_on_map ? "[%s]" : "(%s)", word);
            // The text belongs to this loop and is released after printing, once per rule.
            char* line = format_pickup_rule(&rule);
            std::fprintf(stream, "%11s %s\n", action, line ? line : "");
            free_string(line);
        }
    });
}
