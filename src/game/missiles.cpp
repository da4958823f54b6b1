/*
 * Carries one missile from the player's hand to where it comes to rest, whether shot or thrown.
 * fire_missile and throw_object copy one item of the stack, work out reach and chance, ask for a
 * direction, take the item away and run the flight grid by grid. A monster met is rolled against,
 * and the damage passes through slays, a critical and invulnerability before it is dealt. The
 * missile then drops near the end of its flight, stays in a surviving monster, or is used up.
 * projection_range is shared state: it holds the reach while the player aims and is 0 again on
 * each way out.
 */
#include "game/missiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "data/info_records.h"
#include "data/maxima.h"
#include "effects/object_spells.h"
#include "effects/projection_path.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"
#include "game/item_use.h"
#include "game/melee.h"
#include "game/player_action.h"
#include "game/targeting.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_names.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "monsters/summoning.h"
#include "objects/item_prompt.h"
#include "objects/item_tester.h"
#include "objects/object_classes.h"
#include "objects/object_flags.h"
#include "objects/object_list.h"
#include "objects/object_names.h"
#include "objects/object_placement.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "player/adjustment_tables.h"
#include "player/hit_points.h"
#include "player/launcher_numbers.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "player/timed_states.h"
#include "world/cave_grid.h"
#include "world/grid_directions.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"

