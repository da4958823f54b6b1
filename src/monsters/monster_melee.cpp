/*
 * Carries out one monster's turn of up to four blows on the player. monster_blows_on_player
 * gathers the monster, its race, its names and the running flags in a player_melee that the
 * helpers share. A blow that passes the hit test and is not repelled shows its method, rolls its
 * damage, works its effect, may cut or stun, and may be answered by the player's auras. The effect
 * takes the damage by reference, so armour subtracted there also counts in the grading of the cut
 * or stun. A thief's escape and the message of flight wait until the blows are over.
 */
#include "monsters/monster_melee.h"

#include <algorithm>
#include <cstdint>

#include "data/info_records.h"
#include "effects/element_damage.h"
#include "effects/mass_effects.h"
#include "effects/teleportation.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "monsters/blow_effects.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_fights.h"
#include "monsters/monster_loot.h"
#include "monsters/monster_names.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "objects/object_classes.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/object_record.h"
#include "objects/object_stacking.h"
#include "objects/pack.h"
#include "player/experience.h"
#include "player/hit_points.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_stats.h"
#include "player/timed_states.h"
#include "world/disturbance.h"

namespace {

constexpr race_flag race_never_blow = race_flag_named("NEVER_BLOW");

// How a method's text is shown: after the name as what the monster did
// (subject), or as what was done to the player (victim), which names the
// monster only in the first message of the turn.
enum class blow_form : uint8_t { victim, subject };

// A method with both cuts and stuns set gives only one of them per blow; cut_or_stun draws which.
struct player_blow_method {
    const char* text; // null: drawn as the blow lands
    blow_form form;
    int sound; // 0 none
    bool cuts;
    bool stuns;
};

// Indexed directly by the method code, so the rows must stay in the order of the codes. Row 0 is a
// placeholder that show_method never reads, as it returns for methods below 1.
constexpr player_blow_method player_blow_methods[blow_method_count] = {
    {nullptr, blow_form::subject, 0, false, false},
    {"殴られた。", blow_form::victim, 1 /* hit */, true, true},
    {"触られた。", blow_form::victim, 34 /* mon_touch */, false, false},
    {"パンチされた。", blow_form::victim, 35 /* mon_punch */, false, true},
    {"蹴られた。", blow_form::victim, 1 /* hit */, false, true},
    {"ひっかかれた。", blow_form::victim, 37 /* mon_claw */, true, false},
    {"噛まれた。", blow_form::victim, 38 /* mon_bite */, true, false},
    {"刺された。", blow_form::victim, 39 /* mon_sting */, false, false},
    {"斬られた。", blow_form::victim, 33 /* mon_hit */, true, false},
    {"角で突かれた。", blow_form::victim, 40 /* mon_butt */, false, true},
    {"体当たりされた。", blow_form::victim, 41 /* mon_crush */, false, true},
    {"飲み込まれた。", blow_form::victim, 42 /* mon_engulf */, false, false},
    {"は請求書をよこした。", blow_form::subject, 84 /* store5 */, false, false},
    {"が体の上を這い回った。", blow_form::subject, 43 /* mon_crawl */, false, false},
    {"よだれをたらされた。", blow_form::victim, 44 /* mon_drool */, false, false},
    {"唾を吐かれた。", blow_form::victim, 45 /* mon_spit */, false, false},
    {"は爆発した。", blow_form::subject, sound_breathe_fire, false, false},
    {"にらまれた。", blow_form::victim, 46 /* mon_gaze */, false, false},
    {"泣き叫ばれた。", blow_form::victim, 47 /* mon_wail */, false, false},
    {"胞子を飛ばされた。", blow_form::victim, 48 /* mon_spore */, false, false},
    {"が XXX4 を発射した。", blow_form::subject, 0, false, false},
    {"金をせがまれた。", blow_form::victim, 49 /* mon_beg */, false, false},
    {nullptr, blow_form::subject, 50 /* mon_insult */, false, false},
    {nullptr, blow_form::subject, 51 /* mon_moan */, false, false},
    {nullptr, blow_form::subject, 0, false, false},
};

// show_method draws from this table with the bound written out as a number, so the size and that
// bound must change together. The same holds for moan_texts and hallucination_blow_texts.
constexpr const char* insult_texts[8] = {
    "があなたを侮辱した！", "があなたの母を侮辱した！", "があなたを軽蔑した！",     "があなたを辱めた！",
    "があなたを汚した！",   "があなたの回りで踊った！", "が猥褻な身ぶりをした！", "があなたをぼんやりと見た！！！",
};

constexpr const char* moan_texts[4] = {
    "は何かを悲しんでいるようだ。",
    "が彼の飼い山羊を見なかったかと尋ねている。",
    "が縄張りから出て行けと言っている。",
    "はカブがどうとか呟いている。",
};

// What a hallucinating player sees instead, after the monster's name.
constexpr const char* hallucination_blow_texts[41] = {
    "に小便をかけられた。",
    "があなたの回りを3回回ってワンと言った。",
    "にしばきまわされた。",
    "に靴をなめさせられた。",
    "にハナクソを飛ばされた。",
    "にデコピンで攻撃された。",
    "があなたの頬を札束でしばいた。",
    "があなたの前でポージングをした。",
    "にアカンベーされた。",
    "に「靴下は左から」発言の撤回を求められた。",
    "に苦い薬草茶を飲まされた。",
    "につっこみを入れられた。",
    "はあなたと踊った。",
    "に顔にらく書きをされた。",
    "に借金の返済をせまられた。",
    "にスカートをめくられた。",
    "はあなたの手相を占った。",
    "から役満を上がられた。",
    "から愛の告白をされた。",
    "はあなたを時給500円で雇った。",
    "はあなたの100の秘密について熱く語った。",
    "がニャーと鳴いた。",
    "はあなたに気をつけた。",
    "はあなたをポリゴン化させた。",
    "に少しかじられた。",
    "はハイパーノヴァの呪文を唱えた！",
    "はあなたのスパイクをブロックした。",
    "はスライド移動した。",
    "は必殺技コマンドの入力に失敗した。",
    "は拡散ビーム砲を発射した。",
    "は挟み撃ち戦法をしかけた。",
    "に飛び蹴りで攻撃された。",
    "に三日以内に手紙を三人に送らないと転ぶ呪いをかけられた。",
    "はでたらめ呪文を唱えた。",
    "はスーパーウルトラ宇宙大砲を放った。",
    "にしゃがみ小キックでハメられた。",
    "に三連続体当たりをかけられた。",
    "はあなたにくすぐり攻撃をかけて「えい、えい、おー！」と叫んだ。",
    "は「いくじなし！ばかばかばか！」といって駆け出した。",
    "はあなたに名高い画家の絵を指さしてみせ、静かに目を閉じた。",
    "は言った。「ヴェルノカル、絶賛公開中！」。",
};

// A thief's chance of being caught, in percent before the player's level,
// by the dexterity index 0..37.
constexpr uint8_t theft_dexterity_table[38] = {
    0,  1,  2,  3,  4,  5,  5,  6,  6,  7,  7,   8,   8,   9,   9,   10,  10,  15,  15,
    20, 25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 100, 100, 100, 100, 100, 100, 100, 100,
};

// Cut and stun amounts by critical grade 0..7 (7 for every grade above 6).
struct amount_range {
    int least, most;
};
// Grade 0 yields an amount of 0, which cut_or_stun takes as no cut at all. In the last two rows
// least equals most, so the amount is fixed at 300 or 500.
constexpr amount_range cut_by_grade[8] = {{0, 0},     {1, 5},     {6, 10},    {21, 40},
                                          {51, 100},  {101, 200}, {300, 300}, {500, 500}};
constexpr amount_range stun_by_grade[8] = {{0, 0},   {1, 5},   {11, 20},   {21, 40},
                                           {31, 60}, {41, 80}, {100, 100}, {200, 200}};

// The words of the stats a blow of time ages, in stat order.
constexpr const char* aged_stat_words[stat_count] = {"強く", "聡明で", "賢明で", "器用で", "健康で", "美しく"};

// Drain of experience blows EXP_10 .. EXP_80: dice of 6 sides and the
// chance in 100 that hold life keeps it all.
struct experience_drain {
    int dice, held;
};
// The row is the effect code minus blow_effect_exp_10, so the four codes must be consecutive and
// in this order.
constexpr experience_drain experience_drains[4] = {{10, 95}, {20, 90}, {40, 75}, {80, 50}};

constexpr int gold_kind = 6; // the coins a thief carries gold away as
constexpr int thief_escape_distance = 45;
constexpr int light_lost_least = 251;

// The player's auras, in the order they answer a touch.
struct player_aura {
    // A pointer to member, so that one loop in answer_touch can test a different field of the
    // player for each aura.
    uint8_t player_record::*has;
    race_flag immune;
    const char* message;
    const char* death;
};
const player_aura player_auras[3] = {
    {&player_record::aura_fire, race_flag_named("IM_FIRE"), "%^sは突然熱くなった！", "は灰の山になった。"},
    {&player_record::aura_elec, race_flag_named("IM_ELEC"), "%^sは電撃をくらった！", "は燃え殻の山になった。"},
    {&player_record::aura_cold, race_flag_named("IM_COLD"), "%^sは突然冷たくなった！", "は凍りついた。"},
};

// Both ends are included: draw_between(1, 25) adds 1 to a draw of 0 to 24. least must not be above
// most, or the bound of the draw drops to 0 or below.
int draw_between(int least, int most) { return least + static_cast<int>(random_below(most - least + 1)); }


// One monster's blows on the player, and what they learn on the way.
struct player_melee {
    int index;
    monster_record* monster;
    race_info* race;
    // The race as it was when the turn began, kept apart from the record so that still_here can
    // notice a change.
    int race_index;
    // The race's level raised to at least 1, because several effects use it as the bound of a
    // draw.
    int rlev;
    int armour;
    char name[monster_name_size];
    char cause[monster_name_size]; // as the player's death records it
    bool abbreviate = false;       // the monster was named in a message of this turn
    bool alive = true;
    // Set by the theft effects but acted on only after the last blow, so a thief's remaining blows
    // still fall.
    bool blinked = false;
    // Handed by pointer to damage_monster and read once the blows are over.
    bool fear = false;

