/*
 * Picks a random activation for an artifact, carries out the activation an object bears, and words
 * it for descriptions. Each job starts from activation_of_object, which gives a code, and
 * find_activation_row, which turns the code into a row of activation_table. The row supplies
 * chance, recharge and text, while the effect itself is chosen here by the code, first from a
 * small table of aimed shots and then from a switch. Effects report whether they took place, and
 * run_activation_effect sets the timeout only if they did. Timed effects and several damages scale
 * with the global player record.
 */
#include "objects/activations.h"

#include "data/info_flags.h"
#include "effects/aimed_effects.h"
#include "effects/detection.h"
#include "effects/effect_types.h"
#include "effects/element_damage.h"
#include "effects/mass_effects.h"
#include "effects/object_spells.h"
#include "effects/projection.h"
#include "effects/room_lighting.h"
#include "effects/teleportation.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "game/activation_command.h"
#include "game/targeting.h"
#include "monsters/monster_record.h"
#include "objects/activation_table.h"
#include "objects/info_entries.h"
#include "objects/object_flags.h"
#include "player/experience.h"
#include "player/hit_points.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_stats.h"
#include "player/timed_states.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_reveal.h"

namespace {

constexpr object_flag activate_flag = object_flag_named("ACTIVATE");

// Looked up by name at compile time, so name_uniques_on_level needs only the bit. The assertion
// below matters because that function reads flags1 alone; a flag in a later word would be tested
// against the wrong bits.
constexpr flag_position unique_at = find_flag_name(monster_flag_names, "UNIQUE");
static_assert(unique_at.row == 0, "UNIQUE is a flag of a race's first word");

// A missile stops at the first monster, goes on past the aimed grid and may
// be reflected; a beam goes on past its grid over terrain and monsters; a
// ball bursts over terrain, objects and monsters.
constexpr uint32_t missile_flags = 0x84c;
constexpr uint32_t beam_flags = 0x56;
constexpr uint32_t ball_flags = 0x78;

constexpr const char* activation_not_found = "Activation information is not found.";

// The activations that only fire a missile or a ball in a chosen direction:
// damage is dice x sides (a fixed damage when sides is 0); a radius of 0 is a
// missile.
struct aimed_activation {
    int32_t code;
    int type;
    int dice;
    int sides;
    int radius;
};

// carry_out_activation looks here before its switch, so a code listed here must not also have a
// case there: the case would never be reached. The codes are distinct, which makes the order of
// the rows free. For example code 3 rolls 4d8, from 4 to 32, as a missile, while code 11 does a
// flat 72 in a ball of radius 3.
constexpr aimed_activation aimed_activations[] = {
    {2, effect_type_named("GF_MISSILE"), 2, 6, 0},  // BO_MISSILE
    {3, effect_type_named("GF_ELEC"), 4, 8, 0},     // BO_ELEC
    {4, effect_type_named("GF_ACID"), 5, 8, 0},     // BO_ACID
    {5, effect_type_named("GF_COLD"), 6, 8, 0},     // BO_COLD
    {6, effect_type_named("GF_FIRE"), 9, 8, 0},     // BO_FIRE
    {8, effect_type_named("GF_MANA"), 150, 0, 0},   // BO_MANA
    {10, effect_type_named("GF_POIS"), 12, 0, 3},   // BA_POIS
    {11, effect_type_named("GF_ELEC"), 72, 0, 3},   // BA_ELEC_72
    {12, effect_type_named("GF_ACID"), 72, 0, 2},   // BA_ACID_72
    {13, effect_type_named("GF_COLD"), 72, 0, 2},   // BA_COLD_72
    {14, effect_type_named("GF_FIRE"), 72, 0, 2},   // BA_FIRE_72
    {15, effect_type_named("GF_ELEC"), 300, 0, 4},  // BA_ELEC_300
    {16, effect_type_named("GF_ACID"), 300, 0, 4},  // BA_ACID_300
    {17, effect_type_named("GF_COLD"), 300, 0, 4},  // BA_COLD_300
    {18, effect_type_named("GF_FIRE"), 300, 0, 4},  // BA_FIRE_300
    {19, effect_type_named("GF_LITE"), 150, 0, 4},  // BA_STAR
    {20, effect_type_named("GF_DARK"), 250, 0, 4},  // BA_DARK
    {21, effect_type_named("GF_MANA"), 250, 0, 4},  // BA_MANA
};

// A result from 0 to n - 1 as a signed int, so that sums with timers and levels stay signed.
// Durations are written as the minimum plus a draw: 21 + draw_below(20) gives 21 to 40.
int draw_below(int n) { return static_cast<int>(random_below(n)); }

// Beams of weak light from the player to random grids around, none into a
// wall or the player's own grid unless a thousand draws found no other.
void cast_starlight() {
    // Between 5 and 15 beams. The number of damage dice grows by one for every eight full levels:
    // at level 30 it is 30 / 8 + 6 = 9, so each beam rolls 9d10.
    const int beams = roll_dice(5, 3);
    const int damage_dice = player.level / 8 + 6;
    for (int i = 0; i < beams; i++) {
        // Each beam starts its search afresh from the player's grid, so a target found for one
        // beam is not carried over to the next.
        int row = player_row, col = player_col;
        for (int tries = 0; tries < 1000; tries++) {
            if (!pick_random_nearby_grid(&row, &col, player_row, player_col, 4)) continue;
            // The first grid that is neither wall-like nor the player's own ends the search. When
            // the tries run out, the beam is cast at whatever row and col then hold, so the loop
            // cannot hang in a walled-in spot.
            if (!wall_like(cave_rows[row][col].cell_feature) && (row != player_row || col != player_col)) break;
        }
        // Damage is rolled inside the loop, so the beams differ in strength.
        cast_projection(0, 0, row, col, roll_dice(damage_dice, 10), effect_type_named("GF_LITE_WEAK"), beam_flags);
    }
}

// Names every unique monster of the level, the highest index first.
void name_uniques_on_level() {
    show_message("奇妙な場所が頭の中に浮かんだ．．．");
    // Runs from one below the high-water mark down to 1; index 0 is not looked at.
    for (int i = monster_high_water - 1; i >= 1; i--) {
        const race_info* race = race_entry(monster_list[i].race);
        // The null test on the race must come first, since race_entry can give no entry for a
        // slot.
        if (race && (race->flags1 & (1u << unique_at.bit)))
            show_message_fmt("%s． ", info_string(race_info_names, race->name));
    }
}

// Does nothing and says nothing at full mana, yet the activation that calls it still counts as
// used and recharges. The fraction is cleared because the whole part is already at its maximum.
// The redraw and window flags only ask for the display to be refreshed later.
void restore_full_mana() {
    if (player.mana >= player.max_mana) return;
    player.mana = player.max_mana;
    player.mana_frac = 0;
    show_message("頭がハッキリとした。");
    player.redraw_flags |= redraw_mana;
    player.window_flags |= window_spell_list | window_character;
}

// The effect of the activation with this code; false when it was cancelled
// or refused, before anything happened.
bool carry_out_activation(int32_t code) {
    const int level = player.level;
    int dir = 0;
    // The table is searched first. A cancelled direction returns before any damage is rolled, so
    // the caller leaves the recharge alone.
    for (const aimed_activation& aimed : aimed_activations) {
        if (aimed.code != code) continue;
        if (!ask_aim_direction(&dir)) return false;
        // Sides above 0 mean a roll, otherwise dice is the damage itself: {2, 6} rolls 2d6, while
        // {150, 0} is exactly 150.
        const int damage = aimed.sides > 0 ? roll_dice(aimed.dice, aimed.sides) : aimed.dice;
        if (aimed.radius == 0)
            fire_aimed_effect(aimed.type, dir, damage, missile_flags);
        else
            cast_ball_at(aimed.type, dir, damage, aimed.radius, ball_flags);
        return true;
    }
    // Codes outside the table. Cases that need a direction ask for it before they do anything, so
    // that false can still mean nothing happened; a new case should keep that order.
    switch (code) {
    case 1: // SUNLIGHT
        if (!ask_aim_direction(&dir)) return false;
        cast_weak_light_beam(dir);
        return true;
    case 7: // BO_DRAIN
        if (!ask_aim_direction(&dir)) return false;
        cast_life_drain_bolt(dir, 120);
        return true;
    case 22: // BIZARRE
        if (!ask_aim_direction(&dir)) return false;
        apply_random_aura_effect(dir);
        return true;
    case 23: // STARLIGHT
        cast_starlight();
        return true;
    case 24: // DISP_EVIL
        hit_all_visible_monsters(effect_type_named("GF_DISP_EVIL"), 5 * level);
        return true;
    case 25: // PESTICIDE
        hit_all_visible_monsters(effect_type_named("GF_DISP_ALL"), 4);
        return true;
    case 26: // BLINDING_LIGHT
        cast_projection(0, 6, player_row, player_col, 300, effect_type_named("GF_LITE"), ball_flags);
        // The multiplication comes before the division to keep the half level: at level 25 this is
        // 75 / 2 = 37, where level / 2 * 3 would give 36.
        hit_all_visible_monsters(effect_type_named("GF_OLD_CONF"), level * 3 / 2);
        return true;
    case 30: // AGGRAVATE
        rouse_monsters(0);
        return true;
    case 31: // TERROR
        show_message("おどろおどろしい音が鳴り渡った...");
        hit_all_visible_monsters(effect_type_named("GF_TURN_ALL"), level + 40);
        return true;
    case 32: // CONFUSE
        hit_all_visible_monsters(effect_type_named("GF_OLD_CONF"), level);
        return true;
    case 33: // SLEEP
        sleep_monsters_around();
        return true;
    case 34: // TELE_AWAY
        if (!ask_aim_direction(&dir)) return false;
        // The power is the player's level, and beam_flags lets the effect go on past the first
        // monster, unlike the missiles above.
        fire_aimed_effect(effect_type_named("GF_AWAY_ALL"), dir, level, beam_flags);
        return true;
    case 35: // BANISH_EVIL
        hit_all_visible_monsters(effect_type_named("GF_AWAY_EVIL"), 100);
        return true;
    case 36: // GENOCIDE
        obliterate_by_symbol(66);
        return true;
    case 37: // MASS_GENO
        obliterate_nearby(66);
        return true;
    case 40: // CURE_LW
        change_fear_timer(0);
        heal_player_hp(30);
        return true;
    case 41: // CURE_MW
        heal_player_hp(100);
        change_poison_timer(0);
        change_cut_amount(0);
        change_confused_timer(0);
        change_hallucination_timer(0);
        change_blind_timer(0);
        change_stun_amount(0);
        return true;
    case 42: // REST_ALL
        for (int stat = 0; stat < stat_count; stat++) restore_stat_with_message(stat);
        restore_drained_exp();
        return true;
    case 43: // CURE_700
        heal_player_hp(700);
        change_cut_amount(0);
        return true;
    case 44: // CURE_MANA_FULL
        restore_full_mana();
        return true;
    case 50: // HELO
        // The timer functions are given the new total, not an increase. Adding the current value
        // is what makes repeated use lengthen the state, here by 21 to 40 turns.
        change_heroism_timer(player.timed_hero + 21 + draw_below(20));
        return true;
    case 51: { // HELO_SPEED
        // One draw of 51 to 100 serves both timers, so heroism and haste are lengthened by the
        // same amount.
        const int turns = 51 + draw_below(50);
        change_heroism_timer(player.timed_hero + turns);
        change_haste_timer(player.timed_fast + turns);
        return true;
    }
    case 52: // BERSERK
        // Two separate draws here, so berserk and blessing usually gain different amounts, each
        // from 51 to 100.
        change_berserk_timer(player.timed_berserk + 51 + draw_below(50));
        change_blessing_timer(player.timed_blessed + 51 + draw_below(50));
        return true;
    case 53: // SPEED: set, not added
        change_haste_timer(21 + draw_below(20));
        return true;
    case 54: // PROT_EVIL
        // Adds 1 to 25 turns and three for each level: at level 20 that is 61 to 85 more.
        change_prot_evil_timer(player.timed_prot_evil + 1 + draw_below(25) + 3 * level);
        return true;
    case 55: // WRAITH
        change_wraith_form_timer(player.timed_wraith_form + level / 2 + 1 + draw_below(level / 2));
        return true;
    case 56: // INVULN
        change_invulnerable_timer(player.timed_invuln + 9 + draw_below(8));
        return true;
    case 57: // RESIST_ELEC
        change_elec_resist_timer(player.timed_oppose_elec + 41 + draw_below(40));
        return true;
    case 58: // RESIST_ACID
        change_acid_resist_timer(player.timed_oppose_acid + 41 + draw_below(40));
        return true;
    case 59: // RESIST_FIRE
        change_fire_resist_timer(player.timed_oppose_fire + 41 + draw_below(40));
        return true;
    case 60: // RESIST_COLD
        change_cold_resist_timer(player.timed_oppose_cold + 41 + draw_below(40));
        return true;
    case 61: // RESIST_POIS
        change_poison_resist_timer(player.timed_oppose_pois + 41 + draw_below(40));
        return true;
    case 62: // RESIST_ALL
        // Each of the five resistances gets its own 41 to 80 extra turns, so they need not run out
        // together.
        change_acid_resist_timer(player.timed_oppose_acid + 41 + draw_below(40));
        change_elec_resist_timer(player.timed_oppose_elec + 41 + draw_below(40));
        change_fire_resist_timer(player.timed_oppose_fire + 41 + draw_below(40));
        change_cold_resist_timer(player.timed_oppose_cold + 41 + draw_below(40));
        change_poison_resist_timer(player.timed_oppose_pois + 41 + draw_below(40));
        return true;
    case 63: // ESP
        change_telepathy_timer(player.timed_telepathy + 26 + draw_below(30));
        return true;
    case 70: // LIGHT
        light_area_spell(roll_dice(2, 15), 3);
        return true;
    case 71: // MAP_LIGHT
        reveal_map_around_player(30);
        light_area_spell(roll_dice(2, 15), 3);
        return true;
    case 72: // DETECT_ALL
        sense_everything_nearby(30);
        return true;
    case 73: // DETECT_UNIQUE
        name_uniques_on_level();
        return true;
    case 74: // DETECT_XTRA: a cancelled identification still counts
        sense_everything_nearby(30);
        probe_monsters_in_view();
        full_identify_prompt();
        return true;
    case 75: // ID_FULL
        full_identify_prompt();
        return true;
    case 76: // ID_PLAIN
        // Passes on the prompt's own answer, unlike the full identification above: when it reports
        // false, no recharge is set.
        return identify_prompt();
    case 77: // RUNE_EXPLO
        place_blast_rune();
        return true;
    case 78: // RUNE_PROT
        place_protection_rune();
        return true;
    case 79: // SATIATE
        change_food_amount(14999);
        return true;
    case 80: // DEST_DOOR
        smash_doors_around();
        return true;
    case 81: // STONE_MUD
        if (!ask_aim_direction(&dir)) return false;
        cast_wall_melt_beam(dir);
        return true;
    case 82: // RECHARGE
        recharge_prompt();
        return true;
    case 83: // ALCHEMY
        item_to_gold();
        return true;
    case 84: // PHASE_DOOR
        random_teleport_player(10);
        return true;
    case 85: // TELEPORT
        random_teleport_player(100);
        return true;
    case 86: // DIM_DOOR
        show_message("次元の扉が開いた。目的地を選んで下さい。");
        // The message has already been shown by now, but a false result from the choice of
        // destination still leaves the object ready for use.
        return short_chosen_teleport();
    case 87: // RECALL
        // With this option recall is refused before toggle_recall is reached, and false keeps the
        // object from recharging. Otherwise the delay passed on is 15 to 35.
        if (ironman_downward) {
            show_message("それは一瞬輝いたがすぐ元に戻った。");
            return false;
        }
        toggle_recall(15 + draw_below(21));
        return true;
    case 88: // EMBERSTONE
        show_message("熾火石はあなたの体力を奪った...");
        // The price of 3 to 24 hit points is taken first and does not depend on the answer to the
        // question below. Declining the recall still counts as a use, since the map has been
        // revealed.
        damage_player(roll_dice(3, 8), "ブロドリクの熾火石");
        show_message("熾火石は赤く明るく光った！");
        reveal_whole_level(0, false);
        if (ask_yes_no("帰還の力を使いますか？")) start_recall_random();
        return true;
    case 89: // TELEKINESIS
        if (!ask_aim_direction(&dir)) return false;
        fetch_item_to_player(dir);
        return true;
    case 90: // BRAND_FIRE_BOLTS
        give_bolts_fire_brand();
        return true;
    case 91: // QUAKE
        shake_area(player_row, player_col, 10, 0);
        return true;
    case 92: // DETECT_MONSTERS
        sense_invisible_nearby(30);
        sense_monsters_nearby(30);
        return true;
    default:
        // A code that has a row in activation_table but neither an aimed entry nor a case ends
        // here: no effect and no recharge. A new row therefore needs one of the two as well.
        return false;
    }
}

// Text of a ring whose activation also gives its resistance, null for any
// other object.
const char* ring_activation_text(const object_record* object, int32_t code) {
    // The activation code alone is not enough, as other objects can carry codes 57 to 60 too. The
    // sval must match the same element, or the row's own description is used.
    constexpr int ring_tval = 45;
    if (object->tval != ring_tval) return nullptr;
    if (code == 57 && object->sval == 25) return "サンダー・ボール (100) と電撃への耐性";
    if (code == 58 && object->sval == 17) return "アシッド・ボール (100) と酸への耐性";
    if (code == 59 && object->sval == 18) return "ファイア・ボール (100) と火への耐性";
    if (code == 60 && object->sval == 19) return "アイス・ボール (100) と冷気への耐性";
    return nullptr;
}

}  // namespace

