/*
 * Builds one Japanese sentence for a rule by appending fragments to the caller's buffer in a fixed
 * order: keyword phrases, noun, name condition, inscription, action, map display. Japanese puts
 * modifiers before the noun, so the keyword pass runs first and remembers which noun its phrases
 * imply. That noun gives way to a class word's own noun and otherwise fills the gap. Only the rule
 * is read; no object is looked at and no state is kept between calls.
 */
#include "autopick/rule_explanation.h"

#include <cstring>

#include "foundation/format.h"
#include "foundation/sjis.h"

namespace {

// The phrase of a keyword and the noun it implies (null: none).
struct keyword_phrase {
    uint32_t bit;
    const char* phrase;
    const char* noun;
};

constexpr const char* equipment_noun = "装備";
constexpr const char* weapon_noun = "武器";
constexpr const char* book_noun = "魔法書";

// Row order is the order in which the phrases are spoken. The two rows with a null phrase carry a
// threshold from the rule, and explain_pickup_rule must format their text itself before appending.
constexpr keyword_phrase keyword_phrases[] = {
    {pickup_collecting, "収集中で既に持っているスロットにまとめられる", nullptr},
    {pickup_unaware, "未鑑定でその効果も判明していない", nullptr},
    {pickup_unidentified, "未鑑定の", nullptr},
    {pickup_identified, "鑑定済みの", nullptr},
    {pickup_fully_identified, "完全に鑑定済みの", nullptr},
    {pickup_wanted_dice, "ダメージダイスが通常より大きい", weapon_noun},
    {pickup_dice_at_least, nullptr, weapon_noun},
    {pickup_bonus_at_least, nullptr, nullptr},
    {pickup_worthless, "店で無価値と判定される", nullptr},
    {pickup_artifact, "アーティファクトの", equipment_noun},
    {pickup_ego, "エゴアイテムの", equipment_noun},
    {pickup_good, "上質の", equipment_noun},
    {pickup_nameless, "エゴでもアーティファクトでもない", equipment_noun},
    {pickup_average, "並の", equipment_noun},
    {pickup_rare, "ドラゴン装備やカオス・ブレード等を含む珍しい", equipment_noun},
    {pickup_common, "ありふれた(ドラゴン装備やカオス・ブレード等の珍しい物ではない)", equipment_noun},
    {pickup_unique_corpse, "ユニークモンスターの", "像"},
    {pickup_readable, "あなたが読める領域の", book_noun},
    {pickup_unreadable, "あなたが読めない領域の", book_noun},
    {pickup_first_realm, "第一領域の", book_noun},
    {pickup_book_1, "全3冊の内の1冊目の", book_noun},
    {pickup_book_2, "全3冊の内の2冊目の", book_noun},
    {pickup_book_3, "全3冊の内の3冊目の", book_noun},
};

// The nouns of the class bits, in bit order.
constexpr const char* class_nouns[pickup_class_word_count] = {
    "得意武器", "防具", "弾や矢やクロスボウの矢", "巻物やワンドやスタッフやロッド", "光源用のアイテム",
    "折れた棒等のガラクタ", "死体や骨", "魔法書", "鈍器", "盾", "スリングや弓やクロスボウ", "指輪",
    "アミュレット", "鎧", "クローク", "ヘルメットや冠", "籠手", "ブーツ",
};

// The notes on the inscription's replacement marks, the first that applies.
struct inscription_note {
    const char* mark;
    const char* note;
};
// Longest mark first, because each mark also contains the later ones: "%%all" contains "%all",
// "%%" and "%". In another order the plain "%" note would hide the more exact ones.
constexpr inscription_note inscription_notes[] = {
    {"%%all", "(%%allは全能力を表す英字の記号で置換)"},
    {"%all", "(%allは全能力を表す記号で置換)"},
    {"%%", "(%%は追加能力を表す英字の記号で置換)"},
    {"%", "(%は追加能力を表す記号で置換)"},
};

constexpr int quoted_text_max = 80;

void append(char* out, const char* text) { append_text_bounded(out, text, rule_explanation_size); }

// At most quoted_text_max bytes of text, a pair never cut.
void append_quoted(char* out, const char* text) {
    char quoted[quoted_text_max + 1];
    copy_text_bounded(quoted, text, sizeof quoted);
    append(out, quoted);
}

// The first word in table order wins when several class bits are set. The index is shared, so
// class_nouns must stay in step with pickup_class_words.
const char* class_noun(uint32_t classes) {
    for (int i = 0; i < pickup_class_word_count; ++i)
        if (classes & pickup_class_words[i].bit) return class_nouns[i];
    return nullptr;
}

}  // namespace

