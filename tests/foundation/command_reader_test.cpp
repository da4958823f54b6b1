#include <gtest/gtest.h>

#include <string>

#include "foundation/command_reader.h"
#include "foundation/prompts.h"
#include "foundation/shared_flags.h"
#include "foundation/string_table.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "reader_fixture.h"

namespace {

struct CommandReader : ReaderTest {
    // The command the keys give, with its count.
    struct result {
        int command;
        int count;
    };
    result read(const std::string& keys, int mode = 0) {
        type(keys);
        read_next_command(mode);
        return {command_code, command_count_typed};
    }
};

TEST_F(CommandReader, CountsBeforeTheCommand) {
    struct Case {
        std::string keys;
        int command;
        int count;
        int bells;
    } cases[] = {
        {"015d", 'd', 15, 0},
        {"0d", 'd', 99, 0},          // no digits: 99
        {"012345d", 'd', 9999, 1},   // the fifth digit rings and makes it 9999
        {"0128\x08" "d", 'd', 12, 0},   // backspace takes the last digit back
        {"0128\x7F" "9d", 'd', 129, 0},
        {"03\rd", 'd', 3, 0},        // Enter asks for the command
        {"03 d", 'd', 3, 0},
        {"03\r\x1B" "d", 'd', 0, 0}, // ESC there drops the count and reads again
        {"d", 'd', 0, 0},
        {"T", 'T', 99, 0},           // tunnel, bash, disarm, open, close, alter repeat
        {"B", 'B', 99, 0},
        {"+", '+', 99, 0},
        {"015T", 'T', 15, 0},
    };
    for (const Case& c : cases) {
        win->bell_count = 0;
        result r = read(c.keys);
        EXPECT_EQ(r.command, c.command) << c.keys;
        EXPECT_EQ(r.count, c.count) << c.keys;
        EXPECT_EQ(win->bell_count, c.bells) << c.keys;
        EXPECT_EQ(keys_left(), 0) << c.keys;
        EXPECT_EQ(row(0), "") << c.keys;
    }
    EXPECT_TRUE(drew("回数:"));
    EXPECT_TRUE(drew("コマンド:"));
}

TEST_F(CommandReader, KeymapsOfTheActiveKeyset) {
    set_keymap(0, 'K', "03d");  // three keys: a count and a command
    set_keymap(1, 'h', ";4");   // roguelike walk west
    set_keymap(0, 'q', "");     // a key that does nothing
    set_keymap(0, 'a', "b");
    set_keymap(0, 'b', "c");    // an action's keys are not mapped again

    struct Case {
        int keyset;
        std::string keys;
        int command;
        int count;
    } cases[] = {
        {0, "K", 'd', 3},   // as if 0, 3, d were typed
        {0, "03d", 'd', 3},
        {0, "h", 'h', 0},   // no action in the normal keyset
        {1, "h", ';', 0},
        {1, "K", 'K', 0},
        {0, "qd", 'd', 0},
        {0, "a", 'b', 0},
        {0, "05K", 'd', 5}, // the typed count wins over the action's
        {0, "\\K", 'K', 0}, // backslash: the key itself, raw
        {1, "\\h", 'h', 0},
        {0, "^s", 19, 0},   // caret: a control key
        {0, "^\x1B", 27, 0},
    };
    for (const Case& c : cases) {
        rogue_like_commands = uint8_t(c.keyset);
        pending_keymap_keys = nullptr;
        result r = read(c.keys);
        EXPECT_EQ(r.command, c.command) << c.keyset << " " << c.keys;
        EXPECT_EQ(r.count, c.count) << c.keyset << " " << c.keys;
        EXPECT_EQ(keys_left(), 0) << c.keyset << " " << c.keys;
    }

    // The rest of an action waits for the command's own questions.
    rogue_like_commands = 1;
    pending_keymap_keys = nullptr;
    read("h");
    ASSERT_NE(pending_keymap_keys, nullptr);
    EXPECT_STREQ(pending_keymap_keys, "4");
    EXPECT_EQ(wait_key(), '4');
}

TEST_F(CommandReader, KeymapDigitIsTheLastDigitOfTheAction) {
    set_keymap(0, 'j', ";2");
    set_keymap(0, 'y', "1x7z");
    set_keymap(1, 'j', ";8");
    EXPECT_EQ(keymap_action_digit('j'), 2);
    EXPECT_EQ(keymap_action_digit('y'), 7);
    EXPECT_EQ(keymap_action_digit('w'), 0);
    rogue_like_commands = 1;
    EXPECT_EQ(keymap_action_digit('j'), 8);
    EXPECT_EQ(keymap_action_digit('y'), 0);
}

TEST_F(CommandReader, StoreModeMapsItsKeys) {
    struct Case {
        std::string keys;
        int command;
    } cases[] = {{"p", 'g'}, {"m", 'g'}, {"s", 'd'}, {"d", 'd'}, {"\r", '\r'}};
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.keys, 1).command, c.command) << c.keys;
        EXPECT_EQ(keys_left(), 0);
    }
}

