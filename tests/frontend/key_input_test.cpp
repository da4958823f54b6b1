/*
 * Checks how key presses and typed text on the headless windows turn into the bytes the game reads
 * from a terminal's key queue. A key goes through the key code table and comes out as a plain
 * character, as a trigger sequence or as nothing. The fixture makes the windows, a test presses
 * keys, and queued() empties the queue for comparison. The drop of a keypad digit's own character
 * is state kept between events, so the order of presses matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/term.h"
#include "frontend/game_windows.h"
#include "frontend/key_input.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_codes.h"
#include "window_fixture.h"

namespace {

constexpr unsigned shift = key_mod_shift, control = key_mod_control, alt = key_mod_alt;

// The windows on the headless backend; keys pressed on them land in the main
// terminal's queue, read back here.
class KeyInput : public FrontEndWindows {
protected:
    // The base set-up comes first, and the flag tables are filled before any key is pressed.
    // drop_next_char is a global, so a drop left pending by one test would swallow the first
    // character of the next.
    void SetUp() override {
        FrontEndWindows::SetUp();
        fill_key_flag_tables();
        drop_next_char = 0;
        make();
    }
    // Every key queued, taken off the queue.
    std::string queued() {
        // The queue is a ring that is empty when tail equals head; in the main terminal's 1024
        // places, tail 1023 is followed by 0. Taking the keys off means each check sees just what
        // came since the last one.
        std::string keys;
        term_record* t = current_term;
        while (t->key_tail != t->key_head) {
            keys += t->key_queue[t->key_tail];
            t->key_tail = uint16_t((t->key_tail + 1) % t->key_size);
        }
        return keys;
    }
};

struct key_case {
    const char* what;
    uint32_t keysym;
    unsigned modifiers;
    // Empty when nothing may reach the game. Literals are split after 0x1F where C or A follows,
    // since those letters would be read as hex digits of the escape. The modifiers come in the
    // fixed order C, S, A.
    const char* queued; // what the game reads
};

// Keys without a character become trigger sequences: 0x1F, C S A for the
// modifiers, 'x', 'K' for a keypad key, the scan code, CR.
constexpr key_case key_cases[] = {
    {"grey left arrow", keysym_left, 0, "\x1Fx4B\r"},
    {"keypad left without Num Lock", keysym_kp_left, 0, "\x1FxK4B\r"},
    {"keypad 5 without Num Lock, the clear key", keysym_kp_begin, 0, "\x1FxK4C\r"},
    {"keypad 4 with Num Lock: its character is dropped", keysym_kp_0 + 4, 0, "\x1FxK4B\r"},
    {"keypad 0 with Num Lock", keysym_kp_0, 0, "\x1FxK52\r"},
    {"grey delete", keysym_delete, 0, "\x1Fx53\r"},
    {"keypad delete", keysym_kp_delete, 0, "\x1FxK53\r"},
    {"grey page up", keysym_page_up, 0, "\x1Fx49\r"},
    {"keypad multiply", keysym_kp_multiply, 0, "\x1FxK37\r"},
    {"keypad divide is extended and still gives K", keysym_kp_divide, 0, "\x1FxK35\r"},
    {"keypad minus", keysym_kp_subtract, 0, "\x1FxK4A\r"},
    {"F1", keysym_f1, 0, "\x1Fx3B\r"},
    {"shift F1", keysym_f1, shift, "\x1FSx3B\r"},
    {"F12", keysym_f1 + 11, 0, "\x1Fx58\r"},
    {"F24", keysym_f1 + 23, 0, "\x1Fx76\r"},
    {"control shift alt up", keysym_up, control | shift | alt, "\x1F" "CSAx48\r"},
    {"control home", keysym_home, control, "\x1F" "Cx47\r"},
    {"pause", keysym_pause, 0, "\x1Fx45\r"},
    {"insert", keysym_insert, 0, "\x1Fx52\r"},
    {"half/full width", keysym_zenkaku_hankaku, 0, "\x1Fx29\r"},
    {"non-convert", keysym_muhenkan, 0, "\x1Fx7B\r"},
    {"convert", keysym_henkan, 0, "\x1Fx79\r"},
    {"alt x", 'x', alt, "\x1F" "Ax2D\r"},
    {"alt shift x", 'X', alt | shift, "\x1FSAx2D\r"},
    {"alt 1", '1', alt, "\x1F" "Ax02\r"},
    {"alt main enter", keysym_return, alt, "\x1F" "Ax1C\r"},
    {"alt keypad enter", keysym_kp_enter, alt, "\x1F" "AxK1C\r"},
    {"alt F: the File menu's letter is the toolkit's", 'f', alt, ""},
    {"alt W", 'w', alt, ""},
    {"alt O", 'o', alt, ""},
    {"alt escape", keysym_escape, alt, ""},
    {"alt space", ' ', alt, ""},
    {"alt alone", keysym_alt_l, alt, ""},
    {"a", 'a', 0, "a"},
    {"shift a", 'A', shift, "A"},
    {"control a", 'a', control, "\x01"},
    {"control [", '[', control, "\x1B"},
    {"main enter", keysym_return, 0, "\r"},
    {"keypad enter", keysym_kp_enter, 0, "\r"},
    {"control enter", keysym_return, control, "\n"},
    {"escape", keysym_escape, 0, "\x1B"},
    {"backspace", keysym_backspace, 0, "\x08"},
    {"tab", keysym_tab, 0, "\t"},
    {"shift alone", keysym_shift_l, shift, ""},
    {"a key the table does not know", 0x1234, 0, ""},
};

TEST_F(KeyInput, ToolkitKeysBecomeTheGamesKeys) {
    for (const key_case& c : key_cases) {
        SCOPED_TRACE(c.what);
        headless_key_press(main.window, c.keysym, c.modifiers);
        EXPECT_EQ(queued(), c.queued);
    }
}

// A keypad digit already sends its trigger sequence, so the character that comes with it is
// dropped. The drop must end there, or the next key, here 'k', would be lost.
TEST_F(KeyInput, AKeypadDigitDropsOnlyItsOwnCharacter) {
    headless_key_press(main.window, keysym_kp_0 + 8, 0);
    headless_key_press(main.window, 'k', 0);
    EXPECT_EQ(queued(), "\x1FxK48\rk");
    // A key the table does not know still ends the drop.
    headless_key_press(main.window, keysym_kp_0 + 2, 0);
    headless_key_press(main.window, 0x1234, 0);
    headless_type_text(main.window, "b");
    EXPECT_EQ(queued(), "\x1FxK50\rb");
}

// Keys go to the current terminal, not to the one of the window they were pressed on; after make()
// that is the main terminal.
TEST_F(KeyInput, SubWindowKeysGoToTheCurrentTerminal) {
    headless_key_press(front_end_windows[3].window, 'q', 0);
    headless_key_press(front_end_windows[3].window, keysym_down, 0);
    EXPECT_EQ(queued(), "q\x1Fx50\r");
}

TEST_F(KeyInput, InputMethodTextGoesInWhole) {
    headless_type_text(main.window, "日本a");
    EXPECT_EQ(queued(), "日本a");
}

TEST_F(KeyInput, AFullQueueTakesNoHalfSequence) {
    // Leave room for four keys: a trigger sequence needs five.
    while ((int(current_term->key_tail) + current_term->key_size - current_term->key_head - 1) %
               current_term->key_size > 4)
        term_push_key('.');
    // Empties the ring again, so the counted fill below starts from nothing wherever the head now
    // stands.
    queued();
    // One place always stays free to tell full from empty, so 1024 places hold 1023 keys. After
    // 1019 keys there is room for four, and the left arrow's sequence of 0x1F, 'x', two digits and
    // CR needs five.
    for (int i = 0; i < current_term->key_size - 5; i++) term_push_key('.');
    // The press still counts as handled although none of its sequence is queued. Part of a
    // sequence would leave the game reading a trigger without its end.
    EXPECT_TRUE(headless_key_press(main.window, keysym_left, 0));
    std::string keys = queued();
    EXPECT_EQ(keys.find('\x1F'), std::string::npos);
    // A pair does not go in half either.
    for (int i = 0; i < current_term->key_size - 2; i++) term_push_key('.');
    headless_type_text(main.window, "日");
    keys = queued();
    EXPECT_EQ(keys, std::string(size_t(current_term->key_size - 2), '.'));
}

// Works on the key table alone, without windows. Both cases of a letter find the same entry, and
// the extended flag is what tells the keypad's Enter from the main one.
TEST(KeyCodes, EveryTableKeyHasAPlaceAndLettersIgnoreCase) {
    EXPECT_EQ(find_key_code('Q'), find_key_code('q'));
    EXPECT_EQ(find_key_code('q')->scan_code, 0x10);
    EXPECT_EQ(find_key_code(keysym_kp_enter)->extended, 1);
    EXPECT_EQ(find_key_code(keysym_return)->extended, 0);
    EXPECT_EQ(find_key_code(0x1234), nullptr);
    // -1 means the key gives no character with these modifiers, as for a letter with Alt or a
    // digit with Control.
    EXPECT_EQ(toolkit_key_character('a', alt), -1);
    EXPECT_EQ(toolkit_key_character('2', control), -1);
}

} // namespace
