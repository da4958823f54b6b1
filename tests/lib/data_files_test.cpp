// The shipped data of lib/: misc.txt, f_info.txt, k_info.txt, the start-up
// screen and the random-name files, each read through the game's own readers,
// and every record that the code names by number.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/info_flags.h"
#include "data/info_init.h"
#include "data/info_parsers.h"
#include "data/info_reader.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/sjis.h"
#include "lib/misc_maxima.h"
#include "support/saved_globals.h"
#include "support/temp_tree.h"

namespace {

// Reads the shipped data files with the game's own readers and holds the results against tables of
// what the code relies on: limits for the maxima, feature codes, and tval and sval pairs of object
// kinds. The maxima of misc.txt come first, since the feature and kind counts size the record
// arrays that the parser fills. Most tests then look at tables parsed in memory; one goes through
// the start-up routines and their cache instead. The last tests read the start-up screen and draw
// names from the name files.
const std::string lib_path = std::string(QV_LIB_DIR) + "/";
// Globals of one source file are initialised from top to bottom, so lib_path has to stay above the
// two paths built from it.
const std::string edit_path = lib_path + "edit/";
const std::string file_path = lib_path + "file/";

// ---- info files ---------------------------------------------------------------

// One table parsed from lib/edit the way the reader parses it: zeroed records of
// the misc.txt count and buffers of the parse-time sizes.
template <class Record>
struct parsed_table {
    // Value-initialised, so a record that the file does not define keeps zeros; the tests take
    // name == 0 to mean that there is no such record.
    std::vector<Record> records;
    // Names and texts lie one after the other in these buffers, and records refer to them by
    // offset, not by pointer.
    std::vector<char> names = std::vector<char>(info_name_room);
    std::vector<char> texts = std::vector<char>(info_text_room);
    info_file_header header{};
    // Stays at -1 if the file cannot be opened, so a missing file fails the callers' check for 0
    // instead of passing as an empty table.
    int result = -1;
    int line_number = 0;
    std::string failed_line;

    // The header is given raw pointers into this object's own vectors. A copy of the object would
    // therefore carry a header that still points at the original's buffers; Kinds holds its table
    // through a unique_ptr.
    parsed_table(const char* file_name, int count, info_line_parser parser) : records(count) {
        header.record_count = static_cast<uint16_t>(count);
        header.records = records.data();
        header.names = names.data();
        header.texts = texts.data();
        // The message buffer is global; emptied here, it cannot put the text of an earlier parse
        // into this table's report.
        info_parse_message[0] = '\0';
        FILE* f = std::fopen((edit_path + file_name).c_str(), "r");
        if (!f) return;
        char line[info_line_size] = {};
        result = read_info_text_file(f, line, &header, parser);
        // Another global of the reader, copied at once because the next parse would overwrite it.
        line_number = info_line_number;
        // The buffer still holds the line at which the reader stopped, which is the one to show
        // when the result is an error.
        failed_line = line;
        std::fclose(f);
    }

    std::string report() const {
        return "line " + std::to_string(line_number) + ": error " + std::to_string(result) + " (" +
               info_error_text(result) + ") in '" + failed_line + "' " + info_parse_message;
    }
    const char* name(uint32_t offset) const { return names.data() + offset; }
};

// Scans to the end and keeps the last hit, because named records may have gaps between them. Gives
// -1 when no record has a name.
int highest_named(const std::vector<feature_info>& records) {
    int highest = -1;
    for (size_t i = 0; i < records.size(); i++)
        if (records[i].name != 0) highest = static_cast<int>(i);
    return highest;
}

int highest_named(const std::vector<kind_info>& records) {
    int highest = -1;
    for (size_t i = 0; i < records.size(); i++)
        if (records[i].name != 0) highest = static_cast<int>(i);
    return highest;
}

// Looks the name up among the object flags and gives back its word through the pointer and its bit
// as a mask. An unknown name gives a negative word and mask 0; the shift is skipped then, as the
// bit has no meaning.
uint32_t flag_bit(const char* name, int* word) {
    flag_position at = find_flag_name(object_flag_names, name);
    *word = at.row;
    return at.row < 0 ? 0 : uint32_t{1} << at.bit;
}

bool kind_has_flag(const kind_info& k, const char* name) {
    int word;
    uint32_t bit = flag_bit(name, &word);
    const uint32_t words[4] = {k.flags1, k.flags2, k.flags3, k.flags4};
    // The word is tested before it is used as an index, so an unknown flag name gives false
    // instead of a read before the array.
    return word >= 0 && (words[word] & bit) != 0;
}

// A kind has four pairs of depth and chance; one chance above zero is enough for it to be drawn at
// random.
bool is_allocated(const kind_info& k) {
    for (int i = 0; i < 4; i++)
        if (k.alloc_chance[i] != 0) return true;
    return false;
}

// Reads the two counts from misc.txt before any table is parsed. Features and Kinds inherit
// SetUpTestSuite, and the test framework calls it for each of these suites, so the counts are
// there whichever suite runs alone.
class InfoFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        feature_count = static_cast<int>(edit_maximum("F"));
        kind_count = static_cast<int>(edit_maximum("K"));
    }
    static int feature_count;
    static int kind_count;
};
// Starts at 0 and is filled by SetUpTestSuite; Features.ParseWithTheGameParser checks that it has
// become positive.
int InfoFiles::feature_count = 0;
int InfoFiles::kind_count = 0;

class Features : public InfoFiles {};

// ---- misc.txt ---------------------------------------------------------------

struct maximum_bound {
    // The key as written between the colons of an M: line. It is also the argument of edit_maximum
    // and the index into the map of keys seen.
    const char* key;
    long lowest;
    long highest;  // 0: no upper bound
    const char* why;
};

// What the code needs of each maximum.
constexpr maximum_bound maximum_bounds[] = {
    {"T", 2, 65535, "town 0 has no stores; town 1 alone has the home"},
    {"Q", 45, 65535, "quests 1 and 2 are taken at birth, 40..44 are the random quests"},
    {"R", 642, 32767, "the arena's last opponent is race 641"},
    {"K", 21, 32767, "kinds 3..20 are the gold kinds; an object's kind is signed 16-bit"},
    {"V", 1, 65535, "vaults are drawn with random_below(count)"},
    {"F", 160, 256, "building entrances reach 159; a grid's feature is a byte"},
    {"A", 101, 256, "artifact 100 is named; name1 is a byte"},
    {"E", 96, 256, "ego 95 is named; name2 is a byte"},
    {"O", 96, 32767, "squeezing the object list to 64 needs room for 32 more"},
    {"M", 96, 65535, "shrinking the monster list to 64 needs room for 32 more"},
    {"WX", 3, 0, "the player's square needs a neighbour on every side"},
    {"WY", 3, 0, "the player's square needs a neighbour on every side"},
};

