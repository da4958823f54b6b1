/*
 * Draws the character's status on the main screen: a column 13 cells wide at the left and a row of
 * fields along the bottom. The draw functions read the player record and game globals afresh and
 * write to fixed cells, keeping no state of their own, so they can be called singly when a value
 * changes. Fields are padded or erased before drawing, so that a shorter text does not leave the
 * tail of a longer one. The functions at the end turn the game turn, quest and town into the time
 * and place names.
 */
#include "player/side_panel.h"

#include <cstring>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "data/towns.h"
#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/options.h"
#include "foundation/screen_text.h"
#include "foundation/term.h"
#include "game/game_state.h"
#include "monsters/monster_record.h"
#include "player/level_gain.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "world/level_state.h"

// Rows follow the class numbers and columns the steps of five levels computed in draw_title_line.
// The assertion below catches a class added without its titles, which would otherwise be read past
// the end.
const char* const class_titles[][class_title_count] = {
    {"新参兵", "兵士", "傭兵", "古参兵", "剣士", "闘士", "英雄", "男爵", "伯爵", "君主"},
    {"見習い", "練習生", "奇術師", "幻術師", "呪術師", "召霊師", "召魔師", "魔術師", "イプシシマス", "大魔導師"},
    {"信者", "侍僧", "熟練僧", "聖職者", "牧師", "司教", "大司教", "教皇", "大教皇", "総大教皇"},
    {"新参兵", "兵士", "傭兵", "古参兵", "剣士", "闘士", "英雄", "男爵", "伯爵", "君主"},
    {"勇士", "衛士", "保護者", "防衛者", "護衛者", "騎士", "重騎士", "聖騎士", "上級聖騎士", "聖騎士長"},
    {"見習い", "練習生", "一人前", "古参兵", "魔術兵士", "魔術闘士", "魔術男爵", "魔術公爵", "戦闘魔術士", "魔術君主"},
};
static_assert(sizeof class_titles / sizeof class_titles[0] == player_class_count, "a row of titles per class");

// Both sets fill the same six cells, so either can overwrite the other, and the value follows at
// column 6.
const char* const stat_labels[6] = {"腕力 :", "知能 :", "賢さ :", "器用 :", "耐久 :", "魅力 :"};
const char* const reduced_stat_labels[6] = {"腕力x:", "知能x:", "賢さx:", "器用x:", "耐久x:", "魅力x:"};

// The order here is the order of the words on the bottom row. The lambdas read the player when
// called, and the cast to int gives fields of differing types one signature; nonzero means the
// state is shown. The short word 乱 stands for two states, told apart by violet and red.
const status_word status_words[status_word_count] = {
    {[] { return int(player.timed_image); }, colour_violet, "幻", "幻覚"},
    {[] { return int(player.timed_blind); }, colour_light_dark, "盲", "盲目"},
    {[] { return int(player.timed_paralyzed); }, colour_red, "痺", "麻痺"},
    {[] { return int(player.timed_confused); }, colour_violet, "乱", "混乱"},
    {[] { return int(player.timed_poisoned); }, colour_green, "毒", "毒"},
    {[] { return int(player.timed_afraid); }, colour_blue, "恐", "恐怖"},
    {[] { return int(player.wraith_form); }, colour_light_dark, "幽", "幽体"},
    {[] { return int(player.timed_prot_evil); }, colour_slate, "邪", "防邪"},
    {[] { return int(player.timed_magic_resist); }, colour_yellow, "魔", "魔法鎧"},
    {[] { return int(player.timed_stoneskin); }, colour_white, "石", "石肌"},
    {[] { return int(player.timed_magic_defence); }, colour_slate, "防", "魔法防御"},
    {[] { return int(player.timed_resist_all); }, colour_yellow, "究", "究極"},
    {[] { return int(player.timed_invuln); }, colour_yellow, "無", "無敵"},
    {[] { return int(player.timed_oppose_acid); }, colour_green, "酸", "耐酸"},
    {[] { return int(player.timed_oppose_elec); }, colour_blue, "電", "耐電"},
    {[] { return int(player.timed_oppose_fire); }, colour_red, "火", "耐火"},
    {[] { return int(player.timed_oppose_cold); }, colour_slate, "冷", "耐冷"},
    {[] { return int(player.timed_oppose_pois); }, colour_green, "毒", "耐毒"},
    {[] { return int(player.timed_fire_aura); }, colour_light_red, "オ", "火オーラ"},
    {[] { return int(player.timed_blessed); }, colour_white, "祝", "祝福"},
    {[] { return int(player.timed_hero); }, colour_white, "勇", "勇"},
    {[] { return int(player.timed_berserk); }, colour_red, "狂", "狂乱"},
    {[] { return int(player.confusing_touch); }, colour_red, "乱", "混乱打撃"},
    {[] { return int(player.timed_see_invisible); }, colour_light_blue, "視", "透明視"},
    {[] { return int(player.timed_telepathy); }, colour_orange, "テ", "テレパシ"},
    {[] { return int(player.timed_regen); }, colour_light_blue, "回", "回復"},
    {[] { return int(player.timed_infravision); }, colour_light_red, "赤", "赤外"},
    {[] { return int(player.word_recall); }, colour_white, "帰", "帰還"},
    {[] { return int(player.timed_clear_sight); }, colour_light_green, "レ", "レーダー"},
    {[] { return int(player.timed_strength_boost); }, colour_yellow, "腕", "腕力強化"},
    {[] { return int(player.timed_weapon_glow); }, colour_light_blue, "属", "属性打撃"},
};