    // The message of a dodge or a repelled blow: the first one names the
    // monster.
    void tell(const char* first, const char* later) {
        if (abbreviate) show_message(later);
        else show_message_fmt(first, name);
        abbreviate = true;
    }

    // The race is compared as well, since name, race and rlev were all taken from the monster at
    // the start and would no longer fit a record whose race has changed.
    bool still_here() const { return alive && monster->race == race_index; }
    // Clearing blinked keeps a thief that died later in its turn from being announced as escaped
    // and sent away.
    void died() {
        alive = false;
        blinked = false;
    }
    void redraw_health() const {
        if (player.health_tracked_monster == index) player.redraw_flags |= redraw_monster_health;
    }
};

// The player's armour against a thief, by dexterity and level; a paralysed
// player has none.
bool thief_caught() {
    if (player.timed_paralyzed) return false;
    // The clamp keeps the index inside the 38 entries of the table.
    const int dexterity = std::clamp<int>(player.stat_ind[stat_dex], 0, 37);
    // With index 17 and level 20 the sum is 15 + 20 = 35, so draws of 0 to 34 catch the thief.
    // From a sum of 100 on, the thief is caught on every draw unless the player is paralysed.
    return static_cast<int>(random_below(100)) < theft_dexterity_table[dexterity] + player.level;
}

// Takes off damage * armour / 250, with the armour capped at 150, so at most three fifths are
// lost. Damage 50 against armour 100 loses 50 * 100 / 250 = 20 and leaves 30. The product is made
// in 64 bits so that large damage can't overflow it.
void reduce_by_armour(int& damage, int armour) {
    damage -= static_cast<int>(int64_t{damage} * std::min(armour, 150) / 250);
}

void show_method(player_melee& b, int method) {
    // A code outside the table shows and plays nothing, and leaves abbreviate as it was, so a
    // later message can still name the monster.
    if (method < 1 || method >= blow_method_count) return;
    const player_blow_method& row = player_blow_methods[method];
    const char* text = row.text;
    if (method == blow_method_insult) text = insult_texts[random_below(8)];
    else if (method == blow_method_moan) text = moan_texts[random_below(4)];
    else if (method == blow_method_show)
        text = random_below(3) == 0 ? "は♪森のなかまはなかよしさん♪と歌っている。"
                                    : "は♪ラララ、きょうもいいてんき♪と歌っている。";
    // Two draws in three replace the text while the player hallucinates. The replacement names the
    // monster whatever the form of the row, and the sound further down stays that of the real
    // method.
    if (player.timed_image > 0 && random_below(3) != 0)
        show_message_fmt("%^s%s", b.name, hallucination_blow_texts[random_below(41)]);
    else if (row.form == blow_form::subject) show_message_fmt("%^s%s", b.name, text);
    else if (b.abbreviate) show_message(text);
    else show_message_fmt("%^sに%s", b.name, text);
    // Shared with tell: once a method was shown, a later dodge or repelled blow of this turn
    // leaves the name out.
    b.abbreviate = true;
    if (row.sound) play_sound(row.sound);
}

void drain_charges(player_melee& b) {
    // Each try draws one pack slot, and an empty or unsuitable one uses the try up, so a pack with
    // few fitting objects often loses nothing. steal_item and eat_food search in the same way.
    for (int tries = 0; tries < 10; ++tries) {
        object_record& object = pack_objects[random_below(pack_slot_count)];
        if (object.kind == 0 || (object.tval != tval_staff && object.tval != tval_wand) || object.pval <= 0)
            continue;
        // Charges times level, and for staffs also times the number in the stack: pval 5 at level
        // 20 gives 100 for wands and 200 for a stack of two staffs. The clamp limits this to the
        // hit points the monster lacks, so the sum stays within its maximum.
        int64_t heal = int64_t{object.pval} * b.rlev;
        if (object.tval == tval_staff) heal *= object.number;
        heal = std::clamp<int64_t>(heal, 0, std::max(0, b.monster->max_hit_points - b.monster->hit_points));
        show_message("ザックからエネルギーが吸い取られた！");
        b.monster->hit_points = static_cast<int16_t>(b.monster->hit_points + heal);
        b.redraw_health();
        // The whole charge is lost even when the monster was unhurt and healed nothing.
        object.pval = 0;
        player.notice_flags |= notice_combine | notice_reorder;
        player.window_flags |= window_pack;
        return;
    }
}

void steal_gold(player_melee& b) {
    if (b.monster->confused) return;
    if (thief_caught()) {
        show_message("しかし素早く財布を守った！");
        // A thief caught at the purse still flees in two draws out of three; one caught at the
        // pack in steal_item flees every time.
        if (random_below(3) != 0) b.blinked = true;
        return;
    }
    // A tenth of the purse plus 1 to 25, at least 2; if that passes 5000, a twentieth plus 1 to
    // 3000 is used instead. A purse of 1000 loses 101 to 125, one of 100000 loses 5001 to 8000.
    int32_t gold = player.gold / 10 + draw_between(1, 25);
    if (gold < 2) gold = 2;
    if (gold > 5000) gold = player.gold / 20 + draw_between(1, 3000);
    // The minimum of 2 or the random part can exceed a small purse, so the loss is capped at what
    // the player has. An empty purse comes out as 0 and takes the branch where nothing was stolen,
    // though the thief flees all the same.
    gold = std::min(gold, player.gold);
    player.gold -= gold;
    if (gold <= 0) {
        show_message("しかし何も盗まれなかった。");
    } else {
        object_record coins;
        init_object_from_kind(&coins, gold_kind);
        if (coins.kind != 0) {
            // The sum travels as the pval of a single coin object on the monster's chain, so it is
            // dropped with the rest of the monster's load.
            coins.pval = gold;
            give_object_to_monster(b.index, &coins);
        }
        show_message("財布が軽くなった気がする。");
        if (player.gold > 0) show_message_fmt("$%d のお金が盗まれた！", gold);
        else show_message("お金が全部盗まれた！");
    }
    player.redraw_flags |= redraw_gold;
    player.window_flags |= window_character;
    b.blinked = true;
}

void steal_item(player_melee& b) {
    if (b.monster->confused) return;
    if (thief_caught()) {
        show_message("しかしあわててザックを取り返した！");
        b.blinked = true;
        return;
    }
    for (int tries = 0; tries < 10; ++tries) {
        const int slot = static_cast<int>(random_below(pack_slot_count));
        object_record& object = pack_objects[slot];
        // Objects with name1 or random_name set can't be stolen; drawing one only costs a try.
        if (object.kind == 0 || object.name1 != 0 || object.random_name != 0) continue;
        char name[object_name_size];
        describe_object(name, &object, describe_no_quantity);
        show_message_fmt("%s(%c)を%s盗まれた！", name, slot_letter(slot), object.number > 1 ? "一つ" : "");
        // One item is split off as a copy while the slot still holds the full stack. The charges
        // are divided here too, before adjust_pack_quantity lowers the number, so that the split
        // works from the count that includes the stolen item.
        object_record taken = object;
        taken.number = 1;
        if (object.tval == tval_wand || object.tval == tval_rod) split_charges_between_stacks(&object, &taken, 1);
        // With the object list full the thief takes nothing away, yet the
        // object is gone all the same.
        give_object_to_monster(b.index, &taken);
        adjust_pack_quantity(slot, -1);
        prune_empty_pack_slot(slot);
        b.blinked = true;
        return;
    }
}

void eat_food() {
    for (int tries = 0; tries < 10; ++tries) {
        const int slot = static_cast<int>(random_below(pack_slot_count));
        object_record& object = pack_objects[slot];
        if (object.kind == 0 || object.tval != tval_food) continue;
        char name[object_name_size];
        describe_object(name, &object, describe_name_only | describe_no_quantity);
        show_message_fmt("%s(%c)を%s食べられてしまった！", name, slot_letter(slot), object.number > 1 ? "一つ" : "");
        adjust_pack_quantity(slot, -1);
        prune_empty_pack_slot(slot);
        return;
    }
}

void eat_light() {
    object_record& light = pack_objects[slot_light];
    if (light.kind == 0 || light.tval != tval_light || light.xtra3 <= 0 || light.name1 != 0) return;
    // Takes 251 to 500 from xtra3 but leaves at least 1, so the blow alone never brings it to 0:
    // 300 left and a draw of 400 leave 1, while 2000 left would fall to 1600.
    light.xtra3 = static_cast<int16_t>(std::max(1, light.xtra3 - draw_between(light_lost_least, 500)));
    if (!player.timed_blind) show_message("明かりが暗くなってしまった。");
    player.window_flags |= window_equipment;
}

// A drain of experience, unless hold life keeps it with the chance in 100;
// false when it was kept.
bool drain_experience(int dice, int held, const char* slight) {
    if (player.hold_life && static_cast<int>(random_below(100)) < held) {
        show_message("しかし自己の生命力を守りきった！");
        return false;
    }
    // The roll plus two for every full hundred of experience: with 10 dice and 5000 experience, 10
    // to 60 plus 100. Dividing first keeps the product from overflowing and makes the share 0
    // below 100 experience. Hold life that failed to keep it all still cuts the loss to a tenth,
    // here 11 to 16.
    const int32_t drain = roll_blow_dice(dice, 6) + (player.exp / 100) * 2;
    if (player.hold_life) {
        show_message(slight);
        remove_player_exp(drain / 10);
    } else {
        show_message("生命力が体から吸い取られた気がする！");
        remove_player_exp(drain);
    }
    return true;
}

void age_player() {
    // One draw of 0 to 9 picks the result: 0 to 4 costs experience, 5 to 8 ages one stat, and 9
    // ages them all.
    const int draw = static_cast<int>(random_below(10));
    if (draw < 5) {
        show_message("人生が逆戻りした気がする。");
        remove_player_exp(100 + (player.exp / 100) * 2);
        return;
    }
    const auto age = [](int stat) {
        // The current value falls to three quarters, rounded down but never below 3: 16 becomes
        // 12, and 3 stays 3. Only stat_cur is touched here.
        player.stat_cur[stat] = static_cast<int16_t>(std::max(3, player.stat_cur[stat] * 3 / 4));
    };
    if (draw < 9) {
        const int stat = static_cast<int>(random_below(stat_count));
        age(stat);
        show_message_fmt("あなたは以前ほど%sなくなってしまった...。", aged_stat_words[stat]);
    } else {
        for (int stat = 0; stat < stat_count; ++stat) age(stat);
        show_message("あなたは以前ほど力強くなくなってしまった...。");
    }
    // Reached only when a stat was changed, since the loss of experience returned earlier; the
    // values derived from the stats must then be worked out again.
    player.update_flags |= update_bonuses;
}

void poison_player(const player_melee& b) {
    // Either the lasting or the timed resistance stops the poison. Otherwise 6 to rlev + 5 is
    // added to what is still running, so repeated blows build up.
    if (!player.resist_poison && !player.timed_oppose_pois)
        change_poison_timer(player.timed_poisoned + 6 + static_cast<int>(random_below(b.rlev)));
}

// Only hurt and shatter subtract armour here, and the change reaches the caller through the
// reference. Acid, lightning, fire and cold go through their own harm functions instead of the
// plain damage. note_player_defence is called whether or not the defence held, so the monster's
// side hears of both outcomes.
void apply_blow_effect(player_melee& b, int effect, int& damage) {
    const auto hurt = [&] { damage_player(damage, b.cause); };
    switch (effect) {
    case blow_effect_hurt:
        reduce_by_armour(damage, b.armour);
        hurt();
        break;
    case blow_effect_poison:
        hurt();
        poison_player(b);
        note_player_defence(b.index, defence_poison);
        break;
    case blow_effect_un_bonus:
        hurt();
        if (!player.resist_disenchant) disenchant_equipment();
        note_player_defence(b.index, defence_disenchant);
        break;
    case blow_effect_un_power:
        hurt();
        drain_charges(b);
        break;
    case blow_effect_eat_gold:
        hurt();
        steal_gold(b);
        break;
    case blow_effect_eat_item:
        hurt();
        steal_item(b);
        break;
    case blow_effect_eat_food:
        hurt();
        eat_food();
        break;
    case blow_effect_eat_lite:
        hurt();
        eat_light();
        break;
    case blow_effect_acid:
        show_message("酸を浴びせられた！");
        acid_harm_player(damage, b.cause);
        note_player_defence(b.index, defence_acid);
        break;
    case blow_effect_elec:
        show_message("電撃を浴びせられた！");
        shock_harm_player(damage, b.cause, false);
        note_player_defence(b.index, defence_elec);
        break;
    case blow_effect_fire:
        show_message("全身が炎に包まれた！");
        fire_harm_player(damage, b.cause, false);
        note_player_defence(b.index, defence_fire);
        break;
    case blow_effect_cold:
        show_message("全身が冷気で覆われた！");
        cold_harm_player(damage, b.cause, false);
        note_player_defence(b.index, defence_cold);
        break;
    case blow_effect_blind:
        hurt();
        if (!player.resist_blindness)
            change_blind_timer(player.timed_blind + 11 + static_cast<int>(random_below(b.rlev)));
        note_player_defence(b.index, defence_blindness);
        break;
    case blow_effect_confuse:
        hurt();
        if (!player.resist_confusion)
            change_confused_timer(player.timed_confused + 4 + static_cast<int>(random_below(b.rlev)));
        note_player_defence(b.index, defence_confusion);
        break;
    case blow_effect_terrify:
        hurt();
        if (player.resist_fear || static_cast<int>(random_below(100)) < player.skill_save)
            show_message("しかし恐怖に侵されなかった！");
        else change_fear_timer(player.timed_afraid + 4 + static_cast<int>(random_below(b.rlev)));
        note_player_defence(b.index, defence_fear);
        break;
    case blow_effect_paralyze:
        // A blow without damage still costs 1 hit point when the player is already paralysed, so
        // being held by repeated touches is never free of harm.
        if (player.timed_paralyzed && damage < 1) damage = 1;
        hurt();
        if (player.free_action) show_message("しかし効果がなかった！");
        else if (static_cast<int>(random_below(100)) < player.skill_save) show_message("しかし効力を跳ね返した！");
        else change_paralysis_timer(player.timed_paralyzed + 4 + static_cast<int>(random_below(b.rlev)));
        note_player_defence(b.index, defence_free_action);
        break;
    case blow_effect_lose_all:
        hurt();
        for (const int stat : {stat_str, stat_dex, stat_con, stat_int, stat_wis, stat_chr})
            drain_stat_with_message(stat);
        break;
    case blow_effect_shatter: {
        reduce_by_armour(damage, b.armour);
        hurt();
        // Tested after the armour: a roll of 40 against armour 100 loses 16, and the remaining 24
        // is just enough to shake the area.
        if (damage > 23) shake_area(b.monster->row, b.monster->column, 8, b.index);
        break;
    }
    case blow_effect_disease:
        hurt();
        poison_player(b);
        // Ten draws in a hundred attack constitution, and one in ten of those lowers it
        // permanently.
        if (random_below(100) + 1 < 11) {
            const int amount = draw_between(1, 10);
            const bool permanent = draw_between(1, 10) == 1;
            if (lower_stat_value(stat_con, amount, permanent)) show_message("病があなたを蝕んでいる気がする。");
        }
        break;
    case blow_effect_time:
        age_player();
        hurt();
        break;
    case blow_effect_exp_vamp: {
        hurt();
        const bool drained = drain_experience(60, 50, "生命力が少し体から抜け落ちた気がする！");
        // No healing when hold life kept the experience, even though the damage was done.
        if (drained && damage > 2) heal_by_drain(b.index, damage, b.monster->visible, b.name);
        break;
    }
    default:
        if (effect >= blow_effect_lose_str && effect <= blow_effect_lose_chr) {
            hurt();
            // The offset from blow_effect_lose_str is added to stat_str, so the effect codes must
            // run in the same order as the stats.
            drain_stat_with_message(stat_str + (effect - blow_effect_lose_str));
        } else if (effect >= blow_effect_exp_10 && effect <= blow_effect_exp_80) {
            hurt();
            const experience_drain& drain = experience_drains[effect - blow_effect_exp_10];
            drain_experience(drain.dice, drain.held, "生命力を少し吸い取られた気がする！");
        }
        // Effect 0 and codes past the table do nothing.
        break;
    }
}

// One of a cut or a stun, graded by how near the damage came to the most
// the blow could do.
void cut_or_stun(const player_blow_method& row, const race_blow& blow, int damage) {
    // damage is the amount left after the effect was worked, so armour can bring a strong roll
    // below the threshold for a cut or stun.
    bool cut = row.cuts;
    bool stun = row.stuns;
    if (cut && stun) {
        if (random_below(100) < 50) cut = false;
        else stun = false;
    }
    if (!cut && !stun) return;
    const int most = blow.dice * blow.sides;
    // Only damage of about 95 percent of the most is graded: 4 dice of 10 have a most of 40, and
    // 19 * 40 / 20 = 38 is needed. A blow without dice passes as 0 >= 0, but blow_critical_grade
    // then returns 0.
    const int grade = damage >= 19 * most / 20 ? blow_critical_grade(damage, most) : 0;
    // blow_critical_grade can return 8, while the tables end at row 7.
    const int row_of_grade = std::min(grade, 7);
    if (cut) {
        const int amount = draw_between(cut_by_grade[row_of_grade].least, cut_by_grade[row_of_grade].most);
        // The amount is added to the cut already there, so wounds add up; stuns below work alike.
        if (amount > 0) change_cut_amount(player.cut_amount + amount);
    } else {
        const int amount = draw_between(stun_by_grade[row_of_grade].least, stun_by_grade[row_of_grade].most);
        if (amount > 0) change_stun_amount(player.stun_amount + amount);
    }
}

// The player's auras burn, shock and chill the monster that touched them.
void answer_touch(player_melee& b) {
    for (const player_aura& aura : player_auras) {
        // Tested before each aura, because an earlier one, or the blow itself, may have ended the
        // monster.
        if (!b.still_here()) return;
        if (!(player.*aura.has)) continue;
        // An immune monster takes nothing from this aura, and the player learns of the immunity
        // only by seeing the monster.
        if (race_has(*b.race, aura.immune)) {
            if (b.monster->visible) learn_race_flag(*b.race, aura.immune);
            continue;
        }
        int damage = roll_blow_dice(2, 6);
        if (b.monster->invulnerable) damage = damage_past_invulnerability(damage);
        show_message_fmt(aura.message, b.name);
        if (damage_monster(b.index, damage, &b.fear, aura.death)) b.died();
    }
}

}  // namespace

