// The shipped preference files of lib/pref read through the game's own
// preference reader: every line is accepted, the keys without a character get
// their trigger names and macros, and every key of both keysets reaches a
// command of the dispatcher.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "autopick/pickup_rules.h"
#include "data/pref_file.h"
#include "effects/effect_types.h"
#include "foundation/command_menu.h"
#include "foundation/command_reader.h"
#include "foundation/key_text.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/paths.h"
#include "foundation/shared_flags.h"
#include "foundation/string_table.h"
#include "screens/colours.h"
#include "support/saved_globals.h"
#include "support/saved_messages.h"
#include "support/saved_paths.h"
#include "support/saved_pickup_rules.h"
#include "support/saved_string_table.h"

namespace {

constexpr uint8_t ctrl(char c) {
    return static_cast<uint8_t>(c & 0x1F);
}

// The command codes of the dispatcher (the standard key set), 'n' for the
// repeat. The internal codes 252..255 are the front end's and the map's.
const std::set<int>& dispatch_codes() {
    static const std::set<int> codes = [] {
        std::set<int> s;
        for (char c : std::string("AFIOPQRSTWX")) s.insert(ctrl(c));
        for (char c : std::string("!\"$%&()*+,-./:;<=>?@ABCDEFGILMQRSTUV]_abcdefgijklmopqrstuvwz{}|~n"))
            s.insert(static_cast<uint8_t>(c));
        return s;
    }();
    return codes;
}

// The shipped pref tree read once, as start-up reads it, with the message log
// on so that any report of a bad line can be read back.
// The folders, the string table and the messages of the program come back
// after the suite.
struct shipped_prefs : ::testing::Test {
    static void SetUpTestSuite() {
        kept = new kept_state;
        init_directory_paths(QV_LIB_DIR);
        create_string_table();
        game_under_way = 1;
        clear_message_log();
        pref_result = load_pref_file_pref_then_user("pref.prf");
        font_result = load_pref_file_pref_then_user("font.prf");
        for (int age = message_log_count() - 1; age >= 0; --age)
            reports.push_back(message_text_by_age(age));
        game_under_way = 0;
    }
    static void TearDownTestSuite() {
        delete kept;
        kept = nullptr;
    }

    struct kept_state {
        saved_paths paths;
        saved_string_table strings;
        saved_globals flags{game_under_way};
        saved_messages messages;
    };
    static inline kept_state* kept = nullptr;

    static int pref_result;
    static int font_result;
    static std::vector<std::string> reports;

