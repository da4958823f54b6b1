/*
 * Turns hits into messages and keeps what monsters know of the player's defences. A pain message
 * is picked from a table by two keys, the class of the race's symbol and the share of hit points
 * left. A second table ties each defence code to a status bit and to the player field proving it;
 * learning and the full list of current defences both read it, so their bits agree. Provoking an
 * ally changes the same status word that the test for hostility between monsters reads.
 */
#include "monsters/monster_reactions.h"

#include <cstdint>
#include <cstring>
#include <iterator>

#include "data/info_records.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "monsters/monster_names.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "player/player_record.h"

namespace {

constexpr race_flag race_smart = race_flag_named("SMART");
constexpr race_flag race_stupid = race_flag_named("STUPID");

// The pain of a symbol class: its words as the share of hit points left
// falls below 95, 75, 50, 35, 20 and 10 percent. Classes are tried in order;
// the fourth also takes every symbol that is not a letter, the last every
// letter.
struct pain_class {
    // Each character is one race symbol, and case counts: s and S belong to different classes.
    const char* symbols;
    bool non_letters;
    bool letters;
    // Format strings, from least to most hurt. Each takes the monster's name as its one argument,
    // so a new entry must hold exactly one %s or %^s.
    const char* words[7];
};

// The order of rows is part of the rule. Punctuation with its own row, such as ~ or #, must stand
// before the row that takes all non-letters, and the row for any letter must stay last or it would
// swallow the letters after it.
constexpr pain_class pain_classes[] = {
    {",ejmvwQ", false, false,
     {"%^sはほとんど気にとめていない。", "%^sはしり込みした。", "%^sは縮こまった。", "%^sは痛みに震えた。",
      "%^sは身もだえした。", "%^sは苦痛で身もだえした。", "%^sはぐにゃぐにゃと痙攣した。"}},
    {"~", false, false,
     {"%^sはほとんど気にとめていない。", "%^sはしり込みした。", "%^sは躊躇した。", "%^sは痛みに震えた。",
      "%^sは身もだえした。", "%^sは苦痛で身もだえした。", "%^sはぐにゃぐにゃと痙攣した。"}},
    {"g#+<>", false, false,
     {"%sは攻撃を気にとめていない。", "%sは攻撃に肩をすくめた。", "%^sは雷鳴のように吠えた。",
      "%^sは苦しげに吠えた。", "%^sはうめいた。", "%^sは躊躇した。", "%^sはくしゃくしゃになった。"}},
    {"JMR", true, false,
     {"%^sはほとんど気にとめていない。", "%^sはシーッと鳴いた。", "%^sは怒って頭を上げた。",
      "%^sは猛然と威嚇した。", "%^sは身もだえした。", "%^sは苦痛で身もだえした。",
      "%^sはぐにゃぐにゃと痙攣した。"}},
    {"f", false, false,
     {"%sは攻撃に肩をすくめた。", "%^sは吠えた。", "%^sは怒って吠えた。", "%^sは痛みでシーッと鳴いた。",
      "%^sは痛みで弱々しく鳴いた。", "%^sは苦痛にうめいた。", "%sは哀れな鳴き声を出した。"}},
    {"acFIKS", false, false,
     {"%sは攻撃を気にとめていない。", "%^sはキーキー鳴いた。", "%^sはヨロヨロ逃げ回った。",
      "%^sはうるさく鳴いた。", "%^sは痛みに痙攣した。", "%^sは苦痛で痙攣した。", "%^sはピクピクひきつった。"}},
    {"B", false, false,
     {"%^sはさえずった。", "%^sはピーピー鳴いた。", "%^sはギャーギャー鳴いた。",
      "%^sはギャーギャー鳴きわめいた。", "%^sは苦しんだ。", "%^sはのたうち回った。",
      "%^sはキーキーと鳴き叫んだ。"}},
    {"duDLUW", false, false,
     {"%sは攻撃を気にとめていない。", "%^sはしり込みした。", "%^sは痛みでシーッと鳴いた。",
      "%^sは痛みでうなった。", "%^sは痛みに吠えた。", "%^sは苦しげに叫んだ。", "%^sは弱々しくうなった。"}},
    {"s", false, false,
     {"%sは攻撃を気にとめていない。", "%sは攻撃に肩をすくめた。", "%^sはカタカタと笑った。",
      "%^sはよろめいた。", "%^sはカタカタ言った。", "%^sはよろめいた。", "%^sはガタガタ言った。"}},
    {"z", false, false,
     {"%sは攻撃を気にとめていない。", "%sは攻撃に肩をすくめた。", "%^sはうめいた。", "%sは苦しげにうめいた。",
      "%^sは躊躇した。", "%^sはうなった。", "%^sはよろめいた。"}},
    {"G", false, false,
     {"%sは攻撃を気にとめていない。", "%sは攻撃に肩をすくめた。", "%sはうめいた。", "%^sは泣きわめいた。",
      "%^sは吠えた。", "%sは弱々しくうめいた。", "%^sはかすかにうめいた。"}},
    {"CZ", false, false,
     {"%^sは攻撃に肩をすくめた。", "%^sは痛みでうなった。", "%^sは痛みでキャンキャン吠えた。",
      "%^sは痛みで鳴きわめいた。", "%^sは苦痛のあまり鳴きわめいた。", "%^sは苦痛でもだえ苦しんだ。",
      "%^sは弱々しく吠えた。"}},
    {"Xbilqrt", false, false,
     {"%^sは攻撃を気にとめていない。", "%^sは痛みでうなった。", "%^sは痛みで叫んだ。", "%^sは痛みで絶叫した。",
      "%^sは苦痛のあまり絶叫した。", "%^sは苦痛でもだえ苦しんだ。", "%^sは弱々しく叫んだ。"}},
    {"", false, true,
     {"%^sは攻撃に肩をすくめた。", "%^sは痛みでうなった。", "%^sは痛みで叫んだ。", "%^sは痛みで絶叫した。",
      "%^sは苦痛のあまり絶叫した。", "%^sは苦痛でもだえ苦しんだ。", "%^sは弱々しく叫んだ。"}},
};

constexpr bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

const pain_class& pain_class_of(char symbol) {
    for (const pain_class& row : pain_classes) {
        // The zero test is needed because strchr also finds the terminating zero, so an empty
        // symbol would match the first row. As it is no letter, it goes to the non-letter row
        // instead.
        if (symbol != '\0' && std::strchr(row.symbols, symbol)) return row;
        if (row.non_letters && !ascii_letter(symbol)) return row;
        if (row.letters && ascii_letter(symbol)) return row;
    }
    // A symbol either is a letter or is not, so one of the two catch-all rows has already matched;
    // this return only completes the function.
    return pain_classes[std::size(pain_classes) - 1];
}

// The column of the share of hit points left.
int pain_column(int64_t percent_left) {
    // A share equal to a bound counts as below it: 96 stays in column 0, 95 gives 1, 60 gives 2,
    // and 10 or less, negative shares included, gives 6. Six bounds thus serve the seven words.
    constexpr int bounds[] = {95, 75, 50, 35, 20, 10};
    int column = 0;
    while (column < 6 && percent_left <= bounds[column]) ++column;
    return column;
}

// A defence a monster notes: the bit and the player's field (a derived flag
// or a timed counter) that shows it.
struct defence_bit {
    int code;
    uint32_t bit;
    // At most one of the two pointers is set. A row with neither stands for the lack of mana,
    // which player_has tests by itself.
    uint8_t player_record::*flag;
    int16_t player_record::*timer;
};

// One code can have several rows: acid has resistance, timed opposition and immunity, each with
// its own bit, so a monster can tell them apart. Bits must stay distinct, since they are merged
// into one word.
constexpr defence_bit defence_bits[] = {
    {defence_acid, 0x1, &player_record::resist_acid, nullptr},
    {defence_acid, 0x10000, nullptr, &player_record::timed_oppose_acid},
    {defence_acid, 0x1000000, &player_record::immune_acid, nullptr},
    {defence_elec, 0x2, &player_record::resist_elec, nullptr},
    {defence_elec, 0x20000, nullptr, &player_record::timed_oppose_elec},
    {defence_elec, 0x2000000, &player_record::immune_elec, nullptr},
    {defence_fire, 0x4, &player_record::resist_fire, nullptr},
    {defence_fire, 0x40000, nullptr, &player_record::timed_oppose_fire},
    {defence_fire, 0x4000000, &player_record::immune_fire, nullptr},
    {defence_cold, 0x8, &player_record::resist_cold, nullptr},
    {defence_cold, 0x80000, nullptr, &player_record::timed_oppose_cold},
    {defence_cold, 0x8000000, &player_record::immune_cold, nullptr},
    {defence_poison, 0x10, &player_record::resist_poison, nullptr},
    {defence_poison, 0x100000, nullptr, &player_record::timed_oppose_pois},
    {defence_nether, 0x20, &player_record::resist_nether, nullptr},
    {defence_light, 0x40, &player_record::resist_light, nullptr},
    {defence_dark, 0x80, &player_record::resist_dark, nullptr},
    {defence_fear, 0x100, &player_record::resist_fear, nullptr},
    {defence_confusion, 0x200, &player_record::resist_confusion, nullptr},
    {defence_chaos, 0x400, &player_record::resist_chaos, nullptr},
    {defence_disenchant, 0x800, &player_record::resist_disenchant, nullptr},
    {defence_blindness, 0x1000, &player_record::resist_blindness, nullptr},
    {defence_nexus, 0x2000, &player_record::resist_nexus, nullptr},
    {defence_sound, 0x4000, &player_record::resist_sound, nullptr},
    {defence_shards, 0x8000, &player_record::resist_shards, nullptr},
    {defence_free_action, 0x40000000, &player_record::free_action, nullptr},
    {defence_no_mana, 0x80000000, nullptr, nullptr},
    {defence_reflection, 0x20000000, &player_record::reflects, nullptr},
};

bool player_has(const defence_bit& row) {
    // A derived flag counts when it is not zero, a timer only while it is above zero.
    if (row.flag) return player.*row.flag != 0;
    if (row.timer) return player.*row.timer > 0;
    return player.max_mana == 0; // the one defence that is an absence
}

}  // namespace

