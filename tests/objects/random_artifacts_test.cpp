// Random artifacts, named egos and the thrall ring, made from small kind
// tables over many seeds. Where a test counts, its band is worked out from
// the chances the makers are built on and said beside it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/string_table.h"
#include "foundation/shared_flags.h"
#include "support/object_tables.h"
#include "objects/activation_table.h"
#include "objects/activations.h"
#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/pack.h"
#include "objects/random_artifacts.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "foundation/options.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "support/temp_tree.h"

namespace {

consteval object_flag f(const char* name) { return object_flag_named(name); }
// The flag of a name known only at run time; a misspelt name fails the test.
object_flag named(const char* name) {
    const flag_position at = find_flag_name(object_flag_names, name);
    EXPECT_TRUE(at.row >= 0 && at.row < 3) << name;
    if (at.row < 0 || at.row >= 3) return {0, 0};
    return {at.row, 1u << at.bit};
}

bool has(const object_record& o, object_flag flag) { return has_object_flag(o.extra_flags, flag); }

int count_flags(const uint32_t words[3]) {
    int n = 0;
    for (int w = 0; w < 3; w++) n += __builtin_popcount(words[w]);
    return n;
}

// Every flag of the list and no other, in words 1..3.
std::array<uint32_t, 3> flags_of(std::initializer_list<const char*> names) {
    std::array<uint32_t, 3> words{};
    for (const char* name : names) {
        const flag_position at = find_flag_name(object_flag_names, name);
        if (at.row >= 0 && at.row < 3) words[at.row] |= 1u << at.bit;
    }
    return words;
}

bool only_from(const object_record& o, const std::array<uint32_t, 3>& allowed) {
    for (int w = 0; w < 3; w++)
        if (o.extra_flags[w] & ~allowed[w]) return false;
    return true;
}

constexpr const char* all_melee_slays[] = {"SLAY_ANIMAL", "SLAY_EVIL",  "SLAY_UNDEAD", "SLAY_DEMON", "SLAY_ORC",
                                           "SLAY_TROLL",  "SLAY_GIANT", "SLAY_DRAGON", "KILL_DRAGON", "VORPAL",
                                           "IMPACT",      "VAMPIRIC",   "SLAY_HUMAN",  "CHAOTIC",    "THROW",
                                           "BLESSED"};

constexpr int all_biases[] = {bias_none,         bias_lightning, bias_poison,   bias_fire,    bias_cold,
                              bias_acid,         bias_strength,  bias_intelligence, bias_wisdom, bias_dexterity,
                              bias_constitution, bias_charisma,  bias_priestly, bias_necromantic, bias_law,
                              bias_rogue,        bias_mage,      bias_warrior,  bias_ranger};

// A small table of kinds, name files of one line per section, a headless
// screen for the scroll's question, and a warrior.
struct RandomArtifacts : ::testing::Test {
    object_tables tables;
    saved_globals kept{random_state, lcg_mode, player, artifact_bias, cheat_peek, cheat_xtra, pack_objects,
                       game_under_way, screen_save_depth, screen_borrowed, message_on_top_line, message_column,
                       message_log_offsets, message_log_text, message_log_oldest, message_log_next, message_log_head,
                       message_log_limit, plain_descriptions, abbrev_extra, abbrev_all};
    temp_tree tree;
    headless_scope screen{80, 24};
    std::array<object_record, carried_slot_count> carried{};

    int sword = 0, sword_2d5 = 0, sword_3d5 = 0, bow = 0, robe = 0, cloak = 0, hard_armour = 0, gloves = 0,
        helm = 0, boots = 0, lantern = 0, torch = 0, amulet = 0, ring = 0, thrall = 0, shield = 0;

