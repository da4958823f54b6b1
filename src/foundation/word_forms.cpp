/*
 * Rewrites Shift_JIS text by table. A romanised name is lower-cased, given an end mark and passed
 * through the substitution table one row at a time, each pass reading work and building next,
 * which turns its letters into kana. A verb phrase goes through conjugate, which looks at its last
 * two characters and either swaps a known ending for the requested form or keeps the phrase and
 * adds a connecting word. Both step by whole characters and keep the result within the caller's
 * buffer.
 */
#include "foundation/word_forms.h"

#include <cstring>

#include "foundation/sjis.h"

namespace {

// A row rewrites what the rows above it left, so their order matters. "omar$" becomes "oma-ru$" by
// the "ar$" row, "oma-ル$" by "ru", "oマ-ル$" by "ma", and ends as "オマール$". Single letters stand near
// the end, or they would break up the longer patterns.
struct substitution {
    const char* pattern;
    const char* replacement;
};

// Applied one after another over the whole word; '$' marks the word's end so
// that endings can be matched.
constexpr substitution romanised_substitutions[] = {
    {"mb", "nb"}, {"mp", "np"}, {"mv", "nv"}, {"mm", "nm"}, {"x", "ks"}, {"ar$", "a-ru$"},
    {"ir$", "ia$"}, {"or$", "o-ru$"}, {"ra", "ラ"}, {"ri", "リ"}, {"ru", "ル"}, {"re", "レ"},
    {"ro", "ロ"}, {"ir", "ia"}, {"ur", "ua"}, {"er", "ea"}, {"ar", "aル"}, {"sha", "シャ"},
    {"shi", "シ"}, {"shu", "シュ"}, {"she", "シェ"}, {"sho", "ショ"}, {"tha", "サ"}, {"thi", "シ"},
    {"thu", "ス"}, {"the", "セ"}, {"tho", "ソ"}, {"cha", "ハ"}, {"chi", "ヒ"}, {"chu", "フ"},
    {"che", "ヘ"}, {"cho", "ホ"}, {"dha", "ザ"}, {"dhi", "ジ"}, {"dhu", "ズ"}, {"dhe", "ゼ"},
    {"dho", "ゾ"}, {"ba", "バ"}, {"bi", "ビ"}, {"bu", "ブ"}, {"be", "ベ"}, {"bo", "ボ"}, {"ca", "カ"},
    {"ci", "キ"}, {"cu", "ク"}, {"ce", "ケ"}, {"co", "コ"}, {"da", "ダ"}, {"di", "ディ"},
    {"du", "ドゥ"}, {"de", "デ"}, {"do", "ド"}, {"fa", "ファ"}, {"fi", "フィ"}, {"fu", "フ"},
    {"fe", "フェ"}, {"fo", "フォ"}, {"ga", "ガ"}, {"gi", "ギ"}, {"gu", "グ"}, {"ge", "ゲ"},
    {"go", "ゴ"}, {"ha", "ハ"}, {"hi", "ヒ"}, {"hu", "フ"}, {"he", "ヘ"}, {"ho", "ホ"}, {"ja", "ジャ"},
    {"ji", "ジ"}, {"ju", "ジュ"}, {"je", "ジェ"}, {"jo", "ジョ"}, {"ka", "カ"}, {"ki", "キ"},
    {"ku", "ク"}, {"ke", "ケ"}, {"ko", "コ"}, {"la", "ラ"}, {"li", "リ"}, {"lu", "ル"}, {"le", "レ"},
    {"lo", "ロ"}, {"ma", "マ"}, {"mi", "ミ"}, {"mu", "ム"}, {"me", "メ"}, {"mo", "モ"}, {"na", "ナ"},
    {"ni", "ニ"}, {"nu", "ヌ"}, {"ne", "ネ"}, {"no", "ノ"}, {"pa", "パ"}, {"pi", "ピ"}, {"pu", "プ"},
    {"pe", "ペ"}, {"po", "ポ"}, {"qu", "ク"}, {"sa", "サ"}, {"si", "シ"}, {"su", "ス"}, {"se", "セ"},
    {"so", "ソ"}, {"ta", "タ"}, {"ti", "ティ"}, {"tu", "トゥ"}, {"te", "テ"}, {"to", "ト"},
    {"va", "ヴァ"}, {"vi", "ヴィ"}, {"vu", "ヴ"}, {"ve", "ヴェ"}, {"vo", "ヴォ"}, {"wa", "ワ"},
    {"wi", "ウィ"}, {"wu", "ウ"}, {"we", "ウェ"}, {"wo", "ウォ"}, {"ya", "ヤ"}, {"yu", "ユ"},
    {"yo", "ヨ"}, {"za", "ザ"}, {"zi", "ジ"}, {"zu", "ズ"}, {"ze", "ゼ"}, {"zo", "ゾ"}, {"dh", "ズ"},
    {"ch", "フ"}, {"th", "ス"}, {"b", "ブ"}, {"c", "ク"}, {"d", "ド"}, {"f", "フ"}, {"g", "グ"},
    {"h", "フ"}, {"j", "ジュ"}, {"k", "ク"}, {"l", "ル"}, {"m", "ム"}, {"n", "ン"}, {"p", "プ"},
    {"q", "ク"}, {"r", "ル"}, {"s", "ス"}, {"t", "ト"}, {"v", "ヴ"}, {"w", "ウ"}, {"y", "イ"},
    {"a", "ア"}, {"i", "イ"}, {"u", "ウ"}, {"e", "エ"}, {"o", "オ"}, {"-", "ー"},
};
static_assert(sizeof romanised_substitutions / sizeof romanised_substitutions[0] == 154);

// Long enough for any name the game transliterates; a longer one is cut.
constexpr int name_work_size = 512;

// Appends count bytes of a whole character or pattern replacement; false when
// the buffer is full, so the pass stops rather than split a pair.
bool append_bytes(char* buffer, int& length, const char* bytes, int count) {
    // One byte is reserved for the terminator, so at most 511 bytes of text are held. A refused
    // append leaves buffer and length as they were.
    if (length + count > name_work_size - 1) return false;
    std::memcpy(buffer + length, bytes, static_cast<size_t>(count));
    length += count;
    buffer[length] = 0;
    return true;
}

// A dictionary ending and the text that replaces the whole of it in each form, so a kana that
// stays is repeated: べる gives べ, べて or べた.
struct verb_ending {
    const char* ending;
    const char* stem;
    const char* te;
    const char* other;
};

// Two-character endings are tried before one-character ones.
constexpr verb_ending two_char_endings[] = {
    {"する", "し", "して", "した"},
    {"いる", "いて", "いて", "いた"},
    {"える", "え", "えて", "えた"},
    {"ける", "け", "けて", "けた"},
    {"げる", "げ", "げて", "げた"},
    {"せる", "せ", "せて", "せた"},
    {"ぜる", "ぜ", "ぜて", "ぜた"},
    {"てる", "て", "てって", "てった"},
    {"でる", "で", "でて", "でた"},
    {"ねる", "ね", "ねて", "ねた"},
    {"へる", "へ", "へて", "へた"},
    {"べる", "べ", "べて", "べた"},
    {"める", "め", "めて", "めた"},
    {"れる", "れ", "れて", "れた"},
};

// Reached when no two-character row matched: 斬る has none, so る alone is replaced and 斬った results.
// 食べる must not get this far, or it would become 食べった.
constexpr verb_ending one_char_endings[] = {
    {"う", "い", "って", "った"},
    {"く", "き", "いて", "いた"},
    {"ぐ", "ぎ", "いで", "いだ"},
    {"す", "し", "して", "した"},
    {"ず", "じ", "じて", "じた"},
    {"つ", "ち", "って", "った"},
    {"づ", "ぢ", "って", "った"},
    {"ぬ", "に", "ねて", "ねた"},
    {"ふ", "ひ", "へて", "へた"},
    {"ぶ", "び", "んで", "んだ"},
    {"む", "み", "んで", "んだ"},
    {"る", "り", "って", "った"},
};

// The values index the connectors in conjugate, so the order here and the order there must agree.
enum verb_form { form_stem, form_te, form_other };

const char* pick_form(const verb_ending& e, verb_form form) {
    switch (form) {
    case form_stem:
        return e.stem;
    case form_te:
        return e.te;
    case form_other:
        return e.other;
    }
    return e.stem;
}

// Writes the phrase with its ending rewritten. Endings are compared on whole
// characters, so a pair's second byte never starts a match. out may be the
// phrase itself.
void conjugate(char* out, int out_size, const char* phrase, verb_form form) {
    if (out_size <= 0) return;
    // Starts of the last two characters.
    int last = -1;
    // -1 marks a character the phrase is too short to have. An empty phrase leaves both at -1 and
    // gets just the connecting word.
    int before_last = -1;
    int length = 0;
    int n;
    while ((n = sjis_char_length(phrase + length)) != 0) {
        before_last = last;
        last = length;
        length += n;
    }

    int keep = length;
    const char* tail = nullptr;
    // Four bytes for two characters means both are two-byte ones, so memcmp stays inside the
    // phrase. For 食べる the length is 6 and before_last is 2; べる matches, and with form_te the kept
    // 2 bytes and the tail べて give 食べて.
    if (before_last >= 0 && length - before_last == 4) {
        for (const verb_ending& e : two_char_endings) {
            if (std::memcmp(phrase + before_last, e.ending, 4) == 0) {
                keep = before_last;
                tail = pick_form(e, form);
                break;
            }
        }
    }
    if (!tail && last >= 0 && length - last == 2) {
        for (const verb_ending& e : one_char_endings) {
            if (std::memcmp(phrase + last, e.ending, 2) == 0) {
                keep = last;
                tail = pick_form(e, form);
                break;
            }
        }
    }
    // keep is still the full length here, so the phrase stays whole and the connecting word
    // follows it.
    if (!tail) {
        static constexpr const char* connectors[] = {"そして", "ことにより", "ことや"};
        tail = connectors[form];
    }

    // The kept part, cut to the buffer at a character start.
    int fit = 0;
    while (fit < keep) {
        int m = sjis_char_length(phrase + fit);
        if (fit + m > out_size - 1) break;
        fit += m;
    }
    // memmove, as out may overlap phrase. The scan above has to be finished by now, because the
    // terminator written next may land in the very text it reads.
    std::memmove(out, phrase, static_cast<size_t>(fit));
    out[fit] = 0;
    append_text_bounded(out, tail, out_size);
}

}  // namespace

