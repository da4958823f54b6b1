// The listings: the item tester on a table of cases, the weight text, the
// pack and equipment sub-windows and the prompt's menu columns drawn and
// compared with the expected screens, labels moved by inscription tags,
// names cut at a pair, the recharging colour, and the floor pile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/colour_codes.h"
#include "foundation/screen_text.h"
#include "foundation/shared_flags.h"
#include "pack_fixture.h"

namespace {

// The text left of column, padded with blanks to it, then right.
std::string at(std::string left, int column, const std::string& right) {
    // The column counts bytes, which equal screen cells here because a Japanese character takes
    // two of each. resize also shortens, so a left part longer than column loses its tail; nested
    // calls therefore go from the smallest column to the largest, as in 32, 40, 45.
    left.resize(static_cast<size_t>(column), ' ');
    return left + right;
}

// The tester takes a plain function pointer that can carry no state, so the count lives outside
// the fixture and SetUp must reset it for each test.
int hook_calls = 0;
bool refuse_everything(const object_record*) {
    ++hook_calls;
    return false;
}
// 75 is the class that make(potion) yields; the food and torch used beside it are of other classes
// and are refused.
bool only_potions(const object_record* object) { return object->tval == 75; }

struct ListingsTest : CarriedKindsTest {
    void SetUp() override {
        // The base set-up comes first because it prepares the kinds, player and screen that the
        // tests build on.
        CarriedKindsTest::SetUp();
        hook_calls = 0;
    }
};

TEST_F(ListingsTest, TheTesterOffersByClassHookAndGold) {
    player.class_ = 2; // first realm 1: its books are of class 90
    player.realm1 = 1;
    const int own_book = kind(90, 0, "初歩");
    const int other_book = kind(91, 0, "初歩");
    const int gold = kind(100, 0, "金貨");
    const object_record empty{};
    // Fields stand in the order the rows below fill them: the four tester globals, the object put
    // to the test, and the answer expected.
    struct row {
        const char* what;
        uint8_t accept_all, tval, include_gold;
        bool (*hook)(const object_record*);
        object_record object;
        bool passes;
    };
    // Rows with refuse_everything that still expect true show an earlier rule deciding. Accept-all
    // wins even over the empty-record test, and 90 and 91 both mean the player's own books: the
    // class 90 book passes under either, while the class 91 book is refused.
    const row rows[] = {
        {"an empty record", 0, 0, 0, nullptr, empty, false},
        {"an empty record when every record passes", 1, 0, 0, refuse_everything, empty, true},
        {"any object", 0, 0, 0, nullptr, make(potion), true},
        {"gold", 0, 0, 0, nullptr, make(gold), false},
        {"gold while a pile is looked at", 0, 0, 1, nullptr, make(gold), true},
        {"the class asked for", 0, 75, 0, nullptr, make(potion), true},
        {"another class", 0, 75, 0, nullptr, make(food), false},
        {"the hook's answer", 0, 0, 0, only_potions, make(food), false},
        {"own books, the hook not asked", 0, 90, 0, refuse_everything, make(own_book), true},
        {"own books under the second book value", 0, 91, 0, refuse_everything, make(own_book), true},
        {"a book of another realm", 0, 90, 0, nullptr, make(other_book), false},
        {"no book at all", 0, 90, 0, nullptr, make(potion), false},
    };
    // All four globals are written for each row, so no setting leaks from the row before.
    for (const row& r : rows) {
        item_tester_accept_all = r.accept_all;
        item_tester_tval = r.tval;
        item_tester_include_gold = r.include_gold;
        item_tester_hook = r.hook;
        EXPECT_EQ(item_passes_tester(&r.object), r.passes) << r.what;
    }
    // The answers alone would not reveal a hook that was called and then overruled; the counter
    // does.
    EXPECT_EQ(hook_calls, 0) << "books and accept-all answer without the hook";
}

TEST_F(ListingsTest, AnyObjectPassesFromThePackTheEquipmentOrTheSeenPile) {
    item_tester_hook = only_potions;
    EXPECT_FALSE(any_object_passes_filter());
    // Worn and carried objects that the hook refuses must not count, so the answer stays false
    // with both places filled.
    wear(slot_light, make(torch));
    carry(make(food));
    EXPECT_FALSE(any_object_passes_filter());
    const int unseen = lay(make(potion));
    object_list[unseen].marks = 0;
    EXPECT_FALSE(any_object_passes_filter()) << "an object not seen is not offered";
    object_list[unseen].marks = mark_seen;
    EXPECT_TRUE(any_object_passes_filter());
    // Kind 0 turns the floor record into an empty one, which leaves the carried potion as the sole
    // reason for the next true.
    object_list[unseen].kind = 0;
    carry(make(potion));
    EXPECT_TRUE(any_object_passes_filter());
}

TEST_F(ListingsTest, TheWeightTextIsKilogramsToOneDecimal) {
    // The text shows number x wgt / 20: 3 x 150 = 450 gives 22.5, and a single unit, 0.05 kg, is
    // shown as 0.1. The figure is padded to five cells, so 2475.0 simply runs one cell wider.
    const struct {
        int number, wgt;
        bool unit;
        const char* text;
    } rows[] = {
        {3, 150, true, " 22.5 kg"}, {1, 1, false, "  0.1"}, {1, 0, true, "  0.0 kg"}, {99, 500, true, "2475.0 kg"},
    };
    for (const auto& r : rows) {
        // The row is filled past the text so that leftovers would show: the cells before column 10
        // must survive and those after the text must be blanked.
        draw_text("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 2, 0);
        object_record o = make(food, r.number);
        o.wgt = int16_t(r.wgt);
        show_weight_text(&o, r.unit, 2, 10);
        term_refresh();
        EXPECT_EQ(headless_row(screen, 2), at("xxxxxxxxxx", 10, r.text)) << r.text;
        EXPECT_EQ(headless_cell_at(screen, 12, 2).attr, colour_white);
    }
}

TEST_F(ListingsTest, ThePackSubWindowLabelsWhatPassesAndWeighsEachStack) {
    headless_scope window{40, 6};
    // Old text in every row proves that the list clears what it does not overwrite, including the
    // rows below the last object.
    for (int row = 0; row < 6; ++row) draw_text("前の内容", row, 0);
    carry(make(potion, 2));
    carry(make(food, 5));
    carry(make(torch));
    // A refused object is still listed and weighed, but its label turns to blanks. The potion
    // keeps b because letters follow the slot, and the food carried after it sorts into slot 0.
    item_tester_hook = only_potions;
    // Weights start at column 31, nine cells before the right edge of the 40-cell window. Five
    // pieces of food at 5 each make 25 / 20 = 1.25, shown as 1.3.
    list_pack_contents();
    term_refresh();
    EXPECT_EQ(headless_screen(window), fixture_text({
                                           at("   5つの 干し肉", 31, "  1.3 kg"),
                                           at("b) 2服の 清涼の薬", 31, "  0.4 kg"),
                                           at("   松明(0ターンの寿命)", 31, "  1.5 kg"),
                                       }));
}

TEST_F(ListingsTest, TheEquipmentSubWindowShowsEverySlotWithItsLabel) {
    headless_scope window{60, 14};
    for (int row = 0; row < 14; ++row) draw_text("前の内容", row, 0);
    wear(slot_weapon, make(sword));
    wear(slot_right_ring, make(ring));
    wear(slot_light, make(torch));
    list_equipment_contents();
    term_refresh();
    const char* labels[] = {" 右手", " 左手", "射撃用", "右手指", "左手指", "  首",
                            " 光源", "  体",  "体の上", "  頭",   "  手",   "  足"};
    std::vector<std::string> expected;
    // Each slot is first expected empty, without letter or weight; the three worn ones are then
    // replaced. Their letters come from the slot index: 0 is a, 3 is d, 6 is g.
    for (int i = 0; i < 12; ++i) expected.push_back(at(at("   (なし)", 40, " <-- "), 45, labels[i]));
    expected[0] = at(at(at("a) 長剣 (1d4) (+0,+0)", 32, "  6.5 kg"), 40, " <-- "), 45, labels[0]);
    expected[3] = at(at(at("d) 浮遊の指輪", 32, "  0.1 kg"), 40, " <-- "), 45, labels[3]);
    expected[6] = at(at(at("g) 松明(0ターンの寿命)", 32, "  1.5 kg"), 40, " <-- "), 45, labels[6]);
    EXPECT_EQ(headless_screen(window), fixture_text(expected));
    // An empty record has class 0, so a dark colour for that class would hide the text unless the
    // list picks white for empty slots itself.
    tval_attr[0] = colour_dark;
    list_equipment_contents();
    term_refresh();
    EXPECT_EQ(headless_cell_at(window, 3, 1).attr, colour_white) << "an empty slot's text stays visible";
}

TEST_F(ListingsTest, TagsFindTheirObjectForTheCommandOrForEveryCommand) {
    object_record tagged = make(potion);
    // A tag is @, the command letter, then the label; text before the @ does not matter. Here c
    // names the potion for command q.
    inscribe(tagged, "軽い@qc");
    carry(tagged);
    object_record digit = make(food);
    // With no command letter, a digit right after the @ is the whole tag.
    inscribe(digit, "@3");
    carry(digit); // food sorts first: slot 0, the potion slot 1
    object_record worn = make(ring);
    inscribe(worn, "@w1");
    wear(slot_right_ring, worn);
    int slot = -1;

    command_code = 'q';
    EXPECT_TRUE(find_tagged_slot(&slot, 'c', tag_mode_pack));
    EXPECT_EQ(slot, 1);
    // The mode chooses where to search: the potion is in the pack, so the same tag is not found
    // among the equipment.
    EXPECT_FALSE(find_tagged_slot(&slot, 'c', tag_mode_equipment));
    EXPECT_FALSE(find_tagged_slot(&slot, 'c', 3)) << "an unknown mode finds nothing";
    EXPECT_TRUE(find_tagged_slot(&slot, '3', tag_mode_pack)) << "a digit tag answers every command";
    EXPECT_EQ(slot, 0);
    command_code = 'w';
    EXPECT_FALSE(find_tagged_slot(&slot, 'c', tag_mode_pack)) << "another command's tag";
    EXPECT_TRUE(find_tagged_slot(&slot, '1', tag_mode_equipment));
    // Equipment is answered with its index in the whole carried array, not with a count from the
    // first worn slot.
    EXPECT_EQ(slot, slot_right_ring);
    item_tester_hook = only_potions;
    EXPECT_FALSE(find_tagged_slot(&slot, '3', tag_mode_pack)) << "a tagged object the tester refuses";

    // Labels are built through the tester too, so the hook has to go before the full set of
    // letters can be checked.
    item_tester_hook = nullptr;
    command_code = 'q';
    char labels[list_label_count + 1];
    build_slot_labels(labels, tag_mode_pack);
    // Start from abcd: the potion in slot 1 takes c, and slot 2, which owned c, goes blank, giving
    // "ac d". The food's @3 leaves slot 0 at a.
    EXPECT_EQ(std::string(labels).substr(0, 4), "ac d") << "'c' moves to the tagged slot, its own place blank";
    build_slot_labels(labels, tag_mode_equipment);
    EXPECT_EQ(std::string(labels), list_letters) << "digits never take part";

    const int on_floor = lay(make(food));
    object_record floor_tagged = make(potion);
    inscribe(floor_tagged, "@qa");
    const int second = lay(floor_tagged);
    // The pile holds object numbers, and the search answers with a position in this array: the
    // tagged potion is entry 0 whatever its object number.
    const int16_t pile[] = {int16_t(second), int16_t(on_floor)};
    int position = -1;
    EXPECT_TRUE(find_tagged_floor_entry(&position, 'a', pile, 2));
    EXPECT_EQ(position, 0);
    build_floor_labels(labels, pile, 2);
    // The tag asks for a, which entry 0 already has, so nothing moves and nothing is blanked.
    EXPECT_EQ(std::string(labels).substr(0, 3), "abc");
    object_list[second].inscription = static_cast<uint16_t>(intern_string("@qb"));
    build_floor_labels(labels, pile, 2);
    // Now entry 0 takes b and entry 1, the former owner, is blanked: "abc" becomes "b c".
    EXPECT_EQ(std::string(labels).substr(0, 3), "b c");
}

TEST_F(ListingsTest, ThePackMenuStartsWhereItsWidestNameFitsAndNeverNarrows) {
    const int long_food = kind(80, 1, "あいうえおかきくけこさしすせそたちつてと", 3);
    carry(make(long_food));
    carry(make(potion, 2));
    // The column sums below depend on a 40-byte name, so a wrong length stops the test here.
    ASSERT_EQ(slot_name(0).size(), 40u);
    draw_text(std::string(80, '#').c_str(), 3, 0);
    list_pack_menu();
    term_refresh();
    // The width is the name plus 14, 40 + 14 = 54, and the last screen column stays unused: 79 -
    // 54 = 25. The weight has its fixed place at 71.
    EXPECT_EQ(item_list_column, 80 - 1 - 54);
    EXPECT_EQ(headless_row(screen, 1), at(at("", 25, "a) " + slot_name(0)), 71, "  0.2 kg"));
    EXPECT_EQ(headless_row(screen, 2), at(at("", 25, "b) 2服の 清涼の薬"), 71, "  0.4 kg"));
    EXPECT_EQ(headless_row(screen, 3), std::string(23, '#')) << "the row below is blanked from two cells left";

    pack_objects[0].kind = 0; // only the short name left
    // The potion is moved down by hand and the count lowered with it, since writing the slots
    // directly updates neither.
    pack_objects[0] = pack_objects[1];
    pack_objects[1] = object_record{};
    pack_count = 1;
    list_pack_menu();
    // The potion's 14-byte name needs just 28 cells, but the width starts from the current column,
    // 79 - 25 = 54, and the larger of the two wins.
    EXPECT_EQ(item_list_column, 25);
}

TEST_F(ListingsTest, TheMenuShowsTagLabelsAndOnlyWhatPasses) {
    object_record tagged = make(potion);
    inscribe(tagged, "@qa");
    carry(make(food));
    carry(tagged);
    carry(make(torch));
    command_code = 'q';
    // Food and torch are refused and take no row, so the potion of slot 1 is drawn on row 1. Its
    // label is the a of its tag, not the b of its slot.
    item_tester_hook = only_potions;
    list_pack_menu();
    term_refresh();
    // Width 29 from the starting column: the menu begins at column 50.
    EXPECT_EQ(headless_row(screen, 1), at(at("", 50, "a) 清涼の薬 {@qa}"), 71, "  0.2 kg"));
    EXPECT_EQ(headless_row(screen, 2), "");
}

TEST_F(ListingsTest, ALongNameIsCutWithoutSplittingAPair) {
    std::string long_name;
    // Thirty-four pairs are 68 bytes; 66 of them remain, 33 whole pairs. A cut at an odd byte
    // would leave half a character on the screen.
    for (int i = 0; i < 34; ++i) long_name += "あ";
    carry(make(kind(80, 1, long_name.c_str(), 3)));
    list_pack_menu();
    term_refresh();
    EXPECT_EQ(item_list_column, 0) << "66 + 14 is wider than the terminal allows";
    EXPECT_EQ(headless_row(screen, 1), at("a) " + long_name.substr(0, 66), 71, "  0.2 kg"));
}

TEST_F(ListingsTest, ARechargingRodIsDrawnDarkAndColourCanBeTurnedOff) {
    const int rod = kind(66, 0, "照明");
    tval_attr[66] = colour_violet;
    object_record charging = make(rod);
    charging.timeout = 5;
    // The slots are written directly to fix the order, the ready rod first and the charging one
    // second; pack_count must then be set by hand.
    pack_objects[0] = make(rod);
    pack_objects[1] = charging;
    pack_count = 2;
    item_list_column = 60;
    list_pack_menu();
    term_refresh();
    // The column is read back after drawing because the menu may move it left to fit the names; 3
    // skips the label "a) ".
    const int column = item_list_column + 3;
    EXPECT_EQ(headless_cell_at(screen, column, 1).attr, colour_violet);
    EXPECT_EQ(headless_cell_at(screen, column, 2).attr, colour_light_dark);
    // With colours off, even the charging rod, drawn dark a moment ago, must come out white.
    use_color = 0;
    list_pack_menu();
    term_refresh();
    EXPECT_EQ(headless_cell_at(screen, column, 2).attr, colour_white);
}

TEST_F(ListingsTest, TheSymbolTakesItsCellsBeforeTheName) {
    carry(make(potion));
    show_inven_graph = 1;
    item_list_column = 60;
    list_pack_menu();
    term_refresh();
    // The symbol and its blank widen the line, so the starting column is taken from the menu after
    // each drawing.
    int c = item_list_column;
    EXPECT_EQ(headless_row(screen, 1), at(at("", c, "a) | 清涼の薬"), 71, "  0.2 kg"));
    EXPECT_EQ(headless_cell_at(screen, c + 3, 1).attr, 4);

    big_tile_mode = 1;
    list_pack_menu();
    term_refresh();
    c = item_list_column;
    EXPECT_EQ(headless_row(screen, 1), at(at("", c, "a) ｜ 清涼の薬"), 71, "  0.2 kg"));
    uint8_t attr = 0;
    char ch = 0;
    // The terminal's own cell is read here because the mark for the first half of a pair is a bit
    // added to the attribute, kept apart from the colour 4.
    term_read_cell(c + 3, 1, &attr, &ch);
    EXPECT_EQ(attr, 4 | attr_pair_first);
}

TEST_F(ListingsTest, TheEquipmentMenuListsSlotLabelsAndEmptySlotsWhenAllPass) {
    wear(slot_weapon, make(sword));
    wear(slot_light, make(torch));
    // Empty slots do not pass the tester, so two rows are drawn; the torch stands on row 2 with
    // the letter g of slot 6. The width is 3 for the label, 9 for the slot text, 19 for the name
    // and 9 for the weight.
    list_equipment_menu();
    term_refresh();
    // "松明(0ターンの寿命)" is 19 bytes: the menu is 40 wide.
    EXPECT_EQ(headless_row(screen, 1), at(at("", 39, "a)  右手  : 長剣 (1d4) (+0,+0)"), 71, "  6.5 kg"));
    EXPECT_EQ(headless_row(screen, 2), at(at("", 39, "g)  光源  : 松明(0ターンの寿命)"), 71, "  1.5 kg"));
    EXPECT_EQ(headless_row(screen, 3), "");

    // Accept-all lets empty records through, so all twelve slots fill rows 1 to 12 and the left
    // hand moves the torch off row 2.
    item_tester_accept_all = 1;
    list_equipment_menu();
    term_refresh();
    EXPECT_EQ(headless_row(screen, 2), at(at("", 39, "b)  左手  : (なし)"), 71, "  0.0 kg"));
    EXPECT_EQ(headless_row(screen, 12), at(at("", 39, "l)   足   : (なし)"), 71, "  0.0 kg"));
}

TEST_F(ListingsTest, TheFloorPileIsCollectedByTesterSightAndCount) {
    const int gold_kind = kind(100, 0, "金貨");
    // Each object laid goes to the head of the grid's list, so the pile reads newest first:
    // unseen, gold, first.
    const int first = lay(make(potion));
    const int gold = lay(make(gold_kind));
    const int unseen = lay(make(food));
    object_list[unseen].marks = 0;
    const fixture_position me = fixture_grid('@');
    int16_t pile[floor_pile_max];
    int count = 0;
    struct row {
        int mode;
        std::vector<int16_t> expected;
    } rows[] = {
        {0, {int16_t(unseen), int16_t(gold), int16_t(first)}},
        {pile_passing_tester, {int16_t(unseen), int16_t(first)}},
        {pile_seen_only, {int16_t(gold), int16_t(first)}},
        {pile_passing_tester | pile_seen_only, {int16_t(first)}},
        {pile_first_only, {int16_t(unseen)}},
    };
    for (const row& r : rows) {
        // The result says whether anything was collected, and count must match the entries
        // written, since the array is reused and still holds older numbers beyond it.
        EXPECT_EQ(collect_floor_pile(pile, &count, me.row, me.col, r.mode), !r.expected.empty());
        EXPECT_EQ(std::vector<int16_t>(pile, pile + count), r.expected) << r.mode;
    }
    // Positions on the border and outside the level must be turned away before the grid is read;
    // -1 and 300 would index beyond the map.
    EXPECT_FALSE(collect_floor_pile(pile, &count, 0, 3, 0)) << "the level's edge holds nothing";
    EXPECT_FALSE(collect_floor_pile(pile, &count, 2, level_width - 1, 0));
    EXPECT_FALSE(collect_floor_pile(pile, &count, -1, 3, 0));
    EXPECT_FALSE(collect_floor_pile(pile, &count, 2, 300, 0));

    for (int i = 0; i < 25; ++i) lay(make(food), 'b');
    const fixture_position far = fixture_grid('b');
    collect_floor_pile(pile, &count, far.row, far.col, 0);
    // pile has room for floor_pile_max entries, so collection must stop there however many objects
    // lie on the grid, or it would write past the array.
    EXPECT_EQ(count, floor_pile_max);
}

TEST_F(ListingsTest, TheFloorMenuListsTheSeenPileWithoutWeighingGold) {
    const int gold_kind = kind(100, 0, "金貨");
    lay(make(potion, 2));
    lay(make(gold_kind));
    const fixture_position me = fixture_grid('@');
    // The width comes from the names alone, 14 + 14 = 28, so the menu starts at 79 - 28 = 51. Had
    // it started from the shared column 50, it would stand one cell further left.
    list_floor_menu(me.row, me.col);
    term_refresh();
    // Gold is not offered unless the look command asks for it.
    EXPECT_EQ(headless_row(screen, 1), at(at("", 51, "a) 2服の 清涼の薬"), 71, "  0.4 kg"));
    EXPECT_EQ(item_list_column, 50) << "the floor menu leaves the pack's column alone";

    item_tester_include_gold = 1;
    list_floor_menu(me.row, me.col);
    term_refresh();
    EXPECT_EQ(headless_row(screen, 1), at("", 51, "a) 金貨"));
    EXPECT_EQ(headless_row(screen, 2), at(at("", 51, "b) 2服の 清涼の薬"), 71, "  0.4 kg"));

    // The gold, laid last, heads the grid's list; ending the list there takes the potion off the
    // pile without touching its record.
    object_list[cave_rows[me.row][me.col].cell_object].next_object = 0; // the gold alone
    for (int row = 1; row < 3; ++row) draw_text(std::string(80, '#').c_str(), row, 0);
    list_floor_menu(me.row, me.col);
    term_refresh();
    // With no weight to show, the width of 20 loses 9: 79 - 11 = 68. Blanking starts two cells
    // further left, so 66 of the filler cells survive, on the row below as well.
    EXPECT_EQ(headless_row(screen, 1), at(std::string(66, '#'), 68, "a) 金貨")) << "all gold: 9 narrower";
    EXPECT_EQ(headless_row(screen, 2), std::string(66, '#'));
}

}  // namespace
