/*
 * Lists the special powers a character has from class, race and patron, lets the player pick one,
 * rolls for success, runs its effect and takes the price. Fixed tables are filtered into a list of
 * power records; the index chosen there leads to a record, whose effect code is dispatched to the
 * class, race or patron branch. The same character state that filters the tables is read again by
 * the dispatch, so a table row and its case must agree. Effects report false when nothing
 * happened, and then neither turn nor mana is spent. A failed roll costs both.
 */
#include "game/special_powers.h"

#include <algorithm>
#include <cctype>

#include "autopick/auto_destroy.h"
#include "data/info_records.h"
#include "effects/aimed_effects.h"
#include "effects/detection.h"
#include "effects/effect_types.h"
#include "effects/object_spells.h"
#include "effects/pet_upkeep.h"
#include "effects/projection.h"
#include "effects/projection_path.h"
#include "effects/room_lighting.h"
#include "foundation/command_reader.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/sjis.h"
#include "foundation/message.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/screen_text.h"
#include "foundation/sound_requests.h"
#include "game/item_use.h"
#include "game/melee.h"
#include "game/object_sensing.h"
#include "game/player_action.h"
#include "game/targeting.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_names.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "objects/floor_pile.h"
#include "objects/item_prompt.h"
#include "objects/item_tester.h"
#include "objects/object_classes.h"
#include "objects/object_description.h"
#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_placement.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "player/experience.h"
#include "player/hit_points.h"
#include "player/launcher_numbers.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "player/timed_states.h"
#include "foundation/options.h"
#include "world/cave_grid.h"
#include "world/grid_directions.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

