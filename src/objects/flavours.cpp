/*
 * Deals every flavoured kind a look by permuting the flavour indexes among the kinds of one tval,
 * and answers which text a kind carries. assign_object_flavours drives it: it empties the made
 * titles, seeds the generator, resets each flavour, shuffles class by class and then sets the
 * awareness fields. Scroll titles are made inside the scroll shuffle and kept in made_titles,
 * which flavour_text_of_kind consults before the loaded names. The deal rests on the seed and on
 * the order of the draws, so an added, dropped or moved draw can change what a character sees.
 */
#include "objects/flavours.h"

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/random.h"
#include "foundation/sjis.h"
#include "foundation/word_forms.h"
#include "objects/info_entries.h"
#include "objects/object_flags.h"
#include "player/player_record.h"

// Draws pick a syllable by position, so the order of the entries is part of the deal: moving one
// changes the titles made from the same seed.
const char* const syllable_table[syllable_count] = {
    "a", "ab", "ag", "aks", "ala", "an", "ankh", "app", "arg", "arze", "ash", "aus", "ban", "bar",
    "bat", "bek", "bie", "bin", "bit", "bjor", "blu", "bot", "bu", "byt", "comp", "con", "cos",
    "cre", "dalf", "dan", "den", "der", "doe", "dok", "eep", "el", "eng", "er", "ere", "erk",
    "esh", "evs", "fa", "fid", "flit", "for", "fri", "fu", "gan", "gar", "glen", "gop", "gre",
    "ha", "he", "hyd", "i", "ing", "ion", "ip", "ish", "it", "ite", "iv", "jo", "kho", "kli",
    "klis", "la", "lech", "man", "mar", "me", "mi", "mic", "mik", "mon", "mung", "mur", "nag",
    "nej", "nelg", "nep", "ner", "nes", "nis", "nih", "nin", "o", "od", "ood", "org", "orn", "ox",
    "oxy", "pay", "pet", "ple", "plu", "po", "pot", "prok", "re", "rea", "rhov", "ri", "ro", "rog",
    "rok", "rol", "sa", "san", "sat", "see", "sef", "seh", "shu", "ski", "sna", "sne", "snik",
    "sno", "so", "sol", "sri", "sta", "sun", "ta", "tab", "tem", "ther", "ti", "tox", "trol",
    "tue", "turs", "u", "ulk", "um", "un", "uni", "ur", "val", "viv", "vly", "vom", "wah", "wed",
    "werg", "wex", "whon", "wun", "x", "yerg", "yp", "zun", "tri", "blaa", "jah", "bul", "on",
    "foo", "ju", "xuxu",
};

namespace {

// Romanised letters become up to two double-byte katakana each.
constexpr int scroll_title_size = 64;

// The made title of each scroll kind, by kind index; empty for the others.
// They have storage of their own: a katakana title is longer than the
// "*syllables*" that asks for it in the loaded names.
std::vector<std::array<char, scroll_title_size>> made_titles;

constexpr uint8_t scroll_tval = 70;

// The classes dealt, in the order the deal draws them.
constexpr uint8_t flavoured_tvals[] = {45, 40, 55, 65, 66, 75, 70};

// The loaded third name field of a kind; "" for none.
const char* loaded_flavour_text(const kind_info& kind) {
    // The field is an offset into the loaded names, and offset 0 means the kind has no text.
    return (kind.flavour_text && kind_info_names) ? kind_info_names + kind.flavour_text : "";
}

bool asks_for_title(const kind_info& kind) { return std::strcmp(loaded_flavour_text(kind), "*syllables*") == 0; }

}  // namespace

// Each word is stored with a blank before it until one does not fit; that word is dropped, though
// its draws are spent. At length 9 a word of 5 letters fills the title to exactly 15, while one of
// 6 would need 16 and ends it.
void make_romanised_scroll_title(char* out, int out_size) {
    char title[scroll_title_romanised_max + 1] = "";
    int length = 0;
    for (;;) {
        char word[16] = "";
        // Draws of 30 to 99 give two syllables, so about 70 words in 100 have two.
        const int syllables = random_below(100) >= 30 ? 2 : 1;
        for (int s = 0; s < syllables; ++s)
            append_text_bounded(word, syllable_table[random_below(syllable_count)], sizeof word);
        const int word_length = static_cast<int>(std::strlen(word));
        if (length + word_length + 1 > scroll_title_romanised_max) break;
        title[length++] = ' ';
        std::memcpy(title + length, word, static_cast<size_t>(word_length) + 1);
        length += word_length;
    }
    copy_text_bounded(out, title[0] ? title + 1 : title, out_size);
}

