// The Shift_JIS text helpers on any bytes: cutting and copying without
// splitting a pair, searching, case, wrapping, the EUC-JP round trip, the
// kanji-code test and the word forms. The first byte gives widths and sizes.
#include <cstring>
#include <string>
#include <vector>

#include "foundation/sjis.h"
#include "foundation/word_forms.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int width = data[0] % 90;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    text = text.c_str(); // up to the first terminator, as the game's texts end
    const char* t = text.c_str();

    sjis_cut_length(t, width);
    std::vector<char> out(size_t(width) + 1);
    copy_text_bounded(out.data(), t, width + 1);
    char joined[64] = "先頭";
    append_text_bounded(joined, t, sizeof joined);
    size_t half = text.size() / 2;
    std::string needle = text.substr(half, half / 2);
    sjis_find_substring(t, needle.c_str());
    sjis_find_char(t, ':');
    std::string lower = text;
    sjis_lowercase_in_place(lower.data());
    std::vector<char> wrapped(text.size() * 2 + 8);
    wrap_japanese_text(t, width + 2, wrapped.data(), int(wrapped.size()));
    std::string euc = text;
    sjis_to_euc_in_place(euc.data());
    euc_to_sjis_in_place(euc.data());
    std::string detected = text;
    detect_kanji_code(detected.data());

    char word[128];
    transliterate_romanised_name(word, sizeof word, t);
    conjugate_verb_stem(word, sizeof word, t);
    conjugate_verb_te(word, sizeof word, t);
    conjugate_verb_other(word, sizeof word, t);
    return 0;
}
