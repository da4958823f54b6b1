// Random artifacts, named egos and the thrall ring made from the shipped
// kinds, egos and name files, over many seeds. Each band is worked out from
// the chances the makers are built on and said beside it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/string_table.h"
#include "lib/started_lib.h"
#include "objects/info_entries.h"
#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/pack.h"
#include "objects/random_artifacts.h"
#include "player/player_record.h"
#include "support/saved_globals.h"

namespace {

constexpr object_flag activate = object_flag_named("ACTIVATE");

bool has(const object_record& o, object_flag flag) { return has_object_flag(o.extra_flags, flag); }

// The classes the object makers turn into random artifacts: launchers,
// diggers and weapons, armour, the lantern of sval 2, amulets and rings.
bool becomes_artifact(const kind_info& k) {
    return (k.tval >= 19 && k.tval <= 23) || (k.tval >= 30 && k.tval <= 38) || (k.tval == 39 && k.sval == 2) ||
           k.tval == 40 || k.tval == 45;
}

// The tvals an ego's slot is worn in.
std::vector<int> tvals_of_slot(int slot) {
    switch (slot) {
    case 23: return {16, 17, 18};
    case 24: return {21, 22, 23};
    case 25: return {34};
    case 26: return {19};
    case 31: return {36, 37};
    case 32: return {35};
    case 33: return {32, 33};
    case 34: return {31};
    case 35: return {30};
    case 36: return {20};
    }
    return {};
}

bool enclosed(const std::string& name) {
    return name.size() > 4 && name.rfind("『", 0) == 0 && name.compare(name.size() - 2, 2, "』") == 0;
}

struct ShippedRandomArtifacts : ::testing::Test {
    static void SetUpTestSuite() { started_lib::get(); }
    saved_globals kept{random_state, lcg_mode, player, artifact_bias, pack_objects, cheat_peek, cheat_xtra,
                       plain_descriptions, abbrev_extra, abbrev_all};
    std::vector<kind_info> shipped_kinds;
    std::array<object_record, carried_slot_count> carried{};

    void SetUp() override {
        shipped_kinds.assign(kind_info_array, kind_info_array + kind_info_count);
        pack_objects = carried.data();
        player = player_record{};
        cheat_peek = cheat_xtra = 0;
        plain_descriptions = abbrev_extra = abbrev_all = 0;
        lcg_mode = 0;
        seed_random(777);
    }
    void TearDown() override { std::copy(shipped_kinds.begin(), shipped_kinds.end(), kind_info_array); }

