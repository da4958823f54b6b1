/*
 * Writes four text files for the player: a table of basic objects, a list of artifacts, a table of
 * monster races and a prose paragraph for each race. spoiler_menu picks one; its writer opens the
 * file into the shared handle spoiler_file, prints through the small output helpers and ends with
 * close_spoiler, which reports the result. Artifacts are first turned into a record of word lists,
 * which write_wrapped_list breaks between items. Race paragraphs go piece by piece through
 * spoiler_word_wrap, which keeps an unfinished line between calls, so each paragraph must be ended
 * with a null text. Text is handled as bytes, with double-byte characters kept whole when a line
 * is broken.
 */
#include "screens/spoilers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/screen_text.h"
#include "foundation/sjis.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"
#include "foundation/word_forms.h"
#include "game/callback_sort.h"
#include "game/symbol_query.h"
#include "monsters/race_flags.h"
#include "monsters/race_lore.h"
#include "objects/activations.h"
#include "objects/fixed_artifacts.h"
#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/object_value.h"
#include "screens/player_files.h"

// The file that all output helpers write to; null while no spoiler is being written.
// spoiler_word_wrap checks for null, but out and out_fmt do not, so they may run only between a
// successful open_spoiler and close_spoiler, or while write_artifact_properties lends its caller's
// file.
FILE* spoiler_file = nullptr;