int32_t roll_blow_dice(int count, int sides) {
    // Empty dice count as 0, which lets callers pass blows without dice or a number of sides that
    // was divided down to 0.
    if (count <= 0 || sides <= 0) return 0;
    return static_cast<int32_t>(roll_dice_wide(count, sides));
}

void heal_by_drain(int index, int damage, bool told, const char* name) {
    monster_record* monster = live_monster(index);
    // Four dice with a sixth of the damage as sides: damage 30 gives 4 dice of 5, so 4 to 20.
    // Damage below 6 gives no sides, and the function then returns without healing.
    const int32_t heal = roll_blow_dice(4, damage / 6);
    if (!monster || heal <= 0) return;
    // Noted before the hit points change, so that a monster already at its maximum brings no
    // message of recovery.
    const bool was_hurt = monster->hit_points < monster->max_hit_points;
    const int64_t healed = int64_t{monster->hit_points} + heal;
    monster->hit_points = static_cast<int16_t>(std::min<int64_t>(healed, monster->max_hit_points));
    if (player.health_tracked_monster == index) player.redraw_flags |= redraw_monster_health;
    if (told && was_hurt) show_message_fmt("%sは体力を回復したようだ。", name);
}

bool blow_lands_on_player(int power, int level) {
    // The player's armour is tested as a monster's is.
    return blow_lands_on_monster(power, level, player.total_ac + player.total_to_a);
}