    void SetUp() override {
        tree.use_folder(file_dir, "file");
        tree.write("file/aname_j.txt", "N:1\n風の\n\nN:2\n冠\n");
        tree.write("file/sname.txt", "N:1\nka\n\nN:2\nta\n");
        tree.write("file/nname.txt", "N:1\nmo\n");
        tables.names.reserve(1 << 12);
        sword = add(23, 4, 2, 4);
        sword_2d5 = add(23, 5, 2, 5);
        sword_3d5 = add(23, 6, 3, 5);
        bow = add(19, 12, 0, 0);
        gloves = add(31, 1);
        helm = add(32, 1);
        shield = add(34, 1);
        cloak = add(35, 1);
        robe = add(36, 2);
        hard_armour = add(37, 1);
        boots = add(30, 1);
        torch = add(39, 0);
        lantern = add(39, 2);
        amulet = add(40, 1);
        ring = add(45, 20);
        thrall = add(45, 53);
        pack_objects = carried.data();
        player = player_record{};
        player.class_ = 0;
        cheat_peek = cheat_xtra = 0;
        plain_descriptions = abbrev_extra = abbrev_all = 0;
        game_under_way = 0;
        screen_borrowed = 0;
        message_on_top_line = 0;
        message_column = 0;
        lcg_mode = 0;
        seed_random(20240611);
    }

    int add(int tval, int sval, int dice = 0, int sides = 0) {
        const int k = tables.add_kind(tval, sval);
        tables.kinds[k].dice = static_cast<uint8_t>(dice);
        tables.kinds[k].sides = static_cast<uint8_t>(sides);
        return k;
    }

    static object_record make(int kind) {
        object_record o;
        init_object_from_kind(&o, kind);
        return o;
    }

    // Made by the object maker.
    static object_record artifact(int kind) {
        object_record o = make(kind);
        EXPECT_TRUE(create_artifact(&o, false));
        return o;
    }

    // A plain object of the kind after one adder under the theme.
    static object_record added(int kind, void (*adder)(object_record*), int bias = bias_none) {
        object_record o = make(kind);
        artifact_bias = bias;
        adder(&o);
        return o;
    }

    // Made by a scroll: the keys pass the full description and answer the
    // question of the name. The screen's record is dropped as it goes.
    object_record scroll_artifact(object_record o, const char* keys = " \r") {
        headless_clear_log(screen.w);
        screen.w->screens_at_waits.clear();
        headless_type(screen.w, keys);
        EXPECT_TRUE(create_artifact(&o, true));
        EXPECT_EQ(headless_script_left(screen.w), 0u);
        return o;
    }