TEST_F(CommandReader, EnterOpensTheMenuWhoseAnswerIsNotMapped) {
    rogue_like_commands = 1;
    set_keymap(1, 'm', "X"); // the menu gives 'm', which must not become X
    EXPECT_EQ(read("\r\r\r").command, 'm');
    EXPECT_EQ(keys_left(), 0);
    EXPECT_TRUE(drew("魔法/特殊能力"));

    // Leaving the menu gives ESC as the command.
    EXPECT_EQ(read("x\x1B").command, 27);

    // Not when Enter has an action of its own, nor with the option off.
    set_keymap(1, '\r', "i");
    EXPECT_EQ(read("\r").command, 'i');
    command_menu = 0;
    EXPECT_EQ(read("X").command, 'X');
    EXPECT_EQ(keys_left(), 0);
}

TEST_F(CommandReader, AQueuedCommandIsTakenWithoutAKey) {
    queued_command = 'i';
    read_next_command(0);
    EXPECT_EQ(command_code, 'i');
    EXPECT_EQ(queued_command, 0);
    EXPECT_EQ(win->starved_waits_total, 0);
}

TEST_F(CommandReader, ReadingResetsTheMessageState) {
    auto_more = 1;
    message_on_top_line = 1;
    command_direction = 4;
    read("d");
    EXPECT_EQ(message_on_top_line, 0);
    EXPECT_EQ(player.skip_more_prompts, 1);
    EXPECT_EQ(command_direction, 0);
}

TEST_F(CommandReader, InscriptionCaretsAskBeforeTheCommand) {
    struct Case {
        const char* inscription;
        uint8_t key;
        std::string answers;
        bool confirmed;
    } cases[] = {
        {"^w", 'w', "y", true},
        {"^w", 'w', "n", false},
        {"^w", 'q', "", true},
        {"^*", 'q', "n", false},       // '*' stands for every command
        {"@w1^w^*", 'w', "yn", false}, // each matching caret asks
        {"^w^*", 'w', "yy", true},
        {"／w", 'w', "", true},         // 0x81 0x5E is a pair, not a caret
        {"漢^w", 'w', "\x1B", false},
        {"", 'w', "", true},
    };
    for (const Case& c : cases) {
        type(c.answers);
        EXPECT_EQ(confirm_by_inscription(c.inscription, c.key), c.confirmed) << c.inscription;
        EXPECT_EQ(keys_left(), 0) << c.inscription;
        EXPECT_EQ(win->starved_waits_total, 0) << c.inscription;
    }
    EXPECT_TRUE(drew("本当ですか? [y/n]"));
}

