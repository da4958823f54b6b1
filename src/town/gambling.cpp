/*
 * Runs the gambling hall: a bet is read and cut to the table's limit, then games of one kind are
 * played with that same bet until the player declines or can no longer cover it. Each game only
 * decides between win and loss, or names its odds, and settle_and_ask then moves the gold and asks
 * for another round. While games run the random generator is switched to a separate sequence,
 * which must be switched back before returning.
 */
#include "town/gambling.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/screen_text.h"
#include "foundation/term.h"
#include "game/play_session.h"
#include "player/player_record.h"
#include "screens/text_viewer.h"

namespace {

constexpr int code_in_between = 12, code_help = 13, code_craps = 14, code_roulette = 15, code_dice_slots = 16;
// What a win adds as a multiple of the bet: 100 on the roulette brings 800. The dice slots have no
// constant because their odds depend on the reels.
constexpr int odds_in_between = 3, odds_craps = 1, odds_roulette = 8;
constexpr int input_length = 32;

// Symbols are numbered from 1 as the dice show them, while the tables of names and pictures are
// indexed from 0, hence the subtraction of 1 wherever they are looked up.
constexpr int symbol_lemon = 1, symbol_orange = 2, symbol_cherry = 6;
constexpr const char* symbol_names[slot_symbol_count] = {"レモン", "オレンジ", "剣", "盾", "プラム", "チェリー"};

// One symbol, eight rows of eight columns with a name below. The second colour exists for the
// sword, whose last two rows differ from its blade; the other symbols repeat their first colour.
struct reel_picture {
    uint8_t colour;
    uint8_t last_rows_colour; // of picture rows 6 and 7
    const char* rows[8];
    const char* name;
};

// Must keep the order of symbol_names, since the same number picks from both.
constexpr reel_picture reel_pictures[slot_symbol_count] = {
    {colour_yellow, colour_yellow,
     {"   ####.", "  #    #", " #     #", "#      #", "#      #", "#     # ", "#    #  ", ".####   "},
     " レモン "},
    {colour_orange, colour_orange,
     {"   ##   ", "  #..#  ", " #....# ", "#......#", "#......#", " #....# ", "  #..#  ", "   ##   "},
     "オレンジ"},
    {colour_slate, colour_umber,
     {"   Λ   ", "   ||   ", "   ||   ", "   ||   ", "   ||   ", "   ||   ", " |=亜=| ", "   目   "},
     " 剣     "},
    {colour_slate, colour_slate,
     {" ###### ", "#      #", "# ++++ #", "# +==+ #", "#  ++  #", " #    # ", "  #  #  ", "   ##   "},
     "  盾    "},
    {colour_violet, colour_violet,
     {"   ##   ", " ###### ", "########", "########", "########", " ###### ", "  ####  ", "   ##   "},
     " プラム "},
    {colour_red, colour_red,
     {"      ##", "   ###  ", "  #..#  ", "  #..#  ", " ###### ", "#..##..#", "#..##..#", " ##  ## "},
     "チェリー"},
};

// A die of n faces.
int die(int n) { return static_cast<int>(random_below(n)) + 1; }

// A typed number: leading spaces skipped, decimal, 0 for none.
long read_number(const char* text) {
    while (*text == ' ') ++text;
    // Reading stops at the first character that is no digit, so 25x counts as 25 and text without
    // a leading number as 0.
    return std::strtol(text, nullptr, 10);
}

void show_and_flush(const char* text) {
    show_message(text);
    show_message(nullptr);
}

// format takes one long.
void draw_line_fmt(int row, int column, const char* format, long value) {
    char line[80];
    format_into(line, sizeof line, format, value);
    draw_line(line, row, column);
}

void draw_title(const char* title) { draw_line_attr(colour_green, title, 5, 2); }

// Pays or takes the bet and asks for another game; true for y or Y.
bool settle_and_ask(bool win, int odds, int32_t bet) {
    if (win) {
        draw_line("あなたの勝ち", 16, 37);
        // The bet is not taken in advance, so a win adds bet times odds in full. The sum is formed
        // in 64 bits and capped at the largest 32-bit value, where a plain addition could
        // overflow.
        player.gold = static_cast<int32_t>(std::min<int64_t>(int64_t{player.gold} + int64_t{bet} * odds, INT32_MAX));
        draw_line_fmt(17, 37, "倍率: %ld", odds);
    } else {
        draw_line("あなたの負け", 16, 37);
        player.gold -= bet;
        // Clears the odds that an earlier win may have left on this row.
        draw_line("", 17, 37);
    }
    draw_line_fmt(22, 2, "現在の所持金:    %9ld", static_cast<long>(player.gold));
    draw_line("もう一度(Y/N)？", 18, 37);
    if (current_term) term_put_string_at(54, 18, -1, colour_white, "");
    const uint8_t key = wait_key();
    return key == 'y' || key == 'Y';
}

bool play_in_between() {
    draw_title("イン・ビトイーン");
    const int black1 = die(10), black2 = die(10), red = die(10);
    char line[80];
    format_into(line, sizeof line, "黒ダイス: %d        黒ダイス: %d", black1, black2);
    draw_line(line, 8, 3);
    format_into(line, sizeof line, "赤ダイス: %d", red);
    draw_line(line, 11, 14);
    return in_between_wins(black1, black2, red);
}

bool play_craps() {
    draw_title("クラップス");
    int a = die(6), b = die(6);
    const int point = a + b;
    char line[80];
    format_into(line, sizeof line, "１振りめ: %d %d      Total: %d", a, b, point);
    draw_line(line, 7, 5);
    if (point == 7 || point == 11) return true;
    if (point == 2 || point == 3 || point == 12) return false;
    // The first throw has settled 2, 3, 7, 11 and 12, so the point is 4, 5, 6, 8, 9 or 10. Throws
    // go on until the point comes again and wins, or a 7 loses.
    for (;;) {
        show_and_flush("なにかキーを押すともう一回振ります。");
        a = die(6);
        b = die(6);
        format_into(line, sizeof line, "出目: %d %d          合計:      %d", a, b, a + b);
        draw_line(line, 8, 5);
        if (a + b == point) return true;
        if (a + b == 7) return false;
    }
}

bool play_roulette() {
    draw_title("ルーレット");
    draw_line("0  1  2  3  4  5  6  7  8  9", 7, 5);
    draw_line("--------------------------------", 8, 3);
    char text[input_length + 1] = "";
    prompt_text("何番？ (0-9): ", text, input_length);
    // Text without a number plays 0, and numbers outside the wheel are moved to its nearer end, so
    // every entry leads to a spin.
    long choice = read_number(text);
    if (choice < 0) {
        choice = 0;
        show_message("0番にしとくぜ。");
    } else if (choice > 9) {
        choice = 9;
        show_message("ＯＫ、9番にしとくぜ。");
    }
    show_message(nullptr);
    const int winner = static_cast<int>(random_below(10));
    draw_line_fmt(13, 3, "ルーレットは回り、止まった。勝者は %ld番だ。", winner);
    draw_line("", 9, 0);
    // The digits in the heading stand three columns apart from column 5, so the star for 7 goes to
    // column 26, right below it.
    draw_text("*", 9, 3 * winner + 5);
    return choice == winner;
}

// The odds the reels pay; 0 for a loss.
int play_dice_slots() {
    draw_title("ダイス・スロット");
    const int reels[3] = {die(slot_symbol_count), die(slot_symbol_count), die(slot_symbol_count)};
    char line[80];
    format_into(line, sizeof line, "%s %s %s", symbol_names[reels[0] - 1], symbol_names[reels[1] - 1],
                symbol_names[reels[2] - 1]);
    draw_line(line, 15, 37);
    draw_line("/--------------------------\\", 7, 2);
    draw_line("\\--------------------------/", 17, 2);
    // Each picture is eight columns wide, so starts at 3, 12 and 21 leave one free column between
    // reels and keep them inside the frame.
    draw_slot_reel(3, reels[0] - 1);
    draw_slot_reel(12, reels[1] - 1);
    draw_slot_reel(21, reels[2] - 1);
    return slot_odds(reels[0], reels[1], reels[2]);
}

// One game of the kind; true when the player wants another.
bool play_one_game(int code, int32_t bet) {
    switch (code) {
    case code_in_between: return settle_and_ask(play_in_between(), odds_in_between, bet);
    case code_craps: return settle_and_ask(play_craps(), odds_craps, bet);
    case code_roulette: return settle_and_ask(play_roulette(), odds_roulette, bet);
    // Only the dice slots get here, because gambling_action turns away codes outside its range and
    // deals with the help code itself. Odds of 0 mean a loss.
    default: {
        const int odds = play_dice_slots();
        return settle_and_ask(odds > 0, odds, bet);
    }
    }
}

}  // namespace