namespace {

constexpr const char* product_name = "Quorvelinth";
constexpr int version_major = 1, version_minor = 0, version_patch = 1;
// Lines of the wrapped texts stay within this many bytes.
constexpr int spoiler_line_width = 75;

// ---------------------------------------------------------------- files

bool open_spoiler(const char* name) {
    // Only a failed open is reported here; a path that cannot be had just returns false. Either
    // way the caller must stop, as there is no file to write to or to close.
    char path[1024];
    if (!player_output_path(name, path, sizeof path)) return false;
    spoiler_file = open_player_output_file(path);
    if (!spoiler_file) {
        show_message("Cannot create spoiler file.");
        return false;
    }
    return true;
}

// Needs an open file. The writers do not check each print: the stream remembers an earlier
// failure, and ferror collects it here. It has to be read before fclose, after which the stream no
// longer exists; fclose itself can still fail when it writes out the last buffered bytes.
void close_spoiler() {
    bool failed = std::ferror(spoiler_file) != 0;
    if (std::fclose(spoiler_file) != 0) failed = true;
    spoiler_file = nullptr;
    show_message(failed ? "Cannot close spoiler file." : "Successfully created a spoiler file.");
}

// Prints the text as it stands, so a percent sign in a name or title has no effect. Use this
// rather than out_fmt for text that comes from data.
void out(const char* text) { std::fputs(text, spoiler_file); }

// The values go straight to fprintf, so their types must match the format; callers cast int32_t
// values to long for %ld for that reason.
template <class... T>
void out_fmt(const char* format, T... values) {
    std::fprintf(spoiler_file, format, values...);
}

// ---------------------------------------------------------------- objects

struct tval_group {
    const char* title;
    // A group with all six places filled has no ending 0, as the two largest object groups show,
    // so a reader must also stop at the end of the array.
    uint8_t tvals[6]; // 0 ends
};

// The order of the groups is the order of the sections in the file. Inside a group the order of
// the tvals has no effect, because write_object_spoiler sorts the rows by value. A kind whose tval
// stands in no group is not listed.
constexpr tval_group object_groups[] = {
    {"射撃物", {16, 17, 18}},
    {"弓", {19}},
    {"武器", {23, 22, 21, 20}},
    {"防具（体）", {36, 37, 38}},
    {"防具（その他）", {35, 34, 32, 33, 31, 30}},
    {"アミュレット", {40}},
    {"指輪", {45}},
    {"巻物", {70}},
    {"薬", {75}},
    {"食料", {80}},
    {"ロッド", {66}},
    {"ワンド", {65}},
    {"スタッフ", {55}},
    {"魔法書（生命）", {90}},
    {"魔法書（仙術）", {91}},
    {"箱", {7}},
    {"人形", {8}},
    {"像", {9}},
    {"死体", {10}},
    {"その他", {5, 39, 77, 3, 2, 1}},
};

// Unlike in the object list, the order of the tvals counts here: write_artifact_spoiler goes
// through them one after another, so in the headgear group all artifacts of tval 32 come before
// those of 33. An artifact whose tval is missing here is not listed.
constexpr tval_group artifact_groups[] = {
    {"刀剣", {23}},
    {"槍/斧", {22}},
    {"鈍器", {21}},
    {"シャベル/つるはし", {20}},
    {"飛び道具", {19}},
    {"矢", {17}},
    {"鎧", {36, 37, 38}},
    {"クローク", {35}},
    {"盾", {34}},
    {"兜/冠", {32, 33}},
    {"籠手", {31}},
    {"靴", {30}},
    {"光源", {39}},
    {"アミュレット", {40}},
    {"指輪", {45}},
};

bool group_has_tval(const tval_group& group, int tval) {
    // The test for a nonzero t keeps the unused places from matching, so a tval of 0 belongs to no
    // group.
    for (uint8_t t : group.tvals)
        if (t && t == tval) return true;
    return false;
}

// ---------------------------------------------------------------- artifacts

struct named_flag {
    object_flag flag;
    const char* name;
};

// stat_flags, sustain_flags and stat_words run in parallel: add_stats takes the word at the same
// index as the flag, so the three must keep one order.
constexpr object_flag stat_flags[6] = {object_flag_named("STR"), object_flag_named("INT"), object_flag_named("WIS"),
                                       object_flag_named("DEX"), object_flag_named("CON"), object_flag_named("CHR")};
constexpr object_flag sustain_flags[6] = {object_flag_named("SUST_STR"), object_flag_named("SUST_INT"),
                                          object_flag_named("SUST_WIS"), object_flag_named("SUST_DEX"),
                                          object_flag_named("SUST_CON"), object_flag_named("SUST_CHR")};
constexpr const char* stat_words[6] = {"腕力", "知能", "賢さ", "器用さ", "耐久力", "魅力"};

// Abilities whose size is the object's pval. They follow the stats in the same list and are
// printed behind a prefix such as "+3の修正:".
constexpr named_flag pval_flags[] = {
    {object_flag_named("STEALTH"), "隠密"},     {object_flag_named("SEARCH"), "探索"},
    {object_flag_named("INFRA"), "赤外線視力"}, {object_flag_named("TUNNEL"), "採掘"},
    {object_flag_named("BLOWS"), "攻撃回数"},   {object_flag_named("SPEED"), "スピード"},
    {object_flag_named("MAGIC_MASTERY"), "魔法道具使用"},
};
// Each flag is looked up by itself, so an object with both dragon flags gets both words, "ドラゴン"
// and "*ドラゴン*".
constexpr named_flag slay_flags[] = {
    {object_flag_named("SLAY_HUMAN"), "人間"},     {object_flag_named("SLAY_ANIMAL"), "動物"},
    {object_flag_named("SLAY_EVIL"), "邪悪"},      {object_flag_named("SLAY_UNDEAD"), "アンデッド"},
    {object_flag_named("SLAY_DEMON"), "悪魔"},     {object_flag_named("SLAY_ORC"), "オーク"},
    {object_flag_named("SLAY_TROLL"), "トロル"},   {object_flag_named("SLAY_GIANT"), "巨人"},
    {object_flag_named("SLAY_DRAGON"), "ドラゴン"}, {object_flag_named("KILL_DRAGON"), "*ドラゴン*"},
};
constexpr named_flag brand_flags[] = {
    {object_flag_named("BRAND_ACID"), "溶解"}, {object_flag_named("BRAND_ELEC"), "電撃"},
    {object_flag_named("BRAND_FIRE"), "焼棄"}, {object_flag_named("BRAND_COLD"), "凍結"},
    {object_flag_named("BRAND_POIS"), "毒殺"}, {object_flag_named("CHAOTIC"), "混沌"},
    {object_flag_named("VAMPIRIC"), "吸血"},   {object_flag_named("IMPACT"), "地震"},
    {object_flag_named("VORPAL"), "切れ味"},
};
constexpr named_flag immunity_flags[] = {
    {object_flag_named("IM_ACID"), "酸"},
    {object_flag_named("IM_ELEC"), "電撃"},
    {object_flag_named("IM_FIRE"), "火炎"},
    {object_flag_named("IM_COLD"), "冷気"},
};
constexpr named_flag resistance_flags[] = {
    {object_flag_named("RES_ACID"), "酸"},         {object_flag_named("RES_ELEC"), "電撃"},
    {object_flag_named("RES_FIRE"), "火炎"},       {object_flag_named("RES_COLD"), "冷気"},
    {object_flag_named("RES_POIS"), "毒"},         {object_flag_named("RES_FEAR"), "恐怖"},
    {object_flag_named("RES_LITE"), "閃光"},       {object_flag_named("RES_DARK"), "暗黒"},
    {object_flag_named("RES_BLIND"), "盲目"},      {object_flag_named("RES_CONF"), "混乱"},
    {object_flag_named("RES_SOUND"), "轟音"},      {object_flag_named("RES_SHARDS"), "破片"},
    {object_flag_named("RES_NETHER"), "地獄"},     {object_flag_named("RES_NEXUS"), "因果混乱"},
    {object_flag_named("RES_CHAOS"), "カオス"},    {object_flag_named("RES_DISEN"), "劣化"},
};
// Flags that need no more than a lookup. Light and curses, where the wording depends on other
// flags or on the object, are added after these by describe_artifact_for_spoiler.
constexpr named_flag other_flags[] = {
    {object_flag_named("THROW"), "投擲"},          {object_flag_named("REFLECT"), "反射"},
    {object_flag_named("FREE_ACT"), "麻痺知らず"}, {object_flag_named("HOLD_LIFE"), "生命力維持"},
    {object_flag_named("SH_FIRE"), "火炎オーラ"},  {object_flag_named("SH_ELEC"), "電撃オーラ"},
    {object_flag_named("SH_COLD"), "冷気オーラ"},  {object_flag_named("NO_TELE"), "反テレポート"},
    {object_flag_named("NO_MAGIC"), "反魔法"},     {object_flag_named("WRAITH"), "幽体化"},
    {object_flag_named("FEATHER"), "浮遊"},        {object_flag_named("SEE_INVIS"), "可視透明"},
    {object_flag_named("TELEPATHY"), "テレパシー"}, {object_flag_named("SLOW_DIGEST"), "遅消化"},
    {object_flag_named("REGEN"), "急速回復"},      {object_flag_named("WARNING"), "警告"},
    {object_flag_named("XTRA_SHOTS"), "追加射撃"}, {object_flag_named("DRAIN_EXP"), "経験値吸収"},
    {object_flag_named("AGGRAVATE"), "反感"},      {object_flag_named("BLESSED"), "祝福"},
    {object_flag_named("DEC_MANA"), "消費魔力減少"},
};

void add_item(spoiler_list* list, const char* item) {
    // A full list drops further items without a word. Only the pointer is stored, so the text must
    // outlive the list; the callers here pass string literals and table texts.
    if (list->count < spoiler_list_capacity) list->items[list->count++] = item;
}

template <size_t N>
void add_flags(spoiler_list* list, const uint32_t words[3], const named_flag (&flags)[N]) {
    // The words come out in table order, so moving an entry in a table moves it in the file too.
    for (const named_flag& f : flags)
        if (has_object_flag(words, f.flag)) add_item(list, f.name);
}

// "全能力" for all six, else each one set.
void add_stats(spoiler_list* list, const uint32_t words[3], const object_flag (&flags)[6]) {
    // The flags are counted first, because the short form may be used only when all six are set:
    // six give the single item "全能力", five give five separate words.
    int set = 0;
    for (object_flag f : flags) set += has_object_flag(words, f) ? 1 : 0;
    if (set == 6) {
        add_item(list, "全能力");
        return;
    }
    for (int i = 0; i < 6; ++i)
        if (has_object_flag(words, flags[i])) add_item(list, stat_words[i]);
}

// The lists with their prefixes, in file order; dump form has two blanks in front.
void write_ability_lists(const artifact_spoiler_record& r, bool dump_form) {
    const char* lead = dump_form ? "  " : "";
    char prefix[64];
    // pval_text is empty when the pval is zero, and then the whole line is left out, even if some
    // of the ability flags are set.
    if (r.pval_text[0]) {
        format_into(prefix, sizeof prefix, "%s%sの修正:", lead, r.pval_text);
        write_wrapped_list(prefix, r.pval_abilities, ",");
    }
    struct row {
        const char* name;
        const spoiler_list* list;
        const char* separator;
    };
    // The last list has no name of its own. In the file form its prefix is therefore empty and the
    // line starts with the usual four blanks; in the dump form the two leading blanks still count
    // as a prefix and take a further blank behind them.
    const row rows[] = {{"対:", &r.slays, ","},         {"武器属性:", &r.brands, ";"},
                        {"免疫:", &r.immunities, ","},  {"耐性:", &r.resistances, ","},
                        {"維持:", &r.sustains, ","},    {"", &r.others, ";"}};
    for (const row& w : rows) {
        format_into(prefix, sizeof prefix, "%s%s", lead, w.name);
        write_wrapped_list(prefix, *w.list, w.separator);
    }
    // The activation text is not wrapped: it goes out as one line whatever its length. A null
    // pointer means that there is none.
    if (r.activation) out_fmt(dump_form ? "%s  発動: %s\n" : "%s発動: %s\n", "    ", r.activation);
}

// ---------------------------------------------------------------- races

const char* pronoun_of(const race_info& r) {
    // The female flag is tested first and wins if both are set; a race with neither is "それ". The
    // result is a literal, so callers can keep the pointer for the whole paragraph.
    if (race_has(r, race_flag_named("FEMALE"))) return "彼女";
    if (race_has(r, race_flag_named("MALE"))) return "彼";
    return "それ";
}

// The race's symbol; a blank for none, which would end the text.
char symbol_of(const race_info& r) { return r.char_ ? r.char_ : ' '; }

void format_speed(char* out, int size, const race_info& r) {
    // The speed is shown as its distance from 110: 120 gives "+10", 110 gives "+0" and 100 gives
    // "-10". The second branch turns the subtraction round because the minus sign is already in
    // the format.
    if (r.speed >= 110) format_into(out, size, "+%d", r.speed - 110);
    else format_into(out, size, "-%d", 110 - r.speed);
}

void format_hit_points(char* out, int size, const race_info& r) {
    // A fixed total is shown as a number and a rolled one as dice. 10 dice of 10 sides give
    // "10d10", but "100" with FORCE_MAXHP; 5 dice of one side give "5" in either case.
    if (race_has(r, race_flag_named("FORCE_MAXHP")) || r.hit_sides == 1)
        format_into(out, size, "%d", r.hit_dice * r.hit_sides);
    else format_into(out, size, "%dd%d", r.hit_dice, r.hit_sides);
}

// Every named race by level, experience and index.
std::vector<int16_t> races_in_spoiler_order() {
    std::vector<int16_t> races;
    // A name of 0 marks an unused record, which is skipped. With no race table the loop ends at
    // once and the list stays empty.
    for (int i = 0; race_info_array && i < race_info_count; ++i)
        if (race_info_array[i].name) races.push_back(static_cast<int16_t>(i));
    // The sort takes the first and last index, both included, so an empty list would hand it -1 as
    // the last one. One element needs no sorting.
    if (races.size() > 1) {
        int mode = 2;
        // The order is passed through two global hooks, which must both be set before the call.
        // They keep these values afterwards, so code that sorts something else cannot rely on what
        // it finds in them.
        sort_compare_hook = compare_race_indices;
        sort_swap_hook = swap_race_indices;
        sort_with_callbacks(races.data(), &mode, 0, static_cast<int>(races.size()) - 1);
    }
    return races;
}

// A flag and the words for it. The grammar of the words differs from table to table (nouns, verbs
// in dictionary form, sentence ends), and each table is written for the one sentence frame that
// uses it.
struct race_phrase {
    race_flag flag;
    const char* text;
};

// The texts of the flags the race has, in table order.
template <size_t N>
std::vector<const char*> phrases_of(const race_info& r, const race_phrase (&table)[N]) {
    // The pointers lead into the table's literals, so the result stays valid after the table has
    // gone out of scope. Equal texts in a table are not merged.
    std::vector<const char*> out;
    for (const race_phrase& p : table)
        if (race_has(r, p.flag)) out.push_back(p.text);
    return out;
}

// Formats into a fixed buffer and passes the result on to the wrapper. The format must hold
// exactly one %s; here it is filled with the pronoun from pronoun_of.
void wrap_fmt(const char* format, const char* value) {
    char text[256];
    format_into(text, sizeof text, format, value);
    spoiler_word_wrap(text);
}

void wrap_joined(const std::vector<const char*>& items, const char* joint) {
    // The joint goes only between two items, so a single item stands alone and an empty list
    // writes nothing. Callers test for an empty list first, because they write the start of the
    // sentence before this call.
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) spoiler_word_wrap(joint);
        spoiler_word_wrap(items[i]);
    }
}