void give_random_activation(object_record* object) {
    // Rejection sampling: a code from 1 to 255 is drawn evenly, then kept or thrown back by its
    // row's chance. Rows therefore come up in proportion to chance - 1, and the loop ends only
    // because the table has rows with a chance above 1.
    int32_t code;
    for (;;) {
        code = 1 + draw_below(255);
        const activation_row* row = find_activation_row(code);
        // A code without a row gets chance 0, which no roll can fall below, so it is always drawn
        // again.
        const int32_t chance = row ? row->chance : 0;
        // The roll is 1 to 100 and must be strictly below the chance: 101 always passes, 50 passes
        // 49 times in 100, and 1 never does.
        if (1 + draw_below(100) < chance) break;
    }
    add_object_flag(object, activate_flag);
    // The largest code drawn is 255, so the cast to one byte loses nothing.
    object->xtra2 = static_cast<uint8_t>(code);
    object->timeout = 0;
}

bool run_activation_effect(object_record* object) {
    const activation_row* row = find_activation_row(activation_of_object(object));
    if (!row) {
        show_message(activation_not_found);
        return false;
    }
    // The effect runs before the timeout is touched, so a cancelled or refused activation leaves
    // the object as it was.
    if (!carry_out_activation(row->code)) return false;
    // A negative base keeps the old timeout and also skips the dice. A base of 50 with dice of 50
    // gives 51 to 100; 0 with no dice sets the timeout to 0, ready at once.
    if (row->recharge_base >= 0) {
        object->timeout = row->recharge_base;
        if (row->recharge_dice > 0) object->timeout += 1 + draw_below(row->recharge_dice);
    }
    return true;
}

