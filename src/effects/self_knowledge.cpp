/*
 * Builds a list of sentences about the player's condition and shows it over the screen.
 * gather_character_knowledge reads the player record, the hit point table and the worn equipment,
 * and appends a line for each condition that holds: rating, racial power, mutations, states,
 * elements, other resistances, then equipment and weapon. The lines are pointers to fixed texts,
 * except the rating, which is written into a buffer of the caller. line_list does the appending
 * and keeps the count within the array. Nothing about the player is changed.
 */
#include "effects/self_knowledge.h"

#include <cstdint>
#include <iterator>

#include "foundation/format.h"
#include "foundation/screen_text.h"
#include "objects/object_flags.h"
#include "objects/pack.h"
#include "player/player_record.h"

namespace {

// A sentence shown while its condition holds.
struct fact {
    // Worked out when the table is built, so tables of this type are made anew inside
    // gather_character_knowledge on each call and hold the player's values of that moment.
    bool holds;
    const char* text;
};

// A sentence shown while the flag is among the flags of the equipment.
struct flag_fact {
    // Looked up by name while compiling, which lets the flag tables be constant; only the test
    // against the equipment happens at run time.
    object_flag flag;
    const char* text;
};

struct mutation_fact {
    // A mask tested against player.mutations. Several can hold at once and each then gets its own
    // line; a bit with no entry in the table, such as 0x2000000, shows nothing.
    uint32_t bit;
    const char* text;
};

// In the order the screen lists them.
constexpr mutation_fact mutation_facts[] = {
    {0x1, "あなたは肉体野獣化の発作を起こす。"},
    {0x2, "あなたは時々臆病になる。"},
    {0x4, "あなたは幻覚を引き起こす精神錯乱に侵されている。"},
    {0x8, "あなたは変異していたが、回復してきている。"},
    {0x10, "あなたは衰弱する恐ろしい病気にかかっている。"},
    {0x20, "あなたは敵に関する警告を感じる。"},
    {0x40, "あなたは超人的に強い。(腕力+4)"},
    {0x80, "あなたは虚弱だ。(腕力-4)"},
    {0x100, "あなたの脳は生体コンピュータだ。(知能＆賢さ+4)"},
    {0x200, "あなたは精神薄弱だ。(知能＆賢さ-4)"},
    {0x2000, "あなたは非常にタフだ。(耐久+4)"},
    {0x4000, "あなたは極端に太っている。(耐久+2,スピード-2)"},
    {0x8000, "あなたはアルビノだ。(耐久-4)"},
    {0x10000, "あなたの肉体は腐敗している。(耐久-2,魅力-1)"},
    {0x20000, "あなたの声は間抜けなキーキー声だ。(魅力-4)"},
    {0x40000, "あなたは幻影に覆われている。"},
    {0x80000, "あなたは余分に二つの目を持っている。(探索+15)"},
    {0x100000, "あなたは余分に二本の足が生えている。(加速+3)"},
    {0x200000, "あなたの足は短い突起だ。(加速-3)"},
    {0x1000000, "あなたの血管には電流が流れている。"},
    {0x400000, "あなたの肌は鱗になっている。(魅力-1, AC+10)"},
    {0x800000, "あなたの肌は鉄でできている。(器用-1, AC+25)"},
    {0x20000000, "あなたは羽を持っている。"},
    {0x400, "あなたの体は非常にしなやかだ。(器用+3)"},
    {0x800, "あなたはいつも関節に痛みを感じている。(器用-3)"},
    {0x10000000, "あなたは時間逆転攻撃から守られている。"},
    {0x4000000, "あなたは元素の攻撃に弱い。"},
    {0x1000, "あなたの動作は正確で力強い。(隠密+1)"},
};

// These go by the presence of the flag alone, so the sentence says that equipment affects the
// value but not whether it raises or lowers it.
constexpr flag_fact equipment_facts[] = {
    {object_flag_named("STR"), "あなたの腕力は装備によって影響を受けている。"},
    {object_flag_named("INT"), "あなたの知能は装備によって影響を受けている。"},
    {object_flag_named("WIS"), "あなたの賢さは装備によって影響を受けている。"},
    {object_flag_named("DEX"), "あなたの器用さは装備によって影響を受けている。"},
    {object_flag_named("CON"), "あなたの耐久力は装備によって影響を受けている。"},
    {object_flag_named("CHR"), "あなたの魅力は装備によって影響を受けている。"},
    {object_flag_named("MAGIC_MASTERY"), "あなたの魔法道具使用能力は装備によって影響を受けている。"},
    {object_flag_named("STEALTH"), "あなたの隠密行動能力は装備によって影響を受けている。"},
    {object_flag_named("SEARCH"), "あなたの探索能力は装備によって影響を受けている。"},
    {object_flag_named("INFRA"), "あなたの赤外線視力は装備によって影響を受けている。"},
    {object_flag_named("TUNNEL"), "あなたの採掘能力は装備によって影響を受けている。"},
    {object_flag_named("SPEED"), "あなたのスピードは装備によって影響を受けている。"},
    {object_flag_named("BLOWS"), "あなたの攻撃速度は装備によって影響を受けている。"},
};

// Told only while a weapon is wielded.
constexpr flag_fact weapon_facts[] = {
    {object_flag_named("BLESSED"), "あなたの武器は神の祝福を受けている。"},
    {object_flag_named("CHAOTIC"), "あなたの武器はカオスの属性をもつ。"},
    {object_flag_named("IMPACT"), "あなたの武器は打撃で地震を発生することができる。"},
    {object_flag_named("VORPAL"), "あなたの武器は非常に鋭い。"},
    {object_flag_named("VAMPIRIC"), "あなたの武器は敵から生命力を吸収する。"},
    {object_flag_named("BRAND_ACID"), "あなたの武器は敵を溶かす。"},
    {object_flag_named("BRAND_ELEC"), "あなたの武器は敵を感電させる。"},
    {object_flag_named("BRAND_FIRE"), "あなたの武器は敵を燃やす。"},
    {object_flag_named("BRAND_COLD"), "あなたの武器は敵を凍らせる。"},
    {object_flag_named("BRAND_POIS"), "あなたの武器は敵を毒で侵す。"},
    {object_flag_named("SLAY_HUMAN"), "あなたの武器は人間に対して強い力を発揮する。"},
    {object_flag_named("SLAY_ANIMAL"), "あなたの武器は動物に対して強い力を発揮する。"},
    {object_flag_named("SLAY_EVIL"), "あなたの武器は邪悪なる存在に対して強い力を発揮する。"},
    {object_flag_named("SLAY_UNDEAD"), "あなたの武器はアンデッドに対して神聖なる力を発揮する。"},
    {object_flag_named("SLAY_DEMON"), "あなたの武器はデーモンに対して神聖なる力を発揮する。"},
    {object_flag_named("SLAY_ORC"), "あなたの武器はオークに対して特に強い力を発揮する。"},
    {object_flag_named("SLAY_TROLL"), "あなたの武器はトロルに対して特に強い力を発揮する。"},
    {object_flag_named("SLAY_GIANT"), "あなたの武器はジャイアントに対して特に強い力を発揮する。"},
    {object_flag_named("SLAY_DRAGON"), "あなたの武器はドラゴンに対して特に強い力を発揮する。"},
    {object_flag_named("KILL_DRAGON"), "あなたの武器はドラゴンの天敵である。"},
    {object_flag_named("THROW"), "あなたの武器は投げるのに適している。"},
};

// One element: an immunity, a resistance made strong by its timed
// opposition, or either alone. Poison has no immunity.
struct element_fact {
    // Comes before the other two: an immune player gets only immune_text, whatever the resistance
    // and the timer say.
    uint8_t immune;
    uint8_t resists;
    // Remaining time of the temporary resistance. Only zero or not zero matters here; the length
    // is not shown.
    int16_t opposed;
    // May be null when immune is always 0, as in the poison row, because add_element then never
    // reaches it.
    const char* immune_text;
    const char* strong_text;
    const char* plain_text;
};

// Appends to an array that belongs to the caller. It stores pointers and copies no text, so each
// text must live as long as the array is in use.
struct line_list {
    const char** lines;
    int capacity;
    int count = 0;

