// Object names on small tables made for each test: templates and flavours by
// class, artifact, ego and random names, bonuses, the launcher estimate,
// charges, chest states, notes, the ability text and inscriptions, each
// mode's stop point, and the bound of the buffer.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/sjis.h"
#include "foundation/string_table.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/pack.h"
#include "support/object_tables.h"
#include "player/player_record.h"
#include "foundation/options.h"
#include "support/saved_globals.h"

namespace {

// Runs describe_object in a buffer of exactly object_name_size bytes, the size it is called with
// no other word of. The returned string copies the text up to its terminator, so nothing refers to
// the local buffer afterwards.
std::string name_of(const object_record& o, int mode = 0) {
    char buffer[object_name_size];
    describe_object(buffer, &o, mode);
    return buffer;
}

// Object records hold their texts as 16-bit indexes into the string table, hence the cast. The
// table must exist first, which SetUp sees to.
uint16_t text_index(const char* text) { return static_cast<uint16_t>(intern_string(text)); }

// googletest builds a new fixture for each test, so kinds, artifacts, egos and races added by one
// test are not seen by the next. Tests add their rows through the helpers below, which return the
// index to store in an object.
struct ObjectNamesTest : ::testing::Test {
    object_tables tables;
    saved_globals kept{artifact_info_names, ego_info_names, race_info_names, pack_objects, player,
                       plain_descriptions, abbrev_extra, abbrev_all};
    // Stands in for the player's pack and equipment. The slots start out blank, so the bow slot is
    // empty until a test fills it.
    std::array<object_record, carried_slot_count> carried{};

    void SetUp() override {
        // Every table names into one buffer that never moves.
        tables.names.reserve(1 << 16);
        // The three name pointers below are raw pointers taken once, while the helpers keep
        // appending names afterwards. That works as long as the names of one test fit in the
        // reserved 65536 bytes; growth beyond that would move the buffer and leave the pointers
        // dangling.
        tables.publish();
        artifact_info_names = ego_info_names = race_info_names = tables.names.data();
        create_string_table();
        pack_objects = carried.data();
        // Strength, ammunition type and shots all feed into launcher and ammunition names, so each
        // test starts from a fresh player and sets just what it needs. The three options start at
        // 0 for the same reason.
        player = player_record{};
        plain_descriptions = abbrev_extra = abbrev_all = 0;
    }

