/*
 * Turns random draws into magical mishaps around the player. A volley picks an element first and a
 * shape second. The curse run repeats passes through a thirteen-step chain, and some of those
 * steps call the surge and the two summonings, which can also be called alone. The passes share
 * three values through pointers: a flag that ends the run, a summon tally that closes the first
 * three steps, and a stat index that keeps the full drain from repeating.
 */
#include "effects/wild_magic.h"

#include "effects/aimed_effects.h"
#include "effects/effect_types.h"
#include "effects/mass_effects.h"
#include "effects/projection.h"
#include "effects/teleportation.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "game/targeting.h"
#include "monsters/monster_record.h"
#include "monsters/summoning.h"
#include "player/amnesia.h"
#include "player/experience.h"
#include "player/player_record.h"
#include "player/player_stats.h"
#include "player/timed_states.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"

namespace {

// Results run from 0 to n - 1, so draw(6) == 0 holds one time in six and draw(100) + 1 gives
// 1..100. Two tables are indexed by it directly, chaos_types and entry_of_draw, so the n passed
// there must equal the table's length.
int draw(int n) { return static_cast<int>(random_below(n)); }

constexpr int chaos_types[30] = {
    effect_type_named("GF_ELEC"),       effect_type_named("GF_POIS"),       effect_type_named("GF_ACID"),
    effect_type_named("GF_COLD"),       effect_type_named("GF_FIRE"),       effect_type_named("GF_MISSILE"),
    effect_type_named("GF_ARROW"),      effect_type_named("GF_PLASMA"),     effect_type_named("GF_HOLY_FIRE"),
    effect_type_named("GF_WATER"),      effect_type_named("GF_LITE"),       effect_type_named("GF_DARK"),
    effect_type_named("GF_FORCE"),      effect_type_named("GF_INERTIA"),    effect_type_named("GF_MANA"),
    effect_type_named("GF_METEOR"),     effect_type_named("GF_ICE"),        effect_type_named("GF_CHAOS"),
    effect_type_named("GF_NETHER"),     effect_type_named("GF_DISENCHANT"), effect_type_named("GF_SHARDS"),
    effect_type_named("GF_SOUND"),      effect_type_named("GF_NEXUS"),      effect_type_named("GF_CONFUSION"),
    effect_type_named("GF_TIME"),       effect_type_named("GF_GRAVITY"),    effect_type_named("GF_ROCKET"),
    effect_type_named("GF_NUKE"),       effect_type_named("GF_HELL_FIRE"),  effect_type_named("GF_DISINTEGRATE"),
};

constexpr uint32_t volley_beam_flags = projection_beam | projection_terrain | projection_creatures;
constexpr uint32_t volley_ball_flags = path_stop_at_monster | projection_terrain | projection_objects |
                                       projection_creatures;
// The curse's own blasts catch the player: cast from the grid itself.
constexpr uint32_t curse_blast_flags = projection_at_target | projection_terrain | projection_objects |
                                       projection_creatures;
constexpr int surge_tries = 1000;

// A grid within 4 of the player other than the player's own, in at most a
// thousand picks; false when none turned up.
bool pick_surge_grid(int* row, int* col) {
    bool picked = false;
    for (int tries = 0; tries < surge_tries; ++tries) {
        int y, x;
        // A failed pick leaves y and x unset, so they are not read, but the try still counts
        // towards the bound.
        if (!pick_random_nearby_grid(&y, &x, player_row, player_col, 4)) continue;
        *row = y;
        *col = x;
        picked = true;
        if (y != player_row || x != player_col) return true;
    }
    // Reaching this with picked set means that each grid found was the player's own, and that grid
    // is what row and col hold. A caller that must not aim there has to compare the result itself.
    return picked;
}

void melt_walls_towards(int row, int col) {
    cast_projection(0, 0, row, col, draw(30) + 21, effect_type_named("GF_KILL_WALL"),
                    projection_beam | path_through_target | projection_terrain | projection_objects |
                        projection_creatures);
}

// Summons the kind near the player, hostile; 1 when one came.
int summon_near_player(int level, int kind, bool with_group) {
    return summon_kind_near(0, player_row, player_col, level, kind, with_group, false, false) ? 1 : 0;
}

// The summon kind and level of a draw from the depth table.
void depth_table_entry(int d, int* kind, int* level) {
    constexpr int kinds[25] = {11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 17, 17, 18,
                               18, 16, 16, 31, 32, 32, 21, 21, 22, 22, 39, 39};
    *level = current_depth;
    // The draw is 0..25 plus a twentieth of the depth, so this branch grows likelier further down:
    // one draw in 26 at depth 0, four in 26 at depth 60, where the level becomes 60 * 3 / 2 + 5 =
    // 95.
    if (d >= 25) {
        *kind = 0;
        *level = current_depth * 3 / 2 + 5;
        return;
    }
    *kind = kinds[d];
    // The last two table slots use the same kind and level as summon_strong_group, whatever the
    // depth.
    if (*kind == 39) *level = 100;
}

// One pass of the curse chain. A strong summons deep down sets the flag and
// ends the pass, and with it the run.
void curse_chain_pass(bool* paralysed, int* summoned, int* next_drained_stat) {
    const int drawn = draw(34);
    // The first step of the chain each draw enters at.
    static constexpr int entry_of_draw[34] = {5,  5,  5,  6,  6,  6,  7,  7,  7,  8,  8,  8,  9,  9,  9,  5, 5,
                                              7,  9,  9,  10, 10, 10, 11, 12, 13, 13, 1,  1,  2,  2,  3, 3, 4};
    int step = entry_of_draw[drawn];
    for (;;) {
        // Tested on every step, not just on entry, because the tally may come from the caller, an
        // earlier pass or this one. A draw of 29 enters at step 2, but with one summon counted it
        // runs step 4 instead and carries on from there to 5.
        if (step <= 3 && *summoned) step = 4;
        switch (step) {
        case 1:
            show_message("地面が揺れた...");
            shake_area(player_row, player_col, 5 + draw(10), 0);
            break;
        case 2:
            show_message("純粋な魔力の次元への扉が開いた！");
            blast_area(player_row, player_col, 20);
            cast_projection(1, 3, player_row, player_col, roll_dice(10, 5), effect_type_named("GF_MANA"),
                            curse_blast_flags);
            break;
        case 3:
            show_message("周囲の空間が歪んだ！");
            // The jump comes before the summoning, which reads the player's position afresh, so
            // monsters gather around the new grid. They are tried for 12 times in 13.
            random_teleport_player(roll_dice(10, 10));
            if (draw(13) != 0) *summoned += summon_by_depth_table();
            break;
        case 4:
            show_message("エネルギーのうねりを感じた！");
            surge_of_energy();
            if (draw(7) == 0)
                cast_projection(1, 7, player_row, player_col, 50, effect_type_named("GF_KILL_WALL"),
                                curse_blast_flags);
            break;
        case 5: rouse_monsters(0); break;
        case 6: *summoned += summon_by_depth_table(); break;
        case 7: *summoned += summon_near_player(current_depth, 0, true); break;
        case 8:
            show_message("生命力が体から吸い取られた気がする！");
            // Integer division: 1600 points lose 100, and fewer than 16 lose none.
            remove_player_exp(player.exp / 16);
            break;
        case 9:
            // A player already held is not held for longer; the chain may still move on to step
            // 10.
            if (*paralysed) break;
            if (player.free_action && draw(100) + 1 < player.skill_save) break;
            show_message("彫像になった気分だ！");
            // Adds a single turn with free action and 1..13 without it. Only free action earns the
            // saving throw above, so without it the paralysis is certain.
            change_paralysis_timer(player.timed_paralyzed + 1 + (player.free_action ? 0 : draw(13)));
            *paralysed = true;
            break;
        case 10: drain_stat_with_message(draw(6)); break;
        case 11:
            show_message("ほえ？私は誰？ここで何してる？");
            forget_map_and_lore();
            break;
        case 12:
            if (current_depth > 65 && !*paralysed) {
                *summoned += summon_strong_group(-1, player_row, player_col);
                *paralysed = true;
                return;
            }
            break;
        case 13:
            // Each remaining stat once, and again while a coin falls so;
            // the index runs on, so this happens once a call.
            for (; *next_drained_stat < stat_count; ++*next_drained_stat) {
                // The first drain is certain and each further one has an even chance, so a stat is
                // drained twice on average, with no upper limit.
                do {
                    drain_stat_with_message(*next_drained_stat);
                } while (draw(2) == 0);
            }
            break;
        }
        // Step 13 has no successor, so it ends the pass without a draw.
        if (step >= 13 || draw(6) != 0) return;
        ++step;
    }
}

}  // namespace

