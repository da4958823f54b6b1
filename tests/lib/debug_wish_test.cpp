// Wishes typed on the shipped data: kinds by the longest name the wish ends
// with, egos by the name it begins with, fixed artifacts by name or full
// description, random artifacts, the blessed and proof words, and the texts
// that name nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/info_records.h"
#include "foundation/random.h"
#include "lib/debug_fixture.h"
#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/pack.h"
#include "screens/debug_wish.h"

namespace {

struct ShippedWish : ShippedDebugTest {
    // The object the wish put in the pack (slot), or null.
    const object_record* in_pack(int slot) const {
        return slot >= 0 && slot < pack_slot_count && pack_objects[slot].kind ? &pack_objects[slot] : nullptr;
    }
    int wish(const std::string& keys, int chance = -1, bool confirm = false) {
        headless_type(main_window, keys);
        return wish_for_object(chance, confirm);
    }
    static bool has(const object_record& o, object_flag flag) {
        return flag.word < 3 && (o.extra_flags[flag.word] & flag.mask) != 0;
    }
};

constexpr int knight_sword = 122;  // tval 23 sval 14, "騎士の剣"
constexpr int valour = 54;         // "勇猛の", a weapon ego
constexpr int bright_night = 1;    // "『白夜』", a light
constexpr int soul_breaker = 86;   // the INSTA_ART war hammer's artifact

TEST_F(ShippedWish, KindsEgosAndArtifactsByTheirNames) {
    ASSERT_EQ(kind_info_array[knight_sword].tval, 23);
    ASSERT_STREQ(info_string(ego_info_names, ego_info_array[valour].name), "勇猛の");
    const std::string sword = wish_name_of(knight_sword);
    ASSERT_EQ(sword, "騎士の剣");

    struct row {
        std::string text;
        int kind;     // in the pack; 0: none
        int ego;      // -1: any ego; 0: none looked for
        bool random;  // a random artifact
        bool blessed, proof;
    } rows[] = {
        {sword, knight_sword, 0, false, false, false},
        // Whatever stands before the kind's name is no ego: a plain sword.
        {"ぴよ " + sword + "   ", knight_sword, 0, false, false, false},
        {"祝福された " + sword, knight_sword, 0, false, true, false},
        {"燃えない" + sword, knight_sword, 0, false, false, true},
        {"祝福された錆びない" + sword, knight_sword, 0, false, true, true},
        {"勇猛の" + sword, knight_sword, valour, false, false, false},
        {"高級な" + sword, knight_sword, -1, false, false, false},
        {"☆" + sword, knight_sword, 0, true, false, false},
        // The longest kind name the text ends with: "剣" alone would be
        // another kind, if there were one; "折れた剣" is its own.
        {wish_name_of(110), 110, 0, false, false, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        for (object_record& o : carried) o = object_record{};
        clear_message_log();
        const int slot = wish(r.text + "\r");
        if (!r.kind) {
            EXPECT_EQ(slot, -1);
            EXPECT_TRUE(said("うーん、そんなものは存在しないようだ。"));
            continue;
        }
        const object_record* o = in_pack(slot);
        ASSERT_NE(o, nullptr) << "slot " << slot;
        EXPECT_EQ(o->kind, r.kind);
        if (r.ego > 0) {
            EXPECT_EQ(o->name2, r.ego);
        } else if (r.ego < 0) {
            EXPECT_NE(o->name2, 0);
        }
        EXPECT_EQ(o->random_name != 0, r.random);
        EXPECT_EQ(o->name1, 0);
        EXPECT_EQ(has(*o, object_flag_named("BLESSED")), r.blessed);
        // A random artifact ignores the elements anyway.
        if (!r.random) {
            EXPECT_EQ(has(*o, object_flag_named("IGNORE_FIRE")) && has(*o, object_flag_named("IGNORE_ACID")), r.proof);
        }
        EXPECT_EQ(logged().back().substr(0, 4), std::string(1, slot_letter(slot)) + " - ");
    }
}

TEST_F(ShippedWish, FixedArtifactsByNameOrDescriptionLandAtTheFeet) {
    object_record o;
    init_object_from_kind(&o, kind_index_for_tval_sval(artifact_info_array[bright_night].tval,
                                                        artifact_info_array[bright_night].sval));
    o.name1 = bright_night;
    char description[object_name_size];
    describe_object(description, &o, describe_name_only | describe_no_quantity | describe_as_known);
    ASSERT_EQ(std::string(description).substr(0, 2), "★");

    for (const std::string& text : {std::string("★白夜"), std::string("白夜"), std::string(description + 2),
                                   std::string("祝福された★ 白夜")}) {
        SCOPED_TRACE(text);
        artifact_info_array[bright_night].created = 0;
        use_lists(256, 256);
        EXPECT_EQ(wish(text + "\r"), 23);
        const std::vector<int> floor = floor_objects();
        ASSERT_EQ(floor.size(), 1u);
        EXPECT_EQ(object_list[floor[0]].name1, bright_night);
        EXPECT_EQ(artifact_info_array[bright_night].created, 1);
        EXPECT_EQ(pack_objects_held(), 0);
    }

    // A "★" wish looks for no kind: the kind's own name is no artifact.
    EXPECT_EQ(wish("★" + wish_name_of(knight_sword) + "\r"), -1);
    EXPECT_TRUE(said("うーん、そんなものは存在しないようだ。"));

    // The INSTA_ART kind is made as its artifact.
    artifact_info_array[soul_breaker].created = 0;
    const int hammer = kind_index_for_tval_sval(21, 50);
    const int slot = wish(wish_name_of(hammer) + "\r");
    ASSERT_NE(in_pack(slot), nullptr);
    EXPECT_EQ(in_pack(slot)->name1, soul_breaker);
}

// An artifact wish that fails its draw, or names one already made, leaves
// nothing; a negative chance ignores both.
TEST_F(ShippedWish, ArtifactsVanishOnAFailedDrawOrWhenMadeAlready) {
    struct row {
        int chance;
        int created;
        bool lands;
    } rows[] = {{0, 0, false}, {100, 1, false}, {100, 0, true}, {-1, 1, true}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.chance);
        use_lists(256, 256);
        clear_message_log();
        artifact_info_array[bright_night].created = static_cast<uint8_t>(r.created);
        EXPECT_EQ(wish("★白夜\r", r.chance), 23);
        EXPECT_EQ(floor_objects().size(), r.lands ? 1u : 0u);
        EXPECT_EQ(said("何かが足下に転がってきたが、煙のように消えてしまった。"), !r.lands);
    }
    // An ego wish of chance 0 comes true about half the time (a draw below
    // 50); what does not is gone.
    int made = 0, vanished = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        seed_random(seed);
        for (object_record& o : carried) o = object_record{};
        clear_message_log();
        const int slot = wish("勇猛の" + wish_name_of(knight_sword) + "\r", 0);
        if (slot == 23) {
            ++vanished;
            EXPECT_EQ(pack_objects_held(), 0);
            EXPECT_TRUE(said("何かが足下に転がってきたが、煙のように消えてしまった。"));
        } else {
            ++made;
            ASSERT_GE(slot, 0);
            EXPECT_EQ(pack_objects[slot].name2, valour);
        }
    }
    EXPECT_GT(made, 3);
    EXPECT_GT(vanished, 3);
}

