/*
 * Carries out one turn in which a monster casts at the player, from the choice of target to the
 * effects on both. cast_drawn_spell_at_player picks a grid to aim at, strikes spells that would be
 * useless from the three words of spell bits, draws one and fills a cast record that the helpers
 * share. carry_out then looks the spell up in a table by its number: breaths, balls and bolts go
 * through one common projection path, while the rest go to cast_other and, from spell 176 on, to
 * cast_summons. Target, sight and names are settled before the spell acts, since the spell itself
 * may move the caster or the player. The damage formulas and projection data can also be asked for
 * on their own, without casting anything.
 */
#include "monsters/monster_spells_at_player.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "data/info_records.h"
#include "effects/aimed_effects.h"
#include "effects/effect_types.h"
#include "effects/mass_effects.h"
#include "effects/room_lighting.h"
#include "effects/teleportation.h"
#include "effects/wild_magic.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "game/game_state.h"
#include "monsters/monster_names.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_record.h"
#include "monsters/monster_spell_choice.h"
#include "monsters/race_flags.h"
#include "monsters/summoning.h"
#include "objects/info_entries.h"
#include "player/amnesia.h"
#include "player/hit_points.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_stats.h"
#include "player/timed_states.h"
#include "world/disturbance.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"

namespace {

// A stupid race skips the checks for a clear bolt path and for summoning room, and its spells do
// not fail.
constexpr race_flag race_stupid = race_flag_named("STUPID");
// A powerful race gets the larger damage in monster_spell_damage.
constexpr race_flag race_powerful = race_flag_named("POWERFUL");

// A random number from 0 to n - 1. A bound of 0 or less gives 0 without drawing, so formulas such
// as 3 * rlev / 2 may shrink to nothing without harm.
int draw(int n) { return n > 0 ? static_cast<int>(random_below(static_cast<uint32_t>(n))) : 0; }

// One spell at the player: the texts when the player sees and when blind
// (null: the shape's own, or the first text), what it projects and what
// the monster learns.
struct player_spell {
    // A format string that takes the monster's name. It is null for spells that build their
    // message in their own case or show none.
    const char* text;
    const char* blind_text;
    spell_shape shape;
    int type;
    // Used for balls. Breath rows leave it 0 and are told apart by the flag that carry_out passes
    // to monster_ball_at.
    int radius;
    int notes[2]; // defence codes, 0 none
    bool direct;  // fizzles unless the caster sees the player clearly
};

// Looks the effect number up at compile time, so the table below holds plain integers and costs no
// name search during play.
consteval int gf(std::string_view name) { return effect_type_named(name); }

constexpr const char* mumbles = "%^sが何かをつぶやいた。";
constexpr const char* strong_mumble = "%^sが何かを力強くつぶやいた。";
constexpr const char* some_breath = "%^sが何かのブレスを吐いた。";

using sh = spell_shape;
// Indexed by spell number minus 96, so the order of the rows is the key: spell 96 is row 0 and
// spell 128, the first of the second word, is row 32. A row put in or taken out in the middle
// would shift the spells after it onto the wrong text and effect.
constexpr player_spell player_spells[96] = {
    // The innate attacks.
    {"%^sがかん高い金切り声をあげた。", nullptr, sh::other, 0, 0, {}, false},
    {"%^sが大きな岩を投げた。", "%^s「ふんっ！」", sh::ball, gf("GF_SHARDS"), 1, {defence_shards}, false},
    {"%^sがスター・バーストの呪文を念じた。", strong_mumble, sh::ball, gf("GF_LITE"), 4, {defence_light}, false},
    {"%^sがロケットを発射した。", "%^sが何かを射った。", sh::ball, gf("GF_ROCKET"), 2, {defence_shards}, false},
    {"%^sが矢を放った。", "%^sが奇妙な音を発した。", sh::bolt, gf("GF_ARROW"), 0, {defence_reflection}, true},
    {"%^sが矢を放った。", "%^sが奇妙な音を発した。", sh::bolt, gf("GF_ARROW"), 0, {defence_reflection}, true},
    {"%sがボルトを撃った。", "%^sが奇妙な音を発した。", sh::bolt, gf("GF_ARROW"), 0, {defence_reflection}, true},
    {"%^sがボルトを撃った！", "%^sが奇妙な音を発した。", sh::bolt, gf("GF_ARROW"), 0, {defence_reflection}, true},
    {"%^sが酸のブレスを吐いた。", nullptr, sh::breath, gf("GF_ACID"), 0, {defence_acid}, false},
    {"%^sが稲妻のブレスを吐いた。", nullptr, sh::breath, gf("GF_ELEC"), 0, {defence_elec}, false},
    {"%^sが火炎のブレスを吐いた。", nullptr, sh::breath, gf("GF_FIRE"), 0, {defence_fire}, false},
    {"%^sが冷気のブレスを吐いた。", nullptr, sh::breath, gf("GF_COLD"), 0, {defence_cold}, false},
    {"%^sがガスのブレスを吐いた。", nullptr, sh::breath, gf("GF_POIS"), 0, {defence_poison}, false},
    {"%^sが地獄のブレスを吐いた。", nullptr, sh::breath, gf("GF_NETHER"), 0, {defence_nether}, false},
    {"%^sが閃光のブレスを吐いた。", nullptr, sh::breath, gf("GF_LITE"), 0, {defence_light}, false},
    {"%^sが暗黒のブレスを吐いた。", nullptr, sh::breath, gf("GF_DARK"), 0, {defence_dark}, false},
    {"%^sが混乱のブレスを吐いた。", nullptr, sh::breath, gf("GF_CONFUSION"), 0, {defence_confusion}, false},
    {"%^sが轟音のブレスを吐いた。", nullptr, sh::breath, gf("GF_SOUND"), 0, {defence_sound}, false},
    {"%^sがカオスのブレスを吐いた。", nullptr, sh::breath, gf("GF_CHAOS"), 0, {defence_chaos}, false},
    {"%^sが劣化のブレスを吐いた。", nullptr, sh::breath, gf("GF_DISENCHANT"), 0, {defence_disenchant}, false},
    {"%^sが因果混乱のブレスを吐いた。", nullptr, sh::breath, gf("GF_NEXUS"), 0, {defence_nexus}, false},
    {"%^sが時間逆転のブレスを吐いた。", nullptr, sh::breath, gf("GF_TIME"), 0, {}, false},
    {"%^sが遅鈍のブレスを吐いた。", nullptr, sh::breath, gf("GF_INERTIA"), 0, {}, false},
    {"%^sが重力のブレスを吐いた。", nullptr, sh::breath, gf("GF_GRAVITY"), 0, {}, false},
    {"%^sが破片のブレスを吐いた。", nullptr, sh::breath, gf("GF_SHARDS"), 0, {defence_shards}, false},
    {"%^sがプラズマのブレスを吐いた。", nullptr, sh::breath, gf("GF_PLASMA"), 0, {}, false},
    {"%^sがフォースのブレスを吐いた。", nullptr, sh::breath, gf("GF_FORCE"), 0, {}, false},
    {"%sが魔力のブレスを吐いた。", nullptr, sh::breath, gf("GF_MANA"), 0, {}, false},
    {"%^sが放射能球を放った。", mumbles, sh::ball, gf("GF_NUKE"), 2, {defence_poison}, false},
    {"%^sが放射性廃棄物のブレスを吐いた。", nullptr, sh::breath, gf("GF_NUKE"), 0, {defence_poison}, false},
    {"%^sがカオス球を放った。", "%^sが恐ろしげにつぶやいた。", sh::ball, gf("GF_CHAOS"), 4, {defence_chaos}, false},
    {"%^sが分解のブレスを吐いた。", nullptr, sh::breath, gf("GF_DISINTEGRATE"), 0, {}, false},
    // The second word.
    {"%^sがアシッド・ボールの呪文を唱えた。", mumbles, sh::ball, gf("GF_ACID"), 2, {defence_acid}, false},
    {"%^sがサンダー・ボールの呪文を唱えた。", mumbles, sh::ball, gf("GF_ELEC"), 2, {defence_elec}, false},
    {"%^sがファイア・ボールの呪文を唱えた。", mumbles, sh::ball, gf("GF_FIRE"), 2, {defence_fire}, false},
    {"%^sがアイス・ボールの呪文を唱えた。", mumbles, sh::ball, gf("GF_COLD"), 2, {defence_cold}, false},
    {"%^sが悪臭雲の呪文を唱えた。", mumbles, sh::ball, gf("GF_POIS"), 2, {defence_poison}, false},
    {"%^sが地獄球の呪文を唱えた。", mumbles, sh::ball, gf("GF_NETHER"), 2, {defence_nether}, false},
    {"%^sが流れるような身振りをした。", mumbles, sh::ball, gf("GF_WATER"), 4, {}, false},
    {"%^sが魔力の嵐の呪文を念じた。", strong_mumble, sh::ball, gf("GF_MANA"), 4, {}, false},
    {"%^sが暗黒の嵐の呪文を念じた。", strong_mumble, sh::ball, gf("GF_DARK"), 4, {defence_dark}, false},
    {nullptr, nullptr, sh::other, 0, 0, {defence_no_mana}, true},
    {nullptr, nullptr, sh::other, 0, 0, {}, true},
    {nullptr, nullptr, sh::other, 0, 0, {}, true},
    {"%^sがあなたを指さして呪った。", mumbles, sh::other, 0, 0, {}, true},
    {"%^sがあなたを指さして恐ろしげに呪った。", mumbles, sh::other, 0, 0, {}, true},
    {"%^sがあなたを指さして恐ろしげに呪文を唱えた！", "%^sが何かを大声で叫んだ。", sh::other, 0, 0, {}, true},
    {"%^sがあなたを指さして「死ね！」と叫んだ。", "%^sが「死ね！」と叫んだ。", sh::other, 0, 0, {}, true},
    {"%^sがアシッド・ボルトの呪文を唱えた。", mumbles, sh::bolt, gf("GF_ACID"), 0, {defence_acid, defence_reflection}, true},
    {"%^sがサンダー・ボルトの呪文を唱えた。", mumbles, sh::bolt, gf("GF_ELEC"), 0, {defence_elec, defence_reflection}, true},
    {"%^sがファイア・ボルトの呪文を唱えた。", mumbles, sh::bolt, gf("GF_FIRE"), 0, {defence_fire, defence_reflection}, true},
    {"%^sがアイス・ボルトの呪文を唱えた。", mumbles, sh::bolt, gf("GF_COLD"), 0, {defence_cold, defence_reflection}, true},
    {"%^sがポイズン・ボルトの呪文を唱えた。", mumbles, sh::bolt, gf("GF_POIS"), 0, {defence_poison, defence_reflection}, true},
    {"%^sが地獄の矢の呪文を唱えた。", mumbles, sh::bolt, gf("GF_NETHER"), 0, {defence_nether, defence_reflection}, true},
    {"%^sがウォーター・ボルトの呪文を唱えた。", mumbles, sh::bolt, gf("GF_WATER"), 0, {defence_reflection}, true},
    {"%^sが魔力の矢の呪文を唱えた。", mumbles, sh::bolt, gf("GF_MANA"), 0, {defence_reflection}, true},
    {"%^sがプラズマ・ボルトの呪文を唱えた。", mumbles, sh::bolt, gf("GF_PLASMA"), 0, {defence_reflection}, true},
    {"%^sが極寒の矢の呪文を唱えた。", mumbles, sh::bolt, gf("GF_ICE"), 0, {defence_cold, defence_reflection}, true},
    {"%^sがマジック・ミサイルの呪文を唱えた。", mumbles, sh::bolt, gf("GF_MISSILE"), 0, {defence_reflection}, true},
    {"%^sが恐ろしげな幻覚を作り出した。", "%^sが何かをつぶやくと、恐ろしげな音が聞こえた。", sh::other, 0, 0, {defence_fear}, true},
    {"%^sが呪文を唱えてあなたの目をくらました！", mumbles, sh::other, 0, 0, {defence_blindness}, true},
    {"%^sが誘惑的な幻覚を作り出した。", "%^sが何かをつぶやくと、頭を悩ます音がした。", sh::other, 0, 0, {defence_confusion}, true},
    {"%^sがあなたの筋力を吸い取ろうとした！", nullptr, sh::other, 0, 0, {defence_free_action}, true},
    {"%^sがあなたの目をじっと見つめた！", mumbles, sh::other, 0, 0, {defence_free_action}, true},
    // The third word.
    {"%^sが自分の体に念を送った。", mumbles, sh::other, 0, 0, {}, false},
    {"%^sが<破滅の手>を放った！", nullptr, sh::other, 0, 0, {}, true},
    {"%^sが自分の傷に集中した。", mumbles, sh::other, 0, 0, {}, false},
    {nullptr, nullptr, sh::other, 0, 0, {}, false},
    {"%^sが瞬時に消えた。", nullptr, sh::other, 0, 0, {}, false},
    {"%^sがテレポートした。", nullptr, sh::other, 0, 0, {}, false},
    {nullptr, nullptr, sh::other, 0, 0, {}, false},
    {nullptr, nullptr, sh::other, 0, 0, {}, false},
    {"%^sがあなたを引き戻した。", nullptr, sh::other, 0, 0, {}, true},
    {"%^sにテレポートさせられた。", nullptr, sh::other, 0, 0, {}, true},
    {"%^sがあなたの足を指さした。", "%^sが何か奇妙な言葉をつぶやいた。", sh::other, 0, 0, {defence_nexus}, true},
    {nullptr, nullptr, sh::other, 0, 0, {}, false},
    {"%^sが暗闇の中で手を振った。", mumbles, sh::other, 0, 0, {}, true},
    {"%^sが呪文を唱えて邪悪に微笑んだ。", "%^sが何かをつぶやいて邪悪に微笑んだ。", sh::other, 0, 0, {}, false},
    {"%^sがあなたの記憶を消去しようとしている。", nullptr, sh::other, 0, 0, {}, true},
    {"%^sが静かにつぶやいた。", nullptr, sh::other, 0, 0, {}, false},
    {nullptr, mumbles, sh::other, 0, 0, {}, false},
    {"%^sが機甲デーモンを召喚した！", mumbles, sh::other, 0, 0, {}, false},
    {"%^sが魔法で仲間を召喚した！", mumbles, sh::other, 0, 0, {}, false},
    {"%^sが魔法でモンスターを召喚した！", mumbles, sh::other, 0, 0, {}, false},
    {"%^sが魔法でアリを召喚した。", mumbles, sh::other, 0, 0, {}, false},
    {"%^sが魔法でクモを召喚した。", mumbles, sh::other, 0, 0, {}, false},
    {"%^sが魔法でハウンドを召喚した。", mumbles, sh::other, 0, 0, {}, false},
    {"%^sが魔法でヒドラを召喚した。", mumbles, sh::other, 0, 0, {}, false},
    {"%^sが魔法で天使を召喚した！", mumbles, sh::other, 0, 0, {}, false},
    {"%^sが魔法で地獄の強敵を召喚した！", mumbles, sh::other, 0, 0, {}, false},
    {"%^sが魔法でアンデッドの強敵を召喚した！", mumbles, sh::other, 0, 0, {}, false},
    {"%^sが魔法でドラゴンを召喚した！", mumbles, sh::other, 0, 0, {}, false},
    {"%^sが魔法で強力なアンデッドを召喚した！", mumbles, sh::other, 0, 0, {}, false},
    {"%^sが魔法で古代ドラゴンを召喚した！", mumbles, sh::other, 0, 0, {}, false},
    {"%^sが魔法で地獄の強敵を召喚した！", mumbles, sh::other, 0, 0, {}, false},
    {"%^sが魔法で特別な強敵を召喚した！", mumbles, sh::other, 0, 0, {}, false},
};

// The summons of the third word from S_KIN on: the sound, the kinds and
// how many of each, and what a blind player hears.
struct summon_spell {
    // For spell 176 this is replaced by kin_summon_sound, so its row holds 0.
    int sound;
    // The count is how many times summon_kind_near is called, not how many monsters appear;
    // cast_summons adds up what the calls return.
    int kind, count;
    // A second batch, called for after the first. A count of 0 means there is none; the last row
    // asks for 8 of kind 32 and then 8 of kind 21.
    int second_kind, second_count;
    const char* heard;
};

constexpr const char* heard_one = "何かが間近に現れた音がする。";
constexpr const char* heard_many = "多くのものが間近に現れた音がする。";
constexpr const char* heard_crawling = "間近で何か多くのものが這い回る音が聞こえる。";
constexpr const char* heard_mighty = "多くの力強いものが間近に現れた音が聞こえる。";

// Indexed by spell number minus 176, in the same order as the last sixteen rows of player_spells.
// The second row has no kinds because spell 177 goes through summon_strong_group instead.
constexpr summon_spell summon_spells[16] = {
    {0, summon_kin, 6, 0, 0, heard_many},  // S_KIN: the sound goes by the caster's symbol
    {121, 0, 0, 0, 0, nullptr},            // the strong group
    {110, 0, 1, 0, 0, heard_one},
    {110, 0, 8, 0, 0, heard_many},
    {114, 11, 6, 0, 0, heard_many},
    {114, 12, 6, 0, 0, heard_many},
    {115, 13, 6, 0, 0, heard_many},
    {116, 14, 6, 0, 0, heard_many},
    {111, 15, 1, 0, 0, heard_one},
    {117, 16, 1, 0, 0, heard_one},
    {112, 17, 1, 0, 0, heard_one},
    {118, 18, 1, 0, 0, heard_one},
    {119, 21, 8, 0, 0, heard_crawling},
    {120, 22, 8, 0, 0, heard_mighty},
    {121, 31, 1, 0, 0, heard_one},
    {123, 32, 8, 21, 8, heard_mighty},
};

// The sound of a kin summons by the caster's symbol.
int kin_summon_sound(char symbol) {
    struct symbols_sound {
        const char* symbols;
        int sound;
    };
    // Each string is a set of single symbols, and case matters: 'd' gives 118 but 'D' gives 120.
    // No symbol stands in two rows, so the order of the rows is free.
    constexpr symbols_sound table[] = {
        {"A", 111}, {"GVsz", 112}, {"BJRbfqr", 113}, {"FIKSacl", 114}, {"CZ", 115},
        {"M", 116}, {"u", 117},    {"d", 118},       {"LW", 119},      {"D", 120}, {"U", 121},
    };
    for (const symbols_sound& row : table)
        for (const char* c = row.symbols; *c; ++c)
            if (*c == symbol) return row.sound;
    // Symbols in none of the rows get the same sound as the plain summons of spells 178 and 179.
    return 110;
}

}  // namespace