void make_scroll_titles(const int16_t* kinds, int count) {
    // Only a changed table size resets the titles here; titles of kinds that are not listed are
    // otherwise kept.
    if (made_titles.size() != kind_info_count) made_titles.assign(kind_info_count, {});
    for (int i = 0; i < count; ++i) {
        const kind_info* kind = kind_entry(kinds[i]);
        if (!kind || !asks_for_title(*kind)) continue;
        char* title = made_titles[kinds[i]].data();
        // A title that matches an earlier listed kind is made again, and each retry uses further
        // draws. Eight bytes are four double-byte characters.
        for (bool taken = true; taken;) {
            char romanised[scroll_title_romanised_max + 1];
            make_romanised_scroll_title(romanised, sizeof romanised);
            transliterate_romanised_name(title, scroll_title_size, romanised);
            taken = false;
            for (int j = 0; j < i && !taken; ++j)
                taken = std::strncmp(title, flavour_text_of_kind(kinds[j]), 8) == 0;
        }
    }
}

const char* flavour_text_of_kind(int kind) {
    const kind_info* k = kind_entry(kind);
    if (!k) return "";
    // The size test matters before the first deal, when made_titles is still empty; an empty title
    // falls through to the loaded text.
    if (static_cast<size_t>(kind) < made_titles.size() && made_titles[kind][0]) return made_titles[kind].data();
    return loaded_flavour_text(*k);
}

void shuffle_flavours_of_tval(int tval) {
    std::vector<int16_t> kinds;
    for (int k = 1; k < kind_info_count && kind_info_array; ++k) {
        const kind_info& kind = kind_info_array[k];
        if (kind.tval == tval && kind.flavour != 0 && !kind_has_flag(kind, object_flag_named("FIXED_FLAVOR")))
            kinds.push_back(static_cast<int16_t>(k));
    }
    const int count = static_cast<int>(kinds.size());
    // Titles belong to the kind's own index and are not moved by the swaps below; only the flavour
    // that points at them moves.
    if (tval == scroll_tval) make_scroll_titles(kinds.data(), count);
    for (int i = 0; i < count; ++i) {
        kind_info& a = kind_info_array[kinds[i]];
        // The partner is drawn from the whole list, itself included, not just from the kinds still
        // to come. For kinds 5, 6 and 7, a first draw of 2 turns the flavours 5, 6, 7 into 7, 6,
        // 5.
        kind_info& b = kind_info_array[kinds[random_below(count)]];
        std::swap(a.flavour, b.flavour);
    }
}

void assign_object_flavours() {
    made_titles.assign(kind_info_count, {});
    lcg_state = flavour_seed;
    lcg_mode = 1;
    for (int k = 1; k < kind_info_count && kind_info_array; ++k) {
        kind_info& kind = kind_info_array[k];
        // Starting from the kind's own index undoes any earlier deal, so the same seed gives the
        // same result again; FIXED_FLAVOR kinds simply stay at this value.
        kind.flavour = kind.flavour_text ? static_cast<int16_t>(k) : 0;
    }
    for (uint8_t tval : flavoured_tvals) shuffle_flavours_of_tval(tval);
    lcg_mode = 0;
    for (int k = 1; k < kind_info_count && kind_info_array; ++k) {
        kind_info& kind = kind_info_array[k];
        if (!kind.name) continue;
        // Awareness is only ever set here, not cleared, so what the character already knows
        // survives the deal.
        if (kind.flavour == 0) kind.aware = 1;
        kind.aware_means_known = kind_is_easy_know(k);
    }
}

bool kind_is_easy_know(int kind) {
    const kind_info* k = kind_entry(kind);
    if (!k) return false;
    switch (k->tval) {
    case 1: case 2: case 3: case 5: case 9: case 10: case 66: case 70: case 75: case 77: case 80: case 90: case 91:
        return true;
    case 39:
        return k->sval == 0 || k->sval == 1;
    default:
        return false;
    }
}