TEST_F(ShippedWish, TextsThatNameNothing) {
    const int staff = kind_index_for_tval_sval(55, 30);
    ASSERT_NE(staff, 0);
    struct row {
        std::string keys;
        int result;
        const char* message;
    } rows[] = {
        {"\r", -1, "名前がない！"},
        {"祝福された   \r", -1, "名前がない！"},
        {"高級な\r", -1, "名前がない！"},
        {"ぴよぴよ\r", -1, "うーん、そんなものは存在しないようだ。"},
        {"xyzzy\r", -1, "うーん、そんなものは存在しないようだ。"},
        {wish_name_of(staff) + "\r", -1, "その願いはすでにかなっている。"},
        {"\x1b", 23, nullptr},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.keys);
        clear_message_log();
        EXPECT_EQ(wish(r.keys), r.result);
        if (r.message) {
            EXPECT_TRUE(said(r.message));
        }
        EXPECT_EQ(pack_objects_held(), 0);
        EXPECT_TRUE(floor_objects().empty());
    }
}

// With the cheat on, the wish says what it is matching.
TEST_F(ShippedWish, TheCheatShowsTheCandidates) {
    cheat_xtra = 1;
    const int slot = wish("祝福された" + wish_name_of(knight_sword) + "\r");
    ASSERT_NE(in_pack(slot), nullptr);
    EXPECT_TRUE(said("Wishing 祝福された" + wish_name_of(knight_sword) + "...."));
    EXPECT_TRUE(said("Matching object No.122 " + wish_name_of(knight_sword)));
    EXPECT_TRUE(said("Mathcing ego No.54 勇猛の..."));
    EXPECT_TRUE(said_part("Matching artifact No.1 "));
}

