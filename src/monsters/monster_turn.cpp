/*
 * Runs one monster's whole turn through take_one_monster_turn. The early steps (flicker, sleep,
 * timed states, breeding, spells) can each end the turn; after them a short list of directions is
 * tried until the monster steps, fights or is held by a door. turn_marks carries what happened
 * from the helpers to the end, where it becomes view and light updates and race lore. The helpers
 * write straight to the shared cave grid, monster list, object list and player flags. Blows, runes
 * and spells may remove the monster midway, so its race number is kept and compared before its
 * record is used again.
 */
#include "monsters/monster_turn.h"

#include <algorithm>
#include <cstring>

#include "data/info_records.h"
#include "data/maxima.h"
#include "effects/effect_types.h"
#include "effects/projection.h"
#include "foundation/files.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "monsters/monster_death.h"
#include "monsters/monster_fights.h"
#include "monsters/monster_list.h"
#include "monsters/monster_loot.h"
#include "monsters/monster_melee.h"
#include "monsters/monster_movement.h"
#include "monsters/monster_names.h"
#include "monsters/monster_placement.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_record.h"
#include "monsters/monster_runner.h"
#include "monsters/monster_spells_at_monsters.h"
#include "monsters/monster_spells_at_player.h"
#include "monsters/monster_visibility.h"
#include "monsters/race_choice.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "objects/object_classes.h"
#include "objects/object_flags.h"
#include "objects/object_list.h"
#include "objects/object_names.h"
#include "objects/object_record.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/disturbance.h"
#include "world/grid_directions.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