// Verbs in dictionary form. write_race_paragraph conjugates all but the last one that applies, so
// a new entry has to end in a verb that conjugate_verb_other can handle.
constexpr race_phrase innate_phrases[] = {
    {race_flag_named("SHRIEK"), "悲鳴で助けを求める"}, {race_flag_named("THROW"), "岩を投げる"},
    {race_spell_bit(1, 3), "ロケットを発射する"},      {race_flag_named("ARROW_1"), "矢を撃つ"},
    {race_flag_named("ARROW_2"), "数回矢を撃つ"},      {race_flag_named("ARROW_3"), "射撃をする"},
    {race_flag_named("ARROW_4"), "数回射撃をする"},
};

// Nouns, because they are joined with "や" and followed by "のブレスを". Some entries are given by two
// numbers through race_spell_bit instead of by a flag name; the lookup is the same.
constexpr race_phrase breath_phrases[] = {
    {race_flag_named("BR_ACID"), "酸"},        {race_flag_named("BR_ELEC"), "稲妻"},
    {race_flag_named("BR_FIRE"), "火炎"},      {race_flag_named("BR_COLD"), "冷気"},
    {race_flag_named("BR_POIS"), "毒"},        {race_flag_named("BR_NETH"), "地獄"},
    {race_flag_named("BR_LITE"), "閃光"},      {race_flag_named("BR_DARK"), "暗黒"},
    {race_flag_named("BR_CONF"), "混乱"},      {race_flag_named("BR_SOUN"), "轟音"},
    {race_flag_named("BR_CHAO"), "カオス"},    {race_spell_bit(1, 19), "劣化"},
    {race_spell_bit(1, 20), "因果混乱"},       {race_flag_named("BR_TIME"), "時間逆転"},
    {race_flag_named("BR_INER"), "遅鈍"},      {race_flag_named("BR_GRAV"), "重力"},
    {race_flag_named("BR_SHAR"), "破片"},      {race_flag_named("BR_PLAS"), "プラズマ"},
    {race_flag_named("BR_WALL"), "フォース"},  {race_flag_named("BR_MANA"), "魔力"},
    {race_spell_bit(1, 29), "放射性廃棄物"},   {race_flag_named("BR_DISI"), "分解"},
};

// Names that are joined with "、" and followed by "の呪文を唱える". Several entries share the text "何か",
// so a race with two of them shows the word twice.
constexpr race_phrase spell_phrases[] = {
    {race_flag_named("BA_ACID"), "アシッド・ボール"},
    {race_flag_named("BA_ELEC"), "サンダー・ボール"},
    {race_flag_named("BA_FIRE"), "ファイア・ボール"},
    {race_flag_named("BA_COLD"), "アイス・ボール"},
    {race_flag_named("BA_POIS"), "悪臭雲"},
    {race_flag_named("BA_NETH"), "地獄球"},
    {race_flag_named("BA_WATE"), "ウォーター・ボール"},
    {race_spell_bit(1, 28), "放射能球"},
    {race_flag_named("BA_MANA"), "魔力の嵐"},
    {race_flag_named("BA_DARK"), "暗黒の嵐"},
    {race_spell_bit(1, 2), "スター・バースト"},
    {race_spell_bit(1, 30), "カオス球"},
    {race_flag_named("HAND_DOOM"), "破滅の手"},
    {race_flag_named("DRAIN_MANA"), "魔力吸収"},
    {race_flag_named("MIND_BLAST"), "精神攻撃"},
    {race_flag_named("BRAIN_SMASH"), "脳攻撃"},
    {race_flag_named("CAUSE_1"), "軽傷＋呪い"},
    {race_flag_named("CAUSE_2"), "重傷＋呪い"},
    {race_flag_named("CAUSE_3"), "致命傷＋呪い"},
    {race_flag_named("CAUSE_4"), "瀕死傷"},
    {race_flag_named("BO_ACID"), "アシッド・ボルト"},
    {race_flag_named("BO_ELEC"), "サンダー・ボルト"},
    {race_flag_named("BO_FIRE"), "ファイア・ボルト"},
    {race_flag_named("BO_COLD"), "アイス・ボルト"},
    {race_flag_named("BO_POIS"), "ポイズン・ボルト"},
    {race_flag_named("BO_NETH"), "地獄の矢"},
    {race_flag_named("BO_WATE"), "ウォーター・ボルト"},
    {race_flag_named("BO_MANA"), "魔力の矢"},
    {race_flag_named("BO_PLAS"), "プラズマ・ボルト"},
    {race_flag_named("BO_ICEE"), "極寒の矢"},
    {race_flag_named("MISSILE"), "マジックミサイル"},
    {race_flag_named("SCARE"), "恐怖"},
    {race_flag_named("BLIND"), "目くらまし"},
    {race_flag_named("CONF"), "混乱"},
    {race_flag_named("SLOW"), "減速"},
    {race_flag_named("HOLD"), "麻痺"},
    {race_flag_named("HASTE"), "加速"},
    {race_flag_named("HEAL"), "治癒"},
    {race_flag_named("INVULNER"), "無敵化"},
    {race_flag_named("BLINK"), "ショートテレポート"},
    {race_flag_named("TPORT"), "テレポート"},
    {race_spell_bit(3, 6), "何か"},
    {race_spell_bit(3, 7), "何か"},
    {race_flag_named("TELE_TO"), "テレポートバック"},
    {race_flag_named("TELE_AWAY"), "テレポートアウェイ"},
    {race_flag_named("TELE_LEVEL"), "レベルテレポート"},
    {race_spell_bit(3, 11), "何か"},
    {race_flag_named("DARKNESS"), "暗闇"},
    {race_flag_named("TRAPS"), "トラップ"},
    {race_flag_named("FORGET"), "記憶消去"},
    {race_spell_bit(3, 15), "死者復活"},
    {race_flag_named("S_MONSTER"), "モンスター一体召喚"},
    {race_flag_named("S_MONSTERS"), "モンスター複数召喚"},
    {race_flag_named("S_KIN"), "救援召喚"},
    {race_flag_named("S_ANT"), "アリ召喚"},
    {race_flag_named("S_SPIDER"), "クモ召喚"},
    {race_flag_named("S_HOUND"), "ハウンド召喚"},
    {race_flag_named("S_HYDRA"), "ヒドラ召喚"},
    {race_flag_named("S_ANGEL"), "天使召喚"},
    {race_flag_named("S_DEMON"), "デーモン召喚"},
    {race_flag_named("S_UNDEAD"), "アンデッド召喚"},
    {race_flag_named("S_DRAGON"), "ドラゴン召喚"},
    {race_flag_named("S_HI_UNDEAD"), "強力なアンデッド召喚"},
    {race_flag_named("S_HI_DRAGON"), "上級ドラゴン召喚"},
    {race_spell_bit(3, 17), "機甲デーモン召喚"},
    {race_flag_named("S_HI_DEMON"), "上級デーモン召喚"},
    {race_flag_named("S_UNIQUE"), "ユニークモンスター召喚"},
};

// Verbs in dictionary form again, but joined through conjugate_verb_stem: the last one keeps its
// form because "ことができる" follows it.
constexpr race_phrase movement_phrases[] = {
    {race_flag_named("OPEN_DOOR"), "ドアを開ける"},
    {race_flag_named("BASH_DOOR"), "ドアを打ち破る"},
    {race_flag_named("PASS_WALL"), "壁をすり抜ける"},
    {race_flag_named("KILL_WALL"), "壁を掘り進む"},
    {race_flag_named("MOVE_BODY"), "弱いモンスターを押しのける"},
    {race_flag_named("KILL_BODY"), "弱いモンスターを倒す"},
    {race_flag_named("TAKE_ITEM"), "アイテムを拾う"},
    {race_flag_named("KILL_ITEM"), "アイテムを壊す"},
};