void say_monster_pain(int index, int damage) {
    const monster_record* monster = live_monster(index);
    if (!monster) return;
    const race_info* race = race_entry(monster->race);
    char name[monster_name_size];
    describe_monster_name(name, *monster, 0);
    if (damage == 0) {
        show_message_fmt("%^sはダメージを受けていない。", name);
        return;
    }
    // Wide: hit points times 100 overflows 16 bits, and the sum may be 0.
    const int64_t left = monster->hit_points, whole = left + damage;
    // The hit points already have the damage taken off, so adding it back gives those before the
    // hit. The share is of that sum, not of the maximum: 40 left after 60 damage is 40 percent,
    // column 3.
    const int64_t percent = whole > 0 ? left * 100 / whole : 0;
    // A missing race is passed as symbol zero, which gets the non-letter words.
    const pain_class& row = pain_class_of(race ? race->char_ : '\0');
    show_message_fmt(row.words[pain_column(percent)], name);
}

uint32_t player_defence_bits() {
    uint32_t bits = 0;
    for (const defence_bit& row : defence_bits)
        if (player_has(row)) bits |= row.bit;
    return bits;
}

void note_player_defence(int index, int code) {
    // Unless one of these two options is on, monsters learn nothing here.
    if (!smart_learn && !ironman_velnokar) return;
    monster_record* monster = live_monster(index);
    if (!monster) return;
    const race_info* race = race_entry(monster->race);
    if (!race || race_has(*race, race_stupid)) return;
    // The SMART test comes first, so such a race learns without a roll; others fail on 0 to 49 out
    // of 0 to 99.
    if (!race_has(*race, race_smart) && random_below(100) < 50) return;
    // Bits are only added. A timed opposition that has since run out stays noted, and a defence
    // the player lacks now leaves the word as it was.
    for (const defence_bit& row : defence_bits) {
        if (row.code == code && player_has(row)) monster->status |= row.bit;
    }
}

void provoke_ally(monster_record& monster) {
    // A monster that is no ally is left alone without a message, so repeated calls announce the
    // anger once.
    if (!(monster.status & ally_bits)) return;
    char name[monster_name_size];
    describe_monster_name(name, monster, 0);
    show_message_fmt("%^sは怒った！", name);
    // Both ally bits go and the rest of the word, learned defences included, is kept. The angered
    // bit then keeps monster_races_hostile from making it fight others over sides alone; good
    // against evil still counts.
    monster.status = (monster.status & ~ally_bits) | status_angered;
}

bool monsters_hostile_to_each_other(const monster_record& a, const monster_record& b) {
    // If either race is unknown the answer is false. Callers that hold both race entries can call
    // monster_races_hostile directly and save the lookups.
    const race_info* ra = race_entry(a.race);
    const race_info* rb = race_entry(b.race);
    return ra && rb && monster_races_hostile(a, *ra, b, *rb);
}
