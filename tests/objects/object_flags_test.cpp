// What the player knows of an object's flags at each step of learning it.
#include <gtest/gtest.h>

#include <array>

#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_record.h"
#include "support/object_tables.h"

namespace {

using words = std::array<uint32_t, 3>;

// The words start at zero, so a bit in the result was set by the call.
words known_flags(const object_record& o) {
    words w{};
    collect_known_object_flags(&o, &w[0], &w[1], &w[2]);
    return w;
}

words all_flags(const object_record& o) {
    words w{};
    collect_object_flags(&o, &w[0], &w[1], &w[2]);
    return w;
}

// Sets one bit per named flag in zeroed words. Each flag carries its own word, so flags of
// different words can be mixed in one list.
words flags(std::initializer_list<object_flag> named) {
    words w{};
    for (object_flag f : named) set_object_flag(w.data(), f);
    return w;
}

// Union word by word; words is an alias of std::array, which has no | of its own.
words operator|(words a, words b) { return {a[0] | b[0], a[1] | b[1], a[2] | b[2]}; }

struct KnownFlagsTest : ::testing::Test {
    object_tables tables;
    // The kind, ego, artifact and extra sets share no flag name, so a mismatch shows which source
    // was added or left out.
    const words kind_words = flags({object_flag_named("SEE_INVIS"), object_flag_named("RES_FIRE")});
    const words ego_words = flags({object_flag_named("SLAY_EVIL"), object_flag_named("SUST_STR")});
    const words artifact_words = flags({object_flag_named("TELEPATHY"), object_flag_named("IM_COLD")});
    // Two stat flags and two others among the object's random powers.
    const words extra_words = flags({object_flag_named("STR"), object_flag_named("CHR"), object_flag_named("SPEED"),
                                     object_flag_named("REFLECT")});
    // The part of extra_words that shows once the object is identified; SPEED and REFLECT wait for
    // ident_full.
    const words stat_extras = flags({object_flag_named("STR"), object_flag_named("CHR")});
    const words cursed = flags({object_flag_named("CURSED")});

    int kind = 0, ego = 0, artifact = 0;

    void SetUp() override {
        kind = tables.add_kind(32, 2);
        tables.kinds[kind].flags1 = kind_words[0];
        tables.kinds[kind].flags2 = kind_words[1];
        tables.kinds[kind].flags3 = kind_words[2];
        ego = tables.add_ego(100);
        tables.egos[ego].flags1 = ego_words[0];
        tables.egos[ego].flags2 = ego_words[1];
        tables.egos[ego].flags3 = ego_words[2];
        artifact = tables.add_artifact(100);
        tables.artifacts[artifact].flags1 = artifact_words[0];
        tables.artifacts[artifact].flags2 = artifact_words[1];
        tables.artifacts[artifact].flags3 = artifact_words[2];
    }

    // The kind comes first, because the later lines amend the record it sets up. Every object gets
    // the random powers, even one with neither ego nor artifact.
    object_record make(bool with_ego, bool with_artifact) {
        object_record o;
        init_object_from_kind(&o, kind);
        if (with_ego) o.name2 = static_cast<uint8_t>(ego);
        if (with_artifact) o.name1 = static_cast<uint8_t>(artifact);
        for (int w = 0; w < 3; ++w) o.extra_flags[w] = extra_words[w];
        return o;
    }
};

TEST_F(KnownFlagsTest, EachStepOfKnowledgeShowsMore) {
    struct step {
        const char* what;
        bool aware;
        uint8_t ident;
        bool with_ego, with_artifact;
        words expected;
    };
    // With ident_known alone an artifact adds nothing of its own. With ident_full its words
    // replace the kind's, so SEE_INVIS and RES_FIRE drop out of the last row, while the ego's
    // words and the extra powers are still added.
    const step steps[] = {
        {"unaware", false, 0, true, false, {}},
        {"unaware, the curse felt", false, ident_cursed, true, false, cursed},
        {"aware: the kind's words", true, 0, true, false, kind_words},
        {"identified: the ego and the stat powers", true, ident_known, true, false,
         kind_words | ego_words | stat_extras},
        {"identified artifact: still the kind's words", true, ident_known, false, true, kind_words | stat_extras},
        {"fully known ego: every power", true, ident_known | ident_full, true, false,
         kind_words | ego_words | extra_words},
        {"fully known, cursed", true, ident_known | ident_full | ident_cursed, false, false,
         kind_words | extra_words | cursed},
        {"fully known artifact: its own words, the curse gone", true, ident_known | ident_full | ident_cursed, true,
         true, artifact_words | ego_words | extra_words},
    };
    for (const step& s : steps) {
        // The kind is shared by all steps, so its awareness is set anew each time.
        tables.kinds[kind].aware = s.aware;
        object_record o = make(s.with_ego, s.with_artifact);
        o.ident = s.ident;
        EXPECT_EQ(known_flags(o), s.expected) << s.what;
    }
}

TEST_F(KnownFlagsTest, FullKnowledgeMatchesEveryFlagAndEasyKnowKindsNeedNoIdentifying) {
    tables.kinds[kind].aware = 1;
    for (bool with_artifact : {false, true}) {
        object_record o = make(true, with_artifact);
        o.ident = ident_known | ident_full;
        EXPECT_EQ(known_flags(o), all_flags(o)) << with_artifact;
    }
    // No ident bit is set by hand here, yet the result equals that of the identified ego: the stat
    // powers show, SPEED and REFLECT do not.
    tables.kinds[kind].aware_means_known = 1;
    EXPECT_EQ(known_flags(make(true, false)), kind_words | ego_words | stat_extras);
}

TEST_F(KnownFlagsTest, IndicesOutsideTheirTablesAddNothing) {
    tables.kinds[kind].aware = 1;
    object_record o = make(false, false);
    o.ident = ident_known | ident_full;
    // A real artifact would have replaced the kind's words at this level of knowledge; an index
    // past the table leaves them in place.
    o.name1 = 200;
    o.name2 = 201;
    EXPECT_EQ(known_flags(o), kind_words | extra_words);
    // Without a valid kind even the object's own extra powers are not reported, although
    // ident_full is still set.
    o.kind = 999;
    EXPECT_EQ(known_flags(o), words{});
}

}  // namespace