int blow_critical_grade(int damage, int maximum) {
    // Below 20 the damage is itself the chance in 100 of any grade: damage 15 is graded in 15
    // draws of 100, and damage 0 never.
    if (damage < 20 && static_cast<int>(random_below(100)) >= damage) return 0;
    int extra = damage == maximum ? 1 : 0;
    // From 20 damage on, each further draw has 2 chances in 100 to add one more grade, and the
    // first failure stops the loop.
    if (damage >= 20)
        while (random_below(100) < 2) ++extra;
    // Damage 45 has base 4, and 5 if it was also the maximum. A graded blow thus gets 1 to 8,
    // leaving 0 to mean no critical.
    const int base = damage > 160 ? 6 : damage > 80 ? 5 : damage > 40 ? 4 : damage > 20 ? 3 : damage > 10 ? 2 : 1;
    return std::min(base + extra, 8);
}

bool monster_blows_on_player(int index) {
    monster_record* monster = live_monster(index);
    race_info* race = monster ? race_entry(monster->race) : nullptr;
    // False tells the caller that the monster doesn't fight the player this way at all; a turn in
    // which every blow missed still returns true.
    if (!race || race_has(*race, race_never_blow) || (monster->status & (status_pet | status_friendly))) return false;

    player_melee b{.index = index,
                   .monster = monster,
                   .race = race,
                   .race_index = monster->race,
                   .rlev = std::max<int>(1, race->level),
                   .armour = player.total_ac + player.total_to_a,
                   .name = {},
                   .cause = {}};
    describe_monster_name(b.name, *monster, 0);
    // Described separately from b.name because the two serve different texts: the messages during
    // the fight and the record of the player's death.
    describe_monster_name(b.cause, *monster, name_as_seen | name_no_pet_prefix);
    // Remembered so that the race is credited only with a death that happened during these blows.
    const bool dead_before = dead_flag != 0;

    for (int n = 0; n < 4; ++n) {
        const race_blow blow = race->blows[n];
        // The first empty method ends the list, so blows stored after a gap are never used. The
        // other tests stop the turn once the monster is gone, the player is dead or the level is
        // being left.
        if (blow.method == 0 || !b.still_here() || dead_flag || player.leaving) break;
        // Read again for each blow, before its effect, since earlier blows may have changed what
        // the player can see.
        const bool visible = monster->visible != 0;
        const int power = blow.effect < blow_effect_count ? blow_effect_power[blow.effect] : 0;
        // A blow with effect 0 needs no roll and always lands; an effect code past the table is
        // rolled with power 0.
        const bool hits = blow.effect == 0 || blow_lands_on_player(power, b.rlev);
        int damage = 0;

        if (!hits) {
            // Misses by methods with codes above blow_method_charge pass without a word and
            // without disturbing the player.
            if (blow.method <= blow_method_charge && visible) {
                interrupt_player_activity(true);
                b.tell("%^sの攻撃をかわした。", "かわした。");
            }
        } else {
            interrupt_player_activity(true);
            // At player level 30 against rlev 20 the draw of 0 to 29 must be 15 or more, so half
            // of the blows are repelled. The continue also skips the count of seen blows.
            if (player.timed_prot_evil > 0 && race_has(*race, race_evil) &&
                static_cast<int>(random_below(player.level)) + 6 > b.rlev) {
                if (visible) learn_race_flag(*race, race_evil);
                b.tell("%^sは撃退された。", "撃退した。");
                continue;
            }
            show_method(b, blow.method);
            damage = roll_blow_dice(blow.dice, blow.sides);
            // An exploding monster's effect isn't applied, though its damage is still rolled and
            // can be graded for a cut or stun.
            if (blow.method != blow_method_explode) apply_blow_effect(b, blow.effect, damage);
            if (blow.method < blow_method_count) cut_or_stun(player_blow_methods[blow.method], blow, damage);
            if (blow.method == blow_method_explode) {
                play_sound(sound_breathe_fire);
                // One more than its hit points, so that the explosion uses up the monster itself;
                // died then ends the loop at the next blow.
                if (damage_monster(index, monster->hit_points + 1, &b.fear, nullptr)) b.died();
            }
            if (blow_method_touches(blow.method)) answer_touch(b);
        }

        uint8_t& seen = race->blows_seen[n];
        // A seen blow that hit is counted each time, a miss only once the count has passed 10. The
        // test against UINT8_MAX stops the counter at its top instead of letting it wrap to 0.
        if (visible && (hits || damage != 0 || seen > 10) && seen < UINT8_MAX) ++seen;
    }

    if (b.blinked) {
        show_message("泥棒は笑って逃げた！");
        // Done after the loop so that the blows are all struck from the monster's original place;
        // a thief that died has had blinked cleared.
        send_monster_away(index, thief_escape_distance);
    }
    if (dead_flag && !dead_before && race->deaths_caused < INT16_MAX) ++race->deaths_caused;
    // Only a monster that survived as the same race and can be seen is announced as fleeing.
    if (b.still_here() && monster->visible && b.fear) {
        play_sound(sound_flee);
        show_message_fmt("%^sは恐怖で逃げ出した！", b.name);
    }
    return true;
}