bool in_between_wins(int black1, int black2, int red) {
    // The red die must lie strictly between the black ones, in either order: 3 and 7 win with 5
    // but lose with 7. Equal or neighbouring black dice can never win.
    return (black1 < red && red < black2) || (black2 < red && red < black1);
}

int slot_odds(int first, int second, int third) {
    if (first == second && second == third) {
        if (first == symbol_lemon) return 4;
        if (first == symbol_orange) return 6;
        // Three alike pay the square of their number, from 9 for swords to 36 for cherries; lemons
        // and oranges have their own odds above.
        return first * first;
    }
    // Only cherries on the first two reels count. The third is then another symbol from 1 to 5 and
    // gives odds of 2 to 6.
    if (first == symbol_cherry && second == symbol_cherry) return third + 1;
    return 0;
}

// The limit jumps at level 10, from 900 at level 9 to 10000.
int32_t gambling_table_limit(int level) { return level > 9 ? level * 1000 : level * 100; }

void draw_slot_reel(int column, int symbol) {
    if (symbol < 0 || symbol >= slot_symbol_count) return;
    const reel_picture& picture = reel_pictures[symbol];
    for (int i = 0; i < 8; ++i)
        draw_text_attr(i >= 6 ? picture.last_rows_colour : picture.colour, picture.rows[i], 8 + i, column);
    draw_text_attr(colour_white, picture.name, 16, column);
}

