// The names of objects made from the shipped kinds, artifacts, egos and
// races, exactly as the game shows them.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/string_table.h"
#include "lib/started_lib.h"
#include "objects/flavours.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/pack.h"
#include "player/player_record.h"
#include "support/saved_globals.h"

namespace {

// Checks the Japanese text that describe_object gives for hand-made objects. Each test lists rows
// of a label, a function that makes an object, a mode and the expected name; expect_names makes,
// names and compares them one after another. Awareness and the display options are global, so a
// row that changes them also changes the rows after it, and the order of rows matters. The fixture
// gives the tests an empty pack and a blank player, and puts the kind table back afterwards.
struct ShippedNames : ::testing::Test {
    static void SetUpTestSuite() { started_lib::get(); }
    // kind_info_array is not in this list; its entries are saved in shipped_kinds and copied back
    // by TearDown.
    saved_globals kept{flavour_seed, random_state, lcg_mode, lcg_state, pack_objects, player,
                       plain_descriptions, abbrev_extra, abbrev_all};
    std::vector<kind_info> shipped_kinds;
    // Stands in for the pack, all slots empty, so no launcher is worn until a test puts one there.
    std::array<object_record, carried_slot_count> carried{};

    void SetUp() override {
        // Copied before the flavours are assigned and changed, so that TearDown brings back the
        // kinds as they were before this test.
        shipped_kinds.assign(kind_info_array, kind_info_array + kind_info_count);
        flavour_seed = 4242;
        assign_object_flavours();
        // Each kind shows its own flavour, so that the names below are the data's.
        for (int k = 1; k < kind_info_count; ++k)
            if (kind_info_array[k].flavour) kind_info_array[k].flavour = static_cast<int16_t>(k);
        pack_objects = carried.data();
        player = player_record{};
        // Options that change the text start switched off; rows that need one set it themselves.
        plain_descriptions = abbrev_extra = abbrev_all = 0;
    }
    // Copies the entries back into the same array, so pointers to it stay valid.
    void TearDown() override { std::copy(shipped_kinds.begin(), shipped_kinds.end(), kind_info_array); }

    static object_record of(int kind, int number = 1, uint8_t ident = 0) {
        object_record o;
        init_object_from_kind(&o, kind);
        // number is a byte, so counts in the rows must stay below 256.
        o.number = static_cast<uint8_t>(number);
        o.ident |= ident;
        return o;
    }
    static object_record known(int kind, int number = 1) { return of(kind, number, ident_known); }
    // This helper and the next two take and return the object by value, so that they can be nested
    // around of() or known() within a row.
    static object_record with_bonuses(object_record o, int to_h, int to_d, int to_a = 0) {
        o.to_h = static_cast<int16_t>(to_h);
        o.to_d = static_cast<int16_t>(to_d);
        o.to_a = static_cast<int16_t>(to_a);
        return o;
    }
    // Replaces the pval the kind came with. What it means depends on the class: charges, a bonus,
    // a trap or a race.
    static object_record with_pval(object_record o, int32_t pval, int32_t timeout = 0) {
        o.pval = pval;
        o.timeout = timeout;
        return o;
    }
    static object_record inscribed(object_record o, const char* text) {
        // The object holds only the number of the interned text, not the text itself.
        o.inscription = static_cast<uint16_t>(intern_string(text));
        return o;
    }
    // Awareness belongs to the kind, not the object, so this holds for each later object of the
    // kind until the test ends.
    static void set_aware(int kind, bool aware) { kind_info_array[kind].aware = aware; }
    // Returns a std::string, so the text is copied out before the local buffer goes away.
    static std::string name_of(const object_record& o, int mode = 0) {
        char buffer[object_name_size];
        describe_object(buffer, &o, mode);
        return buffer;
    }