    // The key bytes of a key text.
    static std::string keys(const char* text) {
        char buffer[256];
        EXPECT_TRUE(printable_to_keys(buffer, sizeof buffer, text)) << text;
        return buffer;
    }
    // The action of the macro with exactly this pattern; "" when none.
    static std::string macro_action(const std::string& pattern) {
        int i = lookup_macro_pattern(pattern.c_str());
        return i < 0 ? std::string() : std::string(macro_actions[i]);
    }
    // The command a key gives in a keyset: its action's first key (actions are
    // not mapped again), else the key itself.
    static int command_of(int keyset, uint8_t key) {
        const char* action = keymap_tables[keyset][key];
        if (action == nullptr) return key;
        return static_cast<uint8_t>(action[0]);
    }
};

int shipped_prefs::pref_result = -1;
int shipped_prefs::font_result = -1;
std::vector<std::string> shipped_prefs::reports;

TEST_F(shipped_prefs, EveryLineIsAccepted) {
    EXPECT_EQ(pref_result, 0);
    EXPECT_EQ(font_result, 0);
    for (const std::string& r : reports) ADD_FAILURE() << "reported: " << r;
}

TEST_F(shipped_prefs, TriggerTemplateMatchesTheFrontEndsSequence) {
    ASSERT_NE(trigger_template, nullptr);
    EXPECT_STREQ(trigger_template, "&x#");
    EXPECT_STREQ(trigger_modifier_chars, "CSA");
    EXPECT_STREQ(trigger_modifier_names[0], "control-");
    EXPECT_STREQ(trigger_modifier_names[1], "shift-");
    EXPECT_STREQ(trigger_modifier_names[2], "alt-");
    // The front end sends 0x1F, the held modifiers, 'x', 'K' for the keypad,
    // the scan code and 0x0D: a grey arrow and a shifted keypad key.
    EXPECT_EQ(keys("\\[Down]"), "\x1F" "x50\r");
    EXPECT_EQ(keys("\\[shift-KP_2]"), "\x1F" "SxK50\r");
    EXPECT_EQ(keys("\\[control-shift-Left]"), "\x1F" "CSx4B\r");
}

TEST_F(shipped_prefs, EveryNameTheEditorsKnowIsATrigger) {
    std::set<std::string> names;
    for (int i = 0; i < trigger_count; ++i) names.insert(trigger_names[i]);
    for (const char* name : {"Down", "Left", "Right", "Up", "Page_Up", "Page_Down", "Home", "End",
                             "KP_Down", "KP_Left", "KP_Right", "KP_Up", "KP_Page_Up",
                             "KP_Page_Down", "KP_Home", "KP_End", "KP_1", "KP_2", "KP_3", "KP_4",
                             "KP_5", "KP_6", "KP_7", "KP_8", "KP_9"})
        EXPECT_TRUE(names.count(name)) << name;
}

TEST_F(shipped_prefs, CursorAndKeypadKeysWalkAndShiftedOnesRun) {
    struct direction_keys {
        int digit;
        std::vector<const char*> names;
    };
    const direction_keys table[] = {
        {1, {"End", "KP_End", "KP_1"}},      {2, {"Down", "KP_Down", "KP_2"}},
        {3, {"Page_Down", "KP_Page_Down", "KP_3"}}, {4, {"Left", "KP_Left", "KP_4"}},
        {6, {"Right", "KP_Right", "KP_6"}},  {7, {"Home", "KP_Home", "KP_7"}},
        {8, {"Up", "KP_Up", "KP_8"}},        {9, {"Page_Up", "KP_Page_Up", "KP_9"}},
    };
    for (const direction_keys& row : table) {
        for (const char* name : row.names) {
            std::string walk = std::string("\\[") + name + "]";
            std::string run = std::string("\\[shift-") + name + "]";
            EXPECT_EQ(macro_action(keys(walk.c_str())), std::to_string(row.digit)) << name;
            EXPECT_EQ(macro_action(keys(run.c_str())), "." + std::to_string(row.digit)) << name;
        }
    }
    EXPECT_EQ(macro_action(keys("\\[KP_5]")), "5");
    // Keypad keys type no character of their own, so each gives its character back.
    EXPECT_EQ(macro_action(keys("\\[KP_0]")), "0");
    EXPECT_EQ(macro_action(keys("\\[KP_Decimal]")), ".");
    EXPECT_EQ(macro_action(keys("\\[KP_Divide]")), "/");
}

TEST_F(shipped_prefs, DigitsWalkInBothKeysets) {
    for (int keyset = 0; keyset < keyset_count; ++keyset) {
        for (char d = '1'; d <= '9'; ++d) {
            SCOPED_TRACE(std::string("keyset ") + char('0' + keyset) + " key " + d);
            const char* action = keymap_tables[keyset][static_cast<uint8_t>(d)];
            ASSERT_NE(action, nullptr);
            if (d == '5') {
                EXPECT_STREQ(action, ",");
            } else {
                // The direction prompts read the action's last digit.
                EXPECT_EQ(action[0], ';');
                EXPECT_EQ(action[std::strlen(action) - 1], d);
            }
        }
    }
}

TEST_F(shipped_prefs, EveryMappedKeyGivesACommandAndADirectionWhereOneIsNeeded) {
    for (int keyset = 0; keyset < keyset_count; ++keyset) {
        for (int key = 1; key < 256; ++key) {
            const char* action = keymap_tables[keyset][key];
            if (action == nullptr) continue;
            SCOPED_TRACE("keyset " + std::to_string(keyset) + " key " + std::to_string(key));
            ASSERT_NE(action[0], '\0');
            int command = static_cast<uint8_t>(action[0]);
            EXPECT_TRUE(dispatch_codes().count(command)) << "command " << command;
            if (command == ';' || command == '.') {
                ASSERT_EQ(std::strlen(action), 2u);
                EXPECT_TRUE(action[1] >= '1' && action[1] <= '9' && action[1] != '5');
            } else {
                EXPECT_EQ(std::strlen(action), 1u);
            }
        }
    }
}

TEST_F(shipped_prefs, EveryCommandCanBeTypedInBothKeysets) {
    for (int keyset = 0; keyset < keyset_count; ++keyset) {
        std::set<int> reached;
        for (int key = 1; key < 256; ++key) reached.insert(command_of(keyset, static_cast<uint8_t>(key)));
        for (int code : dispatch_codes())
            EXPECT_TRUE(reached.count(code)) << "keyset " << keyset << " lacks command " << code;
        // Walking in each of the eight directions from a letter or a digit.
        std::set<std::string> walks;
        for (int key = 1; key < 256; ++key)
            if (keymap_tables[keyset][key] && keymap_tables[keyset][key][0] == ';')
                walks.insert(keymap_tables[keyset][key]);
        EXPECT_EQ(walks.size(), 8u);
    }
}

TEST_F(shipped_prefs, RoguelikeKeysAreTheOnesTheCommandMenuShows) {
    for (int group = 1; group < command_menu_groups; ++group) {
        for (int i = 0; i < command_menu_group_size; ++i) {
            const command_menu_entry& entry = command_menu_table[group][i];
            if (entry.normal_key == 0) break;
            if (!entry.is_command) continue;
            SCOPED_TRACE(entry.label);
            EXPECT_EQ(command_of(0, entry.normal_key), entry.normal_key);
            // The menu names Ctrl-T for the time in both sets, but the roguelike
            // set digs with Ctrl-T; there the time is on Ctrl-D.
            if (entry.normal_key == ctrl('T') && entry.roguelike_key == ctrl('T')) {
                EXPECT_EQ(command_of(1, ctrl('D')), ctrl('T'));
                continue;
            }
            EXPECT_EQ(command_of(1, entry.roguelike_key), entry.normal_key);
        }
    }
}

TEST_F(shipped_prefs, ObjectClassesHaveColours) {
    const int tvals[] = {1,  2,  3,  5,  7,  8,  9,  10, 16, 17, 18, 19, 20, 21, 22, 23, 30, 31, 32,
                         33, 34, 35, 36, 37, 38, 39, 40, 45, 55, 65, 66, 70, 75, 77, 80, 90, 91, 100};
    for (int tval : tvals) EXPECT_NE(tval_attr[tval], 0) << "tval " << tval;
}

TEST_F(shipped_prefs, ProjectionGlyphsAndEffectColoursAreAllSet) {
    for (int i = 48; i < 128; ++i) {
        EXPECT_NE(bolt_glyph_chars[i], 0) << i;
        EXPECT_EQ(bolt_glyph_attrs[i], (i - 48) % 16) << i;
    }
    for (const effect_type_name* row = effect_type_names; row->name; ++row)
        EXPECT_NE(effect_colour_strings[row->number], 0) << row->name;
    // The palette keeps white white and black black.
    EXPECT_EQ(colour_table[1].red, 255);
    EXPECT_EQ(colour_table[0].green, 0);
}

TEST(ShippedPickupRules, DefaultRulesReadAsRules) {
    saved_paths paths;
    saved_pickup_rules rules;
    init_directory_paths(QV_LIB_DIR);
    clear_pickup_rules();
    std::string path = std::string(QV_LIB_DIR) + "/pref/picktype.prf";
    EXPECT_EQ(read_pref_file(path.c_str(), pref_mode_pickup_rules), 0);
    EXPECT_GE(pickup_rule_count, 8);
}

} // namespace