// Works in both directions: each line must set a known maximum, and each maximum listed above must
// be set exactly once. The first loop counts the keys, the second checks their number and value.
TEST(Misc, EveryMaximumIsGivenOnceWithinItsBounds) {
    std::vector<misc_line> lines = read_misc_lines();
    ASSERT_FALSE(lines.empty()) << "lib/edit/misc.txt is missing or empty";
    std::map<std::string, int> seen;
    for (const misc_line& line : lines) {
        // A bad line stops the reader: a line too long, fields other than two,
        // a value out of range, or a line that is not an M: line at all.
        EXPECT_EQ(line.result, 0) << "misc.txt: " << line.text;
        // The reader takes a key by its first letter and ignores one it does
        // not know: the line must name exactly the maximum it sets.
        ASSERT_EQ(line.keys.size(), 1u) << "misc.txt: sets no maximum: " << line.text;
        // A search from the end limited to position 0 is a test for a prefix. A line that sets WX,
        // for instance, must begin with M:WX: in full, not merely with a W that the reader happens
        // to accept.
        EXPECT_EQ(line.text.rfind("M:" + line.keys[0] + ":", 0), 0u)
            << "misc.txt: an unknown key is silently ignored: " << line.text;
        seen[line.keys[0]]++;
    }
    for (const maximum_bound& b : maximum_bounds) {
        // Adds the key and the reason to each failure inside the loop, so the checks need no text
        // of their own.
        SCOPED_TRACE(std::string("M:") + b.key + " - " + b.why);
        // Indexing the map adds a missing key with count 0, which would disturb the size compared
        // at the end; the fatal assertion ends the test before that comparison.
        ASSERT_EQ(seen[b.key], 1);
        long value = edit_maximum(b.key);
        EXPECT_GE(value, b.lowest);
        // WX and WY carry 0 here and are checked at their lower end alone.
        if (b.highest != 0) {
            EXPECT_LE(value, b.highest);
        }
    }
    // Each bound has been seen once by now, so a larger size can only mean a key that the table of
    // bounds lacks.
    EXPECT_EQ(seen.size(), std::size(maximum_bounds)) << "a maximum the reader sets has no bound here";
}

// ---- f_info -----------------------------------------------------------------

struct named_feature {
    int code;
    // Shown in the failure text, to tell whoever edits f_info.txt what the missing record is for.
    const char* use;
};

// Every feature code that the code tests or places.
constexpr named_feature named_features[] = {
    {0, "drawn for an unknown grid and outside the level"},
    {1, "floor: rooms, tunnels, roads and placement"},
    {2, "hidden trap, shown as floor until found"},
    {3, "protection rune: no monster is placed on it"},
    {4, "open door"}, {5, "broken door"},
    {6, "up staircase"}, {7, "down staircase, also the magic staircase of a kill quest"},
    {8, "quest entrance, its special is the quest"}, {9, "quest exit"},
    {10, "quest down staircase"}, {11, "quest up staircase"},
    {13, "up shaft, two levels"}, {14, "down shaft, two levels"},
    {16, "trap door"}, {17, "pit"}, {18, "spiked pit"}, {19, "poisoned spiked pit"},
    {20, "summoning rune"}, {21, "teleport rune"}, {22, "fire trap"}, {23, "acid trap"},
    {24, "slowing dart"}, {25, "strength draining dart"}, {26, "dexterity draining dart"},
    {27, "constitution draining dart"}, {28, "blinding gas"}, {29, "confusing gas"},
    {30, "poison gas"}, {31, "sleeping gas"},
    {32, "closed door"},
    {33, "locked door"}, {34, "locked door"}, {35, "locked door"}, {36, "locked door"},
    {37, "locked door"}, {38, "locked door"}, {39, "locked door, the hardest lock"},
    {40, "jammed door"}, {41, "jammed door"}, {42, "jammed door"}, {43, "jammed door"},
    {44, "jammed door"}, {45, "jammed door"}, {46, "jammed door"}, {47, "jammed door"},
    {48, "secret door, looks like a wall"},
    {49, "rubble: streamers, lakes, digging may find an object"},
    {50, "magma vein"}, {51, "quartz vein"},
    {52, "magma with hidden treasure, found by digging and detection"},
    {53, "quartz with hidden treasure"},
    {54, "magma with visible treasure"}, {55, "quartz with visible treasure"},
    {56, "granite, the dungeon fill"}, {57, "inner room wall"}, {58, "outer room wall"},
    {59, "solid wall that tunnels never pierce"},
    {60, "permanent wall of the arena"}, {61, "permanent vault wall"},
    {62, "permanent wall spared by tunnels"}, {63, "level border and fixed-map fill"},
    {64, "explosive rune"},
    {65, "sigil start"}, {66, "sigil step"}, {67, "sigil step"}, {68, "sigil step"},
    {69, "sigil step"}, {70, "sigil end, restores the player"}, {71, "used sigil end"},
    {72, "sigil exit"}, {73, "broken sigil, takes no new monster"},
    {74, "store 0 entrance, named as the store"}, {75, "store 1 entrance"},
    {76, "store 2 entrance"}, {77, "store 3 entrance"}, {78, "store 4 entrance"},
    {79, "store 5 entrance"}, {80, "store 6 entrance, left out of the arcade when present"},
    {81, "the home"}, {82, "store 8 entrance"},
    {83, "deep water: drowning"}, {84, "shallow water: destroys dropped rings"},
    {85, "deep lava: lights its neighbours"}, {86, "shallow lava: burns dropped devices"},
    {87, "chasm: crossed only while levitating"},
    {88, "floor-like ground of the wilderness"}, {89, "grass left by a felled tree"},
    {90, "trap of trap creation"},
    {91, "invisible barrier of nightmare mode"},
    {92, "unknown grid not yet covered by trap detection"},
    {96, "trees: slow to walk, cut down to grass"},
    {97, "mountain: never changed, crossed only by levitation on the surface"},
};

