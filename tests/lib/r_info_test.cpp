// The shallow part of lib/edit/r_info.txt (races 0..263 and the shallow ones
// of the shared band, see race_parts.h) as the real parser reads them: the races the code names by number, the spread over level bands and
// symbol classes, the balance of each race against its level, and the
// sectioned speech and name files keyed by race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/info_flags.h"
#include "data/info_parsers.h"
#include "data/info_records.h"
#include "data/paths.h"
#include "foundation/files.h"
#include "lib/edit_maximum.h"
#include "lib/parsed_info_file.h"
#include "lib/race_parts.h"

namespace {

constexpr int last_race = 660; // the deepest race of the whole file
constexpr int deepest_depth = 39;

const parsed_info_file<race_info>& race_file() {
    // Without a usable M:R the table is sized for the whole file anyway; the
    // parse test reports the maximum.
    static const long count = edit_maximum("R");
    static const parsed_info_file<race_info> file("r_info", parse_monster_race_line,
                                                  static_cast<int>(count > last_race ? count : 800));
    return file;
}

const race_info& race(int i) { return race_file().records[i]; }
bool named(int i) { return race(i).name != 0; }
std::string name_of(int i) { return race_file().name(race(i).name); }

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

// Spells that hurt from afar (the attack group of the spell choice).
bool has_attack_spell(const race_info& r) {
    uint32_t drain_mana = 1u << 9;
    return (r.flags4 & ~1u) || (r.flags5 & 0x07FFFFFFu & ~drain_mana) || has(r, "HAND_DOOM");
}

std::vector<int> my_races() {
    std::vector<int> list;
    for (int i = 1; i <= last_shallow_race; i++)
        if (shallow_part_race(i) && named(i)) list.push_back(i);
    return list;
}

TEST(RaceInfo, ParsesThroughTheRaceParser) {
    const auto& file = race_file();
    long count = edit_maximum("R");
    ASSERT_GE(count, 642) << "misc.txt M:R: the arena's last opponent is race 641";
    ASSERT_EQ(file.result, 0) << "r_info.txt line " << file.line << ": " << info_error_text(file.result)
                              << " " << info_parse_message;
    EXPECT_LE(file.header.name_bytes, info_name_room);
    EXPECT_LE(file.header.text_bytes, info_text_room);
    for (int i = 0; i <= last_race; i++) EXPECT_TRUE(named(i)) << "race " << i;
}

// The whole file shares 40960 name bytes and 122880 text bytes with the 330
// races of the deep part; these races keep to about half of each.
TEST(RaceInfo, LeavesHalfTheBuffersForTheDeepRaces) {
    size_t names = 0, texts = 0;
    for (int i = 0; i <= last_shallow_race; i++) {
        if (!shallow_part_race(i)) continue;
        const race_info& r = race(i);
        names += std::strlen(race_file().name(r.name)) + 1;
        if (r.english_name) names += std::strlen(race_file().name(r.english_name)) + 1;
        if (r.text) texts += std::strlen(race_file().text(r.text)) + 1;
    }
    EXPECT_LE(names, info_name_room / 2);
    EXPECT_LE(texts, info_text_room / 2);
}

TEST(RaceInfo, EveryRaceKeepsTheFieldRules) {
    for (int i : my_races()) {
        const race_info& r = race(i);
        SCOPED_TRACE("race " + std::to_string(i) + " " + name_of(i));
        EXPECT_NE(r.english_name, 0u);
        EXPECT_NE(r.text, 0u);
        EXPECT_LE(int(r.speed), 199);
        EXPECT_GE(int(r.hit_dice), 1);
        EXPECT_GE(int(r.hit_sides), 1);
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

// Race numbers rise with level over the whole file, both parts together, so
// that the arena's rising opponents rise in strength; race 1 (the final boss)
// stands outside the order.
TEST(RaceInfo, NumbersRiseWithLevel) {
    EXPECT_EQ(int(race(2).level), 0);
    for (int i = 3; i <= last_race; i++) EXPECT_GE(int(race(i).level), int(race(i - 1).level)) << "race " << i;
    EXPECT_GE(int(race(last_shallow_race).level), 40);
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
    for (int i : {2, 125, 132, 154}) {
        SCOPED_TRACE("race " + std::to_string(i));
        EXPECT_TRUE(has(race(i), "DROP_CHOSEN"));
        EXPECT_TRUE(unique(race(i))) << "one bearer of the artifact";
    }
    for (int i : {126, 133, 148}) EXPECT_TRUE(named(i)) << "ring bearer " << i;
    EXPECT_TRUE(has(race(137), "DRAGON"));
    for (int i : my_races()) {
        if (i != 1 && i != 2 && i != 125 && i != 132 && i != 154) {
            EXPECT_FALSE(has(race(i), "DROP_CHOSEN")) << "race " << i << " has no artifact to drop";
        }
    }
}

// The arena's 29 opponents, in fighting order, are placed alone, awake, at
// depth 0, and any death in the arena wins the fight.
TEST(RaceInfo, ArenaOpponentsCanBePlacedAndRise) {
    const int opponents[] = {30,  43,  102, 118, 126, 149, 173, 183, 188, 191, 216, 230, 238, 244, 255,
                             262, 293, 297, 321, 349, 372, 401, 415, 454, 464, 485, 538, 631, 641};
    int previous = -1;
    for (int i : opponents) {
        const race_info& r = race(i);
        SCOPED_TRACE("arena race " + std::to_string(i) + " " + name_of(i));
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
// filter; up to five quests may share a window.
TEST(RaceInfo, RandomQuestsFindFiveUniquesInEveryWindow) {
    for (int level = 1; level <= 35; level++) {
        int found = 0;
        for (int i : my_races()) {
            const race_info& r = race(i);
            if (!unique(r) || r.level < level || r.level > level + 4) continue;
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

// An escort is drawn among races of the leader's symbol that are not deeper,
// not unique and on its side; a summon among races of the kind near the
// summoner's level. Finding none leaves the leader alone, or the spell empty.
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
    for (int i : my_races()) {
        const race_info& lead = race(i);
        SCOPED_TRACE("race " + std::to_string(i) + " " + name_of(i));
        if (has(lead, "ESCORT")) {
            bool found = false;
            for (int j : my_races()) {
                const race_info& r = race(j);
                found = found || (j != i && r.char_ == lead.char_ && r.level <= lead.level && !unique(r) &&
                                  has(r, "WILD_ONLY") == has(lead, "WILD_ONLY") && friendly_sides_match(lead, r));
            }
            EXPECT_TRUE(found) << "no escort";
        }
        // A summon draws at about the summoner's level at its own depth.
        int level = lead.level + 2;
        for (const kind& k : kinds) {
            if (!has(lead, k.spell)) continue;
            bool found = false;
            for (int j : my_races()) {
                const race_info& r = race(j);
                found = found || (k.admits(lead, r) && (k.uniques_too || !unique(r)) && !has(r, "WILD_ONLY") &&
                                  r.level <= level && friendly_sides_match(lead, r) && j != 1);
            }
            EXPECT_TRUE(found) << k.spell << " finds nothing";
        }
    }
}

// Names the monster code acts on; left out are QUESTOR (quests set it), the
// vocabulary-only names and the fillers.
bool acted_on(const char* name) {
    static const char* const skipped[] = {"QUESTOR", "CHAR_MULTI", "FORCE_EXTRA", "WILD_SWAMP", "BRAIN_1",
                                          "BRAIN_2", "BRAIN_3", "BRAIN_4", "BRAIN_5", "BRAIN_6", "BRAIN_7"};
    if (std::strncmp(name, "XXX", 3) == 0) return false;
    for (const char* s : skipped)
        if (std::strcmp(name, s) == 0) return false;
    return true;
}

TEST(RaceInfo, EveryFlagSpellAndBlowIsUsedBeforeTheDeep) {
    std::vector<int> list = my_races();
    for (int row = 0; row < 6; row++)
        for (const char* name : monster_flag_names[row]) {
            if (!acted_on(name)) continue;
            bool used = false;
            for (int i : list) used = used || has(race(i), name);
            EXPECT_TRUE(used) << name;
        }
    for (int row = 0; row < 3; row++)
        for (const char* name : monster_spell_flag_names[row]) {
            if (!acted_on(name)) continue;
            bool used = false;
            for (int i : list) used = used || has(race(i), name);
            EXPECT_TRUE(used) << name;
        }
    for (int code = 1; code < blow_method_count; code++) {
        if (!acted_on(blow_method_names[code]) || std::strcmp(blow_method_names[code], "XXX4") == 0) continue;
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

// ---- spread over levels and symbols -----------------------------------------

bool ordinary(const race_info& r) { return !unique(r) && !has(r, "WILD_ONLY") && r.rarity != 0; }

// Each band of five levels holds ordinary races for the dungeon to draw, and
// a few uniques; every depth of the dungeon can be filled.
TEST(RaceSpread, EveryLevelBandHasOrdinaryRaces) {
    for (int low = 0; low < 40; low += 5) {
        int ordinary_count = 0, uniques = 0;
        for (int i : my_races()) {
            const race_info& r = race(i);
            if (r.level < low || r.level > low + 4 || i == 1) continue;
            ordinary_count += ordinary(r);
            uniques += unique(r);
        }
        SCOPED_TRACE("levels " + std::to_string(low) + ".." + std::to_string(low + 4));
        EXPECT_GE(ordinary_count, 25);
        EXPECT_GE(uniques, 4);
    }
    for (int depth = 1; depth <= deepest_depth; depth++) {
        int at_depth = 0;
        for (int i : my_races()) at_depth += ordinary(race(i)) && race(i).level == depth;
        EXPECT_GE(at_depth, 3) << "depth " << depth;
    }
}

// The groups of the monster knowledge screen, each with at least one race.
TEST(RaceSpread, EverySymbolClassOfTheKnowledgeScreenHasRaces) {
    const char* const groups[] = {"a", "b", "c", "dD", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n",
                                  "o", "pt", "q", "r", "s", "uU", "v", "w", "y", "z", "A", "B", "C", "E",
                                  "F", "G", "H", "I", "J", "K", "L", "M", "O", "P", "Q", "R", "S", "T",
                                  "V", "W", "X", "Y", "Z", "!$&()+./=>?[\\]`{|~", "#%", ",", "*", "@"};
    for (const char* group : groups) {
        int count = 0;
        for (int i : my_races()) count += std::strchr(group, race(i).char_) != nullptr;
        EXPECT_GE(count, 1) << "group " << group;
    }
}

// Surface terrain draws by its wilderness flag at the square's level, water
// grids take aquatic races, nests and pits their kinds from depth 5 and 20.
TEST(RaceSpread, SurfaceWaterNestsAndPitsFindRaces) {
    const char* const wild[] = {"WILD_TOWN", "WILD_SHORE", "WILD_OCEAN", "WILD_WASTE", "WILD_WOOD",
                                "WILD_VOLCANO", "WILD_MOUNTAIN", "WILD_GRASS"};
    for (const char* flag : wild) {
        int shallow = 0, total = 0;
        for (int i : my_races()) {
            if (!has(race(i), flag)) continue;
            total++;
            shallow += race(i).level <= 5;
        }
        EXPECT_GE(total, 6) << flag;
        EXPECT_GE(shallow, 1) << flag;
    }
    int town = 0;
    for (int i : my_races()) town += has(race(i), "WILD_TOWN") && race(i).level == 0 && !unique(race(i));
    EXPECT_GE(town, 10) << "the town draws at level 0";
    int aquatic = 0, lava = 0, jelly = 0, orc = 0, troll = 0;
    for (int i : my_races()) {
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
    for (int i : my_races()) {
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
        EXPECT_GE(hp, low) << "race " << i << " " << name_of(i) << " level " << int(r.level);
        EXPECT_LE(hp, high) << "race " << i << " " << name_of(i) << " level " << int(r.level);
        EXPECT_LE(r.hit_dice * r.hit_sides, 32767) << "race " << i;
    }
}

// Melee. The most a race can do in one of the character's turns (the sum of
// its blows' dice times sides, times its turns per character turn at normal
// speed) is at most 10 + 4 L, for a unique 15 + 6 L. Blows roll about half
// their maximum and hurting blows lose up to 60 % to armour, so on average a
// frail character of the race's level (5 + 5.5 L) survives a whole turn of
// it, and a round against a unique. From level 5 on a race that neither
// casts nor breeds must threaten: its blows reach L / 3 or carry an effect.
TEST(RaceBalance, BlowDamageFitsTheLevel) {
    for (int i : my_races()) {
        const race_info& r = race(i);
        int maximum = 0;
        bool effect = false;
        for (const race_blow& b : r.blows) {
            maximum += b.dice * b.sides;
            effect = effect || (b.method && b.effect > 1);
        }
        double per_turn = maximum * energy_by_speed(r.speed) / 10.0;
        double high = unique(r) ? 15 + 6 * r.level : 10 + 4 * r.level;
        SCOPED_TRACE("race " + std::to_string(i) + " " + name_of(i) + " level " + std::to_string(r.level));
        EXPECT_LE(per_turn, high);
        if (r.level >= 5 && !has(r, "NEVER_BLOW") && !has(r, "MULTIPLY") && !has(r, "FRIENDLY") &&
            !has_attack_spell(r) && !effect) {
            EXPECT_GE(maximum, r.level / 3.0);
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
    for (int i : my_races()) {
        const race_info& r = race(i);
        int high = unique(r) ? 30 + 8 * r.level : 20 + 6 * r.level;
        for (const breath& b : breaths) {
            if (!has(r, b.name)) continue;
            int damage = std::min(r.hit_dice * r.hit_sides / b.divisor, b.cap);
            EXPECT_LE(damage, high) << "race " << i << " " << name_of(i) << " " << b.name;
        }
    }
}

// Speed. At least 100: slower, a race never catches a walking character. At
// most 120 + L / 4 (a unique 125 + L / 4): twice the character's turns at
// level 0, a little more deep down, where speed items are found.
TEST(RaceBalance, SpeedFitsTheLevel) {
    for (int i : my_races()) {
        const race_info& r = race(i);
        int high = (unique(r) ? 125 : 120) + r.level / 4;
        EXPECT_GE(int(r.speed), 100) << "race " << i << " " << name_of(i);
        EXPECT_LE(int(r.speed), high) << "race " << i << " " << name_of(i) << " level " << int(r.level);
    }
}

// Experience. A kill gives level x exp / character level, about exp at the
// race's own depth. A character level costs about 30 points at level 5, 1300
// at 20 and 30000 at 30 (times the experience factor). Between L^2 / 12 and
// 10 + L^2 + 5 L a level takes between one and a few hundred native kills
// along the way. A unique gives between L^2 / 4 + L and 50 + 4 L^2 + 20 L.
TEST(RaceBalance, ExperienceFitsTheLevel) {
    for (int i : my_races()) {
        const race_info& r = race(i);
        long level = r.level;
        long low = unique(r) ? level * level / 4 + level : level * level / 12;
        long high = unique(r) ? 50 + 4 * level * level + 20 * level : 10 + level * level + 5 * level;
        EXPECT_GE(r.exp, low) << "race " << i << " " << name_of(i) << " level " << level;
        EXPECT_LE(r.exp, high) << "race " << i << " " << name_of(i) << " level " << level;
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
        saved_dir = file_dir;
        saved_hook = race_has_sex_flag;
        file_dir = dir.data();
        race_has_sex_flag = sex_flag;
    }
    void TearDown() override {
        file_dir = saved_dir;
        race_has_sex_flag = saved_hook;
    }
    bool line_for(const char* file, int index, std::string* out = nullptr) {
        char text[1024];
        bool found = pick_random_text_line(file, index, text, sizeof text) == 0;
        if (out) *out = text;
        return found;
    }
    std::string dir = QV_LIB_DIR "/file";
    char* saved_dir = nullptr;
    bool (*saved_hook)(int, char) = nullptr;
};

// Every race that can speak says something in each mood; every unique that can
// speak has dying words of its own section or its sex's.
TEST_F(MonsterTexts, SpeakingRacesHaveLinesForEveryMood) {
    for (int i : my_races()) {
        const race_info& r = race(i);
        if (!has(r, "CAN_SPEAK")) continue;
        SCOPED_TRACE("race " + std::to_string(i) + " " + name_of(i));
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
    for (int i : my_races()) EXPECT_TRUE(line_for("silly_j.txt", i)) << "race " << i;
    int crimes = 0;
    for (int i : my_races()) {
        if (!line_for("crime_j.txt", i)) continue;
        crimes++;
        EXPECT_TRUE(unique(race(i)) && !has(race(i), "FRIENDLY")) << "race " << i;
    }
    EXPECT_GE(crimes, 30);
}

} // namespace
