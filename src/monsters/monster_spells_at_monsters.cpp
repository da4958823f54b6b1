/*
 * Has one monster cast a spell at another. The entry at the bottom finds a hostile target and the
 * words narrowed for it, draws a spell, and fills a monster_cast record that the helpers pass
 * along. carry_out then either launches a projection or hands the spell to cast_direct, which
 * edits the two records itself and passes the summons on. A table row for each spell says how it
 * is told to a player who may see both monsters, one or neither. Sight, names and the target's
 * grid are taken before the spell, because afterwards the target may be dead or elsewhere.
 */
#include "monsters/monster_spells_at_monsters.h"

#include <algorithm>
#include <cstdint>

#include "data/info_records.h"
#include "effects/effect_types.h"
#include "effects/projection.h"
#include "effects/room_lighting.h"
#include "effects/teleportation.h"
#include "effects/wild_magic.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "game/game_state.h"
#include "monsters/monster_fights.h"
#include "monsters/monster_names.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_record.h"
#include "monsters/monster_runner.h"
#include "monsters/monster_spell_choice.h"
#include "monsters/monster_spells_at_player.h"
#include "monsters/monster_turn.h"
#include "monsters/race_flags.h"
#include "monsters/summoning.h"
#include "objects/info_entries.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/disturbance.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"