    void add(const char* text) {
        // When the array is full, further lines are dropped without notice. count therefore never
        // passes capacity and can serve as the number of valid entries.
        if (count < capacity) lines[count++] = text;
    }
    void add_if(bool holds, const char* text) {
        if (holds) add(text);
    }
    void add_facts(const fact* facts, int n) {
        for (int i = 0; i < n; ++i) add_if(facts[i].holds, facts[i].text);
    }
    // Adds at most one line per element. With no immunity, a lasting resistance and a running
    // timer of 12 give the strong text; either of them alone gives the plain text; neither gives
    // no line.
    void add_element(const element_fact& e) {
        if (e.immune) add(e.immune_text);
        else if (e.resists) add(e.opposed ? e.strong_text : e.plain_text);
        else if (e.opposed) add(e.plain_text);
    }
};

// Gives at most one sentence, chosen by race and then by level: race 4 gets nullptr at level 4 and
// its sentence from level 5. Races without a case here get nullptr as well, which the caller must
// test before adding the line.
const char* racial_power_line() {
    const player_record& p = player;
    switch (p.race) {
    case 3: return p.level >= 15 ? "あなたは食料を生成できる。(10 MP)" : nullptr;
    case 4: return p.level >= 5 ? "あなたは罠とドアと階段を感知できる。(5 MP)" : nullptr;
    case 5: return p.level >= 3 ? "あなたは恐怖を除去できる。(5 MP)" : nullptr;
    case 8: return p.level >= 8 ? "あなたは狂暴化することができる。(10 MP) " : nullptr;
    default: return nullptr;
    }
}

// The flag words of everything worn ORed together, with the weapon glow's
// brands while it runs.
void equipment_flags(uint32_t words[3]) {
    words[0] = words[1] = words[2] = 0;
    // The test of pack_objects is part of the loop condition, so without a pack no slot is read
    // and the words stay zero apart from the glow.
    for (int slot = equipment_first_slot; pack_objects && slot < carried_slot_count; ++slot) {
        const object_record& object = pack_objects[slot];
        // Kind 0 marks an empty slot.
        if (object.kind == 0) continue;
        uint32_t w[3];
        collect_object_flags(&object, &w[0], &w[1], &w[2]);
        // Each object's flags are collected into w and merged afterwards, so one piece of
        // equipment cannot wipe out what an earlier one contributed.
        for (int i = 0; i < 3; ++i) words[i] |= w[i];
    }
    // The glow's brands go into the first flag word, where the brand sentences of weapon_facts
    // find them like a brand of the weapon itself.
    if (player.timed_weapon_glow > 0) words[0] |= player.weapon_glow_kinds;
}

}  // namespace