    static object_record of(int kind) {
        object_record o;
        init_object_from_kind(&o, kind);
        return o;
    }
    // The name as the player sees it once the object is fully known.
    static std::string shown(object_record o) {
        o.ident |= ident_known | ident_full;
        char name[object_name_size];
        describe_object(name, &o, 0);
        return name;
    }
};

TEST_F(ShippedRandomArtifacts, EveryKindTheMakersUseBecomesANamedArtifact) {
    int kinds = 0;
    std::set<std::string> names;
    for (int k = 1; k < kind_info_count; k++) {
        const kind_info& kind = kind_info_array[k];
        if (!kind.name || !becomes_artifact(kind)) continue;
        kinds++;
        for (int i = 0; i < 40; i++) {
            object_record o = of(k);
            ASSERT_TRUE(create_artifact(&o, false));
            const char* name = interned_string(o.random_name);
            ASSERT_NE(name, nullptr);
            ASSERT_TRUE(enclosed(name)) << name;
            names.insert(name);
            const std::string seen = shown(o);
            EXPECT_EQ(seen.rfind("☆", 0), 0u) << seen;
            EXPECT_NE(seen.find(name), std::string::npos) << seen;
            if (o.tval < 30) {
                EXPECT_LE(o.dice, 9);
            }
            if (o.tval == 39) {
                EXPECT_TRUE(has(o, activate)) << seen;
            }
        }
    }
    EXPECT_GT(kinds, 40);
    EXPECT_GT(names.size(), 200u) << "the name files give many names";
}

TEST_F(ShippedRandomArtifacts, CursesAndActivationsComeAtTheirRates) {
    // Made by the object maker an artifact is cursed 1 time in 13; an
    // uncursed weapon or launcher activates 1 time in 3, armour, amulets and
    // rings 1 in 6: 12/39 and 12/78 of all. Kinds that activate of their own
    // and kinds cursed of their own are left out. Each band is five standard
    // deviations.
    struct rate {
        int made = 0, cursed = 0, activating = 0;
    };
    rate low, high;
    for (int k = 1; k < kind_info_count; k++) {
        const kind_info& kind = kind_info_array[k];
        if (!kind.name || !becomes_artifact(kind) || kind.tval == 39 || kind_has_flag(kind, activate) ||
            kind_has_flag(kind, object_flag_named("CURSED")))
            continue;
        rate& r = kind.tval < 30 ? low : high;
        for (int i = 0; i < 100; i++) {
            object_record o = of(k);
            create_artifact(&o, false);
            r.made++;
            r.cursed += (o.ident & ident_cursed) != 0;
            r.activating += has(o, activate);
        }
    }
    auto expect_share = [](int count, int n, double p, const char* what) {
        EXPECT_NEAR(count, n * p, 5 * std::sqrt(n * p * (1 - p))) << what << " of " << n;
    };
    expect_share(low.cursed + high.cursed, low.made + high.made, 1.0 / 13, "cursed");
    expect_share(low.activating, low.made, 12.0 / 39, "weapons activating");
    expect_share(high.activating, high.made, 12.0 / 78, "armour activating");
}

TEST_F(ShippedRandomArtifacts, EveryShippedEgoCanBecomeANamedEgo) {
    // Ammunition takes no named ego; every other slot does, on each kind it
    // is worn in.
    int egos = 0;
    for (int e = 1; e < ego_info_count; e++) {
        const ego_info& ego = ego_info_array[e];
        if (!ego.name) continue;
        for (int tval : tvals_of_slot(ego.slot)) {
            const int k = kind_index_for_tval_sval(tval, 255);
            if (!k) continue;
            egos++;
            for (int i = 0; i < 20; i++) {
                object_record o = of(k);
                o.name2 = static_cast<uint8_t>(e);
                uint32_t before[3];
                collect_object_flags(&o, &before[0], &before[1], &before[2]);
                const bool made = add_random_ego_ability(&o);
                ASSERT_EQ(made, tval >= 19) << "ego " << e << " tval " << tval;
                if (!made) continue;
                uint32_t after[3];
                collect_object_flags(&o, &after[0], &after[1], &after[2]);
                EXPECT_TRUE(after[0] != before[0] || after[1] != before[1] || after[2] != before[2]);
                const char* name = interned_string(o.ego_name);
                ASSERT_NE(name, nullptr);
                EXPECT_TRUE(enclosed(name)) << name;
                EXPECT_NE(shown(o).find(name), std::string::npos) << shown(o);
            }
        }
    }
    EXPECT_GT(egos, 50);
}

TEST_F(ShippedRandomArtifacts, TheThrallRingTakesItsNameFromTheRingFile) {
    const int k = kind_index_for_tval_sval(45, 53);
    ASSERT_NE(k, 0);
    std::set<std::string> names;
    for (int i = 0; i < 1000; i++) {
        object_record o = of(k);
        ASSERT_TRUE(create_thrall_ring(&o));
        const std::string name = interned_string(o.random_name);
        ASSERT_TRUE(enclosed(name)) << name;
        // Katakana only, made from the romanised names: every character is a
        // double-byte pair.
        for (size_t at = 2; at + 2 < name.size(); at += 2)
            EXPECT_TRUE(static_cast<uint8_t>(name[at]) == 0x83 || static_cast<uint8_t>(name[at]) == 0x81)
                << name;
        EXPECT_TRUE(o.ident & ident_cursed);
        EXPECT_NE(shown(o).find(name), std::string::npos) << shown(o);
        names.insert(name);
    }
    EXPECT_GT(names.size(), 10u);
}

}  // namespace