namespace {

constexpr uint8_t ego_piercing_launcher = 85; // ignores armour now and then
constexpr uint8_t ego_mighty_launcher = 86;   // extra damage now and then
constexpr uint8_t ego_backbiting_ammo = 95;   // turns on the archer
constexpr uint8_t artifact_roaring_arrow = 100;
constexpr uint8_t artifact_dragon_bow = 98;
constexpr int16_t race_bow_and_arrow_foe = 137;
// Farther than a throw can fly, so along a plain direction the reach, a wall or a monster ends the
// throw before the aim point does.
constexpr int aim_distance = 99;

constexpr object_flag flag_throw = object_flag_named("THROW");
constexpr object_flag flag_kill_dragon = object_flag_named("KILL_DRAGON");

constexpr race_flag race_demon = race_flag_named("DEMON");
constexpr race_flag race_undead = race_flag_named("UNDEAD");
constexpr race_flag race_nonliving = race_flag_named("NONLIVING");

bool throwing_weapon(const object_record& object) {
    uint32_t words[3] = {};
    collect_object_flags(&object, &words[0], &words[1], &words[2]);
    return has_object_flag(words, flag_throw);
}

bool is_ammunition(int tval) { return tval == tval_shot || tval == tval_arrow || tval == tval_bolt; }

// Null when the race table is not loaded or the index lies outside 1 to race_info_count - 1. Both
// fire_missile and throw_object then treat the hit as a miss.
race_info* race_of(const monster_record& monster) {
    if (!race_info_array || monster.race <= 0 || monster.race >= race_info_count) return nullptr;
    return &race_info_array[monster.race];
}

// The race's armour where the monster stands: cover helps it, deep water
// hinders it.
int armour_at_grid(const race_info& race, uint8_t feature, int cover_divisor) {
    // With a race armour of 40, trees give 40 + 4 + 5 = 49 against a shot (divisor 10) and 40 + 8
    // + 5 = 53 against a throw (divisor 5); deep water leaves 30.
    int armour = race.armour;
    if (feature == feature_rubble || feature == feature_trees) armour += race.armour / cover_divisor + 5;
    else if (feature == feature_deep_water) armour -= race.armour / 4;
    return armour;
}

// The note that damage_monster gets for a kill: demons, the undead and the nonliving are defeated
// rather than said to die.
const char* death_text(const race_info& race) {
    return race_has(race, race_demon) || race_has(race, race_undead) || race_has(race, race_nonliving) ? "を倒した。"
                                                                                                          : "は死んだ。";
}

// The grid far along the direction, or the target for direction 5.
void aim_point(int direction, int* ty, int* tx) {
    *ty = player_row + aim_distance * direction_dy[direction];
    *tx = player_col + aim_distance * direction_dx[direction];
    // Without a valid target, direction 5 keeps the point computed from the direction tables.
    if (direction == 5 && target_is_valid()) {
        *ty = target_row;
        *tx = target_column;
    }
}

// Where a flight ended: the last grid, the one before, how many steps, the
// monster met and whether a wall stopped it.
struct flight_end {
    // Both pairs of coordinates start at the player's grid, so a flight of no steps ends there. A
    // wall that stops the flight is not entered: row and column stay on the grid before it. A
    // monster index of 0 means that none was met.
    int row, column;
    int previous_row, previous_column;
    int steps;
    int monster;
    bool hit_wall;
};

// Walks the line from the player towards the aim point, drawing as it goes. The caller must
// already have taken the item from its stack, since nothing here touches the pack.
flight_end fly(const object_record& missile, int ty, int tx, int range) {
    flight_end end{player_row, player_col, player_row, player_col, 0, 0, false};
    // The delay grows with the cube of the option: a factor of 4 gives 64 milliseconds a grid.
    const int delay = base_delay_factor * base_delay_factor * base_delay_factor;
    // The test comes before the step, so a range of 10 allows 11 grids. That is why both callers
    // set projection_range to range + 1 while aiming.
    while (end.steps <= range) {
        if (end.row == ty && end.column == tx) break;
        int ny = end.row, nx = end.column;
        extend_line_point(&ny, &nx, player_row, player_col, ty, tx);
        if (!grid_in_level(ny, nx)) {
            end.hit_wall = true;
            break;
        }
        const grid_cell& cell = cave_rows[ny][nx];
        // A wall-like grid that holds a monster is still entered, so that a creature inside a wall
        // can be hit. The flight can therefore end on a grid where no object may lie, which land
        // has to handle.
        if (wall_like(cell.cell_feature) && !cell.cell_monster) {
            end.hit_wall = true;
            break;
        }
        ++end.steps;
        draw_missile_step(&missile, ny, nx, delay);
        end.previous_row = end.row;
        end.previous_column = end.column;
        end.row = ny;
        end.column = nx;
        if (live_monster(cell.cell_monster)) {
            end.monster = cell.cell_monster;
            break;
        }
    }
    return end;
}

// Brings the missile to the floor. When the flight ended on a wall-like grid, the grid before it
// is used instead; fly keeps that one up to date at each step.
void land(const object_record& missile, const flight_end& end, int breakage) {
    int row = end.row, column = end.column;
    if (wall_like(cave_rows[row][column].cell_feature)) {
        row = end.previous_row;
        column = end.previous_column;
    }
    drop_object_near_grid(&missile, breakage, row, column);
}

// What a surviving monster shows after a hit.
void after_hit(monster_record& monster, int index, int damage, bool fear, bool provoke) {
    say_monster_pain(index, damage);
    // An ally is provoked only by real damage. A thrown potion passes false for provoke, because
    // throw_object settles that after the potion has shattered.
    if (provoke && damage > 0 && (monster.status & (status_pet | status_friendly))) provoke_ally(monster);
    if (fear && monster.visible) {
        char name[monster_name_size];
        describe_monster_name(name, monster, 0);
        play_sound(sound_flee);
        show_message_fmt("%^sは恐怖して逃げ出した！", name);
    }
}

// The artifact missile that survived in a monster is carried by it; true
// when it stuck (or vanished for want of a slot).
bool stick_in_monster(const object_record& missile, monster_record& monster) {
    // Ordinary missiles return false and are left for the caller to land. With true the caller
    // must not land the missile as well, or the artifact would exist twice.
    if (!missile.name1) return false;
    char object_name[object_name_size];
    describe_object(object_name, &missile, 8);
    const int16_t slot = claim_object_slot();
    if (slot <= 0) {
        show_message_fmt("%sはどこかへ行った。", object_name);
        // With no free slot the artifact is lost, so its created mark is cleared and it no longer
        // counts as existing.
        if (artifact_info_array && missile.name1 < artifact_info_count) artifact_info_array[missile.name1].created = 0;
        return true;
    }
    object_record& held = object_list[slot];
    held = missile;
    held.marks &= mark_handled;
    held.row = 0;
    held.column = 0;
    // The holder index comes from pointer subtraction, so the monster passed in must be the
    // element of monster_list itself and not a copy.
    held.holder = static_cast<int16_t>(&monster - monster_list);
    // The new object goes to the head of the monster's list. The old head has to be saved as its
    // successor before first_object is overwritten, or the rest of what the monster carries would
    // be lost.
    held.next_object = static_cast<uint16_t>(monster.first_object);
    monster.first_object = slot;
    return true;
}

// Called before damage_monster, so the hit points shown are those before the blow. The format must
// take two integers, the damage first.
void wizard_damage_note(int damage, const monster_record& monster, const char* format) {
    if (wizard_mode) show_message_fmt(format, damage, monster.hit_points);
}

} // namespace