// Rolls the damage afresh on each call, so two calls for one spell differ unless it is a breath.
// rlev is the caster's level, and hp its current hit points, which count for breaths alone: a
// wounded monster breathes more weakly.
int monster_spell_damage(int spell, int rlev, int hp, bool powerful) {
    const int x2 = powerful ? 2 : 1;
    // A share of the caster's hit points up to a cap. For divisor 3 and cap 1200, 900 hit points
    // give 300, while 4500 would give 1500 and are held to 1200.
    auto breath = [hp](int divisor, int cap) { return std::min(hp / divisor, cap); };
    switch (spell) {
    case 97: return roll_dice(10, 10) + 4 * rlev;
    case 98: return roll_dice(10, 10) + 4 * rlev;
    case 99: return breath(4, 800);
    case 100: return roll_dice(1, 6);
    case 101: return roll_dice(3, 6);
    case 102: return roll_dice(5, 6);
    case 103: return roll_dice(7, 6);
    case 104: case 105: case 106: case 107: return breath(3, 1200);
    case 108: return breath(3, 800);
    case 109: return breath(6, 500);
    case 110: case 111: case 112: case 113: return breath(6, 400);
    case 114: case 115: return breath(6, 500);
    case 116: return breath(3, 250);
    case 117: return breath(3, 150);
    case 118: return breath(6, 200);
    case 119: return breath(3, 200);
    case 120: return breath(6, 400);
    case 121: return breath(6, 150);
    case 122: return breath(6, 200);
    case 123: return breath(3, 250);
    case 124: return roll_dice(10, 6) + rlev;
    case 125: return breath(3, 800);
    case 126: return roll_dice(10, 10) + 2 * rlev;
    case 127: return breath(3, 150);
    // Here the whole sum is doubled for a powerful race. At level 30 the draw gives 0 to 89, so
    // the damage is 16 to 105, or 32 to 210 when doubled.
    case 128: return (draw(3 * rlev) + 16) * x2;
    case 129: return (draw(3 * rlev / 2) + 9) * x2;
    case 130: return (draw(7 * rlev / 2) + 11) * x2;
    case 131: return (draw(3 * rlev / 2) + 11) * x2;
    case 132: return roll_dice(12, 2) * x2;
    case 133: return roll_dice(10, 10) + 50 + rlev + (powerful ? 2 * rlev : 0);
    // Unlike the other balls of this group, it does not grow with level: 12 to 24, or twice that
    // for a powerful race.
    case 134: return draw(2 * rlev) + 51 + (powerful ? draw(2 * rlev) : 0);
    case 135: case 136: return roll_dice(10, 10) + 4 * rlev;
    case 144: return (roll_dice(7, 8) + rlev / 3) * x2;
    case 145: return (roll_dice(4, 8) + rlev / 3) * x2;
    case 146: return (roll_dice(9, 8) + rlev / 3) * x2;
    case 147: return (roll_dice(6, 8) + rlev / 3) * x2;
    case 148: return (roll_dice(5, 8) + rlev / 3) * x2;
    // The doubling applies to the level term alone and comes after the integer division. At level
    // 25, 25 * 3 / 2 is 37, and a powerful race adds 74 rather than 75.
    case 149: return roll_dice(5, 5) + 30 + rlev * 3 / 2 * x2;
    case 150: return roll_dice(10, 10) + rlev * x2;
    case 151: return draw(7 * rlev / 2) + 51;
    case 152: return 10 + roll_dice(8, 7) + rlev * x2;
    case 153: return roll_dice(6, 6) + rlev * x2;
    case 154: return roll_dice(2, 6) + rlev / 3;
    // Spells without a formula here give 0. That includes some that do hurt, such as 138 to 143
    // and 161, whose damage is rolled in cast_other.
    default: return 0;
    }
}