namespace {

constexpr race_flag race_stupid = race_flag_named("STUPID");
constexpr race_flag race_powerful = race_flag_named("POWERFUL");
constexpr race_flag race_no_conf = race_flag_named("NO_CONF");
constexpr race_flag race_no_fear = race_flag_named("NO_FEAR");
constexpr race_flag race_no_stun = race_flag_named("NO_STUN");
constexpr race_flag race_res_tele = race_flag_named("RES_TELE");
constexpr race_flag race_has_lite_1 = race_flag_named("HAS_LITE_1");
constexpr race_flag race_has_lite_2 = race_flag_named("HAS_LITE_2");

// What happens among monsters is told, or heard, this close to the player.
constexpr int near_distance = 20;
// A bolt between monsters may be turned back by a reflecting target.
constexpr uint32_t bolt_at_monster =
    projection_reflectable | projection_creatures | path_stop_at_monster;

// Gives 0 to n - 1, or 0 for a limit of 0 or less, so 4 + draw(4) is 4 to 7.
int draw(int n) { return n > 0 ? static_cast<int>(random_below(static_cast<uint32_t>(n))) : 0; }

// How a spell's own message is told.
enum : uint8_t {
    tell_interrupts = 0x1,      // the player is interrupted just before a shown message
    tell_caster_seen = 0x2,     // shown for a seen caster alone, not for a seen target
    tell_far_too = 0x4,         // shown for a seen caster near or not
    tell_never_heard = 0x40,    // an unseen caster makes no noise
    tell_sound_always = 0x8,    // the sound plays whatever is shown
    tell_sound_near = 0x10,     // the sound plays near the player, shown or not
    tell_sound_shown = 0x20,    // the sound plays after a shown message
};

// The message of a spell at a monster: the seen text takes the caster's
// name and then the target's, the blind text (null: the seen text) the
// caster's alone. No text: nothing is told or heard.
struct monster_target_spell {
    const char* text;
    const char* blind_text;
    uint8_t telling;
    int sound;
};

constexpr const char* mumbles = "%^sが何かをつぶやいた。";
constexpr const char* strong_mumble = "%^sが何かを力強くつぶやいた。";
constexpr const char* some_breath = "%^sが何かのブレスを吐いた。";
constexpr const char* strange_sound = "%^sが奇妙な音を発した。";
constexpr uint8_t breathing = tell_interrupts | tell_sound_near;
constexpr uint8_t summoning = tell_interrupts | tell_sound_shown;

// Indexed by the spell number less 96, so the rows must stay in spell order, and a row without
// text, as for 166 to 168, must still hold its place.
constexpr monster_target_spell target_spells[96] = {
    // The innate attacks.
    {"%^sが%sに向かって叫んだ。", nullptr, tell_caster_seen, 0},
    {"%^sが%sに対して大きな岩を投げた。", "%^s「ふんっ！」", tell_interrupts | tell_sound_always, sound_miss},
    {"%^sが%sに対してスター・バーストの呪文を念じた。", strong_mumble, tell_interrupts, 0},
    {"%^sが%sにロケットを発射した。", "%^sが何かを射った。", tell_interrupts | tell_sound_always, sound_miss},
    {"%^sが%sに矢を放った。", strange_sound, tell_sound_near, sound_shoot},
    {"%^sが%sに矢を放った。", strange_sound, tell_sound_near, sound_shoot},
    {"%sが%sにボルトを放った。", strange_sound, tell_sound_near, sound_shoot},
    {"%sが%sにボルトを放った。", strange_sound, tell_sound_near, sound_shoot},
    {"%^sが%sに酸のブレスを吐いた。", some_breath, breathing, 93},
    {"%^sが%sに稲妻のブレスを吐いた。", some_breath, breathing, 92},
    {"%^sが%sに火炎のブレスを吐いた。", some_breath, breathing, 95},
    {"%^sが%sに冷気のブレスを吐いた。", some_breath, breathing, 91},
    {"%^sが%sにガスのブレスを吐いた。", some_breath, breathing, 94},
    {"%^sが%sに地獄のブレスを吐いた。", some_breath, breathing, 103},
    {"%^sが%sに閃光のブレスを吐いた。", some_breath, breathing, 101},
    {"%^sが%sに暗黒のブレスを吐いた。", some_breath, breathing, 102},
    {"%^sが%sに混乱のブレスを吐いた。", some_breath, breathing, 96},
    {"%^sが%sに轟音のブレスを吐いた。", some_breath, breathing, 100},
    {"%^sが%sにカオスのブレスを吐いた。", some_breath, breathing, 98},
    {"%^sが%sに劣化のブレスを吐いた。", some_breath, breathing, 97},
    {"%^sが%sに因果混乱のブレスを吐いた。", some_breath, breathing, 104},
    {"%^sが%sに時間逆転のブレスを吐いた。", some_breath, breathing, 105},
    {"%^sが%sに遅鈍のブレスを吐いた。", some_breath, breathing, 106},
    {"%^sが%sに重力のブレスを吐いた。", some_breath, breathing, 107},
    {"%^sが%sに破片のブレスを吐いた。", some_breath, breathing, 99},
    {"%^sが%sにプラズマのブレスを吐いた。", some_breath, breathing, 108},
    {"%^sが%sにフォースのブレスを吐いた。", some_breath, breathing, 109},
    {"%^sが%sに魔力のブレスを吐いた。", some_breath, breathing, 95},
    {"%^sが%sに放射能球を放った。", mumbles, tell_interrupts, 0},
    {"%^sが%sに放射性廃棄物のブレスを吐いた。", some_breath, breathing, 94},
    {"%^sが%sにカオス球を放った。", "%^sが恐ろしげにつぶやいた。", tell_interrupts, 0},
    {"%^sが%sに分解のブレスを吐いた。", some_breath, breathing, 97},
    // The second word.
    {"%^sが%sに向かってアシッド・ボールの呪文を唱えた。", mumbles, tell_interrupts, 0},
    {"%^sが%sに向かってサンダー・ボールの呪文を唱えた。", mumbles, tell_interrupts, 0},
    {"%^sが%sに向かってファイア・ボールの呪文を唱えた。", mumbles, tell_interrupts, 0},
    {"%^sが%sに向かってアイス・ボールの呪文を唱えた。", mumbles, tell_interrupts, 0},
    {"%^sが%sに向かって悪臭雲の呪文を唱えた。", mumbles, tell_interrupts, 0},
    {"%^sが%sに向かって地獄球の呪文を唱えた。", mumbles, tell_interrupts, 0},
    {"%^sが%sに対して流れるような身振りをした。", mumbles, tell_interrupts, 0},
    {"%^sが%sに対して魔力の嵐の呪文を念じた。", strong_mumble, tell_interrupts, 0},
    {"%^sが%sに対して暗黒の嵐の呪文を念じた。", strong_mumble, tell_interrupts, 0},
    {"%^sは精神エネルギーを%sから吸いとった。", nullptr, tell_far_too, 0},
    {"%^sは%sをじっと睨んだ。", nullptr, tell_far_too, 0},
    {"%^sは%sをじっと睨んだ。", nullptr, tell_far_too, 0},
    {"%^sは%sを指さして呪いをかけた。", nullptr, tell_caster_seen, 0},
    {"%^sは%sを指さして恐ろしげに呪いをかけた。", nullptr, tell_caster_seen, 0},
    {"%^sは%sを指さし、恐ろしげに呪文を唱えた！", nullptr, tell_caster_seen, 0},
    {"%^sが%sを指差し、「死ね！」と叫んだ。", nullptr, tell_caster_seen, 0},
    {"%sが%sに向かってアシッド・ボルトの呪文を唱えた。", nullptr, 0, 0},
    {"%^sが%sに向かってサンダー・ボルトの呪文を唱えた。", nullptr, 0, 0},
    {"%^sが%sに向かってファイア・ボルトの呪文を唱えた。", nullptr, 0, 0},
    {"%^sが%sに向かってアイス・ボルトの呪文を唱えた。", nullptr, 0, 0},
    {"%^sが%sに向かってポイズン・ボルトの呪文を唱えた。", nullptr, 0, 0},
    {"%^sが%sに向かって地獄の矢の呪文を唱えた。", nullptr, 0, 0},
    {"%^sが%sに向かってウォーター・ボルトの呪文を唱えた。", nullptr, 0, 0},
    {"%^sが%sに向かって魔力の矢の呪文を唱えた。", nullptr, 0, 0},
    {"%^sが%sに向かってプラズマ・ボルトの呪文を唱えた。", nullptr, 0, 0},
    {"%^sが%sに向かって極寒の矢の呪文を唱えた。", nullptr, 0, 0},
    {"%^sが%sに向かってマジック・ミサイルの呪文を唱えた。", nullptr, 0, 0},
    {"%^sが恐ろしげな幻覚を作り出した。", nullptr, tell_sound_shown, 138},
    {"%sは呪文を唱えて%sの目を焼き付かせた。", nullptr, 0, 0},
    {"%^sが%sの前に幻惑的な幻をつくり出した。", nullptr, 0, 0},
    {"%sが%sの筋肉から力を吸いとった。", nullptr, 0, 0},
    {"%^sは%sをじっと見つめた。", nullptr, 0, 0},
    // The third word.
    {"%^sが自分の体に念を送った。", nullptr, tell_caster_seen, 0},
    {"%^sが%sに<破滅の手>を放った！", nullptr, tell_caster_seen, 0},
    {"%^sは自分の傷に念を集中した。", nullptr, tell_caster_seen, 0},
    {"%sは無傷の球の呪文を唱えた。", nullptr, tell_caster_seen | tell_interrupts, 0},
    {"%^sが瞬時に消えた。", nullptr, tell_far_too | tell_never_heard, 0},
    {"%^sがテレポートした。", nullptr, tell_far_too | tell_never_heard, 0},
    {nullptr, nullptr, 0, 0},
    {nullptr, nullptr, 0, 0},
    {nullptr, nullptr, 0, 0},
    {"%^sは%sをテレポートさせた。", nullptr, 0, 0},
    {nullptr, nullptr, 0, 0},
    {nullptr, nullptr, 0, 0},
    {"%^sが暗闇の中で手を振った。", nullptr, tell_caster_seen, 0},
    {nullptr, nullptr, 0, 0},
    {nullptr, nullptr, 0, 0},
    {nullptr, nullptr, 0, 0},
    {"%sが魔法で%sを召喚した。", nullptr, summoning, 110},
    {"%^sが機甲デーモンを召喚した！", nullptr, summoning, 121},
    {"%^sが魔法で仲間を召喚した！", nullptr, summoning, 110},
    {"%^sが魔法でモンスターを召喚した！", nullptr, summoning, 110},
    {"%^sが魔法でアリを召喚した。", nullptr, summoning, 114},
    {"%^sが魔法でクモを召喚した。", nullptr, summoning, 114},
    {"%^sが魔法でハウンドを召喚した。", nullptr, summoning, 115},
    {"%^sが魔法でヒドラを召喚した。", nullptr, summoning, 116},
    {"%^sが魔法で天使を召喚した！", nullptr, summoning, 111},
    {"%^sが魔法で地獄の強敵を召喚した！", nullptr, summoning, 117},
    {"%sが魔法でアンデッドを召喚した。", nullptr, summoning, 112},
    {"%^sが魔法でドラゴンを召喚した！", nullptr, summoning, 118},
    {"%sが魔法でアンデッドを召喚した。", nullptr, summoning, 119},
    {"%^sが魔法でドラゴンを召喚した！", nullptr, summoning, 120},
    {"%^sが魔法で地獄の強敵を召喚した！", nullptr, summoning, 121},
    {"%^sが魔法で特別な強敵を召喚した！", nullptr, summoning, 123},
};

// The summons of the third word from S_KIN on, beside the target: the kind,
// the kind a friendly caster asks for instead, how many, and whether with
// company. The strong group (177) has its own routine.
struct target_summon {
    // The count is the number of summoning calls, not of monsters: with group set, one call may
    // bring a company of its own.
    int kind, friendly_kind, count;
    bool group;
};
// Indexed by the spell less 176. The row of 177 is a blank that is not read and keeps the later
// rows in place.
constexpr target_summon target_summons[16] = {
    {summon_kin, summon_kin, 6, true},
    {0, 0, 0, false},
    {summon_any, summon_common, 1, false},
    {summon_any, summon_common, 8, true},
    {summon_ant, summon_ant, 6, true},
    {summon_spider, summon_spider, 6, true},
    {summon_hound, summon_hound, 6, true},
    {summon_hydra, summon_hydra, 6, true},
    {summon_angel, summon_angel, 1, true},
    {summon_demon, summon_demon, 1, true},
    {summon_undead, summon_undead, 1, true},
    {summon_dragon, summon_dragon, 1, true},
    {summon_greater_undead, summon_undead_common, 8, true},
    {summon_greater_dragon, summon_dragon_common, 8, true},
    {summon_greater_demon, summon_greater_demon, 1, true},
    {summon_unique, summon_unique, 8, true},
};
// What this spell calls does not come as an ally: even for a pet or a friendly caster, both ally
// arguments are passed as false.
constexpr int summon_unique_spell = 191;

// The turn's values the spells share.
struct monster_cast {
    int caster, target;
    monster_record* c;
    monster_record* t;
    race_info* c_race;
    race_info* t_race;
    // The target's race at the time of the cast. It shows afterwards whether the record still
    // holds a monster of that race.
    int t_race_index;
    int rlev;
    int target_row, target_col;
    bool see_caster, see_target, see_either, see_both, near, blind;
    // Starts false. The scare spell sets it, or the harm done to the target does, and
    // end_on_target then tells of the flight.
    bool fear;
    char caster_name[monster_name_size];
    char target_name[monster_name_size];
};

// The spell's own message by the rules of its row, the second name given
// (the target's, or a word of the text); true when it was shown.
bool tell(const monster_cast& m, const monster_target_spell& row, const char* second) {
    if (!row.text) return false;
    // Depending on the row, the caster must be seen, or either monster will do. When only the
    // target is in sight, a spell that needs a seen caster counts as unseen and becomes noise.
    const bool seen = row.telling & (tell_far_too | tell_caster_seen) ? m.see_caster : m.see_either;
    if (!seen) {
        if (m.near && !(row.telling & tell_never_heard)) heard_noise_flag = 1;
        return false;
    }
    // Seen, but with both more than 20 grids off: nothing is told, except for spells such as
    // blinking that are told at any distance.
    if (!m.near && !(row.telling & tell_far_too)) return false;
    if (row.telling & tell_interrupts) interrupt_player_activity(true);
    show_message_fmt(m.blind && row.blind_text ? row.blind_text : row.text, m.caster_name, second);
    return true;
}

// Tells the spell's message and plays its sound; true when shown.
bool tell_spell(const monster_cast& m, int spell, const char* second) {
    const monster_target_spell& row = target_spells[spell - first_monster_spell];
    const bool shown = tell(m, row, second);
    if (row.sound && ((row.telling & tell_sound_always) || ((row.telling & tell_sound_near) && m.near) ||
                      ((row.telling & tell_sound_shown) && shown)))
        play_sound(row.sound);
    return shown;
}

void say_of_target(const monster_cast& m, bool when, const char* text) {
    if (when) show_message_fmt(text, m.target_name);
}

// A freed record, or one that now holds another race, is no longer the target. Without this test
// the effects that follow a kill would land on an empty or changed record.
bool target_here(const monster_cast& m) {
    return live_monster(m.target) != nullptr && m.t->race == m.t_race_index;
}

void redraw_health_if_tracked(int index) {
    if (player.health_tracked_monster == index) player.redraw_flags |= redraw_monster_health;
}

// The target wakes, its light may show again, and a frightened one flees.
void end_on_target(const monster_cast& m) {
    // The harm just done may have killed the target. Resisted spells that end here wake it as
    // well.
    if (!target_here(m)) return;
    m.t->sleep = 0;
    if (race_has(*m.t_race, race_has_lite_1) || race_has(*m.t_race, race_has_lite_2))
        player.update_flags |= update_monster_light;
    say_of_target(m, m.fear && m.see_target, "%^sは恐怖して逃げ出した！");
}

// The target's race, by its level, shrugs off the spell.
bool level_resists(const monster_cast& m) { return m.t_race->level > draw(std::max(m.rlev - 10, 1)) + 11; }

// The target can die here and its record be freed, so callers set its counters first and
// afterwards touch it only through end_on_target.
void harm_target(monster_cast& m, int damage, const char* death_text) {
    harm_monster_by_monster(m.target, damage, &m.fear, death_text, m.caster);
}

// Raises a monster's counter, which stops at its largest value.
void raise(uint8_t& counter, int by) { counter = static_cast<uint8_t>(std::min(counter + by, int{UINT8_MAX})); }

constexpr const char* no_effect = "%^sには効果がなかった。";
constexpr const char* resistant = "%^sは耐性を持っている！";
constexpr const char* mind_death = "の精神は崩壊し、肉体は抜け殻となった。";

void cast_summons(monster_cast& m, int spell) {
    const bool friendly = m.c->status & status_friendly, pet = m.c->status & status_pet;
    const bool unique_caster = race_has(*m.c_race, race_unique);
    // Kin are chosen by the caster's symbol, so it must be set before the summoning calls below.
    if (spell == 176) summon_kin_symbol = static_cast<uint8_t>(m.c_race->char_);
    // The text for kin has a word for them where other texts name the target: followers for a
    // unique caster, companions for another.
    tell_spell(m, spell, spell == 176 ? (unique_caster ? "手下" : "仲間") : m.target_name);
    int summoned = 0;
    if (spell == 177) {
        summoned = summon_strong_group(m.caster, m.target_row, m.target_col);
    } else {
        const target_summon& s = target_summons[spell - 176];
        const bool hostile = spell == summon_unique_spell;
        for (int i = 0; i < s.count; ++i)
            summoned += summon_kind_near(m.caster, m.target_row, m.target_col, m.rlev,
                                         friendly ? s.friendly_kind : s.kind, s.group, friendly && !hostile,
                                         pet && !hostile);
    }
    if (m.near && !m.see_target && summoned > 0) heard_noise_flag = 1;
}

// The spells that act on the records, without a projection.
void cast_direct(monster_cast& m, int spell) {
    monster_record& c = *m.c;
    monster_record& t = *m.t;
    const race_info& tr = *m.t_race;
    const bool t_unique = race_has(tr, race_unique);
    switch (spell) {
    case 96:
        tell_spell(m, spell, m.target_name);
        end_on_target(m);
        break;
    case 137: {
        tell_spell(m, spell, m.target_name);
        // At level 20 this gives r from 1 to 11, so a wounded caster regains 6 to 66 hit points,
        // up to its maximum. The target loses nothing, but one without any spell flags gives
        // nothing either.
        const int r = (draw(m.rlev) + 1) / 2 + 1;
        if (c.hit_points < c.max_hit_points) {
            if (!tr.flags4 && !tr.flags5 && !tr.flags6) {
                say_of_target(m, m.see_both, no_effect);
            } else {
                c.hit_points = static_cast<int16_t>(std::min<int>(c.hit_points + 6 * r, c.max_hit_points));
                redraw_health_if_tracked(m.caster);
                if (m.see_caster) show_message_fmt("%^sは気分が良さそうだ。", m.caster_name);
            }
        }
        end_on_target(m);
        break;
    }
    case 138:
    case 139:
        tell_spell(m, spell, m.target_name);
        // level_resists sets the target's level against 11 plus a draw below the caster's level
        // less 10. For a caster of level 30 that sum is 11 to 30: a target of level 11 never
        // resists, one of level 21 does in half the cases, and one of level 31 always does. For
        // casters up to level 11 the sum is fixed at 11, so level 12 is enough to resist.
        if (t_unique || race_has(tr, race_no_conf) || level_resists(m)) {
            if (m.see_both) {
                if (race_has(tr, race_no_conf)) learn_race_flag(*m.t_race, race_no_conf);
                say_of_target(m, true, no_effect);
            }
        } else {
            say_of_target(m, m.see_target, "%^sは精神攻撃を食らった。");
            // The counters are raised before the harm: a killed target's record is freed, and the
            // writes would then strike a free one.
            raise(t.confused, 4 + draw(4));
            if (spell == 139) {
                // Lowered for good, but never below the slowest speed.
                t.speed = static_cast<uint8_t>(std::max(t.speed - (4 + draw(4)), 0));
                raise(t.stunned, 4 + draw(4));
            }
            harm_target(m, spell == 138 ? roll_dice(8, 8) : roll_dice(12, 15), mind_death);
        }
        end_on_target(m);
        break;
    case 140: case 141: case 142: case 143:
        tell_spell(m, spell, m.target_name);
        if (level_resists(m)) say_of_target(m, m.see_both, resistant);
        else harm_target(m, spell < 142 ? roll_dice(3, 8) : roll_dice(10, 15), "は死んだ。");
        end_on_target(m);
        break;
    case 155:
        tell_spell(m, spell, m.target_name);
        if (race_has(tr, race_no_fear) || level_resists(m)) {
            say_of_target(m, m.see_target, "%^sは恐怖を感じない。");
        } else {
            // Asked before the counter is raised. A target already afraid stays so for longer, but
            // this spell does not announce its flight again.
            if (!t.afraid) m.fear = true;
            raise(t.afraid, 4 + draw(4));
        }
        end_on_target(m);
        break;
    case 156:
    case 157:
        tell_spell(m, spell, m.target_name);
        if (race_has(tr, race_no_conf) || level_resists(m)) {
            say_of_target(m, m.see_target, spell == 156 ? no_effect : "%^sは惑わされなかった。");
        } else {
            say_of_target(m, m.see_target, spell == 156 ? "%^sは目が見えなくなった！ " : "%^sは混乱したようだ。");
            // The record has no blindness counter, so blinding a monster also adds to its
            // confusion, by 12 to 15.
            raise(t.confused, 12 + draw(4));
        }
        end_on_target(m);
        break;
    case 158:
        tell_spell(m, spell, m.target_name);
        if (t_unique || level_resists(m)) {
            say_of_target(m, m.see_target, no_effect);
        } else {
            // Slowing is told only when it begins, so this must come before the counter changes. A
            // further cast adds 50 more, up to 200.
            say_of_target(m, !t.slow && m.see_target, "%sの動きが遅くなった。");
            t.slow = static_cast<uint8_t>(std::min(t.slow + 50, 200));
        }
        end_on_target(m);
        break;
    case 159:
        tell_spell(m, spell, m.target_name);
        if (t_unique || race_has(tr, race_no_stun) || level_resists(m)) {
            say_of_target(m, m.see_target, no_effect);
        } else {
            say_of_target(m, m.see_target, "%^sは麻痺した！");
            // The record has no counter for paralysis; a held monster is stunned instead, for 5 to
            // 8 more.
            raise(t.stunned, 5 + draw(4));
        }
        end_on_target(m);
        break;
    case 160:
        tell_spell(m, spell, m.target_name);
        // As with slowing, the message depends on the old counter. The spell works on the caster
        // alone and does not wake the target.
        if (!c.fast && m.see_caster) show_message_fmt("%^sの動きが速くなった。", m.caster_name);
        c.fast = static_cast<uint8_t>(std::min(c.fast + 100, 200));
        break;
    case 161:
        tell_spell(m, spell, m.target_name);
        if (t_unique) {
            say_of_target(m, m.see_both, "%^sには効果がなかった！");
        } else {
            // Two draws of 0 to 19 set the caster's level plus 1 against the target's plus 11. At
            // equal levels b must beat a by 11 or more, which happens in 45 of the 400 pairs,
            // about 11 percent.
            const int a = draw(20), b = draw(20);
            if (b + m.c_race->level + 1 > a + tr.level + 11) {
                // Takes 66 to 90 percent of the current hit points: with 200 and a draw of 10 it
                // is 76 percent, or 152, which leaves 48. At least 1 remains, so the spell cannot
                // kill and goes without the harm routine.
                const int lost = t.hit_points * (draw(25) + 66) / 100;
                t.hit_points = static_cast<int16_t>(std::max(t.hit_points - lost, 1));
                redraw_health_if_tracked(m.target);
            } else {
                say_of_target(m, m.see_both, resistant);
            }
        }
        end_on_target(m);
        break;
    case 162: {
        tell_spell(m, spell, m.target_name);
        // A caster of level 40 regains 160. The sum is held to the 16-bit limit before it is
        // stored, and only then cut back to the caster's maximum.
        c.hit_points = static_cast<int16_t>(std::min<int>(c.hit_points + 4 * m.rlev, INT16_MAX));
        const bool whole = c.hit_points >= c.max_hit_points;
        if (whole) c.hit_points = c.max_hit_points;
        // Near and seen, the healing is told; near and unseen, it is heard; farther off it is
        // neither, even when the caster is seen.
        if (m.near && m.see_caster)
            show_message_fmt(whole ? "%^sは完全に治った！" : "%^sは体力を回復したようだ。", m.caster_name);
        else if (m.near)
            heard_noise_flag = 1;
        redraw_health_if_tracked(m.caster);
        if (c.afraid) {
            c.afraid = 0;
            if (m.see_caster) show_message_fmt("%^sは勇気を取り戻した。", m.caster_name);
        }
        break;
    }
    case 163:
        tell_spell(m, spell, m.target_name);
        // An invulnerability still running is not renewed or lengthened; a new one lasts 5 to 8.
        if (!c.invulnerable) c.invulnerable = static_cast<uint8_t>(5 + draw(4));
        redraw_health_if_tracked(m.caster);
        break;
    case 164:
    case 165:
        tell_spell(m, spell, m.target_name);
        send_monster_away(m.caster, spell == 164 ? 10 : 45);
        break;
    case 169:
        tell_spell(m, spell, m.target_name);
        // Without RES_TELE the target goes. With it a unique stays, and another race resists when
        // its level beats a roll of 1 to 100: at level 30, in 29 cases of 100. The lore learns the
        // resistance only with the target in view.
        if (!race_has(tr, race_res_tele)) {
            send_monster_away(m.target, 45);
        } else if (t_unique) {
            if (m.see_target) {
                learn_race_flag(*m.t_race, race_res_tele);
                say_of_target(m, true, no_effect);
            }
        } else if (tr.level > draw(100) + 1) {
            if (m.see_target) {
                learn_race_flag(*m.t_race, race_res_tele);
                say_of_target(m, true, resistant);
            }
        } else {
            send_monster_away(m.target, 45);
        }
        break;
    case 172:
        if (tell_spell(m, spell, m.target_name)) say_of_target(m, m.see_target, "%^sは暗闇に包まれた。");
        // The projection does no damage and brings darkness within radius 3. The room is then
        // darkened from the target's grid as saved before the cast, so it does not matter where
        // the target is by then.
        cast_projection(m.caster, 3, m.target_row, m.target_col, 0, effect_type_named("GF_DARK_WEAK"),
                        projection_terrain | projection_creatures);
        darken_room_at(m.target_row, m.target_col);
        break;
    default:
        // Against a monster the rest does nothing: the turn is spent.
        if (spell >= 176) cast_summons(m, spell);
        break;
    }
}

// A spell with a projection shape is told first and launched after, so its message comes before
// those of the hits. A spell of any other kind goes to cast_direct, which does its own telling.
void carry_out(monster_cast& m, int spell) {
    const monster_spell_projection p = monster_spell_projection_of(spell);
    if (p.shape == spell_shape::other) {
        cast_direct(m, spell);
        return;
    }
    const bool shown = tell_spell(m, spell, m.target_name);
    if (spell == 134 && shown) show_message_fmt("%^sは渦巻に飲み込まれた。", m.target_name);
    const int damage =
        monster_spell_damage(spell, m.rlev, m.c->hit_points, race_has(*m.c_race, race_powerful));
    if (p.shape == spell_shape::bolt)
        cast_projection(m.caster, 0, m.target_row, m.target_col, damage, p.type, bolt_at_monster);
    else
        monster_ball_at(m.target_row, m.target_col, m.caster, p.type, damage, p.radius,
                        p.shape == spell_shape::breath);
    if (spell == 97) note_player_defence(m.caster, defence_shards);
}

// The first monster set against the caster, in index order, that leaves it
// a spell to cast, with the words narrowed for it; 0 when none does.
int find_spell_target(int index, monster_record& caster, const race_info& race, uint32_t* w1, uint32_t* w2,
                      uint32_t* w3) {
    const bool simple = simple_monsters();
    // Means the friendly bit alone: a pet without that bit is not held back by the rules below
    // that spare the player.
    const bool friendly = caster.status & status_friendly;
    // Matches the default radius of monster_ball_at, so a ball at a target this close could reach
    // the player.
    const int ball_radius = race_has(race, race_powerful) ? 3 : 2;
    constexpr spell_words blink = spells_named("BLINK"), tport = spells_named("TPORT"),
                          tele_away = spells_named("TELE_AWAY");
    // What a friendly caster keeps when its target stands close to the
    // player: no breath and no ball but the stinking cloud.
    constexpr spell_words safe_near_player =
        spells_named("SHRIEK", "THROW", "ARROW_1", "ARROW_2", "ARROW_3", "ARROW_4");
    constexpr spell_words balls_near_player =
        spells_named("BA_ACID", "BA_ELEC", "BA_FIRE", "BA_COLD", "BA_NETH", "BA_WATE", "BA_MANA", "BA_DARK");
    // Low indices come first. The words start afresh from the race for each candidate that is
    // weighed, because the narrowing below destroys them. After a return of 0 they may hold
    // leftovers and must not be used.
    for (int i = 1; i < monster_high_water; ++i) {
        if (i == index) continue;
        const monster_record* candidate = live_monster(i);
        if (!candidate || !monsters_hostile_to_each_other(caster, *candidate)) continue;
        const int y = candidate->row, x = candidate->column;
        *w1 = race.flags4;
        *w2 = race.flags5;
        *w3 = race.flags6;
        // Without a clear line, only a monster standing where the caster was last hurt from
        // qualifies, and only for the spells that can be cast back. A hurt row of 0 means unhurt.
        if (!has_clear_projection(y, x, caster.row, caster.column)) {
            if (caster.hurt_by_row == 0 || caster.hurt_by_row != y || caster.hurt_by_column != x) continue;
            keep_spells_cast_back(w1, w2, w3);
        }
        // The hurt is spent by the first candidate to come this far, whether or not a spell is
        // left for it, so later ones without a clear line are skipped.
        caster.hurt_by_row = caster.hurt_by_column = 0;
        // Blinking stays only beside the target, and there in two cases of three. Teleporting
        // stays only at half hit points or less, and a friendly caster keeps TELE_AWAY only while
        // the player is down to a quarter.
        if (!(grid_distance(y, x, caster.row, caster.column) <= 1 && draw(3) != 0)) *w3 &= ~blink.w3;
        if (caster.hit_points > caster.max_hit_points / 2) *w3 &= ~tport.w3;
        if (friendly && player.hp > player.max_hp / 4) *w3 &= ~tele_away.w3;
        // The path is traced from the target back to the caster, and when something stops it in
        // between the caster loses its bolts. For a pet the path stops at pets, for others at the
        // first monster. STUPID races and simple monsters skip the test and keep their bolts.
        if (!simple && !race_has(race, race_stupid) && spell_words_meet({*w1, *w2, *w3}, spell_group_bolt_like) &&
            !projection_path_reaches(y, x, caster.row, caster.column, caster.status & status_pet)) {
            *w1 &= ~spell_group_bolt_like.w1;
            *w2 &= ~spell_group_bolt_like.w2;
        }
        if (friendly && grid_distance(player_row, player_col, y, x) <= ball_radius) {
            *w1 &= safe_near_player.w1;
            *w2 &= ~balls_near_player.w2;
        }
        if (*w1 || *w2 || *w3) return i;
    }
    return 0;
}

}  // namespace