void chaos_volley() {
    const int type = chaos_types[draw(30)];
    const bool beam = draw(4) == 0;
    // Eight directions come up one time in six, the great ball in 5 of 18 and the aimed shot in 5
    // of 9. Only the last asks for a direction, and leaving that question drops the volley.
    if (draw(6) == 0) {
        for (int direction = 1; direction <= 9; ++direction) {
            if (direction == 5) continue;
            if (beam) fire_aimed_effect(type, direction, 75, volley_beam_flags);
            else cast_ball_at(type, direction, 75, 2, volley_ball_flags);
        }
        return;
    }
    if (draw(3) == 0) {
        cast_projection(0, 8, player_row, player_col, 300, type, volley_ball_flags);
        return;
    }
    int direction = 0;
    if (!ask_aim_direction(&direction)) return;
    if (beam) fire_aimed_effect(type, direction, 150, volley_beam_flags);
    else cast_ball_at(type, direction, 150, player.level / 35 + 3, volley_ball_flags);
}

bool random_curse_effects(bool already_paralysed, int* summoned) {
    bool paralysed = already_paralysed;
    int next_drained_stat = 0;
    // The body runs before the test, so a caller passing true still gets one pass, and exactly
    // one.
    do {
        curse_chain_pass(&paralysed, summoned, &next_drained_stat);
    } while (draw(3) == 0 && !paralysed);
    return paralysed;
}