// Each text is the rest of a full sentence and starts with the particle "は", so the caller writes
// the pronoun directly before it and adds no full stop.
constexpr race_phrase nature_sentences[] = {
    {race_flag_named("INVISIBLE"), "は透明で目に見えない。"},
    {race_flag_named("COLD_BLOOD"), "は冷血動物である。"},
    {race_flag_named("EMPTY_MIND"), "はテレパシーでは感知できない。"},
    {race_flag_named("WEIRD_MIND"), "はまれにテレパシーで感知できる。"},
    {race_flag_named("MULTIPLY"), "は爆発的に増殖する。"},
    {race_flag_named("REGENERATE"), "は素早く体力を回復する。"},
};

constexpr race_phrase vulnerability_phrases[] = {
    {race_flag_named("HURT_ROCK"), "岩を除去するもの"},
    {race_flag_named("HURT_LITE"), "明るい光"},
    {race_flag_named("HURT_FIRE"), "火"},
    {race_flag_named("HURT_COLD"), "冷気"},
};

constexpr race_phrase immunity_phrases[] = {
    {race_flag_named("IM_ACID"), "酸"}, {race_flag_named("IM_ELEC"), "電撃"}, {race_flag_named("IM_FIRE"), "火"},
    {race_flag_named("IM_COLD"), "冷気"}, {race_flag_named("IM_POIS"), "毒"},
};

// Plain negative clauses, joined with "し、" as in "朦朧としないし、混乱しない。"; a noun would not fit into that
// frame.
constexpr race_phrase steadiness_phrases[] = {
    {race_flag_named("NO_STUN"), "朦朧としない"},
    {race_flag_named("NO_FEAR"), "恐怖を感じない"},
    {race_flag_named("NO_CONF"), "混乱しない"},
    {race_flag_named("NO_SLEEP"), "眠らされない"},
};

// The spoilers name the time blow as the breath is named.
const char* blow_effect_word(int effect) {
    // Has to come before the table lookup, which would otherwise give the shared word for this
    // effect. The result can be null, for an effect outside the table or a table entry without a
    // word, and write_blows then names the method alone.
    if (effect == 30) return "時間逆転させる";
    return effect >= 0 && effect < blow_effect_count ? blow_effect_words[effect] : nullptr;
}

const char* alertness_phrase(int sleep) {
    // The limits must stay in falling order, since the first one that is exceeded decides: 26
    // gives "をほんの少しは見ており", while 25 falls through to "をしばらくは見ており". Each phrase ends in a joining
    // form, because the caller goes on with a comma and the range at which intruders are noticed.
    if (sleep > 200) return "を無視しがちであるが";
    if (sleep > 95) return "に対してほとんど注意を払わないが";
    if (sleep > 75) return "に対してあまり注意を払わないが";
    if (sleep > 45) return "を見過ごしがちであるが";
    if (sleep > 25) return "をほんの少しは見ており";
    if (sleep > 10) return "をしばらくは見ており";
    if (sleep > 5) return "を幾分注意深く見ており";
    if (sleep > 3) return "を注意深く見ており";
    if (sleep > 1) return "をかなり注意深く見ており";
    if (sleep > 0) return "を警戒しており";
    return "をかなり警戒しており";
}

// form writes the changed phrase into the buffer it is given and must keep to the size passed with
// it. The buffer can be local because the wrapper copies the characters before it returns.
void wrap_conjugated(void (*form)(char*, int, const char*), const char* phrase) {
    char text[160];
    form(text, sizeof text, phrase);
    spoiler_word_wrap(text);
}

// Builds one sentence out of up to two halves. Each half stops in the middle of the verb, at
// "ことがあ", so that what comes next can finish it: "り、なおかつ" leads on from breaths to spells, and "る"
// ends the sentence. A change to one of these pieces has to be matched in the others.
void write_breaths_and_spells(const race_info& r, const char* p) {
    const std::vector<const char*> breaths = phrases_of(r, breath_phrases);
    const std::vector<const char*> spells = phrases_of(r, spell_phrases);
    if (!breaths.empty()) {
        wrap_fmt("%sは", p);
        wrap_joined(breaths, "や");
        spoiler_word_wrap("のブレスを");
        if (race_has(r, race_flag_named("POWERFUL"))) spoiler_word_wrap("強力に");
        spoiler_word_wrap("吐くことがあ");
    }
    if (!spells.empty()) {
        // The subject is written only when no breath part has already supplied it.
        if (!breaths.empty()) spoiler_word_wrap("り、なおかつ");
        else wrap_fmt("%sは", p);
        if (race_has(r, race_flag_named("SMART"))) spoiler_word_wrap("的確に");
        spoiler_word_wrap("魔法を使うことができ、");
        wrap_joined(spells, "、");
        spoiler_word_wrap("の呪文を唱えることがあ");
    }
    // Without this return a race with neither would get the verb ending below with no sentence in
    // front of it.
    if (breaths.empty() && spells.empty()) return;
    // A race that casts with no frequency at all gets no chance to show.
    const int frequency = r.spell_freq + r.spell_freq2;
    // Shows one in so many, with 200 over the sum of the two frequencies, which is 100 over their
    // mean: 20 and 20 give 200 / 40, so "1/5". Whole-number division rounds down, so 30 and 30
    // give 3. The test also keeps a sum of zero from being divided by.
    if (frequency > 0) {
        char text[64];
        format_into(text, sizeof text, "る(確率:約1/%d)。", 200 / frequency);
        spoiler_word_wrap(text);
    } else {
        spoiler_word_wrap("る。");
    }
}

// Writes up to two sentences: what the race resists, and what cannot be done to it. Many of the
// resistances have no flag of their own here but are read from the matching breath, so a race that
// breathes shards is also said to resist them.
void write_resistances(const race_info& r, const char* p) {
    const bool unique = race_has(r, race_unique);
    std::vector<const char*> list;
    // Collects the words in the order of the calls below, which is therefore their order in the
    // sentence.
    auto add = [&](bool on, const char* text) {
        if (on) list.push_back(text);
    };
    add(race_has(r, race_flag_named("BR_LITE")), "閃光");
    // Darkness has three sources: the breath, being an orc, or being hurt by light. They are
    // joined in one test so that the word appears once.
    add(race_has(r, race_flag_named("BR_DARK")) || race_has(r, race_flag_named("ORC")) ||
            race_has(r, race_flag_named("HURT_LITE")),
        "暗黒");
    add(race_has(r, race_flag_named("RES_NETH")) || race_has(r, race_flag_named("UNDEAD")), "地獄");
    add(race_has(r, race_flag_named("RES_WATE")), "水");
    add(race_has(r, race_flag_named("RES_PLAS")), "プラズマ");
    add(race_has(r, race_flag_named("BR_SHAR")), "破片");
    add(race_has(r, race_flag_named("BR_SOUN")), "轟音");
    add(race_has(r, race_flag_named("BR_CONF")), "混乱");
    add(race_has(r, race_flag_named("BR_CHAO")), "カオス");
    add(race_has(r, race_flag{3, 1u << 25}), "因果混乱");
    add(race_has(r, race_flag_named("RES_DISE")), "劣化");
    add(race_has(r, race_flag_named("BR_WALL")), "フォース");
    add(race_has(r, race_flag_named("BR_INER")), "遅鈍");
    add(race_has(r, race_flag_named("BR_TIME")), "時間逆転");
    add(race_has(r, race_flag_named("BR_GRAV")), "重力");
    // One flag gives two wordings. For an ordinary race teleport is one of the resistances; for a
    // unique it moves to the second sentence as "テレポートされない".
    add(race_has(r, race_flag_named("RES_TELE")) && !unique, "テレポート");
    if (!list.empty()) {
        wrap_fmt("%sは", p);
        wrap_joined(list, "と");
        spoiler_word_wrap("の耐性を持っている。");
    }

    std::vector<const char*> steady = phrases_of(r, steadiness_phrases);
    if (race_has(r, race_flag_named("RES_TELE")) && unique) steady.push_back("テレポートされない");
    if (!steady.empty()) {
        wrap_fmt("%sは", p);
        wrap_joined(steady, "し、");
        spoiler_word_wrap("。");
    }
}

