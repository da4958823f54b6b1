// The monster races of lib/edit/r_info.txt (races 0..660) as the real parser
// reads them, checked once over the whole file: the races the code names by
// number, the arena and quest rules, escorts and summons, the spread over level
// bands and symbol classes, the balance of each race against its level, and
// the sectioned speech and name files keyed by race. Race 0 is the player's
// glyph; race 1, the final boss, stands outside the level order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/info_flags.h"
#include "data/info_parsers.h"
#include "data/info_records.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "lib/misc_maxima.h"
#include "lib/parsed_info_file.h"
#include "support/saved_globals.h"

namespace {

constexpr int last_race = 660;
constexpr int deepest_depth = 39;
// The target of quest 1 (the q_info Q line makes it QUESTOR, so it is never
// drawn at random).
constexpr int quest_one_target = 400;
// Room beyond any M:R, so that a race past the maximum is seen, not refused.
constexpr int table_room = 2000;

const parsed_info_file<race_info>& race_file() {
    static const parsed_info_file<race_info> file("r_info", parse_monster_race_line, table_room);
    return file;
}

const race_info& race(int i) { return race_file().records[i]; }
bool named(int i) { return race(i).name != 0; }
std::string name_of(int i) { return race_file().name(race(i).name); }
std::string label(int i) {
    return "race " + std::to_string(i) + " " + name_of(i) + " level " + std::to_string(race(i).level);
}

int highest_race() {
    static const int highest = [] {
        int h = -1;
        for (int i = 0; i < table_room; i++)
            if (named(i)) h = i;
        return h;
    }();
    return highest;
}

uint32_t word(const race_info& r, int w) {
    const uint32_t words[10] = {0, r.flags1, r.flags2, r.flags3, r.flags4, r.flags5,
                                r.flags6, r.flags7, r.flags8, r.flags9};
    return words[w];
}

bool has(const race_info& r, std::string_view flag) {
    flag_position at = find_flag_name(monster_flag_names, flag);
    if (at.row >= 0) return (word(r, monster_flag_words[at.row]) >> at.bit) & 1;
    at = find_flag_name(monster_spell_flag_names, flag);
    if (at.row >= 0) return (word(r, monster_spell_flag_words[at.row]) >> at.bit) & 1;
    ADD_FAILURE() << "no such flag " << flag;
    return false;
}

bool unique(const race_info& r) { return has(r, "UNIQUE"); }
bool has_summons(const race_info& r) { return (r.flags6 & 0xFFFF0000u) != 0; }
// Drawn by the dungeon at random.
bool ordinary(const race_info& r) { return !unique(r) && !has(r, "WILD_ONLY") && r.rarity != 0; }

// Spells that hurt from afar (the attack group of the spell choice).
bool has_attack_spell(const race_info& r) {
    uint32_t drain_mana = 1u << 9;
    return (r.flags4 & ~1u) || (r.flags5 & 0x07FFFFFFu & ~drain_mana) || has(r, "HAND_DOOM");
}

// Races 1 and up: every race that is met in play.
const std::vector<int>& every_race() {
    static const std::vector<int> list = [] {
        std::vector<int> l;
        for (int i = 1; i <= highest_race(); i++)
            if (named(i)) l.push_back(i);
        return l;
    }();
    return list;
}

// The races of levels low..high in the level order (race 1 stands outside it).
std::vector<int> races_of_levels(int low, int high) {
    std::vector<int> list;
    for (int i : every_race())
        if (i != 1 && race(i).level >= low && race(i).level <= high) list.push_back(i);
    return list;
}

// The races met before the deep: levels 0..40, and the final boss, met in
// quest 2 at depth 39 at most.
std::vector<int> near_surface_races() {
    std::vector<int> list = races_of_levels(0, 40);
    list.insert(list.begin(), 1);
    return list;
}

// The races met deep down: levels 30 and deeper.
std::vector<int> deep_races() { return races_of_levels(30, 255); }

// ---- the file and the records the code names -----------------------------------

TEST(RaceInfo, ParsesThroughTheRaceParser) {
    const auto& file = race_file();
    ASSERT_EQ(file.result, 0) << "r_info.txt line " << file.line << ": " << info_error_text(file.result) << " "
                              << info_parse_message;
    EXPECT_LE(file.header.name_bytes, info_name_room);
    EXPECT_LE(file.header.text_bytes, info_text_room);
    for (int i = 0; i <= last_race; i++) EXPECT_TRUE(named(i)) << "race " << i;
    // Start-up sizes the table by M:R; the arena's last opponent is race 641.
    long count = edit_maximum("R");
    EXPECT_GE(count, 642) << "misc.txt M:R";
    EXPECT_GT(count, highest_race()) << "misc.txt M:R";
}

TEST(RaceInfo, EveryRaceKeepsTheFieldRules) {
    for (int i : every_race()) {
        const race_info& r = race(i);
        SCOPED_TRACE(label(i));
        EXPECT_NE(r.english_name, 0u);
        EXPECT_NE(r.text, 0u);
        EXPECT_LE(int(r.speed), 199);
        EXPECT_GE(int(r.hit_dice), 1);
        EXPECT_GE(int(r.hit_sides), 1);
        EXPECT_LE(r.hit_dice * r.hit_sides, 32767);
        EXPECT_GE(int(r.rarity), 1);
        EXPECT_LE(int(r.rarity), 100);
        EXPECT_FALSE(has(r, "QUESTOR")) << "quests set it";
        if (r.flags4 || r.flags5 || r.flags6) {
            EXPECT_GE(int(r.spell_freq), 1);
        }
        if (has(r, "NEVER_BLOW")) {
            EXPECT_EQ(int(r.blows[0].method), 0);
        }
        if (unique(r)) {
            EXPECT_TRUE(has(r, "FORCE_MAXHP"));
        }
    }
}

// Race numbers rise with level over the whole file so that the arena's rising
// opponents rise in strength.
TEST(RaceInfo, NumbersRiseWithLevel) {
    EXPECT_EQ(int(race(2).level), 0);
    for (int i = 3; i <= last_race; i++) EXPECT_GE(int(race(i).level), int(race(i - 1).level)) << "race " << i;
    EXPECT_GE(int(race(last_race).level), 100);
}

TEST(RaceInfo, RecordsTheCodeNamesHaveWhatItExpects) {
    // Race 0 is only the player's glyph.
    EXPECT_EQ(race(0).char_, '@');
    EXPECT_EQ(int(race(0).rarity), 0);
    // The final boss, target of quest 2 at depth 39 at most, drops its two artifacts.
    const race_info& boss = race(1);
    EXPECT_TRUE(unique(boss));
    EXPECT_TRUE(has(boss, "DROP_CHOSEN"));
    EXPECT_FALSE(has(boss, "FORCE_DEPTH")) << "its level is above the deepest quest depth";
    EXPECT_FALSE(has(boss, "AQUATIC"));
    EXPECT_GT(int(boss.level), deepest_depth + 4) << "never a random quest target";
    const int bearers[] = {1, 2, 125, 132, 154};
    for (int i : bearers) {
        SCOPED_TRACE("race " + std::to_string(i));
        EXPECT_TRUE(has(race(i), "DROP_CHOSEN"));
        EXPECT_TRUE(unique(race(i))) << "one bearer of the artifact";
    }
    for (int i : {126, 133, 148}) EXPECT_TRUE(named(i)) << "ring bearer " << i;
    EXPECT_TRUE(has(race(137), "DRAGON"));
    for (int i : every_race()) {
        if (std::find(std::begin(bearers), std::end(bearers), i) == std::end(bearers)) {
            EXPECT_FALSE(has(race(i), "DROP_CHOSEN")) << "race " << i << " has no artifact to drop";
        }
    }
}

// Quest 1 lies above quest 2 (depth 39 at most); its target must be placeable there.
TEST(RaceInfo, QuestOneTargetIsAUniqueThatCanBePlaced) {
    const race_info& r = race(quest_one_target);
    EXPECT_TRUE(unique(r));
    EXPECT_FALSE(has(r, "FORCE_DEPTH"));
    EXPECT_FALSE(has(r, "FRIENDLY"));
    EXPECT_FALSE(has(r, "MULTIPLY"));
    EXPECT_FALSE(has(r, "AQUATIC"));
    EXPECT_FALSE(has(r, "WILD_ONLY"));
    EXPECT_TRUE(has(r, "DROP_GOOD"));
    EXPECT_TRUE(has(r, "DROP_GREAT"));
    EXPECT_LE(int(r.level), deepest_depth);
}

// The arena's 29 opponents, in fighting order, are placed alone, awake, at
// depth 0, and any death in the arena wins the fight, so no helper may come.
TEST(RaceInfo, ArenaOpponentsCanBePlacedAndRise) {
    const int opponents[] = {30,  43,  102, 118, 126, 149, 173, 183, 188, 191, 216, 230, 238, 244, 255,
                             262, 293, 297, 321, 349, 372, 401, 415, 454, 464, 485, 538, 631, 641};
    int previous = -1;
    for (int i : opponents) {
        const race_info& r = race(i);
        SCOPED_TRACE("arena " + label(i));
        EXPECT_FALSE(unique(r) || has(r, "UNIQUE_7"));
        EXPECT_FALSE(has(r, "FORCE_DEPTH"));
        EXPECT_FALSE(has(r, "AQUATIC") && !has(r, "CAN_FLY"));
        EXPECT_FALSE(has(r, "FRIENDLY"));
        EXPECT_FALSE(has(r, "MULTIPLY"));
        EXPECT_FALSE(has(r, "NEVER_MOVE"));
        EXPECT_FALSE(has(r, "WILD_ONLY"));
        EXPECT_FALSE(has_summons(r));
        EXPECT_GE(int(r.level), previous);
        previous = r.level;
    }
}

// Random quests draw a unique of level L..L+4 at depth 0 with the quest
// filter, for quest levels 1..39; up to five quests may share a window.
TEST(RaceInfo, RandomQuestsFindFiveUniquesInEveryWindow) {
    for (int level = 1; level <= deepest_depth; level++) {
        int found = 0;
        for (int i : races_of_levels(level, level + 4)) {
            const race_info& r = race(i);
            if (!unique(r) || r.rarity == 0 || i == quest_one_target) continue;
            if (has(r, "WILD_ONLY") || has(r, "AQUATIC") || has(r, "MULTIPLY") || has(r, "FRIENDLY") ||
                has(r, "FORCE_DEPTH"))
                continue;
            found++;
        }
        EXPECT_GE(found, 5) << "levels " << level << ".." << level + 4;
    }
}

bool friendly_sides_match(const race_info& a, const race_info& b) {
    if (has(a, "EVIL") && has(b, "GOOD")) return false;
    if (has(a, "GOOD") && has(b, "EVIL")) return false;
    return has(a, "FRIENDLY") == has(b, "FRIENDLY");
}

// An escort is drawn among races of the leader's symbol that are drawn at all,
// not deeper, not unique and on its side; a summon among races of the kind
// near the summoner's level. Finding none leaves the leader alone, or the
// spell empty.
TEST(RaceInfo, EscortsAndSummonsFindRaces) {
    struct kind {
        const char* spell;
        bool uniques_too;
        bool (*admits)(const race_info&, const race_info&);
    };
    const kind kinds[] = {
        {"S_KIN", false, [](const race_info& c, const race_info& r) { return r.char_ == c.char_ && &r != &c; }},
        {"S_ANT", false, [](const race_info&, const race_info& r) { return r.char_ == 'a'; }},
        {"S_SPIDER", false, [](const race_info&, const race_info& r) { return r.char_ == 'S'; }},
        {"S_HOUND", false, [](const race_info&, const race_info& r) { return r.char_ == 'C' || r.char_ == 'Z'; }},
        {"S_HYDRA", false, [](const race_info&, const race_info& r) { return r.char_ == 'M'; }},
        {"S_ANGEL", false, [](const race_info&, const race_info& r) { return r.char_ == 'A'; }},
        {"S_DEMON", false, [](const race_info&, const race_info& r) { return has(r, "DEMON"); }},
        {"S_UNDEAD", false, [](const race_info&, const race_info& r) { return has(r, "UNDEAD"); }},
        {"S_DRAGON", false, [](const race_info&, const race_info& r) { return has(r, "DRAGON"); }},
        {"S_HI_UNDEAD", true,
         [](const race_info&, const race_info& r) { return std::strchr("LVW", r.char_) != nullptr; }},
        {"S_HI_DRAGON", true, [](const race_info&, const race_info& r) { return r.char_ == 'D'; }},
        {"S_HI_DEMON", true, [](const race_info&, const race_info& r) { return r.char_ == 'U'; }},
        {"S_UNIQUE", true, [](const race_info&, const race_info& r) { return unique(r); }},
    };
    for (int i : every_race()) {
        const race_info& lead = race(i);
        SCOPED_TRACE(label(i));
        if (has(lead, "ESCORT")) {
            bool found = false;
            for (int j : every_race()) {
                const race_info& r = race(j);
                found = found || (j != i && r.rarity != 0 && r.char_ == lead.char_ && r.level <= lead.level &&
                                  !unique(r) && has(r, "WILD_ONLY") == has(lead, "WILD_ONLY") &&
                                  friendly_sides_match(lead, r));
            }
            EXPECT_TRUE(found) << "no escort of '" << lead.char_ << "'";
        }
        // A summon draws at about the summoner's level at its own depth.
        int level = lead.level + 2;
        for (const kind& k : kinds) {
            if (!has(lead, k.spell)) continue;
            bool found = false;
            for (int j : every_race()) {
                const race_info& r = race(j);
                found = found || (k.admits(lead, r) && (k.uniques_too || !unique(r)) && !has(r, "WILD_ONLY") &&
                                  r.level <= level && friendly_sides_match(lead, r) && j != 1);
            }
            EXPECT_TRUE(found) << k.spell << " finds nothing";
        }
    }
}

// ---- flags, spells and blows in use near the surface and deep down -------------

// Names the monster code acts on: all but QUESTOR (quests set it), the
// vocabulary-only names and the fillers. The first XXX of word 4 (bit 2) is
// the star burst, which races do cast.
bool acted_on(int row_of_spells, int bit, const char* name) {
    static const char* const skipped[] = {"QUESTOR", "CHAR_MULTI", "FORCE_EXTRA", "WILD_SWAMP", "BRAIN_1",
                                          "BRAIN_2", "BRAIN_3", "BRAIN_4", "BRAIN_5", "BRAIN_6", "BRAIN_7"};
    if (row_of_spells == 0 && bit == 2) return true;
    if (std::strncmp(name, "XXX", 3) == 0) return false;
    for (const char* s : skipped)
        if (std::strcmp(name, s) == 0) return false;
    return true;
}

// Every flag, spell, blow method and blow effect the code acts on is used by
// some race of the list, except the names given.
void expect_all_in_use(const std::vector<int>& list, std::initializer_list<std::string_view> except) {
    auto wanted = [&](int spell_row, int bit, const char* name) {
        return acted_on(spell_row, bit, name) && std::find(except.begin(), except.end(), name) == except.end();
    };
    for (int row = 0; row < 6; row++)
        for (int bit = 0; bit < 32; bit++) {
            const char* name = monster_flag_names[row][bit];
            if (!wanted(-1, bit, name)) continue;
            bool used = false;
            for (int i : list) used = used || ((word(race(i), monster_flag_words[row]) >> bit) & 1);
            EXPECT_TRUE(used) << name;
        }
    for (int row = 0; row < 3; row++)
        for (int bit = 0; bit < 32; bit++) {
            const char* name = monster_spell_flag_names[row][bit];
            if (!wanted(row, bit, name)) continue;
            bool used = false;
            for (int i : list) used = used || ((word(race(i), monster_spell_flag_words[row]) >> bit) & 1);
            EXPECT_TRUE(used) << name << " (word " << monster_spell_flag_words[row] << " bit " << bit << ")";
        }
    for (int code = 1; code < blow_method_count; code++) {
        if (!wanted(-1, -1, blow_method_names[code])) continue;
        bool used = false;
        for (int i : list)
            for (const race_blow& b : race(i).blows) used = used || b.method == code;
        EXPECT_TRUE(used) << blow_method_names[code];
    }
    for (int code = 1; code < blow_effect_count; code++) {
        bool used = false;
        for (int i : list)
            for (const race_blow& b : race(i).blows) used = used || (b.method && b.effect == code);
        EXPECT_TRUE(used) << blow_effect_names[code];
    }
}

// A character who never goes deep still meets every monster ability.
TEST(RaceInfo, EveryFlagSpellAndBlowIsUsedBeforeTheDeep) { expect_all_in_use(near_surface_races(), {}); }

// And so does one who goes deep, but for what belongs near the surface: the
// artifact bearers the code names by number, the town's people and the plain
// useful drop.
TEST(RaceInfo, EveryFlagSpellAndBlowIsUsedDeep) {
    expect_all_in_use(deep_races(), {"DROP_CHOSEN", "WILD_TOWN", "DROP_USEFUL"});
}

// ---- spread over levels and symbols -----------------------------------------

// What each band of levels holds for the dungeon to draw from.
struct level_band {
    int low, high;
    int ordinary; // races the dungeon draws at random
    int uniques;
    int races;    // all races of the band
};
constexpr level_band level_bands[] = {
    // The dungeon's own depths, 1..39: each band of five levels holds
    // ordinary races for the dungeon to draw and a few uniques.
    {0, 4, 25, 4, 0},
    {5, 9, 25, 4, 0},
    {10, 14, 25, 4, 0},
    {15, 19, 25, 4, 0},
    {20, 24, 25, 4, 0},
    {25, 29, 25, 4, 0},
    // From level 30 the bands hold forty races and more, two of them
    // uniques at the least ...
    {30, 34, 25, 4, 40},
    {35, 39, 25, 4, 40},
    {40, 49, 0, 2, 40},
    // ... and thin out below level 50: deeper than the dungeon goes, they
    // are met only out of depth.
    {50, 59, 0, 2, 25},
    {60, 69, 0, 2, 20},
    {70, 79, 0, 2, 15},
    {80, 89, 0, 2, 12},
    {90, 255, 0, 2, 10},
};

// Each band holds its races, and the mean hit points and experience of its
// non-unique races grow from band to band.
TEST(RaceSpread, EveryLevelBandHoldsItsRacesAndRisesInStrength) {
    double last_hp = 0, last_exp = 0;
    for (const level_band& b : level_bands) {
        int ordinary_count = 0, uniques = 0, others = 0;
        double hp = 0, exp = 0;
        for (int i : races_of_levels(b.low, b.high)) {
            const race_info& r = race(i);
            ordinary_count += ordinary(r);
            if (unique(r)) {
                uniques++;
                continue;
            }
            others++;
            hp += r.hit_dice * (r.hit_sides + 1) / 2.0;
            exp += r.exp;
        }
        SCOPED_TRACE("levels " + std::to_string(b.low) + ".." + std::to_string(b.high));
        EXPECT_GE(ordinary_count, b.ordinary);
        EXPECT_GE(uniques, b.uniques);
        EXPECT_GE(uniques + others, b.races);
        ASSERT_GT(others, 0);
        EXPECT_GT(hp / others, last_hp);
        EXPECT_GT(exp / others, last_exp);
        last_hp = hp / others;
        last_exp = exp / others;
    }
}

// Every depth of the dungeon can be filled at its own level.
TEST(RaceSpread, EveryDepthHasOrdinaryRacesOfItsLevel) {
    for (int depth = 1; depth <= deepest_depth; depth++) {
        int at_depth = 0;
        for (int i : races_of_levels(depth, depth)) at_depth += ordinary(race(i));
        EXPECT_GE(at_depth, 3) << "depth " << depth;
    }
}

// The groups of the monster knowledge screen, each with a race near the surface.
TEST(RaceSpread, EverySymbolClassOfTheKnowledgeScreenHasRaces) {
    const char* const groups[] = {"a", "b", "c", "dD", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n",
                                  "o", "pt", "q", "r", "s", "uU", "v", "w", "y", "z", "A", "B", "C", "E",
                                  "F", "G", "H", "I", "J", "K", "L", "M", "O", "P", "Q", "R", "S", "T",
                                  "V", "W", "X", "Y", "Z", "!$&()+./=>?[\\]`{|~", "#%", ",", "*", "@"};
    std::vector<int> list = near_surface_races();
    for (const char* group : groups) {
        int count = 0;
        for (int i : list) count += std::strchr(group, race(i).char_) != nullptr;
        EXPECT_GE(count, 1) << "group " << group;
    }
}

// Deep down every symbol class is met again.
TEST(RaceSpread, EverySymbolClassLivesDeep) {
    const char classes[] = "abcdefghijklmnopqrstuvwyzABCDEFGHIJKLMOPQRSTUVWXYZ$!,";
    std::set<char> seen;
    for (int i : deep_races()) seen.insert(race(i).char_);
    for (const char* c = classes; *c; c++) EXPECT_TRUE(seen.count(*c)) << "symbol " << *c;
}

// Surface terrain draws by its wilderness flag at the square's level, water
// grids take aquatic races, nests and pits their kinds from depth 5 and 20.
TEST(RaceSpread, SurfaceWaterNestsAndPitsFindRaces) {
    std::vector<int> list = near_surface_races();
    const char* const wild[] = {"WILD_TOWN", "WILD_SHORE", "WILD_OCEAN", "WILD_WASTE", "WILD_WOOD",
                                "WILD_VOLCANO", "WILD_MOUNTAIN", "WILD_GRASS"};
    for (const char* flag : wild) {
        int shallow = 0, total = 0;
        for (int i : list) {
            if (!has(race(i), flag)) continue;
            total++;
            shallow += race(i).level <= 5;
        }
        EXPECT_GE(total, 6) << flag;
        EXPECT_GE(shallow, 1) << flag;
    }
    int town = 0;
    for (int i : list) town += has(race(i), "WILD_TOWN") && race(i).level == 0 && !unique(race(i));
    EXPECT_GE(town, 10) << "the town draws at level 0";
    int aquatic = 0, lava = 0, jelly = 0, orc = 0, troll = 0;
    for (int i : list) {
        const race_info& r = race(i);
        if (!ordinary(r)) continue;
        aquatic += has(r, "AQUATIC");
        lava += (has(r, "IM_FIRE") || has(r, "CAN_FLY")) && !has(r, "AURA_COLD");
        jelly += std::strchr("ijm,", r.char_) && !has(r, "EVIL") && r.level <= 5;
        orc += has(r, "ORC") && !has(r, "UNDEAD") && r.level <= 5;
        troll += has(r, "TROLL") && !has(r, "UNDEAD") && r.level <= 20;
    }
    EXPECT_GE(aquatic, 6);
    EXPECT_GE(lava, 20);
    EXPECT_GE(jelly, 3);
    EXPECT_GE(orc, 1);
    EXPECT_GE(troll, 3);
}

// ---- balance -----------------------------------------------------------------
//
// The bands come from the combat rules. A character's hit die is its race's
// (7..12) plus its class's (0..9): the frailest common one (hit die 10) has
// about 5 + 5.5 L hit points at level L, a sturdy one (hit die 12) about
// 6 + 6.5 L. A character of level L deals about 8 + 2.5 L a turn in melee or
// with a bolt (two blows of 2d5 at level 1, four of about 25 at level 35); one
// blow is about 3 + L. A race of level L meets characters of about its level.
// The same formulas hold at every level, down to the deepest race.

double average_hp(const race_info& r) {
    return has(r, "FORCE_MAXHP") ? r.hit_dice * r.hit_sides : r.hit_dice * (r.hit_sides + 1) / 2.0;
}

int energy_by_speed(int speed) {
    if (speed < 70) return 1;
    if (speed < 87) return 2;
    if (speed < 95) return 3;
    if (speed < 100) return 4;
    if (speed < 104) return 5;
    if (speed < 106) return 6;
    if (speed < 108) return 7;
    if (speed < 110) return speed - 100;
    return speed <= 136 ? speed - 100 : 36;
}

// Hit points. An ordinary race holds at most 12 + 4 L + L^2 / 2.5 on average:
// two turns of a level-1 character's work, three and a half at level 10, five
// at 20, seven at 40, so that no shallow race is a wall and deep fights take
// some turns. A race that never moves cannot chase, so it may hold twice that;
// a unique is a boss and holds up to two and a half times. At least
// 1 + L^2 / 20 + L / 2: from level 14 on more than one blow of a character of
// its level, so that no deep race dies to the first hit; packs, breeders and
// swarms count on numbers and need half. A unique needs 10 + 6 L.
TEST(RaceBalance, HitPointsFitTheLevel) {
    for (int i : every_race()) {
        const race_info& r = race(i);
        double level = r.level;
        double high = 12 + 4 * level + level * level / 2.5;
        double low = 1 + level * level / 20 + level / 2;
        if (unique(r)) {
            high *= 2.5;
            low = 10 + 6 * level;
        } else {
            if (has(r, "NEVER_MOVE")) high *= 2;
            if (has(r, "FRIENDS") || has(r, "MULTIPLY") || std::strchr("vwI", r.char_)) low /= 2;
        }
        double hp = average_hp(r);
        EXPECT_GE(hp, low) << label(i);
        EXPECT_LE(hp, high) << label(i);
    }
}

// What a race's blows must show, by level.
struct blow_band {
    int low, high;
    bool must_threaten;        // blows reach L / 3, unless the race casts an attack, breeds or is friendly
    bool effect_is_threat;     // a blow's effect stands in for that damage
    bool effect_rolls_damage;  // a blow that carries an effect rolls damage too
};
constexpr blow_band blow_bands[] = {
    // Near the surface a race may be harmless.
    {0, 4, false, true, false},
    // From level 5 it must threaten; a touch that steals, drains or frightens
    // does so without damage, since the effect comes all the same.
    {5, 29, true, true, false},
    // From level 30 the threat is damage: an effect alone does not count,
    // and a blow that carries one rolls damage too.
    {30, 255, true, false, true},
};

const blow_band& blow_band_of(int level) {
    for (const blow_band& b : blow_bands)
        if (level >= b.low && level <= b.high) return b;
    return blow_bands[std::size(blow_bands) - 1];
}

// The final boss and these races of levels 30..40 were written when their
// levels kept the shallower rule: a blow of theirs carries its effect without
// damage dice.
constexpr int effect_without_damage[] = {1, 258, 279, 316, 317, 322, 340, 377, 378, 387, 390, 427, 439};

// Melee. The most a race can do in one of the character's turns (the sum of
// its blows' dice times sides, times its turns per character turn at normal
// speed) is at most 10 + 4 L, for a unique 15 + 6 L. Blows roll about half
// their maximum and hurting blows lose up to 60 % to armour, so on average a
// frail character of the race's level (5 + 5.5 L) survives a whole turn of
// it, and a round against a unique. Below it, what the level's band asks.
TEST(RaceBalance, BlowDamageFitsTheLevel) {
    for (int i : every_race()) {
        const race_info& r = race(i);
        const blow_band& band = blow_band_of(r.level);
        int maximum = 0;
        bool effect = false;
        for (const race_blow& b : r.blows) {
            maximum += b.dice * b.sides;
            effect = effect || (b.method && b.effect > 1);
        }
        double per_turn = maximum * energy_by_speed(r.speed) / 10.0;
        double high = unique(r) ? 15 + 6 * r.level : 10 + 4 * r.level;
        SCOPED_TRACE(label(i));
        EXPECT_LE(per_turn, high);
        if (band.must_threaten && !has(r, "NEVER_BLOW") && !has(r, "MULTIPLY") && !has(r, "FRIENDLY") &&
            !has_attack_spell(r) && !(band.effect_is_threat && effect)) {
            EXPECT_GE(maximum, r.level / 3.0);
        }
        bool excused = std::find(std::begin(effect_without_damage), std::end(effect_without_damage), i) !=
                       std::end(effect_without_damage);
        if (band.effect_rolls_damage && !excused) {
            for (const race_blow& b : r.blows) {
                if (b.method && b.effect) {
                    EXPECT_GE(b.dice * b.sides, 1)
                        << blow_method_names[b.method] << ":" << blow_effect_names[b.effect];
                }
            }
        }
    }
}

// Breath. A breath does a third or a sixth of the breather's hit points, up
// to a cap per element; at its highest it stays at most 20 + 6 L (a unique's
// 30 + 8 L), about the hit points of a sturdy character of the race's level,
// so that no single breath kills such a character at full health.
TEST(RaceBalance, BreathFitsTheLevel) {
    struct breath {
        const char* name;
        int divisor;
        int cap;
    };
    const breath breaths[] = {{"BR_ACID", 3, 1200}, {"BR_ELEC", 3, 1200}, {"BR_FIRE", 3, 1200},
                              {"BR_COLD", 3, 1200}, {"BR_POIS", 3, 800},  {"BR_NETH", 6, 500},
                              {"BR_LITE", 6, 400},  {"BR_DARK", 6, 400},  {"BR_CONF", 6, 400},
                              {"BR_SOUN", 6, 400},  {"BR_CHAO", 6, 500},  {"BR_TIME", 3, 150},
                              {"BR_INER", 6, 200},  {"BR_GRAV", 3, 200},  {"BR_SHAR", 6, 400},
                              {"BR_PLAS", 6, 150},  {"BR_WALL", 6, 200},  {"BR_MANA", 3, 250},
                              {"BR_DISI", 3, 150}};
    for (int i : every_race()) {
        const race_info& r = race(i);
        int high = unique(r) ? 30 + 8 * r.level : 20 + 6 * r.level;
        for (const breath& b : breaths) {
            if (!has(r, b.name)) continue;
            int damage = std::min(r.hit_dice * r.hit_sides / b.divisor, b.cap);
            EXPECT_LE(damage, high) << label(i) << " " << b.name;
        }
    }
}

// Speed. At least 100: slower, a race never catches a walking character. At
// most 120 + L / 4 (a unique 125 + L / 4): twice the character's turns at
// level 0, a little more deep down, where speed items are found.
TEST(RaceBalance, SpeedFitsTheLevel) {
    for (int i : every_race()) {
        const race_info& r = race(i);
        int high = (unique(r) ? 125 : 120) + r.level / 4;
        EXPECT_GE(int(r.speed), 100) << label(i);
        EXPECT_LE(int(r.speed), high) << label(i);
    }
}

// Experience. A kill gives level x exp / character level, about exp at the
// race's own depth. A character level costs about 30 points at level 5, 1300
// at 20 and 30000 at 30 (times the experience factor). Between L^2 / 12 and
// 10 + L^2 + 5 L a level takes between one and a few hundred native kills
// along the way. A unique gives between L^2 / 4 + L and 50 + 4 L^2 + 20 L.
TEST(RaceBalance, ExperienceFitsTheLevel) {
    for (int i : every_race()) {
        const race_info& r = race(i);
        long level = r.level;
        long low = unique(r) ? level * level / 4 + level : level * level / 12;
        long high = unique(r) ? 50 + 4 * level * level + 20 * level : 10 + level * level + 5 * level;
        EXPECT_GE(r.exp, low) << label(i);
        EXPECT_LE(r.exp, high) << label(i);
    }
}

// ---- speech and names by race --------------------------------------------------

class MonsterTexts : public ::testing::Test {
protected:
    static bool sex_flag(int index, char sex) {
        if (index < 0 || index >= static_cast<int>(race_file().records.size())) return false;
        return has(race(index), sex == 'M' ? "MALE" : "FEMALE");
    }
    void SetUp() override {
        file_dir = dir.data();
        race_has_sex_flag = sex_flag;
    }
    bool line_for(const char* file, int index, std::string* out = nullptr) {
        char text[1024];
        bool found = pick_random_text_line(file, index, text, sizeof text) == 0;
        if (out) *out = text;
        return found;
    }
    std::string dir = QV_LIB_DIR "/file";
    saved_globals kept{file_dir, race_has_sex_flag};
};

// Every race that can speak says something in each mood; every unique that can
// speak has dying words of its own section or its sex's.
TEST_F(MonsterTexts, SpeakingRacesHaveLinesForEveryMood) {
    for (int i : every_race()) {
        const race_info& r = race(i);
        if (!has(r, "CAN_SPEAK")) continue;
        SCOPED_TRACE(label(i));
        std::string line;
        EXPECT_TRUE(line_for("monspeak_j.txt", i, &line));
        EXPECT_EQ(line.compare(0, 2, "「"), 0) << line;
        EXPECT_TRUE(line_for("monfear_j.txt", i));
        EXPECT_TRUE(line_for("monfrien_j.txt", i));
        if (unique(r) || has(r, "MALE") || has(r, "FEMALE")) {
            EXPECT_TRUE(line_for("mondeath_j.txt", i));
        }
    }
}

// The speech files hold numbered sections only for speaking races, so no
// line is written for a race that never says it.
TEST_F(MonsterTexts, NumberedSectionsBelongToSpeakingRaces) {
    for (const char* file : {"monspeak_j.txt", "monfear_j.txt", "monfrien_j.txt", "mondeath_j.txt"}) {
        std::string path = dir + "/" + file;
        FILE* stream = std::fopen(path.c_str(), "r");
        ASSERT_NE(stream, nullptr) << file;
        char buffer[1024];
        while (read_text_line(stream, buffer, sizeof buffer) != text_line_end) {
            if (buffer[0] != 'N' || buffer[1] != ':' || buffer[2] < '0' || buffer[2] > '9') continue;
            int index = std::atoi(buffer + 2);
            ASSERT_LT(index, static_cast<int>(race_file().records.size())) << file;
            EXPECT_TRUE(has(race(index), "CAN_SPEAK")) << file << " race " << index;
        }
        std::fclose(stream);
    }
}

// Hallucination shows a silly name for any race; bounties name a crime for
// the uniques that have one, and only for hostile uniques.
TEST_F(MonsterTexts, SillyNamesForEveryRaceAndCrimesForHostileUniques) {
    for (int i : every_race()) EXPECT_TRUE(line_for("silly_j.txt", i)) << "race " << i;
    int crimes = 0;
    for (int i : every_race()) {
        if (!line_for("crime_j.txt", i)) continue;
        crimes++;
        EXPECT_TRUE(unique(race(i)) && !has(race(i), "FRIENDLY")) << "race " << i;
    }
    EXPECT_GE(crimes, 30);
}

} // namespace