void transliterate_romanised_name(char* out, int out_size, const char* name) {
    if (out_size <= 0) return;
    char work[name_work_size];
    char next[name_work_size];
    // Room is kept for the end mark.
    copy_text_bounded(work, name, name_work_size - 1);
    sjis_lowercase_in_place(work);
    append_text_bounded(work, "$", name_work_size);

    // Each pass writes into a second buffer because a replacement may be longer than its pattern:
    // the one-byte "b" becomes a two-byte ブ.
    for (const substitution& s : romanised_substitutions) {
        size_t pattern_length = std::strlen(s.pattern);
        int replacement_length = static_cast<int>(std::strlen(s.replacement));
        int length = 0;
        next[0] = 0;
        const char* p = work;
        while (*p) {
            // p stands at a character start, which matters because a kana's second byte can equal
            // a letter: that of ド is 0x68, the code of "h", and the later "h" row would otherwise
            // tear it apart.
            if (std::strncmp(p, s.pattern, pattern_length) == 0) {
                // Leaving the pass early drops the rest of the text, but what next holds still
                // ends on a whole character.
                if (!append_bytes(next, length, s.replacement, replacement_length)) break;
                p += pattern_length;
                continue;
            }
            int n = sjis_char_length(p);
            if (n == 0 || !append_bytes(next, length, p, n)) break;
            p += n;
        }
        std::memcpy(work, next, static_cast<size_t>(length) + 1);
    }

    // The mark is missing if a full buffer cut the text before it; then the whole of work is the
    // result.
    char* end = sjis_find_char(work, '$');
    if (end) *end = 0;
    copy_text_bounded(out, work, out_size);
}

void conjugate_verb_stem(char* out, int out_size, const char* phrase) {
    conjugate(out, out_size, phrase, form_stem);
}

void conjugate_verb_te(char* out, int out_size, const char* phrase) {
    conjugate(out, out_size, phrase, form_te);
}

void conjugate_verb_other(char* out, int out_size, const char* phrase) {
    conjugate(out, out_size, phrase, form_other);
}
