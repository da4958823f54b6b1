/*
 * Rolls the numbers of a new character and runs the screen on which they are reviewed.
 * roll_and_review_character is the driver: it takes base stats from a plain roll or the
 * autoroller, lets roll_rest_of_character build the other values on them, and redraws the sheet
 * after each key. The functions pass their results through the global player record, so their
 * order matters: gold reads the social class and stats, and the experience factor reads the
 * patron. One earlier roll is kept in quick_start_record and can be swapped back.
 */
#include "player/birth_rolls.h"

#include <cstring>

#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/screen_text.h"
#include "foundation/sjis.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"
#include "player/birth.h"
#include "player/history_charts.h"
#include "player/pending_work.h"
#include "player/player_bonuses.h"
#include "player/side_panel.h"
#include "screens/character_sheet.h"
#include "screens/debug_commands.h"

// A base stat is never rolled below 8, so an entry of 3 is met by every roll. No entry may pass
// 17, and a row's sum, counting each entry as at least 8, may not pass 86, or the autoroller could
// never finish by itself. The priest's row gives 16+8+16+16+15+8 = 79.
constexpr int32_t autoroller_minimums[player_class_count][stat_count] = {
    {17, 3, 3, 16, 16, 3}, // Warrior
    {16, 17, 3, 3, 16, 3}, // Mage
    {16, 3, 16, 16, 15, 3}, // Priest
    {16, 3, 3, 17, 16, 3}, // Archer
    {16, 3, 15, 16, 16, 3}, // Paladin
    {16, 15, 3, 16, 16, 3}, // Warrior-Mage
};

namespace {

// The lowest and highest accepted sum of the six base stats, both inclusive.
constexpr int stat_total_low = 73, stat_total_high = 86;
constexpr int patron_for_quicker_levels = 12;

// A race or class number outside its table falls back to row 0, so the row returned can be read
// without a further check.
const player_race_info& race_row() { return player_race_table[player.race < player_race_count ? player.race : 0]; }
const player_class_info& class_row() {
    return player_class_table[player.class_ < player_class_count ? player.class_ : 0];
}

// One stat from a digit 0..59 of a draw: 8..17.
int stat_from_digit(uint32_t d) { return static_cast<int>(8 + d % 3 + (d / 3) % 4 + d / 12); }

} // namespace

void roll_base_stats() {
    for (;;) {
        int total = 0;
        for (int half = 0; half < 2; ++half) {
            // One draw below 60 * 60 * 60 supplies three stats, each taking a base-60 digit. A
            // digit splits into independent parts of 0..2, 0..3 and 0..4 on top of 8: digit 59
            // gives 8+2+3+4 = 17.
            uint32_t r = random_below(216000u);
            for (int i = 0; i < 3; ++i) {
                const int stat = half * 3 + i;
                const int value = stat_from_digit(r % 60);
                r /= 60;
                // Written before the total is known; a rejected set is simply overwritten by the
                // next turn of the outer loop.
                player.stat_max[stat] = player.stat_cur[stat] = static_cast<int16_t>(value);
                total += value;
            }
        }
        if (total >= stat_total_low && total <= stat_total_high) return;
    }
}

void roll_age_height_weight(bool roll_age) {
    const player_race_info& race = race_row();
    if (roll_age) player.age = static_cast<int16_t>(race.base_age + 1 + random_below(race.age_spread));
    const bool male = player.sex == 1;
    const int base_height = male ? race.male_height : race.female_height;
    const int height_spread = male ? race.male_height_spread : race.female_height_spread;
    const int base_weight = male ? race.male_weight : race.female_weight;
    const int weight_spread = male ? race.male_weight_spread : race.female_weight_spread;
    // A spread of zero means no variation, so the base height is used as it is.
    player.height = height_spread ? random_normal(base_height, height_spread) : static_cast<int16_t>(base_height);
    // Weight follows the height actually rolled. With base height 72 and a roll of 78 the
    // percentage is 108, so a base weight of 180 becomes a mean of 194.
    const int percent = base_height ? player.height * 100 / base_height : 100;
    const int mean_weight = percent * base_weight / 100;
    // The 300 removes the percentage and also takes a third of the table's spread: 108 * 25 / 300
    // gives 9. A result below 1 leaves the mean weight unvaried.
    const int spread = percent * weight_spread / 300;
    player.weight = spread >= 1 ? random_normal(mean_weight, spread) : static_cast<int16_t>(mean_weight);
}