bool gambling_action(int code) {
    if (code < code_in_between || code > code_dice_slots) return false;
    push_screen();
    if (code == code_help) {
        view_text_file("jgambling.txt", nullptr, 0, 0);
        pop_screen();
        return true;
    }
    if (player.gold < 1) {
        show_and_flush("おい！おまえ一文なしじゃないか！こっから出ていけ！");
        pop_screen();
        return false;
    }
    erase_rows(5, 23);
    // With 3000 gold at level 8 the limit is 800. Typing 2000 is then cut to 800, while 5000 is
    // more than the purse holds and ends the visit.
    const int32_t maximum = std::min(player.gold, gambling_table_limit(player.level));
    char prompt[80];
    format_into(prompt, sizeof prompt, "賭け金 (1-%ld)？", static_cast<long>(maximum));
    char text[input_length + 1] = "";
    if (!prompt_text(prompt, text, input_length)) {
        pop_screen();
        return true;
    }
    const long typed = read_number(text);
    int32_t bet = 0;
    // Must come before the test against the maximum, which is never above the gold; the other way
    // round an uncovered bet would be cut down instead of refused.
    if (typed > player.gold) {
        show_and_flush("おい！金が足りないじゃないか！出ていけ！");
        pop_screen();
        return false;
    }
    if (typed > maximum) {
        show_message_fmt("%ldゴールドだけ受けよう。残りは取っときな。", static_cast<long>(maximum));
        bet = maximum;
    } else if (typed < 1) {
        show_message("ＯＫ、１ゴールドからはじめよう。");
        bet = 1;
    } else {
        bet = static_cast<int32_t>(typed);
    }
    show_message(nullptr);

    const int32_t gold_before = player.gold;
    draw_line_fmt(20, 2, "ゲーム前の所持金: %9ld", static_cast<long>(gold_before));
    draw_line_fmt(21, 2, "現在の掛け金:     %9ld", static_cast<long>(bet));

    // The hall's games come from a sequence of their own, started from the
    // clock, so that the saved sequence goes on untouched.
    const uint8_t kept_mode = lcg_mode;
    const uint32_t kept_state = lcg_state;
    lcg_mode = 1;
    lcg_state = static_cast<uint32_t>(session_clock());
    while (play_one_game(code, bet)) {
        // The bet stays the same for the whole visit, so the gold is checked again after each
        // game. This keeps a loss from taking the purse below 0.
        if (player.gold < bet) {
            show_and_flush("おい！金が足りないじゃないか！ここから出て行け！");
            break;
        }
    }
    // The loop is left only through its condition or the break, so the saved generator state is
    // put back on both ways out.
    lcg_mode = kept_mode;
    lcg_state = kept_state;

    draw_line("", 18, 37);
    // Compares with the gold before the first game, not the last one. Breaking even counts as a
    // gain here.
    show_and_flush(player.gold < gold_before ? "「金をスッてしまったな、わはは！うちに帰った方がいいぜ。」"
                                             : "「今回は儲けたな！でも次はこっちが勝ってやるからな、絶対に！」");
    pop_screen();
    return true;
}