// Tells other code how a spell would travel without casting it. Numbers outside the spell range
// get the shape other with no effect, which also keeps the table index within bounds.
monster_spell_projection monster_spell_projection_of(int spell) {
    if (spell < first_monster_spell || spell >= monster_spell_end) return {spell_shape::other, 0, 0};
    const player_spell& row = player_spells[spell - first_monster_spell];
    return {row.shape, row.type, row.radius};
}

namespace {

// The player's saving throw holds.
bool player_saves() { return draw(100) < player.skill_save; }
constexpr const char* resisted = "しかし効力を跳ね返した！";
constexpr const char* no_effect = "しかし効果がなかった！";

void redraw_health_if_tracked(int index) {
    if (player.health_tracked_monster == index) player.redraw_flags |= redraw_monster_health;
}

// The turn's values the spells share.
struct cast {
    // Built once per turn by cast_drawn_spell_at_player and passed by reference, so the helpers
    // agree on target, sight and names even after the spell has moved someone.
    int index;
    monster_record* monster;
    race_info* race;
    int rlev;
    // seen needs both a player who is not blind and a visible monster. direct is cleared when the
    // target is a grid near the player instead of the player's own.
    bool blind, seen, direct;
    // The grid that balls, breaths and summons aim at. It need not be the player's grid.
    int target_row, target_col;
    char name[monster_name_size];       // mode 0
    char cause[monster_name_size];      // mode 0x88: the cause of damage
};

// Drains the stat again and again until a draw comes out at or below the saving skill. With a
// skill of 60, the draws 61 to 99 each cost another drain, so a low skill can lose several points
// in one cast.
void drain_repeatedly(int stat) {
    // The draw is bounded: a saving throw of 0 or less would never end it.
    for (int i = 0; i < brain_smash_drain_limit && draw(100) > player.skill_save; ++i) drain_stat_with_message(stat);
}

void add_hallucination() {
    // Adds 150 to 399 to the time still running, so repeated attacks build up.
    change_hallucination_timer(player.timed_image + 150 + draw(250));
}

void cast_summons(cast& c, int spell) {
    const summon_spell& s = summon_spells[spell - 176];
    int sound = s.sound;
    if (spell == 176) {
        // This is shared state outside the cast, so it has to be set before the loop below asks
        // for summon_kin, or the calls would run with the symbol of an earlier summoner.
        summon_kin_symbol = static_cast<uint8_t>(c.race->char_);
        sound = kin_summon_sound(c.race->char_);
        show_message_fmt(c.blind ? mumbles : "%^sは魔法で%sを召喚した。", c.name,
                         race_has(*c.race, race_unique) ? "手下" : "仲間");
    } else {
        show_message_fmt(c.blind ? mumbles : player_spells[spell - 96].text, c.name);
    }
    // Message and sound come before the summoning, so they are given even when nothing finds room
    // to appear.
    play_sound(sound);
    int summoned = 0;
    if (spell == 177) {
        summoned = summon_strong_group(c.index, c.target_row, c.target_col);
    } else {
        // Each call may bring nothing, so the returned values are summed and the total decides
        // whether there is anything to hear.
        for (int i = 0; i < s.count; ++i)
            summoned += summon_kind_near(c.index, c.target_row, c.target_col, c.rlev, s.kind, true, false, false);
        for (int i = 0; i < s.second_count; ++i)
            summoned +=
                summon_kind_near(c.index, c.target_row, c.target_col, c.rlev, s.second_kind, true, false, false);
    }
    // A blind player learns of the arrivals by sound, and just when something did arrive.
    if (c.blind && summoned > 0 && s.heard) show_message(s.heard);
}

// The spells carried out by their own rules.
void cast_other(cast& c, int spell) {
    monster_record& m = *c.monster;
    const player_spell& row = player_spells[spell - 96];
    // A blind player gets the blind text if the row has one, otherwise the ordinary text. It must
    // not be used for rows whose texts are both null; those cases show their own messages.
    auto say = [&c, &row]() { show_message_fmt(c.blind && row.blind_text ? row.blind_text : row.text, c.name); };
    switch (spell) {
    case 96:
        say();
        play_sound(137);
        rouse_monsters(c.index);
        break;
    case 137:
        // A player without mana loses nothing, the caster gains nothing and no message appears.
        if (player.mana > 0) {
            show_message_fmt("%^sに精神エネルギーを吸い取られてしまった！", c.name);
            // At level 30 the draw plus one is 1 to 30, so r is 1 to 16, cut down to the mana the
            // player has. The subtraction therefore cannot go below zero.
            const int r = std::min<int>((draw(c.rlev) + 1) / 2 + 1, player.mana);
            player.mana = static_cast<int16_t>(player.mana - r);
            player.redraw_flags |= redraw_mana;
            player.window_flags |= window_spell_list | window_character;
            // The caster regains 6 hit points for each point of mana taken, up to its maximum: 10
            // points of mana heal at most 60.
            if (m.hit_points < m.max_hit_points) {
                m.hit_points = static_cast<int16_t>(std::min<int>(m.hit_points + 6 * r, m.max_hit_points));
                redraw_health_if_tracked(c.index);
                if (c.seen) show_message_fmt("%^sは気分が良さそうだ。", c.name);
            }
        }
        break;
    case 138:
    case 139:
        if (c.seen)
            show_message_fmt(spell == 138 ? "%^sがあなたの瞳をじっとにらんでいる。" : "%^sがあなたの瞳をじっと見ている。",
                             c.name);
        else
            show_message("何かがあなたの精神に念を放っているようだ。");
        // One saving throw covers the whole attack; once it fails, the resistances below stop
        // single effects but not the damage.
        if (player_saves()) {
            show_message(resisted);
            break;
        }
        show_message("霊的エネルギーで精神が攻撃された。");
        // Spell 138 is the lighter attack and leaves here; what follows the block belongs to 139
        // alone.
        if (spell == 138) {
            if (!player.resist_confusion) change_confused_timer(player.timed_confused + 4 + draw(4));
            if (!player.resist_chaos && draw(3) == 0) add_hallucination();
            damage_player(roll_dice(8, 8), c.cause);
            break;
        }
        damage_player(roll_dice(12, 15), c.cause);
        if (!player.resist_blindness) change_blind_timer(player.timed_blind + 8 + draw(8));
        if (!player.resist_confusion) change_confused_timer(player.timed_confused + 4 + draw(4));
        if (!player.free_action) change_paralysis_timer(player.timed_paralyzed + 4 + draw(4));
        change_slow_timer(player.timed_slow + 4 + draw(4));
        // Each stat has its own run of draws, so one may be spared while the other is drained
        // several times.
        drain_repeatedly(stat_int);
        drain_repeatedly(stat_wis);
        if (!player.resist_chaos) add_hallucination();
        break;
    case 140: case 141: case 142: case 143: {
        say();
        if (player_saves()) {
            show_message(resisted);
            break;
        }
        // Rows go by spell number minus 140. The first table holds the two arguments for
        // curse_random_equipment, the second the damage dice: spell 141 passes 50 and 5 and rolls
        // 8d8. The last curse row is a filler, since spell 143 opens a wound instead of cursing
        // equipment.
        constexpr int curse[4][2] = {{33, 0}, {50, 5}, {80, 15}, {0, 0}};
        constexpr int dice[4][2] = {{3, 8}, {8, 8}, {10, 15}, {15, 15}};
        const int k = spell - 140;
        if (k < 3) curse_random_equipment(curse[k][0], curse[k][1]);
        damage_player(roll_dice(dice[k][0], dice[k][1]), c.cause);
        if (k == 3) change_cut_amount(player.cut_amount + roll_dice(10, 10));
        break;
    }
    case 155:
        say();
        play_sound(138);
        // The resistance is tested first, so a player who has it uses up no random draw for the
        // saving throw. The same order holds in the cases below.
        if (player.resist_fear || player_saves()) show_message("しかし恐怖に侵されなかった。");
        else change_fear_timer(player.timed_afraid + 4 + draw(4));
        break;
    case 156:
        say();
        if (player.resist_blindness) show_message(no_effect);
        else if (player_saves()) show_message(resisted);
        else change_blind_timer(12 + draw(4));
        break;
    case 157:
        say();
        if (player.resist_confusion || player_saves()) show_message("しかし幻覚にはだまされなかった。");
        else change_confused_timer(player.timed_confused + 4 + draw(4));
        break;
    case 158:
    case 159:
        say();
        if (player.free_action) show_message(no_effect);
        else if (player_saves()) show_message(resisted);
        else if (spell == 158) change_slow_timer(player.timed_slow + 4 + draw(4));
        else change_paralysis_timer(player.timed_paralyzed + 4 + draw(4));
        break;
    case 160:
        say();
        // The message is for a caster that was not yet hasted; a repeat cast lengthens the effect
        // without it.
        if (m.fast == 0) show_message_fmt("%^sの動きが速くなった。", c.name);
        // Each cast adds 100 up to a ceiling of 200, which also keeps the value within its 8 bits:
        // 150 becomes 200, not 250.
        m.fast = static_cast<uint8_t>(std::min(m.fast + 100, 200));
        break;
    case 161:
        say();
        if (player_saves()) {
            show_message(resisted);
            break;
        }
        show_message("あなたは命が薄まっていくように感じた！");
        // Takes 66 to 90 percent of the current hit points, so 200 lose 132 to 180. Below, a
        // result under 1 is raised back to 1.
        damage_player(player.hp * (draw(25) + 66) / 100, c.name);
        curse_random_equipment(100, 20);
        if (player.hp < 1) player.hp = 1;
        break;
    case 162:
        say();
        // Heals 4 points per level, 160 at level 40. The sum is held to the 16-bit limit before it
        // is narrowed, so it cannot wrap to a negative value; the test below then brings it down
        // to the maximum.
        m.hit_points = static_cast<int16_t>(std::min<int>(m.hit_points + 4 * c.rlev, INT16_MAX));
        if (m.hit_points >= m.max_hit_points) {
            m.hit_points = m.max_hit_points;
            show_message_fmt(c.seen ? "%^sは完全に治った！" : "%^sは完全に治ったようだ！", c.name);
        } else {
            show_message_fmt("%^sは体力を回復したようだ。", c.name);
        }
        play_sound(sound_recover);
        redraw_health_if_tracked(c.index);
        if (m.afraid) {
            m.afraid = 0;
            show_message_fmt("%^sは勇気を取り戻した。", c.name);
        }
        break;
    case 163:
        show_message_fmt(c.seen ? "%sは無傷の球の呪文を唱えた。" : strong_mumble, c.name);
        // Lasts 5 to 8 when newly cast. A caster still protected keeps its remaining time
        // unchanged, though the message is shown all the same.
        if (!m.invulnerable) m.invulnerable = static_cast<uint8_t>(draw(4) + 5);
        redraw_health_if_tracked(c.index);
        break;
    case 164:
        say();
        send_monster_away(c.index, 10);
        player.update_flags |= update_monster_light | update_monsters;
        break;
    case 165:
        say();
        send_monster_away(c.index, 45);
        break;
    case 168:
        say();
        move_player_near_grid(m.row, m.column);
        break;
    case 169:
        say();
        random_teleport_player(100);
        break;
    case 170:
        say();
        if (player.resist_nexus) show_message(no_effect);
        else if (player_saves()) show_message(resisted);
        else move_player_one_level();
        break;
    case 172:
        say();
        darken_area_spell();
        break;
    case 173:
        say();
        play_sound(136);
        make_traps_around();
        break;
    case 174:
        say();
        // When the saving throw fails, the message still depends on forget_map_and_lore returning
        // true.
        if (player_saves()) show_message(resisted);
        else if (forget_map_and_lore()) show_message("記憶が薄れてしまった。");
        break;
    // This spell shows its message and has no other effect.
    case 175:
        say();
        break;
    // Spells 166, 167 and 171 also arrive here and do nothing at all.
    default:
        if (spell >= 176) cast_summons(c, spell);
        break;
    }
}

void carry_out(cast& c, int spell) {
    const player_spell& row = player_spells[spell - 96];
    // The spell is lost without a message when the target is only a grid near the player. The
    // caller still reports a cast, so the monster's turn is spent.
    if (row.direct && !c.direct) return;
    // The three excepted spells have no effect and no text, so there is nothing for which to
    // interrupt the player.
    if (spell != 166 && spell != 167 && spell != 171) interrupt_player_activity(true);
    const bool powerful = race_has(*c.race, race_powerful);
    switch (row.shape) {
    case spell_shape::breath:
    case spell_shape::ball:
    case spell_shape::bolt: {
        // Breaths share one blind text whatever they are made of, so a blind player is not told
        // the element. Balls and bolts use their own text, or the common mumble if they have none.
        const char* blind_text = row.shape == spell_shape::breath ? some_breath
                                 : row.blind_text                  ? row.blind_text
                                                                   : mumbles;
        show_message_fmt(c.blind ? blind_text : row.text, c.name);
        if (spell == 134) show_message("あなたは渦巻きに飲み込まれた。");
        if (spell == 97 || spell == 99) play_sound(sound_miss);
        // Computed from the hit points the caster has now, before the projection can change
        // anything.
        const int damage = monster_spell_damage(spell, c.rlev, c.monster->hit_points, powerful);
        if (row.shape == spell_shape::bolt)
            monster_bolt_at_player(c.index, row.type, damage);
        else
            monster_ball_at(c.target_row, c.target_col, c.index, row.type, damage, row.radius,
                            row.shape == spell_shape::breath);
        break;
    }
    case spell_shape::other: cast_other(c, spell); break;
    }
    // Runs after any spell that was not dropped at the start, whether or not it hurt the player or
    // was saved against. Zeros are unused slots.
    for (int code : row.notes)
        if (code) note_player_defence(c.index, code);
}

}  // namespace