const char* activation_description(const object_record* object) {
    // Static so that the returned pointer outlives the call. Two descriptions needed at the same
    // time must be copied, or the second replaces the first.
    static char text[160];
    const int32_t code = activation_of_object(object);
    const activation_row* row = find_activation_row(code);
    if (!row) return "未定義";
    // The four elemental rings name their ball and resistance together; everything else takes the
    // text of its row.
    const char* what = ring_activation_text(object, code);
    if (!what) what = row->description;

    const int base = row->recharge_base, dice = row->recharge_dice;
    // Both zero means no wait at all, so the text says it can be used at any time instead of
    // giving a count of turns.
    if (base == 0 && dice == 0) {
        format_into(text, sizeof text, "%s : いつでも", what);
        return text;
    }
    // Either part stays empty when it is not above 0, and the plus sign appears only between two
    // parts: 50 and 50 read "50+d50", 0 and 20 read "d20", 100 and 0 read "100".
    char base_text[16] = "", dice_text[16] = "";
    if (base > 0) format_into(base_text, sizeof base_text, "%d", base);
    if (dice > 0) format_into(dice_text, sizeof dice_text, "d%d", dice);
    format_into(text, sizeof text, "%s : %s%s%s ターン毎", what, base_text, base > 0 && dice > 0 ? "+" : "",
                dice_text);
    return text;
}

const char* activation_text(const object_record* object) {
    const int32_t code = activation_of_object(object);
    // The row is looked for before ACTIVATE is tested, so an object whose code has no row gets
    // this message and text whether or not it bears the flag.
    if (!find_activation_row(code)) {
        show_message(activation_not_found);
        return "何も起きない";
    }
    // The flags are gathered for the whole object because ACTIVATE need not be in its own extra
    // words.
    uint32_t words[3];
    collect_object_flags(object, &words[0], &words[1], &words[2]);
    if (!has_object_flag(words, activate_flag)) return "なし";
    if (code == 0) return "何も起きない";
    return activation_description(object);
}