namespace {

constexpr int panel_width = 13;
// Six stats take rows 8 to 13, so a change here must keep clear of row_armour.
constexpr int row_first_stat = 8;
constexpr int row_armour = 15;
constexpr int row_hit_points = 16;
constexpr int row_mana = 17;
constexpr int row_health = 18;
constexpr int row_cut = 19;
constexpr int row_stun = 20;
// Shared with draw_state_field, which starts at column 7; the hunger words must therefore stay
// within six cells.
constexpr int row_hunger = 21;
constexpr int row_time = 22;
constexpr int random_quest_type = 7;
constexpr uint8_t quest_flag_not_level = 0x02;
constexpr int first_fixed_quest_past = 40; // quests 1..39 are the fixed ones

// Without a terminal both sizes are 0 and bottom_row is -1, which the size checks in the drawing
// functions treat as too small.
int term_width() { return current_term ? current_term->width : 0; }
int term_height() { return current_term ? current_term->height : 0; }
int bottom_row() { return term_height() - 1; }

// "HP" or "MP" with the current value coloured by the warning level, a
// slash and the maximum.
void draw_gauge(const char* label, int row, int value, int maximum, int warning_level) {
    char text[16];
    draw_text(label, row, 0);
    format_into(text, sizeof text, "%4d", value);
    draw_text_attr(warning_colour(value, maximum, warning_level), text, row, 3);
    draw_text("/", row, 7);
    format_into(text, sizeof text, "%4d", maximum);
    draw_text_attr(colour_light_green, text, row, 8);
}

// The quest record at an index, or null outside the list.
const quest_record* quest_at(int index) {
    // Index 0 means no quest, although the list has a record there.
    if (!quest_list || index <= 0 || index >= quest_count) return nullptr;
    return &quest_list[index];
}

} // namespace

// warning_level counts tenths of the maximum. With maximum 45 and level 3 the limit is 135 / 10 =
// 13, so 14 is yellow and 13 red. The full test comes first, so 0 of 0 reads as full.
uint8_t warning_colour(int value, int maximum, int warning_level) {
    if (value >= maximum) return colour_light_green;
    if (value > maximum * warning_level / 10) return colour_yellow;
    return colour_red;
}

void format_stat_value(int value, char* buffer) {
    constexpr int size = 7;
    if (value <= 18) {
        format_into(buffer, size, "    %2d", value);
        return;
    }
    const int above = value - 18;
    if (above < 100) format_into(buffer, size, " 18/%02d", above);
    else if (above < 220) format_into(buffer, size, "18/%03d", above);
    else format_into(buffer, size, "18/%3s", "***");
}

void draw_side_text(const char* text, int row) {
    term_erase_cells(0, row, panel_width);
    draw_text_attr(colour_light_blue, text, row, 0);
}