namespace {

constexpr int casting_stat = -1; // the stat of the class's magic
// Cannot be 0, because a difficulty of 0 already has a meaning: the power needs no roll and
// succeeds.
constexpr int same_for_warrior = -1;
constexpr int patron_healing_hands = 10;

// One row of the power tables: whose it is (class, race or patron number),
// the difficulty for a warrior where it differs, and the effect code.
struct power_row {
    // Compared with the class, race or patron depending on the table the row stands in, so the
    // same number in two tables is no clash.
    int owner;
    const char* name;
    // A difficulty of 0 skips the failure roll; any other value is adjusted and raised to at least
    // 5 before use.
    int level, cost, stat, difficulty, warrior_difficulty, effect;
    bool usable_confused;
};

// Row order is the order in the player's list and so decides the letter of each power. An owner
// with two rows, such as the archer, tells them apart by the first and second effect codes, which
// class_power checks. An owner without a row adds nothing.
constexpr power_row class_powers[] = {
    {class_warrior, "シールド・バッシュ", 1, 15, stat_dex, 0, same_for_warrior, power_of_class_first, false},
    {class_mage, "明鏡止水", 15, 0, casting_stat, 10, same_for_warrior, power_of_class_first, false},
    {class_priest, "明鏡止水", 15, 0, casting_stat, 10, same_for_warrior, power_of_class_first, false},
    {class_archer, "弓/矢の鑑定", 10, 15, stat_int, 15, same_for_warrior, power_of_class_first, false},
    {class_archer, "矢の雨", 5, 15, stat_dex, 15, same_for_warrior, power_of_class_second, false},
    {class_paladin, "呪い識別", 5, 10, stat_wis, 9, same_for_warrior, power_of_class_first, false},
    {class_warrior_mage, "遠方攻撃", 1, 15, stat_dex, 0, same_for_warrior, power_of_class_first, false},
};

// A warrior of these races may get the easier second number: the half-orc's power has difficulty
// 10, but 5 for a warrior.
constexpr power_row race_powers[] = {
    {race_fenlet, "食糧生成", 15, 10, stat_int, 10, same_for_warrior, power_of_race, false},
    {race_dwarf, "ドアと罠 感知", 5, 5, stat_wis, 12, same_for_warrior, power_of_race, false},
    {race_half_orc, "恐怖除去", 3, 5, stat_wis, 10, 5, power_of_race, false},
    {race_barbarian, "肉体野獣化", 8, 10, stat_wis, 12, 6, power_of_race, false},
};

// Each owner number here needs its case in patron_power. Owners 2, 6 and 8 have two rows, and
// their cases branch on the effect code. Only the healing hands may be used while confused.
constexpr power_row patron_powers[] = {
    {0, "風のオーラ", 7, 10, stat_wis, 15, same_for_warrior, power_of_patron_first, false},
    {1, "酸への耐性", 10, 15, stat_int, 15, same_for_warrior, power_of_patron_first, false},
    {2, "腕力強化", 5, 10, stat_str, 12, 6, power_of_patron_first, false},
    {2, "腐食防止", 20, 30, stat_str, 24, 12, power_of_patron_second, false},
    {3, "エルフの目", 3, 5, stat_dex, 15, same_for_warrior, power_of_patron_first, false},
    {4, "死者退散", 10, 10, stat_wis, 10, same_for_warrior, power_of_patron_first, false},
    {5, "周辺スリープ", 8, 10, stat_int, 15, same_for_warrior, power_of_patron_first, false},
    {6, "全方位攻撃", 1, 15, stat_str, 15, 9, power_of_patron_first, false},
    {6, "士気高揚", 7, 10, stat_wis, 12, same_for_warrior, power_of_patron_second, false},
    {7, "対邪悪結界", 7, 15, stat_wis, 15, same_for_warrior, power_of_patron_first, false},
    {8, "草地生成", 1, 2, stat_dex, 6, same_for_warrior, power_of_patron_first, false},
    {8, "フラッシュ・ライト", 5, 5, stat_chr, 6, same_for_warrior, power_of_patron_second, false},
    {9, "哀しみの歌", 7, 5, stat_chr, 9, same_for_warrior, power_of_patron_first, false},
    {patron_healing_hands, "癒しの手", 1, 5, stat_wis, 6, same_for_warrior, power_of_patron_first, true},
    {11, "魅惑の目", 10, 10, stat_chr, 12, same_for_warrior, power_of_patron_first, false},
    {12, "経験値復活", 15, 10, stat_wis, 9, same_for_warrior, power_of_patron_first, false},
    {13, "跳躍", 1, 3, stat_dex, 6, same_for_warrior, power_of_patron_first, false},
};

// Appends the rows of one owner behind the count records already in the list and returns the new
// count, so calls for several tables can be chained. Once power_list_capacity is reached, further
// rows are left out without notice.
template <int N>
int append_rows(const power_row (&rows)[N], int owner, power_record* list, int count) {
    for (const power_row& row : rows) {
        if (row.owner != owner || count >= power_list_capacity) continue;
        int stat = row.stat;
        // The placeholder must become a real stat here, since the record is later used to index
        // the player's stats. Without magic data, or with a spell stat out of range, intelligence
        // stands in.
        if (stat == casting_stat)
            stat = player_magic_ptr && player_magic_ptr->spell_stat < stat_count
                       ? static_cast<int>(player_magic_ptr->spell_stat)
                       : static_cast<int>(stat_int);
        const int difficulty =
            player.class_ == class_warrior && row.warrior_difficulty != same_for_warrior ? row.warrior_difficulty
                                                                                         : row.difficulty;
        power_record* record =
            fill_power_record(row.name, row.level, &list[count++], row.cost, stat, difficulty, row.effect);
        // Has to follow fill_power_record, which clears this flag.
        record->usable_confused = row.usable_confused;
    }
    return count;
}

// The silent twin of the first two checks in roll_power_use: change one and the failure rate shown
// in the list no longer fits what the roll does.
bool usable_now(const power_record& power) {
    if (player.level < power.level) return false;
    return !player.timed_confused || power.usable_confused;
}

// The difficulty after stun or experience, at least 5; 0 stays 0.
int adjusted_difficulty(const power_record& power) {
    int d = power.difficulty;
    if (d == 0) return 0;
    // Stun and experience exclude each other: a stunned player gets the penalty and loses the
    // level bonus. For a power of level 5 and difficulty 15, a level 20 player has 15 - 15 / 3 =
    // 10, but with a stun of 8 it is 23.
    if (player.stun_amount) d += player.stun_amount;
    else if (player.level > power.level) d -= std::min(10, (player.level - power.level) / 3);
    // The floor of 5 also keeps half the difficulty at 2 or more, which both the roll and the
    // chance rely on when they divide or draw by that half.
    return std::max(d, 5);
}

// An unusable stat number counts as a value of 0, which power_success_chance turns into no chance
// at all.
int power_stat_value(const power_record& power) {
    if (power.stat < 0 || power.stat >= stat_count) return 0;
    return player.stat_cur[power.stat];
}

// Indices 0 to 25 become 'a' to 'z' and 26 onwards '0', '1' and so on. choose_power reverses this,
// so both must change together.
char power_label(int index) { return static_cast<char>(index < 26 ? 'a' + index : '0' + index - 26); }

void request_power_redraws() {
    player.redraw_flags |= redraw_hit_points | redraw_mana;
    player.window_flags |= window_spell_list | window_character;
}

// The power list over the saved screen, in one or two columns.
void show_power_list(const power_record* list, int count) {
    show_message(nullptr);
    // Each call must be matched by one hide_power_list, which pops the saved screen again.
    push_screen();
    draw_line(count <= 16 ? "                            Lv   MP 失率"
                          : "                            Lv   MP 失率                            Lv   MP 失率",
              1, 0);
    for (int j = 0; j < count; ++j) {
        char line[96];
        // The last column is the failure rate, hence 100 minus the success chance. A power that
        // can't be used now shows 100%.
        format_into(line, sizeof line, " %c) %-23.23s %2d %4d %3d%%", power_label(j), list[j].name, list[j].level,
                    list[j].cost, 100 - power_success_chance(list[j]));
        // Indices 0 to 16 fill screen rows 2 to 18 on the left; index 17 starts the right column
        // at row 2 again.
        if (j <= 16) draw_line(line, j + 2, 0);
        else draw_line(line, j - 15, 40);
    }
}

void hide_power_list() {
    show_message(nullptr);
    pop_screen();
}

// The chosen index, recorded for a repeat of the command; -1 when cancelled.
int choose_power(const power_record* list, int count) {
    char prompt[80];
    format_into(prompt, 78, "(特殊能力 %c-%c, *'で一覧, ESCで中断) どの特殊能力を使いますか？", 'a',
                power_label(count - 1));
    bool shown = false;
    if (always_show_list) {
        show_power_list(list, count);
        shown = true;
    }
    int chosen = -1;
    for (;;) {
        char typed = 0;
        if (!prompt_key(prompt, &typed)) break;
        int key = static_cast<uint8_t>(typed);
        // These keys toggle the list. The shown flag keeps saves and restores of the screen
        // paired, whichever way the loop is left.
        if (key == ' ' || key == '*' || key == '?') {
            if (shown) hide_power_list();
            else show_power_list(list, count);
            shown = !shown;
            continue;
        }
        // With a single power, Enter is as good as its letter; with more it falls through and
        // rings the bell.
        if ((key == '\r' || key == '\n') && count == 1) key = 'a';
        bool confirm = false;
        int index;
        if (std::isalpha(key)) {
            // A capital letter picks the same power as the small one but asks first; a no goes
            // back to the prompt.
            confirm = std::isupper(key) != 0;
            index = std::tolower(key) - 'a';
        } else {
            // Undoes power_label for digits: '0' is 48, and 48 - 22 = 26, the first index after
            // the letters. Other keys give an index outside the list or one that a digit would
            // give, and the range check below decides.
            index = key - 22;
        }
        if (index < 0 || index >= count) {
            error_bell();
            continue;
        }
        if (confirm) {
            char question[80];
            format_into(question, sizeof question, "%sを使いますか？ ", list[index].name);
            if (!ask_yes_no(question)) continue;
        }
        chosen = index;
        break;
    }
    if (shown) hide_power_list();
    // A cancelled choice is not recorded, so a repeat never replays a cancel.
    if (chosen >= 0) record_repeat_value(chosen);
    return chosen;
}

// The mana of a power, the rest from the hit points.
void pay_for_power(int cost) {
    if (cost <= 0) return;
    // Draws roughly between half the cost and the full cost: 10 gives 5 + 1 plus 0 to 4, so 6 to
    // 10.
    const int amount = cost / 2 + 1 + static_cast<int>(random_below(cost / 2));
    if (player.mana >= amount) {
        player.mana = static_cast<int16_t>(player.mana - amount);
    } else {
        // Short mana is used up first and only the rest hurts: with 4 mana and an amount of 9,
        // mana drops to 0 and the player takes 5 damage.
        const int had = player.mana;
        player.mana = 0;
        damage_player(amount - had, "過度の集中");
    }
    request_power_redraws();
}

bool grid_inside_level(int row, int col) { return row >= 0 && row < level_height && col >= 0 && col < level_width; }

// Grass grows on the nine grids around and under the player, except on
// walls and what no effect changes.
void grow_grass() {
    for (int d = 1; d <= 9; ++d) {
        const int row = player_row + direction_dy[d];
        const int col = player_col + direction_dx[d];
        if (!grid_inside_level(row, col)) continue;
        grid_cell& grid = cave_rows[row][col];
        if (wall_like(grid.cell_feature) || feature_is_fixed(grid.cell_feature)) continue;
        grid.cell_feature = feature_floor_like_b;
        // Feature and glow are set before the grid is remembered and redrawn, so that both take in
        // the new grass and not the old floor.
        grid.cell_info |= grid_glowing;
        remember_seen_grid(row, col);
        redraw_grid(row, col);
    }
}

// Every monster of the nine grids is struck, unless unseen inside a wall.
void strike_all_around() {
    for (int d = 1; d <= 9; ++d) {
        const int row = player_row + direction_dy[d];
        const int col = player_col + direction_dx[d];
        if (!grid_inside_level(row, col)) continue;
        const grid_cell& grid = cave_rows[row][col];
        const monster_record* monster = live_monster(grid.cell_monster);
        if (!monster) continue;
        if (monster->visible || !wall_like(grid.cell_feature)) attack_monster_in_melee(row, col);
    }
}

// An aimed effect with a short range around the prompt.
bool aimed_at_range(int range, int type, uint32_t flags) {
    // The range is a shared global, so it is set before the prompt and covers aiming as well as
    // firing. Both ways out reset it to 0; otherwise the short range would carry over to later
    // projections.
    projection_range = static_cast<int16_t>(range);
    int direction = 0;
    if (!ask_aim_direction(&direction)) {
        projection_range = 0;
        return false;
    }
    fire_aimed_effect(type, direction, 0, flags);
    projection_range = 0;
    return true;
}

// Returns false if a prompt was cancelled or the patron has no case, which makes the command free.
// The other cases return true even when the effect reached nobody.
bool patron_power(int effect) {
    const bool first = effect == power_of_patron_first;
    const int level = player.level;
    int direction = 0;
    switch (player.patron) {
    case 0: {
        // One roll serves both auras and the weapon glow, so all three get the same length.
        const int t = 11 + static_cast<int>(random_below(10));
        change_elec_aura_timer(t);
        change_cold_aura_timer(t);
        change_weapon_glow_timer(t, object_flag_named("BRAND_ELEC").mask | object_flag_named("BRAND_COLD").mask);
        return true;
    }
    case 1: change_acid_resist_timer(16 + static_cast<int>(random_below(15))); return true;
    case 2:
        if (!first) return rustproof_prompt();
        change_strength_boost_timer(31 + static_cast<int>(random_below(30)));
        return true;
    case 3: change_clear_sight_timer(41 + static_cast<int>(random_below(40))); return true;
    case 4: hit_all_visible_monsters(effect_type_named("GF_DISP_UNDEAD"), 2 * level); return true;
    case 5: hit_all_visible_monsters(effect_type_named("GF_OLD_SLEEP"), level); return true;
    case 6:
        if (first) {
            strike_all_around();
        } else {
            change_fear_timer(0);
            change_heroism_timer(16 + static_cast<int>(random_below(15)));
        }
        return true;
    case 7:
        show_message("ア セレスタ ソラネイア！");
        change_fear_timer(0);
        // A protection already running is not renewed, yet the power counts as used and is paid
        // for.
        if (player.timed_prot_evil) show_message("あなたはすでに守られている。");
        else change_prot_evil_timer(9 + static_cast<int>(random_below(8)));
        return true;
    case 8:
        if (first) {
            grow_grass();
        } else {
            hit_all_visible_monsters(effect_type_named("GF_LITE_WEAK"), 2 * level);
            light_area_spell(0, 0);
        }
        return true;
    case 9: hit_all_visible_monsters(effect_type_named("GF_DISP_ALL"), level); return true;
    case patron_healing_hands:
        change_poison_timer(0);
        change_cut_amount(0);
        change_blind_timer(0);
        change_confused_timer(0);
        change_hallucination_timer(0);
        change_stun_amount(0);
        return true;
    case 11:
        if (!ask_aim_direction(&direction)) return false;
        cast_charm_bolt(direction, level * 3 / 2);
        return true;
    case 12: restore_drained_exp(); return true;
    case 13: return aimed_at_range(5, effect_type_named("GF_JUMP"), path_stop_at_monster);
    default: return false;
    }
}

// Only the archer looks at the effect code, being the one class with two rows in the table.
bool class_power(int effect) {
    switch (player.class_) {
    case class_warrior: return shield_bash();
    case class_mage:
    case class_priest: return clear_mind();
    case class_archer: return effect == power_of_class_first ? identify_missile_power() : arrow_rain();
    case class_paladin: return psychometry();
    case class_warrior_mage:
        return aimed_at_range(2, gf_reach_attack, path_stop_at_monster | projection_creatures);
    default: return false;
    }
}

bool race_power() {
    switch (player.race) {
    case race_fenlet: {
        const int kind = kind_index_for_tval_sval(tval_food, 35);
        // Without such a kind no food is dropped, but the message and the true result stay the
        // same.
        if (kind > 0) {
            object_record food;
            init_object_from_kind(&food, kind);
            drop_object_near_grid(&food, -1, player_row, player_col);
        }
        show_message("食事を料理して作った。");
        return true;
    }
    case race_dwarf:
        show_message("周囲を調べた。");
        sense_traps_nearby(30, true);
        sense_doors_nearby(30);
        sense_stairs_nearby(30);
        return true;
    case race_half_orc:
        show_message("勇気を出した。");
        change_fear_timer(0);
        return true;
    case race_barbarian:
        show_message("うぉぉおお！");
        change_fear_timer(0);
        // The turns still left are added in, so using the power again while berserk lengthens the
        // state.
        change_berserk_timer(player.timed_berserk + 11 + static_cast<int>(random_below(player.level)));
        raise_hit_points(30, "とても気分が良くなった。");
        return true;
    default: return false;
    }
}

// The arrows' walk from the player towards the aim point: where the volley
// comes down.
void find_landing_grid(int direction, int aim_row, int aim_col, int* row, int* col) {
    // Holds the last grid accepted. A wall, the level's edge or distance 18 stops the walk before
    // the offending grid, so the volley lands just short of it.
    int y = player_row, x = player_col;
    while (y != aim_row || x != aim_col) {
        int ny = y, nx = x;
        extend_line_point(&ny, &nx, player_row, player_col, aim_row, aim_col);
        if (!grid_inside_level(ny, nx) || grid_distance(player_row, player_col, ny, nx) >= 18) break;
        const grid_cell& grid = cave_rows[ny][nx];
        // A monster inside a wall does not count as a wall here, so it can still be hit.
        if (wall_like(grid.cell_feature) && !grid.cell_monster) break;
        y = ny;
        x = nx;
        // In a plain direction the first monster's own grid is the landing place. With direction 5
        // the walk passes over monsters on the way to the target.
        if (direction != 5 && grid.cell_monster) break;
    }
    *row = y;
    *col = x;
}

} // namespace

