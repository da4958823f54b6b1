// The browse screens of kinds, races and features on the shipped data, with
// a few kinds made aware and races seen, driven by scripted keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/colour_codes.h"
#include "foundation/command_reader.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/sjis.h"
#include "lib/started_lib.h"
#include "monsters/race_flags.h"
#include "objects/flavours.h"
#include "player/player_record.h"
#include "screens/debug_commands.h"
#include "screens/knowledge_browsers.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"

namespace {

struct Browsers : ::testing::Test {
    static void SetUpTestSuite() { started_lib::get(); }
    headless_scope screen{80, 24};
    saved_globals kept{keymap_tables,      cheat_know,          wizard_mode,         player,
                       glyph_clipboard_attr, glyph_clipboard_char, feature_clipboard_attr,
                       feature_clipboard_char, use_color,        big_tile_mode,       screen_borrowed,
                       flavour_seed};
    std::vector<kind_info> shipped_kinds;
    std::vector<race_info> shipped_races;
    std::vector<feature_info> shipped_features;

    void SetUp() override {
        shipped_kinds.assign(kind_info_array, kind_info_array + kind_info_count);
        shipped_races.assign(race_info_array, race_info_array + race_info_count);
        shipped_features.assign(feature_info_array, feature_info_array + feature_info_count);
        // Digits walk, as the keypad does in either keyset.
        static char digits[10][2] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (int set = 0; set < keyset_count; ++set)
            for (int d = 1; d <= 9; ++d) keymap_tables[set]['0' + d] = digits[d];
        cheat_know = 0;
        wizard_mode = 0;
        use_color = 1;
        big_tile_mode = 0;
        player = player_record{};
        glyph_clipboard_attr = 0;
        glyph_clipboard_char = 0;
        for (int i = 0; i < 3; ++i) feature_clipboard_attr[i] = 0, feature_clipboard_char[i] = 0;
        for (int r = 0; r < race_info_count; ++r) race_info_array[r].seen_count = 0;
        screen_borrowed = 0;
        flavour_seed = 4242;
        assign_object_flavours();
        for (int k = 0; k < kind_info_count; ++k)
            if (kind_info_array[k].flavour) kind_info_array[k].aware = 0;
        clear_message_log();
    }
    void TearDown() override {
        std::copy(shipped_kinds.begin(), shipped_kinds.end(), kind_info_array);
        std::copy(shipped_races.begin(), shipped_races.end(), race_info_array);
        std::copy(shipped_features.begin(), shipped_features.end(), feature_info_array);
    }