// A blessed potion gets no BLESSED flag: it is worn nowhere.
TEST_F(ShippedWish, ABlessedPotionStaysUnblessed) {
    int potion = 0;
    for (int k = 1; k < kind_info_count && !potion; ++k)
        if (kind_info_array[k].tval == 75 && !wish_name_of(k).empty()) potion = k;
    ASSERT_NE(potion, 0);
    const int slot = wish("祝福された" + wish_name_of(potion) + "\r");
    ASSERT_NE(in_pack(slot), nullptr);
    EXPECT_EQ(in_pack(slot)->kind, potion);
    EXPECT_FALSE(has(*in_pack(slot), object_flag_named("BLESSED")));
}

// In wizard mode two artifacts of one name are one too many.
TEST_F(ShippedWish, TwoArtifactsOfOneNameInWizardMode) {
    artifact_info_array[2].name = artifact_info_array[bright_night].name;
    wizard_mode = 1;
    EXPECT_EQ(wish("★白夜\r"), -1);
    EXPECT_TRUE(said("候補が多すぎる！"));
    EXPECT_TRUE(floor_objects().empty());
    // Outside wizard mode one of them is drawn.
    wizard_mode = 0;
    EXPECT_EQ(wish("★白夜\r"), 23);
    ASSERT_EQ(floor_objects().size(), 1u);
    const int made = object_list[floor_objects()[0]].name1;
    EXPECT_TRUE(made == 1 || made == 2) << made;
}

// With confirm a cancelled question asks again; yes ends the wish, no asks
// for the wish once more.
TEST_F(ShippedWish, ACancelledWishIsConfirmed) {
    EXPECT_EQ(wish("\x1by", 50, true), 23);
    EXPECT_EQ(pack_objects_held(), 0);
    const int slot = wish("\x1bn" + wish_name_of(knight_sword) + "\r", 50, true);
    ASSERT_NE(in_pack(slot), nullptr);
    EXPECT_EQ(in_pack(slot)->kind, knight_sword);
}

// A full pack: the object lands at the player's feet.
TEST_F(ShippedWish, AFullPackDropsTheObject) {
    for (int s = 0; s < pack_slot_count; ++s) {
        init_object_from_kind(&pack_objects[s], 1 + s);
        pack_objects[s].xtra1 = 1; // never stacks
    }
    pack_count = pack_slot_count;
    EXPECT_EQ(wish(wish_name_of(knight_sword) + "\r"), 23);
    EXPECT_TRUE(said("足元に何かが現れた！"));
    ASSERT_EQ(floor_objects().size(), 1u);
    EXPECT_EQ(object_list[floor_objects()[0]].kind, knight_sword);
}

TEST(TextEndsWith, KeepsPairsWhole) {
    struct row {
        const char* text;
        const char* suffix;
        bool ends;
    } rows[] = {
        {"騎士の剣", "剣", true},   {"騎士の剣", "騎士の剣", true}, {"剣", "騎士の剣", false},
        {"abc", "bc", true},         {"abc", "", false},             {"", "", false},
        // "ア" is 0x83 0x41: its second byte is an "A" but no character.
        {"\x83\x41", "A", false},
    };
    for (const row& r : rows) EXPECT_EQ(text_ends_with(r.text, r.suffix), r.ends) << r.text << " / " << r.suffix;
}

} // namespace
