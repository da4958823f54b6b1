/*
 * Writes what the player knows of a monster race as flowing Japanese sentences, each word in its
 * own colour, and the title line that goes with them. write_race_lore settles the knowledge first,
 * building a known_words from the remembered flags, and then lets a lore_writer emit its sections
 * in a fixed order through the wrapping text writer. The order matters, because some sections
 * leave a sentence open for a later piece to finish. Tables of flag, word and colour drive most
 * lists, and their order is the order on the screen. Under cheat_know the race entry itself is
 * filled in for the time of writing and put back afterwards unless the caller keeps it.
 */
#include "monsters/race_lore.h"

#include <cstdarg>
#include <cstdint>
#include <initializer_list>

#include "data/info_records.h"
#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/options.h"
#include "foundation/screen_text.h"
#include "foundation/term.h"
#include "foundation/word_forms.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "player/player_record.h"

// By blow method code 1..24; 20 has no word.
const char* const blow_method_words[blow_method_count] = {
    nullptr,          "殴る",       "触る",         "パンチする",     "蹴る",       "ひっかく",
    "噛む",           "刺す",       "斬る",         "角で突く",       "体当たりする", "飲み込む",
    "請求書をよこす", "体の上を這い回る", "よだれをたらす", "つばを吐く", "爆発する", "にらむ",
    "泣き叫ぶ",       "胞子を飛ばす", nullptr,      "金をせがむ",     "侮辱する",   "うめく",
    "歌う",
};

// By blow effect code 0..31; 0 has no word.
const char* const blow_effect_words[blow_effect_count] = {
    nullptr,
    "攻撃する",
    "毒をくらわす",
    "劣化させる",
    "魔力を吸い取る",
    "金を盗む",
    "アイテムを盗む",
    "あなたの食料を食べる",
    "明かりを吸収する",
    "酸を飛ばす",
    "感電させる",
    "燃やす",
    "凍らせる",
    "盲目にする",
    "混乱させる",
    "恐怖させる",
    "麻痺させる",
    "腕力を減少させる",
    "知能を減少させる",
    "賢さを減少させる",
    "器用さを減少させる",
    "耐久力を減少させる",
    "魅力を減少させる",
    "全ステータスを減少させる",
    "粉砕する",
    "経験値を減少(10d6+)させる",
    "経験値を減少(20d6+)させる",
    "経験値を減少(40d6+)させる",
    "経験値を減少(80d6+)させる",
    "病気にする",
    "時間を逆戻りさせる",
    "生命力を吸収する",
};