    static bool cursed(const object_record& o) { return (o.ident & ident_cursed) != 0; }
};

TEST_F(RandomArtifacts, EveryArtifactIsNamedProtectedAndFreeOfFixedAndEgoNumbers) {
    for (int kind : {sword, bow, robe, lantern, amulet, ring, gloves}) {
        for (int i = 0; i < 200; i++) {
            object_record o = make(kind);
            o.name1 = 3;
            o.name2 = 7;
            player.window_flags = 0;
            create_artifact(&o, false);
            EXPECT_EQ(o.name1, 0);
            EXPECT_EQ(o.name2, 0);
            for (const char* ignore : {"IGNORE_ACID", "IGNORE_ELEC", "IGNORE_FIRE", "IGNORE_COLD"})
                EXPECT_TRUE(has(o, named(ignore))) << ignore;
            ASSERT_NE(o.random_name, 0);
            EXPECT_EQ(player.window_flags & (window_pack | window_equipment), window_pack | window_equipment);
            // Lights, amulets and rings take the Japanese name file, the rest
            // the syllables.
            const bool japanese = o.tval == 39 || o.tval == 40 || o.tval == 45;
            EXPECT_STREQ(interned_string(o.random_name), japanese ? "『風の冠』" : "『カタ』");
            if (o.tval < 30) {
                EXPECT_LE(o.dice, 9);
                EXPECT_GE(o.dice, tables.kinds[kind].dice);
            }
        }
    }
}

TEST_F(RandomArtifacts, TheMakerCursesOneInThirteenAndAScrollNever) {
    // 13000 made by the object maker are cursed 1 time in 13: 1000 expected,
    // standard deviation about 30; the band is five of them each way.
    int cursed_by_maker = 0;
    for (int i = 0; i < 13000; i++) {
        const object_record o = artifact(i % 2 ? sword : hard_armour);
        if (cursed(o)) {
            cursed_by_maker++;
            EXPECT_TRUE(has(o, f("CURSED")) && has(o, f("HEAVY_CURSE")));
            EXPECT_LT(o.tval < 30 ? o.to_h : o.to_a, 0);
            EXPECT_FALSE(has(o, f("ACTIVATE"))) << "a cursed artifact gets no activation";
        }
    }
    EXPECT_GT(cursed_by_maker, 850);
    EXPECT_LT(cursed_by_maker, 1150);

    for (int i = 0; i < 400; i++) {
        const object_record o = scroll_artifact(make(i % 2 ? sword : hard_armour));
        ASSERT_FALSE(cursed(o));
        ASSERT_FALSE(has(o, f("CURSED")));
    }
}

TEST_F(RandomArtifacts, ALanternAlwaysActivatesOthersByTheirChance) {
    // Uncursed (12 in 13), a weapon activates 1 time in 3 and armour 1 in 6:
    // of 6000 each, 1846 (sd 36) and 923 (sd 28) expected.
    int lantern_cursed = 0, weapon = 0, armour = 0;
    for (int i = 0; i < 6000; i++) {
        const object_record light = artifact(lantern);
        ASSERT_TRUE(has(light, f("ACTIVATE")));
        ASSERT_NE(find_activation_row(light.xtra2), nullptr);
        lantern_cursed += cursed(light);
        weapon += has(artifact(sword), f("ACTIVATE"));
        armour += has(artifact(hard_armour), f("ACTIVATE"));
    }
    EXPECT_GT(lantern_cursed, 0) << "cursed lanterns activate too";
    EXPECT_NEAR(weapon, 1846, 180);
    EXPECT_NEAR(armour, 923, 140);
}

TEST_F(RandomArtifacts, BonusesRiseAndTheBlowsAmountFitsTheWeapon) {
    for (int i = 0; i < 3000; i++) {
        // Armour: to_a + 1 + random_below(20 - to_a), + 1 from 20 on; the
        // misc adder never sets an armour bonus.
        object_record armour = make(hard_armour);
        armour.to_a = 18;
        create_artifact(&armour, false);
        if (!cursed(armour)) {
            EXPECT_TRUE(armour.to_a == 19 || armour.to_a == 20) << armour.to_a;
        }
        object_record high = make(hard_armour);
        high.to_a = 25;
        create_artifact(&high, false);
        if (!cursed(high)) {
            EXPECT_EQ(high.to_a, 26);
        }

        for (int kind : {sword_2d5, sword_3d5}) {
            const object_record o = artifact(kind);
            if (cursed(o)) continue;
            EXPECT_GE(o.to_h, 1);
            EXPECT_GE(o.to_d, 1);
            if (!has(o, f("BLOWS"))) continue;
            // Three blows only on a weapon whose dice x (sides + 1) stays
            // below 15.
            EXPECT_GE(o.pval, 1);
            EXPECT_LE(o.pval, o.dice * (o.sides + 1) < 15 ? 3 : 2) << int(o.dice) << "d" << int(o.sides);
        }
    }
}

TEST_F(RandomArtifacts, AnAmountPastFourIsKeptOneTimeInTwelve) {
    // From a pval of 0 the amount loop passes 4 with chance
    // (4/5)(3/5)(2/5) = 24/125; one time in 12 that stays, so 2/125 of the
    // uncursed artifacts with a stat-like power end above 4 (0.016), against
    // 0.192 without the cut. Of n such artifacts, 0.016 n with a band of five
    // deviations.
    int with_amount = 0, above_four = 0;
    for (int i = 0; i < 20000; i++) {
        const object_record o = artifact(sword);
        if (o.pval == 0 || cursed(o) || has(o, f("BLOWS"))) continue;
        with_amount++;
        above_four += o.pval > 4;
    }
    ASSERT_GT(with_amount, 5000);
    const double expected = with_amount * 0.016;
    EXPECT_NEAR(above_four, expected, 5 * std::sqrt(expected));
}

TEST_F(RandomArtifacts, ALauncherGetsNoBlowsAndNoMeleeSlaysUnderAnyTheme) {
    std::array<uint32_t, 3> melee{};
    for (const char* name : all_melee_slays) {
        const flag_position at = find_flag_name(object_flag_names, name);
        melee[at.row] |= 1u << at.bit;
    }
    const auto bow_slays = flags_of({"XTRA_MIGHT", "XTRA_SHOTS", "BRAND_FIRE", "BRAND_COLD", "BRAND_ELEC",
                                     "BRAND_ACID", "BRAND_POIS"});
    int shots = 0, might = 0;
    for (int bias : all_biases) {
        for (int i = 0; i < 300; i++) {
            EXPECT_FALSE(has(added(bow, add_random_plus, bias), f("BLOWS")));
            const object_record o = added(bow, add_random_slay_or_brand, bias);
            EXPECT_TRUE(only_from(o, bow_slays)) << "bias " << bias;
            if (bias == bias_none) {
                EXPECT_EQ(count_flags(o.extra_flags), 1);
            }
            shots += has(o, f("XTRA_SHOTS"));
            might += has(o, f("XTRA_MIGHT"));
        }
    }
    EXPECT_GT(shots, 0);
    EXPECT_GT(might, 0);
    for (int i = 0; i < 2000; i++) {
        const object_record o = artifact(bow);
        for (int w = 0; w < 3; w++) EXPECT_EQ(o.extra_flags[w] & melee[w], 0u);
        EXPECT_FALSE(has(o, f("BLOWS")));
    }
}

// A theme's own powers come first: an object without them gains the first
// one; one that has them all gets something from the table instead.
TEST_F(RandomArtifacts, AThemeOffersItsOwnPowersFirst) {
    struct theme_case {
        const char* what;
        void (*adder)(object_record*);
        int bias;
        const char* first;
    };
    const theme_case cases[] = {
        {"strength stat", add_random_plus, bias_strength, "STR"},
        {"mage stat", add_random_plus, bias_mage, "INT"},
        {"priest stat", add_random_plus, bias_priestly, "WIS"},
        {"rogue stat", add_random_plus, bias_rogue, "STEALTH"},
        {"warrior stat", add_random_plus, bias_warrior, "STR"},
        {"ranger stat", add_random_plus, bias_ranger, "CON"},
        {"lightning resistance", add_random_resistance, bias_lightning, "RES_ELEC"},
        {"poison resistance", add_random_resistance, bias_poison, "RES_POIS"},
        {"necromantic resistance", add_random_resistance, bias_necromantic, "RES_NETHER"},
        {"dexterity sustain", add_random_misc, bias_dexterity, "SUST_DEX"},
        {"ranger sustain", add_random_misc, bias_ranger, "SUST_CON"},
        {"acid brand", add_random_slay_or_brand, bias_acid, "BRAND_ACID"},
        {"law slay", add_random_slay_or_brand, bias_law, "SLAY_EVIL"},
        {"necromantic brand", add_random_slay_or_brand, bias_necromantic, "VAMPIRIC"},
        {"ranger slay", add_random_slay_or_brand, bias_ranger, "SLAY_ANIMAL"},
    };
    for (const theme_case& c : cases) {
        const object_flag first = named(c.first);
        int gave_only_first = 0;
        for (int i = 0; i < 400; i++) {
            const object_record o = added(sword, c.adder, c.bias);
            EXPECT_TRUE(has(o, first)) << c.what;
            gave_only_first += count_flags(o.extra_flags) == 1;
        }
        // It ends there one time in two; otherwise a second power mostly
        // follows (the next of the theme's or one from the table).
        EXPECT_NEAR(gave_only_first, 200, 60) << c.what;
    }
    // Present already: passed over, and mostly the table gives another
    // power (all but its draws of nothing and of the same resistance); a
    // sword takes no aura.
    int gained = 0;
    for (int i = 0; i < 200; i++) {
        object_record o = make(sword);
        o.extra_flags[f("RES_ELEC").word] |= f("RES_ELEC").mask;
        artifact_bias = bias_lightning;
        add_random_resistance(&o);
        EXPECT_FALSE(has(o, f("SH_ELEC")));
        gained += count_flags(o.extra_flags) >= 2;
    }
    EXPECT_GT(gained, 140);
    // The free powers go on to the table.
    for (int i = 0; i < 200; i++) {
        const object_record blade = added(sword, add_random_slay_or_brand, bias_priestly);
        EXPECT_TRUE(has(blade, f("BLESSED")));
        const object_record glove = added(gloves, add_random_slay_or_brand, bias_priestly);
        EXPECT_FALSE(has(glove, f("BLESSED"))) << "blessing is for swords and polearms";
        const object_record light = added(torch, add_random_misc, bias_fire);
        EXPECT_TRUE(has(light, f("LITE")));
    }
}

TEST_F(RandomArtifacts, PowersGoOnlyWhereTheyFit) {
    const auto auras = flags_of({"SH_ELEC", "SH_FIRE", "SH_COLD"});
    int auras_on_tough = 0, reflect_on_fitting = 0, vorpal_on_swords = 0;
    for (int i = 0; i < 4000; i++) {
        for (int kind : {gloves, boots, helm, shield, cloak, robe, hard_armour}) {
            const object_record o = added(kind, add_random_resistance);
            const bool tough = o.tval >= 35 && o.tval <= 37;
            const bool aura = (o.extra_flags[2] & auras[2]) != 0;
            EXPECT_TRUE(tough || !aura) << int(o.tval);
            auras_on_tough += aura;
            const bool reflects = o.tval == 32 || o.tval == 34 || o.tval == 35 || o.tval == 37;
            EXPECT_TRUE(reflects || !has(o, f("REFLECT"))) << int(o.tval);
            reflect_on_fitting += has(o, f("REFLECT"));
        }
        const object_record blade = added(sword, add_random_slay_or_brand);
        vorpal_on_swords += has(blade, f("VORPAL"));
        const object_record glove = added(gloves, add_random_slay_or_brand);
        EXPECT_FALSE(has(glove, f("VORPAL")));
        // Armour never takes a set armour bonus from the misc table.
        const object_record boot = added(boots, add_random_misc);
        EXPECT_EQ(boot.to_a, 0);
        const object_record weapon = added(sword, add_random_misc);
        EXPECT_TRUE(weapon.to_a == 0 || (weapon.to_a >= 5 && weapon.to_a <= 15)) << weapon.to_a;
    }
    EXPECT_GT(auras_on_tough, 0);
    EXPECT_GT(reflect_on_fitting, 0);
    EXPECT_GT(vorpal_on_swords, 0);
}

TEST_F(RandomArtifacts, AResistanceDrawOfThirtyFiveAddsNothing) {
    // On a ring every draw but 1..4 (which add an immunity 1 time in 12) and
    // 31..34 (auras and reflection, which a ring cannot take) ends a pass;
    // nothing is added only by 35. A pass ends with chance
    // (35 - 4 - 4 x 11/12) / 35 = 0.781, so nothing is added with chance
    // (1/35) / 0.781 = 0.0366: 366 in 10000, sd 19.
    int nothing = 0;
    for (int i = 0; i < 10000; i++) {
        const object_record o = added(ring, add_random_resistance);
        const int n = count_flags(o.extra_flags);
        EXPECT_LE(n, 1);
        nothing += n == 0;
        if (n == 0) {
            EXPECT_EQ(artifact_bias, bias_none);
        }
    }
    EXPECT_NEAR(nothing, 366, 95);
}

TEST_F(RandomArtifacts, APowerSetsItsThemeOnlyWhenThereIsNone) {
    // The element resistances always set their theme; poison 3 in 4 sets
    // the poison theme. A theme already set stays.
    struct lean_case {
        const char* flag;
        int bias;
    };
    const lean_case always[] = {
        {"RES_ACID", bias_acid}, {"RES_ELEC", bias_lightning}, {"RES_FIRE", bias_fire}, {"RES_COLD", bias_cold}};
    int poison = 0, poison_theme = 0;
    for (int i = 0; i < 20000; i++) {
        const object_record o = added(ring, add_random_resistance);
        for (const lean_case& c : always)
            if (has(o, named(c.flag))) {
                EXPECT_EQ(artifact_bias, c.bias) << c.flag;
            }
        if (has(o, f("RES_POIS"))) {
            poison++;
            poison_theme += artifact_bias == bias_poison;
            EXPECT_TRUE(artifact_bias == bias_poison || artifact_bias == bias_necromantic ||
                        artifact_bias == bias_rogue || artifact_bias == bias_none);
        }
        added(ring, add_random_resistance, bias_charisma);
        EXPECT_EQ(artifact_bias, bias_charisma);
    }
    ASSERT_GT(poison, 500);
    EXPECT_NEAR(poison_theme, poison * 0.75, 5 * std::sqrt(poison * 0.75 * 0.25));
}

TEST_F(RandomArtifacts, ACurseTurnsBonusesDownAndAddsCurses) {
    struct curse_case {
        int32_t pval;
        int16_t to_a, to_h, to_d;
    };
    const curse_case cases[] = {{3, 10, 5, 0}, {0, 0, 0, 7}, {-2, -1, 12, 12}};
    for (int cls : {0, 1}) {
        int no_magic = 0, teleport = 0, no_tele = 0;
        for (int i = 0; i < 900; i++) {
            const curse_case& c = cases[i % 3];
            object_record o = make(sword);
            o.pval = c.pval;
            o.to_a = c.to_a;
            o.to_h = c.to_h;
            o.to_d = c.to_d;
            player.class_ = static_cast<uint8_t>(cls);
            curse_random_artifact(&o);
            // A non-zero value v becomes -(v + 1..4); zero stays.
            auto turned = [](int before, int after) {
                return before == 0 ? after == 0 : after <= -(before + 1) && after >= -(before + 4);
            };
            EXPECT_TRUE(turned(c.pval, o.pval)) << c.pval << " -> " << o.pval;
            EXPECT_TRUE(turned(c.to_a, o.to_a));
            EXPECT_TRUE(turned(c.to_h, o.to_h));
            EXPECT_TRUE(turned(c.to_d, o.to_d));
            EXPECT_TRUE(has(o, f("CURSED")) && has(o, f("HEAVY_CURSE")));
            EXPECT_TRUE(o.ident & ident_cursed);
            EXPECT_FALSE(has(o, f("TELEPORT")) && has(o, f("NO_TELE")));
            no_magic += has(o, f("NO_MAGIC"));
            teleport += has(o, f("TELEPORT"));
            no_tele += has(o, f("NO_TELE"));
        }
        if (cls == 0) EXPECT_EQ(no_magic, 0) << "a warrior's curse leaves magic alone";
        else EXPECT_NEAR(no_magic, 300, 75);
        EXPECT_NEAR(teleport, 450, 75);
        EXPECT_NEAR(no_tele, 150, 60);
    }
}

TEST_F(RandomArtifacts, AScrollAsksForTheNameAfterShowingTheArtifact) {
    struct answer_case {
        const char* keys;
        const char* name;
    };
    const answer_case cases[] = {
        {" Storm\r", "《Storm》という名の"},
        {" \r", "『カタ』"},
        {" \x1b", "『カタ』"},
    };
    for (const answer_case& c : cases) {
        tables.kinds[sword].aware = 0;
        object_record o = make(sword);
        o.ident = ident_sensed | ident_empty;
        o.feeling = feeling_good;
        o = scroll_artifact(o, c.keys);
        EXPECT_STREQ(interned_string(o.random_name), c.name) << c.keys;
        EXPECT_EQ(o.ident, ident_known | ident_full | ident_store_item);
        EXPECT_EQ(o.feeling, feeling_none);
        EXPECT_EQ(tables.kinds[sword].aware, 1);
        // First the full description, then the question on the top line.
        ASSERT_EQ(screen.w->screens_at_waits.size(), std::strlen(c.keys));
        EXPECT_NE(screen.w->screens_at_waits[0].find("[何かキーを押すとゲームに戻ります]"), std::string::npos);
        EXPECT_EQ(screen.w->screens_at_waits[1].rfind("このアーティファクトを何と名付けますか？", 0), 0u);
        char shown[object_name_size];
        describe_object(shown, &o, describe_name_only);
        EXPECT_NE(std::string(shown).find(c.name), std::string::npos) << shown;
    }
}

TEST_F(RandomArtifacts, CheatOptionsTellTheValueAndTheTheme) {
    cheat_peek = cheat_xtra = 1;
    game_under_way = 1;
    player.skip_more_prompts = 1;
    bool themed = false, plain = false;
    for (int i = 0; i < 60; i++) {
        clear_message_log();
        object_record o = make(robe);
        create_artifact(&o, false);
        ASSERT_EQ(message_log_count(), 2);
        const std::string value = message_text_by_age(1);
        EXPECT_FALSE(value.empty());
        EXPECT_EQ(value.find_first_not_of("-0123456789"), std::string::npos) << value;
        const std::string theme = message_text_by_age(0);
        if (artifact_bias == bias_none) {
            plain = true;
            EXPECT_EQ(theme, "アーティファクトに運の偏りなし。");
        } else {
            themed = true;
            EXPECT_EQ(theme, "運の偏ったアーティファクト: " + std::to_string(artifact_bias) + "。");
        }
    }
    EXPECT_TRUE(themed && plain);
}

TEST_F(RandomArtifacts, AnEgoGainsOneNewAbilityAndAName) {
    object_tables& t = tables;
    const int ego = t.add_ego(1000);
    int activated = 0;
    for (int i = 0; i < 2000; i++) {
        for (int kind : {sword, hard_armour, bow}) {
            object_record o = make(kind);
            o.name2 = static_cast<uint8_t>(ego);
            o.to_h = o.to_d = o.to_a = 3;
            ASSERT_TRUE(add_random_ego_ability(&o));
            EXPECT_GE(count_flags(o.extra_flags), 1);
            EXPECT_STREQ(interned_string(o.ego_name), "『風の冠』");
            EXPECT_EQ(o.random_name, 0);
            if (kind == hard_armour) EXPECT_GE(o.to_a, 3);
            else EXPECT_TRUE(o.to_h >= 3 && o.to_d >= 3);
            activated += has(o, f("ACTIVATE"));
        }
    }
    // One time in 7: 857 of 6000, sd 27.
    EXPECT_NEAR(activated, 857, 140);
}

TEST_F(RandomArtifacts, AnEgoKeepsItsOwnAmountAndItsActivation) {
    const int ego = tables.add_ego(1000);
    set_kind_flag(tables.kinds[robe], f("RES_FIRE"));
    for (int i = 0; i < 500; i++) {
        object_record o = make(robe);
        o.name2 = static_cast<uint8_t>(ego);
        o.pval = 7;
        give_random_activation(&o);
        const uint8_t activation = o.xtra2;
        ASSERT_TRUE(add_random_ego_ability(&o));
        // Armour never gains blows, so an amount of its own stays whole.
        EXPECT_EQ(o.pval, 7);
        EXPECT_EQ(o.xtra2, activation);
        // A power its kind gives already is no new ability.
        uint32_t before[3] = {};
        object_record plain = make(robe);
        give_random_activation(&plain);
        collect_object_flags(&plain, &before[0], &before[1], &before[2]);
        uint32_t after[3] = {};
        collect_object_flags(&o, &after[0], &after[1], &after[2]);
        EXPECT_GT(count_flags(after), count_flags(before));
    }
}

TEST_F(RandomArtifacts, AnEgoThatHasEverythingStaysAsItWas) {
    // Every flag any adder could add is there already: the draws run out and
    // the object is left alone instead of looping for ever.
    const int ego = tables.add_ego(1000);
    for (int kind : {sword, bow, hard_armour}) {
        object_record o = make(kind);
        o.name2 = static_cast<uint8_t>(ego);
        for (uint32_t& w : o.extra_flags) w = 0xFFFFFFFFu;
        o.to_h = 4;
        const object_record before = o;
        EXPECT_FALSE(add_random_ego_ability(&o));
        EXPECT_EQ(std::memcmp(&o, &before, sizeof o), 0);
    }
    // Classes that take no named ego.
    for (int kind : {amulet, ring, lantern}) {
        object_record o = make(kind);
        const object_record before = o;
        EXPECT_FALSE(add_random_ego_ability(&o));
        EXPECT_EQ(std::memcmp(&o, &before, sizeof o), 0);
    }
}

TEST_F(RandomArtifacts, TheThrallRingIsCursedAndStrongInEveryStat) {
    for (int kind : {ring, amulet, sword}) {
        object_record o = make(kind);
        const object_record before = o;
        EXPECT_FALSE(create_thrall_ring(&o));
        EXPECT_EQ(std::memcmp(&o, &before, sizeof o), 0);
    }
    int perma = 0, speed = 0;
    for (int i = 0; i < 2400; i++) {
        object_record o = make(thrall);
        o.to_a = 9;
        o.extra_flags[f("BLOWS").word] |= f("BLOWS").mask;
        ASSERT_TRUE(create_thrall_ring(&o));
        for (const char* name : {"STR", "INT", "WIS", "DEX", "CON", "CHR", "SEE_INVIS", "SHOW_MODS", "HIDE_TYPE",
                                 "IGNORE_ACID", "IGNORE_ELEC", "IGNORE_FIRE", "IGNORE_COLD", "ACTIVATE", "DRAIN_EXP"})
            EXPECT_TRUE(has(o, named(name))) << name;
        EXPECT_FALSE(has(o, f("BLOWS")));
        EXPECT_TRUE(has(o, f("HEAVY_CURSE")) != has(o, f("PERMA_CURSE")));
        EXPECT_TRUE(o.ident & ident_cursed);
        EXPECT_TRUE(o.pval == 1 || o.pval == 2);
        EXPECT_EQ(o.to_a, 0);
        EXPECT_EQ(o.to_h, o.to_d);
        EXPECT_TRUE(o.to_h >= 10 && o.to_h <= 12);
        EXPECT_NE(find_activation_row(o.xtra2), nullptr);
        EXPECT_STREQ(interned_string(o.random_name), "『モ』");
        perma += has(o, f("PERMA_CURSE"));
        speed += has(o, f("SPEED"));
    }
    // A permanent curse 1 time in 3 (800, sd 23); speed at least 1 in 12
    // (200, sd 14), the stat adder giving it now and then besides.
    EXPECT_NEAR(perma, 800, 115);
    EXPECT_GT(speed, 130);
}

}  // namespace