// Returns false when no spell was tried, and true when one was drawn, even if it then failed or
// was lost for want of a clear view. The frequency serves just for the innate test, as the words
// themselves come from the race.
bool cast_drawn_spell_at_player(int index, monster_record* monster, race_info* race, int frequency) {
    monster_record& m = *monster;
    const bool simple = simple_monsters();
    bool no_innate = false;
    // The chance to keep innate attacks is twice the frequency: at 20 they are dropped in 60 of
    // 100 turns, and from 50 on they always stay.
    if (!simple) no_innate = draw(100) >= 2 * frequency;

    // Local copies, one bit per spell. The steps below clear bits in them and leave the race's own
    // words as they are.
    uint32_t w1 = race->flags4, w2 = race->flags5, w3 = race->flags6;
    // Beyond distance 18 a monster casts just when it has a recorded grid from which it was hurt.
    if (m.distance > 18 && m.hurt_by_row == 0) return false;

    cast c{};
    c.index = index;
    c.monster = monster;
    c.race = race;
    c.target_row = player_row;
    c.target_col = player_col;
    c.direct = true;
    if (!has_clear_projection(m.row, m.column, player_row, player_col)) {
        if (!ironman_velnokar) return false;
        int y = 0, x = 0;
        // A grid near the player comes first; the grid the monster was hurt from is the second
        // choice, and then the words are cut down by keep_spells_cast_back.
        if (find_cast_grid_near_player(m.row, m.column, &y, &x)) {
            c.target_row = y;
            c.target_col = x;
            c.direct = false;
        } else if (m.hurt_by_row != 0 && m.hurt_by_column != 0) {
            c.target_row = m.hurt_by_row;
            c.target_col = m.hurt_by_column;
            keep_spells_cast_back(&w1, &w2, &w3);
        } else {
            return false;
        }
    }
    // The recorded grid serves for one attempt, so it is cleared after the target has been copied
    // from it. The early returns above leave it in place for a later turn.
    m.hurt_by_row = m.hurt_by_column = 0;
    if (!simple && no_innate) w1 = 0;

    if (!narrow_to_desperate_spells(index, &w1, &w2, &w3)) return false;
    drop_resisted_monster_spells(index, &w1, &w2, &w3);
    if (!w1 && !w2 && !w3) return false;

    if (!simple && !race_has(*race, race_stupid)) {
        const spell_words words{w1, w2, w3};
        // Bolt-like spells need an open path to the chosen target, not necessarily to the player.
        // The group has bits in the first two words, so w3 is left alone.
        if (spell_words_meet(words, spell_group_bolt_like) &&
            !projection_path_reaches(m.row, m.column, c.target_row, c.target_col, false)) {
            w1 &= ~spell_group_bolt_like.w1;
            w2 &= ~spell_group_bolt_like.w2;
        }
        if ((w3 & spell_group_summon.w3) && !has_summon_room_near(c.target_row, c.target_col))
            w3 &= ~spell_group_summon.w3;
        // The checks may have removed the last spell, so the words are tested again before one is
        // drawn from them.
        if (!w1 && !w2 && !w3) return false;
    }
    if (!playing_flag || dead_flag || player.leaving) return false;

    int spell = 0;
    // A choice of 0 means no spell was picked. Ten tries at most keep this from looping without
    // end, and after ten zeros the monster does not cast.
    for (int i = 0; i < 10 && spell == 0; ++i) spell = choose_monster_spell(index, w1, w2, w3);
    if (spell == 0) return false;

    // Raised to at least 1, so a race of level 0 still has a working level in the draws and damage
    // formulas.
    c.rlev = std::max<int>(race->level, 1);
    c.blind = player.timed_blind != 0;
    // Fixed before the spell acts, so a monster that teleports out of sight still counts as seen
    // when the spell is learned below.
    c.seen = !c.blind && m.visible;
    describe_monster_name(c.name, m, 0);
    describe_monster_name(c.cause, m, name_as_seen | name_no_pet_prefix);

    // Innate attacks and stupid races do not fail. For the others the chance is 27 less the level
    // in percent: 20 at level 7, and none from level 27 on. A failed spell uses up the turn but
    // teaches the player nothing.
    if (spell >= first_spell_proper && !race_has(*race, race_stupid) && draw(100) < 27 - c.rlev) {
        show_message_fmt("%^sは呪文を唱えようとしたが失敗した。", c.name);
        return true;
    }
    // Kept so that the death is credited to this race just when this very spell caused it.
    const bool dead_before = dead_flag != 0;
    carry_out(c, spell);

    if (c.seen) learn_monster_spell(*race, spell);
    if (dead_flag && !dead_before) count_death_caused(*race);
    return true;
}
