/*
 * Plays out one monster's blows on another and applies the harm monsters do to each other. A fight
 * gathers both records, their races, names and visibility into one struct before the first blow;
 * then up to four blows are rolled, told, and turned into projections, which deal the actual
 * damage. A touch can bring the defender's auras back on the attacker. Either side can vanish in
 * the middle, so presence is checked again between steps. Explosion and a thief's escape are only
 * noted during the blows and carried out after the last one.
 */
#include "monsters/monster_fights.h"

#include <algorithm>
#include <cstdint>

#include "data/info_records.h"
#include "effects/effect_types.h"
#include "effects/mass_effects.h"
#include "effects/projection.h"
#include "effects/teleportation.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "monsters/blow_effects.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_death.h"
#include "monsters/monster_list.h"
#include "monsters/monster_melee.h"
#include "monsters/monster_names.h"
#include "monsters/monster_record.h"
#include "monsters/monster_runner.h"
#include "monsters/monster_turn.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/disturbance.h"
#include "world/level_state.h"

namespace {

constexpr race_flag race_never_blow = race_flag_named("NEVER_BLOW");
constexpr race_flag race_has_lite_1 = race_flag_named("HAS_LITE_1");
constexpr race_flag race_has_lite_2 = race_flag_named("HAS_LITE_2");

// What happens among monsters is told, or heard, this close to the player.
constexpr int near_distance = 20;
constexpr uint32_t blow_projection = 0x48; // a bolt that hurts what it reaches
constexpr int thief_escape_distance = 45;

// The method texts, formatted with the defender's name, after "<attacker>は".
constexpr const char* monster_blow_texts[blow_method_count] = {
    "",
    "%sを殴った。",
    "%sを触った。",
    "%sをパンチした。",
    "%sを蹴った。",
    "%sをひっかいた。",
    "%sを噛んだ。",
    "%sを刺した。",
    "%sを斬った。",
    "%sを角で突いた。",
    "%sに体当りした。",
    "%sを飲み込んだ。",
    "%sに請求書をよこした。",
    "%sの体の上を這い回った。",
    "%sによだれをたらした。",
    "%sに唾を吐いた。",
    "爆発した。",
    "%sをにらんだ。",
    "%sに泣きついた。",
    "%sに胞子を飛ばした。",
    "%sにXXX4を飛ばした。",
    "%sに金をせがんだ。",
    "%sを侮辱した。",
    "%sにむかってうめいた。",
    "%sにむかって歌った。",
};

// What a hallucinating player sees instead.
constexpr const char* monster_vs_monster_hallucination_texts[41] = {
    "%sに小便をかけた。",
    "%sの回りを3回回ってワンと言った。",
    "%sをしばきまわした。",
    "%sに靴をなめさせた。",
    "%sにハナクソを飛ばした。",
    "%sにデコピンをくらわせた。",
    "%sの頬を札束でしばいた。",
    "%sの前でポージングをした。",
    "叫んだ。「%sの耳はロバの耳！」",
    "%sにアカンベーをした。",
    "%sに対して「靴下は左から」発言の撤回を求めた。",
    "%sに苦い薬草茶を飲ませた。",
    "%sにつっこみを入れた。",
    "%sと踊った。",
    "%sの顔にらく書きをした。",
    "%sに借金の返済をせまった。",
    "%sのスカートをめくった。",
    "%sの手相を占った。",
    "%sから役満を上がった。",
    "%sに愛の告白をした。",
    "%sを時給500円で雇った。",
    "%sの100の秘密について熱く語った。",
    "%sに向かってニャーと鳴いた。",
    "%sに気をつけた。",
    "%sを召喚しようとしたが、思いとどまった。",
    "%sをポリゴン化させた。",
    "%sを少しかじってみたが、あまりおいしくなかった。",
    "%sに向かってハイパーノヴァの呪文を唱えた！",
    "%sのスパイクをブロックした。",
    "%sに拡散ビーム砲を発射した。",
    "%sに挟み撃ち戦法をしかけた。",
    "%sに飛び蹴りをくらわせた。",
    "%sに三日以内に手紙を三人に送らないと転ぶ呪いをかけた。",
    "%sにでたらめ呪文を唱えた。",
    "%sにスーパーウルトラ宇宙大砲を放った。",
    "%sをしゃがみ小キックでハメた。",
    "%sに三連続体当たりをかけた。",
    "%sにくすぐり攻撃をかけて「えい、えい、おー！」と叫んだ。",
    "「%sのいくじなし！ばかばかばか！」といって駆け出した。",
    "%sに名高い画家の絵を見せ、静かに目を閉じた。",
    "%sに言った。「ヴェルノカル、絶賛公開中！」。",
};

// The defender's auras, in the order they answer a touch.
struct monster_aura {
    race_flag aura;
    race_flag immune;
    const char* message;
    int type;
};
constexpr monster_aura monster_auras[3] = {
    {race_flag_named("AURA_FIRE"), race_flag_named("IM_FIRE"), "%^sは突然熱くなった！", effect_type_named("GF_FIRE")},
    {race_flag_named("AURA_COLD"), race_flag_named("IM_COLD"), "%^sは突然寒くなった！", effect_type_named("GF_COLD")},
    {race_flag_named("AURA_ELEC"), race_flag_named("IM_ELEC"), "%^sは電撃を食らった！", effect_type_named("GF_ELEC")},
};

bool near_player(const monster_record& monster) { return monster.distance <= near_distance; }

// A blow wakes the monster it lands on, and its light may show again.
void wake_up(monster_record& monster, const race_info& race) {
    monster.sleep = 0;
    if (race_has(race, race_has_lite_1) || race_has(race, race_has_lite_2))
        player.update_flags |= update_monster_light;
}

// Only raises a flag, so it can be called before the hit points change; the bar is drawn later.
void redraw_health_of(int index) {
    if (player.health_tracked_monster == index) player.redraw_flags |= redraw_monster_health;
}

// One monster's blows on another.
struct monster_melee_fight {
    int attacker;
    int defender;
    monster_record* a;
    monster_record* d;
    race_info* a_race;
    race_info* d_race;
    int a_race_index;
    int d_race_index;
    int defender_row;
    int defender_col;
    // Sight, nearness and names are taken once, before the first blow, and hold for the whole
    // fight, so messages still read properly after a record has been zeroed.
    bool see_attacker;
    bool see_either;
    bool near;
    char a_name[monster_name_size];
    char d_name[monster_name_size];
    // Set by a theft and by an exploding method during the blows; acted on only after the loop, so
    // that the remaining steps still find the attacker in place.
    bool blinked = false;
    bool explode = false;