namespace {

// A flag by its word (1..9) and bit, for the bits the race file leaves unnamed.
constexpr race_flag flag_bit(int word, int bit) { return {word, 1u << bit}; }

// One word of a list: shown when the flag is known.
struct lore_word {
    // Tested through known_words, which covers words 1..6 only; a flag of word 7..9 in a table
    // would not be shown.
    race_flag flag;
    const char* word;
    uint8_t colour;
};

// Each entry must be a verb phrase in plain form: attacks_at_range conjugates all but the last one
// shown and puts ことがある after that last one.
constexpr lore_word innate_words[] = {
    {flag_bit(4, 0), "悲鳴で助けを求める", colour_light_white},
    {flag_bit(4, 1), "岩を投げる", colour_umber},
    {flag_bit(4, 3), "ロケットを発射する", colour_umber},
    {flag_bit(4, 4), "矢を撃つ", colour_light_umber},
    {flag_bit(4, 5), "数回矢を撃つ", colour_umber},
    {flag_bit(4, 6), "射撃をする", colour_light_umber},
    {flag_bit(4, 7), "数回射撃をする", colour_umber},
};

// Nouns, joined with や and followed by のブレスを吐く. Bits 28 and 30 of word 4 are left out here because
// spell_words lists them as balls.
constexpr lore_word breath_words[] = {
    {flag_bit(4, 8), "酸", colour_green},          {flag_bit(4, 9), "稲妻", colour_blue},
    {flag_bit(4, 10), "火炎", colour_red},         {flag_bit(4, 11), "冷気", colour_white},
    {flag_bit(4, 12), "毒", colour_light_green},   {flag_bit(4, 13), "地獄", colour_light_dark},
    {flag_bit(4, 14), "閃光", colour_yellow},      {flag_bit(4, 15), "暗黒", colour_light_dark},
    {flag_bit(4, 16), "混乱", colour_light_umber}, {flag_bit(4, 17), "轟音", colour_orange},
    {flag_bit(4, 18), "カオス", colour_violet},    {flag_bit(4, 19), "劣化", colour_violet},
    {flag_bit(4, 20), "因果混乱", colour_violet},  {flag_bit(4, 21), "時間逆転", colour_light_blue},
    {flag_bit(4, 22), "遅鈍", colour_slate},       {flag_bit(4, 23), "重力", colour_slate},
    {flag_bit(4, 24), "破片", colour_umber},       {flag_bit(4, 25), "プラズマ", colour_light_red},
    {flag_bit(4, 26), "フォース", colour_umber},   {flag_bit(4, 27), "魔力", colour_light_blue},
    {flag_bit(4, 29), "放射性廃棄物", colour_light_green}, {flag_bit(4, 31), "分解", colour_slate},
};

// Nouns that の呪文を唱える can follow. The order is that of the sentence, not of the bits: three bits of
// word 4 stand among the balls, and the summons of word 6 are rearranged.
constexpr lore_word spell_words[] = {
    {flag_bit(5, 0), "アシッド・ボール", colour_green},
    {flag_bit(5, 1), "サンダー・ボール", colour_blue},
    {flag_bit(5, 2), "ファイア・ボール", colour_red},
    {flag_bit(5, 3), "アイス・ボール", colour_light_white},
    {flag_bit(5, 4), "悪臭雲", colour_light_green},
    {flag_bit(5, 5), "地獄球", colour_light_dark},
    {flag_bit(5, 6), "ウォーター・ボール", colour_blue},
    {flag_bit(4, 28), "放射能球", colour_light_green},
    {flag_bit(5, 7), "魔力の嵐", colour_light_blue},
    {flag_bit(5, 8), "暗黒の嵐", colour_light_dark},
    {flag_bit(4, 2), "スター・バースト", colour_yellow},
    {flag_bit(4, 30), "カオス球", colour_violet},
    {flag_bit(6, 1), "破滅の手", colour_violet},
    {flag_bit(5, 9), "魔力吸収", colour_slate},
    {flag_bit(5, 10), "精神攻撃", colour_light_red},
    {flag_bit(5, 11), "脳攻撃", colour_red},
    {flag_bit(5, 12), "軽傷＋呪い", colour_light_white},
    {flag_bit(5, 13), "重傷＋呪い", colour_light_white},
    {flag_bit(5, 14), "致命傷＋呪い", colour_light_white},
    {flag_bit(5, 15), "瀕死傷", colour_light_white},
    {flag_bit(5, 16), "アシッド・ボルト", colour_green},
    {flag_bit(5, 17), "サンダー・ボルト", colour_blue},
    {flag_bit(5, 18), "ファイア・ボルト", colour_red},
    {flag_bit(5, 19), "アイス・ボルト", colour_light_white},
    {flag_bit(5, 20), "ポイズン・ボルト", colour_light_green},
    {flag_bit(5, 21), "地獄の矢", colour_light_dark},
    {flag_bit(5, 22), "ウォーター・ボルト", colour_blue},
    {flag_bit(5, 23), "魔力の矢", colour_light_blue},
    {flag_bit(5, 24), "プラズマ・ボルト", colour_light_red},
    {flag_bit(5, 25), "極寒の矢", colour_white},
    {flag_bit(5, 26), "マジックミサイル", colour_slate},
    {flag_bit(5, 27), "恐怖", colour_slate},
    {flag_bit(5, 28), "目くらまし", colour_light_dark},
    {flag_bit(5, 29), "混乱", colour_light_umber},
    {flag_bit(5, 30), "減速", colour_umber},
    {flag_bit(5, 31), "麻痺", colour_red},
    {flag_bit(6, 0), "加速", colour_light_green},
    {flag_bit(6, 2), "治癒", colour_white},
    {flag_bit(6, 3), "無敵化", colour_white},
    {flag_bit(6, 4), "ショートテレポート", colour_umber},
    {flag_bit(6, 5), "テレポート", colour_orange},
    {flag_bit(6, 6), "何か", colour_white},
    {flag_bit(6, 7), "何か", colour_white},
    {flag_bit(6, 8), "テレポートバック", colour_light_umber},
    {flag_bit(6, 9), "テレポートアウェイ", colour_umber},
    {flag_bit(6, 10), "テレポート・レベル", colour_orange},
    {flag_bit(6, 11), "何か", colour_white},
    {flag_bit(6, 12), "暗闇", colour_light_dark},
    {flag_bit(6, 13), "トラップ", colour_blue},
    {flag_bit(6, 14), "記憶消去", colour_blue},
    {flag_bit(6, 15), "死者復活", colour_red},
    {flag_bit(6, 18), "モンスター一体召喚", colour_slate},
    {flag_bit(6, 19), "モンスター複数召喚", colour_light_white},
    {flag_bit(6, 16), "救援召喚", colour_orange},
    {flag_bit(6, 20), "アリ召喚", colour_red},
    {flag_bit(6, 21), "クモ召喚", colour_light_dark},
    {flag_bit(6, 22), "ハウンド召喚", colour_light_umber},
    {flag_bit(6, 23), "ヒドラ召喚", colour_light_green},
    {flag_bit(6, 24), "天使一体召喚", colour_yellow},
    {flag_bit(6, 25), "デーモン一体召喚", colour_light_red},
    {flag_bit(6, 26), "アンデッド一体召喚", colour_light_dark},
    {flag_bit(6, 27), "ドラゴン一体召喚", colour_orange},
    {flag_bit(6, 28), "強力なアンデッド召喚", colour_light_dark},
    {flag_bit(6, 29), "上級ドラゴン召喚", colour_orange},
    {flag_bit(6, 17), "機甲デーモン召喚", colour_umber},
    {flag_bit(6, 30), "上級デーモン一体召喚", colour_light_red},
    {flag_bit(6, 31), "ユニーク・モンスター召喚", colour_violet},
};

// Attributive forms, so that any number of them can be chained straight in front of a noun from
// kind_nouns or the fallback モンスター.
constexpr lore_word kind_adjectives[] = {
    {race_flag_named("ELDRITCH_HORROR"), "狂気を誘う", colour_violet},
    {race_flag_named("ANIMAL"), "自然界の", colour_light_green},
    {race_flag_named("EVIL"), "邪悪なる", colour_light_dark},
    {race_flag_named("GOOD"), "善良な", colour_yellow},
    {race_flag_named("UNDEAD"), "アンデッドの", colour_violet},
};

// Several known nouns are written one after the other without a joiner; when none is known,
// kind_and_experience writes モンスター instead.
constexpr lore_word kind_nouns[] = {
    {race_flag_named("DRAGON"), "ドラゴン", colour_orange}, {race_flag_named("DEMON"), "デーモン", colour_violet},
    {race_flag_named("GIANT"), "ジャイアント", colour_light_umber}, {race_flag_named("TROLL"), "トロル", colour_blue},
    {race_flag_named("ORC"), "オーク", colour_umber},       {race_flag_named("HUMAN"), "人間", colour_light_white},
    {race_flag_named("QUANTUM"), "量子生物", colour_violet},
};

// Verb phrases in plain form: all but the last shown are turned into their stem, and the last must
// fit before ことができる.
constexpr lore_word ability_words[] = {
    {race_flag_named("OPEN_DOOR"), "ドアを開ける", colour_white},
    {race_flag_named("BASH_DOOR"), "ドアを打ち破る", colour_white},
    {race_flag_named("PASS_WALL"), "壁をすり抜ける", colour_white},
    {race_flag_named("KILL_WALL"), "壁を掘り進む", colour_white},
    {race_flag_named("MOVE_BODY"), "弱いモンスターを押しのける", colour_white},
    {race_flag_named("KILL_BODY"), "弱いモンスターを倒す", colour_white},
    {race_flag_named("TAKE_ITEM"), "アイテムを拾う", colour_white},
    {race_flag_named("KILL_ITEM"), "アイテムを壊す", colour_white},
};

// Sentences of their own, with the pronoun.
constexpr lore_word single_facts[] = {
    {race_flag_named("INVISIBLE"), "%^sは透明で目に見えない。", colour_white},
    {race_flag_named("COLD_BLOOD"), "%^sは冷血動物である。", colour_white},
    {race_flag_named("EMPTY_MIND"), "%^sはテレパシーでは感知できない。", colour_white},
    {race_flag_named("WEIRD_MIND"), "%^sはまれにテレパシーで感知できる。", colour_white},
    {race_flag_named("MULTIPLY"), "%^sは爆発的に増殖する。", colour_light_umber},
    {race_flag_named("REGENERATE"), "%^sは素早く体力を回復する。", colour_light_white},
};

// Nouns that でダメージを与えられる can follow, joined with や.
constexpr lore_word vulnerability_words[] = {
    {race_flag_named("HURT_ROCK"), "岩を除去するもの", colour_umber},
    {race_flag_named("HURT_LITE"), "明るい光", colour_yellow},
    {race_flag_named("HURT_FIRE"), "炎", colour_red},
    {race_flag_named("HURT_COLD"), "冷気", colour_light_white},
};

constexpr lore_word immunity_words[] = {
    {race_flag_named("IM_ACID"), "酸", colour_green}, {race_flag_named("IM_ELEC"), "稲妻", colour_blue},
    {race_flag_named("IM_FIRE"), "炎", colour_red},   {race_flag_named("IM_COLD"), "冷気", colour_white},
    {race_flag_named("IM_POIS"), "毒", colour_light_green},
};

// A resistance, known by any of up to three flags.
struct resist_word {
    // Any one known flag is enough. Unused places hold no_flag, and flags[0] is the one copied
    // into the temporary lore_word when the row is shown.
    race_flag flags[3];
    const char* word;
    uint8_t colour;
};
// Word 0 lies outside the 1..6 that known_words::has accepts, so an unused place never counts as
// known.
constexpr race_flag no_flag = {0, 0};

// Many rows rest on a breath bit of word 4, so learning the breath also shows the resistance: bit
// 14 gives 閃光 in both lists. Others follow from the kind, as ORC does for 暗黒: one kill teaches
// ORC, and the resistance appears with it.
constexpr resist_word resist_words[] = {
    {{flag_bit(4, 14), no_flag, no_flag}, "閃光", colour_yellow},
    {{flag_bit(4, 15), race_flag_named("ORC"), race_flag_named("HURT_LITE")}, "暗黒", colour_light_dark},
    {{race_flag_named("RES_NETH"), race_flag_named("UNDEAD"), no_flag}, "地獄", colour_light_dark},
    {{race_flag_named("RES_WATE"), no_flag, no_flag}, "水", colour_blue},
    {{race_flag_named("RES_PLAS"), no_flag, no_flag}, "プラズマ", colour_light_red},
    {{flag_bit(4, 24), no_flag, no_flag}, "破片", colour_light_umber},
    {{flag_bit(4, 17), no_flag, no_flag}, "轟音", colour_orange},
    {{flag_bit(4, 16), no_flag, no_flag}, "混乱", colour_light_umber},
    {{flag_bit(4, 18), no_flag, no_flag}, "カオス", colour_violet},
    {{flag_bit(3, 25), no_flag, no_flag}, "因果混乱", colour_violet},
    {{race_flag_named("RES_DISE"), no_flag, no_flag}, "劣化", colour_violet},
    {{flag_bit(4, 26), no_flag, no_flag}, "フォース", colour_umber},
    {{flag_bit(4, 22), no_flag, no_flag}, "遅鈍", colour_slate},
    {{flag_bit(4, 21), no_flag, no_flag}, "時間逆転", colour_light_blue},
    {{flag_bit(4, 23), no_flag, no_flag}, "重力", colour_slate},
};

// Plain negative phrases, because say_joined puts し、 between them and the last one is closed with
// 。 alone.
constexpr lore_word unaffected_words[] = {
    {race_flag_named("NO_STUN"), "朦朧としない", colour_orange},
    {race_flag_named("NO_FEAR"), "恐怖を感じない", colour_slate},
    {race_flag_named("NO_CONF"), "混乱しない", colour_light_umber},
    {race_flag_named("NO_SLEEP"), "眠らされない", colour_blue},
};


// Index 0 is neither sex, 1 male, 2 female; write_race_lore works out the same index for both
// tables, so they must stay in step.
constexpr const char* recall_pronouns[] = {"それ", "彼", "彼女"};
constexpr const char* recall_possessives[] = {"それの", "彼の", "彼女の"};

constexpr race_flag flag_unique = race_flag_named("UNIQUE");
constexpr race_flag flag_questor = race_flag_named("QUESTOR");
constexpr race_flag flag_male = race_flag_named("MALE");
constexpr race_flag flag_female = race_flag_named("FEMALE");
constexpr race_flag flag_force_maxhp = race_flag_named("FORCE_MAXHP");
// Worded in two ways by resistances: as a resistance for an ordinary race, as テレポートされない for a
// unique.
constexpr race_flag flag_res_tele = race_flag_named("RES_TELE");
constexpr race_flag flag_never_blow = race_flag_named("NEVER_BLOW");

// What the recall may say of the race: the remembered bits of flags1..6
// (index 1..6), with what is always known and what any kill teaches.
struct known_words {
    // Indexed by the flag word itself, so k[0] stays zero and unused.
    uint32_t k[7] = {};
    // The range check keeps no_flag and words 7..9 from reading outside the array; flags of those
    // words have to be tested on the race with race_has.
    bool has(race_flag flag) const { return flag.word >= 1 && flag.word <= 6 && (k[flag.word] & flag.mask); }
};

// Collects the bits of one word only. A flag that belongs to another word is skipped, since its
// mask would mean a different flag there.
uint32_t masks_of(std::initializer_list<race_flag> flags, int word) {
    uint32_t mask = 0;
    for (const race_flag f : flags)
        if (f.word == word) mask |= f.mask;
    return mask;
}

// Must run after give_full_lore when cheat_know is on, because it copies the remembered bits
// rather than looking them up later.
known_words known_words_of(const race_info& race) {
    known_words known;
    // Remembered bits are cut down to those the race really has, so a stale or mistaken memory
    // shows nothing.
    for (int word = 1; word <= 6; ++word) known.k[word] = race.known_flags[word - 1] & race_flag_word(race, word);
    // Uniqueness, quest status, sex and company need no learning. The mask is still combined with
    // flags1, so only what the race has is added.
    known.k[1] |= race.flags1 & masks_of({flag_unique, flag_questor, flag_male, flag_female,
                                          race_flag_named("FRIEND"), race_flag_named("FRIENDS"),
                                          race_flag_named("ESCORT"), race_flag_named("ESCORTS")},
                                         1);
    // One kill in any life is enough for the kind of the race, and also for FORCE_MAXHP, which
    // decides how armour_and_hit_points shows the hit points.
    if (race.kills_all_lives != 0 || cheat_know) {
        known.k[3] |= race.flags3 & masks_of({race_flag_named("ORC"), race_flag_named("TROLL"),
                                              race_flag_named("GIANT"), race_flag_named("DRAGON"),
                                              race_flag_named("DEMON"), race_flag_named("UNDEAD"),
                                              race_flag_named("EVIL"), race_flag_named("ANIMAL"),
                                              race_flag_named("HUMAN"), race_flag_named("GOOD")},
                                             3);
        known.k[2] |= race.flags2 & race_flag_named("QUANTUM").mask;
        known.k[1] |= race.flags1 & masks_of({race_flag_named("FORCE_DEPTH"), flag_force_maxhp}, 1);
    }
    return known;
}

// Everything the race has, as cheat_know reveals it.
void give_full_lore(race_info& race) {
    // 255 satisfies the tests on these counters: alertness accepts ignore_seen == 255 outright,
    // and the two cast counts add up to 510, well over the 100 that gives exact odds.
    race.wake_seen = race.ignore_seen = race.innate_casts_seen = race.spell_casts_seen = 255;
    // Empty blow slots keep their count, so only blows the race has are marked as seen.
    for (int i = 0; i < 4; ++i)
        if (race.blows[i].method || race.blows[i].effect) race.blows_seen[i] = 255;
    for (int word = 1; word <= 6; ++word) race.known_flags[word - 1] = race_flag_word(race, word);
    auto count = [&](race_flag flag, int weight) { return race_has(race, flag) ? weight : 0; };
    // The largest number of drops the flags allow: 1 for each chance flag and the top roll of each
    // dice flag. DROP_90 with DROP_2D2 gives 1 + 4 = 5, which drops then words as up to 5.
    const int drops = count(race_flag_named("DROP_60"), 1) + count(race_flag_named("DROP_90"), 1) +
                      count(race_flag_named("DROP_1D2"), 2) + count(race_flag_named("DROP_2D2"), 4) +
                      count(race_flag_named("DROP_3D2"), 6) + count(race_flag_named("DROP_4D2"), 8);
    race.gold_drops_seen = race.item_drops_seen = static_cast<uint8_t>(drops);
    // The limits come after both counts are set, as each one only clears the kind that the race
    // does not drop.
    if (race_has(race, race_flag_named("ONLY_GOLD"))) race.item_drops_seen = 0;
    if (race_has(race, race_flag_named("ONLY_ITEM"))) race.gold_drops_seen = 0;
}

// The writer of one recall: the pieces go out through the wrapping writer.
struct lore_writer {
    // Refers to the live table entry, not a copy, so the entry may be put back only after the last
    // section has been written.
    const race_info& race;
    // Flags that must be learned are asked here; numbers such as level, armour and dice are read
    // from race, each section deciding for itself whether they may be shown.
    known_words known;
    const char* pronoun;
    const char* possessive;
    // Includes the nightmare bonus that write_race_lore adds, so it can differ from race.speed.
    int speed;

