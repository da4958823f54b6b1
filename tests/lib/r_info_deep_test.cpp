// The deep monster races (races 443 and up, and the deep part's races of the
// shared band 264..442, see race_parts.h) as the real parser reads them: the
// records the code names by number are placeable, every deep band and symbol
// class is filled, the random quests find their uniques, and every race flag,
// spell and blow that the monster code acts on is used by some race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "data/info_flags.h"
#include "data/info_parsers.h"
#include "data/info_reader.h"
#include "data/info_records.h"
#include "lib/race_parts.h"

namespace {

constexpr const char* race_file_path = QV_LIB_DIR "/edit/r_info.txt";
constexpr const char* misc_file_path = QV_LIB_DIR "/edit/misc.txt";
// The first deep number comes from race_parts.h, so the start of the range moves with that header,
// while the end is fixed here.
constexpr int first_deep = first_deep_race;
constexpr int last_deep = 660;
// Slots 0..1999 are offered to the parser, well past last_deep, so that a race numbered above 660
// still loads and is seen through highest.
constexpr int table_room = 2000;

// Owns the buffers the parser fills. The header holds raw pointers into the three vectors, so they
// must not be resized, nor the table copied or moved, once those pointers are set.
struct race_table {
    std::vector<race_info> records = std::vector<race_info>(table_room);
    std::vector<char> names = std::vector<char>(info_name_room);
    std::vector<char> texts = std::vector<char>(info_text_room);
    info_file_header header{};
    // Stays -1 when the file cannot be opened, so the load test fails instead of taking an empty
    // table for a good one.
    int result = -1;
    int line = 0;
    // The greatest race number with a name, or -1 when nothing loaded, which makes the loops that
    // run up to it do nothing.
    int highest = -1;
};

// Parses the file on the first call and hands the same table to later callers. The table is made
// on the heap and kept to the end of the program, so references from race() stay valid throughout.
const race_table& races() {
    static race_table* table = [] {
        auto* t = new race_table;
        t->header.record_count = table_room;
        t->header.records = t->records.data();
        t->header.names = t->names.data();
        t->header.texts = t->texts.data();
        FILE* file = std::fopen(race_file_path, "r");
        if (!file) return t;
        char line[info_line_size];
        t->result = read_info_text_file(file, line, &t->header, parse_monster_race_line);
        // Kept beside the result so that the load test can name the offending line after the file
        // is closed.
        t->line = info_line_number;
        std::fclose(file);
        // Walks the whole table rather than stopping at the first nameless slot, so a gap in the
        // numbering does not hide the races after it.
        for (int i = 0; i < table_room; i++)
            if (t->records[i].name) t->highest = i;
        return t;
    }();
    return *table;
}

// The index is not checked: it must lie in 0..table_room - 1.
const race_info& race(int index) { return races().records[index]; }
// A name of 0 marks a slot that no record filled.
bool named(int index) { return race(index).name != 0; }

// Maps a word number, as the flag word tables give it, to the field. A number outside 1..9 yields
// 0, which reads as no flag set.
uint32_t race_word(const race_info& r, int word) {
    switch (word) {
    case 1: return r.flags1;
    case 2: return r.flags2;
    case 3: return r.flags3;
    case 4: return r.flags4;
    case 5: return r.flags5;
    case 6: return r.flags6;
    case 7: return r.flags7;
    case 8: return r.flags8;
    case 9: return r.flags9;
    }
    return 0;
}

// Turns the name into a table row and a bit, the row into a word number, and tests that bit. Only
// monster_flag_names is searched, so a spell name, like an unknown one, gives false; spells are
// tested through race_word instead.
bool has_flag(const race_info& r, const char* name) {
    flag_position at = find_flag_name(monster_flag_names, name);
    if (at.row < 0) return false;
    return (race_word(r, monster_flag_words[at.row]) >> at.bit) & 1;
}

// Only bits 16..31 of flags6 count; a race whose flags6 bits all lie in the lower half has no
// summons.
bool has_summons(const race_info& r) { return (r.flags6 & 0xFFFF0000u) != 0; }

// The list runs in rising race number up to the highest loaded race, not to last_deep, so races
// added beyond 660 come under the same rules. Numbers of the shared band that belong to the
// shallow part are left out.
std::vector<int> deep_races() {
    std::vector<int> list;
    for (int i = first_deep; i <= races().highest; i++)
        if (!shallow_part_race(i) && named(i)) list.push_back(i);
    return list;
}

// The target of quest 1 (the q_info Q line makes it QUESTOR, so it is never
// drawn at random).
constexpr int quest_one_target = 400;

// Arena opponents from race 331 on, in fighting order.
constexpr int deep_arena_opponents[] = {349, 372, 401, 415, 454, 464, 485, 538, 631, 641};

TEST(RaceInfoDeep, LoadsThroughTheRealParser) {
    const race_table& t = races();
    ASSERT_EQ(t.result, 0) << race_file_path << " line " << t.line << ": "
                           << info_error_text(t.result) << " " << info_parse_message;
    EXPECT_LE(t.header.name_bytes, info_name_room);
    EXPECT_LE(t.header.text_bytes, info_text_room);
    // Goes through the raw numbers, those of the shallow part included: the whole range must be
    // without gaps.
    for (int i = first_deep; i <= last_deep; i++) EXPECT_TRUE(named(i)) << "race " << i;
}

TEST(RaceInfoDeep, EveryRecordKeepsTheFieldRules) {
    for (int i : deep_races()) {
        const race_info& r = race(i);
        SCOPED_TRACE("race " + std::to_string(i));
        EXPECT_NE(r.english_name, 0u);
        EXPECT_NE(r.text, 0u);
        EXPECT_GE(r.level, 30);
        EXPECT_LE(r.speed, 199);
        EXPECT_GE(r.hit_dice, 1);
        EXPECT_GE(r.hit_sides, 1);
        EXPECT_LE(r.hit_dice * r.hit_sides, 32767);
        EXPECT_GE(r.rarity, 1);
        EXPECT_LE(r.rarity, 100);
        EXPECT_GT(r.exp, 0);
        EXPECT_FALSE(has_flag(r, "QUESTOR"));
        EXPECT_FALSE(has_flag(r, "DROP_CHOSEN"));
        // One bit in any of the three spell words is enough to demand a casting frequency; a race
        // without spells may leave it at 0.
        if (r.flags4 || r.flags5 || r.flags6) {
            EXPECT_GE(r.spell_freq, 1);
        }
        if (has_flag(r, "NEVER_BLOW")) {
            EXPECT_EQ(r.blows[0].method, 0);
        }
        if (has_flag(r, "UNIQUE")) {
            EXPECT_TRUE(has_flag(r, "FORCE_MAXHP"));
        }
        for (const race_blow& b : r.blows) {
            // A slot with a method but no effect may go without dice. With both, the product must
            // reach 1, so 1d1 passes and 0d6 does not.
            if (b.method && b.effect) {
                EXPECT_GE(b.dice * b.sides, 1);
            }
        }
    }
}

TEST(RaceInfoDeep, ArenaOpponentsCanBePlacedAlone) {
    int previous_level = 0;
    for (int i : deep_arena_opponents) {
        SCOPED_TRACE("arena race " + std::to_string(i));
        // Stops here for a missing race, since an empty record has no flags and would pass the
        // refusals below.
        ASSERT_TRUE(named(i));
        const race_info& r = race(i);
        EXPECT_FALSE(has_flag(r, "UNIQUE"));
        EXPECT_FALSE(has_flag(r, "UNIQUE_7"));
        EXPECT_FALSE(has_flag(r, "FORCE_DEPTH"));
        EXPECT_FALSE(has_flag(r, "FRIENDLY"));
        EXPECT_FALSE(has_flag(r, "MULTIPLY"));
        EXPECT_FALSE(has_flag(r, "WILD_ONLY"));
        // A water race is accepted only if it can also fly.
        EXPECT_FALSE(has_flag(r, "AQUATIC") && !has_flag(r, "CAN_FLY"));
        // Any death in the arena wins the fight, so a summoned helper must not come.
        EXPECT_FALSE(has_summons(r));
        // Equal levels may follow each other; only a drop fails.
        EXPECT_GE(r.level, previous_level);
        previous_level = r.level;
    }
}

// Each random quest of level L draws a unique of L..L+4 at depth 0; five
// quests may share one window.
TEST(RaceInfoDeep, RandomQuestsFindUniquesAtEveryDeepLevel) {
    // The windows overlap and reach past the last quest level: level 39 looks at 39..43, and a
    // unique of level 39 counts in the five windows from 35 to 39.
    for (int level = 30; level <= 39; level++) {
        int found = 0;
        for (int i : deep_races()) {
            const race_info& r = race(i);
            if (!has_flag(r, "UNIQUE") || r.rarity == 0 || i == quest_one_target) continue;
            if (r.level < level || r.level > level + 4) continue;
            if (has_flag(r, "WILD_ONLY") || has_flag(r, "AQUATIC") || has_flag(r, "MULTIPLY") ||
                has_flag(r, "FRIENDLY") || has_flag(r, "FORCE_DEPTH"))
                continue;
            found++;
        }
        EXPECT_GE(found, 5) << "level " << level;
    }
}

TEST(RaceInfoDeep, QuestOneTargetIsAUniqueThatCanBePlaced) {
    ASSERT_TRUE(named(quest_one_target));
    const race_info& r = race(quest_one_target);
    EXPECT_TRUE(has_flag(r, "UNIQUE"));
    EXPECT_FALSE(has_flag(r, "FORCE_DEPTH"));
    EXPECT_FALSE(has_flag(r, "FRIENDLY"));
    EXPECT_FALSE(has_flag(r, "MULTIPLY"));
    // Stricter than the arena rule: being able to fly does not excuse a water race here.
    EXPECT_FALSE(has_flag(r, "AQUATIC"));
    EXPECT_FALSE(has_flag(r, "WILD_ONLY"));
    EXPECT_TRUE(has_flag(r, "DROP_GOOD"));
    EXPECT_TRUE(has_flag(r, "DROP_GREAT"));
    // Quest 2 lies at depth 39 at most and quest 1 above it.
    EXPECT_LE(r.level, 39);
}

// For each leader, looks for at least one race that could stand beside it. The search covers all
// named races from 1 up, so a shallow race can serve as escort to a deep leader.
TEST(RaceInfoDeep, EscortLeadersHaveEscorts) {
    for (int i : deep_races()) {
        const race_info& lead = race(i);
        if (!has_flag(lead, "ESCORT")) continue;
        bool found = false;
        for (int j = 1; j <= races().highest && !found; j++) {
            if (j == i || !named(j)) continue;
            const race_info& r = race(j);
            // An escort shares the leader's symbol, is no deeper than the leader and is not
            // unique.
            if (r.char_ != lead.char_ || r.level > lead.level || has_flag(r, "UNIQUE")) continue;
            // The two must agree either way: a wilderness leader needs a wilderness escort, and
            // any other leader must not get one.
            if (has_flag(r, "WILD_ONLY") != has_flag(lead, "WILD_ONLY")) continue;
            if (has_flag(r, "FRIENDLY") != has_flag(lead, "FRIENDLY")) continue;
            // Only good against evil is refused; a race that is neither goes with both.
            if (has_flag(lead, "EVIL") && has_flag(r, "GOOD")) continue;
            if (has_flag(lead, "GOOD") && has_flag(r, "EVIL")) continue;
            // A race of rarity 0 leaves this false, so the search moves on to the next one.
            found = r.rarity != 0;
        }
        EXPECT_TRUE(found) << "race " << i << " '" << lead.char_ << "'";
    }
}

TEST(RaceInfoDeep, BandsRiseInLevelAndStrength) {
    // Level bands of the deep races: each holds races, and their mean hit
    // points and experience grow from band to band.
    struct band {
        int low, high, minimum;
    };
    // The bands meet without gaps from 30 to 255, so no deep race falls between two of them.
    const band bands[] = {{30, 34, 40}, {35, 39, 40}, {40, 49, 40}, {50, 59, 25},
                          {60, 69, 20}, {70, 79, 15}, {80, 89, 12}, {90, 255, 10}};
    double last_hp = 0, last_exp = 0;
    for (const band& b : bands) {
        int count = 0;
        double hp = 0, exp = 0;
        for (int i : deep_races()) {
            const race_info& r = race(i);
            if (r.level < b.low || r.level > b.high || has_flag(r, "UNIQUE")) continue;
            count++;
            // The mean of a roll of X dice with Y sides is X * (Y + 1) / 2, so 10d10 adds 55.
            // FORCE_MAXHP is not considered here, unlike in average_hp.
            hp += r.hit_dice * (r.hit_sides + 1) / 2.0;
            exp += r.exp;
        }
        int uniques = 0;
        for (int i : deep_races())
            if (race(i).level >= b.low && race(i).level <= b.high && has_flag(race(i), "UNIQUE"))
                uniques++;
        SCOPED_TRACE("levels " + std::to_string(b.low) + ".." + std::to_string(b.high));
        // Uniques count toward the size of the band but stay out of the means, which a few strong
        // bosses would pull up.
        EXPECT_GE(count + uniques, b.minimum);
        EXPECT_GE(uniques, 2);
        // Guards the divisions below: a band holding only uniques has no mean.
        ASSERT_GT(count, 0);
        EXPECT_GT(hp / count, last_hp);
        EXPECT_GT(exp / count, last_exp);
        last_hp = hp / count;
        last_exp = exp / count;
    }
}

// Race numbers rise with level through the shared band and beyond, as they
// do below it, so that the arena's later opponents are the stronger ones.
TEST(RaceInfoDeep, NumbersRiseWithLevel) {
    // Compares neighbours by raw number, shallow ones included, so the order also holds where the
    // two parts interleave in the shared band.
    for (int i = first_deep + 1; i <= last_deep; i++)
        EXPECT_GE(race(i).level, race(i - 1).level) << "race " << i;
    EXPECT_GE(race(last_deep).level, 100);
}

// ---- balance: the bands of the shallow part, carried on below level 40 ------

double average_hp(const race_info& r) {
    // With FORCE_MAXHP the dice count at their maximum: 10d10 is 100 instead of 55.
    return has_flag(r, "FORCE_MAXHP") ? r.hit_dice * r.hit_sides : r.hit_dice * (r.hit_sides + 1) / 2.0;
}

// Energy gained per game step: 10 at normal speed 110, 20 at 120, 36 from 136 on, and never below
// 1. Divided by 10 it gives turns per turn at normal speed.
int energy_by_speed(int speed) {
    if (speed < 110) return speed > 100 ? speed - 100 : 1;
    return speed <= 136 ? speed - 100 : 36;
}

TEST(RaceBalanceDeep, HitPointsFitTheLevel) {
    for (int i : deep_races()) {
        const race_info& r = race(i);
        double level = r.level;
        // At level 40 an ordinary race may average 101 to 812 hit points, and a unique 250 to
        // 2030.
        double high = 12 + 4 * level + level * level / 2.5;
        double low = 1 + level * level / 20 + level / 2;
        if (has_flag(r, "UNIQUE")) {
            high *= 2.5;
            low = 10 + 6 * level;
        } else {
            // These allowances add up: a breeder that never moves gets both the doubled ceiling
            // and the halved floor.
            if (has_flag(r, "NEVER_MOVE")) high *= 2;
            if (has_flag(r, "FRIENDS") || has_flag(r, "MULTIPLY") || std::strchr("vwI", r.char_)) low /= 2;
        }
        EXPECT_GE(average_hp(r), low) << "race " << i << " level " << int(r.level);
        EXPECT_LE(average_hp(r), high) << "race " << i << " level " << int(r.level);
    }
}

TEST(RaceBalanceDeep, BlowDamageFitsTheLevel) {
    for (int i : deep_races()) {
        const race_info& r = race(i);
        int maximum = 0;
        for (const race_blow& b : r.blows) maximum += b.dice * b.sides;
        // Blows totalling 100 at speed 120 make 200 a turn: too much for an ordinary race of level
        // 40, whose limit is 170, but within a unique's 255.
        double per_turn = maximum * energy_by_speed(r.speed) / 10.0;
        double high = has_flag(r, "UNIQUE") ? 15 + 6 * r.level : 10 + 4 * r.level;
        EXPECT_LE(per_turn, high) << "race " << i << " level " << int(r.level);
        // The lower bound is only for races that depend on their blows; any spell bit at all
        // excuses a race from it.
        if (!has_flag(r, "NEVER_BLOW") && !has_flag(r, "MULTIPLY") && !has_flag(r, "FRIENDLY") &&
            !r.flags4 && !r.flags5 && !r.flags6) {
            // The division is not rounded, so level 30 needs 10 and level 31 already needs 11.
            EXPECT_GE(maximum, r.level / 3.0) << "race " << i;
        }
    }
}

TEST(RaceBalanceDeep, BreathFitsTheLevel) {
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
    for (int i : deep_races()) {
        const race_info& r = race(i);
        // At level 30 the limit is 200 for an ordinary race, so from there on a breath capped at
        // 200 or less always fits, and the other breaths are what this test really bounds.
        int high = has_flag(r, "UNIQUE") ? 30 + 8 * r.level : 20 + 6 * r.level;
        for (const breath& b : breaths) {
            // The row is used as an index straight away, so each name in the list above must exist
            // in the spell table.
            flag_position at = find_flag_name(monster_spell_flag_names, b.name);
            if (!((race_word(r, monster_spell_flag_words[at.row]) >> at.bit) & 1)) continue;
            // Uses the highest hit points the dice allow, whether or not the race has FORCE_MAXHP.
            // From 1000 hit points BR_NETH does 166, while BR_TIME would do 333 and is held to its
            // cap of 150.
            int damage = std::min(r.hit_dice * r.hit_sides / b.divisor, b.cap);
            EXPECT_LE(damage, high) << "race " << i << " " << b.name;
        }
    }
}

TEST(RaceBalanceDeep, SpeedFitsTheLevel) {
    for (int i : deep_races()) {
        const race_info& r = race(i);
        // The quarter is rounded down: level 43 adds 10, which allows 130, or 135 for a unique.
        int high = (has_flag(r, "UNIQUE") ? 125 : 120) + r.level / 4;
        EXPECT_GE(int(r.speed), 100) << "race " << i;
        EXPECT_LE(int(r.speed), high) << "race " << i << " level " << int(r.level);
    }
}

TEST(RaceBalanceDeep, ExperienceFitsTheLevel) {
    for (int i : deep_races()) {
        const race_info& r = race(i);
        long level = r.level;
        bool boss = has_flag(r, "UNIQUE");
        // At level 40 an ordinary race gives 133 to 1810 and a unique 440 to 7250.
        long low = boss ? level * level / 4 + level : level * level / 12;
        long high = boss ? 50 + 4 * level * level + 20 * level : 10 + level * level + 5 * level;
        EXPECT_GE(r.exp, low) << "race " << i << " level " << level;
        EXPECT_LE(r.exp, high) << "race " << i << " level " << level;
    }
}

TEST(RaceInfoDeep, EverySymbolClassLivesDeep) {
    // The letters x and N are not in the list, so no deep race is required to have them.
    const char classes[] = "abcdefghijklmnopqrstuvwyzABCDEFGHIJKLMOPQRSTUVWXYZ$!,";
    std::set<char> seen;
    for (int i : deep_races()) seen.insert(race(i).char_);
    for (const char* c = classes; *c; c++) EXPECT_TRUE(seen.count(*c)) << "symbol " << *c;
}

// Names the monster code acts on. Left out: QUESTOR and DROP_CHOSEN (set by
// quests and race number), names read only by the vocabulary, fillers.
bool flag_checked(const char* name) {
    static const char* const skipped[] = {
        "QUESTOR", "DROP_CHOSEN", "CHAR_MULTI", "FORCE_EXTRA", "FRIEND", "DROP_USEFUL",
        "BRAIN_1", "BRAIN_2", "BRAIN_3", "BRAIN_4", "BRAIN_5", "BRAIN_6", "BRAIN_7",
        "WILD_SWAMP", "WILD_TOWN", "FRIENDLY"};
    // Matches by prefix, so numbered fillers are dropped along with the plain ones; the list below
    // needs the exact name.
    if (std::strncmp(name, "XXX", 3) == 0) return false;
    for (const char* s : skipped)
        if (std::strcmp(name, s) == 0) return false;
    return true;
}

TEST(RaceInfoDeep, EveryFlagSpellAndBlowIsUsed) {
    std::vector<int> list = deep_races();
    for (int row = 0; row < 6; row++) {
        for (int bit = 0; bit < 32; bit++) {
            const char* name = monster_flag_names[row][bit];
            if (!flag_checked(name)) continue;
            bool used = false;
            for (int i : list) used = used || has_flag(race(i), name);
            EXPECT_TRUE(used) << name;
        }
    }
    for (int row = 0; row < 3; row++) {
        for (int bit = 0; bit < 32; bit++) {
            const char* name = monster_spell_flag_names[row][bit];
            // The first XXX of word 4 is bit 2, the star burst; the others cannot be set.
            if (std::strcmp(name, "XXX") == 0 && !(row == 0 && bit == 2)) continue;
            bool used = false;
            // Tests by row and bit instead of by name, because the name XXX stands at more than
            // one bit. Rows 0..2 are words 4..6.
            for (int i : list) used = used || ((race_word(race(i), row + 4) >> bit) & 1);
            EXPECT_TRUE(used) << name;
        }
    }
    // Code 0 means an empty blow slot, so the count starts at 1.
    for (int code = 1; code < blow_method_count; code++) {
        if (std::strcmp(blow_method_names[code], "XXX4") == 0) continue;
        bool used = false;
        for (int i : list)
            for (const race_blow& b : race(i).blows) used = used || b.method == code;
        EXPECT_TRUE(used) << blow_method_names[code];
    }
    // An effect counts only in a slot that also has a method, whereas a method above counts even
    // without an effect.
    for (int code = 1; code < blow_effect_count; code++) {
        bool used = false;
        for (int i : list)
            for (const race_blow& b : race(i).blows) used = used || (b.method && b.effect == code);
        EXPECT_TRUE(used) << blow_effect_names[code];
    }
}

TEST(RaceInfoDeep, MiscCountCoversEveryRace) {
    FILE* file = std::fopen(misc_file_path, "r");
    if (!file) GTEST_SKIP() << "no misc.txt yet";
    int count = -1;
    char line[256];
    // If several lines match, the last one wins; with none the count stays -1 and both checks
    // below fail.
    while (std::fgets(line, sizeof line, file))
        if (std::strncmp(line, "M:R:", 4) == 0) count = std::atoi(line + 4);
    std::fclose(file);
    EXPECT_GE(count, 642);
    // The count is a table size, so it must exceed the highest number: race 660 needs at least
    // 661.
    EXPECT_GT(count, races().highest);
}

} // namespace