    // A removed record is zeroed, so its race no longer matches the one noted at the start.
    bool attacker_here() const { return a->race == a_race_index; }
    // The grid is tested as well as the race, so a defender that was moved away counts as gone
    // even though it lives.
    bool defender_here() const {
        return cave_rows[defender_row][defender_col].cell_monster == defender && d->race == d_race_index;
    }
};

void show_hit(const monster_melee_fight& f, int method) {
    if (method >= blow_method_count) return;
    // An explosion in sight breaks off what the player is doing, before the message is shown.
    if (method == blow_method_explode && f.see_either) interrupt_player_activity(true);
    if (!f.see_either) return;
    const char* text = monster_blow_texts[method];
    // While hallucinating, two blows in three get a random text from the second table; the third
    // keeps the true one.
    if (player.timed_image > 0 && random_below(3) != 0) text = monster_vs_monster_hallucination_texts[random_below(41)];
    char done[monster_name_size * 2 + 160];
    // The formatting takes two passes: the defender's name goes into the blow text first, then the
    // result follows the attacker's name. The buffer leaves room for both names and the text.
    format_into(done, sizeof done, text, f.d_name);
    show_message_fmt("%^sは%s", f.a_name, done);
}

// The defender's auras answer a touch with a bolt at the attacker.
void answer_touch(monster_melee_fight& f) {
    for (const monster_aura& aura : monster_auras) {
        // Tested before each aura, because the bolt of the one before may have killed the
        // attacker.
        if (!f.attacker_here() || !f.defender_here()) return;
        if (!race_has(*f.d_race, aura.aura) || race_has(*f.a_race, aura.immune)) continue;
        if (f.see_either) {
            f.blinked = false;
            show_message_fmt(aura.message, f.a_name);
            // The aura enters the lore only if the defender itself is visible; seeing the attacker
            // alone is not enough.
            if (f.d->visible) learn_race_flag(*f.d_race, aura.aura);
        }
        // Both dice grow with the defender's level: at level 52 the bolt is 52/26+1 = 3 dice of
        // 52/17+1 = 4 sides.
        const int level = f.d_race->level;
        cast_projection(f.defender, 0, f.a->row, f.a->column, roll_blow_dice(level / 26 + 1, level / 17 + 1),
                        aura.type, blow_projection);
    }
}

// The blow's effect as a projection at the defender; the damage it did,
// which a theft or an effect of no projection makes 0.
int land_effect(monster_melee_fight& f, int effect, int damage, bool* projected) {
    *projected = false;
    const int type = effect < blow_effect_count ? blow_effect_types[effect] : 0;
    // Stealing does no damage; half the time it marks the thief for its escape after the blows.
    if (effect == blow_effect_eat_gold || effect == blow_effect_eat_item) {
        if (random_below(2) == 0) f.blinked = true;
        return 0;
    }
    if (type == 0) return 0;
    // Armour softens only plain hurt, and counts up to 150, so at most 60 percent is taken off.
    // With 50 damage against armour 100, 50*100/250 = 20 is lost and 30 gets through.
    if (effect == blow_effect_hurt) damage -= damage * std::min<int>(f.d_race->armour, 150) / 250;
    // Only a shatter blow of 24 damage or more shakes the area. That may remove the attacker,
    // which is why its presence is tested again below.
    if (effect == blow_effect_shatter && damage > 23) shake_area(f.a->row, f.a->column, 8, f.attacker);
    // A paralysing projection carries the attacker's level in place of the rolled damage; the
    // caller still gets the roll back.
    const int projected_damage = effect == blow_effect_paralyze ? f.a_race->level : damage;
    // An exploding blow casts nothing here: its harm comes from the blast when the attacker dies
    // after the loop.
    if (!f.explode && f.attacker_here())
        cast_projection(f.attacker, 0, f.defender_row, f.defender_col, projected_damage, type, blow_projection);
    *projected = true;
    return damage;
}

// Heals from the blow's damage as returned by land_effect, not from what the defender really lost.
// Lifeless defenders and blows of 2 or less give nothing, and a vanished attacker is not healed.
void drain_life(monster_melee_fight& f, int damage) {
    if (race_is_lifeless(*f.d_race) || damage <= 2 || !f.attacker_here()) return;
    heal_by_drain(f.attacker, damage, f.see_attacker, f.a_name);
}

}  // namespace