// Codes count from 0, so a record 159 needs a count of at least 160, the same lower bound that the
// table of maxima sets for F.
TEST_F(Features, ParseWithTheGameParser) {
    ASSERT_GT(feature_count, 0) << "M:F missing from misc.txt";
    parsed_table<feature_info> t("f_info.txt", feature_count, parse_feature_line);
    ASSERT_EQ(t.result, 0) << "f_info.txt " << t.report();
    EXPECT_LT(highest_named(t.records), feature_count);
    EXPECT_GE(highest_named(t.records), 159) << "building entrances reach 159";
}

TEST_F(Features, EveryNamedCodeHasARecord) {
    parsed_table<feature_info> t("f_info.txt", feature_count, parse_feature_line);
    ASSERT_EQ(t.result, 0) << "f_info.txt " << t.report();
    // Codes index the records directly, without a range check, so they must stay below the F
    // maximum; the highest one listed is 97.
    for (const named_feature& nf : named_features) {
        const feature_info& f = t.records[nf.code];
        EXPECT_NE(f.name, 0u) << "feature " << nf.code << " (" << nf.use << ") has no record";
        // Position 0 is the standard look, the one that the two lit states are compared with in
        // the light test.
        EXPECT_NE(f.char_[0], '\0') << "feature " << nf.code << " has no glyph";
        EXPECT_GT(f.priority, 0) << "feature " << nf.code << " has no map priority";
    }
    // Every code below 160 is defined, building entrances included.
    for (int code = 0; code < 160; code++) {
        // Codes that are not in the table above get only these two checks; the map priority is
        // asked of the named ones.
        EXPECT_NE(t.records[code].name, 0u) << "feature " << code << " has no record";
        EXPECT_NE(t.records[code].char_[0], '\0') << "feature " << code << " has no glyph";
    }
}

