/*
 * One table serves as the editor's menu, its key bindings and its list of insertable words. The
 * level of a row gives its depth, and the deeper rows that follow a submenu row are that submenu's
 * contents. editor_menu shows one level as a box, calls itself for a submenu and hands the chosen
 * command code back through the open boxes, each restoring the cells it covered. Keys that are not
 * row letters are looked up in the whole table, so a control key works from whichever box is open.
 */
#include "autopick/rule_editor_menu.h"

#include <cstring>

#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/screen_text.h"
#include "foundation/term.h"

namespace {

// Keeps the low five bits, as a terminal does for a control key: 'Q' is 0x51 and gives 0x11.
constexpr uint8_t ctrl(char letter) { return static_cast<uint8_t>(letter & 0x1F); }
constexpr uint8_t key_delete = 0x7F;

}  // namespace

#define ROW(label, level, key, code) {label, level, key, code, -1}
// A word row sits at level 1 and has no key; ROW gives -1 in the word field instead, which marks a
// command that inserts no word.
#define WORD(label, code, word) {label, 1, 0, code, word}

// Order matters, as a submenu ends at the first row of a lower level. Word numbers match the rule
// bits: below 32 the keyword bit (10 is pickup_good, 0x400), from 32 on the class bit less 32 (42
// is pickup_class_bow, bit 10). The delete row has level -1, so no box shows it, yet its key is
// still found. The null label ends each scan.
const rule_editor_menu_row rule_editor_menu[] = {
    ROW("ヘルプ", 0, 0, editor_help),
    ROW("セーブ無しで終了", 0, ctrl('Q'), editor_quit),
    ROW("セーブして終了", 0, ctrl('W'), editor_save_and_quit),
    ROW("全ての変更を破棄", 0, ctrl('Z'), editor_revert),
    ROW("編集", 0, 0, editor_submenu),
    ROW("カット", 1, ctrl('X'), editor_cut),
    ROW("コピー", 1, ctrl('C'), editor_copy),
    ROW("ペースト", 1, ctrl('V'), editor_paste),
    ROW("選択範囲の指定", 1, ctrl('G'), editor_select),
    ROW("行の残りを削除", 1, ctrl('K'), editor_kill_line),
    ROW("1文字削除", 1, ctrl('D'), editor_delete_char),
    ROW("バックスペース", 1, ctrl('H'), editor_backspace),
    ROW("改行", 1, ctrl('J'), editor_new_line),
    ROW("改行", 1, ctrl('M'), editor_new_line),
    ROW("検索", 0, 0, editor_submenu),
    ROW("文字列で検索", 1, ctrl('S'), editor_search),
    ROW("前方へ再検索", 1, 0, editor_search_forward),
    ROW("後方へ再検索", 1, ctrl('R'), editor_search_backward),
    ROW("アイテムを選択して検索", 1, ctrl('Y'), editor_search_object),
    ROW("自動破壊されたアイテムで検索", 1, 0, editor_search_destroyed),
    ROW("カーソル移動", 0, 0, editor_submenu),
    ROW("左          (←矢印キー)", 1, ctrl('B'), editor_left),
    ROW("下          (↓矢印キー)", 1, ctrl('N'), editor_down),
    ROW("上          (↑矢印キー)", 1, ctrl('P'), editor_up),
    ROW("右          (→矢印キー)", 1, ctrl('F'), editor_right),
    ROW("行の先頭", 1, ctrl('A'), editor_line_start),
    ROW("行の終端", 1, ctrl('E'), editor_line_end),
    ROW("上のページ  (PageUpキー)", 1, ctrl('O'), editor_page_up),
    ROW("下のページ  (PageDownキー)", 1, ctrl('L'), editor_page_down),
    ROW("1行目へ移動 (Homeキー)", 1, ctrl('T'), editor_first_line),
    ROW("最下行へ移動(Endキー)", 1, ctrl('U'), editor_last_line),
    ROW("色々挿入", 0, 0, editor_submenu),
    ROW("選択したアイテムの名前を挿入", 1, ctrl('I'), editor_insert_object),
    ROW("自動破壊されたアイテムの名前を挿入", 1, 0, editor_insert_destroyed),
    ROW("条件分岐ブロックの例を挿入", 1, 0, editor_insert_condition),
    ROW("マクロ定義を挿入", 1, 0, editor_insert_macro),
    ROW("キーマップ定義を挿入", 1, 0, editor_insert_keymap),
    ROW("形容詞(一般)の選択", 0, 0, editor_submenu),
    WORD("未判明の", 39, 1),
    WORD("未鑑定の", 40, 2),
    WORD("鑑定済みの", 41, 3),
    WORD("*鑑定*済みの", 42, 4),
    WORD("収集中の", 38, 5),
    WORD("アーティファクト", 47, 6),
    WORD("エゴ", 48, 7),
    WORD("上質の", 49, 10),
    WORD("無銘の", 50, 11),
    WORD("並の", 51, 12),
    WORD("無価値の", 46, 13),
    WORD("レアな (装備)", 52, 14),
    WORD("ありふれた (装備)", 53, 15),
    ROW("形容詞(特殊)の選択", 0, 0, editor_submenu),
    WORD("ダイス目の違う (武器)", 43, 16),
    WORD("ダイス目 # 以上の (武器)", 44, 17),
    WORD("修正値 # 以上の (指輪等)", 45, 18),
    WORD("ユニーク・モンスターの (像)", 55, 20),
    WORD("読める (魔法書)", 56, 21),
    WORD("読めない (魔法書)", 57, 22),
    WORD("第一領域の (魔法書)", 58, 23),
    WORD("1冊目の (魔法書)", 60, 25),
    WORD("2冊目の (魔法書)", 61, 26),
    WORD("3冊目の (魔法書)", 62, 27),
    ROW("名詞の選択", 0, 0, editor_submenu),
    WORD("武器", 64, 31),
    WORD("得意武器", 65, 32),
    WORD("防具", 66, 33),
    WORD("矢", 67, 34),
    WORD("魔法アイテム", 68, 35),
    WORD("光源", 69, 36),
    WORD("がらくた", 70, 37),
    WORD("死体や骨", 71, 38),
    WORD("魔法書", 72, 39),
    WORD("盾", 73, 41),
    WORD("弓", 74, 42),
    WORD("指輪", 75, 43),
    WORD("アミュレット", 76, 44),
    WORD("鎧", 77, 45),
    WORD("クローク", 78, 46),
    WORD("兜", 79, 47),
    WORD("籠手", 80, 48),
    WORD("靴", 81, 49),
    ROW("拾い/破壊/放置の選択", 0, 0, editor_submenu),
    ROW("「 」 (自動拾い)", 1, 0, editor_action_pick_up),
    ROW("「!」 (自動破壊)", 1, 0, editor_action_destroy),
    ROW("「~」 (放置)", 1, 0, editor_action_leave),
    ROW("「;」 (確認して拾う)", 1, 0, editor_action_ask),
    ROW("「(」 (マップコマンドで表示しない)", 1, 0, editor_action_no_map),
    ROW("1文字削除", -1, key_delete, editor_delete_char),
    ROW(nullptr, 0, 0, 0),
};