void roll_history() {
    // Clears all lines first, so a shorter story leaves no text of an earlier roll behind.
    std::memset(player_history, 0, sizeof player_history);
    int social = static_cast<int>(random_below(4)) + 1;
    char text[1024] = "";
    int chart = race_history_start_chart[player.race < player_race_count ? player.race : 0];
    // Every chain of charts ends well within this many steps.
    for (int step = 0; chart != 0 && step < history_chart_row_count; ++step) {
        const int roll = static_cast<int>(random_below(100)) + 1;
        const history_chart_row* row = nullptr;
        for (const history_chart_row& r : history_charts) {
            // The first row of the chart whose limit reaches the roll wins, so the rows of one
            // chart must stand in rising order of roll_limit. With limits 20 and 100, a roll of 21
            // takes the second.
            if (r.chart == chart && r.roll_limit >= roll) {
                row = &r;
                break;
            }
        }
        // A roll that no row covers ends the story with the text gathered so far.
        if (!row) break;
        append_text_bounded(text, row->text, sizeof text);
        // Bonuses are stored shifted by 50: 50 changes nothing, 65 adds 15 and 40 takes off 10.
        social += row->social_bonus - 50;
        chart = row->next_chart;
    }
    // Clamped only here, so the running sum may leave 1..100 and come back while the charts are
    // followed.
    player.social_class = static_cast<int16_t>(social < 1 ? 1 : social > 100 ? 100 : social);

    const char* start = text;
    while (*start == ' ') ++start;
    char* end = text + std::strlen(text);
    while (end > start && end[-1] == ' ') *--end = '\0';
    // Lines of at most 59 bytes, each within its 60-byte field with its terminator.
    char wrapped[1200];
    // The wrapped lines lie one after another, each with its own terminator, and an empty one ends
    // them. The loop below steps over each terminator and drops whatever exceeds the line count.
    wrap_japanese_text(start, history_line_size, wrapped, sizeof wrapped);
    const char* line = wrapped;
    for (int i = 0; i < history_line_count && *line; ++i) {
        set_history_line(i, line);
        line += std::strlen(line) + 1;
    }
}

void roll_starting_gold() {
    int gold = static_cast<int>(random_below(100)) + 6 * player.social_class + 301;
    for (int s = 0; s < stat_count; ++s) {
        const int v = player.stat_max[s];
        // Works on the base stats before adjustments: a stat of 8 is neutral and one of 17 costs
        // 90. Base rolls total 73..86, so together they cost 250 to 380, which can outweigh a low
        // social class and bring in the minimum below.
        if (v < 19) gold += 80 - 10 * v;
        else if (v < 38) gold -= 150;
        else if (v < 68) gold -= 200;
        else gold -= 300;
    }
    player.gold = gold < 100 ? 100 : gold;
}

void set_hit_die_from_race_and_class() {
    player.hit_die = static_cast<uint8_t>(race_row().hit_die + class_row().hit_die);
    player.max_hp = player.hit_die;
}

void set_exp_factor_from_patron() {
    int factor = race_row().exp_factor + class_row().exp_factor;
    // Integer division rounds the reduced factor down: 225 becomes 202.
    if (player.patron == patron_for_quicker_levels) factor = factor * 9 / 10;
    player.exp_factor = static_cast<uint16_t>(factor);
}