    // The first race with the symbol (unique or not as asked).
    static int race_with(char symbol, bool unique) {
        for (int r = 1; r < race_info_count; ++r) {
            const race_info& info = race_info_array[r];
            if (info.name && info.char_ == symbol && race_has(info, race_unique) == unique) return r;
        }
        return -1;
    }
    // A unique whose symbol's group comes after the kobolds'.
    static int unique_race() {
        for (int r = 1; r < race_info_count; ++r) {
            const race_info& info = race_info_array[r];
            if (info.name && race_has(info, race_unique) && info.char_ &&
                !std::strchr("abcdDefghijk", info.char_))
                return r;
        }
        return -1;
    }
    static std::string race_name(int r) { return info_string(race_info_names, race_info_array[r].name); }
    // The first flavoured kind that the dungeon makes, of the class.
    static int flavoured_kind(int tval) {
        for (int k = 1; k < kind_info_count; ++k) {
            const kind_info& info = kind_info_array[k];
            const int chances = info.alloc_chance[0] + info.alloc_chance[1] + info.alloc_chance[2] + info.alloc_chance[3];
            if (info.name && info.tval == tval && info.flavour && chances) return k;
        }
        return -1;
    }
    std::string seen_screens() const {
        std::string all;
        for (const std::string& s : screen->screens_at_waits) all += s + "\n----\n";
        return all;
    }
    // The row of the screen before the key numbered wait that holds text; -1 none.
    int row_of(int wait, const std::string& text) const {
        const std::string& s = screen->screens_at_waits.at(wait);
        for (int y = 0; y < 24; ++y)
            if (headless_text_row(s, y).find(text) != std::string::npos) return y;
        return -1;
    }
};

TEST_F(Browsers, WithNoRaceSeenOnlyTheUniqueGroupIsOfferedAndItIsEmpty) {
    bool changed = false;
    headless_type(screen, "6\x1b");
    browse_monster_races(&changed, false, -1);
    ASSERT_FALSE(screen->screens_at_waits.empty());
    const std::string& first = screen->screens_at_waits[0];
    EXPECT_EQ(headless_text_row(first, 2), "知識 - モンスター");
    EXPECT_NE(headless_text_row(first, 6).find("ユニーク"), std::string::npos);
    EXPECT_EQ(headless_text_row(first, 7).find_first_not_of(" |"), std::string::npos) << first;
    EXPECT_NE(headless_text_row(first, 23).find("'r'で思い出を見る"), std::string::npos);
    EXPECT_FALSE(changed);
}

TEST_F(Browsers, SeenRacesAreListedByGroupWithKillsAndRecall) {
    const int kobold = race_with('k', false);
    const int unique = unique_race();
    ASSERT_GT(kobold, 0);
    ASSERT_GT(unique, 0);
    race_info_array[kobold].seen_count = 3;
    race_info_array[kobold].kills_all_lives = 12;
    race_info_array[unique].seen_count = 1;
    race_info_array[unique].max_alive = 0;
    // Down to the kobolds' group (the second offered unless the unique is a
    // kobold too), into the list, recall, a key for the recall, leave.
    bool changed = false;
    headless_type(screen, "26r \x1b");
    browse_monster_races(&changed, false, -1);
    const auto& screens = screen->screens_at_waits;
    ASSERT_GE(screens.size(), 5u) << seen_screens();
    // Before any key: the unique group, with the unique marked dead.
    const int unique_row = row_of(0, race_name(unique));
    ASSERT_GE(unique_row, 6) << screens[0];
    EXPECT_NE(headless_text_row(screens[0], unique_row).find("死亡"), std::string::npos);
    // After "2": the kobolds' group and its entry with its kills.
    const int kobold_row = row_of(1, race_name(kobold));
    ASSERT_GE(kobold_row, 6) << screens[1];
    EXPECT_NE(headless_text_row(screens[1], kobold_row).find("   12"), std::string::npos);
    EXPECT_NE(headless_text_row(screens[1], 7).find("コボルド"), std::string::npos) << screens[1];
    // The recall: the race's title on row 0 and its lore below.
    EXPECT_EQ(headless_text_row(screens[3], 0).find(race_name(kobold)), 0u) << screens[3];
    EXPECT_FALSE(headless_text_row(screens[3], 1).empty()) << screens[3];
    // The list is back after the recall, and the race is the recall window's.
    EXPECT_GE(row_of(4, "知識 - モンスター"), 0);
    EXPECT_EQ(player.recall_tracked_race, kobold);
}

TEST_F(Browsers, RecallIsRefusedInDisplayModeAndInVisualMode) {
    bool changed = false;
    // Display mode: every race; 'r' draws nothing over the list.
    headless_type(screen, "6r\x1b");
    browse_monster_races(&changed, true, -1);
    const auto& screens = screen->screens_at_waits;
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(headless_text_row(screens[2], 2), "表示 - モンスター");
    EXPECT_EQ(headless_text_row(screens[2], 23).find("'r'"), std::string::npos);
    EXPECT_EQ(screens[1], screens[2]);

    // Visual mode: 'r' is a key without a direction, taken by the editor.
    cheat_know = 1;
    screen->screens_at_waits.clear();
    headless_type(screen, "6vr\x1b\x1b");
    browse_monster_races(&changed, false, -1);
    ASSERT_EQ(screen->screens_at_waits.size(), 5u);
    EXPECT_EQ(screen->screens_at_waits[2], screen->screens_at_waits[3]);
    EXPECT_FALSE(changed) << "ESC left visual mode with the old glyph";
}

TEST_F(Browsers, ObjectKnowledgeListsAwareFlavouredKindsAndWizardsSeeTheRestGrey) {
    const int potion = flavoured_kind(75);
    ASSERT_GT(potion, 0);
    char plain[160];
    kind_plain_name(plain, sizeof plain, potion);
    bool changed = false;

    // Nothing aware: no group at all, the lists stay empty.
    headless_type(screen, "\x1b");
    browse_object_kinds(&changed, false, -1);
    ASSERT_EQ(screen->screens_at_waits.size(), 1u);
    EXPECT_EQ(headless_text_row(screen->screens_at_waits[0], 6).find_first_not_of(" |"), std::string::npos);

    // Aware: the potions' group with the kind by its plain name.
    kind_info_array[potion].aware = 1;
    screen->screens_at_waits.clear();
    headless_type(screen, "\x1b");
    browse_object_kinds(&changed, false, -1);
    ASSERT_EQ(screen->screens_at_waits.size(), 1u);
    const std::string row6 = headless_text_row(screen->screens_at_waits[0], 6);
    EXPECT_EQ(row6.find("薬"), 0u) << row6;
    EXPECT_NE(row6.find(plain), std::string::npos) << row6;

    // Wizard mode, the kind unaware again: shown by its flavour in colour 2,
    // with its index (the potions come second, after the food).
    kind_info_array[potion].aware = 0;
    wizard_mode = 1;
    screen->screens_at_waits.clear();
    headless_type(screen, "2\x1b");
    browse_object_kinds(&changed, false, -1);
    const std::string flavour = flavour_text_of_kind(kind_info_array[potion].flavour);
    bool found = false;
    for (int y = 6; y < 21 && !found; ++y) {
        const std::string row = headless_row(screen, y);
        const size_t at = row.find(flavour);
        if (at == std::string::npos || at < 3) continue;
        found = true;
        EXPECT_NE(row.find(std::to_string(potion)), std::string::npos) << row;
        // The first potion is the current entry; the next one is not.
        EXPECT_EQ(headless_cell_at(screen, static_cast<int>(at), y).attr, colour_blue) << row;
        EXPECT_EQ(headless_cell_at(screen, static_cast<int>(at), y + 1).attr, colour_slate)
            << headless_row(screen, y + 1);
    }
    EXPECT_TRUE(found) << headless_screen(screen);
}

TEST_F(Browsers, ObjectRecallDescribesTheKindOrSaysThereIsNothing) {
    const int potion = flavoured_kind(75);
    ASSERT_GT(potion, 0);
    kind_info_array[potion].aware = 1;
    bool changed = false;
    headless_type(screen, "6r\x1b\x1b\x1b");
    browse_object_kinds(&changed, false, -1);
    EXPECT_EQ(player.recall_tracked_kind, potion);
    // The recall either paged a description or told that there is none.
    const bool described = screen->screens_at_waits.size() >= 4;
    const bool nothing = message_log_count() > 0 &&
                         std::string(message_text_by_age(0)) == "特に変わったところはないようだ。";
    EXPECT_TRUE(described || nothing) << seen_screens();
}

TEST_F(Browsers, APresetEntryOpensTheEditorEnterKeepsEscRestores) {
    const int race = race_with('k', false);
    ASSERT_GT(race, 0);
    race_info& r = race_info_array[race];
    r.display_attr = 0;
    r.display_char = 'k';
    bool changed = false;
    // Up from attribute 0 changes nothing; right twice, then Enter.
    headless_type(screen, "866\r");
    browse_monster_races(&changed, true, race);
    EXPECT_EQ(headless_script_left(screen), 0u);
    EXPECT_TRUE(changed);
    EXPECT_EQ(r.display_attr, 0);
    EXPECT_EQ(r.display_char, 'm');
    const std::string& first = screen->screens_at_waits.at(0);
    EXPECT_EQ(headless_text_row(first, 4).find("グループ"), std::string::npos) << "no group list";
    EXPECT_NE(headless_text_row(first, 6).find("00/6b"), std::string::npos) << first;
    EXPECT_NE(headless_text_row(first, 23).find("ENTERで決定"), std::string::npos);

    // Down three, ESC: the glyph as it was, the screen closed.
    changed = false;
    headless_type(screen, "222\x1b");
    browse_monster_races(&changed, true, race);
    EXPECT_EQ(headless_script_left(screen), 0u);
    EXPECT_FALSE(changed);
    EXPECT_EQ(r.display_attr, 0);
    EXPECT_EQ(r.display_char, 'm');
}

TEST_F(Browsers, EditorStepsStopAtTheEdgesAndHighCharactersAreTiles) {
    struct step_case {
        uint8_t attr;
        uint8_t ch;
        char key;
        uint8_t want_attr;
        uint8_t want_ch;
    };
    const step_case cases[] = {
        {0x00, 'a', '8', 0x00, 'a'},  // attribute up from 0
        {0x03, 0x00, '4', 0x03, 0x00}, // character left from 0
        {0x03, 0x7f, '6', 0x83, 0x80}, // past 127: a tile
        {0x7f, 'a', '2', 0x7f, 'a'},  // attribute down from 127
        {0x85, 0xff, '6', 0x85, 0xff}, // character right from 255
        {0x04, 'a', '9', 0x03, 'b'},  // a diagonal moves both
        {0x04, 'a', 'x', 0x04, 'a'},  // no direction: nothing, still taken
    };
    for (const step_case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.attr) << "/" << int(c.ch) << " " << c.key);
        browse_state state{};
        uint8_t attr = c.attr;
        char ch = static_cast<char>(c.ch);
        bool changed = false;
        ASSERT_TRUE(visual_mode_key('v', &attr, &ch, &state, 10, &changed));
        EXPECT_TRUE(visual_mode_key(c.key, &attr, &ch, &state, 10, &changed));
        EXPECT_EQ(attr, c.want_attr);
        EXPECT_EQ(static_cast<uint8_t>(ch), c.want_ch);
        EXPECT_FALSE(changed);
    }
    // Outside visual mode direction keys and Enter are not the editor's.
    browse_state state{};
    uint8_t attr = 1;
    char ch = 'a';
    bool changed = false;
    EXPECT_FALSE(visual_mode_key('2', &attr, &ch, &state, 10, &changed));
    EXPECT_FALSE(visual_mode_key('\r', &attr, &ch, &state, 10, &changed));
    EXPECT_FALSE(visual_mode_key('\x1b', &attr, &ch, &state, 10, &changed));
}