#undef ROW
#undef WORD

namespace {

// One entry for each letter from a to z, the keys that choose a row.
constexpr int menu_entry_max = 26;

// The cells under a menu box, put back when the box closes so that the
// menu above it shows again as it was.
struct cells_under_box {
    int left, top, width, height;
    // Two rows more than the entries, for the upper and lower border.
    uint8_t attrs[menu_entry_max + 2][256];
    char chars[menu_entry_max + 2][256];
};

// A cell that cannot be read, such as one off the screen, is kept as a blank so that putting it
// back has a defined value.
void keep_cells(cells_under_box* under) {
    for (int y = 0; y < under->height; ++y)
        for (int x = 0; x < under->width; ++x)
            if (term_read_cell(under->left + x, under->top + y, &under->attrs[y][x], &under->chars[y][x]) != 0)
                under->attrs[y][x] = 0, under->chars[y][x] = ' ';
}

void put_cells_back(const cells_under_box* under) {
    for (int y = 0; y < under->height; ++y)
        for (int x = 0; x < under->width; ++x)
            term_queue_cell(under->left + x, under->top + y, under->attrs[y][x], under->chars[y][x], 0, 0);
}

// The key column of a row: "▼" for a submenu, "^X" for a control key.
void key_text_of(const rule_editor_menu_row& row, char* out) {
    if (row.code == editor_submenu) std::strcpy(out, "▼");
    else if (row.key && row.key < 0x20) format_into(out, 3, "^%c", row.key + '@');
    else out[0] = '\0';
}

}  // namespace

