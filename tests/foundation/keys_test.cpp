#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/quests.h"
#include "foundation/front_end_services.h"
#include "foundation/key_text.h"
#include "foundation/keys.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/shared_flags.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"
#include "player/place_music.h"
#include "player/player_record.h"
#include "support/headless_term.h"
#include "support/saved_key_tables.h"
#include "world/level_state.h"

namespace {

void reset_key_tables() {
    release_key_tables();
    pending_keymap_keys = nullptr;
    macro_in_progress = trigger_in_progress = 0;
    discard_pending_keys = key_raw_mode = key_scan_mode = awaiting_command_key = 0;
}

// Template "&x#": modifier letters, 'x', then the key text, as the front end sends
// 0x1F, modifiers, 'x', scan code, 0x0D.
void install_triggers() {
    trigger_template = duplicate_string("&x#");
    std::strcpy(trigger_modifier_chars, "CSA");
    trigger_modifier_names[0] = duplicate_string("control-");
    trigger_modifier_names[1] = duplicate_string("shift-");
    trigger_modifier_names[2] = duplicate_string("alt-");
    const char* table[][3] = {{"F1", "3B", "54"}, {"Down", "K50", "K50"}, {"Up", "K48", "K48"}};
    for (auto& row : table) {
        trigger_names[trigger_count] = duplicate_string(row[0]);
        trigger_keys[trigger_count] = duplicate_string(row[1]);
        trigger_shift_keys[trigger_count] = duplicate_string(row[2]);
        ++trigger_count;
    }
}

std::string keys_of(const char* text) {
    char out[256];
    EXPECT_TRUE(printable_to_keys(out, sizeof out, text)) << text;
    return out;
}

std::string printable_of(const std::string& keys) {
    char out[256];
    EXPECT_TRUE(keys_to_printable(out, sizeof out, keys.c_str()));
    return out;
}

struct KeyReading : ::testing::Test {
    headless_scope win{80, 24};

    void SetUp() override {
        reset_key_tables();
        window_terms[0] = &win->term;
        hilite_player = 1;
        ring_bell = 0;
        sound_active = 0;
    }
    void TearDown() override {
        reset_key_tables();
        window_terms[0] = nullptr;
    }