void draw_race_and_class() {
    draw_side_text(player_race_ptr ? player_race_ptr->name : "", 1);
    draw_side_text(player_class_ptr ? player_class_ptr->name : "", 2);
}

void draw_title_line() {
    const char* title = "";
    // Wizard mode hides the winner's title, which in turn hides the class title. A class number
    // outside the table leaves the line blank.
    if (wizard_mode) {
        title = "[ウィザード]";
    } else if (winner_flag) {
        title = "***勝利者***";
    } else if (player.class_ < player_class_count) {
        // Levels 1 to 5 give step 0 and level 23 gives 4, the fifth title. The clamp keeps later
        // levels on the last title.
        int step = (player.level - 1) / 5;
        step = step < 0 ? 0 : step >= class_title_count ? class_title_count - 1 : step;
        title = class_titles[player.class_][step];
    }
    draw_side_text(title, 3);
}

void draw_level_line() {
    char text[16];
    format_into(text, sizeof text, "%5d", player.level);
    // A level below the highest one reached gets the x label and yellow. Both labels are seven
    // cells wide, so the number stays at column 7.
    if (player.level < player.max_level) {
        draw_text("xレベル", 4, 0);
        draw_text_attr(colour_yellow, text, 4, 7);
    } else {
        draw_text("レベル ", 4, 0);
        draw_text_attr(colour_light_green, text, 4, 7);
    }
}

void draw_experience_line() {
    char text[16];
    // Without exp_need the line shows the experience held; with it, the amount still missing for
    // the next level. The top level is tested first because there is no further level to ask
    // player_exp_needed about.
    if (!exp_need) {
        format_into(text, sizeof text, "%7ld", long(player.exp));
    } else if (player.level >= player_max_level) {
        format_into(text, sizeof text, "%s", "********");
    } else {
        format_into(text, sizeof text, "%7ld", long(player_exp_needed(player.level + 1) - player.exp));
    }
    const bool drained = player.exp < player.max_exp;
    draw_text(drained ? "x経験" : "経験 ", 5, 0);
    draw_text_attr(drained ? colour_yellow : colour_light_green, text, 5, 5);
}

void draw_gold_line() {
    char text[16];
    draw_text("＄ ", 6, 0);
    format_into(text, sizeof text, "%9ld", long(player.gold));
    draw_text_attr(colour_light_green, text, 6, 3);
}

void draw_stat_line(int stat) {
    if (stat < 0 || stat >= stat_count) return;
    const int row = row_first_stat + stat;
    // The drained mark compares the natural values, while the number shown is stat_use, so a stat
    // can be marked as drained whatever number stands beside it.
    const bool drained = player.stat_cur[stat] < player.stat_max[stat];
    draw_text(drained ? reduced_stat_labels[stat] : stat_labels[stat], row, 0);
    char value[8];
    format_stat_value(player.stat_use[stat], value);
    draw_text_attr(drained ? colour_yellow : colour_light_green, value, row, 6);
    // Marks a natural maximum of 18/100. It must follow the label, because it replaces the colon
    // in column 5.
    if (player.stat_max[stat] == 18 + 100) draw_text("!", row, 5);
}

void draw_all_stat_lines() {
    for (int stat = 0; stat < stat_count; ++stat) draw_stat_line(stat);
}

void draw_armour_line() {
    char text[16];
    draw_text(" ＡＣ(     )", row_armour, 0);
    format_into(text, sizeof text, "%5d", player.shown_ac + player.shown_to_a);
    draw_text_attr(colour_light_green, text, row_armour, 6);
}

void draw_hit_point_line() {
    draw_gauge("HP", row_hit_points, player.hp, player.max_hp, hitpoint_warning_level);
}

void draw_mana_line() {
    // A character without magic leaves the row untouched.
    if (!player_magic_ptr || player_magic_ptr->spell_type == 0) return;
    draw_gauge("MP", row_mana, player.mana, player.max_mana, mana_warning_level);
}