// Fills every field, and sets usable_confused to 0, so a caller that wants it must set it
// afterwards through the returned pointer.
power_record* fill_power_record(const char* name, int level, power_record* record, int cost, int stat, int difficulty,
                                int effect) {
    copy_text_bounded(record->name, name, sizeof record->name);
    record->level = level;
    record->cost = cost;
    record->stat = stat;
    record->difficulty = difficulty;
    record->effect = effect;
    record->usable_confused = 0;
    return record;
}

// The list must have room for power_list_capacity records. The order class, race, patron fixes the
// indices that the letters and a repeated command refer to.
int list_character_powers(power_record* list) {
    int count = append_rows(class_powers, player.class_, list, 0);
    count = append_rows(race_powers, player.race, list, count);
    return append_rows(patron_powers, player.patron, list, count);
}

// Computes exactly the odds of the roll in roll_power_use, in percent rounded down.
int power_success_chance(const power_record& power) {
    if (!usable_now(power)) return 0;
    if (power.difficulty == 0) return 100;
    const int h = adjusted_difficulty(power) / 2;
    const int s = power_stat_value(power);
    if (s <= 0) return 0;
    int sum = 0;
    // For each stat roll k, this counts how many of the h possible opposing rolls it beats.
    // Difficulty 10 gives h = 5; with a stat of 10, k = 6 to 10 add 1 to 5, so the sum is 15 and
    // the chance 15 * 100 / 5 / 10 = 30.
    for (int k = 1; k <= s; ++k) sum += std::min(std::max(k - h, 0), h);
    return sum * 100 / h / s;
}