    // make is a function and not a finished object because many rows also change awareness or an
    // option, and that must happen just before their own name is built, not when the table is.
    struct row {
        const char* what;
        std::function<object_record()> make;
        int mode;
        std::string expected;
    };
    static void expect_names(const std::vector<row>& rows) {
        // Goes on after a mismatch, so one run shows each wrong name together with its label.
        for (const row& r : rows) EXPECT_EQ(name_of(r.make(), r.mode), r.expected) << r.what;
    }
};

// Kinds by their k_info numbers.
constexpr int bone = 1, wedge = 27, wooden_chest = 28, figurine = 34, skeleton = 45, arrow = 51, short_bow = 59,
              long_bow = 60, heavy_crossbow = 62, dagger = 111, boots = 135, cloak = 164, crown = 151, torch = 196,
              orb = 199, ember = 201, slow_digestion = 202, feather_ring = 227, guard_ring = 241, dex_ring = 251,
              accuracy_ring = 253, kings_ring = 268, teleport_staff = 271, heal_monster_wand = 294,
              trap_rod = 316, phase_scroll = 340, cure_potion = 381, jerky = 412, life_book = 420, way_book = 424,
              gold = 8;
// Artifacts, egos and races by their numbers.
constexpr uint8_t white_night = 1, emberstone = 3, twilight_king = 13, squire_ring = 114;
constexpr uint8_t acid_ward = 1, majesty = 20;
// Figurines and skeletons carry this number in pval, and the name of the race goes in front of
// theirs.
constexpr int porter = 3;

// A single object shows no count, and the counter word follows the class: 3つ for bones, 12個 for
// food, 2冊 for books. Figurines and chests keep what is in pval hidden until known: a chest with
// pval 2 shows its needle trap only then, and one with 0 shows as empty.
TEST_F(ShippedNames, PlainClassesCountsAndTemplates) {
    expect_names({
        {"plain", [] { return of(bone); }, 0, "古びた骨"},
        {"three", [] { return of(bone, 3); }, 0, "3つの 古びた骨"},
        {"food by the dozen", [] { return of(jerky, 12); }, 0, "12個の 干し肉"},
        {"a wedge", [] { return of(wedge, 5); }, 0, "5つの 鉄の楔"},
        {"gold", [] { return of(gold); }, 0, "金貨"},
        {"a figurine", [] { return with_pval(known(figurine), porter); }, 0, "酔いどれの荷運びの木彫り人形"},
        {"not yet looked at", [] { return with_pval(of(figurine), porter); }, 0,
         "酔いどれの荷運びの木彫り人形 {未鑑定}"},
        {"a skeleton", [] { return with_pval(of(skeleton), porter); }, 0, "酔いどれの荷運びの骸骨"},
        {"a book", [] { return of(life_book); }, 0, "生命の魔法書[祈りの初歩]"},
        {"two books", [] { return of(way_book, 2); }, 0, "2冊の 仙術の魔法書[気の巡り]"},
        {"a trapped chest", [] { return with_pval(known(wooden_chest), 2); }, 0, "小さな木の宝箱(毒針)"},
        {"an empty chest", [] { return with_pval(known(wooden_chest), 0); }, 0, "小さな木の宝箱(空)"},
        {"a chest not looked at", [] { return with_pval(of(wooden_chest), 2); }, 0, "小さな木の宝箱"},
        {"a torch's fuel", [] {
             // The turns of light left come from xtra3, and they show although the torch is not
             // identified.
             object_record o = of(torch);
             o.xtra3 = 4000;
             return o;
         }, 0, "松明(4000ターンの寿命)"},
    });
}

TEST_F(ShippedNames, FlavouredKindsUnknownAndKnown) {
    // The title on the scroll is read at run time rather than written out, and the rows build
    // their expected text around it.
    const std::string title = flavour_text_of_kind(phase_scroll);
    // An empty title would leave the scroll rows with nothing but quotes to compare.
    ASSERT_FALSE(title.empty());
    // The rows build on each other. The potion goes from unaware to tried to aware, and
    // plain_descriptions is switched on for one row and off in the next. Once a kind is aware, its
    // own name joins the flavour; the plain form drops the flavour instead. A stack of staffs
    // shows 2x 8回分, and three rods with a shared timeout of 60 show how many are still charging,
    // here 2.
    expect_names({
        {"an unknown potion", [] { set_aware(cure_potion, false); return of(cure_potion); }, 0, "赤い薬"},
        {"tried", [] {
             // Tried but not aware adds the note 未判明; the next row makes the kind aware and the
             // note goes.
             kind_info_array[cure_potion].tried = 1;
             return of(cure_potion);
         }, 0, "赤い薬 {未判明}"},
        {"aware", [] { set_aware(cure_potion, true); return of(cure_potion); }, 0, "清涼の赤い薬"},
        {"plainly", [] { plain_descriptions = 1; return of(cure_potion, 3); }, 0, "3服の 清涼の薬"},
        {"an unknown scroll", [] { plain_descriptions = 0; return of(phase_scroll); }, 0,
         "\"" + title + "\"と書かれた巻物"},
        {"its true name", [] { return of(phase_scroll); }, describe_as_known | describe_name_only, "小転移の巻物"},
        {"a read one", [] { set_aware(phase_scroll, true); return of(phase_scroll, 2); }, 0,
         "2巻の \"" + title + "\"と書かれた小転移の巻物"},
        {"an unknown ring", [] { return of(feather_ring); }, 0, "金の指輪"},
        {"an aware ring", [] { set_aware(feather_ring, true); return of(feather_ring); }, 0,
         "浮遊の金の指輪 {未鑑定}"},
        {"identified", [] { return known(feather_ring); }, 0, "浮遊の金の指輪"},
        {"a ring of dexterity", [] { set_aware(dex_ring, true); return with_pval(known(dex_ring), 3); }, 0,
         "器用の蛇を象った指輪 (+3)"},
        {"a ring of accuracy", [] { set_aware(accuracy_ring, true); return with_bonuses(known(accuracy_ring), 6, 0); },
         0, "命中の古びた指輪 (+6,+0)"},
        {"an unknown amulet", [] { return of(slow_digestion); }, 0, "琥珀のアミュレット"},
        {"known", [] { set_aware(slow_digestion, true); return known(slow_digestion); }, 0,
         "空腹知らずの琥珀のアミュレット"},
        {"an unknown staff", [] { return with_pval(of(teleport_staff), 8); }, 0, "樫のスタッフ"},
        {"its charges", [] { set_aware(teleport_staff, true); return with_pval(known(teleport_staff), 8); }, 0,
         "転移の樫のスタッフ (8回分)"},
        {"two staffs", [] { return with_pval(known(teleport_staff, 2), 8); }, 0,
         "2本の 転移の樫のスタッフ (2x 8回分)"},
        {"a wand known empty", [] { return of(heal_monster_wand, 1, ident_empty); }, 0, "銅のワンド {空}"},
        {"its charges", [] { set_aware(heal_monster_wand, true); return with_pval(known(heal_monster_wand), 10); }, 0,
         "怪物回復の銅のワンド (10回分)"},
        {"a charging rod", [] { set_aware(trap_rod, true); return with_pval(of(trap_rod), 0, 30); }, 0,
         "罠感知の鉄のロッド(充填中)"},
        {"rods charging in turn", [] { return with_pval(of(trap_rod, 3), 0, 60); }, 0,
         "3本の 罠感知の鉄のロッド (2本 充填中)"},
    });
}

TEST_F(ShippedNames, WeaponsArmourAndTheLauncher) {
    // The fixture leaves the player's stats at zero, so strength is set here for the long bow row,
    // whose multiplier of x3 goes by it.
    player.stat_use[stat_str] = 18;
    player.stat_ind[stat_str] = 18;
    // Dice, launcher multipliers and base armour show on unknown objects, while the bonuses wait
    // for ident_known: the same dagger reads (1d3) at first and (1d3) (+3,+4) once known.
    expect_names({
        {"a dagger", [] { return with_bonuses(of(dagger), 3, 4); }, 0, "小刀 (1d3)"},
        {"known", [] { return with_bonuses(known(dagger), 3, 4); }, 0, "小刀 (1d3) (+3,+4)"},
        {"two", [] { return of(dagger, 2); }, 0, "2振の 小刀 (1d3)"},
        {"a sling's multiplier", [] { return of(short_bow - 1); }, 0, "投石紐 (x2)"},
        {"a short bow", [] { return of(short_bow); }, 0, "短弓 (x2)"},
        {"a long bow by strength", [] { return with_bonuses(known(long_bow), 5, 7); }, 0, "長弓 (x3) (+5,+7)"},
        {"a heavy crossbow", [] { return of(heavy_crossbow); }, 0, "大弩 (x5)"},
        {"boots", [] { return with_bonuses(of(boots), 0, 0, 2); }, 0, "革の長靴 [3]"},
        {"known boots", [] { return with_bonuses(known(boots), 0, 0, 2); }, 0, "革の長靴 [3,+2]"},
        {"a cloak", [] { return of(cloak); }, 0, "外套 [1]"},
        {"arrows without a bow", [] { return of(arrow, 20); }, 0, "20本の 木の矢 (1d3)"},
        {"with one", [] {
             // Has to stay the last row, since the bow remains worn afterwards and the row before
             // it wants arrows without one. In the sum below, 4 is the three sides plus one and 30
             // is ten times the +3 to damage, so 50 is ten times the average hit of 5. The final
             // 10.5 is cut to 10.
             pack_objects[equipment_first_slot + 2] = of(short_bow);
             player.ammo_tval = 17;
             player.shots_per_turn = 100;
             return with_bonuses(known(arrow, 20), 2, 3);
         },
         // 1 x 4 x 10 / 2 + 30 = 50; 105 x 2 x 50 / 1000 = 10
         0, "20本の 木の矢 (1d3) (+2,+3) (10/10)"},
    });
}

TEST_F(ShippedNames, ArtifactsEgosInscriptionsAndNotes) {
    // The base kind has to be given along with the artifact number, because name1 is only set on
    // top of an ordinary object. The pval replaces the kind's own.
    auto artifact = [](int kind, uint8_t a, int32_t pval, uint8_t ident) {
        object_record o = with_pval(of(kind, 1, ident), pval);
        o.name1 = a;
        return o;
    };
    // Sets only the ego number and none of the bonuses an ego would be made with, which is why the
    // known boots read +0.
    auto ego = [](int kind, uint8_t e, int number, uint8_t ident) {
        object_record o = of(kind, number, ident);
        o.name2 = e;
        return o;
    };
    // A known fixed artifact is marked ★ and a random one ☆; while unknown, an artifact shows only
    // its kind and 未鑑定. In an inscription the part after # is a name: it stays hidden at first,
    // then moves behind the kind in 『』, and only @w1 is left in the braces.
    expect_names({
        {"an artifact light", [&] { return artifact(orb, white_night, 0, ident_known); }, 0, "★光の宝珠『白夜』"},
        {"not yet known", [&] { return artifact(orb, white_night, 0, 0); }, 0, "光の宝珠 {未鑑定}"},
        {"an artifact that names its kind", [&] { return artifact(ember, emberstone, 3, ident_known); }, 0,
         "★ブロドリクの熾火石 (+3探索)"},
        {"a cursed ring of a kind of its own", [&] {
             return artifact(kings_ring, twilight_king, 2, ident_known | ident_cursed);
         }, 0, "★王の指輪『黄昏の王』 (+2) {呪われている}"},
        {"an artifact on a common ring", [&] { return artifact(guard_ring, squire_ring, 0, ident_known); }, 0,
         "★見習い騎士の指輪"},
        {"ego boots", [&] { return ego(boots, acid_ward, 2, ident_known); }, 0, "2足の 酸除けの革の長靴 [3,+0]"},
        {"an ego crown", [&] { return with_pval(ego(crown, majesty, 1, ident_known), 2); }, 0,
         "威光の鉄の冠 [2,+0] (+2)"},
        {"its own ego name", [&] {
             // A name of its own does not replace the ego's: 威光の stays in front and this text
             // follows the kind.
             object_record o = ego(crown, majesty, 1, ident_known);
             o.ego_name = static_cast<uint16_t>(intern_string("『月の冠』"));
             return o;
         }, 0, "威光の鉄の冠『月の冠』 [2,+0] (+0)"},
        {"an inscription", [] { return inscribed(of(dagger), "@w1#疾風"); }, 0, "小刀 (1d3) {@w1}"},
        {"its name once known", [] { return inscribed(known(dagger), "@w1#疾風"); }, 0,
         "小刀『疾風』 (1d3) (+0,+0) {@w1}"},
        {"a random artifact", [] {
             // The stored name has plain quotes around it, which the shown name turns into 『』.
             object_record o = with_bonuses(known(dagger), 3, 4);
             o.random_name = static_cast<uint16_t>(intern_string("'疾風'"));
             return o;
         }, 0, "☆小刀『疾風』 (1d3) (+3,+4)"},
        {"one named 'of'", [] {
             // A name that starts with "of " goes in front of the kind instead: "of 嵐" becomes 嵐の.
             // The mode leaves out the dice and bonuses.
             object_record o = known(dagger);
             o.random_name = static_cast<uint16_t>(intern_string("of 嵐"));
             return o;
         }, describe_name_only, "☆嵐の小刀"},
        {"a feeling and a discount", [] {
             // Sensed but not known, so the feeling shows in place of the bonuses. The discount
             // shares its braces, after a comma.
             object_record o = of(dagger, 1, ident_sensed);
             o.feeling = feeling_average;
             o.discount = 20;
             return o;
         }, 0, "小刀 (1d3) {並, 20%引き}"},
        {"no magic", [] {
             object_record o = of(boots, 1, ident_sensed);
             o.feeling = feeling_no_magic;
             return o;
         }, 0, "革の長靴 [3] {no magic}"},
    });
}

TEST_F(ShippedNames, TheAbilityTextOfAFullyKnownEgo) {
    // Poison resistance is added as an extra flag on top of what the ego gives, so that the short
    // list of extras and the full list differ. ident_full is set as well, since the ability text
    // is for fully known objects.
    auto crown_of_majesty = [](const char* inscription) {
        object_record o = with_pval(of(crown, 1, ident_known | ident_full), 2);
        o.name2 = majesty;
        o.extra_flags[1] |= object_flag_named("RES_POIS").mask;
        return inscription ? inscribed(o, inscription) : o;
    };
    // The options stay on from the row that sets them. abbrev_extra lists only what goes beyond
    // the ego, here r毒, and abbrev_all lists everything. An inscription can ask for the same: %all
    // becomes the full list and %% the extras in English, giving Po, and the list is then not
    // added a second time.
    expect_names({
        {"options off", [&] { return crown_of_majesty(nullptr); }, 0, "威光の鉄の冠 [2,+0] (+2)"},
        {"beyond the ego", [&] { abbrev_extra = 1; return crown_of_majesty(nullptr); }, 0,
         "威光の鉄の冠 [2,+0] (+2) {r毒}"},
        {"with the inscription", [&] { return crown_of_majesty("予備"); }, 0, "威光の鉄の冠 [2,+0] (+2) {r毒, 予備}"},
        {"all", [&] { abbrev_all = 1; return crown_of_majesty(nullptr); }, 0, "威光の鉄の冠 [2,+0] (+2) {+魅r毒恐(魅}"},
        {"in the inscription", [&] { return crown_of_majesty("%all/%%"); }, 0,
         "威光の鉄の冠 [2,+0] (+2) {+魅r毒恐(魅/Po}"},
    });
}

TEST_F(ShippedNames, EachModeBit) {
    // Has a count, an ego, a bonus, a feeling and an inscription at once, so that each mode has
    // something to leave out.
    auto boots_for_sale = [] {
        object_record o = with_bonuses(of(boots, 2, ident_known), 0, 0, 2);
        o.name2 = acid_ward;
        o.feeling = feeling_excellent;
        return inscribed(o, "予備");
    };
    // Both wand makers set the awareness on each call, so these rows do not depend on their order.
    auto wands = [] {
        set_aware(heal_monster_wand, false);
        return inscribed(with_pval(of(heal_monster_wand, 2), 7), "!k");
    };
    auto known_wands = [] {
        set_aware(heal_monster_wand, true);
        object_record o = inscribed(with_pval(of(heal_monster_wand, 2, ident_known), 7), "!k");
        return o;
    };
    // Modes combine as bits: describe_name_only with describe_no_quantity drops the count as well
    // as all that follows the name. describe_as_known shows the true kind name and the charges of
    // unknown wands but no flavour, while describe_unaware_form does the reverse and hides what is
    // known. With 0x58 the count and the flavour go but charges and inscription stay; 0x59 drops
    // those too.
    expect_names({
        {"full", boots_for_sale, 0, "2足の 酸除けの革の長靴 [3,+2] {高級品, 予備}"},
        {"name only", boots_for_sale, describe_name_only, "2足の 酸除けの革の長靴"},
        {"bare name", boots_for_sale, describe_name_only | describe_no_quantity, "酸除けの革の長靴"},
        {"name and bonuses", boots_for_sale, describe_name_and_bonuses, "2足の 酸除けの革の長靴 [3,+2]"},
        {"no inscription", boots_for_sale, describe_no_inscription, "2足の 酸除けの革の長靴 [3,+2]"},
        {"no quantity", boots_for_sale, describe_no_quantity, "酸除けの革の長靴 [3,+2] {高級品, 予備}"},
        {"unknown wands", wands, 0, "2本の 銅のワンド {!k}"},
        {"as known", wands, describe_as_known, "2本の 怪物回復のワンド (7回分) {!k}"},
        {"true kind name", wands, describe_as_known | describe_name_only, "2本の 怪物回復のワンド"},
        {"true bare name", wands, describe_as_known | describe_name_only | describe_no_quantity, "怪物回復のワンド"},
        {"known wands", known_wands, 0, "2本の 怪物回復の銅のワンド (7回分) {!k}"},
        {"bonuses only", known_wands, describe_name_and_bonuses, "2本の 怪物回復の銅のワンド"},
        {"no inscription", known_wands, describe_no_inscription, "2本の 怪物回復の銅のワンド (7回分)"},
        {"for matching", known_wands, 0x58, "怪物回復のワンド (7回分) {!k}"},
        {"for matching by name", known_wands, 0x59, "怪物回復のワンド"},
        {"the unaware form", known_wands, describe_unaware_form, "2本の 銅のワンド {!k}"},
    });
}

}  // namespace
