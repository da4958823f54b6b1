// The rule editor driven by typed keys: typing Japanese, moving over pairs,
// selecting, cutting, copying and pasting, killing lines, toggling words and
// actions from the menus, searching by text and by object, and what the
// file holds after saving, read back through the rule parser. Also the
// sentence that explains a rule, the colours of inactive and registered
// lines, and the files the editor refuses or cannot write.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "autopick/auto_destroy.h"
#include "autopick/pickup_rule_editor.h"
#include "autopick/rule_editor_draw.h"
#include "autopick/rule_editor_menu.h"
#include "autopick/rule_explanation.h"
#include "foundation/paths.h"
#include "foundation/reader_fixture.h"
#include "foundation/colour_codes.h"
#include "objects/pack_fixture.h"
#include "persist/character_name.h"
#include "support/saved_pickup_rules.h"
#include "support/temp_tree.h"

namespace {

// Keeps the low five bits, so 'W' (0x57) gives 0x17 and 'H' (0x48) gives 0x08. By the same rule
// ctrl('M') is the byte '\r' and ctrl('I') is a tab.
std::string ctrl(char letter) { return std::string(1, static_cast<char>(letter & 0x1F)); }
const std::string esc = "\x1B";
const std::string save = ctrl('W');

struct RuleEditor : CarriedKindsTest {
    temp_tree tree;
    saved_globals kept{player_base_name,       editor_saved_column, editor_saved_row, editor_autosave_turn,
                       last_destroyed_object, game_turn};
    saved_pickup_rules rules;
    std::string shared;

    void SetUp() override {
        CarriedKindsTest::SetUp();
        tree.use_folder(user_dir, "user");
        tree.use_folder(pref_dir, "pref");
        // The name is part of the file name of the character's own rules, picktype-ミナ.prf.
        // Sessions that do not write that file work on the shared picktype.prf.
        std::strcpy(player_base_name, "ミナ");
        shared = tree.path("user/picktype.prf");
        editor_saved_column = editor_saved_row = 0;
        editor_autosave_turn = game_turn = 0;
        last_destroyed_object = object_record{};
        // Starts each test with no rules from elsewhere, so what rules_in_list returns comes from
        // the test's own sessions.
        clear_pickup_rules();
    }

