// The item prompt with scripted keys: letters of the pack and the equipment,
// the "/" and "-" switches, the menu shown and hidden, tags and the "!"
// confirmations inscriptions ask for, Enter and the parentheses, upper-case
// letters, a tester that refuses everything, the object of a repeated
// command, the sub-windows flipped while the prompt runs, the floor-list
// variant, and the walk-on handling of a pile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/screen_text.h"
#include "foundation/shared_flags.h"
#include "pack_fixture.h"
#include "player/pending_work.h"
#include "world/cave_grid.h"

namespace {

// Slots come back as zero or more and floor objects as their negated index, so this value must
// stay clear of the few indices a test lays.
constexpr int no_object = -999;
constexpr int everything = choose_from_equipment | choose_from_pack | choose_from_floor;
// No trailing blank: the screens the tests read drop it.
const char* const prompt_text = "どれを使いますか?";

bool refuse_everything(const object_record*) { return false; }
bool only_potions(const object_record* object) { return object->tval == 75; }

// Filled from inside the prompt through the tester hook, which is how a test sees a mask that has
// changed back by the time the prompt returns.
std::vector<uint32_t> masks_seen;
bool record_subwindow_mask(const object_record*) {
    masks_seen.push_back(subwindow_masks[1]);
    return true;
}

// The first line of a screen as headless_screen gives it.
std::string top_line(const std::string& screen_text) { return screen_text.substr(0, screen_text.find('\n')); }

// Pack letters are a) food, b) two potions, c) torch, giving references 0 to 2. In the equipment
// the weapon is a and the right ring is d, so the range a-d spans empty slots. One potion lies
// under the player.
struct ItemPrompt : CarriedKindsTest {
    int floor_potion = 0;

    void SetUp() override {
        CarriedKindsTest::SetUp();
        carry(make(food));
        carry(make(potion, 2));
        carry(make(torch));
        wear(slot_weapon, make(sword));
        wear(slot_right_ring, make(ring));
        floor_potion = lay(make(potion));
        masks_seen.clear();
    }

