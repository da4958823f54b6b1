// The full description screen of an object, drawn on the headless front end
// and read back at each wait for a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/info_flags.h"
#include "data/info_records.h"
#include "foundation/message.h"
#include "foundation/screen_text.h"
#include "foundation/term.h"
#include "foundation/front_end_services.h"
#include "foundation/shared_flags.h"
#include "support/object_tables.h"
#include "objects/object_description.h"
#include "objects/pack.h"
#include "foundation/options.h"
#include "support/fixture_level.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"

namespace {

// The flag of that name in words 1..3 of a kind, artifact or ego.
void give_flags(uint32_t* words[3], const std::vector<const char*>& names) {
    for (const char* name : names) {
        const flag_position at = find_flag_name(object_flag_names, name);
        ASSERT_TRUE(at.row >= 0 && at.row < 3) << name;
        *words[at.row] |= 1u << at.bit;
    }
}

struct FullDescription : ::testing::Test {
    object_tables tables;
    saved_globals texts{kind_info_texts, artifact_info_texts, artifact_info_names, ego_info_names, race_info_names,
                        pack_objects, plain_descriptions, abbrev_extra, abbrev_all};
    saved_globals screen_state{screen_save_depth, screen_borrowed, window_terms, current_term, game_under_way,
                               message_on_top_line, message_column};
    std::vector<char> kind_texts = std::vector<char>(1, '\0');
    std::vector<char> artifact_texts = std::vector<char>(1, '\0');
    std::array<object_record, carried_slot_count> carried{};
    headless_scope screen{80, 24};

    void SetUp() override {
        tables.names.reserve(1 << 12);
        tables.publish();
        artifact_info_names = ego_info_names = race_info_names = tables.names.data();
        pack_objects = carried.data();
        plain_descriptions = abbrev_extra = abbrev_all = 0;
        for (term_record*& t : window_terms) t = nullptr;
        window_terms[0] = &screen->term;
        game_under_way = 0;
        screen_borrowed = 0;
        message_on_top_line = 0;
        message_column = 0;
    }

    static uint32_t add_text(std::vector<char>& buffer, const char* text) {
        const uint32_t offset = static_cast<uint32_t>(buffer.size());
        buffer.insert(buffer.end(), text, text + std::char_traits<char>::length(text) + 1);
        return offset;
    }
    // An aware kind with its name, flags and descriptive text (none when null).
    int add_kind(int tval, int sval, const char* name, const std::vector<const char*>& flags = {},
                 const char* text = nullptr) {
        const int k = tables.add_kind(tval, sval);
        kind_info& kind = tables.kinds[k];
        kind.name = tables.add_name(name);
        kind.aware = 1;
        if (text) kind.text = add_text(kind_texts, text);
        kind_info_texts = kind_texts.data();
        uint32_t* words[3] = {&kind.flags1, &kind.flags2, &kind.flags3};
        give_flags(words, flags);
        return k;
    }
    int add_artifact(int tval, int sval, const char* name, const std::vector<const char*>& flags,
                     const char* text) {
        const int a = tables.add_artifact(1000);
        artifact_info& artifact = tables.artifacts[a];
        artifact.tval = static_cast<uint8_t>(tval);
        artifact.sval = static_cast<uint8_t>(sval);
        artifact.name = tables.add_name(name);
        artifact.text = add_text(artifact_texts, text);
        artifact_info_texts = artifact_texts.data();
        uint32_t* words[3] = {&artifact.flags1, &artifact.flags2, &artifact.flags3};
        give_flags(words, flags);
        return a;
    }
    // A fully known object of the kind.
    object_record object_of(int kind) const {
        object_record o{};
        o.kind = static_cast<int16_t>(kind);
        o.tval = tables.kinds[kind].tval;
        o.sval = tables.kinds[kind].sval;
        o.number = 1;
        o.ident = ident_known | ident_full;
        return o;
    }