// False means nothing was cast; true means a spell was, even one that had no effect. The caller
// must pass a live caster with its own race, as neither pointer is checked.
bool cast_drawn_spell_at_monster(int index, monster_record* caster, race_info* race) {
    uint32_t w1 = 0, w2 = 0, w3 = 0;
    const int target = find_spell_target(index, *caster, *race, &w1, &w2, &w3);
    if (target == 0) return false;
    if (!narrow_to_desperate_spells(index, &w1, &w2, &w3)) return false;
    if (!w1 && !w2 && !w3) return false;
    if (!playing_flag || dead_flag || player.leaving) return false;
    const int spell = draw_monster_spell(w1, w2, w3);

    monster_cast m{};
    m.caster = index;
    m.target = target;
    m.c = caster;
    m.t = &monster_list[target];
    m.c_race = race;
    m.t_race_index = m.t->race;
    m.t_race = race_entry(m.t_race_index);
    if (!m.t_race) return false;
    // A race of level 0 counts as level 1 in the draws, the healing and the damage.
    m.rlev = std::max<int>(race->level, 1);
    m.target_row = m.t->row;
    m.target_col = m.t->column;
    // Sight is judged once, before the spell, so a caster that blinks away is still told of, and
    // its lore learned, as it was seen when casting.
    m.see_caster = monster_is_seen(*caster);
    m.see_target = monster_is_seen(*m.t);
    m.see_either = m.see_caster || m.see_target;
    m.see_both = m.see_caster && m.see_target;
    m.near = caster->distance <= near_distance || m.t->distance <= near_distance;
    m.blind = player.timed_blind != 0;
    describe_monster_name(m.caster_name, *caster, 0);
    describe_monster_name(m.target_name, *m.t, 0);

    carry_out(m, spell);

    if (m.see_caster) learn_monster_spell(*race, spell);
    // The character was alive at the check before the draw, so a death found here came during this
    // spell.
    if (dead_flag) count_death_caused(*race);
    return true;
}