    // Types the keys and asks; the reference chosen, or no_object.
    int ask(const std::string& keys, int mode = everything, const char* error = "使えるものがない。") {
        // The keys are queued before the prompt runs, so a script must hold exactly what it will
        // read, including y or n for confirmations and Escape where a refused key leaves the
        // prompt open.
        headless_type(screen, keys);
        int reference = no_object;
        if (!choose_object_prompt(&reference, prompt_text, error, mode)) reference = no_object;
        EXPECT_EQ(headless_script_left(screen), 0u) << "every scripted key is read";
        return reference;
    }
    // Waits accumulate over the whole test, not per ask(): after ask("/d") has used 0 and 1, the
    // next prompt starts at 2. An index past the end gives an empty string, so the comparison
    // fails instead of reading out of range.
    std::string prompt_line_at_wait(size_t i) const {
        return i < screen->screens_at_waits.size() ? top_line(screen->screens_at_waits[i]) : "";
    }
};

TEST_F(ItemPrompt, WithNothingEligibleTheErrorIsShownAndNoKeyIsRead) {
    item_tester_hook = refuse_everything;
    item_tester_tval = 75;
    EXPECT_EQ(ask("", everything), no_object);
    EXPECT_TRUE(screen->screens_at_waits.empty());
    EXPECT_EQ(logged(), (std::vector<std::string>{"使えるものがない。"}));
    // The prompt clears both filters even when it fails, so a caller has to set them again before
    // each prompt.
    EXPECT_EQ(item_tester_hook, nullptr);
    EXPECT_EQ(item_tester_tval, 0);
    EXPECT_EQ(item_list_shown, 0);
}

TEST_F(ItemPrompt, ALetterChoosesFromThePackAndTheChoiceIsRecorded) {
    command_code = 'q';
    EXPECT_EQ(ask("b"), 1);
    EXPECT_EQ(prompt_line_at_wait(0),
              std::string("(持ち物:a-c, '*'一覧, '/'装備品, '-'床上, (, ), ESC) ") + prompt_text);
    term_refresh();
    EXPECT_EQ(headless_row(screen, 0), "") << "the top line is blanked";
    ASSERT_GT(repeat_queue.count, 0);
    EXPECT_EQ(repeat_queue.values[repeat_queue.count - 1], 1);
    // The command code is consumed too, which is why tests that depend on inscriptions set it
    // again before each ask().
    EXPECT_EQ(command_code, 0);
    EXPECT_EQ(previous_item_tag, 0) << "not chosen by tag";
}

TEST_F(ItemPrompt, SlashSwitchesListsOnlyWhenBothAreAllowed) {
    EXPECT_EQ(ask("/d"), slot_right_ring);
    EXPECT_EQ(prompt_line_at_wait(1),
              std::string("(装備品:a-d, '*'一覧, '/' 持ち物, '-'床上, (, ), ESC) ") + prompt_text);
    EXPECT_EQ(item_list_mode, plain_list_equipment);

    // The previous prompt ended on the equipment, yet with the pack alone allowed this one opens
    // on the pack; '/' rings and 'b' is then read as a pack letter.
    EXPECT_EQ(ask("/b", choose_from_pack), 1);
    EXPECT_EQ(screen->bell_count, 1);
    EXPECT_EQ(prompt_line_at_wait(2), std::string("(持ち物:a-c, '*'一覧, (, ), ESC) ") + prompt_text);

    EXPECT_EQ(ask("a", choose_from_equipment), slot_weapon) << "only the equipment: it opens there";
}

TEST_F(ItemPrompt, ALetterOfAListTheCallerDidNotAllowRings) {
    // Only the floor may be chosen: the pack is listed but offers nothing.
    EXPECT_EQ(ask("a-", choose_from_floor), -floor_potion);
    EXPECT_EQ(screen->bell_count, 1);
    EXPECT_EQ(prompt_line_at_wait(0), std::string("(持ち物: '*'一覧, '-'床上, (, ), ESC) ") + prompt_text);
}

// The guarded potion is laid last and so lies on top. With easy_floor left alone, '-' takes an
// object directly instead of opening a list, working down the pile past each one declined.
TEST_F(ItemPrompt, DashTakesTheFirstFloorObjectTheInscriptionAllows) {
    object_record guarded = make(potion);
    inscribe(guarded, "!q");
    const int top = lay(guarded);
    command_code = 'q';
    EXPECT_EQ(ask("-n"), -floor_potion) << "the top one declined, the next is taken";
    EXPECT_EQ(top_line(screen->screens_at_waits[1]), "本当に清涼の薬 {!q}ですか? [y/n]");

    // Clearing the kind and the link by hand leaves a pile of one. Declining it rings and keeps
    // the prompt open, hence the Escape at the end of the script.
    object_list[floor_potion].kind = 0; // only the guarded one is left
    object_list[top].next_object = 0;
    command_code = 'q';
    EXPECT_EQ(ask(std::string("-n") + char(27)), no_object);
    EXPECT_EQ(screen->bell_count, 1) << "every floor object declined";
}

TEST_F(ItemPrompt, TheMenuIsShownAndTakenAwayWithTheScreenRestored) {
    // Some text outside the prompt makes the comparison meaningful: a screen merely blanked
    // afterwards would not match.
    draw_text("地図の行", 1, 40);
    term_refresh();
    const std::string before = headless_screen(screen);
    EXPECT_EQ(ask(std::string("*") + char(27)), no_object);
    // Wait 0 is the bare prompt and wait 1 the prompt with the menu, whose top line no longer
    // offers '*'.
    ASSERT_EQ(screen->screens_at_waits.size(), 2u);
    const std::string shown = screen->screens_at_waits[1];
    EXPECT_NE(shown.find("a) 干し肉"), std::string::npos);
    EXPECT_NE(shown.find("c) 松明"), std::string::npos);
    EXPECT_EQ(top_line(shown), std::string("(持ち物:a-c, '/'装備品, '-'床上, (, ), ESC) ") + prompt_text);
    term_refresh();
    EXPECT_EQ(headless_screen(screen), before);
    EXPECT_EQ(item_list_shown, 0);
    EXPECT_EQ(screen_save_depth, 0);

    always_show_list = 1;
    EXPECT_EQ(ask("?b"), 1) << "the menu starts shown and '?' hides it";
    // Index 2 is the first wait of this second prompt, before '?' is read, so the list must
    // already be there.
    EXPECT_NE(screen->screens_at_waits[2].find("b) 2服の 清涼の薬"), std::string::npos);
    EXPECT_EQ(screen_save_depth, 0);
}

TEST_F(ItemPrompt, ATagChoosesAtOnceAndADigitTagAsksFirst) {
    object_record tagged = make(potion, 2);
    // Both marks count for command q: "@qx" makes x a tag, and "!q" would ask before use. The
    // script "x" holds no answer, so a question would leave the prompt without a key.
    inscribe(tagged, "@qx!q");
    pack_objects[1] = tagged;
    command_code = 'q';
    EXPECT_EQ(ask("x"), 1) << "a letter tag needs no confirmation";
    EXPECT_EQ(previous_item_tag, 'x');

    // "@1" names no command, yet it works while q is running.
    inscribe(pack_objects[1], "@1!q");
    command_code = 'q';
    EXPECT_EQ(ask("1y"), 1);
    EXPECT_EQ(previous_item_tag, '1');
    command_code = 'q';
    // Unlike a declined pack letter in a floor search, nothing more is read after n, so the script
    // needs no Escape.
    EXPECT_EQ(ask("1n"), no_object) << "a declined digit tag ends the prompt";
    command_code = 'q';
    EXPECT_EQ(ask(std::string("7") + char(27)), no_object);
    EXPECT_EQ(screen->bell_count, 1) << "a digit no tag gives rings";
}

TEST_F(ItemPrompt, InscriptionsAskForTheirCommandsOrForEveryCommand) {
    // "!r!q" shows that the search goes on past a mark for another command. With the option on,
    // command u also honours "!q", but "!x" still does not match it.
    const struct {
        const char* inscription;
        int command;
        uint8_t use_command_option;
        bool asks;
    } rows[] = {
        {"!q", 'q', 0, true},  {"!q", 'r', 0, false}, {"!*", 'E', 0, true}, {"!r!q", 'q', 0, true},
        {"!q", 'u', 1, true},  {"!q", 'u', 0, false}, {"!x", 'u', 1, false}, {"", 'q', 0, false},
    };
    for (const auto& r : rows) {
        inscribe(pack_objects[1], r.inscription);
        use_command = r.use_command_option;
        command_code = int16_t(r.command);
        // Counting from here, waits is the item prompt and waits + 1 the question, whatever
        // earlier rows have used.
        const size_t waits = screen->screens_at_waits.size();
        EXPECT_EQ(ask(r.asks ? "bn" : "b"), r.asks ? no_object : 1) << r.inscription << " " << char(r.command);
        if (r.asks) {
            EXPECT_EQ(top_line(screen->screens_at_waits[waits + 1]),
                      "本当に" + slot_name(1) + "ですか? [y/n]");
        }
    }
    command_code = 0;
    inscribe(pack_objects[1], "!*");
    EXPECT_TRUE(confirm_inscribed_use(1)) << "no command, nothing to ask";
}

TEST_F(ItemPrompt, EnterTakesTheOnlyEligibleObjectAndParenthesesTheEnds) {
    item_tester_hook = only_potions;
    // A potion also lies on the floor and the floor is allowed, yet Enter settles on the single
    // eligible pack slot.
    EXPECT_EQ(ask("\r"), 1);
    // The potion filter went with the previous prompt, so '(' reaches the food in slot 0. ')'
    // gives the last pack slot, 2, or after '/' the last worn object.
    EXPECT_EQ(ask("(", choose_from_pack | choose_from_equipment), 0);
    EXPECT_EQ(ask(")", choose_from_pack), 2);
    EXPECT_EQ(ask("/)", choose_from_pack | choose_from_equipment), slot_right_ring);
    EXPECT_EQ(ask(std::string("\r") + char(27), choose_from_pack), no_object);
    EXPECT_EQ(screen->bell_count, 1) << "three eligible: Enter rings";
}

TEST_F(ItemPrompt, AnUpperCaseLetterAsksFirst) {
    EXPECT_EQ(ask("Bn"), no_object);
    EXPECT_EQ(top_line(screen->screens_at_waits[1]), "本当に2服の 清涼の薬ですか? [y/n]");
    EXPECT_EQ(ask("By"), 1);
    // The pack holds three objects, a to c, so e names a slot with nothing in it.
    EXPECT_EQ(ask(std::string("e") + char(27)), no_object);
    EXPECT_EQ(screen->bell_count, 1) << "an empty slot rings";
}

// The queue holds the command at position 0 and the chosen reference at position 1. Setting the
// position to 1 replays the reference without asking, and a remembered tag takes precedence over
// the recorded slot.
TEST_F(ItemPrompt, ARepeatedCommandFindsItsTaggedObjectAfterTheReorder) {
    object_record tagged = make(potion, 2);
    inscribe(tagged, "@qx");
    pack_objects[1] = tagged;
    repeat_queue = repeat_queue_record{};
    record_repeat_value('q');
    command_code = 'q';
    EXPECT_EQ(ask("x"), 1);

    // A newly carried object sorts before the potion.
    carry(make(kind(77, 0, "油", 10)));
    // The potion has moved from slot 1 to slot 2 while the queue still says 1, so the expected 2
    // can come only from the tag x.
    ASSERT_EQ(pack_objects[2].tval, 75);
    repeat_queue.position = 1; // the command is repeated
    command_code = 'q';
    const size_t waits = screen->screens_at_waits.size();
    EXPECT_EQ(ask(""), 2);
    EXPECT_EQ(screen->screens_at_waits.size(), waits) << "no prompt";
    EXPECT_EQ(command_code, 0);

    // Without a tag the slot itself is taken again.
    repeat_queue = repeat_queue_record{};
    record_repeat_value('q');
    record_repeat_value(0);
    repeat_queue.position = 1;
    // With the remembered tag cleared, the recorded slot 0 is used as it stands.
    previous_item_tag = 0;
    EXPECT_EQ(ask(""), 0);

    // A floor object recorded elsewhere is no longer under the player.
    const int far = lay(make(potion), 'a');
    repeat_queue = repeat_queue_record{};
    record_repeat_value('q');
    record_repeat_value(-far);
    repeat_queue.position = 1;
    EXPECT_EQ(ask(std::string(1, char(27))), no_object);
    EXPECT_EQ(screen->screens_at_waits.size(), waits + 1) << "the prompt is shown instead";
}

TEST_F(ItemPrompt, WithShowChoicesASubWindowShowsTheListBeingChosenFrom) {
    headless_window* sub = headless_open(40, 10);
    window_terms[1] = &sub->term;
    // The main window is made current again after the second one is opened, so the prompt draws
    // where the script is read.
    term_make_current(&screen->term);
    subwindow_masks[1] = window_pack;
    show_choices = 1;
    // The hook accepts each object and notes the mask of window 1 as it does so; the last note is
    // taken after '/' has switched the lists.
    item_tester_hook = record_subwindow_mask;
    EXPECT_EQ(ask("/d"), slot_right_ring);
    EXPECT_EQ(masks_seen.back(), window_equipment) << "while choosing from the equipment";
    EXPECT_EQ(subwindow_masks[1], window_pack) << "and the pack again afterwards";
    EXPECT_EQ(player.window_flags & (window_pack | window_equipment), 0u) << "both were redrawn";
    // The pointer is dropped before the window is closed, so that the table does not keep the
    // address of a closed window.
    window_terms[1] = nullptr;
    headless_close(sub);
}

TEST_F(ItemPrompt, FlippingSwapsPackAndEquipmentOfExistingWindows) {
    headless_window* sub = headless_open(20, 5);
    window_terms[2] = &sub->term;
    window_terms[3] = &sub->term;
    subwindow_masks[0] = 0;
    subwindow_masks[2] = window_pack | window_messages;
    // With both bits set, flipping leaves the equipment alone, while window 2 trades its pack bit
    // and keeps the messages bit.
    subwindow_masks[3] = window_pack | window_equipment;
    subwindow_masks[4] = window_pack; // no window: untouched
    player.window_flags = 0;
    flip_subwindow_pack_equipment();
    EXPECT_EQ(subwindow_masks[2], window_equipment | window_messages);
    EXPECT_EQ(subwindow_masks[3], window_equipment);
    EXPECT_EQ(subwindow_masks[4], window_pack);
    EXPECT_EQ(player.window_flags, window_equipment);
    flip_subwindow_pack_equipment();
    EXPECT_EQ(subwindow_masks[2], window_pack | window_messages);
    window_terms[2] = window_terms[3] = nullptr;
    headless_close(sub);
}

// With easy_floor on, '-' opens the pile as a list of its own. The food is laid after the potion,
// so it is a and the potion is b.
struct FloorListPrompt : ItemPrompt {
    int top_food = 0;
    void SetUp() override {
        ItemPrompt::SetUp();
        easy_floor = 1;
        object_record other = make(food);
        top_food = lay(other); // on top of the pile
    }
};

TEST_F(FloorListPrompt, DashSwitchesToThePileAndLettersChooseInPileOrder) {
    EXPECT_EQ(ask("-b"), -floor_potion);
    EXPECT_EQ(prompt_line_at_wait(0),
              std::string("(持ち物:a-c, '*'一覧, '/'装備品, '-'床上, (, ), ESC) ") + prompt_text);
    EXPECT_EQ(prompt_line_at_wait(1), std::string("(床上:a-b, '*'一覧, '/' 持ち物, (, ), ESC) ") + prompt_text);
    EXPECT_EQ(item_list_mode, floor_prompt_list_floor);
    EXPECT_EQ(ask("-/c"), 2) << "'/' goes back to the pack";
    // The parentheses follow pile order as well: '(' takes the top object and ')' the bottom one.
    EXPECT_EQ(ask("-("), -top_food);
    EXPECT_EQ(ask("-)"), -floor_potion);
}

TEST_F(FloorListPrompt, EnterSendsTheTopObjectToTheBottomWhileTheMenuIsShown) {
    const fixture_position me = fixture_grid('@');
    // The four keys make four waits: the pack, the floor list, the list with its menu, and the
    // menu after Enter. Enter turns food, potion into potion, food, so the letter a now means the
    // potion.
    EXPECT_EQ(ask("-*\ra"), -floor_potion);
    EXPECT_EQ(cave_rows[me.row][me.col].cell_object, floor_potion);
    EXPECT_EQ(object_list[floor_potion].next_object, top_food);
    EXPECT_EQ(object_list[top_food].next_object, 0);
    EXPECT_EQ(prompt_line_at_wait(2), std::string("(床上:a-b, '/' 持ち物, Enter 次, (, ), ESC) ") + prompt_text);
    EXPECT_NE(screen->screens_at_waits[3].find("a) 清涼の薬"), std::string::npos);
}

TEST_F(FloorListPrompt, ALoneFloorObjectIsTakenAtOnceUnlessPickupAsks) {
    // The food is taken out by hand, which needs two steps: its kind is cleared and the grid is
    // pointed past it at the potion.
    object_list[top_food].kind = 0;
    const fixture_position me = fixture_grid('@');
    cave_rows[me.row][me.col].cell_object = int16_t(floor_potion);
    EXPECT_EQ(ask("-"), -floor_potion);
    carry_query_flag = 1;
    // With the pickup question on, a lone object is no longer taken by the first '-', so a second
    // one is needed to choose it.
    EXPECT_EQ(ask("--"), -floor_potion) << "the first '-' only opens the floor list";
    EXPECT_EQ(ask("a", choose_from_floor), -floor_potion) << "only the floor: it opens there";
}

TEST_F(FloorListPrompt, ARepeatedFloorChoiceFollowsItsTag) {
    object_record tagged = make(potion);
    inscribe(tagged, "@qz");
    const int index = lay(tagged);
    command_code = 'q';
    EXPECT_EQ(ask("-z"), -index);
    EXPECT_EQ(previous_floor_prompt_tag, 'z');
    {
        // The pile changes order; the tag still names the object.
        const fixture_position me = fixture_grid('@');
        grid_cell& grid = cave_rows[me.row][me.col];
        // The pile was tagged potion, food, plain potion. The tagged one is cut loose and hung on
        // the end, giving food, plain potion, tagged; the food already links to the plain potion.
        object_list[index].next_object = 0;
        grid.cell_object = int16_t(top_food);
        object_list[floor_potion].next_object = uint16_t(index);
    }
    repeat_queue = repeat_queue_record{};
    record_repeat_value('q');
    // No object laid here has this reference, so the answer must come from the remembered tag z.
    record_repeat_value(-999);
    repeat_queue.position = 1;
    command_code = 'q';
    EXPECT_EQ(ask(""), -index);
}

// The player stands on row 2, column 3, the grid read directly below. Gold is an ordinary object
// of class 100 whose amount is held in pval.
struct WalkOnPile : CarriedKindsTest {
    int gold_kind = 0;
    void SetUp() override {
        CarriedKindsTest::SetUp();
        gold_kind = kind(100, 0, "金貨");
    }
    int lay_gold(int amount) {
        object_record gold = make(gold_kind);
        gold.pval = amount;
        return lay(gold);
    }
    void fill_pack() {
        // Each scroll gets its own sub-kind so that no two stack and each carry() fills a separate
        // slot.
        for (int sval = 0; sval < pack_slot_count; ++sval) carry(make(kind(70, sval, "巻")));
    }
};

TEST_F(WalkOnPile, GoldIsTakenAndAFullPackTakesNothingElse) {
    fill_pack();
    lay(make(potion));
    lay(make(food));
    lay_gold(120);
    player.gold = 30;
    pick_up_floor_pile(true);
    EXPECT_EQ(player.gold, 150);
    EXPECT_EQ(player.redraw_flags & redraw_gold, redraw_gold);
    EXPECT_EQ(logged(), (std::vector<std::string>{" $120 の価値がある金貨を見つけた。",
                                                  "ザックには床にあるどのアイテムも入らない。"}));
    // The gold has left the object list while the potion and the food remain, so a full pack does
    // not stop gold from being taken.
    EXPECT_EQ(object_count, 2);

    forget_output();
    // Ten short of the limit, 100 more would overflow 32 bits; the sum is held at INT32_MAX.
    // Passing false still takes the gold.
    player.gold = INT32_MAX - 10;
    lay_gold(100);
    pick_up_floor_pile(false);
    EXPECT_EQ(player.gold, INT32_MAX) << "gold stops at the largest amount";

    forget_output();
    // The food is on top, so cutting its link leaves a pile of one, and the message then names the
    // object instead of speaking of the whole floor.
    object_list[cave_rows[2][3].cell_object].next_object = 0; // one object left
    pick_up_floor_pile(true);
    EXPECT_EQ(logged(), (std::vector<std::string>{"ザックには干し肉を入れる隙間がない。"}));
}

TEST_F(WalkOnPile, WithoutPickupThePileIsNamed) {
    lay(make(potion));
    pick_up_floor_pile(false);
    // Three pieces of food are one object, so the pile counts as 2 with the potion, not 4.
    lay(make(food, 3));
    pick_up_floor_pile(false);
    EXPECT_EQ(logged(), (std::vector<std::string>{"清涼の薬がある。", "2 個のアイテムの山がある。"}));
    EXPECT_EQ(pack_count, 0);
}

TEST_F(WalkOnPile, OneObjectIsPickedUpAfterTheQuestionWhenAsked) {
    carry(make(potion, 2));
    const int index = lay(make(potion));
    carry_query_flag = 1;
    headless_type(screen, "n");
    pick_up_floor_pile(true);
    EXPECT_EQ(object_list[index].kind, potion) << "declined: it stays";
    EXPECT_EQ(top_line(screen->screens_at_waits[0]), "清涼の薬を拾いますか? [y/n]");
    headless_type(screen, "y");
    pick_up_floor_pile(true);
    // The picked-up potion joins the stack of two instead of taking a new slot, and both its list
    // entry and the grid's link are gone.
    EXPECT_EQ(pack_objects[0].number, 3);
    EXPECT_EQ(object_count, 0);
    EXPECT_EQ(cave_rows[2][3].cell_object, 0);
    EXPECT_EQ(logged(), (std::vector<std::string>{"1服拾って、3服の 清涼の薬(a)を持っている。"}));

    carry_query_flag = 0;
    forget_output();
    lay(make(food));
    pick_up_floor_pile(true);
    EXPECT_EQ(logged(), (std::vector<std::string>{"干し肉(a)を拾った。"}));
}

TEST_F(WalkOnPile, SeveralObjectsAreOfferedOneAtATime) {
    lay(make(potion));
    lay(make(food));
    headless_type(screen, "--");
    pick_up_floor_pile(true);
    EXPECT_EQ(pack_count, 2);
    EXPECT_EQ(object_count, 0);
    // The pack is listed without a letter range because the pickup allows floor objects alone.
    EXPECT_EQ(top_line(screen->screens_at_waits[0]), "(持ち物: '*'一覧, '-'床上, (, ), ESC) どれを拾いますか？");
    EXPECT_EQ(item_tester_hook, nullptr);

    lay(make(potion));
    lay(make(food));
    headless_type(screen, std::string(1, char(27)));
    pick_up_floor_pile(true);
    EXPECT_EQ(object_count, 2) << "a cancelled prompt ends the pickup";
}

// The mark silences one visit and is removed by it, so the second step onto the same grid names
// the object as usual.
TEST_F(WalkOnPile, AnObjectToldItDoesNotFitIsPassedOverOnce) {
    const int index = lay(make(potion));
    object_list[index].marks |= mark_no_room_told;
    pick_up_floor_pile(false);
    EXPECT_TRUE(logged().empty());
    EXPECT_FALSE(object_list[index].marks & mark_no_room_told);
    pick_up_floor_pile(false);
    EXPECT_EQ(logged(), (std::vector<std::string>{"清涼の薬がある。"}));
}

}  // namespace
