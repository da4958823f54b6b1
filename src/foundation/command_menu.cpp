/*
 * Lets the player pick a command from boxes drawn over the map and returns that command's key. One
 * table drives it all: its first row holds the categories, whose key field is the index of another
 * row, and the other rows hold the commands. The menu loop draws the current row, waits for a key,
 * then moves the selection, changes row or leaves. The screen is saved before the first box and
 * restored on the way out, so pushes and pops must stay paired.
 */
#include "foundation/command_menu.h"

#include <cstring>

#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/term.h"

void (*player_panel_place_hook)(int* row, int* column) = nullptr;

namespace {

// Keeps the low five bits, giving the code a terminal sends for Ctrl with that letter: 'T' is 0x54
// and becomes 20. draw_group adds 64 to get the letter back.
constexpr uint8_t ctrl(char c) {
    return static_cast<uint8_t>(c & 0x1F);
}

// The group number sits in both key fields, so it must be the row's index in the table and cannot
// be 0, which would end the list.
constexpr command_menu_entry category(int group, const char* label) {
    return {static_cast<uint8_t>(group), static_cast<uint8_t>(group), false, label};
}

constexpr command_menu_entry command(uint8_t normal, uint8_t roguelike, const char* label) {
    return {normal, roguelike, true, label};
}

} // namespace

// Rows are found by position: row 0 is the opening box and row g belongs to category(g, ...), so
// moving a row means renumbering its category. Unfilled slots are zeroed, and their key of 0 ends
// the shorter groups.
const command_menu_entry command_menu_table[command_menu_groups][command_menu_group_size] = {
    {
        category(1, "魔法/特殊能力"),
        category(2, "行動"),
        category(3, "道具(使用)"),
        category(4, "道具(その他)"),
        category(5, "装備"),
        category(6, "扉/箱"),
        category(7, "情報"),
        category(8, "設定"),
        category(9, "その他"),
    },
    {
        command('m', 'm', "使う"),
        command('b', 'P', "調べる"),
        command('G', 'G', "覚える"),
        command('U', 'O', "特殊能力を使う"),
    },
    {
        command('R', 'R', "休息する"),
        command('D', 'D', "罠を解除する"),
        command('s', 's', "罠/隠し扉を探す"),
        command('l', 'x', "周りを調べる"),
        command('*', '*', "ターゲット指定"),
        command('T', ctrl('T'), "穴を掘る"),
        command('<', '<', "階段を上る"),
        command('>', '>', "階段を下りる"),
        command('p', 'p', "ペットに命令する"),
        command('S', '#', "探索モードのON/OFF"),
    },
    {
        command('r', 'r', "巻物を読む"),
        command('q', 'q', "薬を飲む"),
        command('u', 'Z', "スタッフを使う"),
        command('a', 'z', "ワンドで狙う"),
        command('z', 'a', "ロッドを振る"),
        command('A', 'A', "始動する"),
        command('E', 'E', "食べる"),
        command('f', 't', "飛び道具で撃つ"),
        command('v', 'v', "投げる"),
    },
    {
        command('g', 'g', "拾う"),
        command('d', 'd', "落とす"),
        command('k', 'k', "壊す"),
        command('{', '{', "銘を刻む"),
        command('}', '}', "銘を消す"),
        command('I', 'I', "調査"),
        command('i', 'i', "アイテム一覧"),
    },
    {
        command('w', 'w', "装備する"),
        command('t', 'T', "装備を外す"),
        command('F', 'F', "燃料を補給"),
        command('e', 'e', "装備一覧"),
    },
    {
        command('o', 'o', "開ける"),
        command('c', 'c', "閉じる"),
        command('B', 'f', "体当たりする"),
        command('j', 'S', "くさびを打つ"),
    },
    {
        command('M', 'M', "ダンジョンの全体図"),
        command('L', 'W', "位置を確認"),
        command(ctrl('F'), ctrl('F'), "階の雰囲気"),
        command('C', 'C', "ステータス"),
        command('/', '/', "文字の説明"),
        command(ctrl('P'), ctrl('P'), "メッセージ履歴"),
        command(ctrl('T'), ctrl('T'), "現在の時刻"),
        command('~', '~', "現在の知識"),
    },
    {
        command('=', '=', "オプション"),
        command('@', '@', "マクロ"),
        // Its key of 0 ends the group: neither it nor the entries after it are shown.
        command(0, 0, "自動拾い設定"),
        command('%', '%', "画面表示"),
        command('&', '&', "カラー"),
        command('$', '$', "自動拾いをロード"),
    },
    {
        command(ctrl('X'), ctrl('X'), "セーブ&中断"),
        command(ctrl('S'), ctrl('S'), "セーブ"),
        command(ctrl('R'), ctrl('R'), "再描画"),
        command('?', '?', "ヘルプ"),
        command(':', ':', "メモ"),
        command(')', ')', "記念撮影"),
        command('(', '(', "記念撮影の表示"),
        command('V', 'V', "バージョン情報"),
        command('Q', 'Q', "引退する"),
    },
};