    // A kind named name, showing its own flavour when it has one; aware
    // unless said otherwise.
    int kind(int tval, int sval, const char* name, const char* flavour = nullptr, bool aware = true) {
        const int k = flavour ? tables.add_flavoured_kind(tval, sval, flavour) : tables.add_kind(tval, sval);
        tables.kinds[k].name = tables.add_name(name);
        // The flavour field is itself a kind index. A kind pointing at itself shows its own
        // flavour, and 0 stands for a kind without one; a test can point it at another kind to
        // deal out a different flavour.
        tables.kinds[k].flavour = static_cast<int16_t>(flavour ? k : 0);
        tables.kinds[k].aware = aware;
        return k;
    }
    void dagger_dice(int k) {
        tables.kinds[k].dice = 1;
        tables.kinds[k].sides = 3;
    }
    // Gives an object the player has not identified: ident_known is not set here, so bonuses and
    // charges stay hidden unless the kind or the mode says otherwise. The count is stored in 8
    // bits.
    object_record make(int k, int number = 1) {
        object_record o;
        init_object_from_kind(&o, k);
        o.number = static_cast<uint8_t>(number);
        return o;
    }
    object_record known(int k, int number = 1) {
        object_record o = make(k, number);
        o.ident |= ident_known;
        return o;
    }
    // The index returned goes into an object's name1, which is 8 bits wide. Where the name lands
    // around the kind name depends on how its text begins.
    int artifact(const char* name) {
        const int a = tables.add_artifact(1000);
        tables.artifacts[a].name = tables.add_name(name);
        return a;
    }
    // The index returned goes into an object's name2, likewise 8 bits wide.
    int ego(const char* name) {
        const int e = tables.add_ego(1000);
        tables.egos[e].name = tables.add_name(name);
        return e;
    }
    // Figures, statues and skeletons name the race whose index is in their pval, so that is where
    // the tests put this index.
    int race(const char* name) {
        const int r = tables.add_race(1);
        tables.races[r].name = tables.add_name(name);
        return r;
    }
};

TEST_F(ObjectNamesTest, FlavouredClassesByAwarenessAndOptions) {
    // Each of the seven classes has its own template for kind name and flavour. The kinds begin
    // unaware, but the loop sets the aware flag itself before each group of checks.
    const int potion = kind(75, 0, "清涼", "赤い", false);
    const int scroll = kind(70, 0, "転移", "アブラカ", false);
    const int ring = kind(45, 0, "浮遊", "金の", false);
    const int amulet = kind(40, 0, "賢さ", "琥珀の", false);
    const int staff = kind(55, 0, "光", "樫の", false);
    const int wand = kind(65, 0, "石化", "銅の", false);
    const int rod = kind(66, 0, "照明", "鉄の", false);
    struct row {
        int k;
        const char* unaware;
        const char* aware;
        const char* plain;
    };
    const row rows[] = {
        {potion, "赤い薬", "清涼の赤い薬", "清涼の薬"},
        {scroll, "\"アブラカ\"と書かれた巻物", "\"アブラカ\"と書かれた転移の巻物", "転移の巻物"},
        {ring, "金の指輪", "浮遊の金の指輪", "浮遊の指輪"},
        {amulet, "琥珀のアミュレット", "賢さの琥珀のアミュレット", "賢さのアミュレット"},
        {staff, "樫のスタッフ", "光の樫のスタッフ", "光のスタッフ"},
        {wand, "銅のワンド", "石化の銅のワンド", "石化のワンド"},
        {rod, "鉄のロッド", "照明の鉄のロッド", "照明のロッド"},
    };
    for (const row& r : rows) {
        object_record o = make(r.k);
        o.ident = ident_sensed; // no note for rings and amulets
        const int tval = tables.kinds[r.k].tval;
        // These kinds leave pval at 0, so a known staff or wand reads 0 charges. Rods have no
        // charge count, and the other classes have nothing to add here.
        const char* charges = tval == 55 || tval == 65 ? " (0回分)" : "";
        tables.kinds[r.k].aware = 0;
        EXPECT_EQ(name_of(o), r.unaware);
        // Stopping after the name keeps the charges off, so one expected text serves staffs and
        // wands as well as the rest.
        EXPECT_EQ(name_of(o, describe_as_known | describe_name_only), r.plain) << "the true kind name";
        EXPECT_EQ(name_of(o, describe_no_flavour), r.unaware) << "an unaware kind keeps its flavour";
        tables.kinds[r.k].aware = 1;
        EXPECT_EQ(name_of(o), r.aware);
        EXPECT_EQ(name_of(o, describe_no_flavour | describe_name_only), r.plain);
        // The global option gives the same result as describe_no_flavour. It must go back to 0
        // before the next row, whose aware form expects the flavour.
        plain_descriptions = 1;
        EXPECT_EQ(name_of(o, describe_name_only), r.plain);
        plain_descriptions = 0;
        // Done last, because the store mark stays on the object and would turn the earlier forms
        // into the plain one.
        o.ident |= ident_store_item;
        EXPECT_EQ(name_of(o), r.plain + std::string(charges)) << "a store names it as known";
    }

    // The unaware form shows the kind's own flavour, not the one dealt to it.
    const int other = kind(75, 1, "爆裂", "青い", false);
    // The potion now shows the flavour of the second kind, so the two sources can be told apart:
    // the normal name turns blue, while describe_unaware_form still gives the potion's own red.
    tables.kinds[potion].flavour = static_cast<int16_t>(other);
    tables.kinds[potion].aware = 1;
    const object_record o = make(potion, 3);
    EXPECT_EQ(name_of(o), "3服の 清涼の青い薬");
    EXPECT_EQ(name_of(o, describe_unaware_form), "3服の 赤い薬");
    tables.kinds[potion].aware = 0;
    // A kind that has been tried but is still unaware earns a note. The note sits in the braces,
    // so describe_no_inscription removes it together with any inscription.
    tables.kinds[potion].tried = 1;
    EXPECT_EQ(name_of(o), "3服の 青い薬 {未判明}");
    EXPECT_EQ(name_of(o, describe_no_quantity | describe_no_inscription), "青い薬");
}

TEST_F(ObjectNamesTest, TheOtherClassesAndTheirTemplates) {
    const int goblin = race("小鬼");
    struct row {
        int tval;
        const char* kind_name;
        int32_t pval;
        const char* expected;
    };
    // A class without a template of its own uses the kind name as the template. In the last row
    // the first "%" becomes the whole kind name, taken literally, and the later markers add
    // nothing, which leaves the three と between them at the end. The skeleton row shows a race put
    // in front although its kind name has no "#".
    const row rows[] = {
        {1, "古びた骨", 0, "古びた骨"},
        {2, "空き瓶", 0, "空き瓶"},
        {5, "鉄の楔", 0, "鉄の楔"},
        {77, "油壺", 7500, "油壺"},
        {80, "干し肉", 1500, "干し肉"},
        {8, "#の木彫り人形", goblin, "小鬼の木彫り人形"},
        {9, "#の石像", goblin, "小鬼の石像"},
        {10, "の骸骨", goblin, "小鬼の骸骨"},
        {8, "#の木彫り人形", 999, "の木彫り人形"}, // a race outside the table names none
        {90, "[祈りの初歩]", 0, "生命の魔法書[祈りの初歩]"},
        {91, "[気の巡り]", 0, "仙術の魔法書[気の巡り]"},
        {100, "金貨", 0, "金貨"},
        {24, "何か", 0, "(なし)"},
        {0, "何か", 0, "(なし)"},
        {1, "& 古びた骨", 0, "古びた骨"}, // the article of a name is skipped
        {1, "%と#と%と#", 0, "%と#と%と#ととと"}, // the kind name goes in as it stands, each marker once
    };
    for (const row& r : rows) {
        object_record o = known(kind(r.tval, 0, r.kind_name));
        // The meaning of pval depends on the class: it is a race index for classes 8, 9 and 10,
        // while the 7500 and 1500 of the oil and the food leave no trace in the name.
        o.pval = r.pval;
        EXPECT_EQ(name_of(o), r.expected) << r.kind_name;
    }
    object_record gold = make(kind(100, 1, "銀貨"), 50);
    EXPECT_EQ(name_of(gold), "銀貨") << "gold has no count";
    object_record none{};
    EXPECT_EQ(name_of(none), "(なし)");
    // The index has to be checked before the kind table is read, since an object from damaged data
    // could carry a number like this.
    none.kind = 30000;
    EXPECT_EQ(name_of(none), "(なし)") << "a kind outside the table";
}

TEST_F(ObjectNamesTest, CountsTakeTheirClassCounterWord) {
    struct row {
        int tval;
        int number;
        const char* expected;
    };
    // Classes without a special word count with つ for small numbers and 個 from ten on: 3 gives 3つ,
    // 10 gives 10個.
    const row rows[] = {
        {16, 12, "12個"}, {16, 3, "3つ"},  {17, 2, "2本"},  {18, 5, "5本"},  {20, 2, "2本"},
        {22, 2, "2本"},   {55, 2, "2本"},  {65, 2, "2本"},  {66, 4, "4本"},  {19, 2, "2振"},
        {21, 2, "2振"},   {23, 2, "2振"},  {30, 2, "2足"},  {34, 2, "2つ"},  {35, 2, "2着"},
        {38, 2, "2着"},   {70, 9, "9巻"},  {75, 3, "3服"},  {90, 2, "2冊"},  {91, 2, "2冊"},
        {45, 10, "10個"}, {80, 99, "99個"}, {1, 1, "1つ"},
    };
    for (const row& r : rows) {
        object_record o{};
        o.tval = static_cast<uint8_t>(r.tval);
        o.number = static_cast<uint8_t>(r.number);
        char buffer[16];
        char* end = append_count_with_counter_word(buffer, buffer + sizeof buffer, &o);
        EXPECT_EQ(std::string(buffer), r.expected) << r.tval;
        // The function returns the address of the terminator, so that a caller can append the next
        // part there.
        EXPECT_EQ(end, buffer + std::strlen(buffer));
    }
    // A counter word that does not fit whole is left out.
    object_record o{};
    o.tval = 45;
    o.number = 12;
    // "12" takes two bytes, the counter word two more in Shift-JIS and the terminator one, five in
    // all. With four bytes the word is dropped whole instead of leaving its first half behind.
    char small[4];
    EXPECT_EQ(append_count_with_counter_word(small, small + sizeof small, &o), small + 2);
    EXPECT_STREQ(small, "12");
}

TEST_F(ObjectNamesTest, ArtifactEgoAndRandomNamesAroundTheBaseName) {
    const int dagger = kind(23, 3, "小刀");
    dagger_dice(dagger);
    struct row {
        const char* what;
        int name1;
        int name2;
        const char* random_name;
        const char* ego_name;
        const char* inscription;
        const char* expected;
        const char* unknown;
    };
    // The opening of an artifact's name decides its place. A name in 『』 follows the kind name, a
    // name starting with "$" replaces it, and others go in front. An ego name still goes before a
    // "$" name, as the third row shows.
    const int enclosed = artifact("『白夜』");
    const int plain = artifact("黒き");
    const int named_kind = artifact("$見習い騎士の短刀");
    const int acid = ego("酸除けの");
    const row rows[] = {
        {"artifact in 『』", enclosed, 0, nullptr, nullptr, nullptr, "★小刀『白夜』", "小刀"},
        {"artifact named before", plain, 0, nullptr, nullptr, nullptr, "★黒き小刀", "小刀"},
        {"artifact that names its kind", named_kind, acid, nullptr, nullptr, nullptr, "★酸除けの見習い騎士の短刀",
         "小刀"},
        {"random 'of'", 0, 0, "of 嵐", nullptr, nullptr, "☆嵐の小刀", "小刀"},
        {"random quoted", 0, 0, "'疾風'", nullptr, nullptr, "☆小刀『疾風』", "小刀"},
        {"random enclosed", 0, 0, "『凪』", nullptr, nullptr, "☆小刀『凪』", "小刀"},
        {"random other", 0, 0, "雷鳴の", nullptr, nullptr, "☆雷鳴の小刀", "小刀"},
        {"random, a lone quote", 0, 0, "'", nullptr, nullptr, "☆小刀『』", "小刀"},
        {"ego", 0, acid, nullptr, nullptr, nullptr, "酸除けの小刀", "小刀"},
        {"ego with its own name", 0, acid, nullptr, "『風切』", nullptr, "酸除けの小刀『風切』", "小刀"},
        {"inscribed name", 0, 0, nullptr, nullptr, "@w1#疾風", "小刀『疾風』", "小刀"},
        {"the ego's name comes before the inscription's", 0, acid, nullptr, "『風切』", "x#y", "酸除けの小刀『風切』",
         "小刀"},
        {"an artifact ignores the inscription's", enclosed, 0, nullptr, nullptr, "x#y", "★小刀『白夜』", "小刀"},
    };
    // Each object is named twice, first unidentified and then known. The first pass proves that
    // artifact, ego, random and inscribed names all stay hidden, down to the ★ or ☆ mark.
    for (const row& r : rows) {
        object_record o = make(dagger);
        o.name1 = static_cast<uint8_t>(r.name1);
        o.name2 = static_cast<uint8_t>(r.name2);
        // A row without a text leaves the field as make set it, so no random name, ego name or
        // inscription takes part.
        if (r.random_name) o.random_name = text_index(r.random_name);
        if (r.ego_name) o.ego_name = text_index(r.ego_name);
        if (r.inscription) o.inscription = text_index(r.inscription);
        EXPECT_EQ(name_of(o, describe_name_only), r.unknown) << r.what;
        o.ident |= ident_known;
        EXPECT_EQ(name_of(o, describe_name_only), r.expected) << r.what;
    }

    // The inscription before its "#" goes in braces, known or not.
    object_record o = make(dagger);
    // An inscription has two halves. What follows "#" acts as a name given by the player and shows
    // once the object is known, while "@w1" before it is a plain note that shows from the start.
    o.inscription = text_index("@w1#疾風");
    EXPECT_EQ(name_of(o), "小刀 (1d3) {@w1}");
    o.ident |= ident_known;
    EXPECT_EQ(name_of(o), "小刀『疾風』 (1d3) (+0,+0) {@w1}");
    // A string index outside the table is no text.
    o.inscription = 9999;
    o.random_name = 9998;
    EXPECT_EQ(name_of(o), "小刀 (1d3) (+0,+0)");
}

TEST_F(ObjectNamesTest, AmuletsAndRingsThatAreArtifactsNameTheirKind) {
    // This kind's name already ends in the word for ring. With INSTA_ART set and the kind aware,
    // the name stands alone without flavour or class template, so the word is not doubled.
    const int special = kind(45, 60, "王の指輪", "白金の");
    set_kind_flag(tables.kinds[special], object_flag_named("INSTA_ART"));
    const int plain_ring = kind(45, 16, "守護", "蛋白石の");
    const int crowned = artifact("『黄昏の王』");
    const int named = artifact("$見習い騎士の指輪");
    object_record o = make(special);
    o.name1 = static_cast<uint8_t>(crowned);
    EXPECT_EQ(name_of(o), "王の指輪 {未鑑定}");
    o.ident |= ident_known;
    EXPECT_EQ(name_of(o), "★王の指輪『黄昏の王』");
    tables.kinds[special].aware = 0;
    // A fresh object drops the ident_known set above, and name1 has to be set again. The object is
    // now both unidentified and of an unaware kind, so the flavour is all that shows.
    o = make(special);
    o.name1 = static_cast<uint8_t>(crowned);
    EXPECT_EQ(name_of(o), "白金の指輪") << "the kind is not aware yet";

    // An ordinary ring kind made into an artifact: its "$" name replaces kind name, flavour and
    // class word together. The check after it shows the same kind without the artifact.
    o = known(plain_ring);
    o.name1 = static_cast<uint8_t>(named);
    EXPECT_EQ(name_of(o), "★見習い騎士の指輪");
    EXPECT_EQ(name_of(make(plain_ring)), "守護の蛋白石の指輪 {未鑑定}");
}

TEST_F(ObjectNamesTest, DiceBonusesAndArmour) {
    const int dagger = kind(23, 3, "小刀");
    dagger_dice(dagger);
    const int bow = kind(19, 12, "短弓");
    const int long_bow = kind(19, 13, "長弓");
    const int boots = kind(30, 3, "革の長靴");
    tables.kinds[boots].ac = 3;
    const int ring = kind(45, 28, "命中", "古びた");
    const int sharp_ring = kind(45, 29, "痛撃", "黒ずんだ");
    // The kind's own bonus decides how a ring shows its combat bonuses. A kind with none prints
    // both, as in (+5,+0); a kind with one prints just the non-zero bonus, as in (+4).
    tables.kinds[sharp_ring].to_d = 1;
    const int amulet = kind(40, 3, "守り", "角の");
    const int cloak = kind(35, 1, "外套");

    struct row {
        const char* what;
        int k;
        int to_h, to_d, to_a;
        bool is_known;
        const char* expected;
    };
    const row rows[] = {
        {"a weapon shows its dice known or not", dagger, 3, 4, 0, false, "小刀 (1d3)"},
        {"and its bonuses once known", dagger, 3, 4, 0, true, "小刀 (1d3) (+3,+4)"},
        {"even plain ones", dagger, 0, 0, 0, true, "小刀 (1d3) (+0,+0)"},
        {"with armour", dagger, -2, 0, 5, true, "小刀 (1d3) (-2,+0) [+5]"},
        {"a bow its multiplier", bow, 0, 0, 0, false, "短弓 (x2)"},
        {"a long bow by strength", long_bow, 1, 2, 0, true, "長弓 (x2) (+1,+2)"},
        {"armour its base", boots, 0, 0, 2, false, "革の長靴 [3]"},
        {"and its bonus once known", boots, 0, 0, 2, true, "革の長靴 [3,+2]"},
        {"both combat bonuses on armour", boots, 2, 3, 0, true, "革の長靴 (+2,+3) [3,+0]"},
        {"to-hit alone", boots, 2, 0, 0, true, "革の長靴 (+2) [3,+0]"},
        {"to-dam alone", boots, 0, -3, 0, true, "革の長靴 (-3) [3,+0]"},
        {"a ring of a kind without bonuses shows both", ring, 5, 0, 0, true, "命中の古びた指輪 (+5,+0)"},
        {"a ring of a kind with one shows what it has", sharp_ring, 0, 4, 0, true, "痛撃の黒ずんだ指輪 (+4)"},
        {"armour bonus alone", amulet, 0, 0, 6, true, "守りの角のアミュレット [+6]"},
        {"armour without a base", cloak, 0, 0, 0, false, "外套 [0]"},
    };
    for (const row& r : rows) {
        object_record o = make(r.k);
        // Set after make, so the row's bonuses replace whatever the kind gave the object.
        o.to_h = static_cast<int16_t>(r.to_h);
        o.to_d = static_cast<int16_t>(r.to_d);
        o.to_a = static_cast<int16_t>(r.to_a);
        if (r.is_known) o.ident |= ident_known;
        EXPECT_EQ(name_of(o), r.expected) << r.what;
    }

    object_record o = make(long_bow);
    // The long bow's multiplier depends on the player's strength, not on the object alone: x2 at
    // the strength left by SetUp, x3 at 16.
    player.stat_use[stat_str] = 16;
    EXPECT_EQ(name_of(o), "長弓 (x3)");
    // Extra might raises the shown multiplier by one even though this bow is not identified. The
    // mask holds just the bit; the caller must pick the right flag word, here the third.
    o.extra_flags[2] |= object_flag_named("XTRA_MIGHT").mask;
    EXPECT_EQ(name_of(o), "長弓 (x4)");
    o = known(amulet);
    // SHOW_MODS brings out the hit and damage bonuses even when both are zero. The base armour set
    // below then adds its own bracket without changing them.
    o.extra_flags[2] |= object_flag_named("SHOW_MODS").mask;
    EXPECT_EQ(name_of(o), "守りの角のアミュレット (+0,+0)");
    o.ac = 2;
    EXPECT_EQ(name_of(o), "守りの角のアミュレット (+0,+0) [2,+0]");
}

TEST_F(ObjectNamesTest, AmmunitionShowsWhatTheLauncherInTheBowSlotMakesOfIt) {
    const int arrow = kind(17, 0, "木の矢");
    tables.kinds[arrow].dice = 1;
    tables.kinds[arrow].sides = 3;
    const int bolt = kind(18, 0, "鉄の太矢");
    const int bow = kind(19, 12, "短弓");
    // A reference, so the later changes to slot alter the bow the player is wearing without
    // storing it again.
    object_record& slot = carried[equipment_first_slot + 2];
    // The estimate appears only for ammunition of this type. The bolt near the end has type 18 and
    // gets none, even with a bow in the slot.
    player.ammo_tval = 17;
    // Shots are counted in hundredths, so 100 is one shot a turn and 150 is one and a half. The
    // second number of the estimate is damage per turn, the first damage per shot.
    player.shots_per_turn = 100;
    player.stat_ind[stat_str] = 18; // 133: five percent more

    object_record o = make(arrow, 20);
    EXPECT_EQ(name_of(o), "20本の 木の矢 (1d3)") << "an empty bow slot";
    slot = make(bow);
    // base 1 x 4 x 10 / 2 = 20; 105 x 2 x 20 / 1000 = 4; 100 x 4 x 100 / 10000 = 4
    EXPECT_EQ(name_of(o), "20本の 木の矢 (1d3) (4/4)");
    // The base is held in tenths, so a damage bonus of 5 adds 50 to the 20 of the dice. It must
    // not count before identification, or the estimate would give the hidden bonus away.
    o.to_d = 5;
    EXPECT_EQ(name_of(o), "20本の 木の矢 (1d3) (4/4)") << "the bonus of unknown ammunition is not counted";
    o.ident |= ident_known;
    // base 70: 105 x 2 x 70 / 1000 = 14
    EXPECT_EQ(name_of(o), "20本の 木の矢 (1d3) (+0,+5) (14/14)");
    slot.to_d = 3;
    EXPECT_EQ(name_of(o), "20本の 木の矢 (1d3) (+0,+5) (14/14)") << "nor that of an unknown bow";
    slot.ident |= ident_known;
    // base 100: 21
    EXPECT_EQ(name_of(o), "20本の 木の矢 (1d3) (+0,+5) (21/21)");
    // One more point of might lifts the multiplier from 2 to 3. Each division drops the fraction,
    // and the damage per turn is worked out from the damage already cut: 31.5 becomes 31, and 1.5
    // times 31 gives 46, not 47.
    player.extra_might = 1;
    player.shots_per_turn = 150;
    // 105 x 3 x 100 / 1000 = 31; 150 x 31 x 100 / 10000 = 46
    EXPECT_EQ(name_of(o), "20本の 木の矢 (1d3) (+0,+5) (31/46)");
    player.shots_per_turn = 0;
    EXPECT_EQ(name_of(o), "20本の 木の矢 (1d3) (+0,+5) (31/0)");
    // The base becomes 20 - 200 + 30 = -150, which is held at zero before either number is shown.
    o.to_d = -20;
    EXPECT_EQ(name_of(o), "20本の 木の矢 (1d3) (+0,-20) (0/0)") << "no negative damage";
    // The index is limited to the last entry of the strength table instead of reading past it. The
    // base is 20 from the dice plus 30 from the known bow, hence the 50 in the sum below.
    player.stat_ind[stat_str] = 999;
    o.to_d = 0;
    player.shots_per_turn = 100;
    // 153: 125 x 3 x 50 / 1000 = 18
    EXPECT_EQ(name_of(o), "20本の 木の矢 (1d3) (+0,+0) (18/18)") << "a strength index beyond the table";
    EXPECT_EQ(name_of(make(bolt)), "鉄の太矢 (0d0)") << "the bow shoots other ammunition";
    EXPECT_EQ(name_of(o, describe_name_only), "20本の 木の矢");
}

TEST_F(ObjectNamesTest, ChargesTimeoutsPowersAndLights) {
    const int staff = kind(55, 4, "転移", "樫の");
    const int wand = kind(65, 0, "石化", "銅の");
    const int rod = kind(66, 0, "照明", "鉄の");
    // The recharge time of one rod. The number charging is the timeout divided by it, rounded up
    // and held to the stack: 25 gives 3 of four rods, 1000 gives all 4.
    tables.kinds[rod].pval = 10;
    // This kind keeps a pval of 0, which must not become a divisor. Its timeout counts as if each
    // rod took one turn, so 2 means two rods charging.
    const int idle_rod = kind(66, 1, "探知", "錫の");
    const int torch = kind(39, 0, "松明");
    const int lantern = kind(39, 1, "角灯");
    const int orb = kind(39, 3, "光の宝珠");
    const int ring = kind(45, 0, "速さ", "金の");
    tables.kinds[ring].flags1 = object_flag_named("SPEED").mask;
    const int amulet = kind(40, 0, "知恵", "琥珀の");

    struct row {
        const char* what;
        object_record o;
        const char* expected;
    };
    // Takes and returns the object by value, so every row gets its own copy and can start from the
    // same helpers.
    auto with = [](object_record o, int32_t pval, int32_t timeout) {
        o.pval = pval;
        o.timeout = timeout;
        return o;
    };
    object_record lit = known(torch);
    // The fuel of the torch and the lantern is read from xtra3, not from pval or timeout.
    lit.xtra3 = 2500;
    object_record lamp = known(lantern);
    lamp.xtra3 = 7500;
    object_record hidden = with(known(ring), 5, 0);
    // HIDE_TYPE takes away the word for the power but leaves the number.
    hidden.extra_flags[2] |= object_flag_named("HIDE_TYPE").mask;
    object_record stealthy = with(known(amulet), 2, 0);
    // Stealth and infravision each have a word, but one is printed; strength has none and is
    // passed over. The result is the stealth word, whatever the strength flag adds.
    stealthy.extra_flags[0] |= object_flag_named("STR").mask | object_flag_named("STEALTH").mask |
                               object_flag_named("INFRA").mask;
    object_record strong = with(known(amulet), 1, 0);
    strong.extra_flags[0] |= object_flag_named("STR").mask;
    const row rows[] = {
        {"a staff's charges", with(known(staff), 5, 0), "転移の樫のスタッフ (5回分)"},
        {"a stack of staffs", with(known(staff, 2), 5, 0), "2本の 転移の樫のスタッフ (2x 5回分)"},
        {"unknown charges", with(make(staff), 5, 0), "転移の樫のスタッフ"},
        {"a wand's", with(known(wand, 3), 12, 0), "3本の 石化の銅のワンド (12回分)"},
        {"a charging rod", with(make(rod), 0, 5), "照明の鉄のロッド(充填中)"},
        {"four rods, three charging", with(make(rod, 4), 0, 25), "4本の 照明の鉄のロッド (3本 充填中)"},
        {"no more than the stack", with(make(rod, 4), 0, 1000), "4本の 照明の鉄のロッド (4本 充填中)"},
        {"a kind without a recharge time", with(make(idle_rod, 4), 0, 2), "4本の 探知の錫のロッド (2本 充填中)"},
        {"a ready rod", with(make(rod), 0, 0), "照明の鉄のロッド"},
        {"a torch's fuel", lit, "松明(2500ターンの寿命)"},
        {"a lantern's", lamp, "角灯(7500ターンの寿命)"},
        {"an activation recharging", with(known(orb), 0, 30), "光の宝珠(充填中)"},
        {"speed", with(known(ring), 5, 0), "速さの金の指輪 (+5加速)"},
        {"speed without its word", hidden, "速さの金の指輪 (+5)"},
        {"the first word that applies", stealthy, "知恵の琥珀のアミュレット (+2隠密)"},
        {"a stat has no word", strong, "知恵の琥珀のアミュレット (+1)"},
        {"negative", with(known(ring), -3, 0), "速さの金の指輪 (-3加速)"},
        {"unknown powers", with(make(ring), 5, 0), "速さの金の指輪 {未鑑定}"},
    };
    for (const row& r : rows) {
        // Kinds of rods and lights count as known once aware, which is why a rod straight from
        // make still shows its charging state. Staffs, wands, rings and amulets need ident_known.
        // The flag belongs to the kind, so it is set again for each row.
        tables.kinds[r.o.kind].aware_means_known = r.o.tval == 66 || r.o.tval == 39;
        EXPECT_EQ(name_of(r.o), r.expected) << r.what;
    }
    EXPECT_EQ(name_of(with(known(staff), 5, 0), describe_name_and_bonuses), "転移の樫のスタッフ")
        << "charges come after the stop for bonuses";
    EXPECT_EQ(name_of(with(known(staff), 5, 0), describe_no_inscription), "転移の樫のスタッフ (5回分)");
}

TEST_F(ObjectNamesTest, ChestStatesByTheirTrapSets) {
    const int chest = kind(7, 1, "小さな木の宝箱");
    struct row {
        int32_t pval;
        const char* state;
    };
    // The sign tells locked from opened, and the size picks the trap set. A positive value with
    // traps names them, as with 1; the negative of a set with traps reads disarmed, as with -1.
    // Set 6 has no traps, so it reads locked or unlocked by sign. INT32_MIN is there because its
    // negative does not fit in 32 bits.
    const row rows[] = {
        {0, "(空)"},         {-1, "(解除済)"},     {-6, "(非施錠)"},         {6, "(施錠)"},
        {2, "(毒針)"},       {3, "(毒針)"},        {1, "(ガス・トラップ)"},   {19, "(ガス・トラップ)"},
        {25, "(爆発装置)"},  {15, "(召喚のルーン)"}, {12, "(マルチ・トラップ)"}, {63, "(マルチ・トラップ)"},
        // A trap set beyond the table (a damaged file) holds no traps.
        {64, "(施錠)"},      {-64, "(非施錠)"},    {INT32_MIN, "(非施錠)"},  {INT32_MAX, "(施錠)"},
    };
    for (const row& r : rows) {
        object_record o = make(chest);
        o.pval = r.pval;
        EXPECT_EQ(name_of(o), "小さな木の宝箱") << "an unknown chest tells nothing";
        o.ident |= ident_known;
        // The state follows the name with no space between, unlike the bonuses of weapons and
        // armour.
        EXPECT_EQ(name_of(o), std::string("小さな木の宝箱") + r.state) << r.pval;
        EXPECT_EQ(name_of(o, describe_name_only), "小さな木の宝箱");
    }
}

TEST_F(ObjectNamesTest, NotesAndDiscountInBraces) {
    const int dagger = kind(23, 3, "小刀");
    dagger_dice(dagger);
    const int ring = kind(45, 0, "浮遊", "金の");
    const int wand = kind(65, 0, "石化", "銅の", false);
    const int light = kind(39, 2, "輝石のカンテラ");
    const int figure = kind(8, 0, "#の木彫り人形");
    struct row {
        const char* what;
        int k;
        uint8_t ident;
        uint8_t feeling;
        uint8_t discount;
        const char* expected;
    };
    // One note at most comes from the object's condition: a feeling wins over a curse, and a curse
    // needs the object sensed or known. The discount is separate and joins it after a comma. A
    // feeling number with no word gives no note, and then no braces either.
    const row rows[] = {
        {"feeling", dagger, ident_sensed, feeling_average, 0, "小刀 (1d3) {並}"},
        {"no magic", dagger, ident_sensed, feeling_no_magic, 0, "小刀 (1d3) {no magic}"},
        {"a feeling beyond the words", dagger, ident_sensed, 99, 0, "小刀 (1d3)"},
        {"a known curse", dagger, ident_known | ident_cursed, 0, 0, "小刀 (1d3) (+0,+0) {呪われている}"},
        {"a sensed curse", dagger, ident_sensed | ident_cursed, 0, 0, "小刀 (1d3) {呪われている}"},
        {"a curse not yet felt", dagger, ident_cursed, 0, 0, "小刀 (1d3)"},
        {"a feeling goes first", dagger, ident_sensed | ident_cursed, feeling_terrible, 0, "小刀 (1d3) {恐ろしい}"},
        {"an aware ring not identified", ring, 0, 0, 0, "浮遊の金の指輪 {未鑑定}"},
        {"a light", light, 0, 0, 0, "輝石のカンテラ {未鑑定}"},
        {"a figure", figure, 0, 0, 0, "の木彫り人形 {未鑑定}"},
        {"an empty wand", wand, ident_empty, 0, 0, "銅のワンド {空}"},
        {"discount", dagger, 0, 0, 25, "小刀 (1d3) {25%引き}"},
        {"discount after a feeling", dagger, ident_sensed, feeling_good, 40, "小刀 (1d3) {上質, 40%引き}"},
    };
    for (const row& r : rows) {
        object_record o = make(r.k);
        o.ident = r.ident;
        o.feeling = r.feeling;
        o.discount = r.discount;
        EXPECT_EQ(name_of(o), r.expected) << r.what;
        // The expected text without notes is the row's text up to " {". Where a row has no braces,
        // find gives npos and substr keeps the whole string, so those rows need no special case.
        EXPECT_EQ(name_of(o, describe_no_inscription), std::string(r.expected).substr(0, std::string(r.expected).find(" {")))
            << r.what;
    }
    // Set after the loop, so the empty wand above is checked on a kind that has not been tried.
    tables.kinds[wand].tried = 1;
    EXPECT_EQ(name_of(make(wand)), "銅のワンド {未判明}");
}

// An object with every kind of ability beyond its kind's.
struct AbilityTextTest : ObjectNamesTest {
    int dagger = 0;
    object_record o{};