void explain_pickup_rule(char* out, const autopick_rule* rule) {
    // The fragments are appended to what out already holds, so it has to start as an empty string.
    out[0] = '\0';
    const char* phrase_noun = nullptr;
    bool any_phrase = false;
    for (const keyword_phrase& k : keyword_phrases) {
        if (!(rule->keywords & k.bit)) continue;
        char number_phrase[64];
        const char* phrase = k.phrase;
        if (k.bit == pickup_dice_at_least) {
            format_into(number_phrase, sizeof number_phrase, "ダメージダイスの最大値が%d以上の", rule->dice_threshold);
            phrase = number_phrase;
        } else if (k.bit == pickup_bonus_at_least) {
            format_into(number_phrase, sizeof number_phrase, "修正値が(+%d)以上の", rule->bonus_threshold);
            phrase = number_phrase;
        }
        append(out, phrase);
        any_phrase = true;
        // A later row overrides an earlier noun: an ego rule with the first-volume keyword ends
        // with "魔法書", not "装備".
        if (k.noun) phrase_noun = k.noun;
    }
    if (!any_phrase) append(out, "全ての");

    // The class noun is more exact than the implied one: nameless with the shield class gives "盾",
    // not "装備". The implied noun serves when no class bit is set, and "アイテム" when nothing names
    // one.
    const char* noun = nullptr;
    if (rule->keywords & pickup_items) noun = phrase_noun;
    else if (rule->keywords & pickup_weapons) noun = weapon_noun;
    else noun = class_noun(rule->classes);
    if (!noun) noun = phrase_noun;
    append(out, noun ? noun : "アイテム");

    if (rule->name && rule->name[0]) {
        // The leading '^' is the anchor mark, not part of the name, so it is skipped in the
        // quotation and told by the closing words instead.
        const bool anchored = rule->name[0] == '^';
        append(out, "で、名前が「");
        append_quoted(out, anchored ? rule->name + 1 : rule->name);
        append(out, anchored ? "」で始まるもの" : "」を含むもの");
    }

    if (rule->inscription) {
        append(out, "に「");
        append_quoted(out, rule->inscription);
        append(out, "」");
        for (const inscription_note& n : inscription_notes) {
            if (std::strstr(rule->inscription, n.mark)) {
                append(out, n.note);
                break;
            }
        }
        append(out, "と刻んで");
    } else {
        append(out, "を");
    }

    const uint8_t action = rule->action;
    // The first bit found decides, in the order leave, destroy, ask; picking up is what remains.
    // The map sentence below tests leave before destroy too, so both speak of the same action.
    append(out, (action & pickup_action_leave)     ? "放置する。"
                : (action & pickup_action_destroy) ? "破壊する。"
                : (action & pickup_action_ask)     ? "確認の後に拾う。"
                                                   : "拾う。");
    if (!(action & pickup_action_show_on_map)) append(out, "全体マップには表示しない。");
    else if (action & pickup_action_leave) append(out, "全体マップ('M')で'N'を押したときに表示する。");
    else if (action & pickup_action_destroy) append(out, "全体マップ('M')で'K'を押したときに表示する。");
    else append(out, "全体マップ('M')で'M'を押したときに表示する。");
}