// lines must have room for capacity pointers and rating_line for 64 characters. Since lines[0]
// points to rating_line, that buffer has to stay alive until the list has been shown. Returns the
// number of lines filled in.
int gather_character_knowledge(const char** lines, int capacity, char* rating_line) {
    const player_record& p = player;
    line_list out{lines, capacity};

    // Compares the last entry of the hit point table with a figure based on the hit die, as a
    // percentage rounded down. With a hit die of 10 the divisor is 592, so a last entry of 296
    // gives 59200 / 592 = 100. Multiplying before dividing keeps the precision.
    format_into(rating_line, 64, "現在の体力ランクは %d/100です。",
                player_hp_table[player_hp_table_size - 1] * 200 / (p.hit_die * 54 + 52));
    out.add(rating_line);
    if (const char* power = racial_power_line()) out.add(power);
    for (const mutation_fact& m : mutation_facts) out.add_if((p.mutations & m.bit) != 0, m.text);

    // Rows are tested one by one, so any number may show. Only the two wraith form rows exclude
    // each other: the lasting form is told only while the temporary one is not running.
    const fact states[] = {
        {p.timed_blind != 0, "あなたは目が見えない。"},
        {p.timed_confused != 0, "あなたは混乱している。"},
        {p.timed_afraid != 0, "あなたは恐怖に侵されている。"},
        {p.cut_amount != 0, "あなたは出血している。"},
        {p.stun_amount != 0, "あなたはもうろうとしている。"},
        {p.timed_poisoned != 0, "あなたは毒に侵されている。"},
        {p.timed_image != 0, "あなたは幻覚を見ている。"},
        {p.aggravates != 0, "あなたはモンスターを怒らせている。"},
        {p.random_teleport != 0, "あなたの位置はひじょうに不安定だ。"},
        {p.timed_blessed != 0, "あなたは公正さを感じている。"},
        {p.timed_hero != 0, "あなたはヒーロー気分だ。"},
        {p.timed_berserk != 0, "あなたは戦闘狂だ。"},
        {p.timed_prot_evil != 0, "あなたは邪悪なる存在から守られている。"},
        {p.timed_stoneskin != 0, "あなたは神秘のシールドで守られている。"},
        {p.timed_invuln != 0, "あなたは現在傷つかない。"},
        {p.timed_wraith_form != 0, "あなたは一時的に幽体化している。"},
        {p.timed_wraith_form == 0 && p.wraith_form != 0, "あなたは幽体化している。"},
        {p.confusing_touch != 0, "あなたの手は赤く輝いている。"},
        {p.search_mode != 0, "あなたはひじょうに注意深く周囲を見渡している。"},
        {p.spells_left_to_learn > 0, "あなたは呪文や祈りを学ぶことができる。"},
        {p.word_recall != 0, "あなたはすぐに帰還するだろう。"},
        {p.infravision > 0, "あなたの瞳は赤外線に敏感である。"},
        {p.see_invisible != 0, "あなたは透明なモンスターを見ることができる。"},
        {p.feather_fall != 0, "あなたは飛ぶことができる。"},
        {p.free_action != 0, "あなたは麻痺知らずの効果を持っている。"},
        {p.regenerates != 0, "あなたは素早く体力を回復する。"},
        {p.slow_digestion != 0, "あなたは食欲が少ない。"},
        {p.telepathy != 0, "あなたはテレパシー能力を持っている。"},
        {p.hold_life != 0, "あなたは自己の生命力をしっかりと維持する。"},
        {p.reflects != 0, "あなたは矢やボルトを反射する。"},
        {p.aura_fire != 0, "あなたは炎のオーラに包まれている。"},
        {p.aura_elec != 0, "あなたは電気に包まれている。"},
        {p.aura_cold != 0, "あなたは冷気のオーラに包まれている。"},
        {p.anti_magic != 0, "あなたは反魔法シールドに包まれている。"},
        {p.anti_teleport != 0, "あなたはテレポートできない。"},
        {p.carries_light != 0, "あなたの身体は光っている。"},
        {p.warning != 0, "あなたは行動の前に危険を察知することができる。"},
        {p.decreased_mana != 0, "あなたは少ない消費魔力で魔法を唱えることができる。"},
    };
    out.add_facts(states, static_cast<int>(std::size(states)));

    // Each row follows the field order of element_fact: immunity, resistance, timer, then the
    // three texts. Swapping two values of a row would still compile but tell the wrong sentence.
    const element_fact elements[] = {
        {p.immune_acid, p.resist_acid, p.timed_oppose_acid, "あなたは酸に対する完全なる免疫を持っている。",
         "あなたは酸への強力な耐性を持っている。", "あなたは酸への耐性を持っている。"},
        {p.immune_elec, p.resist_elec, p.timed_oppose_elec, "あなたは電撃に対する完全なる免疫を持っている。",
         "あなたは電撃への強力な耐性を持っている。", "あなたは電撃への耐性を持っている。"},
        {p.immune_fire, p.resist_fire, p.timed_oppose_fire, "あなたは火に対する完全なる免疫を持っている。",
         "あなた火への強力な耐性を持っている。", "あなたは火への耐性を持っている。"},
        {p.immune_cold, p.resist_cold, p.timed_oppose_cold, "あなたは冷気に対する完全なる免疫を持っている。",
         "あなたは冷気への強力な耐性を持っている。", "あなたは冷気への耐性を持っている。"},
        {0, p.resist_poison, p.timed_oppose_pois, nullptr, "あなたは毒への強力な耐性を持っている。",
         "あなたは毒への耐性を持っている。"},
    };
    for (const element_fact& e : elements) out.add_element(e);

    // The lasting wraith form replaces the line on darkness resistance, so a player with both sees
    // only the first. The temporary form is not asked about here.
    const fact resistances[] = {
        {p.resist_light != 0, "あなたは閃光への耐性を持っている。"},
        {p.wraith_form != 0, "あなたは暗黒を吸収できる。"},
        {p.wraith_form == 0 && p.resist_dark != 0, "あなたは暗黒への耐性を持っている。"},
        {p.resist_confusion != 0, "あなたは混乱への耐性を持っている。"},
        {p.resist_sound != 0, "あなたは音波の衝撃への耐性を持っている。"},
        {p.resist_disenchant != 0, "あなたは劣化への耐性を持っている。"},
        {p.resist_chaos != 0, "あなたはカオスの力への耐性を持っている。"},
        {p.resist_shards != 0, "あなたは破片の攻撃への耐性を持っている。"},
        {p.resist_nexus != 0, "あなたは因果混乱の攻撃への耐性を持っている。"},
        {p.resist_nether != 0, "あなたは地獄の力への耐性を持っている。"},
        {p.resist_fear != 0, "あなたは全く恐怖を感じない。"},
        {p.resist_blindness != 0, "あなたの目は盲目への耐性を持っている。"},
        {p.sustain_str != 0, "あなたの腕力は維持されている。"},
        {p.sustain_int != 0, "あなたの知能は維持されている。"},
        {p.sustain_wis != 0, "あなたの賢さは維持されている。"},
        {p.sustain_con != 0, "あなたの耐久力は維持されている。"},
        {p.sustain_dex != 0, "あなたの器用さは維持されている。"},
        {p.sustain_chr != 0, "あなたの魅力は維持されている。"},
    };
    out.add_facts(resistances, static_cast<int>(std::size(resistances)));

    uint32_t words[3];
    // Done once for both tables below, as it walks the whole equipment.
    equipment_flags(words);
    for (const flag_fact& f : equipment_facts) out.add_if(has_object_flag(words, f.flag), f.text);
    // The pointer is tested before the weapon slot is read, and kind 0 there means no weapon is
    // wielded. Without this test a running glow would bring up weapon sentences for an empty hand.
    if (pack_objects && pack_objects[slot_weapon].kind != 0)
        for (const flag_fact& f : weapon_facts) out.add_if(has_object_flag(words, f.flag), f.text);
    return out.count;
}

void list_character_knowledge() {
    // Both arrays live on the stack of this function. That is enough because gathering and showing
    // are finished before it returns; the pointers in lines must not be kept beyond that.
    const char* lines[self_knowledge_line_capacity];
    char rating[64];
    const int count = gather_character_knowledge(lines, self_knowledge_line_capacity, rating);
    // Passes the count and not the capacity, since the entries after count were never set.
    show_lines_over_screen("        あなたの状態:", lines, count, 13);
}