// Describes what the race may carry: first the number, then the quality.
void write_drops(const race_info& r, const char* p) {
    // Adds up the largest number of drops the flags allow, with a die of two sides counted as 2.
    // DROP_90 with DROP_2D2 gives 2 + 4 = 6, shown as "6個までの".
    const int n = (race_has(r, race_flag_named("DROP_60")) ? 1 : 0) + (race_has(r, race_flag_named("DROP_90")) ? 2 : 0) +
                  (race_has(r, race_flag_named("DROP_1D2")) ? 2 : 0) +
                  (race_has(r, race_flag_named("DROP_2D2")) ? 4 : 0) +
                  (race_has(r, race_flag_named("DROP_3D2")) ? 6 : 0) + (race_has(r, race_flag_named("DROP_4D2")) ? 8 : 0);
    // With no number flag there is no sentence at all, whatever the quality flags say.
    if (n <= 0) return;
    wrap_fmt("%sは", p);
    if (n == 1) {
        spoiler_word_wrap("1個の");
    } else if (n == 2) {
        spoiler_word_wrap("1個か2個の");
    } else {
        char text[32];
        format_into(text, sizeof text, "%u個までの", static_cast<unsigned>(n));
        spoiler_word_wrap(text);
    }
    // Goes from best to plainest and stops at the first match, so DROP_GREAT hides DROP_GOOD. Only
    // the last case names both items and treasure.
    if (race_has(r, race_flag_named("DROP_GREAT"))) spoiler_word_wrap("特別なアイテム");
    else if (race_has(r, race_flag_named("DROP_GOOD"))) spoiler_word_wrap("上質のアイテム");
    else if (race_has(r, race_flag_named("DROP_USEFUL")) || race_has(r, race_flag_named("ONLY_ITEM")))
        spoiler_word_wrap("アイテム");
    else if (race_has(r, race_flag_named("ONLY_GOLD"))) spoiler_word_wrap("財宝");
    else spoiler_word_wrap("アイテムや財宝");
    if (race_has(r, race_flag_named("DROP_CHOSEN"))) {
        if (n > 1) spoiler_word_wrap("を持っており、なおかつ");
        spoiler_word_wrap("特定のアイテム");
    }
    spoiler_word_wrap("を持っていることがある。");
}

void write_blows(const race_info& r, const char* p) {
    // The blows that can be shown are gathered first, because the grammar below depends on which
    // one is last, and an unused or wordless slot may follow it.
    int shown[4];
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        const race_blow& b = r.blows[i];
        if (b.method == 0) continue;
        // A method outside the word table, or one without a word, is left out. The second loop
        // relies on this and uses the word without testing it again.
        if (b.method < blow_method_count && blow_method_words[b.method]) shown[count++] = i;
    }
    for (int n = 0; n < count; ++n) {
        const race_blow& b = r.blows[shown[n]];
        const bool last = n == count - 1;
        if (n == 0) wrap_fmt("%sは", p);
        else spoiler_word_wrap("、");
        // Dice are named only if both numbers are nonzero. With one side the number stands alone:
        // 10 dice of 1 side give "10 ", 2 of 6 give "2d6 ".
        if (b.dice && b.sides) {
            char text[32];
            if (n == 0) spoiler_word_wrap(" ");
            if (b.sides == 1) format_into(text, sizeof text, "%d ", b.dice);
            else format_into(text, sizeof text, "%dd%d ", b.dice, b.sides);
            spoiler_word_wrap(text);
            spoiler_word_wrap("のダメージで");
        }
        const char* method = blow_method_words[b.method];
        const char* effect = blow_effect_word(b.effect);
        // The verb form depends on what follows. An effect after the method needs the te form;
        // without one, the method takes the stem if another blow comes, or its dictionary form at
        // the end of the sentence. The effect below follows the same rule.
        if (effect) wrap_conjugated(conjugate_verb_te, method);
        else if (last) spoiler_word_wrap(method);
        else wrap_conjugated(conjugate_verb_stem, method);
        if (effect) {
            if (last) spoiler_word_wrap(effect);
            else wrap_conjugated(conjugate_verb_stem, effect);
        }
    }
    // With no blow to show, the sentence about having no physical attack appears only if the race
    // has NEVER_BLOW; otherwise nothing is written about blows.
    if (count > 0) spoiler_word_wrap("。");
    else if (race_has(r, race_flag_named("NEVER_BLOW"))) wrap_fmt("%sは物理的な攻撃方法を持たない。", p);
}

