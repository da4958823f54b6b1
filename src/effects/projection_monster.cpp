/*
 * Works out what one projection does to the monster standing on one grid, and reports whether the
 * player noticed. The entry function at the end gathers the target into a monster_hit and scales
 * the damage by distance. The rule for the effect type then rewrites the harm, the note and the
 * wished side effects in that record. Side effects are carried out next, while the harm can still
 * be compared with the hit points, and the harm itself is dealt last, by one path for monster
 * casters and another for the player. A rule that returns skipped ends the call before the later
 * steps, so the monster is neither harmed there nor counted.
 */
#include "effects/projection_monster.h"

#include <algorithm>

#include "data/info_records.h"
#include "effects/effect_types.h"
#include "effects/element_damage.h"
#include "effects/mass_effects.h"
#include "effects/projection.h"
#include "effects/teleportation.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "game/melee.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_death.h"
#include "monsters/monster_list.h"
#include "monsters/monster_names.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_record.h"
#include "monsters/monster_runner.h"
#include "monsters/monster_turn.h"
#include "monsters/monster_visibility.h"
#include "monsters/quest_progress.h"
#include "monsters/race_flags.h"
#include "monsters/summoning.h"
#include "objects/info_entries.h"
#include "objects/object_classes.h"
#include "objects/object_kinds.h"
#include "objects/object_placement.h"
#include "player/adjustment_tables.h"
#include "player/hit_points.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_stats.h"
#include "player/timed_states.h"
#include "town/quest_levels.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"