void draw_monster_health_bar() {
    // Index 0 means that no monster is tracked. A null from live_monster is handled the same way,
    // by clearing the twelve cells of the bar.
    const monster_record* m = player.health_tracked_monster ? live_monster(player.health_tracked_monster) : nullptr;
    if (!m) {
        term_erase_cells(0, row_health, 12);
        return;
    }
    // The empty frame goes first and stays empty while the monster is out of sight or the player
    // hallucinates, so its health is not given away.
    draw_text("[----------]", row_health, 0);
    if (!m->visible || player.timed_image) return;

    // A race without hit points has a maximum of 0: it reads as unhurt while
    // it has lost nothing.
    int percent;
    if (m->max_hit_points > 0) percent = m->hit_points * 100 / m->max_hit_points;
    else percent = m->hit_points >= m->max_hit_points ? 100 : 0;

    uint8_t colour;
    // The monster's condition outranks its health: an invulnerable, sleeping or frightened one
    // keeps that colour at any percentage.
    if (m->invulnerable) colour = colour_white;
    else if (m->sleep) colour = colour_blue;
    else if (m->afraid) colour = colour_violet;
    else if (percent >= 100) colour = colour_light_green;
    else if (percent >= 60) colour = colour_yellow;
    else if (percent >= 25) colour = colour_orange;
    else if (percent >= 10) colour = colour_light_red;
    else colour = colour_red;
    // At 37 of 80 hit points percent is 46, which gives five stars in orange. The result stays
    // within 1 to 10, so a nearly dead monster still shows one star and the terminator lands
    // inside bar.
    const int stars = percent <= 9 ? 1 : percent >= 90 ? 10 : percent / 10 + 1;
    char bar[] = "**********";
    bar[stars] = '\0';
    draw_text_attr(colour, bar, row_health, 1);
}

void draw_cut_field() {
    const int c = player.cut_amount;
    // The limits are exclusive and tested from the worst down: 1000 is still a deep wound and 1001
    // a mortal one. Every text fills twelve cells and so wipes the one before it.
    if (c > 1000) draw_text_attr(colour_light_red, "致命傷      ", row_cut, 0);
    else if (c > 200) draw_text_attr(colour_red, "ひどい深手  ", row_cut, 0);
    else if (c > 100) draw_text_attr(colour_red, "重傷        ", row_cut, 0);
    else if (c > 50) draw_text_attr(colour_orange, "大変な傷    ", row_cut, 0);
    else if (c > 25) draw_text_attr(colour_orange, "ひどい傷    ", row_cut, 0);
    else if (c > 10) draw_text_attr(colour_yellow, "軽傷        ", row_cut, 0);
    else if (c > 0) draw_text_attr(colour_yellow, "かすり傷    ", row_cut, 0);
    else draw_text("            ", row_cut, 0);
}

void draw_stun_field() {
    const int s = player.stun_amount;
    if (s > 100) draw_text_attr(colour_red, "意識不明瞭  ", row_stun, 0);
    else if (s > 50) draw_text_attr(colour_orange, "ひどく朦朧  ", row_stun, 0);
    else if (s > 0) draw_text_attr(colour_orange, "朦朧        ", row_stun, 0);
    else draw_text("            ", row_stun, 0);
}

void draw_hunger_field() {
    const int f = player.food;
    // Here low values are the bad ones, so the tests run upward. Below 500 and below 1000 share a
    // word and differ in colour; 2000 to 9999 is the normal range and shows blanks.
    if (f < 500) draw_text_attr(colour_red, "衰弱  ", row_hunger, 0);
    else if (f < 1000) draw_text_attr(colour_orange, "衰弱  ", row_hunger, 0);
    else if (f < 2000) draw_text_attr(colour_yellow, "空腹  ", row_hunger, 0);
    else if (f < 10000) draw_text("      ", row_hunger, 0);
    else if (f < 15000) draw_text_attr(colour_light_green, "満腹  ", row_hunger, 0);
    else draw_text_attr(colour_green, "食過ぎ", row_hunger, 0);
}