// Writes one race as a heading of two lines and a running paragraph. index must be a valid place
// in race_info_array. The pieces can be cut wherever it suits the code, because the wrapper joins
// them, but a double-byte character must not be split between two calls. The text buffer is reused
// freely, since each call copies what it needs.
void write_race_paragraph(int index) {
    const race_info& r = race_info_array[index];
    const char* p = pronoun_of(r);
    char text[256];

    // Name and look.
    if (race_has(r, race_questor)) spoiler_word_wrap("[Q] ");
    else if (race_has(r, race_unique)) spoiler_word_wrap("[U] ");
    format_into(text, sizeof text, "%s/%s  (", info_string(race_info_names, r.name),
                r.english_name ? info_string(race_info_names, r.english_name) : "");
    spoiler_word_wrap(text);
    spoiler_word_wrap(colour_name(r.attr));
    // The line break in the text makes the wrapper end the line, so the look and the numbers below
    // stand on lines of their own.
    format_into(text, sizeof text, " '%c')\n", symbol_of(r));
    spoiler_word_wrap(text);

    // Numbers.
    char speed[16], hp[32];
    format_speed(speed, sizeof speed, r);
    format_hit_points(hp, sizeof hp, r);
    format_into(text, sizeof text, "=== Num:%d  Lev:%d  Rar:%d  Spd:%s  Hp:%s  Ac:%d  Exp:%ld\n", index, r.level,
                r.rarity, speed, hp, r.armour, static_cast<long>(r.exp));
    spoiler_word_wrap(text);

    // Description and nature.
    spoiler_word_wrap(info_string(race_info_texts, r.text));
    spoiler_word_wrap(" ");
    spoiler_word_wrap("この");
    // These adjectives add up, each standing before the noun chosen below, so an evil undead gets
    // both words.
    if (race_has(r, race_flag_named("ELDRITCH_HORROR"))) spoiler_word_wrap("狂気を誘う");
    if (race_has(r, race_flag_named("ANIMAL"))) spoiler_word_wrap("自然界の");
    if (race_has(r, race_flag_named("EVIL"))) spoiler_word_wrap("邪悪なる");
    if (race_has(r, race_flag_named("GOOD"))) spoiler_word_wrap("善良な");
    if (race_has(r, race_flag_named("UNDEAD"))) spoiler_word_wrap("アンデッドの");
    // Only one noun can end the phrase, so the first match wins: a race flagged as both dragon and
    // demon is called "ドラゴン". With no match it stays "モンスター".
    const race_phrase kinds[] = {
        {race_flag_named("DRAGON"), "ドラゴン"}, {race_flag_named("DEMON"), "デーモン"},
        {race_flag_named("GIANT"), "ジャイアント"}, {race_flag_named("TROLL"), "トロル"},
        {race_flag_named("ORC"), "オーク"},       {race_flag_named("HUMAN"), "人間"},
    };
    const char* noun = "モンスター";
    for (const race_phrase& k : kinds)
        if (race_has(r, k.flag)) {
            noun = k.text;
            break;
        }
    spoiler_word_wrap(noun);
    spoiler_word_wrap("は");

    // Movement.
    const bool r50 = race_has(r, race_flag_named("RAND_50")), r25 = race_has(r, race_flag_named("RAND_25"));
    // The two random-movement flags together are the strongest case and must be tested before
    // either one alone.
    spoiler_word_wrap(r50 && r25 ? "かなり不規則に" : r50 ? "幾分不規則に" : r25 ? "少々不規則に" : "普通に");
    spoiler_word_wrap("動いている");
    // Continues the sentence begun above, which is why the full stop is written separately after
    // it.
    if (race_has(r, race_flag_named("NEVER_MOVE"))) spoiler_word_wrap("が、侵入者を追跡しない");
    spoiler_word_wrap("。");

    // Depth and sleep.
    if (r.level == 0) {
        // Level 0 comes first, so a surface race gets this sentence even with FORCE_DEPTH. For
        // other levels nothing is said unless that flag is set.
        wrap_fmt("%sは地上にのみ出現する。", p);
    } else if (race_has(r, race_flag_named("FORCE_DEPTH"))) {
        format_into(text, sizeof text, "%sは%d階以降にしか出現しない。", p, r.level);
        spoiler_word_wrap(text);
    }
    if (race_has(r, race_flag_named("FORCE_SLEEP"))) wrap_fmt("%sは普段は眠っている。", p);

    // Auras.
    const bool fire = race_has(r, race_flag_named("AURA_FIRE")), cold = race_has(r, race_flag_named("AURA_COLD")),
               elec = race_has(r, race_flag_named("AURA_ELEC"));
    // Holds a whole sentence as a format with one %s for the pronoun. The combinations are tested
    // before the single auras; in the other order fire alone would match and hide the rest.
    const char* aura = nullptr;
    if (fire && cold && elec) aura = "%sは炎と氷とスパークに包まれている。";
    else if (fire && elec) aura = "%sは炎とスパークに包まれている。";
    else if (fire && cold) aura = "%sは炎と氷に包まれている。";
    else if (cold && elec) aura = "%sは氷とスパークに包まれている。";
    else if (fire) aura = "%sは炎に包まれている。";
    else if (cold) aura = "%sは氷に包まれている。";
    else if (elec) aura = "%sはスパークに包まれている。";
    if (aura) wrap_fmt(aura, p);

    if (race_has(r, race_flag_named("REFLECTING"))) wrap_fmt("%sは矢の呪文を跳ね返す。", p);
    // Escorts take precedence over groups, so at most one of the two sentences is written.
    if (race_has(r, race_flag_named("ESCORT")) || race_has(r, race_flag_named("ESCORTS")))
        wrap_fmt("%sは通常護衛を伴って現れる。", p);
    else if (race_has(r, race_flag_named("FRIEND")) || race_has(r, race_flag_named("FRIENDS")))
        wrap_fmt("%sは通常集団で現れる。", p);

    // Innate attacks.
    const std::vector<const char*> innate = phrases_of(r, innate_phrases);
    if (!innate.empty()) {
        wrap_fmt("%sは", p);
        // Each verb but the last is changed and followed by "り、"; the last keeps its dictionary
        // form, which "ことができる" needs.
        for (size_t i = 0; i < innate.size(); ++i) {
            if (i + 1 < innate.size()) {
                wrap_conjugated(conjugate_verb_other, innate[i]);
                spoiler_word_wrap("り、");
            } else {
                spoiler_word_wrap(innate[i]);
            }
        }
        spoiler_word_wrap("ことができる。");
    }

    write_breaths_and_spells(r, p);

    const std::vector<const char*> moves = phrases_of(r, movement_phrases);
    if (!moves.empty()) {
        spoiler_word_wrap(p);
        spoiler_word_wrap("は");
        for (size_t i = 0; i < moves.size(); ++i) {
            if (i + 1 < moves.size()) {
                wrap_conjugated(conjugate_verb_stem, moves[i]);
                spoiler_word_wrap("、");
            } else {
                spoiler_word_wrap(moves[i]);
            }
        }
        spoiler_word_wrap("ことができる。");
    }

    for (const race_phrase& s : nature_sentences)
        if (race_has(r, s.flag)) {
            spoiler_word_wrap(p);
            spoiler_word_wrap(s.text);
        }

    const std::vector<const char*> hurts = phrases_of(r, vulnerability_phrases);
    if (!hurts.empty()) {
        wrap_fmt("%sには", p);
        wrap_joined(hurts, "や");
        spoiler_word_wrap("でダメージを与えられる。");
    }
    const std::vector<const char*> immune = phrases_of(r, immunity_phrases);
    if (!immune.empty()) {
        wrap_fmt("%sは", p);
        wrap_joined(immune, "と");
        spoiler_word_wrap("の耐性を持っている。");
    }
    // Separate from the immunities just above: a race with both gets two sentences with the same
    // ending.
    write_resistances(r, p);

    // Alertness.
    spoiler_word_wrap(p);
    spoiler_word_wrap("は侵入者");
    spoiler_word_wrap(alertness_phrase(r.sleep));
    spoiler_word_wrap("、");
    // The stored hearing is multiplied by ten to give feet: 20 is shown as 200.
    format_into(text, sizeof text, " %d フィート先から侵入者に気付くことがある。", r.hearing * 10);
    spoiler_word_wrap(text);

    write_drops(r, p);
    write_blows(r, p);
    // Ends the paragraph: writes what is still on the line and then a blank line. Without this the
    // next race's heading would go on in the same line.
    spoiler_word_wrap(nullptr);
}

// ---------------------------------------------------------------- wrapping

// The paragraph's current line.
char wrap_line[spoiler_line_width + 8];
// Bytes in use in wrap_line; the byte after them is kept 0. Both outlive a single call, and that
// is how pieces of text from many calls come to share a line.
int wrap_length = 0;

// Removing single bytes from the end cannot damage a double-byte character, because the second
// byte of a Shift-JIS character is never a blank.
void trim_line_end(char* line, int* length) {
    while (*length > 0 && line[*length - 1] == ' ') --*length;
    line[*length] = '\0';
}

void flush_wrap_line() {
    // The line is written even when nothing is left on it, so a line break on an empty line gives
    // a blank line. Afterwards the buffer is empty and ready for new text.
    trim_line_end(wrap_line, &wrap_length);
    out(wrap_line);
    out("\n");
    wrap_length = 0;
    wrap_line[0] = '\0';
}

bool breaks_before(const char* c) {
    // Closing marks, a small kana and the long-vowel sign, which belong to the character before
    // them and must not start a line. The comparison takes two bytes, so c must point at a whole
    // double-byte character.
    static constexpr const char* kept[] = {"。", "、", "ィ", "ー"};
    for (const char* k : kept)
        if (c[0] == k[0] && c[1] == k[1]) return false;
    return true;
}

// Where the line may break: after the last blank, at the last "(", or before
// the last double-byte character that may start a line; 0 when nowhere.
int break_position() {
    int found = 0;
    // Scans from the start rather than back from the end: in Shift-JIS a second byte can look like
    // a first one, so only a forward walk knows where characters begin. The last break found wins.
    for (int i = 0; i < wrap_length;) {
        const int n = is_sjis_lead(static_cast<uint8_t>(wrap_line[i])) && i + 1 < wrap_length ? 2 : 1;
        // A break at 0 would put nothing on the finished line and carry all of it over, so the
        // first character does not count.
        if (i > 0) {
            // For a blank the position is that of the blank itself, so "abc def" gives 3;
            // break_wrap_line skips it when it carries the rest over.
            if (n == 1 && (wrap_line[i] == ' ' || wrap_line[i] == '(')) found = i;
            if (n == 2 && breaks_before(wrap_line + i)) found = i;
        }
        i += n;
    }
    return found;
}

// Ends the line at a break and carries the rest to the next line.
void break_wrap_line() {
    const int at = break_position();
    // With nowhere to break, the whole line goes out as it is and the next one starts empty.
    if (at <= 0) {
        flush_wrap_line();
        return;
    }
    // The carried part needs its own copy, because flush_wrap_line empties wrap_line. For "abc
    // def" the break is at 3 and the rest starts at 4: "abc" is written and "def" becomes the new
    // line. The rest can be empty if only blanks followed the break.
    char rest[sizeof wrap_line];
    int from = at;
    while (from < wrap_length && wrap_line[from] == ' ') ++from;
    const int rest_length = wrap_length - from;
    std::memcpy(rest, wrap_line + from, rest_length);
    wrap_length = at;
    flush_wrap_line();
    std::memcpy(wrap_line, rest, rest_length);
    wrap_length = rest_length;
    wrap_line[wrap_length] = '\0';
}

// Adds one whole character of n bytes, 1 or 2, and breaks the line first if it does not fit.
// Blanks at the start of a line are dropped, so pieces that begin with one do not indent the text.
void add_wrapped_char(const char* c, int n) {
    if (n == 1 && c[0] == ' ' && wrap_length == 0) return;
    // A double-byte character must end by byte 74, a single one by byte 75. With 72 bytes on the
    // line a double one still fits; with 73 it would reach 75 and breaks the line.
    const int limit = n == 2 ? spoiler_line_width - 1 : spoiler_line_width;
    if (wrap_length + n > limit) {
        break_wrap_line();
        // The carried rest may itself leave no room, when the only break stood near the start of a
        // long line. It is then written out whole, so the copy below always has space.
        if (wrap_length + n > limit) flush_wrap_line();
        // Asked again because the line may have become empty through the break; the blank that
        // caused it would otherwise start the new line.
        if (n == 1 && c[0] == ' ' && wrap_length == 0) return;
    }
    std::memcpy(wrap_line + wrap_length, c, n);
    wrap_length += n;
    wrap_line[wrap_length] = '\0';
}

} // namespace