// A record's mimic is the code shown in its place, and its own code when it has nothing to hide.
// The cases hold both sorts, so a file that disguised too much would fail as well as one that
// disguised too little.
TEST_F(Features, DisguisedFeaturesShowTheRightOne) {
    parsed_table<feature_info> t("f_info.txt", feature_count, parse_feature_line);
    ASSERT_EQ(t.result, 0) << "f_info.txt " << t.report();
    struct { int code; int mimic; const char* why; } cases[] = {
        {2, 1, "a hidden trap looks like floor"},
        {48, 56, "a secret door looks like granite"},
        {52, 50, "hidden treasure in magma looks like magma"},
        {53, 51, "hidden treasure in quartz looks like quartz"},
        {91, 1, "the nightmare barrier is invisible"},
        {1, 1, "floor shows itself"},
        {7, 7, "stairs show themselves"},
        {81, 81, "the home shows itself"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.records[c.code].mimic, c.mimic) << "feature " << c.code << ": " << c.why;
    // Doors that are locked or jammed look like a closed door until tried.
    for (int code = 33; code <= 47; code++) EXPECT_EQ(t.records[code].mimic, 32) << code;
}

// Each look has three colours: position 0 is the standard one, 1 is used under a light and 2 out
// of it. If two were equal, the player could not see the difference that the light rules make.
TEST_F(Features, FloorsAndWallsChangeWithTheLight) {
    parsed_table<feature_info> t("f_info.txt", feature_count, parse_feature_line);
    ASSERT_EQ(t.result, 0) << "f_info.txt " << t.report();
    // The light rules pick state 1 under a light and state 2 out of it.
    const int lit_codes[] = {1, 56, 88};
    for (int code : lit_codes) {
        const feature_info& f = t.records[code];
        EXPECT_NE(f.attr[1], f.attr[0]) << "feature " << code << " does not brighten";
        EXPECT_NE(f.attr[2], f.attr[0]) << "feature " << code << " does not dim";
    }
    // Grass is asked only to brighten, so it stands apart from the loop, which also demands a
    // darker state.
    EXPECT_NE(t.records[89].attr[1], t.records[89].attr[0]) << "grass does not brighten";
    // A white standard colour lets the floor and granite options light them too.
    EXPECT_EQ(t.records[1].attr[0], 1);
    EXPECT_EQ(t.records[56].attr[0], 1);
}

// The purse suffix takes at most 8 columns: a space, two brackets and five digits. From column 50
// of 80 that leaves 80 - 50 - 8 = 22 for the name. A double-byte character fills two bytes and two
// columns, so the byte length serves as the width: 11 such characters fit.
TEST_F(Features, StoreNamesFitTheStoreScreen) {
    parsed_table<feature_info> t("f_info.txt", feature_count, parse_feature_line);
    ASSERT_EQ(t.result, 0) << "f_info.txt " << t.report();
    // The store name is written at column 50 followed by " (purse)", up to 30000.
    for (int code = 74; code <= 82; code++)
        EXPECT_LE(std::strlen(t.name(t.records[code].name)), 80u - 50u - 8u) << code;
}

// ---- k_info -----------------------------------------------------------------

struct named_kind {
    int tval;
    int sval;
    // In named_kinds this says what the code wants the pair for; in store_kinds it is the number
    // of the store that sells it. Both are used in failure messages only.
    const char* use;
};

// Every (tval, sval) that the code names.
constexpr named_kind named_kinds[] = {
    // Food.
    {80, 35, "plain food: the outfit, store 0, made by a racial power"},
    {80, 36, "odd-tasting food made by softening rock"},
    {80, 37, "cures poison, heals 4d8 and fills the stomach"},
    // Potions, by what drinking does.
    {75, 0, "freshens the mouth"}, {75, 22, "explodes inside the drinker"},
    {75, 24, "infravision"}, {75, 25, "see invisible"}, {75, 27, "cures poison"},
    {75, 29, "speed; the Mage kit"}, {75, 30, "resist fire"}, {75, 31, "resist cold"},
    {75, 32, "heroism"}, {75, 33, "berserk strength"}, {75, 34, "heals 2d8"},
    {75, 35, "heals 4d8"}, {75, 36, "heals 6d8"},
    {75, 37, "heals 300 and cures; the Priest kit and a patron gift"},
    {75, 38, "heals 1200 and cures"}, {75, 40, "restores mana"},
    {75, 41, "restores experience"}, {75, 42, "restores strength"},
    {75, 43, "restores intelligence"}, {75, 44, "restores wisdom"},
    {75, 45, "restores dexterity"}, {75, 46, "restores constitution"},
    {75, 47, "restores charisma"}, {75, 56, "maps the whole level"},
    {75, 58, "self-knowledge"}, {75, 59, "gains a level of experience"},
    {75, 60, "resists all five elements; a patron gift"}, {75, 61, "heals 50 and cures all"},
    {75, 62, "invulnerability"}, {75, 64, "restores every stat"},
    // Scrolls, by what reading does.
    {70, 8, "short teleport"}, {70, 9, "long teleport"}, {70, 10, "teleport level"},
    {70, 11, "word of recall"}, {70, 12, "identify"}, {70, 13, "full identify"},
    {70, 14, "remove curse"}, {70, 15, "remove heavy curse"}, {70, 16, "enchant armour"},
    {70, 17, "enchant to-hit"}, {70, 18, "enchant to-damage"}, {70, 20, "enchant armour 3-5"},
    {70, 21, "enchant weapon 1-3 each"}, {70, 22, "recharge"}, {70, 23, "make mundane"},
    {70, 24, "light"}, {70, 25, "map the area"}, {70, 26, "detect treasure"},
    {70, 27, "detect objects"}, {70, 28, "detect traps"}, {70, 29, "detect doors and stairs"},
    {70, 30, "detect invisible"}, {70, 32, "satisfy hunger"}, {70, 33, "short blessing"},
    {70, 34, "blessing"}, {70, 35, "long blessing"}, {70, 36, "confusing touch"},
    {70, 37, "protection from evil; the Paladin kit"}, {70, 38, "protection rune"},
    {70, 39, "destroy doors"}, {70, 41, "destruction"}, {70, 42, "dispel undead"},
    {70, 44, "obliterate a symbol"}, {70, 45, "obliterate nearby"},
    {70, 46, "one fine object; replaces a map artifact already made"},
    {70, 47, "two or three fine objects"}, {70, 48, "fire blast around the reader"},
    {70, 49, "ice blast around the reader"}, {70, 50, "chaos blast around the reader"},
    {70, 51, "a rumour"}, {70, 52, "names a random artifact"},
    // Staffs.
    {55, 4, "teleport"}, {55, 5, "identify"}, {55, 6, "remove curse"}, {55, 7, "starlight"},
    {55, 8, "light"}, {55, 9, "map"}, {55, 10, "detect treasure"}, {55, 11, "detect objects"},
    {55, 12, "detect traps"}, {55, 13, "detect doors and stairs"}, {55, 14, "detect invisible"},
    {55, 15, "detect evil"}, {55, 16, "heals 2d8"}, {55, 17, "curing"}, {55, 18, "heals 300"},
    {55, 20, "sleep monsters"}, {55, 21, "slow monsters"}, {55, 22, "speed"},
    {55, 24, "dispel evil"}, {55, 27, "obliterate a symbol"}, {55, 28, "earthquake"},
    {55, 29, "destruction"}, {55, 30, "wishing, never recharged"},
    // Wands.
    {65, 0, "heals a monster"}, {65, 1, "hastes a monster"}, {65, 2, "clones a monster"},
    {65, 3, "teleports a monster away"}, {65, 4, "disarming"}, {65, 5, "obliteration ball"},
    {65, 6, "stone to mud"}, {65, 7, "light beam"}, {65, 8, "sleep"}, {65, 9, "slow"},
    {65, 10, "confuse"}, {65, 12, "drain life"}, {65, 14, "poison ball"},
    {65, 15, "bolt or beam"}, {65, 20, "acid ball"}, {65, 21, "lightning ball"},
    {65, 22, "fire ball"}, {65, 23, "cold ball"}, {65, 24, "wonder"},
    {65, 26, "fire breath"}, {65, 27, "cold breath"}, {65, 28, "random breath"},
    // Rods.
    {66, 0, "detect traps"}, {66, 1, "detect doors and stairs"}, {66, 2, "identify"},
    {66, 3, "recall"}, {66, 4, "light"}, {66, 5, "map"}, {66, 6, "detect all"},
    {66, 7, "probing"}, {66, 8, "curing"}, {66, 9, "heals 500"}, {66, 10, "restoration"},
    {66, 11, "speed"}, {66, 12, "dispel all"}, {66, 13, "teleport other"},
    {66, 14, "disarming"}, {66, 16, "sleep"}, {66, 17, "slow"}, {66, 19, "polymorph"},
    {66, 24, "acid ball"}, {66, 25, "lightning ball"}, {66, 26, "fire ball"},
    {66, 27, "cold ball"}, {66, 28, "chaos volley"}, {66, 29, "stone to mud"},
    // Lights.
    {39, 0, "torch: the outfit and store 0"}, {39, 1, "lantern, refuelled from flasks"},
    {39, 2, "always made a random artifact with an activation"},
    // Launchers and their ammunition.
    {19, 2, "shoots shots, multiplier 2, fast"}, {19, 12, "shoots arrows, multiplier 2"},
    {19, 13, "shoots arrows, multiplier 3 when strong; the Archer kit"},
    {19, 23, "shoots bolts, multiplier 4"}, {19, 24, "shoots bolts, multiplier 5"},
    {16, 0, "shots sold by store 0"}, {16, 1, "shots sold by stores 0 and 2"},
    {17, 0, "arrows sold by stores 0 and 2"}, {17, 1, "the Archer's starting arrows"},
    {18, 0, "bolts sold by stores 0 and 2"},
    // Weapons.
    {20, 1, "digger sold by store 0"}, {20, 4, "digger sold by store 0"},
    {21, 5, "the Priest kit"}, {21, 21, "the hafted kind that store 5 buys, store 2 refuses"},
    {21, 50, "base of the final boss's weapon (artifact 86)"},
    {22, 2, "thrown under the rogue bias"}, {23, 1, "broken dagger, repaired into sval 4"},
    {23, 2, "broken sword, repaired into another sword"},
    {23, 4, "the Mage kit, thrown under the rogue bias"},
    {23, 5, "off-hand blade: +5 to-hit and armour in the second hand"},
    {23, 10, "the Archer kit"}, {23, 17, "the Paladin and Warrior-Mage kits"},
    {23, 21, "the Warrior kit"},
    // Armour.
    {30, 4, "boots with random resistances"}, {31, 3, "gloves with random resistances"},
    {32, 5, "helm that takes ego 26"}, {32, 6, "helm that takes ego 26"},
    {32, 7, "helm with random resistances"}, {33, 50, "base of the final boss's crown (artifact 28)"},
    {34, 6, "shield with random resistances"}, {35, 2, "cloak with a pval of 1-4"},
    {36, 2, "a patron's gift"}, {36, 11, "the Archer and Warrior-Mage kits"},
    {37, 4, "the Warrior kit"}, {37, 35, "body armour with random resistances"},
    // Amulets.
    {40, 2, "a patron's gift made into a random artifact"}, {40, 5, "pval, may be cursed"},
    {40, 6, "pval, may be cursed"}, {40, 7, "pval, may be cursed"},
    {40, 8, "pval and armour, worthy"}, {40, 13, "cursed at negative power"},
    {40, 14, "cursed at negative power"}, {40, 15, "high resistance, worthy"},
    {40, 22, "pval, armour, to-hit and to-damage, worthy"}, {40, 23, "pval, may be cursed"},
    // Rings.
    {45, 10, "the Barbarian's ring in place of 38"}, {45, 16, "armour bonus, may be cursed"},
    {45, 17, "acid ring: activation 58 as ball and resistance"},
    {45, 18, "fire ring: activation 59 as ball and resistance"},
    {45, 19, "cold ring: activation 60 as ball and resistance"},
    {45, 25, "lightning ring: activation 57 as ball and resistance"},
    {45, 23, "pval, may be cursed"}, {45, 24, "pval, may be cursed"},
    {45, 26, "pval, may be cursed"}, {45, 27, "pval, may be cursed"},
    {45, 28, "to-hit"}, {45, 29, "to-damage"}, {45, 30, "to-hit and to-damage"},
    {45, 31, "pval, worthy"}, {45, 38, "the Warrior kit"},
    {45, 48, "rare resistances and armour"}, {45, 49, "pval 1-2, may be cursed"},
    {45, 50, "pval, may be cursed"}, {45, 53, "the cursed ring some races drop"},
    // Books: sval 0 holds spells 0-7, sval 1 spells 8-15.
    {90, 0, "first book of life, the caster kits and store 3"}, {90, 1, "second book of life"},
    {90, 2, "book of life without spells"}, {90, 3, "book of life without spells"},
    {91, 0, "first book of the sage arts, the caster kits and store 5"},
    {91, 1, "second book of the sage arts"}, {91, 2, "book of the sage arts without spells"},
    {91, 3, "book of the sage arts without spells"},
    // The rest.
    {77, 0, "flask of lantern fuel"}, {5, 0, "spikes for the spike command"},
    {8, 0, "figure sold by store 0"}, {10, 0, "skeleton"}, {10, 1, "corpse"},
};

// (tval, sval) pairs of the stores' sale rows.
constexpr named_kind store_kinds[] = {
    {80, 35, "0"}, {39, 0, "0"}, {39, 1, "0"}, {77, 0, "0"}, {8, 0, "0"}, {5, 0, "0"},
    {35, 1, "0"}, {20, 1, "0"}, {20, 4, "0"}, {16, 0, "0"}, {16, 1, "0"}, {17, 0, "0"},
    {17, 1, "0"}, {18, 0, "0"},
    {30, 2, "1"}, {30, 3, "1"}, {32, 2, "1"}, {32, 3, "1"}, {36, 2, "1"}, {36, 4, "1"},
    {36, 6, "1"}, {36, 11, "1"}, {37, 3, "1"}, {37, 4, "1"}, {37, 9, "1"}, {31, 1, "1"},
    {31, 2, "1"}, {34, 2, "1"}, {34, 3, "1"}, {34, 4, "1"},
    {23, 4, "2"}, {23, 5, "2"}, {23, 7, "2"}, {23, 8, "2"}, {23, 10, "2"}, {23, 17, "2"},
    {23, 21, "2"}, {22, 2, "2"}, {22, 5, "2"}, {22, 8, "2"}, {22, 11, "2"}, {22, 20, "2"},
    {22, 22, "2"}, {19, 2, "2"}, {19, 12, "2"}, {19, 13, "2"}, {19, 23, "2"}, {16, 1, "2"},
    {17, 0, "2"}, {18, 0, "2"},
    {90, 0, "3"}, {75, 32, "3"}, {75, 35, "3"}, {75, 36, "3"}, {75, 41, "3"}, {70, 11, "3"},
    {70, 14, "3"}, {70, 15, "3"}, {70, 33, "3"}, {21, 2, "3"}, {21, 3, "3"}, {21, 5, "3"},
    {21, 8, "3"}, {21, 12, "3"}, {21, 13, "3"},
    {75, 42, "4"}, {75, 43, "4"}, {75, 44, "4"}, {75, 45, "4"}, {75, 46, "4"}, {75, 47, "4"},
    {70, 8, "4"}, {70, 9, "4"}, {70, 11, "4"}, {70, 12, "4"}, {70, 13, "4"}, {70, 16, "4"},
    {70, 17, "4"}, {70, 18, "4"}, {70, 25, "4"}, {70, 32, "4"}, {70, 36, "4"},
    {91, 0, "5"}, {65, 7, "5"}, {65, 8, "5"}, {65, 9, "5"}, {65, 10, "5"}, {65, 14, "5"},
    {65, 15, "5"}, {55, 4, "5"}, {55, 5, "5"}, {55, 8, "5"}, {55, 11, "5"}, {55, 12, "5"},
    {55, 14, "5"}, {55, 16, "5"}, {45, 7, "5"}, {45, 8, "5"}, {45, 9, "5"}, {40, 4, "5"},
    {40, 5, "5"},
    {9, 0, "8"}, {9, 1, "8"}, {9, 2, "8"}, {9, 3, "8"}, {9, 4, "8"}, {9, 5, "8"},
    {9, 6, "8"}, {9, 7, "8"}, {9, 8, "8"}, {9, 9, "8"},
};

// Every tval that names an object class; any other is "(なし)".
constexpr int object_classes[] = {1,  2,  3,  5,  7,  8,  9,  10, 16, 17, 18, 19, 20, 21,
                                  22, 23, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 45,
                                  55, 65, 66, 70, 75, 77, 80, 90, 91, 100};

// Parses k_info.txt afresh for each test. The table is made in SetUp because the count is known
// only after SetUpTestSuite, and because a fatal assertion there keeps the test body from running
// on a table that did not parse.
class Kinds : public InfoFiles {
protected:
    void SetUp() override {
        table = std::make_unique<parsed_table<kind_info>>("k_info.txt", kind_count,
                                                          parse_object_kind_line);
        ASSERT_EQ(table->result, 0) << "k_info.txt " << table->report();
    }
    // Every kind index with that tval and sval.
    std::vector<int> kinds_of(int tval, int sval) const {
        // Gathers all matches instead of stopping at the first, so a caller can tell a missing
        // pair (size 0) from a repeated one (size 2 or more). Empty records are passed over by
        // their zero name, since their zeroed tval and sval could look like a pair.
        std::vector<int> found;
        for (size_t i = 1; i < table->records.size(); i++) {
            const kind_info& k = table->records[i];
            if (k.name != 0 && k.tval == tval && k.sval == sval) found.push_back(static_cast<int>(i));
        }
        return found;
    }
    // Takes the index without a range check; callers pass one from kinds_of or from a range that
    // the table covers.
    const kind_info& kind(int index) const { return table->records[index]; }
    // Follows the record's offset into the name buffer and copies the text, so the result can be
    // streamed or searched freely.
    std::string name_of(int index) const { return table->name(kind(index).name); }
    std::unique_ptr<parsed_table<kind_info>> table;
};

TEST_F(Kinds, ParseWithTheGameParserBelowTheCount) {
    EXPECT_LT(highest_named(table->records), kind_count);
    // The gold kinds are 3 to 20, so the file must name something beyond them.
    EXPECT_GT(highest_named(table->records), 20) << "past the gold kinds";
    // Both buffers have a fixed size at parse time; the bytes used must stay below it, or the file
    // has outgrown the room.
    EXPECT_LT(table->header.name_bytes, info_name_room);
    EXPECT_LT(table->header.text_bytes, info_text_room);
}

// Checks the pairs that the code names first, then the whole table for repeats. The first part
// says what a pair is for when it is missing; the second also finds repeats among pairs that no
// list mentions.
TEST_F(Kinds, EveryNamedPairExistsOnce) {
    for (const named_kind& nk : named_kinds)
        EXPECT_EQ(kinds_of(nk.tval, nk.sval).size(), 1u)
            << "(" << nk.tval << ", " << nk.sval << "): " << nk.use;
    // The lookup takes the first kind of a pair, so no pair may repeat.
    std::set<std::pair<int, int>> pairs;
    // Index 0 is skipped and so are unnamed records, which would otherwise collide with one
    // another at (0, 0).
    for (size_t i = 1; i < table->records.size(); i++) {
        const kind_info& k = table->records[i];
        if (k.name == 0) continue;
        // Inserting a pair a second time reports false. With two kinds of (75, 35), the failure
        // names the index of the later one.
        EXPECT_TRUE(pairs.insert({k.tval, k.sval}).second)
            << "kind " << i << " repeats (" << int(k.tval) << ", " << int(k.sval) << ")";
    }
}

TEST_F(Kinds, StoreSaleRowsNameKindsWithAValue) {
    for (const named_kind& sk : store_kinds) {
        std::vector<int> found = kinds_of(sk.tval, sk.sval);
        // Fatal because the next check reads found[0], which does not exist when the pair is
        // missing.
        ASSERT_EQ(found.size(), 1u) << "store " << sk.use << " sells (" << sk.tval << ", "
                                    << sk.sval << ")";
        // A kind worth nothing could not be sold at a price, so each pair in a store's list needs
        // a positive cost.
        EXPECT_GT(kind(found[0]).cost, 0) << "store " << sk.use << ": " << name_of(found[0]);
    }
}

// The coin kind is the index less 3, so kinds 3 to 20 are the 18 coin kinds 0 to 17. They have to
// lie together and in rising value, because the position alone stands for the coin.
TEST_F(Kinds, GoldKindsAreThreeToTwenty) {
    for (int i = 3; i <= 20; i++) {
        EXPECT_EQ(kind(i).tval, 100) << "kind " << i << " must be gold (coin kind " << i - 3 << ")";
        EXPECT_GT(kind(i).cost, 0) << "kind " << i << ": the base value is drawn from";
        EXPECT_FALSE(is_allocated(kind(i))) << "gold is made by the gold maker, not drawn";
        // Kind 3 has no coin before it; comparing it with kind 2 would measure it against
        // something that is not gold.
        if (i > 3) {
            EXPECT_GT(kind(i).cost, kind(i - 1).cost) << "deeper coins are worth more";
        }
    }
    // Gold past the block would fall outside the coin kinds 0 to 17.
    for (size_t i = 21; i < table->records.size(); i++)
        EXPECT_NE(kind(static_cast<int>(i)).tval, 100) << "kind " << i;
}

// Compares the table with the list of classes both ways: a kind with an unlisted tval would be
// shown without a class name, and a listed class without a kind would be an empty promise.
TEST_F(Kinds, EveryClassHasKindsAndTheTownHasSomething) {
    std::set<int> tvals;
    bool town_kind = false;
    for (size_t i = 1; i < table->records.size(); i++) {
        const kind_info& k = table->records[i];
        if (k.name == 0) continue;
        EXPECT_NE(std::find(std::begin(object_classes), std::end(object_classes), k.tval),
                  std::end(object_classes))
            << name_of(static_cast<int>(i)) << " has tval " << int(k.tval) << ", named (なし)";
        tvals.insert(k.tval);
        // The chance is tested along with the depth, because an unused pair is zero in both and
        // would look like an entry for depth 0.
        for (int p = 0; p < 4; p++)
            if (k.alloc_chance[p] != 0 && k.alloc_depth[p] == 0) town_kind = true;
    }
    for (int tval : object_classes) EXPECT_TRUE(tvals.count(tval)) << "no kind of tval " << tval;
    EXPECT_TRUE(town_kind) << "without a depth-0 pair start-up dies (町のアイテムがない！)";
}

TEST_F(Kinds, DevicesHaveChargesOrRechargeTime) {
    for (size_t i = 1; i < table->records.size(); i++) {
        const kind_info& k = table->records[i];
        if (k.name == 0) continue;
        // Staffs, wands and rods. The code divides by their pval, so zero is the one value that
        // must not occur.
        if (k.tval == 55 || k.tval == 65 || k.tval == 66) {
            EXPECT_NE(k.pval, 0) << name_of(static_cast<int>(i)) << ": the pval divides";
        }
        if (k.tval == 77) {
            EXPECT_GT(k.pval, 0) << "a flask's pval is the fuel it gives";
        }
        if (k.tval == 80) {
            EXPECT_GT(k.pval, 0) << name_of(static_cast<int>(i)) << " feeds nobody";
        }
    }
}

// The set of flavours is made anew for each class: two potions may not look alike, but a ring and
// an amulet may share a word.
TEST_F(Kinds, ShuffledClassesCarryFlavoursOfTheirOwn) {
    const int shuffled[] = {40, 45, 55, 65, 66, 70, 75};
    for (int tval : shuffled) {
        std::set<std::string> flavours;
        for (size_t i = 1; i < table->records.size(); i++) {
            const kind_info& k = table->records[i];
            if (k.name == 0 || k.tval != tval) continue;
            // An artifact's own base is shown by its name and needs no disguise.
            if (kind_has_flag(k, "INSTA_ART")) {
                EXPECT_EQ(k.flavour_text, 0u) << name_of(static_cast<int>(i));
                continue;
            }
            // Fatal because offset 0 means that there is no flavour, and the next step reads the
            // text at that offset.
            ASSERT_NE(k.flavour_text, 0u) << name_of(static_cast<int>(i)) << " has no flavour";
            std::string flavour = table->name(k.flavour_text);
            // Scrolls all carry the same placeholder, so the test for distinct flavours would fail
            // for them from the second one on.
            if (tval == 70) {
                EXPECT_EQ(flavour, "*syllables*") << "scrolls get generated titles";
            } else {
                EXPECT_TRUE(flavours.insert(flavour).second)
                    << "two kinds of tval " << tval << " look alike: " << flavour;
            }
        }
    }
}

TEST_F(Kinds, NameTemplatesFitTheirClass) {
    for (size_t i = 1; i < table->records.size(); i++) {
        const kind_info& k = table->records[i];
        if (k.name == 0) continue;
        std::string name = name_of(static_cast<int>(i));
        // A figure names its race through '#'; a corpse is the race name and this.
        if (k.tval == 8) {
            EXPECT_NE(name.find('#'), std::string::npos) << name;
        }
        if (k.tval == 10) {
            // Sval 0 is the skeleton and 1 the corpse, as listed among the named kinds.
            EXPECT_TRUE(k.sval == 0 || k.sval == 1) << "no race fits corpse sval " << int(k.sval);
            // The 2 counts bytes, the length of this one character in Shift-JIS, so the literal
            // has to be compiled in that encoding for the comparison to match.
            EXPECT_EQ(name.compare(0, 2, "の"), 0) << "read after the race name: " << name;
        }
        // Room for a count, the flavour, the template and a suffix in 159 bytes.
        EXPECT_LE(name.size(), 40u) << name;
        // With up to 40 bytes for the template and 24 for the flavour, 64 of the 159 are taken and
        // 95 remain for the count and the suffix.
        if (k.flavour_text != 0) {
            EXPECT_LE(std::strlen(table->name(k.flavour_text)), 24u) << name;
        }
    }
}

// A kind flagged INSTA_ART stands for one particular artifact, so a chance of being drawn at
// random would make it appear as an ordinary object. The second part makes sure that the two named
// bases carry the flag, without which the first part would pass them over.
TEST_F(Kinds, ArtifactBasesAreNeverDrawn) {
    for (size_t i = 1; i < table->records.size(); i++) {
        const kind_info& k = table->records[i];
        if (k.name != 0 && kind_has_flag(k, "INSTA_ART")) {
            EXPECT_FALSE(is_allocated(k)) << name_of(static_cast<int>(i));
        }
    }
    const std::pair<int, int> bases[] = {{21, 50}, {33, 50}};
    for (auto [tval, sval] : bases) {
        std::vector<int> found = kinds_of(tval, sval);
        // Stops here if the pair is missing or repeated, since the next line reads the first
        // match.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_TRUE(kind_has_flag(kind(found[0]), "INSTA_ART")) << name_of(found[0]);
    }
    // The cursed ring exists only as the drop of certain races.
    EXPECT_FALSE(is_allocated(kind(kinds_of(45, 53).at(0))));
}

TEST_F(Kinds, RepairedBladesHaveSomewhereToGo) {
    // A broken sword becomes a sword of sval 0 or above 2 weighing 30 to 80.
    int candidates = 0;
    // Svals 1 and 2 are the broken dagger and the broken sword, so a repair must not lead back to
    // them. Both weight limits belong to the range: a sword of weight 30 or 80 counts.
    for (size_t i = 1; i < table->records.size(); i++) {
        const kind_info& k = table->records[i];
        if (k.name != 0 && k.tval == 23 && (k.sval == 0 || k.sval > 2) && k.weight >= 30 &&
            k.weight <= 80)
            candidates++;
    }
    EXPECT_GE(candidates, 1);
}

// The three parts have to agree for each ring: the flag that allows activation, the resistance,
// and the activation itself. The file names an activation by text while the record stores a
// number, so the expected name is translated before the comparison.
TEST_F(Kinds, ElementalRingsActivateAsTheirDescriptionsSay) {
    const struct { int sval; const char* activation; const char* resistance; } rings[] = {
        {17, "RESIST_ACID", "RES_ACID"}, {18, "RESIST_FIRE", "RES_FIRE"},
        {19, "RESIST_COLD", "RES_COLD"}, {25, "RESIST_ELEC", "RES_ELEC"},
    };
    for (const auto& r : rings) {
        // If the pair is missing, at throws and the test fails with a message; plain indexing into
        // an empty vector would be undefined.
        const kind_info& k = kind(kinds_of(45, r.sval).at(0));
        EXPECT_TRUE(kind_has_flag(k, "ACTIVATE")) << r.sval;
        EXPECT_TRUE(kind_has_flag(k, r.resistance)) << r.sval;
        EXPECT_EQ(k.activation, activation_index_by_name(r.activation)) << r.sval;
    }
}

TEST_F(Kinds, ChestsHoldTrapsByLevel) {
    for (size_t i = 1; i < table->records.size(); i++) {
        const kind_info& k = table->records[i];
        // Class 7 is the chest. The svals accepted below are 1 to 3 and 5 to 7, so 0 and 4 are
        // among those refused.
        if (k.name == 0 || k.tval != 7) continue;
        EXPECT_GT(k.level, 0) << "a level-0 chest is always empty";
        EXPECT_TRUE((k.sval >= 1 && k.sval <= 3) || (k.sval >= 5 && k.sval <= 7))
            << "sval " << int(k.sval) << " holds nothing";
    }
}

// Fires the load through the start-up routines: parse, cache written, cache read.
TEST_F(InfoFiles, StartUpRoutinesLoadFeaturesAndKinds) {
    // The cache goes into a folder of its own through data_dir, so the load does not start from a
    // cache that an earlier run left behind.
    temp_tree tree;
    tree.use_folder(data_dir, "data");
    saved_globals kept{edit_dir, feature_info_count, kind_info_count};
    // The tables a start-up made before stay as they are: a header set aside
    // is not released by the load.
    saved_globals tables{feature_info_header, feature_info_array, feature_info_names, kind_info_header,
                         kind_info_array, kind_info_names, kind_info_texts};
    // Emptied after being saved, so the load begins from a blank header and not from the tables
    // that an earlier start-up made.
    feature_info_header = info_file_header{};
    kind_info_header = info_file_header{};
    // A local copy, because edit_dir takes a pointer to writable characters and edit_path is
    // constant. It has to live until the load is done.
    std::string edit = edit_path;
    edit_dir = edit.data();
    // Set before the load, so the tables are made for as many records as misc.txt allows.
    feature_info_count = static_cast<uint16_t>(feature_count);
    kind_info_count = static_cast<uint16_t>(kind_count);

    EXPECT_EQ(init_feature_info(), 0);
    EXPECT_EQ(init_object_kind_info(), 0);
    ASSERT_NE(feature_info_array, nullptr);
    ASSERT_NE(kind_info_array, nullptr);
    // One spot check for each table is enough here, as other tests go through the contents: the
    // down staircase shows itself, and kind 3 is the first gold kind.
    EXPECT_EQ(feature_info_array[7].mimic, 7);
    EXPECT_EQ(kind_info_array[3].tval, 100);

    // This test's own tables are released while the globals still lead to them; once the saved
    // values are back, nothing would point at them any more.
    release_info_tables(&feature_info_header);
    release_info_tables(&kind_info_header);
    // The released memory must not stay reachable through these pointers in the short time before
    // the saved ones return.
    feature_info_array = nullptr;
    kind_info_array = nullptr;
}

// ---- lib/file -----------------------------------------------------------------

std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    FILE* f = std::fopen(path.c_str(), "r");
    // A file that cannot be opened gives an empty list, so the caller has to check for that, as
    // the News test does.
    if (!f) return lines;
    char buffer[1024];
    int r;
    while ((r = read_text_line(f, buffer, sizeof buffer)) != text_line_end) {
        // A line that does not fit the buffer is reported with its number, counted from 1, but the
        // reading goes on, so one run shows each such line. The check is not fatal because this
        // function returns a value.
        EXPECT_EQ(r, text_line_read) << path << ": line " << lines.size() + 1 << " too long";
        lines.emplace_back(buffer);
    }
    std::fclose(f);
    return lines;
}