    // One editing session on the shared file, the keys typed in it, from
    // the file's start.
    std::string edit(const std::string& file, const std::string& keys) {
        tree.write("user/picktype.prf", file);
        // The editor opens at the saved position. Without the reset, a case's keys would start
        // wherever the previous session left the cursor.
        editor_saved_column = editor_saved_row = 0;
        return edit_again(keys);
    }
    // A session that opens where the last one left the cursor.
    std::string edit_again(const std::string& keys) {
        // Drops the screens of earlier sessions, so last_seen_row, seen_anywhere and the indexes
        // into the screens speak of this session only.
        screen->screens_at_waits.clear();
        // The keys are queued before the editor starts, because the call below returns only when
        // the session is over. The keys must therefore end with one that leaves, such as ^W or ^Q.
        headless_type(screen, keys);
        run_pickup_rule_editor();
        EXPECT_EQ(headless_script_left(screen), 0u) << "every key was read";
        // After ^W this is the saved text. After a session left by ^Q it is the file as it stood
        // before.
        return read_whole_file(shared);
    }
    // Row y of the screen the player saw before the last key.
    std::string last_seen_row(int y) const { return headless_text_row(screen->screens_at_waits.back(), y); }
    // Searches the screen of every wait in the session, for messages that a later key has already
    // replaced on the last screen.
    bool seen_anywhere(const std::string& text) const {
        for (const std::string& s : screen->screens_at_waits)
            if (s.find(text) != std::string::npos) return true;
        return false;
    }
    // The rule list as formatted lines, the built-in rule left out.
    static std::vector<std::string> rules_in_list() {
        std::vector<std::string> out;
        // Entry 0 is the built-in rule, so a pickup_rule_count of 1 means that the file gave no
        // rules and the result is empty.
        for (int i = 1; i < pickup_rule_count; ++i) {
            char* text = format_pickup_rule(&pickup_rules[i]);
            out.push_back(text);
            // The vector holds its own copy by now, so the formatted text can be released here.
            free_string(text);
        }
        return out;
    }
};

// Each session starts on line 0, column 0 of the file and ends with ^W.
TEST_F(RuleEditor, EditingSessionsSaveWhatWasTyped) {
    // The keys leave out the final ^W, which the loop adds. In the cut within a line, ^F goes to
    // column 2, ^G marks it, two more ^F reach column 6, and ^X takes 剣で and leaves 長す; ^E ^V then
    // gives 長す剣で. With the ends exchanged, the mark is at 3 and the cursor at 1 in abcd, so ^X
    // takes bc and the typed X lands between a and d.
    struct Case {
        const char* what;
        std::string file, keys, saved;
    } cases[] = {
        {"typing Japanese on a new line", "剣\n", ctrl('E') + ctrl('M') + "未鑑定の指輪", "剣\n未鑑定の指輪\n"},
        {"right steps over a pair whole", "長剣\n", ctrl('F') + "X", "長X剣\n"},
        {"left from the end steps back over a pair", "長剣\n", ctrl('E') + ctrl('B') + "(", "長(剣\n"},
        {"backspace and delete take a pair whole", "長剣盾\n", ctrl('F') + ctrl('D') + ctrl('E') + ctrl('H'), "長\n"},
        {"right at the line's end goes to the next line", "剣\n盾\n", ctrl('F') + ctrl('F') + "!", "剣\n!盾\n"},
        {"backspace at column 0 joins the lines", "長\n剣\n", ctrl('N') + ctrl('H'), "長剣\n"},
        {"cut within a line and paste at its end", "長剣です\n",
         ctrl('F') + ctrl('G') + ctrl('F') + ctrl('F') + ctrl('X') + ctrl('E') + ctrl('V'), "長す剣で\n"},
        {"copy two lines and paste them below", "a\nb\n", ctrl('G') + ctrl('N') + ctrl('C') + ctrl('V'),
         "a\nb\na\nb\n\n"},
        {"cut the cursor line", "a\nb\nc\n", ctrl('N') + ctrl('X') + ctrl('N') + ctrl('V'), "a\nc\nb\n\n"},
        {"killed text and line breaks paste back exactly", "ab\ncd\nef\n",
         ctrl('K') + ctrl('K') + ctrl('K') + ctrl('K') + ctrl('V') + ctrl('V'), "ab\ncd\nab\ncd\nef\n"},
        {"^G ^G ^G brings the selection back with its ends exchanged", "abcd\n",
         ctrl('F') + ctrl('G') + ctrl('F') + ctrl('F') + ctrl('G') + ctrl('G') + ctrl('X') + "X", "aXd\n"},
        {"a word toggled on from the menu", "指輪\n", esc + "ib", "未鑑定の指輪\n"},
        {"the same word toggled twice is gone again", "未鑑定の指輪\n", esc + "ib", "指輪\n"},
        {"a class word replaces the class", "未鑑定の指輪\n", esc + "ka", "未鑑定の武器\n"},
        {"one word of what is known at a time", "未鑑定の指輪\n", esc + "ic", "鑑定済みの指輪\n"},
        {"on an empty line a word makes a rule", "", esc + "ib", "未鑑定のアイテム\n"},
        {"a book word makes the class a book", "矢\n", esc + "je", "読める魔法書\n"},
        {"the action for every selected rule", "剣\n# 注\n槍\n", ctrl('G') + ctrl('N') + ctrl('N') + esc + "lb",
         "!剣\n# 注\n!槍\n"},
        {"the action goes back to pick up", ";剣\n", esc + "ld", "剣\n"},
        {"not shown on the map, then the action", "剣\n", esc + "le" + esc + "lc", "(~剣\n"},
        {"the menu's keys work from the menu", "ab\n", esc + "e" + "b" + ctrl('V'), "ab\nab\n\n"},
    };
    // The cases do not depend on each other: edit writes the file anew and puts the cursor back at
    // the start each time.
    for (const Case& c : cases) {
        EXPECT_EQ(edit(c.file, c.keys + save), c.saved) << c.what;
    }

    // A line wider than the screen scrolls sideways; a pair cut by the left
    // edge is left out of the row.
    std::string wide;
    // Fifty pairs take 100 columns, more than the 80 of the screen, so the end of the line can be
    // shown only by scrolling.
    for (int i = 0; i < 50; ++i) wide += "剣";
    EXPECT_EQ(edit(wide + "\n", ctrl('E') + "x" + save), wide + "x\n");
    // Row 0 is the status line, so row 1 holds the first line of text. The last wait is the one
    // for ^W, after the x was drawn.
    const std::string row = headless_text_row(screen->screens_at_waits.back(), 1);
    // Pairs begin at even columns, so a blank before the first pair means that the view starts at
    // an odd column, in the middle of a pair.
    EXPECT_EQ(row.rfind(" 剣", 0), 0u) << "the row starts one cell right of the cut pair";
    // A Japanese character is two bytes here and fills two cells, so the last three bytes are one
    // pair and the x.
    EXPECT_EQ(row.substr(row.size() - 3), "剣x");
}

TEST_F(RuleEditor, TheSavedRulesAreTheRuleList) {
    // The first two Enters open lines for 鑑定 and for a rule made by the menu alone: "kl" on an
    // empty line gives 指輪. On the last line the typed "!" stays in front while "ik" adds 無価値の and
    // "ka" adds 武器.
    const std::string saved = edit("# 拾うもの\n", ctrl('E') + ctrl('M') + "鑑定" + ctrl('M') + esc + "kl" +
                                                       ctrl('E') + ctrl('M') + "!" + esc + "ik" + esc + "ka" + save);
    EXPECT_EQ(saved, "# 拾うもの\n鑑定\n指輪\n!無価値の武器\n");
    // Saving has already rebuilt the list, and the comment line gives no rule. The second check
    // reads the file afresh and must find the same three.
    EXPECT_EQ(rules_in_list(), (std::vector<std::string>{"鑑定", "指輪", "!無価値の武器"}));

    load_pickup_rules(false);
    EXPECT_EQ(rules_in_list(), (std::vector<std::string>{"鑑定", "指輪", "!無価値の武器"}));
}

TEST_F(RuleEditor, TheCharactersOwnFileIsEditedWhenItExists) {
    tree.write("user/picktype-ミナ.prf", "剣\n");
    tree.write("user/picktype.prf", "盾\n");
    // The keys are typed directly, without edit, since that helper writes the shared file and here
    // both files must keep different contents.
    headless_type(screen, "!" + save);
    run_pickup_rule_editor();
    EXPECT_EQ(read_whole_file(tree.path("user/picktype-ミナ.prf")), "!剣\n");
    EXPECT_EQ(read_whole_file(shared), "盾\n");
    EXPECT_EQ(rules_in_list(), (std::vector<std::string>{"!剣"}));
}

TEST_F(RuleEditor, LeavingWithoutSavingAsksOnlyAfterAChange) {
    // Leaving an unchanged file takes ^Q alone, with no key queued to answer a question.
    edit("剣\n", ctrl('Q'));
    EXPECT_FALSE(seen_anywhere("全ての変更を破棄してから終了します。"));

    // A change: "no" stays in the editor, "yes" leaves the file as it was.
    EXPECT_EQ(edit("剣\n", "x" + ctrl('Q') + "n" + ctrl('Q') + "y"), "剣\n");
    EXPECT_TRUE(seen_anywhere("全ての変更を破棄してから終了します。"));
    EXPECT_EQ(rules_in_list(), (std::vector<std::string>{"剣"})) << "the list is read from the file again";

    // ^Z puts the lines back as the file has them.
    EXPECT_EQ(edit("剣\n", "x" + ctrl('Z') + "y" + "!" + save), "!剣\n");
}

TEST_F(RuleEditor, TheRowsUnderTheTextSayWhatTheLineIs) {
    player.autoregister_present = 1;
    const std::string file = ";未鑑定の指輪\n# 注\n?:0\n盾\n?:1\nA:abc\n?:$AUTOREGISTER\n(!^干し肉\n";
    edit(file, ctrl('N') + ctrl('N') + ctrl('N') + ctrl('N') + ctrl('N') + ctrl('N') + ctrl('N') + ctrl('Q'));
    const std::vector<std::string>& seen = screen->screens_at_waits;
    // An assertion that stops the test, because the checks below index seen up to 7.
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(headless_text_row(seen[0], 0).rfind("(^Q:終了 ^W:セーブして終了, ESC:メニュー", 0), 0u);
    // The position starts at cell 60 of the status line and gives the column first, then the line,
    // both from 0.
    EXPECT_EQ(headless_text_row(seen[0], 0).substr(60), "(0,0)");
    EXPECT_EQ(headless_text_row(seen[0], 1), ";未鑑定の指輪");
    // Text fills rows 1 to 19, the separator is row 20, and the explanation of the cursor's line
    // starts on row 21.
    EXPECT_EQ(headless_text_row(seen[0], 20), std::string(80, '-'));
    EXPECT_EQ(headless_text_row(seen[0], 21), "未鑑定の指輪を確認の後に拾う。全体マップ('M')で'M'を押したときに表示する。");
    EXPECT_EQ(headless_text_row(seen[1], 21), "この行はコメントです。");
    EXPECT_EQ(headless_text_row(seen[2], 21), "この行は条件分岐式です。");
    EXPECT_EQ(headless_text_row(seen[2], 22), "現在の式の値は「偽(=0)」です。");
    // The text up to here fills exactly 80 cells, 35 pairs and ten... narrow characters, so the
    // rest of the sentence wraps to row 22.
    EXPECT_EQ(headless_text_row(seen[3], 21), "全ての盾を拾う。全体マップ('M')で'M'を押したときに表示する。この行は現在は無効な");
    EXPECT_EQ(headless_text_row(seen[3], 22), "状態です。");
    EXPECT_EQ(headless_text_row(seen[4], 22), "現在の式の値は「真(=1)」です。");
    EXPECT_EQ(headless_text_row(seen[5], 21), "この行はマクロの実行内容を定義します。");
    // Looks through the whole screen, since the note follows the rule's sentence and may fall on
    // either explanation row.
    EXPECT_NE(seen[7].find("この行は後で削除されます。"), std::string::npos);
}

// The colours of a drawn state: white, slate for inactive lines, light red
// in the registered block, yellow for the selection.
TEST_F(RuleEditor, LinesAreColouredByTheirState) {
    player.autoregister_present = 1;
    // The state is built by hand and drawn once, without a session, so single cells can be
    // checked. The braces zero the fields that are not set below.
    rule_editor_state* s = new rule_editor_state{};
    const char* lines[] = {"剣", "?:0", "盾", "?:1", "?:$AUTOREGISTER", "(!^干し肉"};
    // Each line is a copy of its own, because free_editor_lines releases them at the end and
    // string literals must not be freed.
    for (const char* line : lines) s->lines[s->line_count++] = duplicate_string(line);
    s->redraw = editor_redraw_text | editor_redraw_separator | editor_redraw_states;
    s->mark_flag = 1;
    s->mark_line = 0;
    s->mark_column = 0;
    s->cursor_column = 2;
    editor_draw(s);
    term_refresh();
    // A screen row is the line's index plus 1. Under ?:0 both the condition and 盾 are slate, ?:1
    // is white again, and the registered block is light red from its condition line on.
    const struct {
        int row;
        uint8_t colour;
    } expected[] = {{1, colour_yellow}, {2, colour_slate}, {3, colour_slate}, {4, colour_white},
                    {5, colour_light_red}, {6, colour_light_red}};
    for (const auto& e : expected)
        EXPECT_EQ(headless_cell_at(screen, 0, e.row).attr & attr_colour_mask, e.colour) << "row " << e.row;
    free_editor_lines(s->lines);
    delete s;
}

TEST_F(RuleEditor, SearchesFindTextAndRulesAndSayWhenOnlyInactiveLinesMatch) {
    carry(make(food));
    const std::string file = "剣\n?:0\n干し肉\n?:1\n盾\n干し肉の欠片\n";
    // By text: forward to the active match past the inactive one, then back.
    edit(file, ctrl('S') + "干し肉\r" + ctrl('G') + ctrl('R') + ctrl('Q'));
    const std::vector<std::string>& seen = screen->screens_at_waits;
    EXPECT_EQ(headless_text_row(seen[seen.size() - 3], 0).substr(60), "(0,5)");
    EXPECT_EQ(headless_text_row(seen[seen.size() - 3], 21), "無効状態の行をスキップしました。(干し肉を検索中)");
    EXPECT_EQ(last_seen_row(0).substr(60), "(0,5)-(0,2)") << "the selection stays, the cursor went back";
    EXPECT_EQ(last_seen_row(21), "無効状態の行だけが見付かりました。(干し肉を検索中)");

    // By object: the rule of the dried meat is only in the inactive block.
    edit("剣\n?:0\n干し肉\n?:1\n盾\n", ctrl('Y') + "a" + ctrl('Q'));
    EXPECT_EQ(last_seen_row(21), "無効状態の行だけが見付かりました。(<干し肉>を検索中)");
    EXPECT_EQ(last_seen_row(0).substr(60), "(0,2)");

    edit("剣\n", ctrl('S') + "槍\r" + ctrl('Q'));
    EXPECT_EQ(last_seen_row(21), "パターンが見つかりません: 槍");
    edit("剣\n", ctrl('R') + ctrl('Q'));
    EXPECT_EQ(last_seen_row(21), "検索するパターンがありません(^S で検索)。") << "each session starts without one";
}

TEST_F(RuleEditor, ObjectsAndDefinitionsAreInsertedAboveTheCursor) {
    carry(make(food));
    last_destroyed_object = make(potion);
    const std::string saved = edit("盾\n", ctrl('I') + "a" + esc + "hb" + save);
    EXPECT_EQ(saved, "^清涼の薬\n^干し肉\n盾\n") << "the destroyed object's rule, above the chosen one's";

    const std::string example = edit("盾\n", esc + "hc" + "X" + save);
    // Only the fixed beginning and end of the condition are compared, since the values between
    // depend on the character.
    EXPECT_EQ(example.rfind("?:[AND [EQU $RACE ", 0), 0u) << example;
    EXPECT_NE(example.find("]]\nX?:1\n盾\n"), std::string::npos) << "the cursor is on the second line";
}

TEST_F(RuleEditor, AFileTooBigToEditWholeIsRefused) {
    std::string many;
    // One line over the limit of 2999. The file is refused before any key is read, so none are
    // queued here.
    for (int i = 0; i < editor_file_line_limit + 1; ++i) many += "剣\n";
    tree.write("user/picktype.prf", many);
    run_pickup_rule_editor();
    EXPECT_EQ(logged().back(), "picktype.prfは2999行より長いので、エディタでは開けません。");
    EXPECT_EQ(read_whole_file(shared), many);
    EXPECT_TRUE(screen->screens_at_waits.empty()) << "the editor never opened";

    // The line that is too long comes second, so the message must give its number as well as the
    // limit of 1023 bytes.
    const std::string long_line = "剣\n" + std::string(editor_line_max + 1, 'a') + "\n";
    tree.write("user/picktype.prf", long_line);
    run_pickup_rule_editor();
    EXPECT_EQ(logged().back(), "picktype.prfの2行目が1023バイトより長いので、エディタでは開けません。");
    EXPECT_EQ(read_whole_file(shared), long_line);

    // The most the editor holds opens and saves whole.
    std::string most;
    for (int i = 0; i < editor_file_line_limit; ++i) most += "剣\n";
    // ^U goes to the last line and ^E to its end, so the x must appear after the very last 剣. A
    // file cut short on loading or saving would differ.
    EXPECT_EQ(edit(most, ctrl('U') + ctrl('E') + "x" + save), most.substr(0, most.size() - 1) + "x\n");
}

TEST_F(RuleEditor, AFailedSaveIsReportedAndTheLinesStay) {
    // A folder where the shared file belongs: it can be neither read, made
    // nor replaced.
    ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
    // The failed ^W keeps the session open with the change unsaved, so ^Q asks its question and
    // "y" is needed to leave.
    headless_type(screen, "剣" + save + ctrl('Q') + "y");
    run_pickup_rule_editor();
    EXPECT_EQ(headless_script_left(screen), 0u);
    const std::vector<std::string> told = logged();
    EXPECT_NE(std::find(told.begin(), told.end(), "picktype.prfに書き込めませんでした。"), told.end());
    // The line break before 剣 ties the match to the start of a screen row, where the typed line is
    // drawn.
    EXPECT_TRUE(seen_anywhere("\n剣")) << "the typed line was still there after the failed save";
    struct stat st;
    ASSERT_EQ(stat(shared.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Nothing could be read from the folder, so only the built-in rule is left.
    EXPECT_EQ(pickup_rule_count, 1);
}

TEST_F(RuleEditor, TheFirstRunCopiesTheGamesRuleFile) {
    tree.write("pref/picktype.prf", "# 基本\n鑑定\n");
    // ^W alone is enough: the notice and the copied rules are the text the editor opens with, and
    // saving writes them to the shared file.
    headless_type(screen, save);
    run_pickup_rule_editor();
    EXPECT_EQ(read_whole_file(shared), "#***\n"
                                       "#***  あなたは「自動拾いエディタ」を初めて起動しました。\n"
                                       "#***  自動拾いのユーザー設定ファイルがまだ書かれていないので、\n"
                                       "#***  基本的な自動拾い設定ファイルをlib/pref/picktype.prfからコピーします。\n"
                                       "#***\n\n\n# 基本\n鑑定\n");
    EXPECT_EQ(logged().front(), "あなたは「自動拾いエディタ」を初めて起動しました。");
    EXPECT_EQ(rules_in_list(), (std::vector<std::string>{"鑑定"}));
}

TEST_F(RuleEditor, TheCursorComesBackWhereItWas) {
    edit("a\nb\nc\n", ctrl('N') + ctrl('N') + ctrl('F') + ctrl('Q'));
    EXPECT_EQ(editor_saved_row, 2);
    EXPECT_EQ(editor_saved_column, 1);
    edit_again(ctrl('Q'));
    EXPECT_EQ(last_seen_row(0).substr(60), "(1,2)");
    tree.write("user/picktype.prf", "a\n");
    edit_again(ctrl('Q'));
    EXPECT_EQ(last_seen_row(0).substr(60), "(0,0)") << "the saved line is past the file's end";
}

// Shifted cursor keys come from the front end as trigger sequences that a
// macro catches; the keys of a macro or keymap line are read raw.
TEST_F(RuleEditor, ShiftedCursorKeysSelectAndKeyDefinitionsAreInserted) {
    // Macros, triggers and keymaps are global, so they are cleared before the test and again at
    // its end to keep them from other tests.
    reset_reader_state();
    player.skip_more_prompts = 1;
    trigger_template = duplicate_string("&x#");
    std::strcpy(trigger_modifier_chars, "CS");
    trigger_modifier_names[0] = duplicate_string("control-");
    trigger_modifier_names[1] = duplicate_string("shift-");
    trigger_names[0] = duplicate_string("Right");
    trigger_keys[0] = duplicate_string("K4D");
    // The plain and the shifted key share the code K4D, so only the S among the modifiers tells
    // them apart.
    trigger_shift_keys[0] = duplicate_string("K4D");
    trigger_count = 1;
    char keys[16];
    ASSERT_TRUE(printable_to_keys(keys, sizeof keys, "\\[shift-Right]"));
    // Both macros act as "6". The action alone therefore cannot show that Shift was held; the
    // editor has to learn it from the trigger.
    ASSERT_EQ(define_macro(keys, "6"), 0);
    ASSERT_TRUE(printable_to_keys(keys, sizeof keys, "\\[Right]"));
    ASSERT_EQ(define_macro(keys, "6"), 0);

    tree.write("user/picktype.prf", "abc\n");
    // The sequence follows the template &x#: after the lead byte 0x1F comes S for the shift
    // modifier in place of &, then the literal x, the key code K4D in place of #, and a closing
    // '\r'.
    const std::string shift_right = "\x1FSxK4D\r";
    headless_press(screen, shift_right + shift_right + ctrl('X') + ctrl('E') + ctrl('V') + save);
    run_pickup_rule_editor();
    // Two shifted steps select ab, ^X leaves c, and the paste at the line's end gives cab.
    EXPECT_EQ(read_whole_file(shared), "cab\n");

    ASSERT_EQ(define_macro("x", "abc"), 0);
    keymap_tables[0][static_cast<uint8_t>('q')] = duplicate_string("Q");
    // The x after "hd" must arrive raw: expanded by its macro it would read as abc. The keymap
    // entry for q, from table 0, is inserted second and so stands above the macro.
    EXPECT_EQ(edit("盾\n", esc + "hd" + "x" + esc + "he" + "q" + save), "A:Q\nC:0:q\nA:abc\nP:x\n盾\n");
    reset_reader_state();
}

// Random bytes, each run ended by keys that leave from wherever the editor
// is (a menu, a prompt, the item list, half a pair): no crash, no hang, and
// what was saved is read back as rule lines.
TEST_F(RuleEditor, RandomKeysNeverCrashOrHangTheEditor) {
    carry(make(food));
    last_destroyed_object = make(potion);
    // Written once, before the loop, so a run that saves hands its text on to the next run.
    tree.write("user/picktype.prf", "剣\n?:0\n盾\n?:1\n# 注\n未鑑定の指輪\n");
    // A fixed seed gives the same bytes every time, so a failing run can be repeated from its
    // number.
    std::mt19937 draw(7);
    const std::string leave = esc + ctrl('Q') + "y";
    int read = 0;
    for (int run = 0; run < 40; ++run) {
        std::string keys;
        // Bytes 1 to 255, never 0. They include ^Q and ^W, so a run may end before its keys are
        // used up.
        for (int i = 0; i < 150; ++i) keys += static_cast<char>(1 + draw() % 255);
        const size_t start = screen->script_pos;
        // Three times, because a menu, a prompt or a half-typed pair can swallow the first keys of
        // a leaving sequence.
        headless_type(screen, keys + leave + leave + leave);
        run_pickup_rule_editor();
        // A starved wait means that the editor asked for a key after the script had run out, so it
        // had not left.
        ASSERT_EQ(screen->starved_waits_total, 0) << "run " << run;
        read += static_cast<int>(screen->script_pos - start);
        // Skips the keys left over from a session that ended early, so the next run begins with
        // its own.
        screen->script_pos = screen->script.size();
        // Each saved screen must have been restored, whichever menu or prompt the session was left
        // from.
        ASSERT_EQ(screen_save_depth, 0);
    }
    EXPECT_GT(read, 40 * 100) << "most runs read their keys";
    EXPECT_GE(pickup_rule_count, 1);
}

struct Explanation {
    const char* line;
    const char* sentence;
};

TEST(RuleExplanation, EachRuleIsSaidAsASentence) {
    // The signs in front choose the ending: none or ";" shows under 'M', "~" under 'N', "!" under
    // 'K', and "(" hides the item from the map. After the rule's words, ":" begins a name, "^"
    // ties it to the start of the name, and "#" begins the inscription.
    const Explanation cases[] = {
        {"すべてのアイテム", "全てのアイテムを拾う。全体マップ('M')で'M'を押したときに表示する。"},
        {"(!無価値の武器:^錆びた",
         "店で無価値と判定される武器で、名前が「錆びた」で始まるものを破壊する。全体マップには表示しない。"},
        {"~エゴ", "エゴアイテムの装備を放置する。全体マップ('M')で'N'を押したときに表示する。"},
        {"!鑑定済みの並の鎧", "鑑定済みの並の鎧を破壊する。全体マップ('M')で'K'を押したときに表示する。"},
        {"ダイス目12以上のアイテム#@w0",
         "ダメージダイスの最大値が12以上の武器に「@w0」と刻んで拾う。全体マップ('M')で'M'を押したときに表示する。"},
        {"修正値3以上の指輪", "修正値が(+3)以上の指輪を拾う。全体マップ('M')で'M'を押したときに表示する。"},
        {"薬#%all",
         "全てのアイテムで、名前が「薬」を含むものに「%all」(%allは全能力を表す記号で置換)と刻んで拾う。全体マップ"
         "('M')で'M'を押したときに表示する。"},
        {";2冊目の読めない魔法書",
         "あなたが読めない領域の全3冊の内の2冊目の魔法書を確認の後に拾う。全体マップ('M')で'M'を押したときに表示する。"},
        {"アーティファクト", "アーティファクトの装備を拾う。全体マップ('M')で'M'を押したときに表示する。"},
    };
    for (const Explanation& c : cases) {
        autopick_rule rule;
        ASSERT_TRUE(parse_pickup_rule(&rule, c.line, false)) << c.line;
        char text[rule_explanation_size];
        explain_pickup_rule(text, &rule);
        EXPECT_STREQ(text, c.sentence) << c.line;
        // The parsed rule owns its texts, so they are released once the sentence has been
        // compared.
        free_pickup_rule_texts(&rule);
    }
}

TEST(RuleEditorMenu, EveryWordTheMenusToggleIsAWordOfTheRules) {
    int toggles = 0;
    for (int i = 0; rule_editor_menu[i].label; ++i) {
        const rule_editor_menu_row& row = rule_editor_menu[i];
        // Codes below editor_word_first are the menu's other commands and carry no word to check.
        if (row.code < editor_word_first) continue;
        ++toggles;
        // Words 1 to 31 are bit numbers of the keyword words, and 32 to 49 are places 0 to 17 in
        // the class words. The bounds keep the lookup below inside both.
        ASSERT_GE(row.word, 1);
        ASSERT_LE(row.word, 49);
        EXPECT_EQ(editor_word_of_command(row.code), row.word) << row.label;
        // The label begins with the word as the formatter writes it.
        const char* word = row.word < 32 ? nullptr : pickup_class_words[row.word - 32].text;
        // The test for less than 32 comes first, so the shift is never made by 32 or more, which
        // would be undefined.
        for (const pickup_word& w : pickup_keyword_words)
            if (row.word < 32 && w.bit == (1u << row.word)) word = w.text;
        ASSERT_NE(word, nullptr) << row.label;
        EXPECT_EQ(std::string(row.label).rfind(word, 0), 0u) << row.label;
    }
    // The loop would pass over a missing row in silence, so the number of toggles is checked as
    // well.
    EXPECT_EQ(toggles, 41);
    EXPECT_EQ(editor_command_of_key(0x7F), editor_delete_char);
    EXPECT_EQ(editor_command_of_key('\r'), editor_new_line);
}

}  // namespace