bool test_missile_hit(int chance, int armour, bool visible) {
    if (random_below(100) < 5) return true;
    if (chance <= 0) return false;
    if (!visible) chance /= 2;
    // With chance 100 and armour 60 the roll of 0 to 99 must reach 45, which 55 of 100 do. Against
    // an unseen target the chance is 50, and just 5 of 50 rolls reach it.
    return static_cast<int>(random_below(chance)) >= armour * 3 / 4;
}

int missile_breakage_chance(const object_record* object) {
    // An archer of level 1 gets 0 / 7 + 4 = 4, so shots and bolts break at 6 percent and arrows at
    // 12, against 10 and 20 for other classes. From level 43 on the term is at least 10 and the
    // chance is zero or below.
    const int archer = player.class_ == class_archer ? (player.level - 1) / 7 + 4 : 0;
    switch (object->tval) {
    case 2: case 3: case tval_potion: case tval_flask: case tval_food: return 100;
    case 1: case tval_light: case 70: return 50;
    case tval_spike: case tval_wand: return 25;
    case tval_shot: case tval_bolt: return 10 - archer;
    case tval_arrow: return 2 * (10 - archer);
    default: return 10;
    }
}

// Makes two separate rolls: the first decides whether there is a critical, the second how strong
// it is. Bonus is the extra for a sleeping monster in view; fire_missile passes chance without it,
// because both are added together here. A throw passes 0.
int missile_critical(const object_record* object, int chance, int bonus, int damage, const monster_record& monster,
                     bool visible) {
    char name[object_name_size];
    char target[monster_name_size];
    describe_object(name, object, 8);
    describe_monster_name(target, monster, 0);
    if (!visible) show_message_fmt("%sが敵を捕捉した。", name);
    // Weight 10, level 20, chance 100 and no bonus give 10 + 240 = 250, so 250 of the 5000 rolls,
    // or 5 percent, are criticals.
    const int i = object->wgt + (player.level + chance + bonus) * 2;
    if (static_cast<int>(random_below(5000)) + 1 <= i) {
        if (bonus && visible) show_message("モンスターを乱暴に目覚めさせた！");
        // With weight 10 and chance 100 the largest k is 10 + 99 + 499 + 2 = 610, so the strongest
        // class needs a heavier missile or a higher chance. Damage of 20 becomes 45, 50 or 75 in
        // the three classes.
        const int k = object->wgt + static_cast<int>(random_below(chance + bonus)) +
                      static_cast<int>(random_below(500)) + 2;
        const char* message;
        if (k < 500) {
            message = "%sが%sを直撃した。";
            damage = 2 * damage + 5;
        } else if (k < 1000) {
            const bool sharp = object->tval == tval_spike || object->tval == tval_arrow || object->tval == tval_bolt ||
                               object->tval == tval_polearm || object->tval == tval_sword;
            message = sharp ? "%sが%sに突き刺さった。" : "%sが%sに食い込んだ。";
            damage = 2 * damage + 10;
        } else {
            message = "%sが%sを貫通した！";
            damage = 3 * damage + 15;
        }
        if (visible) show_message_fmt(message, name, target);
    } else if (visible) {
        show_message_fmt("%sが%sに命中した。", name, target);
    }
    play_sound(sound_shoot_hit);
    return damage;
}

int missile_slay_damage(monster_record& monster, const object_record* ammunition, int damage) {
    if (!race_of(monster) || !is_ammunition(ammunition->tval)) return damage;
    uint32_t words[3] = {};
    collect_object_flags(ammunition, &words[0], &words[1], &words[2]);
    // Multipliers are in tenths, with 10 meaning no slay. Those of the ammunition and the launcher
    // do not add up or multiply; the largest wins. Damage 30 with a best multiplier of 17 gives
    // 51.
    int multiplier = best_slay_multiplier(words, monster, slay_ammunition);
    // The dragon-slaying pair against its foe strikes five times as hard.
    if (has_object_flag(words, flag_kill_dragon) && ammunition->name1 == artifact_roaring_arrow &&
        pack_objects[slot_bow].name1 == artifact_dragon_bow && monster.race == race_bow_and_arrow_foe) {
        // A flag set holding this one flag asks whether it applies to the monster at all. A result
        // above 10 means that it does; 30, for example, would become 150, fifteen times the
        // damage.
        uint32_t kill_dragon[3] = {};
        kill_dragon[flag_kill_dragon.word] = flag_kill_dragon.mask;
        const int kill = best_slay_multiplier(kill_dragon, monster, slay_ammunition);
        if (kill > 10) multiplier = std::max(multiplier, 5 * kill);
    }
    // The launcher is read from the bow slot, not handed in, so these slays are those of the
    // wielded bow whatever launcher a caller of fire_missile passed.
    const object_record& launcher = pack_objects[slot_bow];
    if (launcher.kind && launcher.tval == tval_bow) {
        uint32_t bow[3] = {};
        collect_object_flags(&launcher, &bow[0], &bow[1], &bow[2]);
        multiplier = std::max(multiplier, best_slay_multiplier(bow, monster, slay_launcher));
    }
    return damage * multiplier / 10;
}