// ---------------------------------------------------------------- public

const char* colour_name(uint8_t attr) {
    // Each name is filled with blanks to eight bytes, counting a double-byte character as two.
    // With the symbol in quotes that makes 8 + 3 = 11, the width of the last column in the monster
    // table.
    static constexpr const char* names[16] = {"   XXX色", "    白色", "  青灰色", "オレンジ", "    赤色", "    緑色",
                                              "    青色", "  琥珀色", "    灰色", "明青灰色", "    紫色", "    黄色",
                                              "  明赤色", "  明緑色", "  明青色", "明琥珀色"};
    return attr < 16 ? names[attr] : "    変な";
}

// Builds a sample object of the kind and lets the ordinary naming and pricing code describe it.
// name needs object_name_size bytes, damage and weight 16 each.
void kind_spoiler_strings(char* name, char* damage, char* weight, int* level, int32_t* value, int kind) {
    object_record o{};
    init_object_from_kind(&o, kind);
    // The sample counts as identified and has its bonuses cleared, so that name and value are
    // those of the plain kind. This must come before the value and the name are asked for below.
    o.ident |= ident_known;
    o.pval = 0;
    o.to_h = o.to_d = o.to_a = 0;
    const kind_info& k = kind_info_array[kind];
    *level = k.level;
    *value = known_value_of_object(&o);
    describe_object(name, &o, describe_name_only | describe_as_known);
    // Stays empty for kinds with neither dice nor armour to show, which includes tval 19, the gap
    // between the two ranges below. An empty text still fills its column in the table.
    damage[0] = '\0';
    if ((k.tval >= 16 && k.tval <= 18) || (k.tval >= 20 && k.tval <= 23))
        format_into(damage, 16, "%dd%d", o.dice, o.sides);
    else if (k.tval >= 30 && k.tval <= 38) format_into(damage, 16, "%d", o.ac);
    // The weight is kept in tenths: 125 gives " 12.5".
    format_into(weight, 16, "%3d.%d", o.wgt / 10, o.wgt % 10);
}

void write_object_spoiler() {
    // The data is tested before the file is opened, so a call without kinds leaves no empty file
    // behind. The other writers do the same.
    if (!kind_info_array || !open_spoiler("obj-desc.spo")) return;
    out_fmt("Spoiler File -- Basic Items (%s %d.%d.%d)\n\n\n", product_name, version_major, version_minor,
            version_patch);
    out_fmt("%-45s     %8s%7s%5s%9s\n", "Description", "Dam/AC", "Wgt", "Lev", "Cost");
    out_fmt("%-45s     %8s%7s%5s%9s\n", "----------------------------------------", "------", "---", "---", "----");
    const object_flag insta_art = object_flag_named("INSTA_ART");
    struct row {
        int kind, level;
        int32_t value;
    };
    for (const tval_group& group : object_groups) {
        out_fmt("\n\n%s\n\n", group.title);
        // Two passes: the first keeps only the sort keys, the second builds the texts again in
        // sorted order. This avoids storing three strings for each row.
        std::vector<row> rows;
        for (int k = 1; k < kind_info_count; ++k) {
            const kind_info& info = kind_info_array[k];
            // Kind 0 is skipped by the loop's start, and kinds with the INSTA_ART flag are left
            // out of this list of basic items.
            if (!group_has_tval(group, info.tval) || kind_has_flag(info, insta_art)) continue;
            char name[object_name_size], damage[16], weight[16];
            row r{k, 0, 0};
            kind_spoiler_strings(name, damage, weight, &r.level, &r.value, k);
            rows.push_back(r);
        }
        // Cheapest first, and for equal values the lower level first. The sort is stable, so rows
        // equal in both stay in the order of their kind numbers.
        std::stable_sort(rows.begin(), rows.end(), [](const row& a, const row& b) {
            return a.value != b.value ? a.value < b.value : a.level < b.level;
        });
        for (const row& r : rows) {
            char name[object_name_size], damage[16], weight[16];
            int level;
            int32_t value;
            kind_spoiler_strings(name, damage, weight, &level, &value, r.kind);
            out_fmt("     %-45s%8s%7s%5d%9ld\n", name, damage, weight, level, static_cast<long>(value));
        }
    }
    close_spoiler();
}

// Fills the record from an object of any origin: write_artifact_spoiler passes samples it builds,
// write_artifact_properties its caller's object. The order in which items are added here is their
// order in the output.
void describe_artifact_for_spoiler(const object_record* object, artifact_spoiler_record* r) {
    *r = artifact_spoiler_record{};
    uint32_t words[3] = {0, 0, 0};
    collect_object_flags(object, &words[0], &words[1], &words[2]);
    describe_object(r->name, object, describe_name_and_bonuses | describe_as_known);
    // The plus sign is added by hand, while a minus comes from the number itself: 3 gives "+3", -2
    // gives "-2". At zero the text stays empty, which makes write_ability_lists leave out that
    // line.
    if (object->pval) format_into(r->pval_text, sizeof r->pval_text, "%s%d", object->pval > 0 ? "+" : "",
                                  static_cast<int>(object->pval));
    add_stats(&r->pval_abilities, words, stat_flags);
    add_flags(&r->pval_abilities, words, pval_flags);
    add_flags(&r->slays, words, slay_flags);
    add_flags(&r->brands, words, brand_flags);
    add_flags(&r->immunities, words, immunity_flags);
    add_flags(&r->resistances, words, resistance_flags);
    add_stats(&r->sustains, words, sustain_flags);
    add_flags(&r->others, words, other_flags);
    // An artifact of tval 39 gets the wide light without a flag. The LITE flag is looked at
    // separately, so both entries can appear.
    if (object->tval == 39 && object->name1) add_item(&r->others, "永久光源(半径3)");
    if (has_object_flag(words, object_flag_named("LITE"))) add_item(&r->others, "永久光源(半径1)");
    if (has_object_flag(words, object_flag_named("OLD_CURSE"))) add_item(&r->others, "太古の怨念");
    // Only the strongest of these three is named, hence the order. The old curse above is
    // independent and can stand beside any of them.
    if (has_object_flag(words, object_flag_named("PERMA_CURSE"))) add_item(&r->others, "永遠の呪い");
    else if (has_object_flag(words, object_flag_named("HEAVY_CURSE"))) add_item(&r->others, "強力な呪い");
    else if (has_object_flag(words, object_flag_named("CURSED"))) add_item(&r->others, "呪い");
    if (has_object_flag(words, object_flag_named("ACTIVATE"))) r->activation = activation_text(object);
    // The bounds are tested because name1 is used as an index. For an object that is not an
    // artifact the level line stays empty.
    if (object->name1 && artifact_info_array && object->name1 < artifact_info_count) {
        const artifact_info& a = artifact_info_array[object->name1];
        // Turns the stored weight into hundredths of a kilogram, five for each unit; the added 5
        // rounds to the nearest tenth when the last digit is cut off. A weight of 15 gives 80 and
        // is shown as 0.8 kg, 14 gives 75 and is shown as 0.7 kg.
        const int hundredths = a.weight * 5 + 5;
        format_into(r->level_line, sizeof r->level_line, "レベル %u, 希少度 %u, %d.%d kg, ＄%ld",
                    static_cast<unsigned>(a.level), static_cast<unsigned>(a.rarity), hundredths / 100,
                    hundredths % 100 / 10, static_cast<long>(a.cost));
    }
}

void write_underlined(const char* text) {
    out(text);
    out("\n");
    // One dash for each byte, so a double-byte character gets two, matching its width on a
    // fixed-width screen.
    for (size_t i = std::strlen(text); i > 0; --i) out("-");
    out("\n");
}