    void say(uint8_t colour, const char* text) const { print_wrapped_text(colour, text); }
    void say(const char* text) const { print_wrapped_text(colour_white, text); }
    // A sentence with the pronoun for "%^s" (and further values).
    void sayf(uint8_t colour, const char* format, ...) const {
        // Only short sentences pass through this buffer; the long race description goes out
        // through say, which neither formats nor copies it.
        char text[256];
        va_list args;
        va_start(args, format);
        format_into_va(text, sizeof text, format, args);
        va_end(args);
        print_wrapped_text(colour, text);
    }

    // The known words of a list, in list order.
    template <size_t n>
    int known_of(const lore_word (&list)[n], const lore_word** out) const {
        // Fills out from the start on each call and stores pointers into the table, so a caller
        // that reuses one array must have written the earlier list first.
        int count = 0;
        for (const lore_word& w : list)
            if (known.has(w.flag)) out[count++] = &w;
        return count;
    }
    // The joiner goes before every word but the first and is white, while the words keep their own
    // colours. Nothing is written for a count of 0.
    void say_joined(const lore_word* const* words, int count, const char* joiner) const {
        for (int i = 0; i < count; ++i) {
            if (i > 0) say(joiner);
            say(words[i]->colour, words[i]->word);
        }
    }

    void kills() const;
    void depth() const;
    void movement() const;
    void kind_and_experience() const;
    void auras_and_company() const;
    void attacks_at_range() const;
    void armour_and_hit_points() const;
    void abilities_and_facts() const;
    void resistances() const;
    void alertness() const;
    void drops() const;
    void blows() const;
};

// Uniques are told apart first, since for them the question is whether the one enemy is dead, not
// how many were killed.
void lore_writer::kills() const {
    const int died = race.deaths_caused;
    if (known.has(flag_unique)) {
        // A maximum of 0 live monsters is how a slain unique is recognised here.
        const bool dead = race.max_alive == 0;
        if (died > 0) {
            // Leaves the sentence open; the next piece closes it with either が or のに, depending on
            // whether the unique is dead.
            sayf(colour_white, "%^sはあなたの先祖を %d 人葬っている", pronoun, died);
            say(dead ? "が、すでに仇討ちは果たしている！" : "のに、まだ仇討ちを果たしていない。");
        } else if (dead) {
            say("あなたはこの仇敵をすでに葬り去っている。");
        }
        // A living unique that has killed nobody gets no sentence at all, and must not fall
        // through to the kill counts below.
        return;
    }
    if (died > 0) {
        sayf(colour_white, "このモンスターはあなたの先祖を %d 人葬っている", died);
        // Kills of this life take precedence over the total of all lives. With 3 deaths, no kill
        // in this life and 12 in all, the sentence names 3 dead ancestors and credits the
        // ancestors with at least 12 kills.
        if (race.kills_this_life > 0)
            sayf(colour_white, "が、あなたはこのモンスターを少なくとも %d 体は倒している。", race.kills_this_life);
        else if (race.kills_all_lives > 0)
            sayf(colour_white, "が、%sはこのモンスターを少なくとも %d 体は倒している。", "あなたの先祖",
                 race.kills_all_lives);
        else
            sayf(colour_white, "が、まだ%sを倒したことはない。", pronoun);
    } else if (race.kills_this_life > 0) {
        sayf(colour_white, "あなたはこのモンスターを少なくとも %d 体は殺している。", race.kills_this_life);
    } else if (race.kills_all_lives > 0) {
        sayf(colour_white, "あなたの先祖はこのモンスターを少なくとも %d 体は殺している。", race.kills_all_lives);
    } else {
        say("このモンスターを倒したことはない。");
    }
}

// Writes only the beginning of a sentence, which movement completes with the speed; the two have
// to be called one after the other. Level 0 counts as the town and is told without a kill.
void lore_writer::depth() const {
    if (race.level == 0) {
        sayf(colour_white, "%^sは町に住み", pronoun);
        say("、");
    } else if (race.kills_all_lives > 0 || cheat_know) {
        // One level is 50 feet, so level 30 is shown as 1500 フィート or as 30 階.
        if (depth_in_feet) sayf(colour_white, "%^sは通常地下 %d フィートで出現し", pronoun, race.level * 50);
        else sayf(colour_white, "%^sは通常地下 %d 階で出現し", pronoun, race.level);
        say("、");
    } else {
        // The depth is still unknown: only the subject is written, and movement carries on from it
        // directly.
        sayf(colour_white, "%^sは", pronoun);
    }
}

// Ends the sentence begun by depth. Speed 110 is normal and is always told, whereas the erratic
// movement has to be known.
void lore_writer::movement() const {
    const bool rand_50 = known.has(race_flag_named("RAND_50"));
    const bool rand_25 = known.has(race_flag_named("RAND_25"));
    if (rand_50 || rand_25) {
        say(rand_50 && rand_25 ? "かなり" : rand_50 ? "幾分" : "少々");
        say("不規則に");
        // The connective is needed only before a fast or slow wording; at normal speed 不規則に runs
        // straight into 普通の速さで.
        if (speed != 110) say("、かつ");
    }
    if (speed == 110) {
        say(colour_yellow, "普通の速さで");
    } else if (speed > 110) {
        // The bands are tested from the fastest down. Speeds 111..119 match none and read plain
        // 素早く; 120..124 get やや and 125..129 get かなり.
        if (speed > 139) say(colour_red, "信じ難いほど");
        else if (speed > 134) say(colour_orange, "猛烈に");
        else if (speed > 129) say(colour_orange, "非常に");
        else if (speed > 124) say(colour_umber, "かなり");
        else if (speed >= 120) say(colour_light_umber, "やや");
        say(colour_light_red, "素早く");
    } else {
        // The mirror image for slow races: 105..109 get やや, 100..104 read plain ゆっくりと, 95..99 かなり,
        // 90..94 非常に and anything below 90 the strongest word.
        if (speed < 90) say(colour_light_green, "信じ難いほど");
        else if (speed < 95) say(colour_blue, "非常に");
        else if (speed < 100) say(colour_blue, "かなり");
        else if (speed >= 105) say(colour_green, "やや");
        say(colour_light_blue, "ゆっくりと");
    }
    say("動いている");
    if (known.has(race_flag_named("NEVER_MOVE"))) {
        say("、しかし");
        say("侵入者を追跡しない");
    }
    say("。");
}

// Needs a kill in some life or cheat_know, the same condition under which known_words_of adds the
// kind flags used here.
void lore_writer::kind_and_experience() const {
    if (race.kills_all_lives <= 0 && !cheat_know) return;
    say("この");
    const lore_word* words[16];
    int n = known_of(kind_adjectives, words);
    for (int i = 0; i < n; ++i) say(words[i]->colour, words[i]->word);
    // n is counted afresh for the nouns, so the test below asks for a missing noun even when
    // adjectives were written.
    n = known_of(kind_nouns, words);
    for (int i = 0; i < n; ++i) say(words[i]->colour, words[i]->word);
    if (n == 0) say("モンスター");
    say("を倒すことは");

    // Keeps the divisions below from dividing by zero when the player has no level yet.
    const int64_t level = player.level > 0 ? player.level : 1;
    // Widened before multiplying, so a high level times a large experience value does not overflow
    // an int.
    const int64_t points = int64_t{race.level} * race.exp;
    sayf(colour_white, " %lu レベルのキャラクタにとって ", static_cast<unsigned long>(level));
    const int64_t whole = points / level;
    // Rounds the fraction from thousandths to hundredths. A level 10 race worth 35 gives 350
    // points; for a level 27 player that is 12 with 26 left, 26 * 1000 / 27 = 962, and (962 + 5) /
    // 10 = 96, shown as 12.96.
    const int64_t hundredths = ((points % level) * 1000 / level + 5) / 10;
    sayf(colour_light_white, "%ld.%02ld", static_cast<long>(whole), static_cast<long>(hundredths));
    say(" ポイントの経験となる。");
}

void lore_writer::auras_and_company() const {
    const bool fire = known.has(race_flag_named("AURA_FIRE"));
    const bool elec = known.has(race_flag_named("AURA_ELEC"));
    const bool cold = known.has(race_flag_named("AURA_COLD"));
    // All three auras are tested first, then the pairs, then the single ones. The order matters
    // because only the first match is written: a single test placed earlier would hide the second
    // aura.
    if (fire && elec && cold) sayf(colour_violet, "%^sは炎と氷とスパークに包まれている。", pronoun);
    else if (fire && elec) sayf(colour_light_red, "%^sは炎とスパークに包まれている。", pronoun);
    else if (fire && cold) sayf(colour_blue, "%^sは炎と氷に包まれている。", pronoun);
    else if (cold && elec) sayf(colour_light_green, "%^sは氷とスパークに包まれている。", pronoun);
    else if (fire) sayf(colour_red, "%^sは炎に包まれている。", pronoun);
    else if (cold) sayf(colour_blue, "%^sは氷に包まれている。", pronoun);
    else if (elec) sayf(colour_light_blue, "%^sはスパークに包まれている。", pronoun);
    if (known.has(race_flag_named("REFLECTING"))) sayf(colour_light_blue, "%^sは矢の呪文を跳ね返す。", pronoun);

    // Escorts win over groups, so a race with both kinds of flag is described only by its escort.
    // These flags need no learning.
    if (known.has(race_flag_named("ESCORT")) || known.has(race_flag_named("ESCORTS")))
        sayf(colour_white, "%^sは通常護衛を伴って現れる。", pronoun);
    else if (known.has(race_flag_named("FRIEND")) || known.has(race_flag_named("FRIENDS")))
        sayf(colour_white, "%^sは通常集団で現れる。", pronoun);
}

// Innate attacks form a complete sentence. Breaths and spells share the next one, which each part
// leaves open at ことがあ so that the odds can be attached to its ending.
void lore_writer::attacks_at_range() const {
    const lore_word* words[64];
    int n = known_of(innate_words, words);
    if (n > 0) {
        sayf(colour_white, "%^sは", pronoun);
        for (int i = 0; i < n; ++i) {
            // The last verb stays in plain form before ことがある; the earlier ones are conjugated and
            // continued with り、.
            if (i == n - 1) {
                say(words[i]->colour, words[i]->word);
                break;
            }
            char form[96];
            conjugate_verb_other(form, sizeof form, words[i]->word);
            say(words[i]->colour, form);
            say(words[i]->colour, "り、");
        }
        say("ことがある。");
    }

    n = known_of(breath_words, words);
    // Remembered as a flag because n and words are overwritten by the spell list, and both the
    // joint and the ending depend on it.
    const bool breaths = n > 0;
    if (breaths) {
        sayf(colour_white, "%^sは", pronoun);
        say_joined(words, n, "や");
        say("のブレスを吐くことがあ");
    }

    n = known_of(spell_words, words);
    const bool spells = n > 0;
    if (spells) {
        // After breaths this first completes their open verb with る。 and then goes on; without
        // breaths the sentence still needs its subject.
        if (breaths) say("る。なおかつ");
        else sayf(colour_white, "%^sは", pronoun);
        if (known.has(race_flag_named("SMART"))) say(colour_yellow, "的確に");
        say("魔法を使うことができ、");
        say_joined(words, n, "、");
        say("の呪文を唱えることがあ");
    }

    // Without breaths or spells no sentence is open, so the ending る must not be written.
    if (!breaths && !spells) return;
    // Both kinds of cast count together. More than 100 seen give the exact odds, at least one
    // gives rough odds, and none gives no odds.
    const int seen = race.innate_casts_seen + race.spell_casts_seen;
    // The mean of the two frequencies, in percent. With 20 and 10 it is 15: the exact odds are 100
    // / 15, shown as 1/6, while the rough ones first round 15 up to 20 and show 約1/5. A mean of 0
    // shows no odds and must not reach the division.
    const int frequency = (race.spell_freq + race.spell_freq2) / 2;
    // A race that never casts on its own has no odds to show.
    if (seen > 100 && frequency > 0) sayf(colour_white, "る(確率:1/%d)", 100 / frequency);
    else if (seen > 0 && frequency > 0) sayf(colour_white, "る(確率:約1/%d)", 100 / ((frequency + 9) / 10 * 10));
    else say("る");
    say("。");
}

void lore_writer::armour_and_hit_points() const {
    const int kills = race.kills_all_lives;
    // Deeper races need fewer kills, and uniques fewer still. At level 30 an ordinary race needs
    // more than 304 / 34 = 8 kills, a unique more than 304 / (37 + 38) = 4.
    const bool known_body = kills > 304 / (race.level + 4) ||
                            (known.has(flag_unique) && kills > 304 / (race.level * 5 / 4 + 38)) || cheat_know;
    if (!known_body) return;
    sayf(colour_white, "%^sは ", pronoun);
    sayf(colour_light_white, "AC%d", race.armour);
    say(" の防御力と ");
    // With FORCE_MAXHP known the dice are shown as their maximum: 10 dice of 10 sides read 100
    // instead of 10d10.
    if (known.has(flag_force_maxhp)) sayf(colour_light_white, "%d", race.hit_dice * race.hit_sides);
    else sayf(colour_light_white, "%dd%d", race.hit_dice, race.hit_sides);
    say(" の体力がある。");
}

void lore_writer::abilities_and_facts() const {
    const char* phrases[16];
    int n = 0;
    // Carried light is read from the race itself, not from the known flags, so it is told without
    // having been learned.
    if (race_has(race, race_flag_named("HAS_LITE_1")) || race_has(race, race_flag_named("HAS_LITE_2")))
        phrases[n++] = "ダンジョンを照らす";
    for (const lore_word& w : ability_words)
        if (known.has(w.flag)) phrases[n++] = w.word;
    if (n > 0) {
        sayf(colour_white, "%^sは", pronoun);
        for (int i = 0; i < n; ++i) {
            if (i == n - 1) {
                say(phrases[i]);
                break;
            }
            // All but the last phrase become a stem followed by 、; the last keeps its plain form
            // so that ことができる can follow.
            char form[96];
            conjugate_verb_stem(form, sizeof form, phrases[i]);
            say(form);
            say("、");
        }
        say("ことができる。");
    }

    // Like the carried light, a glow is shown whether or not anything is known of the race.
    if (race_has(race, race_flag_named("SELF_LITE_1")) || race_has(race, race_flag_named("SELF_LITE_2")))
        sayf(colour_white, "%^sは光っている。", pronoun);
    // The table text itself serves as the format here, so each entry must hold exactly one %^s and
    // no other conversion.
    for (const lore_word& w : single_facts)
        if (known.has(w.flag)) sayf(w.colour, w.word, pronoun);
}

// Four separate sentences, each written only when its list is not empty: vulnerabilities,
// immunities, further resistances and conditions that do not take hold.
void lore_writer::resistances() const {
    const lore_word* words[32];
    int n = known_of(vulnerability_words, words);
    if (n > 0) {
        sayf(colour_white, "%^sには", pronoun);
        say_joined(words, n, "や");
        say("でダメージを与えられる。");
    }

    n = known_of(immunity_words, words);
    if (n > 0) {
        sayf(colour_white, "%^sは", pronoun);
        say_joined(words, n, "と");
        say("の耐性を持っている。");
    }

    const bool unique = race_has(race, flag_unique);
    // Built here because resist_word has three flags and say_joined wants pointers to lore_word.
    // The array has to live until the sentence is written, since words points into it.
    lore_word resists[32];
    n = 0;
    for (const resist_word& r : resist_words)
        if (known.has(r.flags[0]) || known.has(r.flags[1]) || known.has(r.flags[2]))
            resists[n++] = {r.flags[0], r.word, r.colour};
    // The counterpart of the unique case below: a known RES_TELE is told once, here for an
    // ordinary race and there for a unique.
    if (known.has(flag_res_tele) && !unique) resists[n++] = {flag_res_tele, "テレポート", colour_orange};
    for (int i = 0; i < n; ++i) words[i] = &resists[i];
    if (n > 0) {
        sayf(colour_white, "%^sは", pronoun);
        say_joined(words, n, "と");
        say("の耐性を持っている。");
    }

    n = known_of(unaffected_words, words);
    // A named object rather than a temporary, because words keeps a pointer to it until say_joined
    // has run.
    const lore_word untouchable = {flag_res_tele, "テレポートされない", colour_orange};
    if (known.has(flag_res_tele) && unique) words[n++] = &untouchable;
    if (n > 0) {
        sayf(colour_white, "%^sは", pronoun);
        say_joined(words, n, "し、");
        say("。");
    }
}

void lore_writer::alertness() const {
    const int sleep = race.sleep;
    // The number of observed wakings is squared: sleep 50 needs 8 of them, as 7 * 7 = 49 is not
    // enough. A race with sleep 0 is also shown after 10 kills in all lives.
    const bool shown = race.wake_seen * race.wake_seen > sleep || race.ignore_seen == 255 ||
                       (sleep == 0 && (race.kills_all_lives >= 10 || cheat_know));
    if (!shown) return;
    const char* word;
    // Tested from the deepest sleeper down, each band open at its lower end: 46..75 reads
    // を見過ごしがちであるが, and 45 already falls to the next wording.
    if (sleep > 200) word = "を無視しがちであるが";
    else if (sleep > 95) word = "に対してほとんど注意を払わないが";
    else if (sleep > 75) word = "に対してあまり注意を払わないが";
    else if (sleep > 45) word = "を見過ごしがちであるが";
    else if (sleep > 25) word = "をほんの少しは見ており";
    else if (sleep > 10) word = "をしばらくは見ており";
    else if (sleep > 5) word = "を幾分注意深く見ており";
    else if (sleep > 3) word = "を注意深く見ており";
    else if (sleep > 1) word = "をかなり注意深く見ており";
    else if (sleep > 0) word = "を警戒しており";
    else word = "をかなり警戒しており";
    // The wording ends in a connective form, so the distance can follow in the same sentence;
    // hearing counts in tens of feet, 20 being shown as 200.
    sayf(colour_white, "%^sは侵入者%s、 %d フィート先から侵入者に気付くことがある。", pronoun, word,
         race.hearing * 10);
}

void lore_writer::drops() const {
    const int gold = race.gold_drops_seen, items = race.item_drops_seen;
    if (gold == 0 && items == 0) return;
    sayf(colour_white, "%^sは", pronoun);
    // The larger of the two counts, not their sum: 2 of gold and 5 items read as up to 5.
    const int n = gold > items ? gold : items;
    if (n == 1) say("一つの");
    else if (n == 2) say("一つか二つの");
    else sayf(colour_white, " %d 個までの", n);
    const char* quality = known.has(race_flag_named("DROP_GREAT"))  ? "特別な"
                          : known.has(race_flag_named("DROP_GOOD")) ? "上質な"
                                                                     : nullptr;
    if (items) {
        if (quality) say(quality);
        say("アイテム");
        // The quality has been spent on the items, so the same variable now carries the や between
        // them and the treasure. Without items the quality goes to the treasure instead.
        quality = "や";
    }
    if (gold) {
        if (quality) say(quality);
        say("財宝");
    }
    say("を持っていることがある。");
}

void lore_writer::blows() const {
    // Holds the indexes of the blows that are both present and seen, closed up, so that the first
    // and last blow of the sentence are right even with unseen ones between them.
    int slots[4], n = 0;
    for (int i = 0; i < 4; ++i)
        if (race.blows[i].method && race.blows_seen[i]) slots[n++] = i;
    // Nothing seen is told in two ways: a known NEVER_BLOW states that there are no blows,
    // otherwise the player simply does not know.
    if (n == 0) {
        if (known.has(flag_never_blow)) sayf(colour_white, "%^sは物理的な攻撃方法を持たない。", pronoun);
        else sayf(colour_white, "%s攻撃については何も知らない。", possessive);
        return;
    }
    const bool unique = known.has(flag_unique);
    for (int j = 0; j < n; ++j) {
        const race_blow& blow = race.blows[slots[j]];
        const int seen = race.blows_seen[slots[j]];
        const bool last = j == n - 1;
        if (j == 0) sayf(colour_white, "%^sは", pronoun);
        // The damage is shown once level + 4 times the blows seen exceeds this, with the product
        // doubled for uniques. For 2d6 it is 960: at level 20 it takes 41 blows, or 21 from a
        // unique. Blows without dice or sides show no damage.
        const int dice = blow.dice * blow.sides * 80;
        if (blow.dice && blow.sides &&
            ((race.level + 4) * seen > dice || (unique && (race.level + 4) * 2 * seen > dice))) {
            sayf(colour_white, " %dd%d ", blow.dice, blow.sides);
            say("のダメージで");
        }
        // The bound is checked before the table is read, and a code without a word, such as 20,
        // also yields null and gets the vague fallback below.
        const char* method = blow.method < blow_method_count ? blow_method_words[blow.method] : nullptr;
        if (!method) method = "何か奇妙なことをする";
        const char* effect = blow.effect < blow_effect_count ? blow_effect_words[blow.effect] : nullptr;
        char form[96];
        // The form depends on what follows: て-form before an effect, stem before another blow, and
        // plain form at the end of the sentence.
        if (effect) conjugate_verb_te(form, sizeof form, method);
        else if (!last) conjugate_verb_stem(form, sizeof form, method);
        else format_into(form, sizeof form, "%s", method);
        // Must be written before the effect, which reuses the same buffer.
        say(form);
        if (effect) {
            if (last) format_into(form, sizeof form, "%s", effect);
            else conjugate_verb_stem(form, sizeof form, effect);
            say(form);
        }
        say(last ? "。" : "、");
    }
}

} // namespace