    // Shows the object, answering every wait with a space; the screens seen
    // at the waits.
    std::vector<std::string> show(const object_record& o, bool real, bool* shown) {
        headless_type(screen, std::string(8, ' '));
        screen->screens_at_waits.clear();
        *shown = describe_object_fully(&o, real);
        return screen->screens_at_waits;
    }
    // The lines below the name on the one page shown, without their indent
    // and without the closing prompt.
    std::vector<std::string> lines_of(const object_record& o) {
        bool shown;
        const std::vector<std::string> screens = show(o, true, &shown);
        if (!shown || screens.size() != 1) return {"(" + std::to_string(screens.size()) + " pages)"};
        std::vector<std::string> rows;
        for (size_t start = 0, end; start < screens[0].size(); start = end + 1) {
            end = screens[0].find('\n', start);
            if (end == std::string::npos) end = screens[0].size();
            rows.push_back(screens[0].substr(start, end - start));
        }
        std::vector<std::string> out;
        for (size_t row = 2; row + 1 < rows.size(); row++) out.push_back(rows[row].substr(15));
        return out;
    }
    // Fills the whole screen with a map-like pattern the description covers
    // in part.
    void draw_backdrop() {
        for (int row = 0; row < 24; row++) draw_text(std::string(80, row % 2 ? '#' : '.').c_str(), row, 0);
        term_refresh();
    }
};

using text_rows = std::vector<std::string>;

// Twenty-four powers, one line each, in the order they are shown.
const std::vector<const char*> many_powers = {
    "STR",        "INT",        "WIS",        "DEX",        "CON",        "CHR",      "MAGIC_MASTERY", "STEALTH",
    "SEARCH",     "INFRA",      "TUNNEL",     "SPEED",      "BLOWS",      "BRAND_ACID", "BRAND_ELEC",  "BRAND_FIRE",
    "BRAND_COLD", "BRAND_POIS", "SUST_STR",   "SUST_INT",   "SUST_WIS",   "SUST_DEX", "SUST_CON",      "SUST_CHR"};

// A fixed artifact light on a 24-row screen: its name, its text wrapped at
// 62 columns, its activation and its abilities, over a screen blanked from
// column 13 on; afterwards the screen is as it was.
TEST_F(FullDescription, ArtifactLightOverTheMap) {
    const int kind = add_kind(39, 4, "ランタン");
    const int a = add_artifact(39, 4, "『暁の灯火』",
                               {"ACTIVATE", "LITE", "SEE_INVIS", "RES_LITE", "IGNORE_ACID", "IGNORE_ELEC",
                                "IGNORE_FIRE", "IGNORE_COLD"},
                               "遠い昔、名もなき職人が夜明けの最初の光を閉じ込めたと伝えられる小さな灯火。"
                               "その光は決して消えることがない。");
    tables.artifacts[a].activation = 70; // LIGHT
    object_record o = object_of(kind);
    o.name1 = static_cast<uint8_t>(a);
    draw_backdrop();
    const std::string before = headless_screen(screen);

    bool shown;
    const std::vector<std::string> screens = show(o, true, &shown);
    EXPECT_TRUE(shown);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0], fixture_text({
        "................................................................................",
        "#############  ★ランタン『暁の灯火』",
        ".............  遠い昔、名もなき職人が夜明けの最初の光を閉じ込めたと伝えられ",
        "#############  る小さな灯火。その光は決して消えることがない。",
        ".............  始動したときの効果...",
        "#############  イルミネーション : 10+d10 ターン毎",
        ".............  ...ただし装備していなければならない。",
        "#############  それは永遠なる明かり(半径 3)を授ける。",
        ".............  それは閃光への耐性を授ける。",
        "#############  それは透明なモンスターを見ることを可能にする。",
        ".............  それは酸・電撃・火炎・冷気では傷つかない。",
        "#############  [何かキーを押すとゲームに戻ります]",
        ".............",
        "#############",
        ".............",
        "#############",
        ".............",
        "#############",
        ".............",
        "#############",
        ".............",
        "#############",
        ".............",
        "#############",
    }));
    term_refresh();
    EXPECT_EQ(headless_screen(screen), before);
    EXPECT_EQ(screen_borrowed, 0);
    EXPECT_EQ(screen_save_depth, 0);
}

// From the knowledge screens a kind is named as known, without its flavour;
// held by a player who does not know it, it is named by its look.
TEST_F(FullDescription, KindFromTheKnowledgeScreens) {
    const int ring = tables.add_flavoured_kind(45, 3, "翡翠の");
    tables.kinds[ring].name = tables.add_name("火炎耐性");
    tables.kinds[ring].flavour = static_cast<int16_t>(ring);
    tables.kinds[ring].text = add_text(kind_texts, "炎から身を守る指輪。");
    kind_info_texts = kind_texts.data();
    set_kind_flag(tables.kinds[ring], object_flag_named("RES_FIRE"));
    object_record o = object_of(ring);
    o.ident = 0;

    bool shown;
    std::vector<std::string> screens = show(o, false, &shown);
    EXPECT_TRUE(shown);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0], fixture_text({
        "",
        "               火炎耐性の指輪",
        "               炎から身を守る指輪。",
        "               それは火への耐性を授ける。",
        "               [何かキーを押すとゲームに戻ります]",
    }));
    screens = show(o, true, &shown);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].substr(0, screens[0].find('\n', 1)), "\n               翡翠の指輪");
}