namespace {

// These are constants worked out during compilation, so testing a flag in the rules costs no
// search by name.
constexpr race_flag f_stupid = race_flag_named("STUPID");
constexpr race_flag f_empty_mind = race_flag_named("EMPTY_MIND");
constexpr race_flag f_weird_mind = race_flag_named("WEIRD_MIND");
constexpr race_flag f_orc = race_flag_named("ORC");
constexpr race_flag f_demon = race_flag_named("DEMON");
constexpr race_flag f_undead = race_flag_named("UNDEAD");
constexpr race_flag f_animal = race_flag_named("ANIMAL");
constexpr race_flag f_nonliving = race_flag_named("NONLIVING");
constexpr race_flag f_hurt_lite = race_flag_named("HURT_LITE");
constexpr race_flag f_hurt_rock = race_flag_named("HURT_ROCK");
constexpr race_flag f_im_acid = race_flag_named("IM_ACID");
constexpr race_flag f_im_elec = race_flag_named("IM_ELEC");
constexpr race_flag f_im_fire = race_flag_named("IM_FIRE");
constexpr race_flag f_im_cold = race_flag_named("IM_COLD");
constexpr race_flag f_im_pois = race_flag_named("IM_POIS");
constexpr race_flag f_res_tele = race_flag_named("RES_TELE");
constexpr race_flag f_res_neth = race_flag_named("RES_NETH");
constexpr race_flag f_res_wate = race_flag_named("RES_WATE");
constexpr race_flag f_res_plas = race_flag_named("RES_PLAS");
// The nexus resistance: its name-table entry is a filler.
constexpr race_flag f_res_nexus = {3, 0x2000000};
constexpr race_flag f_res_dise = race_flag_named("RES_DISE");
constexpr race_flag f_no_fear = race_flag_named("NO_FEAR");
constexpr race_flag f_no_conf = race_flag_named("NO_CONF");
constexpr race_flag f_no_sleep = race_flag_named("NO_SLEEP");
constexpr race_flag f_br_lite = race_flag_named("BR_LITE");
constexpr race_flag f_br_dark = race_flag_named("BR_DARK");
constexpr race_flag f_br_conf = race_flag_named("BR_CONF");
constexpr race_flag f_br_soun = race_flag_named("BR_SOUN");
constexpr race_flag f_br_chao = race_flag_named("BR_CHAO");
constexpr race_flag f_br_time = race_flag_named("BR_TIME");
constexpr race_flag f_br_iner = race_flag_named("BR_INER");
constexpr race_flag f_br_grav = race_flag_named("BR_GRAV");
constexpr race_flag f_br_shar = race_flag_named("BR_SHAR");
constexpr race_flag f_br_wall = race_flag_named("BR_WALL");

// A death this close to the player is told or heard.
constexpr int known_distance = 20;
// Timed states of a monster go no higher.
constexpr int state_cap = 200;

// The stack of mushy food a softened stone creature leaves.
constexpr int softened_food_sval = 36;

// The notes hold no name. The hurting functions print the monster's name and then the note, so
// each text starts with the particle that follows a name.
constexpr const char* resists = "には耐性がある。";
constexpr const char* resists_strongly = "には耐性がある！";
constexpr const char* resists_much = "にはかなり耐性がある！";
constexpr const char* resists_some = "はいくらか耐性を示した。";
constexpr const char* immune = "には完全な耐性がある。";
constexpr const char* unaffected = "には効果がなかった！";
constexpr const char* unaffected_quietly = "には効果がなかった。";
constexpr const char* badly_hurt = "はひどい痛手を受けた。";
constexpr const char* falls_asleep = "は眠り込んでしまった！";
constexpr const char* slowed = "の動きが遅くなった。";
constexpr const char* shudders = "は身震いした。";
constexpr const char* dissolves = "はドロドロに溶けた！";
constexpr const char* cringes = "は光に身をすくめた！";
constexpr const char* shrivels = "は光を受けてしぼんでしまった！";
constexpr const char* mind_destroyed = "の精神は崩壊し、肉体は抜け殻となった。";
// Unlike the notes above, this is a whole format with its own slot for the name. It goes straight
// to show_message_fmt and must not be stored in h.note.
constexpr const char* mind_strikes_back = "%^sの堕落した精神は攻撃を跳ね返した！";

// Draws from 0 to n - 1, so below(100) + 1 is a roll of 1 to 100 and below(4) == 0 is one chance
// in four.
int below(int n) { return static_cast<int>(random_below(n)); }

// One call's working state: the target, what the player sees of it, and
// the side effects the type asks for.
struct monster_hit {
    // Index, record and race belong together: a polymorph replaces all three, so none of them may
    // be kept in a local across apply_side_effects.
    int index;
    monster_record* monster;
    race_info* race;
    bool seen;
    // Becomes the return value of the whole call. It starts equal to seen; rules clear it when
    // nothing visible happens, and a side effect that takes hold sets it again for a seen monster.
    bool noticed;
    // Set when stun, confusion or fear was given, so that an ally is provoked even by a projection
    // that did no damage.
    bool changed;
    int r;
    // The harm still to be dealt. Rules that only cause a state read their amounts from it first
    // and then set it to 0.
    int d;
    // Wishes, not results: 0 means none. Polymorph is a plain switch, the others are amounts.
    // Later checks can still refuse them, and at most one of polymorph, teleport, stun and
    // confusion is carried out.
    int polymorph, teleport, stun, confusion, fear, sleep;
    // Null means that the rule had nothing special to say; the hurting functions then fall back on
    // a message about the monster's pain.
    const char* note;
    // Takes the place of note once the harm exceeds the hit points, and is what the player's path
    // hands to damage_monster.
    const char* death_note;
    char name[monster_name_size];
};

bool has(const monster_hit& h, race_flag flag) { return race_has(*h.race, flag); }

// The player learns the flag when the monster is seen.
void lore(monster_hit& h, race_flag flag) {
    if (h.seen) learn_race_flag(*h.race, flag);
}

// d x n / (7..12): the share that a resistance lets through.
int resisted(int d, int n) { return d * n / (below(6) + 7); }

// A resistance row: the share, the note and, when named, the lore.
void resist(monster_hit& h, int n, const char* note) {
    // For 60 damage, n = 3 gives 180 divided by 7 to 12, which leaves 15 to 25; n = 2 leaves 10 to
    // 17.
    h.d = resisted(h.d, n);
    h.note = note;
}

// The race level against the damage: a high-level race shrugs off a weak
// effect.
bool level_save(const monster_hit& h) { return h.race->level > below(std::max(1, h.d - 10)) + 11; }

// A status type that finds the monster proof: told, and not noticed.
void proof_against(monster_hit& h) {
    // The harm is left as it is. Callers whose type must not hurt a proof monster set h.d to 0
    // themselves.
    h.note = unaffected;
    h.noticed = false;
}

// Repeated hits add up as 50, 100, 150 and then stay at 200. Only the first one sets the note;
// afterwards the note of the rule stands.
void add_slowness(monster_hit& h) {
    if (!h.monster->slow) h.note = slowed;
    h.monster->slow = static_cast<uint8_t>(std::min(h.monster->slow + 50, state_cap));
}

// Dice of the player's level against the damage, the stun of gravity,
// telekinesis and the plain stun.
int level_dice_stun(int d) {
    // At player level 27 this is 2 + 3 = 5 dice of d sides, plus 1. The cap is applied to the
    // unsigned roll before it is narrowed to int, so a huge roll ends as 200 and not as a negative
    // number.
    return static_cast<int>(std::min<uint32_t>(roll_dice_wide(player.level / 10 + 3, d) + 1, state_cap));
}

// Adding r before dividing by r + 1 rounds up, so distance never brings the amount down to 0. With
// base 11 and spread 15 it is 11 to 25 at r = 0, and 4 to 9 at r = 2.
int fall_off_amount(int base, int spread, int r) { return (below(spread) + base + r) / (r + 1); }

// Called where a monster is woken, so that the light of a light-carrying race is worked out
// afresh.
void relight(const race_info& race) {
    if (race_carries_light(race)) player.update_flags |= update_monster_light;
}

// The three setters take the new total and not an increment, which is why the present value is
// added here.
void add_player_confusion(int amount) { change_confused_timer(player.timed_confused + amount); }
void add_player_stun(int amount) { change_stun_amount(player.stun_amount + amount); }
void add_player_fear(int amount) { change_fear_timer(player.timed_afraid + amount); }

// The cause of harm a mind that strikes back names.
void name_for_harm(char* out, const monster_record& monster) {
    describe_monster_name(out, monster, name_as_seen | name_no_pet_prefix);
}

// A demon or undead mind above half the player's level strikes back one
// time in two; true when it did.
bool mind_strikes_back_chance(const monster_hit& h) {
    return (has(h, f_demon) || has(h, f_undead)) && h.race->level > player.level / 2 && below(2) == 0;
}

// What a corrupted mind sends back at the player through a psychic blast.
void psychic_backlash(monster_hit& h) {
    show_message_fmt(mind_strikes_back, h.name);
    // A skill of 60 wins on rolls 0 to 59, thus 60 times in 100; a skill of 100 or more cannot
    // fail.
    if (below(100) < player.skill_save) {
        show_message("しかし効力を跳ね返した！");
    } else {
        char cause[monster_name_size];
        name_for_harm(cause, *h.monster);
        // The player takes the reduced harm: psi has already cut h.d to a third before calling
        // here.
        damage_player(h.d, cause);
        if (below(4) == 0) {
            switch (below(4)) {
            case 0: add_player_confusion(4 + below(h.d)); break;
            case 1: add_player_stun(1 + below(h.d)); break;
            case 2:
                if (has(h, f_no_fear)) h.note = unaffected_quietly;
                else add_player_fear(4 + below(h.d));
                break;
            default:
                if (!player.free_action) change_paralysis_timer(player.timed_paralyzed + 1 + below(h.d));
                break;
            }
        }
    }
    // The blast went back at the player or was thrown off, so the monster takes nothing. The zero
    // also makes psi skip its later roll for a state.
    h.d = 0;
}

// No mind, nothing for a mind attack to take hold of.
bool mind_is_empty(monster_hit& h) {
    // True tells the caller to end its rule at once, before any resistance or strike back is
    // rolled.
    if (!has(h, f_empty_mind)) return false;
    h.d = 0;
    h.note = "には完全な耐性がある！";
    lore(h, f_empty_mind);
    return true;
}

bool psi_resisted(const monster_hit& h) {
    // The three flags settle it without a roll. Otherwise 20 damage rolls 1 to 60 against the race
    // level, so a level 30 monster resists on 1 to 29, a little under half the time.
    return has(h, f_stupid) || has(h, f_weird_mind) || has(h, f_animal) || h.race->level > below(3 * h.d) + 1;
}

void psi(monster_hit& h) {
    h.death_note = mind_destroyed;
    // Sight is tested before the mind itself, so an unseen player teaches nothing about the
    // monster's empty mind and risks no strike back.
    if (!grids_in_sight(h.monster->row, h.monster->column, player_row, player_col)) {
        // Nothing reaches a mind that cannot see the player.
        h.d = 0;
        h.note = "はあなたが見えないので影響されない！";
        return;
    }
    if (mind_is_empty(h)) return;
    if (psi_resisted(h)) {
        h.d /= 3;
        h.note = resists;
        if (mind_strikes_back_chance(h)) psychic_backlash(h);
    }
    // Tests what is left after resistance and backlash. below must not be handed 0 here, and a
    // blast that was thrown back may not leave a state behind.
    if (h.d > 0 && below(4) == 0) {
        // With 40 damage left the amount runs from 4 to 43. A resisting monster can still get a
        // state, but from a third of the damage.
        const int amount = below(h.d) + 4;
        switch (below(4)) {
        case 0: h.confusion = amount; break;
        case 1: h.stun = amount; break;
        case 2: h.fear = amount; break;
        default:
            h.sleep = amount;
            // Replaces the note of resistance if there was one, as the sleep is the more important
            // news.
            h.note = falls_asleep;
            break;
        }
    }
}

void psi_drain(monster_hit& h) {
    h.death_note = mind_destroyed;
    if (mind_is_empty(h)) return;
    if (psi_resisted(h)) {
        h.d /= 3;
        h.note = resists;
        // A resisting mind never feeds the player: the rule ends here with a third of the harm, or
        // below with none after a strike back.
        if (!mind_strikes_back_chance(h)) return;
        show_message_fmt(mind_strikes_back, h.name);
        if (below(100) < player.skill_save) {
            show_message("あなたは効力を跳ね返した！");
        } else {
            show_message("超能力パワーを吸いとられた！");
            // Five dice of h.d sides, halved: with 10 left in h.d the player loses 2 to 25 mana,
            // and the next line stops the loss at 0.
            const int drained = static_cast<int>(roll_dice_wide(5, h.d) / 2);
            player.mana = static_cast<int16_t>(std::max(0, player.mana - drained));
            player.redraw_flags |= redraw_mana;
            player.window_flags |= window_spell_list;
            char cause[monster_name_size];
            name_for_harm(cause, *h.monster);
            damage_player(h.d, cause);
        }
        h.d = 0;
        return;
    }
    if (h.d > 0) {
        // Five dice of h.d sides, quartered: 40 damage yields 1 to 50 mana. The harm is not spent
        // by this and is still dealt to the monster afterwards.
        const int gain = static_cast<int>(roll_dice_wide(5, h.d) / 4);
        show_message_fmt("あなたは%sの苦痛を超能力パワーに変換した！", h.name);
        player.mana = static_cast<int16_t>(std::min<int>(player.max_mana, player.mana + gain));
        player.redraw_flags |= redraw_mana;
        player.window_flags |= window_spell_list;
    }
}

void domination(monster_hit& h) {
    if (h.monster->status & (status_pet | status_friendly)) return;
    // level_save rolls 11 up to the damage, so at 40 damage level 11 never saves, level 41 always
    // does. Damage of 10 or less pins the roll at 11, and then level 12 already saves. The flags
    // are tested first, so a monster they protect needs no roll.
    if (has(h, race_unique) || has(h, race_questor) || has(h, f_no_conf) || level_save(h)) {
        if (has(h, f_no_conf)) lore(h, f_no_conf);
        if (mind_strikes_back_chance(h)) {
            show_message_fmt(mind_strikes_back, h.name);
            if (below(100) < player.skill_save) {
                show_message("しかし効力を跳ね返した！");
            } else {
                switch (below(4)) {
                case 0: add_player_stun(h.d / 2); break;
                case 1: add_player_confusion(h.d / 2); break;
                default:
                    if (has(h, f_no_fear)) h.note = unaffected_quietly;
                    else add_player_fear(h.d);
                    break;
                }
            }
        } else {
            proof_against(h);
        }
    } else if (h.d > 29 && below(100) + 1 < h.d) {
        // Enslaving needs at least 30 damage and then a roll under it: 60 damage succeeds on 1 to
        // 59 of 100. A failed roll gives stun, confusion or fear instead.
        h.note = "があなたに隷属した。";
        check_quest_completion(*h.monster);
        h.monster->status |= status_pet;
    } else {
        switch (below(4)) {
        case 0: h.stun = h.d / 2; break;
        case 1: h.confusion = h.d / 2; break;
        default: h.fear = h.d; break;
        }
    }
    // Comes last because the amounts above, and the backlash on the player, are read from h.d.
    h.d = 0;
}

// The three ways of taming a monster: what stops it first, then the
// aggravating player, else a new pet.
void tame(monster_hit& h, bool refused, const char* tamed_note) {
    // The caller has already made every check of its own type, rolls included; here refusal only
    // outranks the aggravating player, who in turn outranks success.
    if (refused) {
        if (has(h, f_no_conf)) lore(h, f_no_conf);
        proof_against(h);
    } else if (player.aggravates) {
        h.note = "はあなたに敵意を抱いている！";
    } else {
        h.note = tamed_note;
        // Runs before the pet bit is set, as in domination, so the quest check still meets the
        // monster with its old status.
        check_quest_completion(*h.monster);
        h.monster->status |= status_pet;
    }
    h.d = 0;
}

// The teleport-away rows: a unique or a lucky high level holds fast.
bool teleport_resisted(monster_hit& h) {
    // Without the flag there is no defence at all, even for a unique. With it a unique always
    // holds, and others hold by level: level 40 does so on rolls 1 to 39 of 100. A failed hold
    // teaches the player nothing.
    if (!has(h, f_res_tele)) return false;
    if (has(h, race_unique)) {
        lore(h, f_res_tele);
        h.note = unaffected;
        return true;
    }
    if (h.race->level > below(100) + 1) {
        lore(h, f_res_tele);
        h.note = resists_strongly;
        return true;
    }
    return false;
}

void death_ray(monster_hit& h) {
    if (has(h, f_undead) || has(h, f_nonliving)) {
        if (has(h, f_undead)) lore(h, f_undead);
        h.note = immune;
        h.noticed = false;
        h.d = 0;
        return;
    }
    // A unique holds except for one roll in 888, and even then it still gets the level contest
    // below.
    bool holds = has(h, race_unique) && below(888) + 1 != 666;
    if (!holds) {
        // At player level 30 the monster's level plus 1 to 20 meets a roll of at most 40, so level
        // 40 and up wins the contest each time.
        const int own = h.race->level + below(20) + 1;
        const int against = below(player.level + below(10) + 1) + 1;
        // Winning the contest still fails on one roll in 100, so no level gives complete shelter.
        // When nothing holds, h.d goes through whole.
        holds = own > against && below(100) + 1 != 66;
    }
    if (holds) {
        h.note = resists_strongly;
        h.noticed = false;
        h.d = 0;
    }
}

void gravity(monster_hit& h) {
    // The throw is assumed first and withdrawn by the checks that follow.
    h.teleport = 10;
    if (has(h, f_res_tele)) {
        if (has(h, race_unique)) {
            lore(h, f_res_tele);
            h.note = unaffected_quietly;
            h.teleport = 0;
        } else if (h.race->level > below(100) + 1) {
            lore(h, f_res_tele);
            h.note = resists_strongly;
            h.teleport = 0;
        }
    }
    // Leaves before slowness and stun are considered, so a gravity breather only takes the reduced
    // harm.
    if (has(h, f_br_grav)) {
        resist(h, 3, resists);
        h.teleport = 0;
        return;
    }
    // level_save rolls anew at each call. This roll decides the slowness and the one below decides
    // the stun, so a monster may be slowed and yet shake off the stun, whose note then replaces
    // the slowness note.
    if (!has(h, race_unique) && !level_save(h)) add_slowness(h);
    else h.noticed = false;
    // Matters only when the throw was cancelled above, because apply_side_effects takes teleport
    // before stun.
    h.stun = level_dice_stun(h.d);
    if (has(h, race_unique) || level_save(h)) {
        h.stun = 0;
        h.note = unaffected_quietly;
        h.noticed = false;
    }
}

// Stone creatures soften into food; the rest of the level is spared. True
// when the monster went.
bool soften(monster_hit& h, int row, int col) {
    // False lets the rest of the call run, here with no harm and nothing noticed.
    if (!has(h, f_hurt_rock)) {
        h.d = 0;
        h.noticed = false;
        return false;
    }
    lore(h, f_hurt_rock);
    // These are spared the transformation only: h.d is untouched, so they take the damage in the
    // ordinary way.
    if (on_fixed_quest_level() || has(h, race_unique) || has(h, race_questor)) return false;
    // In this mode a level 30 monster is spared on rolls 1 to 30 of 150, one time in five, and
    // from level 150 on it is always spared.
    if (ironman_velnokar && below(150) + 1 <= h.race->level) return false;
    show_message_fmt("%^sはドロドロに溶けた！", h.name);
    // The monster is taken off the grid directly, without the death handling of the hurting
    // functions. From here on h.monster must not be used.
    remove_monster_at_grid(row, col);
    object_record food{};
    init_object_from_kind(&food, kind_index_for_tval_sval(tval_food, softened_food_sval));
    if (food.kind != 0) {
        // A stack of 10 to 20.
        food.number = static_cast<uint8_t>(below(11) + 10);
        drop_object_near_grid(&food, -1, row, col);
    }
    // The caller turns this into skipped, which keeps the later steps away from the removed
    // record.
    return true;
}

// Types a single flag resists, taking a third of the harm: the flag, and
// whether the player learns it.
struct resistance_row {
    int type;
    race_flag flag;
    // False in the rows where a breath flag stands for the resistance: the note tells of the
    // resistance, but the player does not learn the breath.
    bool learnt;
};
// Searched before the switch in apply_type, so a type listed here is finished there and a case for
// it in the switch would never be reached.
constexpr resistance_row resistance_rows[] = {
    {effect_type_named("GF_PLASMA"), f_res_plas, true},    {effect_type_named("GF_WATER"), f_res_wate, true},
    {effect_type_named("GF_DISENCHANT"), f_res_dise, true}, {effect_type_named("GF_NEXUS"), f_res_nexus, true},
    {effect_type_named("GF_SHARDS"), f_br_shar, false},    {effect_type_named("GF_TIME"), f_br_time, false},
};

enum class outcome { go_on, skipped };

// The rule of the type. go_on leaves the rest of the call to run; skipped
// returns false, the monster uncounted.
outcome apply_type(monster_hit& h, int type, int row, int col) {
    const int r = h.r;
    for (const resistance_row& row_of : resistance_rows) {
        if (row_of.type != type) continue;
        if (has(h, row_of.flag)) {
            resist(h, 3, resists);
            if (row_of.learnt) lore(h, row_of.flag);
        }
        // Ends the rule even when the monster lacks the flag; it then takes the full harm.
        return outcome::go_on;
    }
    switch (type) {
    case effect_type_named("GF_ELEC"):
    case effect_type_named("GF_POIS"):
    case effect_type_named("GF_ACID"):
    case effect_type_named("GF_COLD"):
    case effect_type_named("GF_FIRE"): {
        const race_flag im = type == effect_type_named("GF_ELEC")   ? f_im_elec
                             : type == effect_type_named("GF_POIS") ? f_im_pois
                             : type == effect_type_named("GF_ACID") ? f_im_acid
                             : type == effect_type_named("GF_COLD") ? f_im_cold
                                                                    : f_im_fire;
        if (has(h, im)) {
            // A fixed ninth instead of a rolled share: 100 becomes 11, and anything below 9
            // becomes 0.
            h.d /= 9;
            h.note = resists_much;
            lore(h, im);
        }
        break;
    }
    case effect_type_named("GF_NUKE"):
        if (has(h, f_im_pois)) {
            resist(h, 3, resists);
            lore(h, f_im_pois);
        } else if (below(3) == 0) {
            // Only a wish, for one unprotected monster in three; the level roll in
            // apply_side_effects has yet to be won.
            h.polymorph = 1;
        }
        break;
    case effect_type_named("GF_HELL_FIRE"):
        if (has(h, race_good)) {
            h.d *= 2;
            h.note = badly_hurt;
            lore(h, race_good);
        }
        break;
    case effect_type_named("GF_HOLY_FIRE"):
        // Good is tested before evil, so a race with both flags is immune and not doubly hurt.
        if (has(h, race_good)) {
            h.d = 0;
            h.note = immune;
            lore(h, race_good);
        } else if (has(h, race_evil)) {
            h.d *= 2;
            h.note = badly_hurt;
            lore(h, race_evil);
        } else {
            resist(h, 3, resists);
        }
        break;
    // These types have no resistances, but they must be listed: the default case would skip the
    // monster.
    case effect_type_named("GF_PSY_SPEAR"):
    case effect_type_named("GF_MISSILE"):
    case effect_type_named("GF_ARROW"):
    case effect_type_named("GF_MANA"):
    case effect_type_named("GF_METEOR"): break;
    case effect_type_named("GF_NETHER"):
        if (has(h, f_undead)) {
            h.d = 0;
            h.note = immune;
            lore(h, f_undead);
        } else if (has(h, f_res_neth)) {
            resist(h, 3, resists);
            lore(h, f_res_neth);
        } else if (has(h, race_evil)) {
            h.d /= 2;
            h.note = resists_some;
            lore(h, race_evil);
        }
        break;
    case effect_type_named("GF_CHAOS"):
        h.polymorph = 1;
        // At r = 0 this is 6 to 16, at r = 2 it is 2 to 6. It is kept when the harm is resisted: a
        // resisting demon can still be confused, while apply_side_effects refuses it for chaos
        // breathers.
        h.confusion = fall_off_amount(6, 11, r);
        if (has(h, f_br_chao) || (has(h, f_demon) && below(3) == 0)) {
            resist(h, 3, resists);
            h.polymorph = 0;
        }
        break;
    case effect_type_named("GF_ROCKET"):
        if (has(h, f_br_shar)) {
            h.d /= 2;
            h.note = resists_some;
        }
        break;
    case effect_type_named("GF_SOUND"):
        // Set for sound breathers too, since apply_side_effects refuses the stun to them.
        h.stun = fall_off_amount(11, 15, r);
        if (has(h, f_br_soun)) resist(h, 2, resists);
        break;
    case effect_type_named("GF_CONFUSION"):
        h.confusion = fall_off_amount(11, 15, r);
        if (has(h, f_br_conf)) {
            resist(h, 2, resists);
        } else if (has(h, f_no_conf)) {
            h.d /= 2;
            h.note = resists_some;
        }
        break;
    case effect_type_named("GF_FORCE"):
        h.stun = fall_off_amount(1, 15, r);
        if (has(h, f_br_wall)) resist(h, 3, resists);
        break;
    case effect_type_named("GF_INERTIA"):
        if (has(h, f_br_iner)) {
            resist(h, 3, resists);
        } else if (has(h, race_unique) || h.race->level * 2 > below(std::max(1, h.d - 10)) + 11) {
            // Twice the race level is used here, so 50 damage, rolling 11 to 50, fails against
            // level 26 and up. Only the slowness is lost; the harm is still dealt.
            h.noticed = false;
        } else {
            add_slowness(h);
        }
        break;
    case effect_type_named("GF_GRAVITY"): gravity(h); break;
    case effect_type_named("GF_ICE"):
        // There is no rounding up as in fall_off_amount: at r = 2 the 2 to 16 become 0 to 5, so
        // the stun can vanish with distance.
        h.stun = (below(15) + 2) / (r + 1);
        if (has(h, f_im_cold)) {
            h.d /= 9;
            h.note = "にはかなり耐性がある。";
            lore(h, f_im_cold);
        }
        break;
    case effect_type_named("GF_DISINTEGRATE"):
        if (has(h, f_hurt_rock)) {
            h.d *= 2;
            h.note = "の皮膚がただれた！";
            h.death_note = "は蒸発した！";
            lore(h, f_hurt_rock);
        }
        break;
    case effect_type_named("GF_KILL_WALL"):
        if (has(h, f_hurt_rock)) {
            h.note = "の皮膚がただれた！";
            h.death_note = dissolves;
            lore(h, f_hurt_rock);
        } else {
            // Only creatures hurt by rock remover are harmed, whereas GF_DISINTEGRATE harms the
            // others as well and doubles it for these.
            h.d = 0;
            h.noticed = false;
        }
        break;
    case effect_type_named("GF_SOFTEN"):
        if (soften(h, row, col)) return outcome::skipped;
        break;
    case effect_type_named("GF_OLD_DRAIN"):
        if (race_is_lifeless(*h.race)) {
            if (has(h, f_undead)) lore(h, f_undead);
            if (has(h, f_demon)) lore(h, f_demon);
            proof_against(h);
            h.d = 0;
        }
        break;
    case effect_type_named("GF_DEATH_RAY"): death_ray(h); break;

    case effect_type_named("GF_PSI"): psi(h); break;
    case effect_type_named("GF_PSI_DRAIN"): psi_drain(h); break;
    case effect_type_named("GF_TELEKINESIS"):
        h.teleport = 7;
        h.stun = level_dice_stun(h.d);
        if (has(h, race_unique) || h.race->level > below(h.d) + 6) {
            h.stun = 0;
            h.noticed = false;
        }
        break;
    case effect_type_named("GF_DOMINATION"): domination(h); break;

    case effect_type_named("GF_OLD_POLY"):
        h.polymorph = 1;
        // The first of two hurdles. After this save apply_side_effects rolls 1 to 90, which must
        // exceed the race level; level 30 gives way there two times in three.
        if (has(h, race_unique) || has(h, race_questor) || level_save(h)) {
            h.note = unaffected_quietly;
            h.polymorph = 0;
            h.noticed = false;
        }
        h.d = 0;
        break;
    case effect_type_named("GF_OLD_CLONE"): {
        monster_record& m = *h.monster;
        m.hit_points = m.max_hit_points;
        // The gain is 10 for speeds below 150, so repeated use stops at 159 at the latest.
        if (m.speed < 150) m.speed = static_cast<uint8_t>(m.speed + 10);
        // The copy of a friend or pet is asked to share that bond two times in three; otherwise
        // the request is made without it.
        const bool friendly = (m.status & status_friendly) && below(3) != 0;
        const bool pet = (m.status & status_pet) && below(3) != 0;
        if (clone_monster(h.index, true, friendly, pet)) h.note = "が分裂した！";
        h.d = 0;
        break;
    }
    case effect_type_named("GF_OLD_HEAL"): {
        monster_record& m = *h.monster;
        m.sleep = 0;
        relight(*h.race);
        m.hit_points = static_cast<int16_t>(std::min<int>(m.max_hit_points, m.hit_points + h.d));
        if (player.health_tracked_monster == h.index) player.redraw_flags |= redraw_monster_health;
        h.note = "は体力を回復したようだ。";
        h.d = 0;
        break;
    }
    case effect_type_named("GF_OLD_SPEED"):
        if (!h.monster->fast) h.note = "の動きが速くなった。";
        // The sum is capped before it is narrowed to 8 bits: 200 + 100 is 300, which would wrap to
        // 44 without the cap.
        h.monster->fast = static_cast<uint8_t>(std::min(h.monster->fast + 100, state_cap));
        h.d = 0;
        break;
    case effect_type_named("GF_OLD_SLOW"):
        if (has(h, race_unique) || level_save(h)) {
            proof_against(h);
        } else {
            add_slowness(h);
        }
        h.d = 0;
        break;
    case effect_type_named("GF_OLD_SLEEP"):
        if (has(h, race_unique) || has(h, f_no_sleep) || level_save(h)) {
            if (has(h, f_no_sleep)) lore(h, f_no_sleep);
            proof_against(h);
        } else {
            h.note = falls_asleep;
            // Only recorded here. The counter is written at the end of the hurting functions,
            // because hurt_by_monster first wakes its target.
            h.sleep = 500;
        }
        h.d = 0;
        break;
    case effect_type_named("GF_STASIS"):
        // Uses the sleep counter like GF_OLD_SLEEP but does not ask for f_no_sleep, so monsters
        // that never sleep can be held too.
        if (has(h, race_unique) || level_save(h)) {
            proof_against(h);
        } else {
            h.note = "は動けなくなった！";
            h.sleep = 500;
        }
        h.d = 0;
        break;
    case effect_type_named("GF_CHARM"): {
        // The index is clamped because it is used directly as a position in the bonus table.
        const int chr_index = std::clamp<int>(player.stat_ind[stat_chr], 0, stat_index_count - 1);
        // The bonus shifts the level roll: p = 41 rolls 6 to 35, so level 6 never refuses by level
        // and level 36 always does.
        const int p = h.d + stat_recovery_bonus[chr_index];
        const bool refused = has(h, race_unique) || has(h, race_questor) || has(h, f_no_conf) ||
                             h.race->level > below(std::max(1, p - 11)) + 6;
        tame(h, refused, "は突然友好的になったようだ！");
        break;
    }
    case effect_type_named("GF_CONTROL_UNDEAD"): {
        const bool refused = has(h, race_unique) || has(h, race_questor) || !has(h, f_undead) || level_save(h);
        tame(h, refused, "は既にあなたの奴隷だ！");
        break;
    }
    case effect_type_named("GF_CONTROL_ANIMAL"): {
        const bool refused = has(h, race_unique) || has(h, race_questor) || !has(h, f_animal) ||
                             has(h, f_no_conf) || level_save(h);
        tame(h, refused, "はなついた。");
        break;
    }
    case effect_type_named("GF_OLD_CONF"):
        // Rolled before h.d is cleared: 40 damage gives three dice of 20 sides plus 1, so 4 to 61.
        h.confusion = static_cast<int>(roll_dice_wide(3, h.d / 2) + 1);
        if (has(h, race_unique) || has(h, f_no_conf) || level_save(h)) {
            if (has(h, f_no_conf)) lore(h, f_no_conf);
            h.confusion = 0;
            proof_against(h);
        }
        h.d = 0;
        break;
    case effect_type_named("GF_STUN"):
        h.stun = level_dice_stun(h.d);
        if (has(h, race_unique) || level_save(h)) {
            h.stun = 0;
            proof_against(h);
        }
        h.d = 0;
        break;
    case effect_type_named("GF_AWAY_UNDEAD"):
    case effect_type_named("GF_AWAY_EVIL"):
    case effect_type_named("GF_AWAY_ALL"): {
        const bool all = type == effect_type_named("GF_AWAY_ALL");
        const race_flag kind = type == effect_type_named("GF_AWAY_UNDEAD") ? f_undead : race_evil;
        // A monster of another kind is left out entirely: no message, no count, and its kind is
        // not revealed.
        if (!all && !has(h, kind)) return outcome::skipped;
        h.noticed = false;
        if (!teleport_resisted(h)) {
            if (!all) lore(h, kind);
            h.noticed = h.seen;
            // The damage is reused as the teleport amount, which is why it is copied before h.d is
            // cleared.
            h.teleport = h.d;
        }
        h.d = 0;
        break;
    }
    case effect_type_named("GF_TURN_UNDEAD"):
    case effect_type_named("GF_TURN_EVIL"): {
        const race_flag kind = type == effect_type_named("GF_TURN_UNDEAD") ? f_undead : race_evil;
        if (!has(h, kind)) return outcome::skipped;
        lore(h, kind);
        h.fear = static_cast<int>(roll_dice_wide(3, h.d / 2) + 1);
        // Unlike GF_TURN_ALL, neither uniques nor fearless races are exempt; the level save is the
        // only way out.
        if (level_save(h)) {
            proof_against(h);
            h.fear = 0;
        }
        h.d = 0;
        break;
    }
    case effect_type_named("GF_TURN_ALL"):
        h.fear = static_cast<int>(roll_dice_wide(3, h.d / 2) + 1);
        if (has(h, race_unique) || has(h, f_no_fear) || level_save(h)) {
            h.fear = 0;
            proof_against(h);
        }
        h.d = 0;
        break;

    case effect_type_named("GF_DISP_UNDEAD"):
    case effect_type_named("GF_DISP_EVIL"):
    case effect_type_named("GF_DISP_GOOD"):
    case effect_type_named("GF_DISP_DEMON"): {
        const race_flag kind = type == effect_type_named("GF_DISP_UNDEAD") ? f_undead
                               : type == effect_type_named("GF_DISP_EVIL") ? race_evil
                               : type == effect_type_named("GF_DISP_GOOD") ? race_good
                                                                            : f_demon;
        // The kind decides between nothing and the full harm; a dispel has no partial resistance.
        if (!has(h, kind)) return outcome::skipped;
        lore(h, kind);
        h.note = shudders;
        h.death_note = dissolves;
        break;
    }
    case effect_type_named("GF_DISP_LIVING"):
        if (race_is_lifeless(*h.race)) return outcome::skipped;
        h.note = shudders;
        h.death_note = dissolves;
        break;
    case effect_type_named("GF_DISP_ALL"):
        h.note = shudders;
        h.death_note = dissolves;
        break;
    case effect_type_named("GF_LITE_WEAK"):
        if (has(h, f_hurt_lite)) {
            lore(h, f_hurt_lite);
            h.note = cringes;
            h.death_note = shrivels;
        } else {
            h.d = 0;
            h.noticed = false;
        }
        break;
    case effect_type_named("GF_LITE"):
        // Light breathers are tested first, so one that is also hurt by light resists and does not
        // take double harm.
        if (has(h, f_br_lite)) {
            resist(h, 2, resists_strongly);
        } else if (has(h, f_hurt_lite)) {
            lore(h, f_hurt_lite);
            h.note = cringes;
            h.death_note = shrivels;
            h.d *= 2;
        }
        break;
    case effect_type_named("GF_DARK"):
        // Races hurt by light resist darkness as well. No flag is learnt, as three different ones
        // could be the cause.
        if (has(h, f_br_dark) || has(h, f_orc) || has(h, f_hurt_lite)) resist(h, 2, resists_strongly);
        break;

    case effect_type_named("GF_JUMP_ATTACK"):
    case gf_reach_attack:
        if (type != gf_reach_attack && (row != player_row || col != player_col))
            show_message("素早く相手の懐に入り込んだ！");
        // The blow is a regular melee attack and h.d plays no part in it. The call ends after it,
        // so no projection harm is added on top.
        attack_monster_in_melee(row, col);
        return outcome::skipped;
    case effect_type_named("GF_GENOCIDE"):
        // Here h.d is handed on as a strength and is not taken from the hit points.
        if (on_fixed_quest_level()) show_message_fmt("%^sには効果がなかった。", h.name);
        else if (obliterate_one_monster(h.d, h.index, "消滅")) show_message_fmt("%sは消滅した！", h.name);
        return outcome::skipped;
    default: return outcome::skipped;
    }
    return outcome::go_on;
}

// Stun and confusion of the first change that applies: added at half
// strength to a monster already in that state.
void add_state(uint8_t& counter, int amount, const char* first, const char* more, const char** note) {
    // A counter at 30 that is given 40 goes to 50; a counter at 0 goes to 40.
    const int value = counter ? counter + amount / 2 : amount;
    *note = counter ? more : first;
    // Written after the note was chosen, because the choice depends on whether the old counter was
    // 0.
    counter = static_cast<uint8_t>(std::min(value, state_cap));
}

// After the rule: whatever of polymorph, teleport, stun or confusion comes
// first, then fear. The monster may have a new record or grid afterwards.
void apply_side_effects(monster_hit& h, int* row, int* col) {
    if (has(h, race_unique) || has(h, race_questor)) h.polymorph = 0;
    // Strictly greater, matching hurt_by_monster: 50 damage on 50 hit points leaves the monster
    // alive with 0. One that is about to die is not transformed, sent away, stunned or confused.
    if (h.d > h.monster->hit_points) {
        h.note = h.death_note;
    } else if (h.polymorph && below(90) + 1 > h.race->level) {
        // Reached only when the level roll was won. When it is lost the chain goes on, so chaos
        // can still confuse a monster that it failed to transform.
        if (reshape_monster_at(*row, *col)) {
            if (h.seen) h.noticed = true;
            h.note = "が変身した！";
            // The new monster does not inherit the harm meant for the old one.
            h.d = 0;
            // The new shape may live in another record, so it is looked up again through the grid;
            // the hurting functions depend on these three.
            h.index = cave_rows[*row][*col].cell_monster;
            h.monster = &monster_list[h.index];
            h.race = race_entry(h.monster->race);
        } else {
            h.note = unaffected;
        }
    } else if (h.teleport) {
        if (h.seen) h.noticed = true;
        h.note = "が消え去った！";
        // The caller's row and column then follow the monster, so the redraw and the last hit grid
        // refer to its new place.
        send_monster_away(h.index, h.teleport);
        *row = h.monster->row;
        *col = h.monster->column;
    } else if (h.stun && !has(h, f_br_soun) && !has(h, f_br_wall)) {
        if (h.seen) h.noticed = true;
        add_state(h.monster->stunned, h.stun, "はもうろうとした。", "はひどくもうろうとした。", &h.note);
        h.changed = true;
    } else if (h.confusion && !has(h, f_no_conf) && !has(h, f_br_conf) && !has(h, f_br_chao)) {
        if (h.seen) h.noticed = true;
        add_state(h.monster->confused, h.confusion, "は混乱したようだ。", "はさらに混乱したようだ。", &h.note);
        h.changed = true;
    }
    // Stands outside the chain, so fear can come together with one of the effects above.
    if (h.fear) {
        h.monster->afraid = static_cast<uint8_t>(std::min(h.monster->afraid + h.fear, state_cap));
        h.changed = true;
    }
}

// A monster's projection: the harm straight off the hit points.
void hurt_by_monster(monster_hit& h, bool caster_seen) {
    monster_record& m = *h.monster;
    if (player.health_tracked_monster == h.index) player.redraw_flags |= redraw_monster_health;
    m.sleep = 0;
    relight(*h.race);
    const int left = m.hit_points - h.d;
    // Computed in int and held at the lowest 16-bit value, so an enormous harm cannot wrap round
    // into positive hit points.
    m.hit_points = static_cast<int16_t>(std::max<int>(left, INT16_MIN));
    if (left < 0) {
        // Read before the removal below, since the record cannot be relied on afterwards. h.name
        // is a copy and stays usable.
        const bool sad = (m.status & status_pet) && !m.visible;
        const bool known = m.distance <= known_distance;
        handle_monster_death(h.index, false);
        remove_monster_by_index(h.index);
        if (known && h.note) {
            if (caster_seen) show_message_fmt("%s%s", h.name, h.note);
            else heard_noise_flag = 1;
        }
        if (sad) show_message("少し悲しい気分がした。");
        return;
    }
    if (h.note && h.seen) show_message_fmt("%^s%s", h.name, h.note);
    else if (caster_seen) say_monster_pain(h.index, h.d);
    // Comes last, as waking the target above would otherwise undo it.
    if (h.sleep) m.sleep = static_cast<int16_t>(h.sleep);
}

// The player's projection: through damage_monster, with the kill, the
// experience and the fright.
void hurt_by_player(monster_hit& h) {
    bool fled = false;
    // True means the monster died, and its record must not be touched any more.
    if (damage_monster(h.index, h.d, &fled, h.death_note)) return;
    monster_record& m = *h.monster;
    // A monster put to sleep is provoked before its message, the others after it; the test on
    // h.sleep further down keeps it from happening twice.
    if (h.sleep) provoke_ally(m);
    if (h.note && h.seen) show_message_fmt("%^s%s", h.name, h.note);
    else say_monster_pain(h.index, h.d);
    if ((h.d > 0 || h.changed) && !h.sleep) provoke_ally(m);
    if ((fled || h.fear) && m.visible) {
        play_sound(sound_flee);
        show_message_fmt("%^sは恐怖して逃げ出した！", h.name);
    }
    if (h.sleep) m.sleep = static_cast<int16_t>(h.sleep);
}

}  // namespace