void draw_missile_step(const object_record* object, int row, int column, int delay) {
    if (grid_in_panel(row, column) && player_sees_grid(row, column) && kind_info_array && object->kind > 0 &&
        object->kind < kind_info_count) {
        const kind_info* kind = &kind_info_array[object->kind];
        // A flavoured kind is drawn with the glyph of the kind its flavour number points to.
        if (kind->flavour > 0 && kind->flavour < kind_info_count) kind = &kind_info_array[kind->flavour];
        draw_glyph_at_grid(kind->display_attr, kind->display_char, row, column);
        move_cursor_to_grid(row, column);
        // The first refresh puts the glyph on the screen before the wait. The grid is then redrawn
        // and refreshed again, so the missile leaves no trail.
        term_refresh();
        if (delay > 0) term_send_request(hook_delay, delay);
        redraw_grid(row, column);
        term_refresh();
        return;
    }
    // The wait also happens on grids the player cannot see, so a flight keeps its pace when it
    // passes out of view.
    if (delay > 0) term_send_request(hook_delay, delay);
}

bool fire_missile(int item, const object_record* launcher) {
    object_record* object = object_of_item(item);
    if (!object || !launcher) return false;
    // The copy is made before the item is taken, because the stack may be gone afterwards. From
    // here on the missile is this single item.
    object_record missile = *object;
    missile.number = 1;

    // One shot in 16 has the effect; the same odds hold for the extra damage below. Ignoring
    // armour later means dividing it by 3, not setting it to zero.
    bool ignore_armour = launcher->name2 == ego_piercing_launcher && random_below(16) == 0;
    const bool extra_damage = launcher->name2 == ego_mighty_launcher && random_below(16) == 0;

    const int base = roll_dice(missile.dice, missile.sides) + launcher->to_d + missile.to_d;
    int chance = player.skill_shoot + (launcher->to_h + missile.to_h + player.bow_to_h) * 3;
    energy_used = static_cast<int16_t>(launcher_shot_energy(launcher->sval));
    const int multiplier = launcher_multiplier(launcher->sval) + (player.extra_might ? 1 : 0);
    // Might is a percentage: a multiplier of 3 and a strength entry of 128 give 300. A base of 20
    // then deals 60 before slays, and the range is 300 / 40 + 10 = 17. One more multiplier from
    // extra might makes that 80 and 20.
    const int might = multiplier * (strength_shot_entry(player.stat_ind[stat_str]) - 28);
    const int damage = might * base / 100;
    const int range = might / 40 + 10;

    projection_range = static_cast<int16_t>(range + 1);
    int direction = 0;
    if (!ask_aim_direction(&direction)) {
        projection_range = 0;
        energy_used = 0;
        return false;
    }
    int ty, tx;
    aim_point(direction, &ty, &tx);
    projection_range = 0;
    // A shot at the player's own grid is called off here, while the item is still on its stack and
    // the energy can be given back.
    if (ty == player_row && tx == player_col) {
        energy_used = 0;
        return false;
    }
    // A character without a whole shot still shoots at the rate of one.
    const int shots = player.shots_per_turn > 0 ? player.shots_per_turn : 100;
    // 200 shots per turn halve the energy of the shot, and 50 double it.
    energy_used = static_cast<int16_t>(energy_used * 100 / shots);

    if (missile.name1 == artifact_roaring_arrow && random_below(3) != 0) {
        char roaring[object_name_size];
        describe_object(roaring, &missile, 9);
        show_message_fmt("%sはうなりをあげて飛んだ！", roaring);
        ignore_armour = true;
    }

    take_one_item(item, false);
    play_sound(sound_shoot);

    // This shot ends at the archer: the item is already taken and the energy stays spent, but
    // there is no flight and nothing lands. It still returns true, since a shot was made.
    if (missile.name2 == ego_backbiting_ammo) {
        show_message("矢が空中で反転してあなたに当たった！");
        const int hurt = roll_dice(4 * might, missile.sides);
        damage_player(hurt, "陰口の矢");
        change_cut_amount(player.cut_amount + static_cast<int32_t>(random_below(3 * hurt)) + 1);
        return true;
    }
    apply_pending_screen_work();

    const flight_end end = fly(missile, ty, tx, range);
    int breakage = 0;
    if (monster_record* monster = live_monster(end.monster)) {
        race_info* race = race_of(*monster);
        const bool visible = monster->visible != 0;
        // Each grid flown costs one point of chance, for the hit and for the critical alike.
        chance -= end.steps;
        // At level 30 a sleeping monster in view gives 30 / 5 + 5 = 11 more chance.
        const int bonus = monster->sleep && visible ? player.level / 5 + 5 : 0;
        int armour = race ? armour_at_grid(*race, cave_rows[end.row][end.column].cell_feature, 10) : 0;
        if (ignore_armour) armour /= 3;
        if (race && test_missile_hit(chance + bonus, armour, visible)) {
            const char* note = death_text(*race);
            if (visible) track_monster(end.monster);
            // The order matters, as the critical works on the slain damage and the flat 15 comes
            // after both. Damage 60 with a multiplier of 17 is 102, an ordinary critical makes it
            // 209, and the extra damage 224.
            int d = missile_slay_damage(*monster, &missile, damage);
            d = missile_critical(&missile, chance, bonus, d, *monster, visible);
            if (extra_damage) d += 15;
            d = std::max(d, 0);
            if (monster->invulnerable) d = damage_past_invulnerability(d);
            wizard_damage_note(d, *monster, "%d/%d のダメージを与えた。");
            bool fear = false;
            // True means that the monster died. Its record must not be used after that, so pain,
            // fear and sticking are handled for a survivor only.
            if (!damage_monster(end.monster, d, &fear, note)) {
                if (missile.name1) {
                    char object_name[object_name_size];
                    char monster_name[monster_name_size];
                    describe_object(object_name, &missile, 8);
                    describe_monster_name(monster_name, *monster, 0);
                    show_message_fmt("%sは%sに突き刺さった！", object_name, monster_name);
                }
                after_hit(*monster, end.monster, d, fear, true);
                if (ironman_velnokar) {
                    monster->hurt_by_row = player_row;
                    monster->hurt_by_column = player_col;
                }
                if (stick_in_monster(missile, *monster)) return true;
            }
        }
        // Breakage is set whether the roll hit or missed. A missile that met no monster keeps 0.
        breakage = missile_breakage_chance(&missile);
    }
    land(missile, end, breakage);
    return true;
}