// A torch tells only of its refuelled light, not of the everlasting one.
TEST_F(FullDescription, TorchTellsOfItsFuel) {
    const int torch = add_kind(39, 0, "松明", {"LITE"}, "松脂を染み込ませた木の棒。");
    EXPECT_EQ(lines_of(object_of(torch)),
              (text_rows{"松脂を染み込ませた木の棒。", "それは燃料補給によって明かり(半径 1)を授ける。"}));
}

// A page holds the lines of rows 2..21 of a 24-row screen; with more to come
// "-- 続く --" stands on row 22 and the next page starts again on row 2, the
// rows below it blanked.
TEST_F(FullDescription, LongDescriptionsGoPageByPage) {
    const int ring = add_kind(45, 1, "万能", many_powers);
    object_record o = object_of(ring);
    o.pval = 2;
    bool shown;
    const std::vector<std::string> screens = show(o, true, &shown);
    EXPECT_TRUE(shown);
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0], fixture_text({
        "",
        "               万能の指輪 (+2加速)",
        "               それは腕力に影響を及ぼす",
        "               それは知能に影響を及ぼす",
        "               それは賢さに影響を及ぼす",
        "               それは器用さに影響を及ぼす",
        "               それは耐久力に影響を及ぼす",
        "               それは魅力に影響を及ぼす",
        "               それは魔法道具使用能力に影響を及ぼす",
        "               それは隠密行動能力に影響を及ぼす",
        "               それは探索能力に影響を及ぼす",
        "               それは赤外線視力に影響を及ぼす",
        "               それは採掘能力に影響を及ぼす",
        "               それはスピードに影響を及ぼす",
        "               それは打撃回数に影響を及ぼす",
        "               それは酸によって大きなダメージを与える",
        "               それは電撃によって大きなダメージを与える",
        "               それは火炎によって大きなダメージを与える",
        "               それは冷気によって大きなダメージを与える",
        "               それは敵を毒する。",
        "               それはあなたの腕力を維持する。",
        "               それはあなたの知能を維持する。",
        "               -- 続く --",
    }));
    EXPECT_EQ(screens[1], fixture_text({
        "",
        "               万能の指輪 (+2加速)",
        "               それはあなたの賢さを維持する。",
        "               それはあなたの器用さを維持する。",
        "               それはあなたの耐久力を維持する。",
        "               それはあなたの魅力を維持する。",
        "               [何かキーを押すとゲームに戻ります]",
    }));
}

// Twenty lines fill the page without a more-prompt; the twenty-first makes one.
TEST_F(FullDescription, TwentyLinesFitOnePage) {
    const int full = add_kind(45, 2, "万能", std::vector<const char*>(many_powers.begin(), many_powers.begin() + 20));
    bool shown;
    std::vector<std::string> screens = show(object_of(full), true, &shown);
    ASSERT_EQ(screens.size(), 1u);
    // The prompt takes row 22, after the twentieth line.
    EXPECT_EQ(std::count(screens[0].begin(), screens[0].end(), '\n'), 22);
    EXPECT_EQ(screens[0].substr(screens[0].rfind('\n') + 1), "               [何かキーを押すとゲームに戻ります]");

    set_kind_flag(tables.kinds[full], object_flag_named("SUST_WIS"));
    screens = show(object_of(full), true, &shown);
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].substr(screens[0].rfind('\n') + 1), "               -- 続く --");
}

TEST_F(FullDescription, NothingToTellLeavesTheScreenAlone) {
    const int plain = add_kind(23, 3, "長剣");
    const object_record o = object_of(plain); // fully known, and still nothing to tell
    draw_backdrop();
    headless_clear_log(screen);
    bool shown = true;
    EXPECT_TRUE(show(o, true, &shown).empty());
    EXPECT_FALSE(shown);
    EXPECT_EQ(headless_log(screen), "");
    EXPECT_EQ(screen_save_depth, 0);
    EXPECT_EQ(headless_script_left(screen), 8u);
    headless_clear_log(screen);
}

struct line_case {
    const char* what;
    int tval, sval;
    std::vector<const char*> kind_flags;
    uint8_t ident;
    text_rows lines;
};