// Outside the fixed tenth, a draw of 1 to power + 5 * level must exceed three quarters of the
// armour. With power 60, level 20 and armour 100 the draw is 1 to 160 and must pass 75, so 85
// values of 160 hit.
bool blow_lands_on_monster(int power, int level, int armour) {
    const int k = static_cast<int>(random_below(100));
    if (k < 10) return k < 5;
    const int i = power + 5 * level;
    // Without this, a zero or negative range would reach the random draw.
    if (i <= 0) return false;
    return static_cast<int>(random_below(i)) + 1 > 3 * armour / 4;
}

// Checks both sides, fills the fight record, runs the blows and then settles explosion or escape.
// True means that the fight took place, even if every blow missed or one side died.
bool monster_blows_on_monster(int attacker, int defender) {
    monster_record* a = live_monster(attacker);
    monster_record* d = live_monster(defender);
    race_info* a_race = a ? race_entry(a->race) : nullptr;
    race_info* d_race = d ? race_entry(d->race) : nullptr;
    if (!a_race || !d_race || attacker == defender || race_has(*a_race, race_never_blow)) return false;

    monster_melee_fight f{.attacker = attacker,
                          .defender = defender,
                          .a = a,
                          .d = d,
                          .a_race = a_race,
                          .d_race = d_race,
                          .a_race_index = a->race,
                          .d_race_index = d->race,
                          .defender_row = d->row,
                          .defender_col = d->column,
                          .see_attacker = monster_is_seen(*a),
                          .see_either = monster_is_seen(*a) || monster_is_seen(*d),
                          .near = near_player(*a) || near_player(*d),
                          .a_name = {},
                          .d_name = {}};
    describe_monster_name(f.a_name, *a, 0);
    describe_monster_name(f.d_name, *d, 0);

    // The defender wakes before the first hit roll, so even a miss ends its sleep.
    wake_up(*d, *d_race);
    // A race of level 0 fights as level 1, which keeps the range of the hit draw from resting on
    // power alone.
    const int rlev = std::max<int>(1, a_race->level);
    if (!f.see_either && f.near) heard_noise_flag = 1;

    for (int n = 0; n < 4; ++n) {
        const race_blow blow = a_race->blows[n];
        // An aura's bolt may have killed the attacker.
        if (blow.method == 0 || !f.defender_here() || !f.attacker_here()) break;
        const int power = blow.effect < blow_effect_count ? blow_effect_power[blow.effect] : 0;
        // A blow without an effect skips the hit roll and always lands.
        const bool hits = blow.effect == 0 || blow_lands_on_monster(power, rlev, d_race->armour);
        int damage = 0;
        if (!hits) {
            if (blow.method <= blow_method_charge && f.see_attacker)
                show_message_fmt("%sは%^sの攻撃をかわした。", f.d_name, f.a_name);
        } else {
            if (blow.method == blow_method_explode) f.explode = true;
            show_hit(f, blow.method);
            bool projected;
            damage = land_effect(f, blow.effect, roll_blow_dice(blow.dice, blow.sides), &projected);
            if (projected && blow.effect == blow_effect_exp_vamp) drain_life(f, damage);
            // Auras answer only methods that touch, and only after the blow's own effect, which
            // may already have killed or moved the defender.
            if (blow_method_touches(blow.method)) answer_touch(f);
        }
        uint8_t& seen = a_race->blows_seen[n];
        // A miss is counted only once the player has seen more than 10 of this blow. The counter
        // stops at its maximum instead of wrapping to 0.
        if (f.see_attacker && (hits || damage != 0 || seen > 10) && seen < UINT8_MAX) ++seen;
    }

    // An attacker killed by an aura can neither explode nor run off.
    if (!f.attacker_here()) return true;
    if (f.explode) {
        play_sound(sound_breathe_fire);
        // Invulnerability would stop the fatal damage 12 times in 13 and leave an exploded monster
        // standing.
        a->invulnerable = 0;
        bool fear = false;
        // One more than its hit points brings it just below 0: 40 - 41 = -1. The death handling
        // then casts the blast, while a spared race stays at 1 hit point.
        harm_monster_by_monster(attacker, a->hit_points + 1, &fear, "は爆発して粉々になった。", attacker);
    } else if (f.blinked) {
        if (f.see_attacker) show_message("泥棒は笑って逃げた！");
        else if (f.near) heard_noise_flag = 1;
        send_monster_away(attacker, thief_escape_distance);
    }
    return true;
}