// Breaks only between items, unlike the paragraph wrapper, so a name is not split. An empty list
// writes nothing, not even its prefix, so callers need not test for it.
void write_wrapped_list(const char* prefix, const spoiler_list& list, const char* separator) {
    if (list.count <= 0) return;
    std::string line = "    ";
    if (prefix && *prefix) line += std::string(prefix) + " ";
    bool named = false; // a name stands on the line
    for (int i = 0; i < list.count; ++i) {
        std::string piece = list.items[i];
        if (i + 1 < list.count) piece += std::string(separator) + " ";
        // The piece is measured with its separator, in bytes: on a line of 70 a piece of 5 still
        // fits, one of 6 starts a new line. The test of named lets an item that is too long by
        // itself go out whole instead of leaving a line with only the prefix.
        if (named && line.size() + piece.size() > static_cast<size_t>(spoiler_line_width)) {
            // The separators behave differently at a line's end. "; " is removed and the next line
            // starts at the normal indent; a comma stays, and the next line is indented by two
            // more blanks to show that the list goes on.
            const bool after_semicolon = line.size() >= 2 && line.compare(line.size() - 2, 2, "; ") == 0;
            if (after_semicolon) line.resize(line.size() - 2);
            out(line.c_str());
            out("\n");
            line = after_semicolon ? "    " : "      ";
        }
        line += piece;
        named = true;
    }
    out(line.c_str());
    out("\n");
}

// Prints a record that describe_artifact_for_spoiler has filled: the name, the abilities, the
// level line and a blank line to part it from the next entry.
void write_artifact_entry(const artifact_spoiler_record& record) {
    out(record.name);
    out("\n");
    write_ability_lists(record, false);
    out_fmt("%s%s\n\n", "    ", record.level_line);
}

void write_artifact_spoiler() {
    if (!artifact_info_array || !kind_info_array || !open_spoiler("artifact.spo")) return;
    char title[128];
    format_into(title, sizeof title, "Artifact Spoilers for %s Version %d.%d.%d", product_name, version_major,
                version_minor, version_patch);
    write_underlined(title);
    for (const tval_group& group : artifact_groups) {
        out("\n\n");
        write_underlined(group.title);
        out("\n");
        for (uint8_t tval : group.tvals) {
            // The unused places are all at the end, so the first 0 ends the group.
            if (!tval) break;
            for (int i = 1; i < artifact_info_count; ++i) {
                const artifact_info& a = artifact_info_array[i];
                if (!a.name || a.tval != tval) continue;
                const int kind = kind_index_for_tval_sval(a.tval, a.sval);
                // An artifact whose base kind is not found has nothing to build the sample from
                // and is skipped.
                if (kind <= 0) continue;
                object_record o{};
                // The base kind comes first and the artifact's own values are laid over it; the
                // other way round they would be overwritten.
                init_object_from_kind(&o, kind);
                copy_artifact_values(&o, a);
                // The artifact number has to be in place before the description, which uses it to
                // look up the level line and to recognise the artifact lights.
                o.name1 = static_cast<uint8_t>(i);
                o.ident |= ident_known;
                artifact_spoiler_record record;
                describe_artifact_for_spoiler(&o, &record);
                write_artifact_entry(record);
            }
        }
    }
    close_spoiler();
}

// Lets other output, such as a character file, reuse the ability lists in their dump form. The
// file belongs to the caller and is not closed here; a null file or object writes nothing.
void write_artifact_properties(FILE* file, const object_record* object) {
    if (!file || !object) return;
    // The shared handle is borrowed for the call and put back afterwards, so a spoiler being
    // written at the time can go on.
    FILE* const kept = spoiler_file;
    spoiler_file = file;
    artifact_spoiler_record record;
    describe_artifact_for_spoiler(object, &record);
    write_ability_lists(record, true);
    spoiler_file = kept;
}

void write_monster_table_spoiler() {
    if (!race_info_array || !open_spoiler("mon-desc.spo")) return;
    out_fmt("Monster Spoilers for %s Version %d.%d.%d\n", product_name, version_major, version_minor, version_patch);
    out("------------------------------------------\n\n");
    // One format serves the headings and the rows, which keeps the columns aligned; that is why
    // numbers are turned into text first. The precisions cut the name at 40 bytes and the look at
    // 11.
    const char* row_format = "%-40.40s%4s%4s%6s%8s%4s  %11.11s\n";
    out_fmt(row_format, "Name", "Lev", "Rar", "Spd", "Hp", "Ac", "Visual Info");
    out_fmt(row_format, "----", "---", "---", "---", "--", "--", "-----------");
    for (int16_t index : races_in_spoiler_order()) {
        const race_info& r = race_info_array[index];
        char full[256], name[48], level[16], rarity[16], speed[16], hp[32], ac[16], visual[32];
        // All three tags are four columns wide, so the names start in the same column.
        const char* tag = race_has(r, race_questor) ? "[Q] " : race_has(r, race_unique) ? "[U] " : "    ";
        format_into(full, sizeof full, "%s%s", tag, info_string(race_info_names, r.name));
        // Cuts the name at a character boundary, to at most 39 bytes, before printf sees it. The
        // precision in the format counts bytes and could split a double-byte character; 39 also
        // leaves a blank before the next column.
        const int cut = sjis_cut_length(full, 39);
        std::memcpy(name, full, cut);
        name[cut] = '\0';
        format_into(level, sizeof level, "%d", r.level);
        format_into(rarity, sizeof rarity, "%d", r.rarity);
        format_speed(speed, sizeof speed, r);
        format_hit_points(hp, sizeof hp, r);
        format_into(ac, sizeof ac, "%d", r.armour);
        format_into(visual, sizeof visual, "%s'%c'", colour_name(r.attr), symbol_of(r));
        out_fmt(row_format, name, level, rarity, speed, hp, ac, visual);
    }
    out("\n");
    close_spoiler();
}

// Takes text in pieces of any length and fills lines across calls; a null text ends the paragraph.
// Without an open file it does nothing.
void spoiler_word_wrap(const char* text) {
    if (!spoiler_file) return;
    if (!text) {
        trim_line_end(wrap_line, &wrap_length);
        // If the last piece ended its own line, nothing is left to write and only the parting
        // blank line follows.
        if (wrap_length > 0) flush_wrap_line();
        out("\n");
        return;
    }
    for (const char* c = text; *c;) {
        // A first byte with nothing after it counts as a single character; taken as two, it would
        // carry the loop past the end of the text.
        const int n = is_sjis_lead(static_cast<uint8_t>(*c)) && c[1] ? 2 : 1;
        if (n == 1 && *c == '\n') {
            flush_wrap_line();
        } else if (n == 1 && static_cast<uint8_t>(*c) < 0x20) {
            // Other control characters, such as tabs, become blanks, so that each byte on the line
            // takes one column and the width count stays right.
            add_wrapped_char(" ", 1);
        } else {
            add_wrapped_char(c, n);
        }
        c += n;
    }
}

void write_monster_info_spoiler() {
    if (!race_info_array || !open_spoiler("mon-info.spo")) return;
    // The line buffer is shared by all calls, so it is emptied here to keep earlier text out of
    // the first paragraph.
    wrap_length = 0;
    wrap_line[0] = '\0';
    out_fmt("Monster Spoilers for %s Version %d.%d.%d\n", product_name, version_major, version_minor, version_patch);
    out("------------------------------------------\n\n");
    for (int16_t index : races_in_spoiler_order()) write_race_paragraph(index);
    close_spoiler();
}

void spoiler_menu() {
    show_message(nullptr);
    // The screen is saved once for the whole menu and restored at the only way out, the escape
    // key; another exit would need the same pop_screen.
    push_screen();
    for (;;) {
        // The menu is drawn afresh on each round, since the writers put their messages on the same
        // screen.
        term_clear_screen();
        draw_text("作りたいスポイラファイルを選んで下さい。", 2, 0);
        draw_text("(1) アイテムリスト          (obj-desc.spo)", 5, 5);
        draw_text("(2) アーティファクトリスト  (artifact.spo)", 6, 5);
        draw_text("(3) 簡易モンスターリスト    (mon-desc.spo)", 7, 5);
        draw_text("(4) 詳細モンスターリスト    (mon-info.spo)", 8, 5);
        draw_text("コマンド:", 18, 0);
        const int key = wait_key();
        switch (key) {
        case key_escape:
            show_message(nullptr);
            pop_screen();
            return;
        case '1': write_object_spoiler(); break;
        case '2': write_artifact_spoiler(); break;
        case '3': write_monster_table_spoiler(); break;
        case '4': write_monster_info_spoiler(); break;
        // The continue belongs to the loop, not to the switch: a wrong key goes straight back to
        // drawing the menu and passes over the message call below, which is meant for the four
        // writers.
        default: error_bell(); continue;
        }
        show_message(nullptr);
    }
}