namespace {

constexpr race_flag quantum = race_flag_named("QUANTUM");
constexpr race_flag never_blow = race_flag_named("NEVER_BLOW");
constexpr race_flag never_move = race_flag_named("NEVER_MOVE");
constexpr race_flag rand_25 = race_flag_named("RAND_25");
constexpr race_flag rand_50 = race_flag_named("RAND_50");
constexpr race_flag can_speak = race_flag_named("CAN_SPEAK");
constexpr race_flag open_door = race_flag_named("OPEN_DOOR");
constexpr race_flag bash_door = race_flag_named("BASH_DOOR");
constexpr race_flag pass_wall = race_flag_named("PASS_WALL");
constexpr race_flag kill_wall = race_flag_named("KILL_WALL");
constexpr race_flag move_body = race_flag_named("MOVE_BODY");
constexpr race_flag kill_body = race_flag_named("KILL_BODY");
constexpr race_flag take_item = race_flag_named("TAKE_ITEM");
constexpr race_flag kill_item = race_flag_named("KILL_ITEM");
constexpr race_flag stupid = race_flag_named("STUPID");
constexpr race_flag has_lite_1 = race_flag_named("HAS_LITE_1");
constexpr race_flag has_lite_2 = race_flag_named("HAS_LITE_2");
// HAS_LITE_1, SELF_LITE_1, HAS_LITE_2 and SELF_LITE_2.
constexpr uint32_t carries_light = 0xF00;
// carries_light is tested straight against flags7, so the build must stop if these flags move to
// another word or to other bits.
static_assert(has_lite_1.word == 7 && has_lite_1.mask == 0x100 && race_flag_named("SELF_LITE_2").mask == 0x800);

// Once breeder_count reaches this, breeds refuses before it counts neighbours or draws a number.
constexpr int breeder_limit = 100;
constexpr uint32_t player_ball_flags = 0x78;

// A random direction stands in the list as 5.
constexpr int random_step = 5;

// Stops at 255 rather than wrapping to 0, which would wipe out what the player has learned.
void count_up(uint8_t& counter) {
    if (counter < UINT8_MAX) ++counter;
}

void redraw_health_if_tracked(int index) {
    if (player.health_tracked_monster == index) player.redraw_flags |= redraw_monster_health;
}

// Lore comes only from what the player could watch, so an unseen monster teaches nothing.
void learn_if_visible(const monster_record& monster, race_info& race, race_flag flag) {
    if (monster.visible) learn_race_flag(race, flag);
}

// The sum is formed in int and then held to the range of the 16-bit field: 32700 + 100 is stored
// as 32767 instead of wrapping to a negative energy.
void add_energy(monster_record& monster, int gain) {
    monster.energy = static_cast<int16_t>(std::clamp(monster.energy + gain, INT16_MIN + 0, INT16_MAX + 0));
}

// "%^s..." with the monster's name, when the player notices it; whether
// it was shown.
bool say_if_seen(const monster_record& monster, const char* format) {
    if (!monster_is_seen(monster)) return false;
    char name[monster_name_size];
    describe_monster_name(name, monster, 0);
    show_message_fmt(format, name);
    return true;
}

// A timed state that falls by a draw of 1 .. level / 10 + 1 each turn.
void recover_by_level(uint8_t& counter, const race_info& race, const monster_record& monster, const char* message) {
    if (counter == 0) return;
    const int d = static_cast<int>(random_below(race.level / 10 + 1)) + 1;
    // A draw equal to the counter ends the state as well, so the subtraction leaves at least 1 and
    // the unsigned counter cannot wrap.
    if (counter > d) {
        counter = static_cast<uint8_t>(counter - d);
        return;
    }
    counter = 0;
    say_if_seen(monster, message);
}

// A timed state that falls by one each turn.
void count_down(uint8_t& counter, int index, const monster_record& monster, const char* message) {
    // The test for 0 comes first: decrementing an idle counter would wrap it to 255 and start the
    // state afresh.
    if (counter == 0 || --counter != 0) return;
    if (say_if_seen(monster, message)) redraw_health_if_tracked(index);
}

// Fills only the first four slots. The caller starts from a zeroed list and a 0 ends the walk, so
// a purely random turn makes at most four tries.
void preset_random(direction_list& list) {
    for (int i = 0; i < 4; ++i) list[i] = random_step;
}

// Drops the player's memory of the old feature along with the feature itself. Anything that
// depends on grid_memorised, such as a message about the rune, must therefore be decided before
// the call. Drawing is left to the caller.
void change_grid_to_floor(int row, int col) {
    grid_cell& grid = cave_rows[row][col];
    grid.cell_info &= ~grid_memorised;
    grid.cell_feature = feature_floor;
}

void remember_and_redraw(int row, int col) {
    remember_seen_grid(row, col);
    redraw_grid(row, col);
}

// What one turn did, and the lore it taught.
struct turn_marks {
    // did_move is cleared for each direction tried, while the other marks last for the whole turn.
    // did_turn means the turn is spent even if the monster stayed where it was, as after blows or
    // at a stubborn door.
    bool did_turn = false;
    bool did_move = false;
    bool did_view = false;
    bool did_open_door = false;
    bool did_bash_door = false;
    bool did_take_item = false;
    bool did_kill_item = false;
    bool did_move_body = false;
    bool did_pass_wall = false;
    bool did_kill_wall = false;
};

// Step 1: a quantum monster skips half its turns and may vanish. True
// when the turn ends.
bool quantum_flicker(int index, monster_record& monster, const race_info& race) {
    if (!race_has(race, quantum)) return false;
    if (random_below(2) == 0) return true;
    // The chance to vanish depends on the list index: index 5 gives one in 15, index 250 one in
    // 60. Questors flicker but do not vanish.
    if (random_below(index % 100 + 10) != 0 || race_has(race, race_questor)) return false;
    // Worked out before the death is handled, since the record may be cleared by then. The message
    // is for a pet lost out of sight, which say_if_seen passes over in silence.
    const bool sad = (monster.status & status_pet) && !monster.visible;
    say_if_seen(monster, "%sは消え去った！");
    const int race_index = monster.race;
    handle_monster_death(index, false);
    // An exploding death may have removed it already.
    if (monster.race == race_index) remove_monster_by_index(index);
    if (sad) show_message("少しの間悲しい気分になった。");
    return true;
}

// Step 2: the noise of the player may lighten or end the monster's sleep.
// True when it sleeps on.
bool still_asleep(int index, monster_record& monster, race_info& race) {
    if (monster.sleep == 0) return false;
    // Noise is compared with the cube of the draw. With a player_noise of 1000000, draws 0 to 100
    // pass, about one turn in ten; nightmare mode halves the draw, so 0 to 201 pass, about one in
    // five. The largest cube, 1023 * 1023 * 1023, still fits 32 bits.
    uint32_t d = player.aggravates ? 0 : random_below(1024);
    if (ironman_nightmare) d /= 2;
    if (d * d * d <= player_noise) {
        int reduce;
        if (player.aggravates) {
            // Taking off the whole remaining sleep makes the test below fail, so an aggravating
            // player wakes the monster in one go.
            reduce = monster.sleep;
        } else {
            // A stored distance of 0 counts as next to the player.
            reduce = monster.distance < 50 ? 100 / std::max<int>(monster.distance, 1) : 1;
        }
        if (monster.sleep > reduce) {
            monster.sleep = static_cast<int16_t>(monster.sleep - reduce);
            if (monster.visible) count_up(race.ignore_seen);
        } else {
            monster.sleep = 0;
            // Only the two HAS_LITE flags count here, unlike carries_light, which covers the
            // SELF_LITE pair too.
            if (race_has(race, has_lite_1) || race_has(race, has_lite_2))
                player.update_flags |= update_monster_light;
            if (monster.visible) {
                char name[monster_name_size];
                describe_monster_name(name, monster, 0);
                show_message_fmt("%^sが目を覚ました。", name);
                redraw_health_if_tracked(index);
                count_up(race.wake_seen);
            }
        }
    }
    // A monster that woke just now gives false and goes on to act in this same turn.
    return monster.sleep != 0;
}

// Steps 3 to 9: the timed states wear off. True when the monster is too
// stunned to act.
bool timed_states_end_turn(int index, monster_record& monster, const race_info& race) {
    if (monster.stunned) {
        // A draw of 0 to 749 above the level squared takes off one point; otherwise the whole stun
        // goes. At level 10 that is full recovery on 101 draws of 750, and from level 28 (784) it
        // is certain.
        const int d = static_cast<int>(random_below(750)) > race.level * race.level ? 1 : monster.stunned;
        if (monster.stunned > d) {
            monster.stunned = static_cast<uint8_t>(monster.stunned - d);
        } else {
            monster.stunned = 0;
            say_if_seen(monster, "%^sは朦朧状態から立ち直った。");
        }
        // Leaving here also holds back the timers below: confusion, haste, slowness and fear do
        // not run down while the stun lasts. A monster that has just recovered carries on.
        if (monster.stunned) return true;
    }
    recover_by_level(monster.confused, race, monster, "%^sは混乱から立ち直った。");
    // Written out instead of using count_down because in ironman_velnokar the end of
    // invulnerability also grants energy, whether or not the player sees it.
    if (monster.invulnerable && --monster.invulnerable == 0) {
        if (ironman_velnokar) add_energy(monster, random_normal(100, 25));
        if (say_if_seen(monster, "%^sはもう無敵でない。")) redraw_health_if_tracked(index);
    }
    count_down(monster.fast, index, monster, "%^sはもう加速されていない。");
    count_down(monster.slow, index, monster, "%^sはもう減速されていない。");
    if ((monster.status & (status_pet | status_friendly)) && player.aggravates) {
        char name[monster_name_size];
        describe_monster_name(name, monster, 0);
        show_message_fmt("%^sは突然敵にまわった！", name);
        // Both loyalty bits go at once, so the later steps of this same turn already treat the
        // monster as an enemy, spells at the player included.
        monster.status = (monster.status & ~(status_pet | status_friendly)) | status_angered;
    }
    recover_by_level(monster.afraid, race, monster, "%^sは勇気を取り戻した。");
    return false;
}

// Step 10: a breeder with room about it may bud a child beside it. True
// when it did, which ends the turn.
bool breeds(monster_record& monster, race_info& race) {
    if (!race_has(race, race_multiply) || breeder_count >= breeder_limit) return false;
    // The count takes in the breeder's own grid, so k is normally at least 1 and the limit of 4
    // means three neighbours. A lone breeder buds one turn in 8, with one neighbour one in 16,
    // with two one in 24.
    int k = 0;
    for (int y = monster.row - 1; y <= monster.row + 1; ++y)
        for (int x = monster.column - 1; x <= monster.column + 1; ++x)
            if (grid_in_level(y, x) && cave_rows[y][x].cell_monster != 0) ++k;
    if (k >= 4 || random_below(8 * std::max(k, 1)) != 0) return false;
    int y, x;
    if (!find_free_grid_near(&y, &x, monster.row, monster.column, 1)) return false;
    if (!put_monster_at(y, x, monster.race, false, (monster.status & status_friendly) != 0,
                        (monster.status & status_pet) != 0))
        return false;
    // put_monster_at is given the loyalty but not the clone mark, so that is added afterwards.
    // last_placed_monster must be read before anything else is placed.
    if (monster.status & status_clone) monster_list[last_placed_monster].status |= status_clone;
    if (monster.visible) {
        learn_race_flag(race, race_multiply);
        play_sound(sound_multiply);
    }
    return true;
}

// Step 11: a speaking monster in the player's view says a line of its own.
void speak(int race_index, const monster_record& monster, const race_info& race) {
    if (!speak_unique || !race_has(race, can_speak) || random_below(8) != 0) return;
    if (!(cave_rows[monster.row][monster.column].cell_info & grid_in_view)) return;
    // An unseen speaker keeps this placeholder, so the line is heard without giving the name away.
    char name[monster_name_size] = "それ";
    if (monster.visible) describe_monster_name(name, monster, 0);
    // Fear is tested first, so a frightened friendly monster draws from the fear file.
    const char* file = monster.afraid                        ? "monfear_j.txt"
                       : (monster.status & status_friendly) ? "monfrien_j.txt"
                                                             : "monspeak_j.txt";
    char line[1024];
    // The line is shown only on a result of 0; any other result leaves the monster silent.
    if (pick_random_text_line(file, race_index, line, sizeof line) == 0) show_message_fmt("%^s%s", name, line);
}

// Step 13: the directions to try. False when the monster stays put, which
// ends its turn.
bool choose_directions(int index, monster_record& monster, race_info& race, direction_list& list) {
    if (monster.confused) {
        preset_random(list);
        return true;
    }
    // A race with both flags may draw three times, since a failed draw falls through to the next
    // test. It picks its way on purpose only with 0.25 * 0.5 * 0.75, about 9 turns in 100. Only
    // the flags behind the draw that succeeded are learned.
    if (race_has(race, rand_50) && race_has(race, rand_25) && random_below(100) < 75) {
        learn_if_visible(monster, race, rand_50);
        learn_if_visible(monster, race, rand_25);
        preset_random(list);
        return true;
    }
    if (race_has(race, rand_50) && random_below(100) < 50) {
        learn_if_visible(monster, race, rand_50);
        preset_random(list);
        return true;
    }
    if (race_has(race, rand_25) && random_below(100) < 25) {
        learn_if_visible(monster, race, rand_25);
        preset_random(list);
        return true;
    }
    // Adjacent to the player a rooted monster chooses as any other, to attack.
    if (race_has(race, never_move) && monster.distance > 1) {
        // The random steps are not taken: the main loop refuses them for a rooted race, and that
        // refusal is where the player can learn the flag.
        preset_random(list);
        return true;
    }
    if (monster.status & status_pet) {
        const int p = player.pet_follow_distance;
        // A negative setting means keep away. With p = -5 a pet at distance 3 is avoiding; at
        // distance 8 it counts as distant, so one of the two holds at every distance. With p = 5
        // only distances above 5 count.
        const bool avoid = p < 0 && monster.distance <= -p;
        const bool distant = !avoid && monster.distance > p;
        preset_random(list);
        if (!seek_enemy_directions(monster, list) && (avoid || distant || monster.distance > 10)) {
            // A pet told to seek enemies still comes back within ten grids.
            const int16_t kept = player.pet_follow_distance;
            // The cap is in force only while choose_move_directions runs. The player's own setting
            // must be put back straight after, or the pet command would be changed for good.
            if (kept > 10) player.pet_follow_distance = 10;
            choose_move_directions(index, list);
            player.pet_follow_distance = kept;
        }
        return true;
    }
    if (monster.status & status_friendly) {
        preset_random(list);
        // The random steps set above stand when no enemy directions are found.
        seek_enemy_directions(monster, list);
        return true;
    }
    // In simple_monsters mode a monster without a chosen way still enters the main loop, which
    // ends at the first 0 in its list.
    return choose_move_directions(index, list) || simple_monsters();
}

// Step 14.4: a closed, locked, jammed or secret door in the way. Sets the
// marks; did_move only when the monster bashed it open and steps in.
void handle_door(monster_record& monster, const race_info& race, int y, int x, turn_marks& marks) {
    grid_cell& grid = cave_rows[y][x];
    const int f = grid.cell_feature;
    const bool allowed = !(monster.status & status_pet) || player.pets_open_doors;
    // A monster of fewer than 10 hit points draws from a range of one: 0.
    const int strength = monster.hit_points / 10;
    bool may_bash = true;
    // Set before any attempt: a door that holds still costs the monster its turn, and the main
    // loop tries no other direction.
    marks.did_turn = true;
    if (race_has(race, open_door) && allowed) {
        if (f == feature_closed_door || f == feature_secret_door) {
            marks.did_open_door = true;
            may_bash = false;
        } else if (f >= feature_locked_door_first && f <= feature_locked_door_last) {
            // The low three bits of the feature are the lock's power. With 120 hit points the draw
            // is 0 to 11, so a power of 3 yields on 8 draws of 12. Success only turns the door
            // into a plain closed one; opening it takes another turn.
            if (static_cast<int>(random_below(strength)) > (f & 7)) {
                grid.cell_feature = feature_closed_door;
                remember_and_redraw(y, x);
                return;
            }
        }
    }
    // Reached for jammed doors, for locks that were not picked and for races that cannot open
    // doors. The roll is the same as for a lock.
    if (may_bash && race_has(race, bash_door) && allowed && static_cast<int>(random_below(strength)) > (f & 7)) {
        show_message("ドアを叩き開ける音がした！");
        if (disturb_minor) interrupt_player_activity(false);
        marks.did_bash_door = true;
        // Lets the main loop carry on with the step in this same turn, whereas a door merely
        // opened is entered on a later one.
        marks.did_move = true;
    }
    if (!marks.did_open_door && !marks.did_bash_door) return;
    grid.cell_feature = marks.did_bash_door && random_below(100) < 50 ? feature_broken_door : feature_open_door;
    remember_and_redraw(y, x);
    if (player_sees_grid(y, x)) marks.did_view = true;
}

// Step 14.6: a rune under the step. False when it holds the monster back.
// The explosive rune may kill the monster itself, seen by the caller.
bool passes_rune(const race_info& race, int y, int x) {
    grid_cell& grid = cave_rows[y][x];
    if (grid.cell_feature == feature_protection_rune) {
        // The draw is 1 to 550 and must fall below the level. A level 50 monster breaks the rune
        // on 49 draws of 550, about one try in eleven.
        if (static_cast<int>(random_below(550)) + 1 >= race.level) return false;
        // Asked before change_grid_to_floor, which clears the memorised bit.
        if (grid.cell_info & grid_memorised) show_message("守りのルーンが壊れた！");
        change_grid_to_floor(y, x);
        remember_and_redraw(y, x);
        return true;
    }
    if (grid.cell_feature == feature_explosive_rune) {
        // The same test on 1 to 99: level 50 gets through on 49 draws of 99, and level 100 or more
        // every time.
        if (static_cast<int>(random_below(99)) + 1 >= race.level) return false;
        if (grid.cell_info & grid_memorised) {
            // The rune goes off only when it is memorised and the player stands on it. Elsewhere
            // it is removed, with a message if the player knew of it.
            if (y == player_row && x == player_col) {
                show_message("ルーンが爆発した！");
                // For a level 40 player this is twice 7d7 + 20, from 54 to 138.
                const int damage = 2 * (roll_dice(7, 7) + player.level / 2);
                cast_projection(0, 2, y, x, damage, effect_type_named("GF_MANA"), player_ball_flags);
            } else {
                show_message("爆発のルーンは解除された。");
            }
        }
        change_grid_to_floor(y, x);
        redraw_grid(y, x);
    }
    return true;
}

// Step 14.15: what a monster does with the objects where it now stands.
void handle_objects_at(int index, monster_record& monster, const race_info& race, int y, int x,
                       turn_marks& marks) {
    const bool pet = (monster.status & status_pet) != 0;
    if (!race_has(race, take_item) && !race_has(race, kill_item)) return;
    if (pet && !player.pets_pick_up_items) return;
    struct slay_kind {
        object_flag slay;
        race_flag kind;
    };
    // Only the mask of each kind is used, and it is tested against flags3 alone, so a new row must
    // name a race flag of that word.
    static constexpr slay_kind slays[] = {
        {object_flag_named("KILL_DRAGON"), race_flag_named("DRAGON")},
        {object_flag_named("SLAY_DRAGON"), race_flag_named("DRAGON")},
        {object_flag_named("SLAY_TROLL"), race_flag_named("TROLL")},
        {object_flag_named("SLAY_GIANT"), race_flag_named("GIANT")},
        {object_flag_named("SLAY_ORC"), race_flag_named("ORC")},
        {object_flag_named("SLAY_DEMON"), race_flag_named("DEMON")},
        {object_flag_named("SLAY_UNDEAD"), race_flag_named("UNDEAD")},
        {object_flag_named("SLAY_ANIMAL"), race_flag_named("ANIMAL")},
        {object_flag_named("SLAY_HUMAN"), race_flag_named("HUMAN")},
        {object_flag_named("SLAY_EVIL"), race_flag_named("EVIL")},
    };
    const bool sees_grid = player_sees_grid(y, x);
    // The pile changes under the loop: its next link is taken first, and a
    // pile never has more links than the list has records.
    int next = 0;
    for (int o = cave_rows[y][x].cell_object, steps = 0; o > 0 && o < object_list_capacity &&
                                                          steps < object_list_capacity;
         o = next, ++steps) {
        object_record& object = object_list[o];
        next = object.next_object;
        // Statues, corpses and gold lie where they are.
        if (object.tval == tval_statue || object.tval == tval_corpse || object.tval == tval_gold) continue;
        uint32_t words[3];
        collect_object_flags(&object, &words[0], &words[1], &words[2]);
        uint32_t slain = 0;
        for (const slay_kind& s : slays)
            if (has_object_flag(words, s.slay)) slain |= s.kind.mask;
        char object_name[object_name_size];
        describe_object(object_name, &object, 0);
        char name[monster_name_size];
        describe_monster_name(name, monster, 0x04);

        // Objects with name1 or random_name set, and those that slay the monster's own kind, stay
        // on the floor. A stupid taker still makes the attempt, and that is enough to mark
        // TAKE_ITEM for the lore.
        if (object.name1 != 0 || object.random_name != 0 || (slain & race.flags3)) {
            if (race_has(race, take_item) && race_has(race, stupid)) {
                marks.did_take_item = true;
                if (monster.visible && sees_grid)
                    show_message_fmt("%^sは%sを拾おうとしたが、だめだった。", name, object_name);
            }
        } else if (race_has(race, take_item)) {
            marks.did_take_item = true;
            if (sees_grid) show_message_fmt("%^sが%sを拾った。", name, object_name);
            // The monster's load is a copy: the floor record is freed first, so
            // that a full list still has the record the copy needs.
            const object_record taken = object;
            // From here on the object reference names a freed record, so only the copy and the
            // names built earlier may be used.
            remove_object_by_index(o);
            give_object_to_monster(index, &taken);
        } else if (!pet) {
            // A race with both flags takes rather than destroys, and a pet never destroys.
            marks.did_kill_item = true;
            if (sees_grid) show_message_fmt("%^sが%sを破壊した。", name, object_name);
            remove_object_by_index(o);
        }
    }
}

// Step 14.13: the monster steps onto the grid, trading places with a
// monster it pushes past.
void step_onto(int index, monster_record& monster, int y, int x) {
    const int old_row = monster.row, old_col = monster.column;
    grid_cell& target = cave_rows[y][x];
    const int other = target.cell_monster;
    // With nobody in the way this writes 0 and so empties the old grid; otherwise it completes the
    // swap.
    cave_rows[old_row][old_col].cell_monster = static_cast<int16_t>(other);
    target.cell_monster = static_cast<int16_t>(index);
    if (monster_record* pushed = live_monster(other)) {
        // The pushed monster's position must match the grid before its view is refreshed. Being
        // shoved also wakes it.
        pushed->row = static_cast<uint8_t>(old_row);
        pushed->column = static_cast<uint8_t>(old_col);
        refresh_monster_view(other, true);
        pushed->sleep = 0;
        const race_info* pushed_race = race_entry(pushed->race);
        if (pushed_race && (pushed_race->flags7 & carries_light)) player.update_flags |= update_monster_light;
    }
    monster.row = static_cast<uint8_t>(y);
    monster.column = static_cast<uint8_t>(x);
    refresh_monster_view(index, true);
    redraw_grid(old_row, old_col);
    redraw_grid(y, x);
}

// The monster at the index is still the one whose turn this is: its own
// rune, an aura or its own spell may have killed it.
bool still_here(int index, int race_index) { return monster_list[index].race == race_index; }

}  // namespace