// Runs in the order wake, invulnerability, hit points, then death or fright. After the death
// branch the record is zeroed, so it returns without touching the monster again.
void harm_monster_by_monster(int victim, int damage, bool* fear, const char* text, int attacker) {
    monster_record* monster = live_monster(victim);
    race_info* race = monster ? race_entry(monster->race) : nullptr;
    if (!race) return;
    // Sight, distance and name are read now, because removal wipes the record they come from.
    const bool seen = monster_is_seen(*monster);
    const bool near = near_player(*monster);
    char name[monster_name_size];
    describe_monster_name(name, *monster, 0);
    redraw_health_of(victim);
    // Comes before the invulnerability test, so a victim that takes no damage still wakes.
    wake_up(*monster, *race);

    if (monster->invulnerable && random_below(13) != 0) {
        if (seen) show_message_fmt("%^sはダメージを受けない。", name);
        return;
    }

    // Worked out wide, so that no blow wraps the hit points round.
    const int64_t left = int64_t{monster->hit_points} - damage;
    // Exactly 0 hit points is still alive; death needs a value below 0.
    if (left < 0) {
        if (race_spared_by_monsters(*race)) {
            monster->hit_points = 1;
        } else {
            if (!race_is_lifeless(*race)) play_sound(sound_kill);
            // Messages depend on nearness: a near but unseen death is only heard, a distant one
            // passes without a word.
            if (near) {
                if (!seen) heard_noise_flag = 1;
                else if (text) show_message_fmt("%^s%s", name, text);
                else if (race_is_lifeless(*race)) show_message_fmt("%^sは破壊された。", name);
                else show_message_fmt("%^sは殺された。", name);
            }
            // The wide result is clamped into the 16-bit field, so a huge blow stays negative and
            // does not wrap into a healthy value.
            monster->hit_points = static_cast<int16_t>(std::max<int64_t>(left, INT16_MIN));
            // The death handler needs the live record for the load and the quest, so removal must
            // come second. The false marks a kill that is not the player's.
            handle_monster_death(victim, false);
            remove_monster_by_index(victim);
            if (fear) *fear = false;
            return;
        }
    } else {
        // Negative damage would raise the hit points, so the upper end is clamped too.
        monster->hit_points = static_cast<int16_t>(std::min<int64_t>(left, INT16_MAX));
    }

    take_fright(*monster, *race, damage, fear, false);

    // An exploding monster is its own attacker and has nobody to turn on.
    const monster_record* by = attacker != victim ? live_monster(attacker) : nullptr;
    if (damage > 0 && !(monster->status & (status_pet | status_friendly)) && by && (by->status & status_pet) &&
        monster->hurt_by_row != player_row && monster->hurt_by_column != player_col) {
        monster->hurt_by_row = by->row;
        monster->hurt_by_column = by->column;
    }
}