// A pack of carried_slot_count records with an inscribed weapon in the first
// equipment slot.
struct WornInscription : CommandReader {
    object_record carried[carried_slot_count] = {};
    void SetUp() override {
        CommandReader::SetUp();
        create_string_table();
        carried[equipment_first_slot].kind = 1;
        carried[equipment_first_slot].inscription = uint16_t(intern_string("^w"));
        carried[equipment_first_slot + 1].inscription = uint16_t(intern_string("^*")); // an empty slot
        pack_objects = carried;
    }
    void TearDown() override {
        pack_objects = nullptr;
        CommandReader::TearDown();
    }
};

TEST_F(WornInscription, TheCommandOfTheCaretAsksFirst) {
    EXPECT_EQ(read("wn").command, ' '); // no: cancelled
    EXPECT_EQ(read("wy").command, 'w');
    EXPECT_EQ(read("d").command, 'd');  // another command asks nothing
    EXPECT_EQ(keys_left(), 0);
    EXPECT_EQ(win->starved_waits_total, 0);
    EXPECT_TRUE(drew("本当ですか? [y/n]"));
}

TEST_F(WornInscription, TheKeyWhoseActionIsTheCommandCounts) {
    // In the roguelike keyset W wields: the caret names the key the player types.
    rogue_like_commands = 1;
    set_keymap(1, 'W', "w");
    carried[equipment_first_slot].inscription = uint16_t(intern_string("^W"));
    EXPECT_EQ(read("Wn").command, ' ');
    EXPECT_EQ(keys_left(), 0);
}

TEST_F(WornInscription, NothingWornAsksNothing) {
    carried[equipment_first_slot].kind = 0;
    EXPECT_EQ(read("w").command, 'w');
    EXPECT_EQ(win->starved_waits_total, 0);
}

// The game's dispatcher: the record first, then the command and its questions.
struct Repeat : CommandReader {
    int quantity_of_last_command = -1;
    void run_next(const std::string& keys) {
        read(keys);
        repeat_last_command();
        if (command_code == 'd') quantity_of_last_command = prompt_quantity(nullptr, 10);
    }
};

TEST_F(Repeat, NRepeatsTheCommandWithItsAnswers) {
    run_next("d3\r");
    EXPECT_EQ(quantity_of_last_command, 3);
    EXPECT_EQ(repeat_queue.count, 2);

    quantity_of_last_command = -1;
    headless_clear_log(win);
    run_next("n");
    EXPECT_EQ(command_code, 'd');
    EXPECT_EQ(quantity_of_last_command, 3);
    EXPECT_EQ(keys_left(), 0);
    EXPECT_EQ(win->starved_waits_total, 0);
    EXPECT_FALSE(drew("いくつですか"));

    // Again, from the start of the record.
    run_next("n");
    EXPECT_EQ(quantity_of_last_command, 3);
    EXPECT_EQ(win->starved_waits_total, 0);
}

TEST_F(Repeat, NonCommandsKeepTheRecord) {
    run_next("d5\r");
    for (const char* keys : {"\x1B", " ", "\r"}) {
        command_menu = 0;
        run_next(keys);
    }
    run_next("n");
    EXPECT_EQ(command_code, 'd');
    EXPECT_EQ(quantity_of_last_command, 5);

    // Another command starts a new record.
    run_next("w");
    EXPECT_EQ(repeat_queue.count, 1);
    EXPECT_EQ(repeat_queue.values[0], 'w');
    run_next("n");
    EXPECT_EQ(command_code, 'w');
}

TEST_F(Repeat, NothingRecordedLeavesN) {
    run_next("n");
    EXPECT_EQ(command_code, 'n');
}

TEST_F(Repeat, TheRecordStopsAtTwentyValues) {
    for (int i = 0; i < 25; ++i) record_repeat_value(i);
    EXPECT_EQ(repeat_queue.count, repeat_queue_max);
    EXPECT_EQ(repeat_queue.position, repeat_queue_max);
    repeat_queue.position = 0;
    int v = -1, n = 0;
    while (next_repeat_value(&v)) ++n;
    EXPECT_EQ(n, repeat_queue_max);
    EXPECT_EQ(v, 19);
}

} // namespace