void draw_state_field() {
    // The field sits on row 21 from column 7, which needs at least 22 rows and 8 columns.
    if (term_width() < 8 || term_height() < 22) return;
    char state[16] = "    ";
    // Resting hides a repeat count, which hides search mode. A negative count is a mode of rest,
    // not a number of turns: -1 shows asterisks and -2 ampersands.
    if (resting_count != 0) {
        const int n = resting_count;
        if (n > 0 && n < 1000) {
            format_into(state, sizeof state, "%4d", n);
        } else if (n >= 1000) {
            char digits[16];
            format_into(digits, sizeof digits, "%d", n);
            // Keeps the first two digits, so 1234 turns appear as 1200.
            format_into(state, sizeof state, "%.2s00", digits);
        } else if (n == -1) {
            format_into(state, sizeof state, "%s", "****");
        } else if (n == -2) {
            format_into(state, sizeof state, "%s", "&&&&");
        }
    } else if (command_repeat != 0) {
        const int n = command_repeat;
        if (n < 1000) format_into(state, sizeof state, "  %2d", n);
        else format_into(state, sizeof state, "%2d00", n / 100);
    } else if (player.search_mode) {
        format_into(state, sizeof state, "%s", "探索");
    }
    char text[16];
    // Right-aligned in five cells, so an idle state wipes the last one shown.
    format_into(text, sizeof text, "%5.5s", state);
    draw_text(text, row_hunger, 7);
}

// Lays out the active states in two passes: the first collects them and adds up both word lengths,
// the second draws them centred. It prefers long words with gaps, then short words with gaps, then
// short words packed together.
void draw_timed_state_line() {
    const int row = bottom_row();
    // The last 32 columns are kept for speed, study and depth, which place themselves from the
    // right edge.
    const int area = term_width() - 32;
    if (row < 0) return;
    if (area > 0) term_erase_cells(0, row, area);

    // Sized for every state at once; the pointers refer to the static table and need no freeing.
    const status_word* active[status_word_count];
    int n = 0, long_length = 0, short_length = 0;
    for (const status_word& state : status_words) {
        if (!state.value()) continue;
        active[n++] = &state;
        long_length += static_cast<int>(std::strlen(state.long_word));
        short_length += static_cast<int>(std::strlen(state.short_word));
    }
    if (n == 0) return;

    bool long_words = false, spaced = true;
    int total;
    // Three words of 20 cells together need 22 with their gaps. The total counts one gap more, 23,
    // so in an area of 48 they start at column 12.
    if (area >= long_length + n - 1) {
        long_words = true;
        total = long_length + n;
    } else if (area >= short_length + n - 2) {
        total = short_length + n - 1;
    } else {
        spaced = false;
        total = short_length;
    }
    int x = (area - total) / 2;
    // When even the packed words are too wide, x starts below zero; words beginning left of the
    // screen are skipped but still advance x, so the middle of the list is what shows.
    for (int i = 0; i < n && x <= area; ++i) {
        const char* word = long_words ? active[i]->long_word : active[i]->short_word;
        if (x >= 0) draw_text_attr(active[i]->colour, word, row, x);
        x += static_cast<int>(std::strlen(word)) + (spaced ? 1 : 0);
    }
}

void draw_speed_field() {
    int speed = player.current_speed;
    // 110 is normal speed. The addition makes a searching player at 100 show as normal.
    if (player.search_mode) speed += 10;
    const bool hasted = player.timed_fast != 0, slowed = player.timed_slow != 0;
    char word[16] = "";
    uint8_t colour = colour_white;
    if (speed > 110) {
        format_into(word, sizeof word, "加速 (+%d)", speed - 110);
        // Having both timed states or neither gives the plain colour. One alone gives yellow for
        // haste or violet for slowness, even when the total speed goes the other way.
        colour = hasted == slowed ? colour_light_green : hasted ? colour_yellow : colour_violet;
    } else if (speed < 110) {
        format_into(word, sizeof word, "減速 (-%d)", 110 - speed);
        colour = hasted == slowed ? colour_light_umber : hasted ? colour_yellow : colour_violet;
    }
    char text[24];
    format_into(text, sizeof text, "%-10s", word);
    draw_text_attr(colour, text, bottom_row(), term_width() - 30);
}

void draw_study_field() {
    // Keeps the column below from going negative.
    if (term_width() <= 18) return;
    draw_text(player.spells_left_to_learn ? "学習 " : "     ", bottom_row(), term_width() - 19);
}