// Rows count from 0, so 23 lines fill rows 0 to 22 and leave row 23 to the notes. Width is
// measured in bytes, which equals columns for Shift-JIS text with double-byte characters two
// columns wide.
TEST(News, FitsTheScreenAboveTheProgressNotes) {
    std::vector<std::string> lines = read_lines(file_path + "news_j.txt");
    ASSERT_FALSE(lines.empty()) << "news_j.txt is required at start-up";
    // Row 23 is overwritten by the progress notes.
    EXPECT_LE(lines.size(), 23u);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

struct name_section {
    const char* file;
    int section;
    // Decides which of two opposite checks the test makes: lower-case letters alone, or at least
    // one double-byte character.
    bool romanised;  // transliterated to katakana: single-byte lower-case letters only
};

constexpr name_section name_sections[] = {
    {"aname_j.txt", 1, false}, {"aname_j.txt", 2, false}, {"sname.txt", 1, true},
    {"sname.txt", 2, true},    {"nname.txt", 1, true},
};

TEST(NameFiles, EverySectionGivesANameOfTheRightScript) {
    std::string dir = file_path;
    saved_globals kept{file_dir};
    // The picker finds its files through this global, which needs writable characters; dir is
    // therefore a local copy that lives as long as the draws.
    file_dir = dir.data();
    for (const name_section& s : name_sections) {
        char out[1024];
        // The line is picked at random, so one draw would say little about a section. Twenty draws
        // are a sample and do not prove that each line of the file is right.
        for (int draw = 0; draw < 20; draw++) {
            ASSERT_EQ(pick_random_text_line(s.file, s.section, out, sizeof out), 0)
                << s.file << " section " << s.section;
            // Fatal because the checks after it look at characters: an empty name would pass as
            // romanised without a single letter tested.
            ASSERT_NE(out[0], '\0') << s.file;
            bool double_byte = false;
            bool plain_lower = true;
            // Steps by whole characters. The second byte of a double-byte character can have the
            // value of an ASCII letter, and a walk by single bytes would take it for one.
            for (const char* p = out; *p; p += sjis_char_length(p)) {
                if (sjis_char_length(p) == 2) double_byte = true;
                else if (*p < 'a' || *p > 'z') plain_lower = false;
            }
            // The romanised files are turned into katakana letter by letter, so a capital, a space
            // or a double-byte character in them is a failure.
            if (s.romanised) {
                EXPECT_TRUE(plain_lower && !double_byte) << s.file << ": " << out;
            }
            else {
                EXPECT_TRUE(double_byte) << s.file << ": " << out;
            }
            // Two parts and the 『』 brackets stay well inside a name.
            EXPECT_LE(std::strlen(out), 24u) << s.file << ": " << out;
        }
    }
}

}  // namespace