namespace {

constexpr int rolls_between_reports = 5431;
// On reaching this count the autoroller starts its statistics again, which keeps the counters
// within 32 bits.
constexpr int32_t roll_count_limit = 1000000000;

void draw_autoroller_screen(const int32_t* minimums) {
    term_clear_screen();
    draw_text("最小値", 2, 47);
    draw_text("成功率", 2, 55);
    draw_text("現在値", 2, 66);
    for (int s = 0; s < stat_count; ++s) {
        draw_text(stat_labels[s], 3 + s, 42);
        // The minimum is displayed with race and class adjustments applied, while run_autoroller
        // compares the unadjusted table value.
        const int shown = modify_stat_value(minimums[s], race_row().stat_adjustments[s] + class_row().stat_adjustments[s]);
        char value[8];
        format_stat_value(shown, value);
        draw_text_attr(colour_light_blue, value, 3 + s, 47);
    }
    draw_text("回数 :", 10, 55);
    draw_text("(ESCで停止)", 12, 55);
}

void draw_autoroller_progress(int32_t count, const int32_t* matches) {
    for (int s = 0; s < stat_count; ++s) {
        char value[8];
        format_stat_value(player.stat_max[s], value);
        draw_text_attr(colour_light_green, value, 3 + s, 66);
        if (matches[s] == 0) {
            draw_text_attr(colour_red, "(なし)", 3 + s, 55);
            continue;
        }
        // The rate in tenths of a percent: 679 matches in 5431 rolls give 125, shown as 12.5%. The
        // product needs 64 bits because matches can approach the count limit. Rates under 10.0%
        // are yellow.
        const int tenths = static_cast<int>(int64_t{matches[s]} * 1000 / count);
        char rate[16];
        format_into(rate, sizeof rate, "%3d.%d%%", tenths / 10, tenths % 10);
        draw_text_attr(tenths < 100 ? colour_yellow : colour_light_green, rate, 3 + s, 55);
    }
    char shown[16];
    format_into(shown, sizeof shown, "%10ld", static_cast<long>(count));
    draw_text(shown, 10, 62);
    term_refresh();
    if (delay_autoroll) term_send_request(hook_delay, 100);
}

// Rolls base stats until every one meets the class's minimum. Between
// reports the window's events are handled, and any key stops the rolling
// with the last roll kept.
void run_autoroller() {
    const int32_t* minimums = autoroller_minimums[player.class_ < player_class_count ? player.class_ : 0];
    draw_autoroller_screen(minimums);
    // Drops keys typed earlier, which would otherwise stop the rolling at the first report.
    term_flush_keys();
    int32_t count = 0;
    int32_t matches[stat_count] = {};
    for (;;) {
        roll_base_stats();
        if (++count >= roll_count_limit) {
            // The current roll is counted as the first of the new series, so count and matches
            // stay in step.
            count = 1;
            std::memset(matches, 0, sizeof matches);
        }
        int met = 0;
        // Every stat is tested even after one has failed, because the success rates are kept for
        // each stat separately.
        for (int s = 0; s < stat_count; ++s) {
            if (player.stat_max[s] >= minimums[s]) {
                ++matches[s];
                ++met;
            }
        }
        if (met == stat_count) return;
        if (count % rolls_between_reports == 0) {
            draw_autoroller_progress(count, matches);
            char key;
            if (term_get_key(&key, false, true) == 0) return;
        }
    }
}

// Everything rolled after the base stats.
void roll_rest_of_character() {
    discard_pending_keys = 1;
    // The order below matters: roll_starting_gold needs the social class from roll_history, and
    // set_exp_factor_from_patron needs the patron drawn just before it.
    set_hit_die_from_race_and_class();
    roll_hit_dice_table(false);
    roll_age_height_weight(true);
    roll_history();
    roll_starting_gold();
    player.patron = static_cast<int16_t>(random_below(14));
    set_exp_factor_from_patron();
}

void draw_review_prompt(bool previous) {
    char prompt[128] = "['r'で次の数値";
    if (previous) append_text_bounded(prompt, ", 'p'で前の数値", sizeof prompt);
    append_text_bounded(prompt, ", Enterでこの数値に決定]", sizeof prompt);
    term_erase_cells(0, 23, 255);
    draw_text(prompt, 23, 2);
}

} // namespace

bool roll_and_review_character() {
    bool previous = false;
    for (;;) {
        if (autoroller) run_autoroller();
        else roll_base_stats();
        roll_rest_of_character();

        for (bool reroll = false; !reroll;) {
            // Derived values are worked out again on each turn, since a roll or a swap has changed
            // what they rest on. Only then can hit points and mana be filled to their new maxima.
            player.update_flags |= update_bonuses | update_hit_points;
            apply_update_flags();
            player.hp = player.max_hp;
            player.mana = player.max_mana;
            draw_character_sheet(0);
            draw_review_prompt(previous);
            const int key = wait_key();
            switch (key) {
            // Escape accepts the roll just as Enter does; starting the birth again is on 'S'.
            case '\r':
            case '\n':
            case key_escape:
                term_erase_cells(0, 23, 255);
                return true;
            case ' ':
            case 'r':
                // Saves the roll on screen before the next one replaces it. This overwrites the
                // quick start record, so it is marked invalid. Only one earlier roll is held.
                store_quick_start_record(&quick_start_record);
                quick_start_record.valid = 0;
                previous = true;
                reroll = true;
                break;
            case 'p':
                if (!previous) {
                    error_bell();
                    break;
                }
                // The swap puts the current roll into the record, so pressing 'p' again brings it
                // back. The experience factor is then recomputed for the patron now in force.
                restore_quick_start_record(true);
                set_exp_factor_from_patron();
                break;
            case 'S':
                return false;
            default:
                if (!handle_birth_screen_key(key)) error_bell();
                break;
            }
        }
    }
}