// Writes nothing for an index without an entry. keep_knowledge matters only under cheat_know;
// otherwise the entry is only read.
void write_race_lore(int race_index, bool keep_knowledge) {
    race_info* entry = race_entry(race_index);
    if (!entry) return;
    // Taken before give_full_lore changes the entry, as it is the only record of what the player
    // had really learned.
    const race_info before = *entry;
    if (cheat_know) give_full_lore(*entry);
    const race_info& race = *entry;

    // FEMALE is tested first and wins if a race has both flags.
    const int sex = race_has(race, flag_female) ? 2 : race_has(race, flag_male) ? 1 : 0;
    // The knowledge is gathered here, after the entry may have been filled in. Nightmare mode adds
    // 5 to the speed, so a race of speed 110 is described as fast.
    const lore_writer w{race, known_words_of(race), recall_pronouns[sex], recall_possessives[sex],
                        race.speed + (ironman_nightmare ? 5 : 0)};

    w.say(race_info_texts ? race_info_texts + race.text : "");
    w.say("\n");
    w.kills();
    w.depth();
    w.movement();
    w.kind_and_experience();
    w.auras_and_company();
    w.attacks_at_range();
    w.armour_and_hit_points();
    w.abilities_and_facts();
    w.resistances();
    w.alertness();
    w.drops();
    w.blows();
    // The quest urge appears only once the race has been seen, or in wizard mode, although QUESTOR
    // itself counts as known from the start.
    if (w.known.has(flag_questor) && (race.seen_count > 0 || wizard_mode))
        w.say("あなたはこのモンスターを殺したいという強い欲望を感じている...");
    w.say("\n");

    // Restores the whole record, undoing every change give_full_lore made, so merely looking at a
    // race teaches nothing lasting. This has to come last because the writer reads the entry
    // throughout.
    if (cheat_know && !keep_knowledge) *entry = before;
}