namespace {

// A height of 7 leaves five lines between the borders, and two entries to a line make ten, just
// command_menu_group_size. A larger group would need a taller box.
constexpr int box_width = 54;
constexpr int box_height = 7;
constexpr int box_column = 15;
constexpr int column_step = 24;
constexpr int nested_row_offset = 2;
// Shifted by 8, the inner box covers columns 23 to 76 and so still fits on an 80-column screen.
constexpr int nested_column_offset = 8;

void draw_box(int column, int row) {
    char border[box_width + 1];
    char inside[box_width + 1];
    std::memset(border, '-', box_width);
    std::memset(inside, ' ', box_width);
    border[0] = border[box_width - 1] = '+';
    inside[0] = inside[box_width - 1] = '|';
    border[box_width] = inside[box_width] = '\0';
    term_put_string_at(column, row, -1, colour_white, border);
    // The blank lines wipe the map, or the box below, from behind the entries.
    for (int i = 1; i < box_height - 1; ++i) term_put_string_at(column, row + i, -1, colour_white, inside);
    term_put_string_at(column, row + box_height - 1, -1, colour_white, border);
}

void draw_group(int group, int selected, int column, int row) {
    draw_box(column, row);
    const int n = command_menu_entry_count(group);
    for (int j = 0; j < n; ++j) {
        const command_menu_entry& e = command_menu_table[group][j];
        char text[80];
        if (e.is_command) {
            const uint8_t key = rogue_like_commands ? e.roguelike_key : e.normal_key;
            // Codes under 32 are control keys and would not print as themselves, so 16 is shown as
            // Ctrl+P.
            const bool control = key < 32;
            format_into(text, sizeof text, "%s(%s%c)", e.label, control ? "Ctrl+" : "",
                        control ? key + 64 : key);
        } else {
            format_into(text, sizeof text, "%s", e.label);
        }
        // Entries run left to right and then down: entry 3 stands in the right column of the
        // second line. The movement functions depend on this, reading parity as the column and a
        // step of 2 as one line.
        term_put_string_at(column + 4 + column_step * (j % 2), row + 1 + j / 2, -1, colour_white, text);
    }
    if (n > 0) {
        // The marker takes the two cells kept free to the left of each label, so it covers no
        // text.
        term_put_string_at(column + 2 + column_step * (selected % 2), row + 1 + selected / 2, -1,
                           colour_white, "> ");
    }
}

void player_panel_place(int* row, int* column) {
    *row = 0;
    *column = 0;
    if (player_panel_place_hook) player_panel_place_hook(row, column);
}

// The cursor waits on the player's grid, where the map panel shows it.
void cursor_to_player() {
    int row = 0;
    int column = 0;
    player_panel_place(&row, &column);
    // Turns a panel position into a screen position, the map starting at row 1, column 13. Panel
    // column 10 becomes 23, or 33 when big tiles take two cells each.
    row += 1;
    column = (big_tile_mode ? column * 2 : column) + 13;
    if (row >= 0 && column >= 0 && row < current_term->height && column < current_term->width) {
        // A count of 0 blanks nothing; the call is made for where it leaves the cursor, so it has
        // to follow the drawing.
        term_erase_cells(column, row, 0);
    }
}

// Down and up move within the selection's column, wrapping; the left column
// holds one entry more when n is odd.
int move_vertically(int selected, int n, int step) {
    int next = selected + step;
    // With nine entries, down from 7 gives 9, past the end, and wraps to 1, the top of the same
    // column.
    if (next >= n) return selected % 2;
    if (next < 0) {
        int last = n - 1;
        // With nine entries, up from 1 starts from 8, which is in the left column, and steps back
        // to 7.
        if (last % 2 != selected % 2) --last;
        return last;
    }
    return next;
}

// With two columns, left and right are the same move. The last entry of an odd count has no
// neighbour, so 8 of nine goes to 7 on the line above, and a lone entry stays put.
int move_across(int selected, int n) {
    if (selected % 2 == 1) return selected - 1;
    if (selected + 1 < n) return selected + 1;
    return selected > 0 ? selected - 1 : selected;
}

} // namespace