// Returns 0 when the use is refused or called off, at no cost in energy; 1 for success; -1 for a
// failure, which still takes the turn and which the caller charges for.
int roll_power_use(const power_record& power) {
    if (player.level < power.level) {
        show_message_fmt("この能力を使用するにはレベル %d に達していなければなりません。", power.level);
        energy_used = 0;
        return 0;
    }
    if (player.timed_confused && !power.usable_confused) {
        show_message("混乱していてその能力は使えません。");
        energy_used = 0;
        return 0;
    }
    // Measured against the full cost, though pay_for_power may draw less. With cost 15 and 4 mana
    // the shortfall is 11, so a player with fewer than 11 hit points is asked first.
    const int shortfall = player.mana < power.cost ? power.cost - player.mana : 0;
    if (player.hp < shortfall && !ask_yes_no("本当に今の衰弱した状態でこの能力を使いますか？")) {
        energy_used = 0;
        return 0;
    }
    const int d = adjusted_difficulty(power);
    energy_used = normal_action;
    if (d == 0) return 1;
    const int h = d / 2;
    const int s = power_stat_value(power);
    // A roll of 1 to s must reach h plus a roll of 1 to h, so a stat no higher than h can't
    // succeed. Any change here belongs in power_success_chance too.
    if (static_cast<int>(random_below(s)) + 1 >= h + static_cast<int>(random_below(h)) + 1) return 1;
    if (flush_failure) discard_pending_keys = 1;
    show_message("充分に集中できなかった。");
    return -1;
}

