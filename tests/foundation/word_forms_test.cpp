#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/sjis.h"
#include "foundation/word_forms.h"

namespace {

bool pairs_whole(const char* text) {
    for (const char* p = text; *p;) {
        if (is_sjis_lead(static_cast<uint8_t>(*p))) {
            if (p[1] == 0) return false;
            p += 2;
        } else {
            p++;
        }
    }
    return true;
}

TEST(WordForms, TransliterateRomanisedNames) {
    struct name_case {
        const char* name;
        const char* katakana;
    };
    const name_case cases[] = {
        {"Kar", "カール"},      // kar$ -> ka-ru$ -> カ-ル -> カール
        {"Ambar", "アンバール"},  // mb -> nb before ar$
        {"Thor", "ソール"},
        {"Ir", "イア"},
        {"Xylo", "クスイロ"},    // x -> ks
        {"Shadow", "シャドウ"},
        {"Mirror", "ミアロール"},
        {"Quest", "クエスト"},
        {"Vom-Zek", "ヴォムーゼク"},
        {"Chthon", "フソン"},
        {"", ""},
        // Pairs pass through whole even when their second byte is a letter
        // ("ア" is 0x83 0x41).
        {"アka", "アカ"},
    };
    for (const name_case& c : cases) {
        char out[64];
        transliterate_romanised_name(out, sizeof out, c.name);
        EXPECT_STREQ(out, c.katakana) << c.name;
    }
}

TEST(WordForms, TransliterationBoundedByOutput) {
    // "カール" is 6 bytes: smaller buffers get whole characters only.
    const char* expected[] = {"", "", "", "カ", "カ", "カー", "カー", "カール"};
    for (int size = 1; size <= 7; size++) {
        char out[16];
        std::memset(out, 'x', sizeof out);
        transliterate_romanised_name(out, size, "Kar");
        EXPECT_STREQ(out, expected[size]) << "size " << size;
        for (int i = size; i < static_cast<int>(sizeof out); i++) EXPECT_EQ(out[i], 'x');
    }
    // A name that grows fourfold fills the buffer and stays well-formed.
    std::string long_name(600, 'x');
    char out[300];
    transliterate_romanised_name(out, sizeof out, long_name.c_str());
    EXPECT_LT(std::strlen(out), sizeof out);
    EXPECT_GT(std::strlen(out), 200u);
    EXPECT_TRUE(pairs_whole(out));
}

TEST(WordForms, VerbForms) {
    struct verb_case {
        const char* phrase;
        const char* stem;
        const char* te;
        const char* other;
    };
    const verb_case cases[] = {
        {"見る", "見り", "見って", "見った"},  // る after a kanji takes the one-character row
        {"飲む", "飲み", "飲んで", "飲んだ"},
        {"詠唱する", "詠唱し", "詠唱して", "詠唱した"},
        {"唱える", "唱え", "唱えて", "唱えた"},
        {"読む", "読み", "読んで", "読んだ"},
        {"学ぶ", "学び", "学んで", "学んだ"},
        {"殴る", "殴り", "殴って", "殴った"},
        {"噛む", "噛み", "噛んで", "噛んだ"},
        {"ひっかく", "ひっかき", "ひっかいて", "ひっかいた"},
        {"泳ぐ", "泳ぎ", "泳いで", "泳いだ"},
        {"刺す", "刺し", "刺して", "刺した"},
        {"金をせがむ", "金をせがみ", "金をせがんで", "金をせがんだ"},
        {"恐怖させる", "恐怖させ", "恐怖させて", "恐怖させた"},
        {"いる", "いて", "いて", "いた"},
        {"捨てる", "捨て", "捨てって", "捨てった"},
        {"る", "り", "って", "った"},
        {"剣", "剣そして", "剣ことにより", "剣ことや"},
        {"", "そして", "ことにより", "ことや"},
        {"ASCII", "ASCIIそして", "ASCIIことにより", "ASCIIことや"},
        // Endings match whole characters: the last four bytes of "モ｢る"
        // (0x83 0x82, 0xA2, 0x82 0xE9) spell "いる" from a second byte on.
        {"モ\xA2る", "モ\xA2り", "モ\xA2って", "モ\xA2った"},
    };
    for (const verb_case& c : cases) {
        char out[64];
        conjugate_verb_stem(out, sizeof out, c.phrase);
        EXPECT_STREQ(out, c.stem) << c.phrase;
        conjugate_verb_te(out, sizeof out, c.phrase);
        EXPECT_STREQ(out, c.te) << c.phrase;
        conjugate_verb_other(out, sizeof out, c.phrase);
        EXPECT_STREQ(out, c.other) << c.phrase;
    }
}

TEST(WordForms, VerbFormsBoundedAndInPlace) {
    for (int size = 1; size <= 12; size++) {
        char out[16];
        std::memset(out, 'x', sizeof out);
        conjugate_verb_te(out, size, "飲み込む");
        EXPECT_TRUE(pairs_whole(out)) << "size " << size;
        EXPECT_LT(static_cast<int>(std::strlen(out)), size);
        for (int i = size; i < static_cast<int>(sizeof out); i++) EXPECT_EQ(out[i], 'x');
    }
    char phrase[32] = "体当たりする";
    conjugate_verb_te(phrase, sizeof phrase, phrase);
    EXPECT_STREQ(phrase, "体当たりして");
}

}  // namespace