int editor_command_of_key(int key) {
    // The first row with the key wins, whatever its level. Submenu rows are passed over because
    // their code opens a box and is no command; 0 means that the key has none.
    for (int i = 0; rule_editor_menu[i].label; ++i)
        if (rule_editor_menu[i].key == key && rule_editor_menu[i].code != editor_submenu)
            return rule_editor_menu[i].code;
    return 0;
}

int editor_word_of_command(int code) {
    // Gives -1 both for a command without a word and for a code that is not in the table. A code
    // on two rows, like editor_new_line, is answered from the first.
    for (int i = 0; rule_editor_menu[i].label; ++i)
        if (rule_editor_menu[i].code == code) return rule_editor_menu[i].word;
    return -1;
}

int editor_menu(int level, int first_row) {
    int rows[menu_entry_max];
    int count = 0;
    int label_width = 0;
    // Starts at the first row of the level and ends at the first shallower one or at the null
    // label. Deeper rows in between belong to submenus and are skipped, as are entries past the
    // 26th.
    for (int i = first_row; rule_editor_menu[i].label && rule_editor_menu[i].level >= level; ++i) {
        if (rule_editor_menu[i].level != level || count == menu_entry_max) continue;
        rows[count++] = i;
        const int width = static_cast<int>(std::strlen(rule_editor_menu[i].label));
        if (width > label_width) label_width = width;
    }
    // Without entries there would be no letter to offer in the prompt.
    if (count == 0) return 0;

    cells_under_box under;
    under.left = level * 7 + 5 - 1; // a pair cut at the box's edge is mended there
    under.top = level * 3 + 1;
    // The border takes label_width + 10 cells and an entry line one more for its trailing space.
    // The saved area adds a cell on either side: for a label width of 20, 33 cells are kept,
    // starting one left of the box.
    under.width = label_width + 13;
    under.height = count + 2;
    // Keeps x within the 256 cells of each saved row.
    if (under.width > 256) under.width = 256;
    keep_cells(&under);

    const int left = level * 7 + 5;
    char border[300];
    border[0] = '+';
    int n = 1;
    // Stopping at 298 leaves the last two bytes for the closing '+' and the null.
    for (int i = 0; i < label_width + 8 && n < 298; ++i) border[n++] = '-';
    border[n++] = '+';
    border[n] = '\0';

    int result = 0;
    // The box is drawn at the start and again after a submenu closes without a choice; an unknown
    // key only repeats the prompt.
    for (bool redraw = true;;) {
        if (redraw) {
            draw_text(border, under.top, left);
            for (int i = 0; i < count; ++i) {
                const rule_editor_menu_row& row = rule_editor_menu[rows[i]];
                char key_column[8];
                key_text_of(row, key_column);
                char line[300];
                format_into(line, sizeof line, "| %c) %-*s %2s | ", 'a' + i, label_width, row.label, key_column);
                draw_text(line, under.top + 1 + i, left);
            }
            draw_text(border, under.top + 1 + count, left);
            redraw = false;
        }
        char prompt[32];
        format_into(prompt, sizeof prompt, "(a-%c) コマンド:", 'a' + count - 1);
        draw_line(prompt, 0, 0);
        const int key = wait_key();
        // Leaves result at 0, so Escape closes this box alone and the menu above goes on waiting.
        if (key == key_escape) break;
        if (key >= 'a' && key < 'a' + count) {
            const int row = rows[key - 'a'];
            if (rule_editor_menu[row].code != editor_submenu) {
                result = rule_editor_menu[row].code;
                break;
            }
            // The submenu's rows start right after its own row. A nonzero code ends this loop too
            // and so closes the boxes one by one, the innermost first.
            result = editor_menu(level + 1, row + 1);
            if (result) break;
            redraw = true;
            continue;
        }
        result = editor_command_of_key(key);
        if (result) break;
    }
    put_cells_back(&under);
    return result;
}