bool run_power_effect(int effect) {
    bool done = false;
    if (effect == power_of_patron_first || effect == power_of_patron_second) done = patron_power(effect);
    else if (effect == power_of_class_first || effect == power_of_class_second) done = class_power(effect);
    else if (effect == power_of_race) done = race_power();
    // Needed even though payment also asks for a redraw, because a power of cost 0 leaves
    // pay_for_power before it gets there.
    if (done) request_power_redraws();
    return done;
}

bool shield_bash() {
    const object_record* shield = pack_objects ? &pack_objects[slot_arm] : nullptr;
    // The arm slot may also hold a weapon, which does not count as a shield.
    if (!shield || shield->kind == 0 || weapon_tval(shield->tval)) {
        show_message("盾を装備していない！");
        return false;
    }
    int direction = 0;
    if (!ask_repeat_direction(&direction, false)) return false;
    const int row = player_row + direction_dy[direction];
    const int col = player_col + direction_dx[direction];
    const int index = grid_inside_level(row, col) ? cave_rows[row][col].cell_monster : 0;
    monster_record* monster = live_monster(index);
    if (!monster || !race_info_array) {
        show_message("そこにはなにもいません。");
        return false;
    }
    const race_info& race = race_info_array[monster->race];
    char name[monster_name_size];
    describe_monster_name(name, *monster, 0);
    if (monster->visible) track_monster(index);

    // With a to-hit of 10 and skill 70 the draw is from 0 to 99; armour 40 makes draws below 30 a
    // miss. A miss returns true, so it costs the turn and the mana.
    if (static_cast<int>(random_below(player.total_to_h * 3 + player.skill_melee)) < race.armour * 3 / 4) {
        play_sound(sound_miss);
        show_message_fmt("ミス！ %sにかわされた。", name);
        return true;
    }
    show_message("シールドでモンスターに体当りした！");
    const int bash = shield->wgt / 3 + player.total_weight / 80 + player.weight / 8 + player.skill_melee;
    // Every full 30 points of bash multiply the dice once: 120 gives four times the roll. Below 30
    // the dice count for nothing and only the to-dam bonus is left.
    const int damage = roll_dice(shield->dice, shield->sides) * (bash / 30) + player.total_to_d;
    if (static_cast<int>(random_below(damage)) + 1 > static_cast<int>(random_below(damage / 2)) + 31)
        show_message("バーン！");
    if (wizard_mode) show_message_fmt("%d/%d のダメージを与えた。", damage, monster->hit_points);

    bool fear = false;
    // A true result ends the bash here, before the monster's record is touched again for stun and
    // confusion.
    if (damage_monster(index, damage, &fear, nullptr)) return true;
    if (monster->stunned == 0 && !race_has(race, race_flag_named("NO_STUN"))) {
        show_message_fmt("%^sはフラフラになった。", name);
        // Capped because the field is a single byte, and a larger sum would wrap to a small value.
        monster->stunned = static_cast<uint8_t>(std::min(255, monster->stunned + static_cast<int>(random_below(bash / 40)) + 2));
    }
    // Against a race of level 25 the roll is 1 to 300; bash 120 at player level 30 needs less than
    // 150, about an even chance. Unlike stun, this also adds to confusion already there.
    if (static_cast<int>(random_below(race.level * 4 + 200)) + 1 < bash + player.level &&
        !race_has(race, race_flag_named("NO_CONF"))) {
        show_message_fmt("%^sは混乱したようだ。", name);
        monster->confused = static_cast<uint8_t>(
            std::min(255, monster->confused + static_cast<int>(random_below(player.level / 5)) + 4));
    }
    if (fear && monster->visible) {
        play_sound(sound_flee);
        show_message_fmt("%^sは恐怖して逃げ出した！", name);
    }
    return true;
}