void fire_command() {
    const object_record& launcher = pack_objects[slot_bow];
    if (!launcher.kind) {
        show_message("射撃用の武器を持っていない。");
        return;
    }
    // Set before the prompt, so that the choice is limited to the launcher's ammunition.
    item_tester_tval = player.ammo_tval;
    int item = 0;
    if (!choose_object_prompt(&item, "どれを撃ちますか? ", "発射されるアイテムがありません。",
                              choose_from_pack | choose_from_floor))
        return;
    fire_missile(item, &launcher);
}

void throw_object(int item) {
    object_record* object = object_of_item(item);
    if (!object) return;
    // A cursed item cannot be thrown while it is worn; from the pack or the floor it can.
    if (item >= equipment_first_slot && (object->ident & ident_cursed)) {
        show_message("ふーむ、どうやら呪われているようだ。");
        return;
    }
    object_record missile = *object;
    missile.number = 1;
    if ((object->tval == tval_wand || object->tval == tval_rod) && object->number > 0) {
        // Integer division rounds the share down: of 3 wands with 10 charges, the thrown one gets
        // 3 and 7 stay on the stack. A single wand takes all of its charges along.
        const int32_t share = object->pval / object->number;
        missile.pval = share;
        if (object->number > 1) object->pval -= share;
        if (object->tval == tval_rod && object->timeout) {
            missile.timeout = std::min<int32_t>(share, object->timeout);
            if (object->number > 1) object->timeout -= missile.timeout;
        }
    }
    const bool thrown_weapon = throwing_weapon(missile);
    // Light things count as weight 10, and throwing weapons as half their weight. With a strength
    // value of 30, weight 100 gives 50 * 10 / 100 = 5 grids and a throwing weapon of that weight
    // 10, which is also the cap.
    int weight = std::max<int>(missile.wgt, 10);
    if (thrown_weapon) weight /= 2;
    const int range =
        std::min((adjustment_row(player.stat_ind[stat_str]).str_blow + 20) * 10 / std::max(weight, 1), 10);
    int chance = player.skill_throw + (player.bow_to_h + (thrown_weapon ? missile.to_h : 0)) * 3;

    projection_range = static_cast<int16_t>(range + 1);
    int direction = 0;
    if (!ask_aim_direction(&direction)) {
        projection_range = 0;
        return;
    }
    int ty, tx;
    aim_point(direction, &ty, &tx);
    projection_range = 0;

    // Unlike a shot, a throw at the player's own grid is not refused: the flight ends after no
    // steps and the item comes down there.
    take_one_item(item, false);
    energy_used = 100;
    apply_pending_screen_work();

    const flight_end end = fly(missile, ty, tx, range);
    int breakage = 0;
    bool reached = false;
    if (monster_record* monster = live_monster(end.monster)) {
        reached = true;
        race_info* race = race_of(*monster);
        const bool visible = monster->visible != 0;
        const int armour = race ? armour_at_grid(*race, cave_rows[end.row][end.column].cell_feature, 5) : 0;
        // A throwing weapon loses no accuracy with distance.
        if (!thrown_weapon) chance -= end.steps;
        if (race && test_missile_hit(chance, armour, visible)) {
            const char* note = death_text(*race);
            if (visible) track_monster(end.monster);
            int d = apply_slay_multiplier(&missile, *monster, roll_dice(missile.dice, missile.sides));
            d = missile_critical(&missile, chance, 0, d, *monster, visible);
            d += std::abs(missile.to_d);
            // The factor of 4 covers dice, slay, critical and the item's own plus, but not the
            // player's bonus. A result of 12 with a plus of 3 and a player bonus of 5 gives 15 * 4
            // + 5 = 65.
            if (thrown_weapon) d = d * 4 + player.total_to_d;
            d = std::max(d, 0);
            if (monster->invulnerable) d = damage_past_invulnerability(d);
            wizard_damage_note(d, *monster, "%d/%dのダメージを与えた。");
            bool fear = false;
            if (!damage_monster(end.monster, d, &fear, note))
                after_hit(*monster, end.monster, d, fear, missile.tval != tval_potion);
        }
        breakage = missile_breakage_chance(&missile);
    }

    // In the arena a figurine is just a thrown object. Elsewhere its pval names the race to
    // summon, and it is spent whether or not anything appears. A cursed one passes false for the
    // last argument and brings a warning when the summoning works.
    if (missile.tval == tval_figurine && !player.in_arena) {
        const bool cursed = (missile.ident & ident_cursed) != 0;
        breakage = 100;
        if (!summon_race_near(end.row, end.column, missile.pval, false, false, !cursed))
            show_message("人形は捻じ曲がり砕け散ってしまった！");
        else if (cursed)
            show_message("これはあまり良くない気がする。");
    }

    if (missile.tval == tval_potion) {
        // Reaching a monster is enough to shatter the potion, even if the hit roll failed. On open
        // ground with nothing in the way it lands whole.
        if (reached || end.hit_wall || static_cast<int>(random_below(100)) + 1 < breakage) {
            char name[object_name_size];
            describe_object(name, &missile, 8);
            show_message_fmt("%sは砕け散った！", name);
            if (shattered_potion_effect(0, end.row, end.column, missile.kind)) {
                // The monster is looked up again because the potion's effect may have killed or
                // moved the one that was there. An ally still on the grid turns angry.
                monster_record* there = live_monster(cave_rows[end.row][end.column].cell_monster);
                if (there && !there->invulnerable && (there->status & (status_pet | status_friendly))) {
                    char monster_name[monster_name_size];
                    describe_monster_name(monster_name, *there, 0);
                    show_message_fmt("%sは怒った！", monster_name);
                    there->status &= ~(status_pet | status_friendly);
                    there->status |= status_angered;
                }
            }
            // A shattered potion leaves nothing to drop, so landing is skipped.
            return;
        }
        breakage = 0;
    }
    land(missile, end, breakage);
    player.redraw_flags |= redraw_equipment_glyphs;
}

void throw_command() {
    int item = 0;
    if (!choose_object_prompt(&item, "どのアイテムを投げますか? ", "投げるアイテムがない。",
                              choose_from_equipment | choose_from_pack | choose_from_floor))
        return;
    throw_object(item);
}