TEST_F(Browsers, CursorKeysStepPageAndSwitchColumnsWithinTheLists) {
    // 24 rows: pages of 15 groups and of 16 entries; 30 groups, 40 entries.
    struct move_case {
        int column, group, entry;
        char key;
        int want_column, want_group, want_entry;
    };
    const move_case cases[] = {
        {0, 3, 5, '2', 0, 4, 0},     // a group down resets the entry
        {0, 0, 0, '8', 0, 0, 0},     // not above the first group
        {0, 29, 0, '2', 0, 29, 0},   // nor below the last
        {0, 3, 0, ' ', 0, 18, 0},    // space pages the groups down
        {0, 20, 0, '-', 0, 5, 0},    // '-' pages them up
        {0, 25, 0, '3', 0, 29, 0},   // clamped to the last
        {1, 3, 5, '3', 1, 3, 21},    // in the entries a page is 16
        {1, 3, 30, '3', 1, 3, 39},   // clamped to the last entry
        {1, 3, 5, '9', 1, 3, 0},     // and to the first
        {1, 3, 5, '2', 1, 3, 6},     // one entry down
        {0, 3, 5, '6', 1, 3, 5},     // right: the entries
        {1, 3, 5, '6', 1, 3, 5},     // no third column
        {1, 3, 5, '4', 0, 3, 5},     // left: the groups
        {1, 3, 5, 'x', 1, 3, 5},     // no direction: nothing
    };
    for (const move_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << " " << c.group << " " << c.entry << " '" << c.key << "'");
        browse_state s{};
        s.column = c.column;
        s.group = c.group;
        s.entry = c.entry;
        move_browse_cursor(&s, c.key, 30, 40);
        EXPECT_EQ(s.column, c.want_column);
        EXPECT_EQ(s.group, c.want_group);
        EXPECT_EQ(s.entry, c.want_entry);
    }
}