void surge_of_energy() {
    int row, col;
    // Melting a single way grows rarer with level: 69 draws of 81 at level 1, 69 of 130 at level
    // 50. What is left over splits into 70 percent small quakes and 30 percent several beams.
    if (draw(player.level + 80) + 1 < 70) {
        if (pick_surge_grid(&row, &col)) melt_walls_towards(row, col);
        return;
    }
    if (draw(100) + 1 > 30) {
        shake_area(player_row, player_col, 1, 0);
        return;
    }
    // The picks are bounded: with no grid near the player but its own
    // there is nothing to aim at.
    for (int beams = roll_dice(5, 3); beams > 0; --beams) {
        if (pick_surge_grid(&row, &col) && (row != player_row || col != player_col)) melt_walls_towards(row, col);
    }
}

int summon_by_depth_table() {
    // The bound is drawn again before every try; a try that finds no room
    // still counts, so a full level ends the loop.
    int tries = 0, summoned = 0;
    // The bound is 1..9 near the surface, so one try is certain, a second follows 8 times in 9 and
    // a third then 7 in 9. At depth 80 it is 3..11.
    while (tries < draw(9) + current_depth / 40 + 1) {
        ++tries;
        int kind, level;
        depth_table_entry(draw(26) + current_depth / 20, &kind, &level);
        // Adds 1 for a call that worked, however many monsters its group brought.
        summoned += summon_near_player(level, kind, true);
    }
    return summoned;
}

int summon_strong_group(int summoner, int row, int col) {
    // An index below 1, such as the curse's -1, is not looked up; a null source leaves both flags
    // false and the arrivals hostile.
    const monster_record* source = summoner >= 1 ? live_monster(summoner) : nullptr;
    const bool friendly = source && (source->status & status_friendly);
    const bool pet = source && (source->status & status_pet);
    int done = 0;
    // The number of calls is fixed here once: 1..6 at depth 0, 3..8 at depth 100.
    for (int calls = draw(6) + current_depth / 50 + 1; calls > 0; --calls) {
        if (summon_kind_near(summoner, row, col, 100, 39, false, friendly, pet)) ++done;
    }
    return done;
}