// A caster of 0 is the player and above 0 a monster's index. The result tells whether the player
// noticed something, not whether harm was done, so false is also the answer for an unseen hit.
bool projection_hit_monster(int caster, int r, int row, int col, int damage, int type, uint32_t flags) {
    if (!grid_in_level(row, col) || r < 0) return false;
    // The braces clear the record: side effects start at 0 and note at null, which the rules rely
    // on.
    monster_hit h{};
    h.index = cave_rows[row][col].cell_monster;
    h.monster = live_monster(h.index);
    h.race = h.monster ? race_entry(h.monster->race) : nullptr;
    // A caster is not hit by its own projection, and a monster with hit points below 0 counts as
    // dead already.
    if (!h.race || h.index == caster || h.monster->hit_points < 0) return false;
    // A caster already gone (a death blast) is not seen.
    const monster_record* source = caster > 0 ? live_monster(caster) : nullptr;
    h.seen = monster_is_seen(*h.monster);
    const bool caster_seen = caster == 0 || (source && monster_is_seen(*source));
    h.r = r;
    // Rounds up: 100 damage is 34 at r = 2, and 10 damage at r = 3 is still 3.
    h.d = (damage + r) / (r + 1);
    describe_monster_name(h.name, *h.monster, 0);
    h.death_note = race_is_lifeless(*h.race) ? "を倒した。" : "は死んだ。";
    if (type < 1 || type > effect_type_max) return false;

    h.noticed = h.seen;
    if (apply_type(h, type, row, col) == outcome::skipped) return false;

    // Another monster's projection can bring a spared race down to 0 hit points but not below, so
    // it cannot kill it.
    if (caster > 0 && race_spared_by_monsters(*h.race)) h.d = std::min<int>(h.d, h.monster->hit_points);
    // Comes after the rule of the type, so amounts of stun or fear were already taken from the
    // unreduced damage.
    if (h.monster->invulnerable) {
        if (type == effect_type_named("GF_PSY_SPEAR")) show_message("光の剣が無敵のバリアを斬り裂いた！");
        else h.d = damage_past_invulnerability(h.d);
    }
    // Needs the final harm, so spared races and invulnerability come first. It may change row, col
    // and the record in h.
    apply_side_effects(h, &row, &col);

    // Taken after a possible polymorph but before the harm, since a dead monster's record may no
    // longer tell its race.
    const int race_index = h.monster->race;
    if (caster > 0) hurt_by_monster(h, caster_seen);
    else hurt_by_player(h);

    refresh_monster_view(h.index, false);
    redraw_grid(row, col);
    if (player.recall_tracked_race == race_index) player.window_flags |= window_monster_recall;

    monster_record& m = monster_list[h.index];
    // A race of 0 marks a record that is no longer in use, so a monster that was just killed gets
    // no grudge.
    if (ironman_velnokar && h.d > 0 && m.race != 0 && !(m.status & (status_pet | status_friendly))) {
        if (caster == 0 && !(flags & projection_no_grudge)) {
            m.hurt_by_row = player_row;
            m.hurt_by_column = player_col;
        } else if (source && (source->status & status_pet) && m.hurt_by_row != player_row &&
                   m.hurt_by_column != player_col) {
            // When a pet did the harm, the pet's own grid is noted in place of the player's.
            m.hurt_by_row = source->row;
            m.hurt_by_column = source->column;
        }
    }

    // Reached by monsters that resisted or died as well; only the early returns above leave the
    // count unchanged.
    ++monsters_hit_count;
    last_monster_hit_row = row;
    last_monster_hit_col = col;
    return h.noticed;
}