TEST_F(Browsers, TheClipboardCarriesAGlyphFromOneScreenToAnother) {
    const int race = race_with('k', false);
    const int other = race_with('o', false);
    ASSERT_GT(race, 0);
    ASSERT_GT(other, 0);
    race_info_array[race].display_attr = 5;
    race_info_array[race].display_char = 'K';
    bool changed = false;
    headless_type(screen, "c\r");
    browse_monster_races(&changed, true, race);
    EXPECT_EQ(glyph_clipboard_attr, 5);
    EXPECT_EQ(glyph_clipboard_char, 'K');

    // Pasted onto a kind in the symbol editor of objects, the prompt offers it.
    const int kind = flavoured_kind(75);
    headless_type(screen, "p\r");
    browse_object_kinds(&changed, true, kind);
    EXPECT_EQ(kind_info_array[kind].display_attr, 5);
    EXPECT_EQ(kind_info_array[kind].display_char, 'K');
    EXPECT_NE(headless_text_row(screen->screens_at_waits.back(), 23).find("'c', 'p'でペースト"), std::string::npos);
}

TEST_F(Browsers, FeatureLightingIsDerivedAndEscRestoresAllThreeLevels) {
    int feature = -1;
    for (int f = 1; f < feature_info_count && feature < 0; ++f)
        if (feature_info_array[f].name && feature_info_array[f].mimic == f) feature = f;
    ASSERT_GT(feature, 0);
    feature_info& f = feature_info_array[feature];
    const feature_info before = f;
    int light = 0;
    bool changed = false;
    // A tile 0x90: lit and dark are the tiles two and one to its right. Then
    // ESC: every level as it was.
    f.display_attr[0] = 0x85;
    f.display_char[0] = static_cast<char>(0x90);
    const feature_info tile = f;
    headless_type(screen, "d\x1b");
    browse_features(&changed, true, feature, &light);
    EXPECT_EQ(std::memcmp(f.display_attr, tile.display_attr, 3), 0);
    EXPECT_EQ(std::memcmp(f.display_char, tile.display_char, 3), 0);

    headless_type(screen, "d\r");
    browse_features(&changed, true, feature, &light);
    EXPECT_TRUE(changed);
    EXPECT_EQ(f.display_attr[1], 0x85);
    EXPECT_EQ(f.display_attr[2], 0x85);
    EXPECT_EQ(static_cast<uint8_t>(f.display_char[1]), 0x92);
    EXPECT_EQ(static_cast<uint8_t>(f.display_char[2]), 0x91);

    // 'a' steps the level edited, and the level goes out with the screen.
    headless_type(screen, "aa6\r");
    browse_features(&changed, true, feature, &light);
    EXPECT_EQ(light, 2);
    EXPECT_EQ(static_cast<uint8_t>(f.display_char[2]), 0x92);
    EXPECT_NE(headless_text_row(screen->screens_at_waits.back(), 6).find("(暗色)"), std::string::npos)
        << screen->screens_at_waits.back();
    (void)before;
}