    // The keys wait_key gives while the queue holds something, then 0 once it is
    // empty (scan mode never waits).
    std::string read_queued() {
        std::string got;
        for (;;) {
            key_scan_mode = 1;
            uint8_t k = wait_key();
            if (k == 0) return got;
            got += char(k);
        }
    }
};

TEST_F(KeyReading, MacrosExpandWithTheLongestPattern) {
    ASSERT_EQ(define_macro("ab", "XY"), 0);
    ASSERT_EQ(define_macro("c", "Z"), 0);

    struct Case {
        const char* typed;
        const char* read;
    } cases[] = {
        {"ab", "XY"},    // the whole pattern
        {"ac", "aZ"},    // a begins a pattern but c breaks it; c is a macro of its own
        {"abab", "XYXY"},
        {"xaby", "xXYy"},
    };
    for (const Case& c : cases) {
        headless_press(win, c.typed);
        EXPECT_EQ(read_queued(), c.read) << c.typed;
        EXPECT_TRUE(win->delays.empty()) << c.typed; // the rest of the pattern was there
    }
}

TEST_F(KeyReading, ShorterAndLongerPatternsBothWork) {
    define_macro("a", "1");
    define_macro("ab", "2");
    headless_press(win, "ab");
    EXPECT_EQ(read_queued(), "2");
    headless_press(win, "ax");
    EXPECT_EQ(read_queued(), "1x");
}

TEST_F(KeyReading, WaitForTheRestOfAPatternGoesThroughTheDelayHook) {
    define_macro("ab", "XY");
    headless_press(win, "a");
    EXPECT_EQ(wait_key(), 'a');
    // One pause after each empty poll: 1 + 2 + ... + 9 = 45 ms, then the a alone.
    EXPECT_EQ(win->delays, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(KeyReading, ActionsAreNotExpandedAgain) {
    define_macro("a", "aab");
    define_macro("b", "Q");
    headless_press(win, "ab");
    EXPECT_EQ(read_queued(), "aabQ");
    EXPECT_EQ(macro_in_progress, 0);
}

TEST_F(KeyReading, KeymapKeysComeFirstAndDiscardDropsThem) {
    pending_keymap_keys = "xyz";
    headless_press(win, "q");
    EXPECT_EQ(read_queued(), "xyzq");
    EXPECT_EQ(pending_keymap_keys, nullptr);

    pending_keymap_keys = "xyz";
    headless_press(win, "q");
    discard_pending_keys = 1;
    headless_type(win, "r");
    EXPECT_EQ(wait_key(), 'r'); // keymap keys and typed-ahead q are gone
    EXPECT_EQ(discard_pending_keys, 0);
}

TEST_F(KeyReading, TriggerSequencesAreSwallowedUnlessAMacroNamesThem) {
    headless_press(win, "\x1F" "Cx3B\r" "q");
    EXPECT_EQ(read_queued(), "q");

    install_triggers();
    ASSERT_EQ(define_macro(keys_of("\\[control-F1]").c_str(), "m"), 0);
    headless_press(win, "\x1F" "Cx3B\r" "q" "\x1F" "Sx54\r");
    EXPECT_EQ(read_queued(), "mq");
}

TEST_F(KeyReading, RawModeReturnsSpecialBytesUnchanged) {
    for (char special : {'\x1D', '\x1E', '\x1F'}) {
        headless_press(win, std::string(1, special));
        key_raw_mode = 1;
        EXPECT_EQ(wait_key(), uint8_t(special));
        EXPECT_EQ(key_raw_mode, 0); // one-shot
    }
}

TEST_F(KeyReading, ScanModeGivesZeroWhenNothingIsQueued) {
    key_scan_mode = 1;
    EXPECT_EQ(wait_key(), 0);
    EXPECT_TRUE(win->delays.empty());

    key_scan_mode = 1;
    key_raw_mode = 1;
    EXPECT_EQ(wait_key(), 0);
    EXPECT_EQ(win->delays, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
    EXPECT_EQ(headless_script_left(win), 0u);
    EXPECT_EQ(win->starved_waits_total, 0); // it never waited for a typed key
}

TEST_F(KeyReading, IdleRefreshesOnceAndClearsTheSaveAndInterruptState) {
    term_put_string_at(0, 5, -1, 1, "待機中");
    save_is_current = 1;
    interrupt_count = 3;
    headless_press(win, "a");
    EXPECT_EQ(wait_key(), 'a'); // typed ahead: never idle
    EXPECT_EQ(save_is_current, 1);
    EXPECT_EQ(headless_row(win, 5), "");

    headless_type(win, "b");
    EXPECT_EQ(wait_key(), 'b');
    EXPECT_EQ(save_is_current, 0);
    EXPECT_EQ(interrupt_count, 0);
    EXPECT_EQ(headless_row(win, 5), "待機中");
}

TEST_F(KeyReading, ReadsTheMainTerminalAndRestoresTheCurrentOne) {
    headless_scope sub(40, 10);
    ASSERT_EQ(current_term, &sub->term);
    term_put_string_at(0, 0, -1, 1, "sub");
    headless_press(win, "k");    // the main window's queue
    headless_press(sub, "s");    // a sub-window's queue is never read
    headless_type(win, "m");
    EXPECT_EQ(wait_key(), 'k');
    EXPECT_EQ(current_term, &sub->term);
    EXPECT_EQ(wait_key(), 'm');
    EXPECT_EQ(headless_row(sub, 0), "sub"); // refreshed while the reader idled
    EXPECT_EQ(current_term, &sub->term);
}

TEST_F(KeyReading, CursorShowsWhileWaitingUnlessAwaitingACommand) {
    struct Case {
        uint8_t awaiting, hilite, borrowed;
        bool drawn;
    } cases[] = {{0, 0, 0, true}, {1, 0, 0, false}, {1, 1, 0, true}, {1, 0, 1, true}};
    for (const Case& c : cases) {
        term_erase_cells(0, 3, 255); // something to refresh, cursor at (0, 3)
        term_put_string_at(0, 3, -1, 1, c.drawn ? "drawn" : "hidden");
        term_refresh();
        win->cursor_x = -1;
        awaiting_command_key = c.awaiting;
        hilite_player = c.hilite;
        screen_borrowed = c.borrowed;
        headless_type(win, "z");
        EXPECT_EQ(wait_key(), 'z');
        EXPECT_EQ(win->cursor_x != -1, c.drawn) << int(c.awaiting) << int(c.hilite) << int(c.borrowed);
        EXPECT_EQ(current_term->current_plane->cursor_visible, 0); // restored
        EXPECT_EQ(awaiting_command_key, 0);
    }
    screen_borrowed = 0;
}

TEST_F(KeyReading, The257thMacroIsRefused) {
    char pattern[4] = {};
    for (int i = 0; i < macro_max; ++i) {
        pattern[0] = char('A' + i / 26 % 26);
        pattern[1] = char('a' + i % 26);
        pattern[2] = char('0' + i / 676);
        ASSERT_EQ(define_macro(pattern, "x"), 0) << i;
    }
    EXPECT_EQ(define_macro("new", "x"), -1);
    EXPECT_EQ(macro_count, macro_max);
    EXPECT_EQ(lookup_macro_pattern("new"), -1);
    // An existing pattern still takes a new action.
    EXPECT_EQ(define_macro("Aa0", "changed"), 0);
    EXPECT_STREQ(macro_actions[lookup_macro_pattern("Aa0")], "changed");
}

TEST_F(KeyReading, DefineMacroRefusesMissingOrEmptyTexts) {
    EXPECT_EQ(define_macro(nullptr, "x"), -1);
    EXPECT_EQ(define_macro("a", nullptr), -1);
    EXPECT_EQ(define_macro("", "x"), -1);
    EXPECT_EQ(macro_count, 0);
}

TEST_F(KeyReading, DrainDropsTheRestOfAMacro) {
    define_macro("a", "123");
    headless_press(win, "az");
    key_scan_mode = 1;
    EXPECT_EQ(wait_key(), '1');
    drain_key_buffer();
    EXPECT_EQ(macro_in_progress, 0);
    EXPECT_EQ(read_queued(), "z");
}

TEST_F(KeyReading, FullQueueWhilePushingBackEndsTheRead) {
    headless_scope small(80, 24, 4); // holds three keys
    window_terms[0] = &small->term;
    define_macro("a", "long action");
    headless_press(small, "a");
    key_scan_mode = 1;
    // The end marker and what fitted of the action are read; the rest is refused,
    // never written past the queue.
    EXPECT_EQ(read_queued(), "on");
    window_terms[0] = &win->term;
}

TEST(KeyTexts, PrintableToKeys) {
    reset_key_tables();
    struct Case {
        const char* text;
        std::string keys;
    } cases[] = {
        {"^A", "\x01"},
        {"\\x4a", "J"},
        {"\\x4A", "J"},
        {"\\101", "A"},
        {"\\e\\b\\n\\r\\t\\s", "\x1B\x08\x0A\x0D\x09 "},
        {"\\\\\\^", "\\^"},
        {"\\q!", "!"},           // unknown escape: both dropped
        {"\\xz41", "\x04" "1"},   // a character that is not a hex digit counts 0
        {"a\\", "a"},            // trailing backslash
        {"a^", "a"},             // trailing caret
        {"a\\x", "a"},           // trailing \x ends the text
        {"a\\x4", "a"},          // so does a \x with one digit
        {"a\\0", "a"},
        {"a\\01", "a"},
        {"\\[F1]z", "z"},         // no template: the bracket text is skipped
    };
    for (const Case& c : cases) {
        char out[64];
        std::memset(out, 'Z', sizeof out);
        ASSERT_TRUE(printable_to_keys(out, sizeof out, c.text)) << c.text;
        EXPECT_EQ(std::string(out), c.keys) << c.text;
    }
}

TEST(KeyTexts, KeysToPrintable) {
    reset_key_tables();
    struct Case {
        std::string keys;
        const char* text;
    } cases[] = {
        {"\x01", "^A"},
        {"\xE9", "\\xE9"},
        {"\x7F", "\\x7F"},
        {"\x08\x09\x0A\x0D\x1B ", "\\b\\t\\n\\r\\e\\s"},
        {"\\^", "\\\\\\^"},
        {"\x1F" "x3B\r", "^_x3B\\r"}, // no template: written byte by byte
        {"abc~", "abc~"},
    };
    for (const Case& c : cases) EXPECT_EQ(printable_of(c.keys), c.text);
}

TEST(KeyTexts, TriggerNamesRoundTrip) {
    reset_key_tables();
    install_triggers();
    struct Case {
        const char* text;
        std::string keys;
    } cases[] = {
        {"\\[F1]", "\x1F" "x3B\r"},
        {"\\[control-F1]", "\x1F" "Cx3B\r"},
        {"\\[shift-F1]", "\x1F" "Sx54\r"},
        {"\\[control-alt-Down]", "\x1F" "CAxK50\r"},
        {"a\\[Up]b", "a\x1F" "xK48\rb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keys_of(c.text), c.keys) << c.text;
        EXPECT_EQ(printable_of(c.keys), c.text) << c.text;
    }
    // Names are matched without regard to case; the canonical name is written back.
    EXPECT_EQ(keys_of("\\[CONTROL-f1]"), "\x1F" "Cx3B\r");
    // Modifier names come back in the order of the modifier letters.
    EXPECT_EQ(printable_of(keys_of("\\[alt-control-Up]")), "\\[control-alt-Up]");
    // An unknown name is an empty sequence; an unclosed one writes nothing.
    EXPECT_EQ(keys_of("\\[nothing]z"), "\x1F\r" "z");
    EXPECT_EQ(keys_of("z\\[F1"), "z");
    EXPECT_EQ(keys_of("\\[表]z"), "\x1F\r" "z"); // a pair's second byte 0x5C is no escape
    // A sequence that names no trigger is written byte by byte.
    EXPECT_EQ(printable_of("\x1F" "xK99\r"), "^_xK99\\r");
    reset_key_tables();
}

TEST(KeyTexts, RoundTripOfEveryByte) {
    reset_key_tables();
    std::string keys;
    for (int b = 1; b < 256; ++b) {
        keys += char(b);
    }
    char text[1024];
    ASSERT_TRUE(keys_to_printable(text, sizeof text, keys.c_str()));
    char back[512];
    ASSERT_TRUE(printable_to_keys(back, sizeof back, text));
    EXPECT_EQ(std::string(back), keys);
}

TEST(KeyTexts, OutputIsBoundedByTheDestination) {
    reset_key_tables();
    install_triggers();
    char out[8];
    std::memset(out, 'Z', sizeof out);

    // Only whole items: "\xE9" needs four bytes and the terminator.
    EXPECT_FALSE(keys_to_printable(out, 4, "\xE9"));
    EXPECT_STREQ(out, "");
    EXPECT_EQ(out[4], 'Z');
    EXPECT_FALSE(keys_to_printable(out, 6, "ab\xE9"));
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(out[6], 'Z');

    // A trigger sequence goes in whole or not at all: half of one would
    // swallow the keys after it.
    std::memset(out, 'Z', sizeof out);
    EXPECT_FALSE(printable_to_keys(out, 6, "a\\[control-F1]b"));
    EXPECT_STREQ(out, "a");
    EXPECT_EQ(out[6], 'Z');

    std::memset(out, 'Z', sizeof out);
    EXPECT_FALSE(printable_to_keys(out, 4, "abcdef"));
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(out[4], 'Z');
    EXPECT_FALSE(printable_to_keys(out, 0, "a"));
    EXPECT_EQ(out[0], 'a'); // size 0: nothing written
    reset_key_tables();
}

struct BellAndSound : KeyReading {};

TEST_F(BellAndSound, ErrorBellRingsOnlyWithTheOption) {
    ring_bell = 0;
    error_bell();
    EXPECT_EQ(win->bell_count, 0);
    EXPECT_EQ(discard_pending_keys, 1);
    ring_bell = 1;
    error_bell();
    EXPECT_EQ(win->bell_count, 1);
    ring_bell = 0;
    discard_pending_keys = 0;
}

TEST_F(BellAndSound, SoundAndMusicOnlyWhileSoundIsActive) {
    win->sound_result = 7;
    sound_active = 0;
    EXPECT_EQ(play_sound(29), 1);
    play_music(4);
    EXPECT_TRUE(win->sounds.empty());
    EXPECT_TRUE(win->music.empty());
    sound_active = 1;
    EXPECT_EQ(play_sound(29), 7);
    play_music(4);
    EXPECT_EQ(win->sounds, std::vector<int>{29});
    EXPECT_EQ(win->music, std::vector<int>{4});
    sound_active = 0;
}

TEST_F(BellAndSound, PlaceMusic) {
    quest_record quests[3] = {};
    quests[1].level = 30;
    quests[2].level = 40;
    quest_list = quests;
    quest_count = 3;
    sound_active = 1;
    struct Case {
        int16_t depth, quest_index, status1, status2;
        std::vector<int> music;
    } cases[] = {
        {40, 0, 1, 1, {8}}, // on quest 2's level
        {30, 0, 1, 1, {7}}, // on quest 1's level
        {30, 0, 0, 1, {5}}, // quest 1 not taken
        {40, 0, 1, 2, {5}}, // quest 2 taken no more
        {12, 5, 0, 0, {6}}, // some other quest level
        {20, 0, 0, 0, {5}},
        {19, 0, 0, 0, {4}},
        {1, 0, 0, 0, {4}},
        {0, 0, 0, 0, {1}},
        {-1, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        win->music.clear();
        current_depth = c.depth;
        player.current_quest_index = c.quest_index;
        quests[1].status = c.status1;
        quests[2].status = c.status2;
        choose_place_music();
        EXPECT_EQ(win->music, c.music) << c.depth << " " << c.quest_index;
    }
    // Without the quest list there is nothing to be on.
    quest_list = nullptr;
    quest_count = 0;
    win->music.clear();
    current_depth = 40;
    player.current_quest_index = 0;
    choose_place_music();
    EXPECT_EQ(win->music, std::vector<int>{5});
    current_depth = 0;
    sound_active = 0;
}

} // namespace
