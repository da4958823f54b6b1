#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/info_flags.h"
#include "data/info_parsers.h"
#include "data/info_records.h"
#include "lib/misc_maxima.h"
#include "lib/parsed_info_file.h"
#include "objects/activation_table.h"

namespace {

constexpr int table_size = 256; // name1 is a byte
constexpr int first_ordinary = 16; // the base-object tries start here

const parsed_info_file<artifact_info>& artifact_file() {
    static const parsed_info_file<artifact_info> file("a_info", parse_artifact_line, table_size);
    return file;
}

const parsed_info_file<kind_info>& kind_file() {
    static const parsed_info_file<kind_info> file(
        "k_info", parse_object_kind_line, static_cast<int>(edit_maximum("K") > 0 ? edit_maximum("K") : 1));
    return file;
}

template <class Record>
bool has_flag(const Record& r, std::string_view name) {
    flag_position at = find_flag_name(object_flag_names, name);
    if (at.row < 0) return false;
    const uint32_t words[4] = {r.flags1, r.flags2, r.flags3, r.flags4};
    return (words[at.row] >> at.bit) & 1;
}

bool named(int number) { return artifact_file().records[number].name != 0; }
const artifact_info& artifact(int number) { return artifact_file().records[number]; }

// The first kind of the pair, as the kind lookup finds it; null when none.
const kind_info* kind_of(int tval, int sval) {
    for (const kind_info& k : kind_file().records)
        if (k.name != 0 && k.tval == tval && k.sval == sval) return &k;
    return nullptr;
}
bool allocated(const kind_info& k) {
    for (uint8_t chance : k.alloc_chance)
        if (chance != 0) return true;
    return false;
}

// The artifacts that the code makes by number alone: never drawn at random.
constexpr int made_directly[] = {28, 86, 121, 122};
bool is_made_directly(int number) {
    for (int n : made_directly)
        if (n == number) return true;
    return false;
}

// Can the object maker bring it into a game by chance: as a special
// artifact, or by an allocated object of its kind becoming it.
bool drawn_at_random(int number) {
    const artifact_info& a = artifact(number);
    if (has_flag(a, "QUESTITEM")) return false;
    if (has_flag(a, "INSTA_ART")) return true;
    const kind_info* k = kind_of(a.tval, a.sval);
    return number >= first_ordinary && k != nullptr && allocated(*k);
}

TEST(ArtifactInfo, ParsesWithinTheTableAndTheBuffers) {
    const auto& file = artifact_file();
    ASSERT_EQ(file.result, 0) << "a_info.txt line " << file.line;
    int highest = 0;
    for (int i = 0; i < table_size; i++)
        if (named(i)) highest = i;
    long count = edit_maximum("A");
    EXPECT_GE(count, 101) << "misc.txt M:A";
    EXPECT_LE(count, 256) << "misc.txt M:A";
    EXPECT_GT(count, highest) << "misc.txt M:A must exceed the highest artifact";
    EXPECT_FALSE(named(0));
    EXPECT_LE(file.header.name_bytes, info_name_room);
    EXPECT_LE(file.header.text_bytes, info_text_room);
}

// An artifact of a missing kind would be made as a free kind-0 object.
TEST(ArtifactInfo, EveryArtifactStandsOnAKindAndIsWorthSomething) {
    ASSERT_EQ(artifact_file().result, 0);
    ASSERT_EQ(kind_file().result, 0) << "k_info.txt line " << kind_file().line;
    for (int i = 1; i < table_size; i++) {
        if (!named(i)) continue;
        SCOPED_TRACE("artifact " + std::to_string(i));
        const artifact_info& a = artifact(i);
        EXPECT_NE(kind_of(a.tval, a.sval), nullptr) << "(" << int(a.tval) << ", " << int(a.sval) << ")";
        EXPECT_GE(a.rarity, 1);
        EXPECT_GT(a.cost, 0);
        EXPECT_GT(a.weight, 0);
        EXPECT_NE(a.text, 0u) << "no description";
        // A U line without ACTIVATE is never used, and ACTIVATE without a
        // row says "Activation information is not found."
        EXPECT_EQ(has_flag(a, "ACTIVATE"), a.activation != 0);
        if (a.activation != 0) {
            EXPECT_NE(find_activation_row(a.activation), nullptr) << a.activation;
        }
        if (is_made_directly(i)) {
            EXPECT_FALSE(drawn_at_random(i)) << "made by number only, yet drawn by chance";
        } else {
            EXPECT_TRUE(drawn_at_random(i)) << "can never appear";
            EXPECT_LE(a.level, 39) << "deeper than the dungeon";
        }
    }
}

// Records 1..15 are made only as themselves; the base-object tries start at 16.
TEST(ArtifactInfo, TheFirstFifteenAreSpecialArtifacts) {
    ASSERT_EQ(artifact_file().result, 0);
    for (int i = 1; i < first_ordinary; i++) {
        SCOPED_TRACE("artifact " + std::to_string(i));
        ASSERT_TRUE(named(i));
        EXPECT_TRUE(has_flag(artifact(i), "INSTA_ART"));
    }
}

// A special artifact passes its kind's level test only one time in five per
// level that its kind lies below the object level: a base kind deeper than
// the artifact keeps it from the levels its own level names. Such kinds
// exist only as bases and carry INSTA_ART.
TEST(ArtifactInfo, SpecialArtifactsStandOnKindsNoDeeperThanThey) {
    ASSERT_EQ(artifact_file().result, 0);
    ASSERT_EQ(kind_file().result, 0);
    for (int i = 1; i < table_size; i++) {
        if (!named(i) || !has_flag(artifact(i), "INSTA_ART") || has_flag(artifact(i), "QUESTITEM")) continue;
        SCOPED_TRACE("artifact " + std::to_string(i));
        const kind_info* k = kind_of(artifact(i).tval, artifact(i).sval);
        ASSERT_NE(k, nullptr);
        EXPECT_LE(k->level, artifact(i).level);
        EXPECT_TRUE(has_flag(*k, "INSTA_ART"));
        EXPECT_FALSE(allocated(*k));
    }
}

TEST(ArtifactInfo, NumberedArtifactsHaveTheKindsTheCodeGivesThem) {
    ASSERT_EQ(artifact_file().result, 0);
    // Monster drops through the artifact placer.
    for (int n : {2, 16, 31, 87}) EXPECT_TRUE(named(n)) << "artifact " << n;
    // The final boss's weapon and crown.
    ASSERT_TRUE(named(86));
    EXPECT_EQ(int(artifact(86).tval), 21);
    EXPECT_EQ(int(artifact(86).sval), 50);
    ASSERT_TRUE(named(28));
    EXPECT_EQ(int(artifact(28).tval), 33);
    EXPECT_EQ(int(artifact(28).sval), 50);
    // The launcher 98 and its missile 100, which slays dragons, and which
    // the launcher must be able to shoot.
    ASSERT_TRUE(named(98));
    ASSERT_TRUE(named(100));
    EXPECT_EQ(int(artifact(98).tval), 19);
    EXPECT_TRUE(has_flag(artifact(100), "KILL_DRAGON"));
    int ammunition = 0;
    switch (artifact(98).sval) {
    case 2: ammunition = 16; break;
    case 12: case 13: ammunition = 17; break;
    case 23: case 24: ammunition = 18; break;
    }
    EXPECT_NE(ammunition, 0) << "artifact 98 has no launcher multiplier";
    EXPECT_EQ(int(artifact(100).tval), ammunition);
}

// Enough artifacts for a whole game: in every class of equipment, some can
// turn up in each quarter of the dungeon's depth.
struct artifact_class {
    const char* what;
    int low_tval, high_tval;
};
constexpr artifact_class classes[] = {
    {"melee weapon", 21, 23}, {"launcher", 19, 19}, {"body armour", 36, 38}, {"shield", 34, 34},
    {"cloak", 35, 35},        {"helm or crown", 32, 33}, {"gloves", 31, 31}, {"boots", 30, 30},
    {"light", 39, 39},        {"amulet", 40, 40},       {"ring", 45, 45},
};

TEST(ArtifactInfo, EveryClassHasArtifactsInEveryQuarterOfTheDungeon) {
    ASSERT_EQ(artifact_file().result, 0);
    ASSERT_EQ(kind_file().result, 0);
    for (const artifact_class& c : classes) {
        SCOPED_TRACE(c.what);
        for (int band = 0; band < 4; band++) {
            int found = 0;
            for (int i = 1; i < table_size; i++) {
                if (!named(i) || is_made_directly(i) || !drawn_at_random(i)) continue;
                const artifact_info& a = artifact(i);
                if (a.tval < c.low_tval || a.tval > c.high_tval) continue;
                if (a.level / 10 == band) found++;
            }
            EXPECT_GT(found, 0) << "none of levels " << band * 10 << ".." << band * 10 + 9;
        }
    }
}

} // namespace