bool clear_mind() {
    if (pet_count) {
        show_message("今はペットを操ることに集中していないと。");
        return false;
    }
    show_message("少し頭がハッキリした。");
    // Gives 3 points plus one per 15 levels, so 5 at level 30. The cap keeps the sum within the
    // 16-bit field before it is compared with the maximum.
    player.mana = static_cast<int16_t>(std::min<int>(player.mana + player.level / 15 + 3, 32767));
    if (player.mana >= player.max_mana) {
        player.mana = player.max_mana;
        player.mana_frac = 0;
    }
    return true;
}

bool is_unknown_missile(const object_record* object) {
    if (object->tval < tval_shot || object->tval > tval_bow) return false;
    // From level 30 on, missiles that are known but not fully identified are offered too, matching
    // the full identification that identify_missile_power then gives.
    return !object_is_known(object) || (player.level >= 30 && !(object->ident & ident_full));
}

bool is_arrow(const object_record* object) { return object->tval == tval_arrow; }

bool identify_missile_power() {
    // The prompt filters by this shared hook, so it must be set before the call.
    item_tester_hook = is_unknown_missile;
    int reference = 0;
    if (!choose_object_prompt(&reference, "どのアイテムを鑑定しますか? ", "鑑定できるアイテムがない。",
                              choose_from_equipment | choose_from_pack | choose_from_floor))
        return false;
    object_record* object = object_of_item(reference);
    if (!object) return false;
    const bool was_known = identify_one_item(object);
    if (player.level >= 30) object->ident |= ident_full;
    apply_pending_screen_work();
    tell_where_identified(reference, object);
    if (player.level >= 30) describe_object_fully(object, true);
    // Comes last because the rules may destroy the object, after which the pointer must not be
    // used. Only an item that was unknown until now is put up for destruction.
    apply_pickup_rules(reference, destroy_identify && !was_known);
    return true;
}