TEST_F(FullDescription, AbilityLinesInTheirOrder) {
    const line_case cases[] = {
        {"the table's order, whatever the words", 23, 1,
         {"AGGRAVATE", "REGEN", "RES_CHAOS", "SUST_CON", "BRAND_POIS", "STR"}, 0,
         {"それは腕力に影響を及ぼす", "それは敵を毒する。", "それはあなたの耐久力を維持する。",
          "それはカオスへの耐性を授ける。", "それは体力回復力を強化する。", "それは付近のモンスターを怒らせる。"}},
        {"a dragon's bane says nothing of the lesser slaying", 23, 1, {"SLAY_DRAGON", "KILL_DRAGON"}, 0,
         {"それはドラゴンにとっての天敵である。"}},
        {"the lesser slaying alone", 23, 1, {"SLAY_DRAGON"}, 0, {"それはドラゴンに対して特に恐るべき力を発揮する。"}},
        {"three elements one by one", 23, 1, {"IGNORE_COLD", "IGNORE_ACID", "IGNORE_FIRE"}, 0,
         {"それは酸では傷つかない。", "それは火炎では傷つかない。", "それは冷気では傷つかない。"}},
        {"a permanent curse once felt", 23, 1, {"PERMA_CURSE", "HEAVY_CURSE", "OLD_CURSE", "BLESSED"}, ident_cursed,
         {"それは神に祝福されている。", "それは永遠の呪いがかけられている。", "それは太古の禍々しい怨念が宿っている。"}},
        {"a heavy curse once felt", 23, 1, {"HEAVY_CURSE"}, ident_cursed, {"それは強力な呪いがかけられている。"}},
        {"a curse felt", 23, 1, {}, ident_cursed, {"それは呪われている。"}},
        {"a curse not felt tells nothing", 23, 1, {"HEAVY_CURSE", "IGNORE_FIRE"}, 0, {"それは火炎では傷つかない。"}},
        {"a figurine", 8, 0, {}, 0, {"それは投げた時ペットに変化する。"}},
        {"a lantern", 39, 1, {"LITE"}, 0, {"それは燃料補給によって明かり(半径 2)を授ける。"}},
        {"a light that never needs fuel", 39, 3, {}, 0, {"それは永遠なる明かり(半径 2)を授ける。"}},
        {"a worn light other than a light source", 40, 3, {"LITE"}, 0, {"それは永遠の明かりを授ける。"}},
    };
    for (const line_case& c : cases) {
        const int k = add_kind(c.tval, c.sval, "品");
        kind_info& kind = tables.kinds[k];
        uint32_t* words[3] = {&kind.flags1, &kind.flags2, &kind.flags3};
        give_flags(words, c.kind_flags);
        object_record o = object_of(k);
        o.ident |= c.ident;
        EXPECT_EQ(lines_of(o), c.lines) << c.what;
    }
}

// A statue is a joy in a room unless its race is a horror to behold; a race
// outside the table is no horror.
TEST_F(FullDescription, StatuesByTheirRace) {
    const int calm = tables.add_race(5);
    const int horror = tables.add_race(30);
    tables.races[horror].flags2 |= 1u << find_flag_name(monster_flag_names, "ELDRITCH_HORROR").bit;
    const int statue = add_kind(9, 0, "像");
    object_record o = object_of(statue);
    struct { int race; const char* line; } cases[] = {
        {calm, "それは部屋に飾ると楽しい。"}, {horror, "それは部屋に飾ると恐い。"}, {999, "それは部屋に飾ると楽しい。"},
    };
    for (const auto& c : cases) {
        o.pval = c.race;
        EXPECT_EQ(lines_of(o), text_rows{c.line}) << c.race;
    }
}

// A fixed artifact's words stand in place of its kind's; an ego's and the
// object's own extra powers are added.
TEST_F(FullDescription, WhereTheFlagsComeFrom) {
    const int sword = add_kind(23, 1, "剣", {"SLAY_ORC"}, "まっすぐな刃の剣。");
    const int a = add_artifact(23, 1, "『北風』", {"SLAY_TROLL"}, "冷たい風をまとう剣。");
    object_record o = object_of(sword);
    EXPECT_EQ(lines_of(o), (text_rows{"まっすぐな刃の剣。", "それはオークに対して特に恐るべき力を発揮する。"}));
    o.name1 = static_cast<uint8_t>(a);
    EXPECT_EQ(lines_of(o), (text_rows{"冷たい風をまとう剣。", "それはトロルに対して特に恐るべき力を発揮する。"}));

    o.name1 = 0;
    const int ego = tables.add_ego(100);
    tables.egos[ego].name = tables.add_name("(聖戦者)");
    tables.egos[ego].flags1 |= object_flag_named("SLAY_EVIL").mask;
    o.name2 = static_cast<uint8_t>(ego);
    o.extra_flags[object_flag_named("FEATHER").word] |= object_flag_named("FEATHER").mask;
    EXPECT_EQ(lines_of(o), (text_rows{"まっすぐな刃の剣。", "それはオークに対して特に恐るべき力を発揮する。",
                                      "それは邪悪なる存在に対して聖なる力で攻撃する。", "それは宙に浮くことを可能にする。"}));
}

}  // namespace
