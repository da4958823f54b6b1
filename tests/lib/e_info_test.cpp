/*
 * Checks the ego table shipped in e_info.txt against what the object maker needs from it. The
 * table is parsed once and shared read-only by the tests, and each test first asserts that the
 * parse succeeded, so no check runs on a half-filled table. From there the checks narrow: first
 * the size limits, then the fields of each named record, then the egos known by number, and last a
 * replay of the draw's filters for each request at each level. Quality is read from the rating
 * alone, and a record counts as present when it has a name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "data/info_flags.h"
#include "data/info_parsers.h"
#include "data/info_records.h"
#include "lib/misc_maxima.h"
#include "lib/parsed_info_file.h"

namespace {

constexpr int table_size = 256; // name2 is a byte: no ego number reaches it
constexpr int deepest_level = 39; // the magic roll caps the object level here

constexpr int ammo = 23, weapon = 24, shield = 25, launcher = 26, body = 31, cloak = 32,
              head = 33, gloves = 34, boots = 35, digger = 36;

// The function-local static parses the file on the first call only, so the tests can run in any
// order, or alone, and still see the same records. The const reference keeps one test from
// altering what another reads.
const parsed_info_file<ego_info>& ego_file() {
    static const parsed_info_file<ego_info> file("e_info", parse_ego_line, table_size);
    return file;
}

// The lookup turns a flag name into a word and a bit: row 2, bit 5 tests bit 5 of flags3. An
// unknown name has a negative row and counts as not set, so a misspelt name fails an EXPECT_TRUE
// but passes an EXPECT_FALSE.
bool has_flag(const ego_info& e, std::string_view name) {
    flag_position at = find_flag_name(object_flag_names, name);
    if (at.row < 0) return false;
    const uint32_t words[4] = {e.flags1, e.flags2, e.flags3, e.flags4};
    return (words[at.row] >> at.bit) & 1;
}

// There is no bounds check, so callers must keep the number from 0 to table_size - 1.
bool named(int number) { return ego_file().records[number].name != 0; }
// A rating of zero is what marks an ego as bad; the CURSED flag is checked against this and is not
// used to decide it.
bool good(const ego_info& e) { return e.rating != 0; }

// The scan covers the whole table and not just the range given by misc.txt, so that it can expose
// a maximum that is set too low. With no named record the result is 0.
int highest_named() {
    int highest = 0;
    for (int i = 0; i < table_size; i++)
        if (named(i)) highest = i;
    return highest;
}

TEST(EgoInfo, ParsesWithinTheTableAndTheBuffers) {
    const auto& file = ego_file();
    // A fatal assertion, since the counts below mean nothing once parsing has stopped early; the
    // message gives the line it stopped at.
    ASSERT_EQ(file.result, 0) << "e_info.txt line " << file.line;
    long count = edit_maximum("E");
    // The lowest count that still reaches ego 95, the last entry of named_egos. A missing key
    // gives -1 and fails here too.
    EXPECT_GE(count, 96) << "misc.txt M:E";
    EXPECT_LE(count, 256) << "misc.txt M:E";
    // The maximum is an exclusive bound: if the highest ego is 95, a count of 95 would leave it
    // out of the draw and 96 lets it in.
    EXPECT_GT(count, highest_named()) << "misc.txt M:E must exceed the highest ego";
    EXPECT_LE(file.header.name_bytes, info_name_room);
    EXPECT_LE(file.header.text_bytes, 1u) << "e_info has no descriptions";
}

// Every record the draw can see: a known slot, a rarity that gives a weight,
// a reachable level, and a worth that only the cursed ones lack. A cursed
// ego's maxima are subtracted from the bonuses, read as 0..255, so a negative
// maximum there would take away up to 255.
TEST(EgoInfo, EveryRecordIsDrawableAndCursesOnlyWhenBad) {
    ASSERT_EQ(ego_file().result, 0);
    const int slots[] = {ammo, weapon, shield, launcher, body, cloak, head, gloves, boots, digger};
    for (int i = 1; i < table_size; i++) {
        if (!named(i)) continue;
        SCOPED_TRACE("ego " + std::to_string(i));
        const ego_info& e = ego_file().records[i];
        EXPECT_NE(std::find(std::begin(slots), std::end(slots), e.slot), std::end(slots))
            << "slot " << int(e.slot);
        // A rarity of zero drops a record from the draw, so a named ego with that value could
        // never appear.
        EXPECT_GE(e.rarity, 1);
        EXPECT_LE(e.rarity, 240);
        // Levels above this are never asked for, so a deeper ego would be out of reach.
        EXPECT_LE(e.level, deepest_level);
        if (good(e)) {
            EXPECT_GT(e.cost, 0);
            EXPECT_FALSE(has_flag(e, "CURSED"));
        } else {
            EXPECT_TRUE(has_flag(e, "CURSED"));
            // The casts to int make a failure print a number even if the field is a byte, which
            // would print as a character.
            EXPECT_GE(int(e.max_to_h), 0);
            EXPECT_GE(int(e.max_to_d), 0);
            EXPECT_GE(int(e.max_to_a), 0);
            EXPECT_GE(int(e.max_pval), 0);
        }
    }
    EXPECT_FALSE(named(0)) << "the draw starts at 1; record 0 would never be used";
}

// The egos that the code names by number, in the slot and quality it expects.
enum class quality { good, bad };
// One expectation about a numbered ego. The reason is only printed when a check fails, so it
// should tell the reader which behaviour depends on the entry.
struct named_ego {
    int number;
    int slot;
    quality kind;
    const char* flag; // a flag the code relies on, or null
    const char* why;
};
// Renumbering a record in e_info.txt, or moving it to another slot, breaks code that tests for the
// number; this table is what notices. An entry belongs here whenever code starts to treat an ego
// number specially.
constexpr named_ego named_egos[] = {
    {7, body, quality::good, nullptr, "1 in 4 gains poison resistance"},
    {9, body, quality::good, nullptr, "given to the patron's robe"},
    {14, shield, quality::good, nullptr, "1 in 4 gains poison resistance"},
    {17, head, quality::good, nullptr, "crown"},
    {18, head, quality::good, nullptr, "crown"},
    {19, head, quality::good, nullptr, "crown"},
    {20, head, quality::good, nullptr, "crown"},
    {21, head, quality::bad, nullptr, "crown-only curse"},
    {22, head, quality::good, nullptr, "helm"},
    {23, head, quality::good, nullptr, "helm"},
    {24, head, quality::good, nullptr, "helm"},
    {25, head, quality::good, nullptr, "helm or crown; detection and telepathy"},
    {26, head, quality::good, nullptr, "heavy helms only"},
    {45, boots, quality::good, nullptr, "1 in 2 gains a high resistance"},
    {52, digger, quality::good, nullptr, "the digger fallback"},
    {53, digger, quality::good, nullptr, "dice growth and impact"},
    {54, weapon, quality::good, nullptr, "extra blows"},
    {55, weapon, quality::good, nullptr, "poison resistance and warning"},
    {57, weapon, quality::good, nullptr, "fear resistance"},
    {58, weapon, quality::good, nullptr, "pval by depth"},
    {59, weapon, quality::good, nullptr, "dice growth, poison brand"},
    {65, weapon, quality::good, nullptr, "swords only"},
    {66, weapon, quality::good, nullptr, "hafted only"},
    {74, weapon, quality::good, nullptr, "poison resistance"},
    {82, weapon, quality::good, nullptr, "hold life, dexterity, fear"},
    {83, weapon, quality::bad, nullptr, "old curse, dice growth"},
    {84, weapon, quality::bad, nullptr, "swords only; attacks pets"},
    {85, launcher, quality::good, nullptr, "shots that pierce armour"},
    {86, launcher, quality::good, nullptr, "shots with extra damage"},
    {93, ammo, quality::good, "BRAND_FIRE", "the bolt-branding effect"},
    {95, ammo, quality::bad, nullptr, "the missile turns back"},
};

TEST(EgoInfo, NamedEgosHaveTheSlotAndQualityTheCodeExpects) {
    ASSERT_EQ(ego_file().result, 0);
    for (const named_ego& n : named_egos) {
        SCOPED_TRACE("ego " + std::to_string(n.number) + ": " + n.why);
        // Fatal, because the slot and rating of an unnamed record would only add misleading
        // failures. The entries after it are then not checked.
        ASSERT_TRUE(named(n.number));
        const ego_info& e = ego_file().records[n.number];
        EXPECT_EQ(e.slot, n.slot);
        EXPECT_EQ(good(e), n.kind == quality::good) << "rating " << int(e.rating);
        if (n.flag != nullptr) {
            EXPECT_TRUE(has_flag(e, n.flag)) << n.flag;
        }
    }
}

// Each ego request of the object maker, with what it keeps of a draw: the
// draw repeats until it keeps one, so at every level at least one candidate
// of the slot and quality must be kept, or making the object never ends.
struct ego_request {
    // The predicate gets the ego's number, not its record, and is asked only after slot and
    // quality have matched.
    const char* what;
    int slot;
    quality kind;
    std::function<bool(int)> keeps;
};
bool any(int) { return true; }

// The predicates split one slot between item types. Among good head egos, a helm keeps 22 to 25, a
// heavy helm also 26, and a crown 17 to 20 and 25, so 25 serves all three. Among the bad ones, 21
// is left to crowns.
const std::vector<ego_request>& requests() {
    static const std::vector<ego_request> list = {
        {"ammunition, good", ammo, quality::good, any},
        {"ammunition, bad", ammo, quality::bad, any},
        {"sword, good", weapon, quality::good, [](int e) { return e != 66; }},
        {"hafted weapon, good", weapon, quality::good, [](int e) { return e != 65; }},
        {"polearm, good", weapon, quality::good, [](int e) { return e != 65 && e != 66; }},
        {"sword, bad", weapon, quality::bad, any},
        {"other weapon, bad", weapon, quality::bad, [](int e) { return e != 84; }},
        {"shield, good", shield, quality::good, any},
        {"launcher, good", launcher, quality::good, any},
        {"body armour, good", body, quality::good, any},
        {"cloak, good", cloak, quality::good, any},
        {"cloak, bad", cloak, quality::bad, any},
        {"helm, good", head, quality::good, [](int e) { return e >= 22 && e <= 25; }},
        {"heavy helm, good", head, quality::good, [](int e) { return e >= 22 && e <= 26; }},
        {"crown, good", head, quality::good,
         [](int e) { return (e >= 17 && e <= 20) || e == 25; }},
        {"helm, bad", head, quality::bad, [](int e) { return e != 21; }},
        {"crown, bad", head, quality::bad, any},
        {"gloves, good", gloves, quality::good, any},
        {"gloves, bad", gloves, quality::bad, any},
        {"boots, good", boots, quality::good, any},
        {"boots, bad", boots, quality::bad, any},
        {"digger, good", digger, quality::good, any},
    };
    return list;
}

TEST(EgoInfo, EveryRequestKeepsACandidateAtEveryLevel) {
    ASSERT_EQ(ego_file().result, 0);
    long count = edit_maximum("E");
    // Without this, a missing maximum would leave the loop below empty and report every request at
    // every level.
    ASSERT_GT(count, 0);
    for (const ego_request& r : requests()) {
        SCOPED_TRACE(r.what);
        // Candidates are only added as the level rises, so level 0 is the hardest case: a request
        // that keeps an ego there keeps one everywhere. The first level without a failure shows
        // how shallow the shallowest usable ego is.
        for (int level = 0; level <= deepest_level; level++) {
            int kept = 0;
            // The second bound keeps the index inside the table if misc.txt gives a count above
            // 256.
            for (int i = 1; i < count && i < table_size; i++) {
                const ego_info& e = ego_file().records[i];
                if (e.slot != r.slot || e.level > level || e.rarity == 0) continue;
                if (good(e) != (r.kind == quality::good)) continue;
                // Counting after the predicate is the point of the test: if 66 were the only good
                // weapon ego at some level, a sword request would find a candidate, refuse it and
                // leave kept at 0.
                if (r.keeps(i)) kept++;
            }
            EXPECT_GT(kept, 0) << "no candidate at level " << level;
        }
    }
}

} // namespace