bool arrow_rain() {
    const int shots = 6 + static_cast<int>(random_below(3));
    const object_record* bow = pack_objects ? &pack_objects[slot_bow] : nullptr;
    if (!bow || bow->kind == 0 || bow->tval != tval_bow || (bow->sval != 12 && bow->sval != 13)) {
        show_message("弓を装備していない！");
        return false;
    }
    item_tester_hook = is_arrow;
    int item = 0;
    if (!choose_object_prompt(&item, "どれを撃ちますか? ", "発射されるアイテムがありません。",
                              choose_from_equipment | choose_from_pack | choose_from_floor))
        return false;
    object_record* arrows = object_of_item(item);
    if (!arrows) return false;
    int direction = 0;
    if (!ask_aim_direction(&direction)) return false;

    const int base = roll_dice(arrows->dice, arrows->sides) + arrows->to_d + bow->to_d;
    const int multiplier = launcher_multiplier(bow->sval) + (player.extra_might ? 1 : 0);
    // Rolled once and shared by the whole volley. Multiplying before dividing keeps the fraction:
    // with multiplier 3, strength entry 128 and base 12 this is 3 * 100 * 12 / 100 = 36.
    const int damage = multiplier * (strength_shot_entry(player.stat_ind[stat_str]) - 28) * base / 100;

    int aim_row, aim_col;
    if (direction == 5 && target_is_valid()) {
        aim_row = target_row;
        aim_col = target_column;
    } else {
        // Without a target the aim point lies far out in the chosen direction; find_landing_grid
        // cuts the walk short.
        aim_row = player_row + 99 * direction_dy[direction];
        aim_col = player_col + 99 * direction_dx[direction];
    }
    int land_row, land_col;
    find_landing_grid(direction, aim_row, aim_col, &land_row, &land_col);

    // A copy, because the stack may run out during the volley while single arrows still have to be
    // dropped.
    object_record missile = *arrows;
    missile.number = 1;
    int row = land_row, col = land_col;
    constexpr uint32_t volley_flags = projection_at_target | projection_terrain | projection_objects | projection_creatures;
    for (int shot = 0; shot < shots; ++shot) {
        // The stack is read again each time: a projection may have changed the floor.
        arrows = object_of_item(item);
        // A stack smaller than the volley ends it early: 3 arrows make 3 shots, whatever was
        // rolled.
        if (!arrows || arrows->number == 0) break;
        // References from 0 up are pack slots, negative ones are floor objects under the negated
        // number.
        if (item >= 0) adjust_pack_quantity(item, -1);
        else adjust_floor_quantity(-item, -1);
        cast_projection(0, 0, row, col, damage, effect_type_named("GF_ARROW"), volley_flags);
        drop_object_near_grid(&missile, 20, row, col);
        // The first shot falls on the landing grid itself, later ones on it or one of its
        // neighbours, drawn again until inside the level's outer border.
        do {
            row = land_row + static_cast<int>(random_below(3)) - 1;
            col = land_col + static_cast<int>(random_below(3)) - 1;
        } while (row < 1 || row > level_height - 2 || col < 1 || col > level_width - 2);
    }
    // Left until the volley is over, so that the item reference stays good for the lookup at the
    // start of each shot.
    if (item >= 0) prune_empty_pack_slot(item);
    else prune_empty_floor_object(-item);
    return true;
}

void special_power_command() {
    // Healing hands work while confused, so its patron's followers get past this check;
    // roll_power_use then refuses their other powers.
    if (player.timed_confused && player.patron != patron_healing_hands) {
        show_message("混乱していて特殊能力を使えません！");
        return;
    }
    power_record list[power_list_capacity] = {};
    const int count = list_character_powers(list);
    if (count == 0) {
        show_message("使える特殊能力が何もありません。");
        energy_used = 0;
        return;
    }
    int index = -1;
    // A repeated command brings its stored index. One that no longer fits the list falls back to
    // asking.
    if (!next_repeat_value(&index) || index < 0 || index >= count) index = choose_power(list, count);
    if (index < 0) {
        energy_used = 0;
        return;
    }

    const power_record& power = list[index];
    const int roll = roll_power_use(power);
    if (roll == 0) return;
    // The roll comes before any prompt of the effect, so calling off the aim after a success hands
    // the turn back and skips the payment. A failed roll of -1 goes straight on to pay.
    if (roll == 1 && !run_power_effect(power.effect)) {
        energy_used = 0;
        return;
    }
    pay_for_power(power.cost);
}