// With ignore_unview off, being visible is enough. With it on, the player must also see the
// monster's grid, which silences messages about monsters known only in other ways.
bool monster_is_seen(const monster_record& monster) {
    return monster.visible && (!ignore_unview || player_sees_grid(monster.row, monster.column));
}

void take_one_monster_turn(int index) {
    monster_record* live = live_monster(index);
    if (!live) return;
    monster_record& monster = *live;
    // Copied now because a removed monster's record may change; still_here compares the record
    // with this value.
    const int race_index = monster.race;
    race_info* race_pointer = race_entry(race_index);
    if (!race_pointer) return;
    race_info& race = *race_pointer;

    if (quantum_flicker(index, monster, race)) return;
    if (still_asleep(index, monster, race)) return;
    if (timed_states_end_turn(index, monster, race)) return;
    if (breeds(monster, race)) return;
    speak(race_index, monster, race);
    if (cast_live_monster_spell_at_player(index, monster, race)) return;
    if (cast_live_monster_spell_at_monster(index, monster, race)) return;

    direction_list list{};
    if (!choose_directions(index, monster, race, list)) return;

    turn_marks marks;
    for (int i = 0; i < direction_list_size && list[i] != 0; ++i) {
        int d = list[i];
        // Each random slot is drawn when its turn comes, so the same direction may come up twice.
        if (d == random_step) d = random_directions[random_below(8)];
        const int y = monster.row + direction_dy[d], x = monster.column + direction_dx[d];
        marks.did_move = false;
        if (!grid_in_level(y, x)) continue;
        grid_cell& grid = cave_rows[y][x];
        const bool player_there = y == player_row && x == player_col;

        // The player's grid and occupied grids pass even when wall-like, so a target standing in
        // rock can still be attacked. The tests further down settle whether the monster may really
        // enter.
        if (!wall_like(grid.cell_feature) || grid.cell_feature == feature_trees || player_there ||
            grid.cell_monster != 0) {
            marks.did_move = true;
        } else if (grid.cell_feature >= feature_permanent_first) {
            // Permanent rock holds everyone back.
        } else if (race_has(race, pass_wall)) {
            // Tested before KILL_WALL, so a race with both flags leaves the wall whole. Either
            // flag also comes before the door case, so such a monster does not stop to open doors.
            marks.did_move = true;
            marks.did_pass_wall = true;
        } else if (race_has(race, kill_wall)) {
            marks.did_move = true;
            marks.did_kill_wall = true;
            if (random_below(20) == 0) show_message("ギシギシいう音が聞こえる。");
            change_grid_to_floor(y, x);
            remember_and_redraw(y, x);
            if (grid.cell_info & grid_in_view) marks.did_view = true;
        } else if (grid.cell_feature >= feature_closed_door && grid.cell_feature <= feature_secret_door) {
            handle_door(monster, race, y, x, marks);
        }

        // A race that never strikes blows ignores runes altogether and leaves them in place.
        if (marks.did_move && !race_has(race, never_blow) &&
            (grid.cell_feature == feature_protection_rune || grid.cell_feature == feature_explosive_rune)) {
            marks.did_move = passes_rune(race, y, x);
            if (!still_here(index, race_index)) return;
        }
        // Nightmare mode's barrier is never entered, even to reach the player.
        if (grid.cell_feature == feature_floor_like_unrevealed) marks.did_move = false;

        if (marks.did_move && player_there) {
            marks.did_move = false;
            if (race_has(race, never_blow)) {
                learn_if_visible(monster, race, never_blow);
            } else {
                // Only a real attack spends the turn. A race that cannot strike falls through with
                // did_turn unset and tries its next direction.
                monster_blows_on_player(index);
                marks.did_turn = true;
                if (!still_here(index, race_index)) return;
            }
        }
        if (marks.did_move && grid.cell_feature >= feature_vault_special_first &&
            grid.cell_feature <= feature_no_new_monster && !marks.did_turn && !race_has(race, race_can_fly))
            marks.did_move = false;

        if (marks.did_move && grid.cell_monster != 0) {
            marks.did_move = false;
            monster_record* in_way = live_monster(grid.cell_monster);
            // A grid naming no live monster is not stepped on either.
            if (!in_way) continue;
            monster_record& other = *in_way;
            const race_info* other_race = race_entry(other.race);
            // The powers are weighed only for a race that tramples: few do.
            const auto stronger = [&] {
                // The product is taken in 64 bits: level 100 with 50000000 experience gives
                // 5000000000, too much for 32.
                const int64_t other_power = other_race ? int64_t(other_race->level) * other_race->exp : 0;
                return int64_t(race.level) * race.exp > other_power;
            };
            if ((race_has(race, kill_body) && stronger() && !wall_like(grid.cell_feature)) ||
                (other_race && monster_races_hostile(monster, race, other, *other_race)) || monster.confused) {
                if (race_has(race, kill_body)) learn_race_flag(race, kill_body);
                // A true result ends the turn at once, without the updates and lore below.
                // Otherwise the next direction is tried.
                if (other.race != 0 && other.hit_points >= 0 && monster_blows_on_monster(index, grid.cell_monster))
                    return;
            } else if (race_has(race, move_body) && other_race && race.exp > other_race->exp &&
                       !wall_like(grid.cell_feature) &&
                       !wall_like(cave_rows[monster.row][monster.column].cell_feature)) {
                marks.did_move = true;
                marks.did_move_body = true;
            }
        }

        if (marks.did_move && !race_suits_terrain(grid.cell_feature, race_index)) marks.did_move = false;
        // Tested this late so that a rooted monster could already strike the player or a monster
        // in its way; only the step itself is refused.
        if (marks.did_move && race_has(race, never_move)) {
            marks.did_move = false;
            learn_if_visible(monster, race, never_move);
        }

        if (marks.did_move) {
            marks.did_turn = true;
            step_onto(index, monster, y, x);
            if (monster.visible && (disturb_move || ((monster.state & state_in_view) && disturb_near)) &&
                (!(monster.status & (status_pet | status_friendly)) || disturb_pets))
                interrupt_player_activity(false);
            handle_objects_at(index, monster, race, y, x, marks);
            break;
        }
        // Covers a turn spent without a step, by blows or at a door.
        if (marks.did_turn) break;
    }

    // A monster that got nowhere tries a spell instead.
    if (!marks.did_turn && !marks.did_move && !monster.afraid && !simple_monsters()) {
        // If the first try does not cast, a second follows. At a frequency of 20 at least one of
        // the two draws passes 36 times in 100. A cast on the second try returns at once, while
        // after the first the monster must still be there for the updates below.
        if (!cast_live_monster_spell_at_player(index, monster, race)) {
            if (cast_live_monster_spell_at_player(index, monster, race)) return;
        } else if (!still_here(index, race_index)) {
            return;
        }
    }

    // A wall dug away or a door opened in sight changes what the player sees, so everything that
    // depends on sight lines is worked out again.
    if (marks.did_view)
        player.update_flags |= update_view | update_light | update_monster_light | update_monsters | update_flow;
    if (marks.did_move && (race.flags7 & carries_light)) player.update_flags |= update_monster_light;
    if (monster.visible) {
        const struct {
            bool did;
            race_flag flag;
        } lessons[] = {
            {marks.did_open_door, open_door}, {marks.did_bash_door, bash_door}, {marks.did_take_item, take_item},
            {marks.did_kill_item, kill_item}, {marks.did_move_body, move_body}, {marks.did_pass_wall, pass_wall},
            {marks.did_kill_wall, kill_wall},
        };
        for (const auto& lesson : lessons)
            if (lesson.did) learn_race_flag(race, lesson.flag);
    }
    // A frightened monster that could neither move nor act is cornered: its fear ends at once,
    // whatever was left of the timer, and it can fight from its next turn.
    if (!marks.did_turn && !marks.did_move && monster.afraid) {
        monster.afraid = 0;
        if (say_if_seen(monster, "%^sは戦いを決意した！")) redraw_health_if_tracked(index);
    }
}