// Does nothing without an entry or a current window. It takes over row 0, which it clears before
// writing.
void write_race_lore_title(int race_index) {
    const race_info* race = race_entry(race_index);
    if (!race || !current_term) return;
    term_erase_cells(0, 0, 255);
    // Without colour both symbols are white, so the two pairs in the title can differ only by
    // their characters.
    const uint8_t symbol_attr = use_color ? race->attr : colour_white;
    const uint8_t display_attr = use_color ? race->display_attr : colour_white;
    term_add_string(-1, colour_white, race_info_names ? race_info_names + race->name : "");
    term_add_string(-1, colour_white, " ('");
    term_add_char(symbol_attr, race->char_);
    term_add_string(-1, colour_white, "')");
    term_add_string(-1, colour_white, "/('");
    term_add_char(display_attr, race->display_char);
    term_add_string(-1, colour_white, "'):");
    // The race index is added for wizards only, in light blue where colour is on.
    if (wizard_mode) {
        char number[16];
        format_into(number, sizeof number, "%d", race_index);
        term_add_string(-1, colour_white, " (");
        term_add_string(-1, use_color ? colour_light_blue : colour_white, number);
        term_add_string(-1, colour_white, ")");
    }
}

// Redraws the whole current window, so every row is cleared first; text left over from a longer
// description would otherwise remain.
void show_tracked_race_lore(int race_index) {
    term_record* t = current_term;
    if (!t) return;
    for (int row = 0; row < t->height; ++row) term_erase_cells(0, row, 255);
    if (t->width > 0 && t->height > 1) term_erase_cells(0, 1, 0);
    // Passes false so that a display refreshed under cheat_know leaves the stored lore as it was.
    write_race_lore(race_index, false);
    // Comes after the description because it clears row 0 itself and then fills it with the name
    // and symbols.
    write_race_lore_title(race_index);
}