TEST_F(Browsers, TheFeatureListShowsEveryNamedFeatureWithItsThreeGlyphs) {
    bool changed = false;
    int light = 0;
    headless_type(screen, "6\x1b");
    browse_features(&changed, true, -1, &light);
    const std::string& first = screen->screens_at_waits.at(0);
    EXPECT_EQ(headless_text_row(first, 2), "表示 - 地形");
    EXPECT_NE(headless_text_row(first, 6).find("terrains"), std::string::npos);
    EXPECT_NE(headless_text_row(first, 4).find("文字 (l/d)"), std::string::npos);
    const std::string row = headless_text_row(first, 6);
    ASSERT_GE(row.size(), 78u) << row;
    EXPECT_EQ(row[73], '(');
    EXPECT_EQ(row[75], '/');
    EXPECT_EQ(row[77], ')');
}

TEST_F(Browsers, BigTilesGiveEachGlyphTwoColumns) {
    big_tile_mode = 1;
    bool changed = false;
    int light = 0;
    headless_type(screen, "2\x1b");
    browse_features(&changed, true, -1, &light);
    EXPECT_NE(headless_row(screen, 4).find("文字 ( l/ d)"), std::string::npos) << headless_row(screen, 4);
    EXPECT_EQ(headless_row(screen, 4).find("Idx"), 62u);
    for (int row : {6, 7}) {
        EXPECT_EQ(headless_cell_at(screen, 71, row).ch, '(') << headless_row(screen, row);
        EXPECT_EQ(headless_cell_at(screen, 74, row).ch, '/');
        EXPECT_EQ(headless_cell_at(screen, 77, row).ch, ')');
        // A text glyph is drawn as its full-width pair.
        const headless_cell first = headless_cell_at(screen, 68, row);
        if (first.ch != ' ') {
            EXPECT_TRUE(is_sjis_lead(static_cast<uint8_t>(first.ch))) << headless_row(screen, row);
        }
    }
}

} // namespace