void draw_depth_field() {
    char place[32];
    uint8_t colour = colour_white;
    const quest_record* quest = quest_at(player.current_quest_index);
    if (player.in_arena) {
        // The arena outranks a quest, and a quest outranks the depth. Quests of random_quest_type
        // fall through and show the ordinary level, so they are not announced here.
        format_into(place, sizeof place, "%s", "アリーナ");
    } else if (quest && quest->type != random_quest_type) {
        format_into(place, sizeof place, "%s", "クエスト");
    } else if (current_depth != 0) {
        if (depth_in_feet) format_into(place, sizeof place, "%d ft", current_depth * 50);
        else format_into(place, sizeof place, "地下 %d 階", current_depth);
        static constexpr uint8_t feeling_colours[] = {
            colour_slate, colour_light_blue, colour_violet, colour_red, colour_light_red, colour_orange,
            colour_yellow, colour_light_umber, colour_light_white, colour_white, colour_white};
        // sizeof equals the number of entries because they are single bytes. Feelings past the
        // table keep white.
        if (player.level_feeling < sizeof feeling_colours) colour = feeling_colours[player.level_feeling];
    } else {
        const char* town = current_town_name();
        format_into(place, sizeof place, "%s", town ? town : "荒野");
    }
    char text[40];
    format_into(text, sizeof text, "%12s", place);
    const int column = term_width() - 13;
    term_erase_cells(column, bottom_row(), 255);
    draw_text_attr(colour, text, bottom_row(), column);
}

// Redraws the column and the depth field. The cut, stun, hunger, state, timed states, speed, study
// and time have to be drawn by their own calls.
void draw_side_panel() {
    draw_race_and_class();
    draw_title_line();
    draw_level_line();
    draw_experience_line();
    draw_all_stat_lines();
    draw_armour_line();
    draw_hit_point_line();
    draw_mana_line();
    draw_gold_line();
    draw_depth_field();
    draw_monster_health_bar();
}

// A day is 100000 turns, and the offset of 25000 starts the game at 6:00 on day 1. Turn 1000 gives
// t = 26000, which is 6:14. At turn 75000 t reaches 100000, so the hour wraps to 0 while the day
// becomes 2.
void turn_to_day_and_time(int* day, int* hour, int* minute) {
    const int64_t turn = game_turn;
    const int64_t t = turn % 100000 + 25000;
    *day = static_cast<int>((turn + 25000) / 100000 + 1);
    *hour = static_cast<int>((t * 24 / 100000) % 24);
    *minute = static_cast<int>((t * 1440 / 100000) % 60);
}

void show_day_and_time() {
    if (term_width() < 8 || term_height() < row_time + 1) return;
    int day, hour, minute;
    turn_to_day_and_time(&day, &hour, &minute);
    char text[24];
    term_erase_cells(0, row_time, panel_width);
    format_into(text, sizeof text, "%2d日目", day);
    draw_text(text, row_time, 0);
    // The time starts at column 7, which leaves room for a day number of up to three digits.
    format_into(text, sizeof text, "%2d:%02d", hour, minute);
    draw_text(text, row_time, 7);
}

// Null for index 0 as well as for 40 and above, so callers get fixed quests or nothing.
const quest_record* current_quest_below_40() {
    if (player.current_quest_index >= first_fixed_quest_past) return nullptr;
    return quest_at(player.current_quest_index);
}

// Null also when the town index is 0, as it is away from a town; callers supply their own word for
// that.
const char* current_town_name() {
    const int town = player.current_town_index;
    if (!town_list || town <= 0 || town >= town_count) return nullptr;
    return town_list[town].name;
}

const char* area_name_for_level() {
    const quest_record* quest = current_quest_below_40();
    // This asks for a fixed quest with the flag, while draw_depth_field goes by the quest's type.
    // A fixed quest without the flag therefore gets the dungeon or town name here, though the
    // bottom row may say クエスト.
    if (quest && (quest->flags & quest_flag_not_level)) return "クエスト";
    if (current_depth != 0) return "ドラヴンド";
    if (const char* town = current_town_name()) return town;
    return "地上";
}
