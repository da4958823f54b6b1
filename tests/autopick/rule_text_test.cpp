// The rule line: the parser against a table of lines, the formatter writing
// every keyword, class word and action back as a line that reads as the same
// rule, and the rule list with its built-in first rule, its duplicates and
// its growth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autopick/pickup_rules.h"
#include "foundation/memory.h"
#include "support/saved_pickup_rules.h"

namespace {

// A plain copy of a rule that can be compared with == and outlives the rule's own texts. A default
// one has ok false and stands for a line that was refused, so it never equals an expected rule.
struct parsed_rule {
    bool ok = false;
    std::string name;
    bool has_inscription = false;
    std::string inscription;
    uint32_t keywords = 0, classes = 0;
    int action = 0, dice = 0, bonus = 0;
    bool operator==(const parsed_rule&) const = default;
};

parsed_rule copy_of(const autopick_rule& rule) {
    parsed_rule out;
    out.ok = true;
    // A null name shows up as "(null)", so it cannot pass for an empty one. For inscriptions the
    // separate flag keeps "none" and "empty" apart.
    out.name = rule.name ? rule.name : "(null)";
    out.has_inscription = rule.inscription != nullptr;
    out.inscription = rule.inscription ? rule.inscription : "";
    out.keywords = rule.keywords;
    out.classes = rule.classes;
    out.action = rule.action;
    out.dice = rule.dice_threshold;
    out.bonus = rule.bonus_threshold;
    return out;
}

parsed_rule parse(const std::string& line, bool allow_empty = false) {
    autopick_rule rule{};
    if (!parse_pickup_rule(&rule, line.c_str(), allow_empty)) return {};
    parsed_rule out = copy_of(rule);
    free_pickup_rule_texts(&rule);
    return out;
}

std::string format(const parsed_rule& p) {
    autopick_rule rule{};
    // The rule only borrows the strings of p, and the casts are there because its fields are not
    // const. Its texts must therefore not be freed here, unlike the text that the formatter
    // returns.
    rule.name = const_cast<char*>(p.name.c_str());
    rule.inscription = p.has_inscription ? const_cast<char*>(p.inscription.c_str()) : nullptr;
    rule.keywords = p.keywords;
    rule.classes = p.classes;
    rule.action = static_cast<uint8_t>(p.action);
    rule.dice_threshold = static_cast<uint8_t>(p.dice);
    rule.bonus_threshold = static_cast<uint8_t>(p.bonus);
    char* text = format_pickup_rule(&rule);
    std::string out = text;
    free_string(text);
    return out;
}

// The action of a line without any prefix: pick the object up and show it on the map.
constexpr int pick_and_show = pickup_action_pick_up | pickup_action_show_on_map;

parsed_rule rule_of(std::string name, uint32_t keywords, uint32_t classes = 0, int action = pick_and_show) {
    parsed_rule r;
    r.ok = true;
    r.name = std::move(name);
    r.keywords = keywords;
    r.classes = classes;
    r.action = action;
    return r;
}

// Formats the rule, expects the text, and reads the text back as the rule.
void expect_round_trip(const parsed_rule& rule, const std::string& text) {
    EXPECT_EQ(format(rule), text);
    // Reading back catches a text that looks right but means something else. A refused line gives
    // ok false and so fails here as well.
    EXPECT_EQ(parse(format(rule)), rule) << "read back from " << format(rule);
}

TEST(RuleText, EveryKeywordAloneAppliesToEveryItemAndReadsBack) {
    for (const pickup_word& word : pickup_keyword_words) {
        // These three words can fill the noun's place themselves, so they do not follow the
        // pattern tested here.
        if (word.bit == pickup_items || word.bit == pickup_weapons || word.bit == pickup_artifact) continue;
        std::string line = word.text;
        // A keyword with no noun after it applies to all items, so the parser adds that bit. The
        // formatter spells it out: "すべての" comes back as "すべてのアイテム".
        parsed_rule expected = rule_of("", word.bit | pickup_items);
        // The two threshold words need a number to be complete, as in "ダイス目12以上の", and the number
        // ends up in its own field.
        if (word.bit == pickup_dice_at_least) {
            line += "12以上の";
            expected.dice = 12;
        } else if (word.bit == pickup_bonus_at_least) {
            line += "7以上の";
            expected.bonus = 7;
        }
        SCOPED_TRACE(line);
        EXPECT_EQ(parse(line), expected);
        expect_round_trip(expected, line + "アイテム");
    }
    // "アーティファクト" stands in the class position: alone it is the rule.
    EXPECT_EQ(parse("アーティファクト"), rule_of("", pickup_artifact));
    expect_round_trip(rule_of("", pickup_artifact), "アーティファクト");
}

TEST(RuleText, EveryClassWordTakesANameAfterItsColon) {
    for (const pickup_word& word : pickup_class_words) {
        const std::string line = std::string(word.text) + ":名前";
        SCOPED_TRACE(line);
        // A class word sets only its class bit and no keyword, not even the one for all items.
        EXPECT_EQ(parse(line), rule_of("名前", 0, word.bit));
        expect_round_trip(rule_of("名前", 0, word.bit), line);
        // Without a name the colon is left out.
        expect_round_trip(rule_of("", 0, word.bit), word.text);
    }
    // "アイテム" and "武器" are keyword bits and not class bits, so the loop above does not reach them.
    expect_round_trip(rule_of("名前", pickup_items), "アイテム:名前");
    expect_round_trip(rule_of("名前", pickup_weapons), "武器:名前");
    // The formatter writes the lowest class bit only.
    EXPECT_EQ(format(rule_of("", 0, pickup_class_boots | pickup_class_ring)), "指輪");
}

// "(" takes the map bit away and may stand before or after the action character when read. The
// formatter puts it first, so "!(x" comes back as "(!x".
TEST(RuleText, EveryActionAndTheMapBitReadBack) {
    struct row {
        const char* line;
        int action;
        const char* formatted;
    } rows[] = {
        {"x", pick_and_show, "x"},
        {"!x", pickup_action_destroy | pickup_action_show_on_map, "!x"},
        {"~x", pickup_action_leave | pickup_action_show_on_map, "~x"},
        {";x", pickup_action_ask | pickup_action_show_on_map, ";x"},
        {"(x", pickup_action_pick_up, "(x"},
        {"(!x", pickup_action_destroy, "(!x"},
        {"!(x", pickup_action_destroy, "(!x"},
        {"~(x", pickup_action_leave, "(~x"},
        {"(;x", pickup_action_ask, "(;x"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(parse(r.line), rule_of("x", 0, 0, r.action));
        expect_round_trip(rule_of("x", 0, 0, r.action), r.formatted);
    }
}

TEST(RuleText, EverythingAtOnceReadsBack) {
    parsed_rule all = rule_of("^名前", 0, pickup_class_ring, pickup_action_ask);
    // The words for items and weapons are left out because they would compete with the ring for
    // the noun's place. All the others can stand together.
    for (const pickup_word& word : pickup_keyword_words)
        if (word.bit != pickup_items && word.bit != pickup_weapons) all.keywords |= word.bit;
    // 99 is the largest threshold that reads back, as three digits are not taken for a number. The
    // bonus of 0 is still written, since the keyword bit decides that and not the value.
    all.dice = 99;
    all.bonus = 0;
    all.has_inscription = true;
    all.inscription = "@w1 Keep";
    expect_round_trip(all, "(;すべての収集中の未判明の未鑑定の鑑定済みの*鑑定*済みのダイス目の違うダイス目99以上の"
                           "修正値0以上の読める読めない第一領域の1冊目の2冊目の3冊目のユニーク・モンスターの無価値の"
                           "上質の無銘の並のレアなありふれたエゴアーティファクト指輪:^名前#@w1 Keep");
}

TEST(RuleText, LinesAsTheParserReadsThem) {
    // A class word counts only at the end of the line or before a colon, so "指輪abc" is all name.
    // The colon may also be the full-width one. "アーティファクト" may be followed by a class word too: in
    // "アーティファクト指輪x" it is accepted, and then "指輪x", which has no colon, becomes the name. Latin
    // letters in a name are lowered.
    struct row {
        const char* line;
        parsed_rule rule;
    } rows[] = {
        // Two action characters: the second is the name's first.
        {"!~x", rule_of("~x", 0, 0, pickup_action_destroy | pickup_action_show_on_map)},
        {"すべての", rule_of("", pickup_all | pickup_items)},
        {"すべての:", rule_of("", pickup_all | pickup_items)}, // an empty name after the colon reads the same
        {":", rule_of("", pickup_items)},
        {"すべての 指輪", rule_of("", pickup_all, pickup_class_ring)},
        // Three digits give the word back: the whole line is the name.
        {"ダイス目123以上の武器", rule_of("ダイス目123以上の武器", 0)},
        {"ダイス目", rule_of("ダイス目", 0)},
        {"指輪abc", rule_of("指輪abc", 0)},
        {"指輪:abc", rule_of("abc", 0, pickup_class_ring)},
        {"指輪：abc", rule_of("abc", 0, pickup_class_ring)},
        {"アーティファクト指輪:x", rule_of("x", pickup_artifact, pickup_class_ring)},
        {"アーティファクト指輪x", rule_of("指輪x", pickup_artifact)},
        {"アーティファクトx", rule_of("アーティファクトx", 0)},
        {"魔法アイテム", rule_of("", 0, pickup_class_devices)},
        {"得意武器", rule_of("", 0, pickup_class_favourite)},
        {"未鑑定の:すべての", rule_of("すべての", pickup_unidentified)},
        {"ABC Def", rule_of("abc def", 0)},
        {"^長剣", rule_of("^長剣", 0)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(parse(r.line), r.rule);
        // Several lines are not written the way the formatter would write them, so the text is not
        // compared here, only the rule it reads back as.
        EXPECT_EQ(parse(format(r.rule)), r.rule) << format(r.rule);
    }

    // Spaces before the number and after the whole phrase are skipped and do not come back when
    // the rule is written.
    parsed_rule spaced = rule_of("", pickup_dice_at_least | pickup_weapons);
    spaced.dice = 5;
    EXPECT_EQ(parse("ダイス目 5以上の 武器"), spaced);
    EXPECT_EQ(format(spaced), "ダイス目5以上の武器");
    // A space before "以上の": the number counts, the rest is the name.
    parsed_rule apart = rule_of(" 以上の武器", pickup_dice_at_least);
    apart.dice = 5;
    EXPECT_EQ(parse("ダイス目 5 以上の武器"), apart);
    EXPECT_EQ(parse(format(apart)), apart) << format(apart);

    parsed_rule cased = rule_of("abc", 0);
    cased.has_inscription = true;
    // Lowering stops at "#": the name becomes "abc" while the inscription keeps its capitals.
    cased.inscription = "Keep Case";
    EXPECT_EQ(parse("ABC#Keep Case"), cased);
    cased.inscription = "";
    EXPECT_EQ(parse("abc#"), cased) << "an empty inscription is kept";
    expect_round_trip(cased, "abc#");
}

// Names that written straight after the words before them would read as
// something else get a colon.
TEST(RuleText, NamesThatWouldReadAsWordsOrPrefixesKeepTheirColon) {
    // The danger lies in how a name begins. "指輪x" would be safe in the parser but still gets a
    // colon, and "!x" after "(" would lose its "!" to the action. In "::x" the first colon ends
    // the words and the second belongs to the name. A name that begins with no such word or sign,
    // like "x", follows directly.
    struct row {
        parsed_rule rule;
        const char* text;
    } rows[] = {
        {rule_of("すべての", pickup_unidentified), "未鑑定の:すべての"},
        {rule_of("指輪x", 0), ":指輪x"},
        {rule_of(" x", pickup_all), "すべての: x"},
        {rule_of(":x", 0), "::x"},
        {rule_of("!x", 0, 0, pickup_action_pick_up), "(:!x"},
        {rule_of("(x", 0), ":(x"},
        {rule_of("%:x", 0), ":%:x"},
        {rule_of("?:1", 0, 0, pickup_action_destroy | pickup_action_show_on_map), "!:?:1"},
        {rule_of("x", pickup_all), "すべてのx"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        expect_round_trip(r.rule, r.text);
    }
}

TEST(RuleText, CommandsAndEmptyNamesAreNoRules) {
    // These start like the command lines of a preference file, a sign or letter and a colon, and
    // the parser leaves them alone.
    for (const char* line : {"%:more.prf", "?:1", "A:x", "C:0:x", "P:^A"}) EXPECT_FALSE(parse(line).ok) << line;
    EXPECT_FALSE(parse("").ok);
    // The prefixes are consumed and nothing is left to match, so there is no rule.
    EXPECT_FALSE(parse("!(").ok);
    EXPECT_FALSE(parse("#x").ok);
    EXPECT_TRUE(parse("", true).ok);
    EXPECT_FALSE(parse("#x", true).ok) << "an empty name with an inscription is refused even where allowed";
}

struct RuleList : ::testing::Test {
    saved_pickup_rules rules;
};

TEST_F(RuleList, EveryClearLeavesTheBuiltInRuleFirst) {
    clear_pickup_rules();
    ASSERT_EQ(pickup_rule_count, 1);
    // The built-in rule picks up anything inscribed "=g". It has no map bit, so it differs from
    // what the line "=g" would give.
    EXPECT_EQ(copy_of(pickup_rules[0]), rule_of("=g", 0, 0, pickup_action_pick_up));
    add_pickup_rule_line("剣");
    clear_pickup_rules();
    ASSERT_EQ(pickup_rule_count, 1);
    EXPECT_STREQ(pickup_rules[0].name, "=g");
}

TEST_F(RuleList, LinesBecomeRulesUnlessTheSameConditionIsHeld) {
    clear_pickup_rules();
    add_pickup_rule_line("~薬");
    // The first rule stays as it is and this one is dropped, so the entry checked below still has
    // the leave action and no inscription.
    add_pickup_rule_line("!薬#別の銘"); // only action and inscription differ
    // The keyword makes this a different condition, although the name is the same.
    add_pickup_rule_line("未鑑定の薬");
    add_pickup_rule_line("巻物\t余り"); // cut at the tab
    add_pickup_rule_line("長い 名前");  // a plain space stays
    add_pickup_rule_line("?:1");
    add_pickup_rule_line("!");
    // Seven lines were given. The repeated "薬", the command and the lone "!" add nothing, so four
    // are left besides the built-in rule.
    ASSERT_EQ(pickup_rule_count, 5);
    EXPECT_EQ(copy_of(pickup_rules[1]), rule_of("薬", 0, 0, pickup_action_leave | pickup_action_show_on_map));
    EXPECT_EQ(copy_of(pickup_rules[2]), rule_of("薬", pickup_unidentified));
    EXPECT_STREQ(pickup_rules[3].name, "巻物");
    EXPECT_STREQ(pickup_rules[4].name, "長い 名前");
}

TEST_F(RuleList, TheListGrowsAndKeepsItsOrder) {
    clear_pickup_rules();
    // The names all differ, so none is dropped as a duplicate.
    for (int i = 0; i < 450; ++i) add_pickup_rule_line(("品" + std::to_string(i)).c_str());
    ASSERT_EQ(pickup_rule_count, 451);
    EXPECT_GE(pickup_rule_capacity, 451);
    EXPECT_STREQ(pickup_rules[0].name, "=g");
    EXPECT_STREQ(pickup_rules[1].name, "品0");
    // The built-in rule shifts the others by one, so "品200" sits at 201. Looking at the start,
    // middle and end shows that the entries keep their texts and places however often the list had
    // to grow.
    EXPECT_STREQ(pickup_rules[201].name, "品200");
    EXPECT_STREQ(pickup_rules[450].name, "品449");
}

}  // namespace