    void SetUp() override {
        // The base part must run first: the kind and the flags below go into the tables it
        // publishes.
        ObjectNamesTest::SetUp();
        dagger = kind(23, 3, "小刀");
        dagger_dice(dagger);
        // This flag sits on the kind and not on the object, so it shows up only when the kind's
        // own abilities are asked for as well.
        tables.kinds[dagger].flags1 = object_flag_named("SLAY_ORC").mask; // the base's own
        o = known(dagger);
        // The ability text needs this mark on top of ident_known; without it a "%" in an
        // inscription stays as typed.
        o.ident |= ident_full;
        o.pval = 2;
        // The list holds pairs where one flag covers another. Immunity to fire hides resistance to
        // fire, and in kanji the stronger dragon slayer hides the weaker one, so neither lesser
        // sign appears in the expected texts.
        for (const char* flag : {"SPEED", "STR", "IM_FIRE", "RES_FIRE", "RES_COLD", "RES_POIS", "FREE_ACT", "TELEPORT",
                                 "SH_FIRE", "BRAND_COLD", "SLAY_EVIL", "KILL_DRAGON", "SLAY_DRAGON", "SUST_STR",
                                 "ACTIVATE"})
            set_by_name(o, flag);
    }
    static void set_by_name(object_record& o, const char* flag) {
        const flag_position at = find_flag_name(object_flag_names, flag);
        // A name not found gives a negative row, which would index before the flag words. ASSERT
        // leaves this helper only, so the test calling it goes on after the failure.
        ASSERT_GE(at.row, 0) << flag;
        o.extra_flags[at.row] |= 1u << at.bit;
    }
    std::string abbreviation(const object_record& of, bool kanji, bool all, bool marks) {
        char buffer[300];
        char* end = ability_abbreviation(buffer, buffer + sizeof buffer, &of, kanji, all, marks);
        // Checked on every call, since the caller appends after the returned end.
        EXPECT_EQ(end, buffer + std::strlen(buffer));
        return buffer;
    }
};

TEST_F(AbilityTextTest, GroupsMarkersAndSeparators) {
    // Each group opens with its own sign, such as "*" for immunities, "/" for slays and "(" for
    // sustained stats. With marks, teleport also adds "." and an activation "!!". The English form
    // drops the "+" and "r" and parts those groups with ";".
    EXPECT_EQ(abbreviation(o, true, false, false), "+速腕*炎r冷毒;麻瞬[炎|凍/邪龍(腕");
    EXPECT_EQ(abbreviation(o, true, false, true), "+速腕*炎r冷毒;麻瞬[炎|凍/邪龍.(腕!!");
    EXPECT_EQ(abbreviation(o, false, false, false), "SpSt;*Fi;CoPo;FaTe[F|Co/*DD(St");
    EXPECT_EQ(abbreviation(o, true, true, false), "+速腕*炎r冷毒;麻瞬[炎|凍/邪龍オ(腕") << "the base's own too";

    struct row {
        // The array behind each list lives as long as rows does, because the rows are initialised
        // in place. A list copied out of here must not be used after rows is gone.
        std::initializer_list<const char*> flags;
        const char* kanji;
        const char* english;
    };
    // A ";" goes between groups and not in front of the first: reflection alone is 反, but after a
    // resistance it is ;反. A permanent curse also hides the heavy one.
    const row rows[] = {
        {{"IM_ACID"}, "*酸", "*Ac"},
        {{"RES_ACID", "RES_DISEN"}, "r酸劣", "AcDi"},
        {{"RES_ACID", "REFLECT"}, "r酸;反", "Ac;Rf"},
        {{"REFLECT"}, "反", "Rf"},
        {{"STR", "REFLECT"}, "+腕;反", "St;Rf"},
        {{"STR", "RES_FEAR", "HOLD_LIFE"}, "+腕r恐;経", "St;Fe;Hl"},
        {{"PERMA_CURSE", "HEAVY_CURSE"}, "永呪", "Pc"},
        {{"HEAVY_CURSE"}, "呪", "Cu"},
        {{"SLAY_DRAGON"}, "/竜", "/D"},
        {{"DEC_MANA", "OLD_CURSE", "NO_TELE"}, "魔力忌[瞬", "MaOc[T"},
        {{"TELEPORT"}, "瞬.", "Te."},
        {{"ACTIVATE"}, "!!", "!!"},
        {{}, "", ""},
    };
    for (const row& r : rows) {
        object_record plain = known(dagger);
        plain.ident |= ident_full;
        for (const char* flag : r.flags) set_by_name(plain, flag);
        // An empty list has no first element to read, so the message names that row "none".
        EXPECT_EQ(abbreviation(plain, true, false, true), r.kanji) << (r.flags.size() ? *r.flags.begin() : "none");
        EXPECT_EQ(abbreviation(plain, false, false, true), r.english);
    }

    // One group alone.
    uint32_t words[3] = {object_flag_named("SLAY_ORC").mask | object_flag_named("SLAY_HUMAN").mask, 0, 0};
    char buffer[32];
    char* end = append_flag_abbreviations(flag_abbreviation_groups[abbreviation_slay], words, true, buffer,
                                          buffer + sizeof buffer);
    EXPECT_STREQ(buffer, "オ人");
    EXPECT_EQ(end, buffer + 4);
    append_flag_abbreviations(flag_abbreviation_groups[abbreviation_slay], words, false, buffer, buffer + sizeof buffer);
    EXPECT_STREQ(buffer, "oh");
}

TEST_F(AbilityTextTest, TheAbilityTextAndInscriptionInBraces) {
    const std::string base = "小刀 (1d3) (+0,+0) (+2加速)";
    EXPECT_EQ(name_of(o), base) << "the options are off";
    // The first option shows what the object has beyond its kind, and the second adds the kind's
    // own, here オ for orcs. The second works alone too, as the third check shows.
    abbrev_extra = 1;
    EXPECT_EQ(name_of(o), base + " {+速腕*炎r冷毒;麻瞬[炎|凍/邪龍(腕}");
    abbrev_all = 1;
    EXPECT_EQ(name_of(o), base + " {+速腕*炎r冷毒;麻瞬[炎|凍/邪龍オ(腕}");
    abbrev_extra = 0;
    EXPECT_EQ(name_of(o), base + " {+速腕*炎r冷毒;麻瞬[炎|凍/邪龍オ(腕}");
    abbrev_all = 0;
    abbrev_extra = 1;

    // A name from the inscription goes between the kind name and the dice, so those rows cannot be
    // built from base and join the two parts around it.
    const std::string tail = " (1d3) (+0,+0) (+2加速)";
    struct row {
        const char* inscription;
        uint8_t ident;
        std::string expected;
    };
    // A "%" in the inscription takes the place of the automatic text and adds the marks. "%%" asks
    // for English and a following "all" for the kind's own abilities. After "#" a "%" is part of
    // the name and stays as it is.
    const row rows[] = {
        {"予備", ident_full, base + " {+速腕*炎r冷毒;麻瞬[炎|凍/邪龍(腕, 予備}"},
        {"@w1#疾風", ident_full, "小刀『疾風』" + tail + " {+速腕*炎r冷毒;麻瞬[炎|凍/邪龍(腕, @w1}"},
        {"<%>", ident_full, base + " {<+速腕*炎r冷毒;麻瞬[炎|凍/邪龍.(腕!!>}"},
        {"<%%>", ident_full, base + " {<SpSt;*Fi;CoPo;FaTe[F|Co/*DD.(St!!>}"},
        {"<%all>", ident_full, base + " {<+速腕*炎r冷毒;麻瞬[炎|凍/邪龍オ.(腕!!>}"},
        {"<%%all>", ident_full, base + " {<SpSt;*Fi;CoPo;FaTe[F|Co/*DDo.(St!!>}"},
        {"<%>#a%b", ident_full, "小刀『a%b』" + tail + " {<+速腕*炎r冷毒;麻瞬[炎|凍/邪龍.(腕!!>}"},
        {"<%>", 0, base + " {<%>}"}, // not fully known: no ability text at all
    };
    for (const row& r : rows) {
        object_record with = o;
        // Assigned, not added, so the last row really loses the ident_full that o carries from
        // SetUp.
        with.ident = static_cast<uint8_t>(ident_known | r.ident);
        with.inscription = text_index(r.inscription);
        EXPECT_EQ(name_of(with), r.expected) << r.inscription;
    }

    // A lone "%" with nothing beyond the base becomes a blank.
    object_record plain = known(dagger);
    plain.ident |= ident_full;
    plain.inscription = text_index("%");
    EXPECT_EQ(name_of(plain), "小刀 (1d3) (+0,+0) { }");
    // The two signs form one English marker, so they leave one blank, not two.
    plain.inscription = text_index("a%%b");
    EXPECT_EQ(name_of(plain), "小刀 (1d3) (+0,+0) {a b}");

    // Past 160 bytes a "%" is dropped and what follows it stays as text.
    const std::string long_text(165, 'x');
    plain.extra_flags[0] = object_flag_named("STR").mask;
    plain.inscription = text_index((long_text + "%all").c_str());
    char expanded[400];
    expand_inscription(expanded, sizeof expanded, &plain);
    EXPECT_EQ(std::string(expanded), long_text + "all");
    plain.inscription = text_index("%x%");
    expand_inscription(expanded, sizeof expanded, &plain);
    EXPECT_STREQ(expanded, "+腕x+腕");
    // Four bytes are just enough for "+", one two-byte character and the terminator, so the rest
    // of the text is cut.
    expand_inscription(expanded, 4, &plain);
    EXPECT_STREQ(expanded, "+腕") << "bounded by its buffer";
    plain.inscription = 0;
    expand_inscription(expanded, sizeof expanded, &plain);
    EXPECT_STREQ(expanded, "");
}

TEST_F(ObjectNamesTest, EachModeStopsWhereItSays) {
    const int boots = kind(30, 3, "革の長靴");
    tables.kinds[boots].ac = 3;
    const int acid = ego("酸除けの");
    // Known, with a feeling and an inscription, so that every stage of the name has something to
    // show and each stop point leaves a visible gap.
    object_record o = known(boots, 2);
    o.ac = 3;
    o.to_a = 2;
    o.name2 = static_cast<uint8_t>(acid);
    o.feeling = feeling_excellent;
    o.inscription = text_index("予備");
    const int wand = kind(65, 0, "石化", "銅の", false);
    object_record w = make(wand, 2);
    // The 7 charges stay hidden while the wand is unidentified. With describe_as_known they
    // appear, the true name replaces the flavour, and the object itself is not changed.
    w.pval = 7;
    w.inscription = text_index("!k");
    struct row {
        const object_record* of;
        int mode;
        const char* expected;
    };
    // Where two stop points are given together, the earlier one wins: name only with name and
    // bonuses ends after the name.
    const row rows[] = {
        {&o, 0, "2足の 酸除けの革の長靴 [3,+2] {高級品, 予備}"},
        {&o, describe_name_only, "2足の 酸除けの革の長靴"},
        {&o, describe_name_only | describe_no_quantity, "酸除けの革の長靴"},
        {&o, describe_name_and_bonuses, "2足の 酸除けの革の長靴 [3,+2]"},
        {&o, describe_no_inscription, "2足の 酸除けの革の長靴 [3,+2]"},
        {&o, describe_no_quantity, "酸除けの革の長靴 [3,+2] {高級品, 予備}"},
        {&o, describe_name_only | describe_name_and_bonuses, "2足の 酸除けの革の長靴"},
        {&w, 0, "2本の 銅のワンド {!k}"},
        {&w, describe_as_known, "2本の 石化のワンド (7回分) {!k}"},
        {&w, describe_as_known | describe_name_only, "2本の 石化のワンド"},
        {&w, describe_as_known | describe_name_only | describe_no_quantity, "石化のワンド"},
        {&w, describe_as_known | describe_name_and_bonuses, "2本の 石化のワンド"},
        {&w, describe_as_known | describe_no_inscription, "2本の 石化のワンド (7回分)"},
        {&w, 0x10, "2本の 銅のワンド {!k}"}, // no meaning
        {&w, describe_no_flavour | 0x10 | describe_no_quantity, "銅のワンド {!k}"},
        {&w, describe_unaware_form, "2本の 銅のワンド {!k}"},
    };
    for (const row& r : rows) EXPECT_EQ(name_of(*r.of, r.mode), r.expected) << std::hex << r.mode;

    tables.kinds[wand].aware = 1;
    // With kind and object both known, describe_unaware_form must hide the true name and the
    // charges again, while the player's own inscription stays.
    w.ident |= ident_known;
    EXPECT_EQ(name_of(w), "2本の 石化の銅のワンド (7回分) {!k}");
    EXPECT_EQ(name_of(w, describe_no_flavour | 0x10 | describe_no_quantity), "石化のワンド (7回分) {!k}");
    EXPECT_EQ(name_of(w, describe_no_flavour | 0x10 | describe_no_quantity | describe_name_only), "石化のワンド");
    EXPECT_EQ(name_of(w, describe_unaware_form), "2本の 銅のワンド {!k}") << "unaware and unknown";
}

// A long text from data or the player is cut at 159 bytes on a character
// boundary, and nothing is written past the buffer.
TEST_F(ObjectNamesTest, LongNamesAreCutWholeWithinTheBuffer) {
    // Each character is two bytes, so this is 240 bytes, well past the 159 that a name may hold.
    std::string pairs;
    for (int i = 0; i < 120; ++i) pairs += "あ";
    const int dagger = kind(23, 3, ("x" + pairs).c_str()); // odd: the cut falls inside a pair
    const int even = kind(1, 0, pairs.c_str());
    // The last byte would start a pair that never comes. It has to be dropped, not joined with
    // whatever follows it.
    const int broken = kind(1, 1, "骨\x82"); // ends in a lead byte
    const int long_artifact = artifact(("『" + pairs + "』").c_str());
    const int long_ego = ego(pairs.c_str());
    const int race_kind = kind(8, 0, "#の像");
    const int long_race = race((pairs + pairs).c_str());
    struct row {
        const char* what;
        object_record o;
        size_t length;
    };
    object_record artifact_dagger = known(dagger);
    artifact_dagger.name1 = static_cast<uint8_t>(long_artifact);
    object_record ego_dagger = known(dagger, 5);
    ego_dagger.name2 = static_cast<uint8_t>(long_ego);
    object_record inscribed = known(kind(1, 2, "骨"));
    inscribed.inscription = text_index(("a" + pairs + pairs).c_str());
    inscribed.ident |= ident_full;
    object_record figure = known(race_kind);
    figure.pval = long_race;
    // The length depends on the bytes before the pairs. An odd start fills all 159 bytes: "x" and
    // 79 pairs. An even start, like the six bytes of a count of five, stops at 158, since another
    // pair would need a byte too many.
    const row rows[] = {
        {"kind name", known(dagger), 159},       {"even", known(even), 158},
        {"artifact name", artifact_dagger, 159}, {"ego name", ego_dagger, 158},
        {"inscription", inscribed, 159},         {"race name", figure, 158},
    };
    for (const row& r : rows) {
        // describe_object is not told the size of its buffer. The 40 extra bytes hold a pattern
        // that the loop below checks, so a write past object_name_size shows up without harming
        // other memory.
        char buffer[object_name_size + 40];
        std::memset(buffer, '@', sizeof buffer);
        describe_object(buffer, &r.o, 0);
        EXPECT_EQ(std::strlen(buffer), r.length) << r.what;
        for (size_t i = object_name_size; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '@') << r.what;
        // Character boundaries in Shift-JIS can be found only from the start, because a second
        // byte may look like a first one. The walk steps one byte where the length comes back as
        // 0, so that it cannot stand still.
        const char* p = buffer;
        while (*p) p += sjis_char_length(p) ? sjis_char_length(p) : 1;
        EXPECT_EQ(p, buffer + r.length) << r.what << ": no half pair at the end";
    }
    EXPECT_EQ(name_of(known(broken)), "骨");
}

}  // namespace