// The size test matters for a full row such as group 2, whose ten entries leave no zero key to
// stop at. An index outside the table counts as empty.
int command_menu_entry_count(int group) {
    if (group < 0 || group >= command_menu_groups) return 0;
    int n = 0;
    while (n < command_menu_group_size && command_menu_table[group][n].normal_key != 0) ++n;
    return n;
}

int show_command_menu() {
    if (!current_term) return key_escape;
    term_erase_cells(0, 0, 255);
    show_message(nullptr);
    push_screen();

    int player_panel_row = 0;
    int player_panel_column = 0;
    player_panel_place(&player_panel_row, &player_panel_column);
    // Keeps both boxes off the player's line. Panel row 10 is screen row 11, above boxes that
    // start at 13; from panel row 11 the player is on screen row 12 or lower, while boxes starting
    // at 2 end by row 10.
    const int row = (player_panel_row <= 10) ? 13 : 2;
    int group = 0;
    int selected = 0;
    int category_selected = 0;
    int result = key_escape;
    for (;;) {
        if (group == 0) draw_group(group, selected, box_column, row);
        else draw_group(group, selected, box_column + nested_column_offset, row + nested_row_offset);
        cursor_to_player();

        const uint8_t k = wait_key();
        const int n = command_menu_entry_count(group);
        if (k == '\r' || k == '\n' || k == ' ' || k == 'x' || k == 'X') {
            if (n == 0) continue;
            const command_menu_entry& e = command_menu_table[group][selected];
            if (e.is_command) {
                // The normal key is returned even when the roguelike one was displayed, so callers
                // handle a single keyset.
                result = e.normal_key;
                break;
            }
            // Remembered so that backing out puts the marker on the category just left. The new
            // group starts at 0, since it may be shorter than the old position.
            category_selected = selected;
            group = e.normal_key;
            selected = 0;
        } else if (k == key_escape || k == '0' || k == 'z' || k == 'Z') {
            // Leaving from the top level keeps result at the escape key it started with.
            if (group == 0) break;
            // The inner box reaches past the outer one, so redrawing alone would leave its edges
            // behind. Popping brings the map back, and pushing again saves it for the final pop.
            pop_screen();
            push_screen();
            group = 0;
            selected = category_selected;
        } else if (n == 0) {
            // The movement functions need at least one entry; with none, moving up would give a
            // negative index.
            continue;
        } else if (k == '2' || k == 'j' || k == 'J') {
            selected = move_vertically(selected, n, 2);
        } else if (k == '8' || k == 'k' || k == 'K') {
            selected = move_vertically(selected, n, -2);
        } else if (k == '4' || k == '6' || k == 'h' || k == 'l' || k == 'H' || k == 'L') {
            selected = move_across(selected, n);
        }
    }

    pop_screen();
    if (!pending_keymap_keys) pending_keymap_keys = "";
    return result;
}
