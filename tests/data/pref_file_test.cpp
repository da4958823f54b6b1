/*
 * Drives the preference-line interpreter, its condition evaluator and its file reader with text,
 * then checks the return codes, global tables and message log they leave behind. Single lines go
 * through apply(), while whole files are written into a temporary tree and read back by the
 * loaders. A pref_tables object has to exist before a line touches features, kinds or races,
 * because it points the globals at small local arrays and empties the log. Colours, triggers,
 * keymaps and options live in globals that outlast a test, so many tests zero them first or put
 * them back at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "autopick/pickup_rules.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "data/pref_file.h"
#include "effects/effect_types.h"
#include "foundation/command_reader.h"
#include "foundation/front_end_services.h"
#include "foundation/key_text.h"
#include "foundation/keys.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/paths.h"
#include "foundation/shared_flags.h"
#include "foundation/string_table.h"
#include "game/game_state.h"
#include "player/player_record.h"
#include "screens/colours.h"
#include "screens/option_table.h"
#include "support/saved_globals.h"
#include "support/saved_pickup_rules.h"
#include "support/temp_tree.h"
#include "world/grid_glyphs.h"

namespace {

// Small feature, kind and race tables in place of the info files, the message
// log on (so that reports can be read back) and no terminal.
struct pref_tables {
    // Being the first member, this is initialised before the constructor body repoints the
    // globals, and it is destroyed after the vectors. Moved below them or filled in later, it
    // would no longer hold the earlier values.
    saved_globals kept{feature_info_array, kind_info_array, race_info_array, feature_info_count,
                       kind_info_count, race_info_count, game_under_way};
    // The sizes here must agree with the counts set in the constructor. The bounds tests depend on
    // them: with 8 features, F:7 is accepted and F:8 refused.
    std::vector<feature_info> features = std::vector<feature_info>(8);
    std::vector<kind_info> kinds = std::vector<kind_info>(6);
    std::vector<race_info> races = std::vector<race_info>(5);

    pref_tables() {
        feature_info_array = features.data();
        kind_info_array = kinds.data();
        race_info_array = races.data();
        feature_info_count = 8;
        kind_info_count = 6;
        race_info_count = 5;
        game_under_way = 1;
        // Tests index the log from its first entry or expect a count of 0, so messages from an
        // earlier test must not be left in it.
        clear_message_log();
    }
    ~pref_tables() { clear_message_log(); }
};

// Works on a local copy because the line is cut up in place, which a string literal would not
// allow. Text beyond 1023 bytes is silently dropped by snprintf, so tests of overlong lines go
// through a file instead.
int apply(const std::string& text) {
    char line[1024];
    std::snprintf(line, sizeof line, "%s", text.c_str());
    return apply_pref_line(line);
}

struct line_case {
    const char* line;
    int result;
};

void expect_results(std::initializer_list<line_case> cases) {
    for (const line_case& c : cases) EXPECT_EQ(apply(c.line), c.result) << c.line;
}

// Age 0 is the newest message, so counting down from the highest age gives the oldest first: index
// 0 is the first report and back() the latest. An empty log gives an empty vector.
std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (int age = message_log_count() - 1; age >= 0; --age) out.push_back(message_text_by_age(age));
    return out;
}

// ---- Fields -------------------------------------------------------------------

TEST(PrefFields, CutsAtColonAndSlashWithBackslashAndQuoteProtection) {
    struct split_case {
        const char* text;
        int max_fields;
        int flags;
        std::vector<std::string> fields;
    };
    // The flags value 1 turns quote handling on. In ':x:1 the quote then protects the first colon
    // and x is overwritten by the closing quote, leaving two fields; with 0 the same text splits
    // at both colons into three. When max_fields is reached the remainder stays whole, so a:b:c
    // with 2 gives a and b:c.
    const split_case cases[] = {
        {"a:b:c", 5, 1, {"a", "b", "c"}},
        {"a:b:c", 2, 1, {"a", "b:c"}},
        {"a/b:c", 5, 1, {"a", "b", "c"}},
        {"a\\:b:c", 5, 1, {"a\\:b", "c"}},
        {"abc", 5, 1, {"abc"}},
        {"", 5, 1, {""}},
        {"a::", 5, 1, {"a", "", ""}},
        // A quoted character never separates; the byte after it becomes the quote.
        {"':x:1", 5, 1, {"':'", "1"}},
        {"'\\::1", 5, 1, {"'\\:'1"}},
        {"'\\:':1", 5, 1, {"'\\:'", "1"}},
        {"':x:1", 5, 0, {"'", "x", "1"}},
        // At the end nothing is written over the terminator or skipped past it.
        {"ab\\", 5, 1, {"ab\\"}},
        {"1:'", 5, 1, {"1", "'"}},
        {"1:':", 5, 1, {"1", "':"}},
        {"1:'\\", 5, 1, {"1", "'\\"}},
    };
    for (const split_case& c : cases) {
        SCOPED_TRACE(c.text);
        // Room after the text shows whether anything beyond the terminator moved.
        char buffer[64];
        std::memset(buffer, 'Z', sizeof buffer);
        std::strcpy(buffer, c.text);
        // Larger than the highest max_fields in the table, 5, so the splitter cannot run past it.
        char* fields[8];
        int n = split_pref_fields(buffer, c.max_fields, fields, c.flags);
        ASSERT_EQ(n, static_cast<int>(c.fields.size()));
        for (int i = 0; i < n; ++i) EXPECT_EQ(fields[i], c.fields[i]) << i;
        // The length comes from c.text because the buffer now has terminators at its cuts. The
        // index is the first byte after the original terminator.
        EXPECT_EQ(buffer[std::strlen(c.text) + 1], 'Z');
    }
}

// ---- Line kinds -----------------------------------------------------------------

TEST(PrefLines, LinesWithoutAColonSecondOrOfNoKindAreRefused) {
    pref_tables tables;
    // An empty line, a # line and a line starting with a blank count as successes that do nothing.
    // Anything else needs a colon as its second byte and a known kind letter, in the right case.
    expect_results({
        {"", 0}, {"# comment", 0}, {" K:1:2:3", 0}, {"K", 1}, {"K1:2:3", 1},
        {"Q:1:2", 1}, {"k:1:2:3", 1},
    });
}

TEST(PrefLines, ActionKeymapAndMacroLines) {
    pref_tables tables;
    // An A line only fills macro_action_buffer; the C and P lines after it bind whatever the
    // buffer holds at that moment. Their order is therefore part of what is tested.
    ASSERT_EQ(apply("A:\\e;2"), 0);
    EXPECT_STREQ(macro_action_buffer, "\x1b;2");
    ASSERT_EQ(apply("C:1:^X"), 0);
    // The first index is the mode field of the C line. ^X is control-X, 0x58 - 0x40 = 0x18.
    ASSERT_NE(keymap_tables[1][0x18], nullptr);
    EXPECT_STREQ(keymap_tables[1][0x18], "\x1b;2");
    ASSERT_EQ(apply("A:abc"), 0);
    ASSERT_EQ(apply("C:1:^X"), 0); // the old action is replaced
    EXPECT_STREQ(keymap_tables[1][0x18], "abc");
    // The mode must be 0 or 1 and the key text must come to exactly one byte, so both xy and an
    // empty key are refused.
    expect_results({
        {"C:2:x", 1}, {"C:-1:x", 1}, {"C:0:xy", 1}, {"C:0", 1}, {"C:0:", 1},
    });

    ASSERT_EQ(apply("A:;8"), 0);
    ASSERT_EQ(apply("P:\\e[Q"), 0);
    int m = lookup_macro_pattern("\x1b[Q");
    // A negative answer would index before the start of macro_actions, so this has to stop the
    // test.
    ASSERT_GE(m, 0);
    EXPECT_STREQ(macro_actions[m], ";8");

    // The slot is nulled after the free so that the table does not keep a dangling pointer for a
    // later C line or lookup.
    free_string(keymap_tables[1][0x18]);
    keymap_tables[1][0x18] = nullptr;
}

TEST(PrefLines, ActionTooLongForTheBufferIsRefused) {
    pref_tables tables;
    // A trigger name expands to its long key text, so a short line can make
    // more keys than the buffer holds.
    ASSERT_EQ(apply("T:#:SC:shift-:control-"), 0);
    ASSERT_EQ(apply("T:U:" + std::string(100, 'k')), 0);
    std::string line = "A:";
    for (int i = 0; i < 5; ++i) line += "\\[U]";
    EXPECT_EQ(apply(line), 0);
    // Each \[U] becomes 102 bytes, the 100 k's plus 2 around them, so five of them take 510.
    EXPECT_EQ(std::strlen(macro_action_buffer), 5 * 102u);
    // Now 20 triggers, which would expand to 20 * 102 = 2040 bytes from a line of only 82. The
    // line passes through apply() uncut, so the refusal comes from the expansion and not from the
    // line's length.
    for (int i = 0; i < 15; ++i) line += "\\[U]";
    EXPECT_EQ(apply(line), 1);
    // Even after a refusal the buffer must hold a terminated string within its size.
    EXPECT_LT(std::strlen(macro_action_buffer), static_cast<size_t>(macro_action_buffer_size));
    // Discards the template and trigger U, which would otherwise still be defined for the next
    // test.
    ASSERT_EQ(apply("T::a:b:c"), 0);
}

TEST(PrefLines, ClassColoursWrapAtTheTableButRefuseNegatives) {
    pref_tables tables;
    tval_attr[5] = 0;
    ASSERT_EQ(apply("E:5:3"), 0);
    EXPECT_EQ(tval_attr[5], 3);
    // 133 - 128 = 5, so this lands on the same entry as E:5. The value also shows that hexadecimal
    // is read.
    ASSERT_EQ(apply("E:133:0x4"), 0);
    EXPECT_EQ(tval_attr[5], 4);
    ASSERT_EQ(apply("E:5:0"), 0); // colour 0 changes nothing
    EXPECT_EQ(tval_attr[5], 4);
    // -128 would wrap to entry 0, so its refusal shows that the sign is checked before the wrap. A
    // missing or surplus field is refused too.
    expect_results({{"E:-1:3", 1}, {"E:-128:3", 1}, {"E:5", 1}, {"E:5:3:1", 1}});
    EXPECT_EQ(tval_attr[5], 4);
    tval_attr[5] = 0;
}

TEST(PrefLines, KindAndRaceGlyphRuleAndBothBounds) {
    pref_tables tables;
    kind_info& kind = tables.kinds[1];
    kind.display_attr = 7;
    kind.display_char = 'x';
    // Colour 0 with a character below 128 sets colour 0.
    ASSERT_EQ(apply("K:1:0:0x23"), 0);
    EXPECT_EQ(kind.display_attr, 0);
    EXPECT_EQ(kind.display_char, '#');
    kind.display_attr = 7;
    // Colour 0 with a tile character changes only the character.
    ASSERT_EQ(apply("K:1:0:0x80"), 0);
    // The cast is needed because plain char may be signed, and 0x80 would then compare as -128.
    EXPECT_EQ(kind.display_attr, 7);
    EXPECT_EQ(static_cast<uint8_t>(kind.display_char), 0x80);
    // A character of 0 means no change, and the rule that lets colour 0 through for low characters
    // does not cover it. With both values 0 the kind keeps colour 7 and character 0x80.
    ASSERT_EQ(apply("K:1:0:0"), 0);
    EXPECT_EQ(kind.display_attr, 7);
    ASSERT_EQ(apply("K:1:012:0"), 0); // octal
    EXPECT_EQ(kind.display_attr, 10);
    EXPECT_EQ(static_cast<uint8_t>(kind.display_char), 0x80);
    EXPECT_EQ(kind.attr, 0); // the file glyph stays

    ASSERT_EQ(apply("R:4:0x85:0x90"), 0);
    EXPECT_EQ(tables.races[4].display_attr, 0x85);
    EXPECT_EQ(static_cast<uint8_t>(tables.races[4].display_char), 0x90);

    // The last valid numbers are 5 for kinds and 4 for races, and 0 is valid for both. Cut to 16
    // bits, -65535 would become 1, a real kind, so the range check has to see the full value.
    expect_results({
        {"K:6:1:1", 1}, {"K:-1:1:1", 1}, {"K:-65535:1:1", 1}, {"K:1:1", 1}, {"K:1:1:1:1", 1},
        {"R:5:1:1", 1}, {"R:-1:1:1", 1}, {"R:0:1", 1}, {"K:0:1:1", 0}, {"R:0:1:1", 0},
    });
}

TEST(PrefLines, FeatureLinesOfThreeFourAndSevenFields) {
    pref_tables tables;
    feature_info& f = tables.features[3];
    // One colour and character pair is copied to all three lighting states.
    ASSERT_EQ(apply("F:3:11:0x2e"), 0);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(f.display_attr[s], 11) << s;
        EXPECT_EQ(f.display_char[s], '.') << s;
    }

    ASSERT_EQ(apply("F:3:1:0x23:LIT"), 0);
    // Only state 0 is given here and the other two are derived, just as the LIT line should do.
    // Comparing with the function's own result keeps the test independent of the exact colours it
    // picks.
    uint8_t attr[3] = {1, 0, 0};
    char chars[3] = {'#', 0, 0};
    derive_lighting_glyphs(attr, chars);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(f.display_attr[s], attr[s]) << s;
        EXPECT_EQ(f.display_char[s], chars[s]) << s;
    }

    // Three pairs set the three states one by one. The last pair has colour 0 with a character
    // below 128, and that colour is stored as 0.
    ASSERT_EQ(apply("F:3:2:0x41:3:0x42:0:0x43"), 0);
    EXPECT_EQ(f.display_attr[0], 2);
    EXPECT_EQ(f.display_char[0], 'A');
    EXPECT_EQ(f.display_attr[1], 3);
    EXPECT_EQ(f.display_char[1], 'B');
    EXPECT_EQ(f.display_attr[2], 0);
    EXPECT_EQ(f.display_char[2], 'C');

    // The fourth field must be LIT, and counts other than three, four or seven fields are refused,
    // as are numbers outside 0 to 7.
    expect_results({
        {"F:3:1:0x23:DARK", 1}, {"F:3:1:1:1:1", 1}, {"F:3:1:1:1:1:1:1:1", 1}, {"F:3:1", 1},
        {"F:8:1:1", 1}, {"F:-1:1:1", 1}, {"F:7:1:1", 0},
    });
    // A refused LIT line changed nothing.
    EXPECT_EQ(f.display_attr[0], 2);
}

TEST(PrefLines, ClassGlyphLinesChangeTheFileGlyphOfEveryKindOfTheClass) {
    pref_tables tables;
    tables.kinds[2].tval = 40;
    tables.kinds[4].tval = 40;
    tables.kinds[3].tval = 41;
    tables.kinds[4].char_ = '!';
    // The character field is 0, so only the colour changes and kind 4 keeps its '!'. Kind 3
    // belongs to class 41 and must stay as it was.
    ASSERT_EQ(apply("U:40:6:0"), 0);
    EXPECT_EQ(tables.kinds[2].attr, 6);
    EXPECT_EQ(tables.kinds[4].attr, 6);
    EXPECT_EQ(tables.kinds[4].char_, '!');
    EXPECT_EQ(tables.kinds[3].attr, 0);
    EXPECT_EQ(tables.kinds[2].display_attr, 0); // the display waits for the restore
    // A class that no kind belongs to is not an error; the line simply finds nothing to change.
    expect_results({{"U:40:6", 1}, {"U:999:1:1", 0}});
}

TEST(PrefLines, ProjectionGlyphsAndPaletteEntries) {
    pref_tables tables;
    // The number wraps at 256: 300 - 256 = 44.
    ASSERT_EQ(apply("S:300:5:0x2a"), 0);
    EXPECT_EQ(bolt_glyph_attrs[44], 5);
    EXPECT_EQ(bolt_glyph_chars[44], '*');
    ASSERT_EQ(apply("S:44:0:0"), 0); // S lines set both bytes as given
    EXPECT_EQ(bolt_glyph_attrs[44], 0);

    // V lines overwrite the palette, so it is saved before the first one. 259 wraps to entry 3 in
    // the same way as the S line above.
    saved_globals kept{colour_table};
    ASSERT_EQ(apply("V:259:1:0x10:32:0xff"), 0);
    EXPECT_EQ(colour_table[3].kind, 1);
    EXPECT_EQ(colour_table[3].red, 16);
    EXPECT_EQ(colour_table[3].green, 32);
    EXPECT_EQ(colour_table[3].blue, 255);
    // A V line takes exactly five fields, the entry, its kind, red, green and blue, and an S line
    // takes three. Negative numbers are refused instead of wrapped.
    expect_results({
        {"S:-1:1:1", 1}, {"S:1:1", 1}, {"V:-3:1:1:1:1", 1}, {"V:3:1:1:1", 1}, {"V:3:1:1:1:1:1", 1},
    });
}

TEST(PrefLines, TriggerTemplateNamesAndTheirLimit) {
    pref_tables tables;
    // This form carries the template, the modifier letters and one name for each letter, so three
    // letters need five fields.
    ASSERT_EQ(apply("T:&x#:CSA:control-:shift-:alt-"), 0);
    EXPECT_STREQ(trigger_template, "&x#");
    EXPECT_STREQ(trigger_modifier_chars, "CSA");
    EXPECT_STREQ(trigger_modifier_names[1], "shift-");
    ASSERT_EQ(apply("T:Up:48"), 0);
    ASSERT_EQ(apply("T:K\\:P:K52:K53"), 0); // the backslash goes, the colon stays
    ASSERT_EQ(trigger_count, 2);
    EXPECT_STREQ(trigger_names[0], "Up");
    // With no third field the shifted key is the same as the plain key. The K:P trigger below
    // gives both and keeps them apart.
    EXPECT_STREQ(trigger_shift_keys[0], "48");
    EXPECT_STREQ(trigger_names[1], "K:P");
    EXPECT_STREQ(trigger_keys[1], "K52");
    EXPECT_STREQ(trigger_shift_keys[1], "K53");
    // A T line with a single field is accepted but defines nothing, so the count stays at 2.
    EXPECT_EQ(apply("T:only"), 0);
    EXPECT_EQ(trigger_count, 2);

    // A new template discards every trigger defined so far.
    ASSERT_EQ(apply("T:#:S:shift-:"), 1); // 4 fields where 1 letter wants 3
    // The old triggers and template are gone although the new template line was refused: the
    // clearing happens before the field count can fail it.
    EXPECT_EQ(trigger_count, 0);
    EXPECT_EQ(trigger_template, nullptr);
    ASSERT_EQ(apply("T:&#:CS:control-:shift-"), 0);
    ASSERT_EQ(apply("T::x:y:z"), 0); // an empty template only clears
    EXPECT_EQ(trigger_template, nullptr);

    // The count is 0 here after the empty template, so this loop fills the table exactly and the
    // next definition is the first one too many.
    for (int i = 0; i < trigger_max; ++i) ASSERT_EQ(apply("T:n" + std::to_string(i) + ":k"), 0);
    EXPECT_EQ(apply("T:one:more"), 1);
    EXPECT_EQ(messages().back(), "マクロトリガーの設定が多すぎます!");
    EXPECT_EQ(trigger_count, trigger_max);
    ASSERT_EQ(apply("T::a:b:c"), 0);
}

TEST(PrefLines, OptionLinesAndTheBirthOptionRefusal) {
    pref_tables tables;
    // An option line has to update two places, the variable itself and its bit in option_words,
    // here word 0 bit 7. Both are checked in each direction.
    ASSERT_EQ(apply("Y:depth_in_feet"), 0);
    EXPECT_EQ(depth_in_feet, 1);
    EXPECT_TRUE(option_words[0] & (1u << 7));
    ASSERT_EQ(apply("X:depth_in_feet"), 0);
    EXPECT_EQ(depth_in_feet, 0);
    EXPECT_FALSE(option_words[0] & (1u << 7));
    EXPECT_EQ(apply("Y:no_such_option"), 0);

    // Page-1 options change while playing; birth options do not.
    playing_flag = 1;
    // Switched off first, so that the 1 seen after the Y line must come from that line.
    ASSERT_EQ(apply("X:always_pickup"), 0);
    ASSERT_EQ(apply("Y:always_pickup"), 0);
    EXPECT_EQ(always_pickup, 1);
    // The Y line set both the variable and bit 5 of word 0, so both are cleared by hand.
    always_pickup = 0;
    option_words[0] &= ~(1u << 5);
    // Refusing a birth option during play is not a line error: the result is still 0, the value
    // stays and only a message tells of it.
    ASSERT_EQ(apply("Y:ironman_shops"), 0);
    EXPECT_EQ(ironman_shops, 0);
    EXPECT_EQ(messages().back(), "初期オプションは変更できません! 'Y:ironman_shops'");
    playing_flag = 0;

    // With this flag and wizard_mode both set, and playing_flag back at 0, the birth option does
    // change. The X line further down then clears it with all three at 0.
    level_entry_recalc_flag = 1;
    wizard_mode = 1;
    ASSERT_EQ(apply("Y:ironman_shops"), 0);
    EXPECT_EQ(ironman_shops, 1);
    EXPECT_TRUE(option_words[6] & (1u << 2));
    wizard_mode = 0;
    level_entry_recalc_flag = 0;
    ASSERT_EQ(apply("X:ironman_shops"), 0);
    EXPECT_EQ(ironman_shops, 0);
}

TEST(PrefLines, EffectColourLinesNameATypeOfTheTable) {
    pref_tables tables;
    ASSERT_EQ(apply("Z:GF_FIRE:rRo"), 0);
    // 0 stands for no string, so it is ruled out before the lookup. The index is the effect's
    // number in effect_type_names, 5 for GF_FIRE and 94 for GF_SOFTEN.
    ASSERT_NE(effect_colour_strings[5], 0);
    EXPECT_STREQ(interned_string(effect_colour_strings[5]), "rRo");
    ASSERT_EQ(apply("Z:GF_SOFTEN:u:U"), 0); // the rest after the name, colons and all
    EXPECT_STREQ(interned_string(effect_colour_strings[94]), "u:U");
    expect_results({{"Z:GF_NOPE:r", 1}, {"Z:GF_FIRE", 1}, {"Z:gf_fire:r", 1}, {"Z::r", 1}});
    effect_colour_strings[5] = effect_colour_strings[94] = 0;
}

TEST(EffectTypes, NamesAndNumbers) {
    int named = 0;
    int last = 0;
    // A null name ends the table. Requiring each number to exceed the last, starting from 0, rules
    // out duplicates and leaves 0 free as the answer for an unknown name.
    for (const effect_type_name* row = effect_type_names; row->name; ++row) {
        ++named;
        EXPECT_GT(row->number, last) << row->name;
        last = row->number;
    }
    EXPECT_EQ(named, 76);
    EXPECT_EQ(effect_type_by_name("GF_ELEC"), 1);
    EXPECT_EQ(effect_type_by_name("GF_DISINTEGRATE"), 81);
    EXPECT_EQ(effect_type_by_name("GF_SOFTEN"), 94);
    EXPECT_EQ(effect_type_by_name("GF_REACH_ATTACK"), 0);
}

// ---- Conditions -----------------------------------------------------------------

TEST(PrefConditions, OperatorsVariablesAndMalformedTerms) {
    saved_globals kept{player, player_name, system_name};
    // Each value is matched by a $ case below: race 2 gives エルフ, class 1 メイジ, realm 2 仙術 and realm
    // 0 魔法なし.
    player.race = 2;
    player.class_ = 1;
    player.realm1 = 2;
    player.realm2 = 0;
    // Shown as 05, padded to two digits. Comparison is by text, so without the padding 5 would
    // sort after 10 and the $LEVEL case below would fail.
    player.level = 5;
    player.autoregister_present = 1;
    // The blank and the brackets have a meaning in conditions, so $PLAYER turns each into an
    // underscore.
    std::strcpy(player_name, "A b[1]");
    system_name = "win";

    struct condition_case {
        const char* text;
        const char* value;
    };
    // Any operand other than "0" counts as true, even an unknown variable. NOT holds only when no
    // operand is true, and EQU when some later operand equals the first, so a b a gives 1. LEQ and
    // GEQ compare the operands in order. An unknown operator or variable yields ?o?o? and a
    // missing bracket ?x?x?, neither of which is "0".
    const condition_case cases[] = {
        {"1", "1"},
        {"  word rest", "word"},
        {"[IOR 0 0]", "0"},
        {"[IOR 0 x]", "1"},
        {"[IOR]", "0"},
        {"[AND 1 1]", "1"},
        {"[AND 1 0]", "0"},
        {"[AND 1 $NOSUCH]", "1"}, // an unknown variable is not "0"
        {"[NOT 0]", "1"},
        {"[NOT 0 1]", "0"},
        {"[EQU a b a]", "1"},
        {"[EQU a b c]", "0"},
        {"[LEQ 10 9]", "1"}, // texts, not numbers
        {"[LEQ b a]", "0"},
        {"[LEQ a b c]", "1"},
        {"[GEQ 9 10]", "1"},
        {"[GEQ a b]", "0"},
        {"[FOO 1 2]", "?o?o?"},
        {"[EQU a a", "?x?x?"},
        {"[AND [EQU a a] [NOT 0]]", "1"},
        {"[AND [EQU a b] 1]", "0"},
        {"$SYS", "win"},
        {"$MONOCHROME", "OFF"},
        {"$NOSUCH", "?o?o?"},
        {"$RACE", "エルフ"},
        {"$CLASS", "メイジ"},
        {"$REALM1", "仙術"},
        {"$REALM2", "魔法なし"},
        {"$PLAYER", "A_b_1_"},
        {"$LEVEL", "05"},
        {"[LEQ $LEVEL 10]", "1"},
        {"$AUTOREGISTER", "1"},
        {"[EQU $RACE エルフ]", "1"},
        {"[EQU $SYS $KEYBOARD]", "0"},
    };
    for (const condition_case& c : cases) {
        char buffer[256];
        // Evaluation cuts the term up in place, so every case starts from a fresh copy.
        std::strcpy(buffer, c.text);
        char* cursor = buffer;
        char delimiter = 'x';
        EXPECT_STREQ(eval_pref_condition(&cursor, &delimiter), c.value) << c.text;
    }

    // The byte that ended the term comes back and the cursor moves past it.
    char buffer[] = "[EQU a b] next";
    char* cursor = buffer;
    char delimiter = 0;
    EXPECT_STREQ(eval_pref_condition(&cursor, &delimiter), "0");
    EXPECT_EQ(delimiter, ' ');
    EXPECT_STREQ(cursor, "next");
    // The second call carries on from the cursor the first one left. This term runs to the end of
    // the text, so the delimiter is now the terminator.
    EXPECT_STREQ(eval_pref_condition(&cursor, &delimiter), "next");
    EXPECT_EQ(delimiter, '\0');
}

// ---- Files ----------------------------------------------------------------------

// A lib tree with pref/ and user/ folders in a fresh temporary directory.
struct pref_tree {
    // The members below are initialised from tree, so it has to stay first.
    temp_tree tree;
    std::string root = tree.root();
    std::string pref = tree.use_folder(pref_dir, "pref");
    std::string user = tree.use_folder(user_dir, "user");

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // reader opens it. Writing the same name again replaces the file, which the pref and user test
    // relies on.
    void write(const std::string& dir, const std::string& name, const std::string& text) const {
        std::ofstream(dir + "/" + name) << text;
    }
};

// A bad line's report names the file as the game's text: a folder the desktop
// names in UTF-8 shows as Shift_JIS, not as the UTF-8 bytes taken for it.
TEST(PrefFiles, TheReportShowsAJapaneseFolderAsText) {
    pref_tables tables;
    temp_tree tree;
    // A u8 literal is UTF-8 whatever the execution character set, unlike the plain literals in the
    // expected message. The cast is there because its type is char8_t from C++20 on.
    std::string folder = tree.make_folder(reinterpret_cast<const char*>(u8"設定 フォルダ"));
    std::ofstream(folder + "/bad.prf") << "E:1:1\nQ:what\n";
    EXPECT_EQ(read_pref_file((folder + "/bad.prf").c_str(), pref_mode_preferences), 1);
    std::vector<std::string> shown = messages();
    // One bad line makes two messages, first the file and line number, then the text of the line.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "ファイル'" + tree.root() + "/設定 フォルダ/bad.prf'の2行でエラー番号1のエラー.");
}

TEST(PrefFiles, ConditionsSwitchLinesOffAndOnWithoutNesting) {
    pref_tables tables;
    pref_tree tree;
    // Each condition line replaces the state set by the one before it and is evaluated even while
    // lines are switched off. Here the states run on, off, off, on, so only entries 1 and 4 are
    // set.
    tree.write(tree.pref, "cond.prf",
               "# conditions\n"
               "?:[EQU $MONOCHROME OFF]\n"
               "E:1:1\n"
               "?:0\n"
               "E:2:2\n"
               "?:[EQU $MONOCHROME ON]\n"
               "E:3:3\n"
               "?:1\n"
               "E:4:4\n");
    for (int t = 1; t <= 4; ++t) tval_attr[t] = 0;
    EXPECT_EQ(read_pref_file((tree.pref + "/cond.prf").c_str(), pref_mode_preferences), 0);
    EXPECT_EQ(tval_attr[1], 1);
    EXPECT_EQ(tval_attr[2], 0);
    EXPECT_EQ(tval_attr[3], 0);
    EXPECT_EQ(tval_attr[4], 4);
    EXPECT_EQ(read_pref_file((tree.pref + "/none.prf").c_str(), pref_mode_preferences),
              pref_file_missing);
    for (int t = 1; t <= 4; ++t) tval_attr[t] = 0;
}

TEST(PrefFiles, BadLinesAreReportedWithFileAndLineAndTheRestIsRead) {
    pref_tables tables;
    pref_tree tree;
    // Blank lines count towards the line number, which puts the bad lines at 3 and 5 and the
    // overlong one added below at 7.
    tree.write(tree.pref, "bad.prf",
               "E:1:1\n"
               "\n"
               "K:99:1:1\n"
               "E:2:2\n"
               "F:-5:1:1\n"
               "E:3:3\n");
    std::string path = tree.pref + "/bad.prf";
    // A line too long for the reader is not taken in part; one inside a
    // section switched off is not read at all.
    std::ofstream(path, std::ios::app) << "E:4:" << std::string(1100, '4') << "\n"
                                       << "?:0\n" << std::string(1100, 'x') << "\n";
    // The result is 1 if a line failed, even though the lines after it were still applied.
    EXPECT_EQ(read_pref_file(path.c_str(), pref_mode_preferences), 1);
    EXPECT_EQ(tval_attr[1], 1);
    EXPECT_EQ(tval_attr[2], 2);
    EXPECT_EQ(tval_attr[3], 3);
    EXPECT_EQ(tval_attr[4], 0);
    std::vector<std::string> shown = messages();
    ASSERT_GE(shown.size(), 6u); // the log keeps a long text in several pieces
    EXPECT_EQ(shown[0], "ファイル'" + path + "'の3行でエラー番号1のエラー.");
    EXPECT_EQ(shown[1], "('K:99:1:1'を解析中)");
    EXPECT_EQ(shown[2], "ファイル'" + path + "'の5行でエラー番号1のエラー.");
    EXPECT_EQ(shown[3], "('F:-5:1:1'を解析中)");
    EXPECT_EQ(shown[4], "ファイル'" + path + "'の7行でエラー番号1のエラー.");
    // Only the first 8 bytes are compared, because this text is spread over several log entries.
    EXPECT_EQ(shown[5].substr(0, 8), "('E:4:44");
    for (int t = 1; t <= 4; ++t) tval_attr[t] = 0;
}

// A long bad line is shown whole as far as the message line takes it, as the
// info and map reports show theirs: up to 959 bytes.
TEST(PrefFiles, ALongBadLineIsShownAsFarAsTheMessageLineTakes) {
    pref_tables tables;
    pref_tree tree;
    // Letters that never repeat in step, so that no two pieces of the log are
    // alike and merged as a repeat.
    auto letters = [](int n) {
        std::string text;
        // 7 has no common factor with 26, so each run of 26 steps uses every letter once, and i /
        // 26 shifts the next run by one: the first starts with a, the second with b.
        for (int i = 0; i < n; ++i) text += char('a' + (i * 7 + i / 26) % 26);
        return text;
    };
    // With the 2 bytes of Q: this makes 959, the longest line shown whole. The second one has 1002
    // bytes, which the reader still takes but the report cuts to 959.
    const std::string fits = "Q:" + letters(957);
    const std::string longer = "Q:" + letters(1000);
    tree.write(tree.pref, "long.prf", fits + "\n" + longer + "\n");
    EXPECT_EQ(read_pref_file((tree.pref + "/long.prf").c_str(), pref_mode_preferences), 1);
    // The log keeps a long message in pieces of 80 bytes; join each report's.
    std::vector<std::string> reports;
    // A piece that starts with ファイル' opens a new report and is itself left out; the pieces after
    // it are joined until the next one. The result is the quoted line alone.
    for (const std::string& piece : messages()) {
        if (piece.rfind("ファイル'", 0) == 0) {
            reports.emplace_back();
        } else if (!reports.empty()) {
            reports.back() += piece;
        }
    }
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], "('" + fits + "'を解析中)");
    EXPECT_EQ(reports[1], "('" + longer.substr(0, 959) + "'を解析中)");
}

// Reading goes on after a bad line, but nothing the bad line left half set is
// used by the lines after it.
TEST(PrefFiles, ABadLineLeavesNothingHalfSetForTheLinesAfterIt) {
    std::string long_action;
    for (int i = 0; i < 20; ++i) long_action += "\\[U]";
    struct case_row {
        std::string text;
        const char* keymap_x; // what 'x' is bound to afterwards (null: nothing)
        int tval2;            // tval_attr[2] afterwards
    };
    // The row that expects no binding must come first, because the loop does not clear the 'x'
    // binding the other rows make.
    const case_row cases[] = {
        // A refused action: the C line after it is refused, the E line still read.
        {"T:#:SC:shift-:control-\nT:U:" + std::string(100, 'k') + "\nA:" + long_action +
             "\nC:0:x\nE:2:2\n",
         nullptr, 2},
        // A good action after the refused one makes C lines usable again.
        {"T:#:SC:shift-:control-\nT:U:" + std::string(100, 'k') + "\nA:" + long_action +
             "\nA:q\nC:0:x\nE:2:2\n",
         "q", 2},
        // A condition line too long to read switches its section off.
        {"?:[EQU 1 1] " + std::string(1100, ' ') + "\nE:2:2\n?:1\nA:q\nC:0:x\n", "q", 0},
    };
    for (const case_row& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // Built anew for each row, so that every row starts with an empty log and its own folder.
        pref_tables tables;
        pref_tree tree;
        tree.write(tree.pref, "half.prf", c.text);
        tval_attr[2] = 0;
        EXPECT_EQ(read_pref_file((tree.pref + "/half.prf").c_str(), pref_mode_preferences), 1);
        if (c.keymap_x == nullptr) {
            EXPECT_EQ(keymap_tables[0]['x'], nullptr);
        } else {
            ASSERT_NE(keymap_tables[0]['x'], nullptr);
            EXPECT_STREQ(keymap_tables[0]['x'], c.keymap_x);
        }
        // In the third row the readable start of the condition is true, so acting on a cut line
        // would have let E:2:2 through and left 2 here instead of 0.
        EXPECT_EQ(tval_attr[2], c.tval2);
        EXPECT_EQ(apply("T::a:b:c"), 0);
        tval_attr[2] = 0;
    }
}

TEST(PrefFiles, NestedIncludesStopAtTwentyOneOpen) {
    pref_tables tables;
    pref_tree tree;
    // f0 includes f1 ... f22 includes f23; each sets its own palette entry after
    // its include, so the entries show which files were read to the end.
    for (int i = 0; i <= 23; ++i) {
        // The entry's kind is 0 before the include and 1 after it, so a file abandoned halfway
        // would leave 0 behind.
        std::string text = "V:" + std::to_string(100 + i) + ":0:0:0:0\n";
        if (i < 23) text += "%:f" + std::to_string(i + 1) + ".prf\n";
        text += "V:" + std::to_string(100 + i) + ":1:" + std::to_string(i) + ":0:0\n";
        tree.write(tree.pref, "f" + std::to_string(i) + ".prf", text);
    }
    saved_globals kept{colour_table};
    // A copy to compare with, since entry 122 must still hold what it had before the load.
    colour_entry saved[24];
    std::memcpy(saved, colour_table + 100, sizeof saved);
    EXPECT_EQ(load_pref_file_pref_then_user("f0.prf"), 0);
    // The depth must come back to 0, or later loads would start with fewer levels left.
    EXPECT_EQ(pref_include_depth, 0);
    // f0 is not itself an include, so 21 nested ones reach f21 and make 22 files read to the end.
    // Passing over f22 is no error: the result is 0 and nothing is logged.
    for (int i = 0; i <= 21; ++i) {
        EXPECT_EQ(colour_table[100 + i].kind, 1) << i;
        EXPECT_EQ(colour_table[100 + i].red, i) << i;
    }
    // The 22nd nested include is passed over.
    EXPECT_EQ(colour_table[122].kind, saved[22].kind);
    EXPECT_EQ(colour_table[122].red, saved[22].red);
    EXPECT_EQ(message_log_count(), 0);
}

TEST(PrefFiles, IncludesOutsideTheFolderOrOfAFileBeingReadAreRefused) {
    pref_tables tables;
    pref_tree tree;
    // Nothing else here sets entry 9, so a value in it would show that an include got out of the
    // folder.
    tree.write(tree.root, "outside.prf", "E:9:9\n");
    tree.write(tree.pref, "loop.prf",
               "E:1:1\n"
               "%:loop.prf\n"
               "%:../outside.prf\n"
               "%:" + tree.root + "/outside.prf\n"
               "%:sub/../../outside.prf\n"
               "E:2:2\n");
    tval_attr[1] = tval_attr[2] = tval_attr[9] = 0;
    std::string path = tree.pref + "/loop.prf";
    EXPECT_EQ(read_pref_file(path.c_str(), pref_mode_preferences), 1);
    EXPECT_EQ(tval_attr[1], 1);
    EXPECT_EQ(tval_attr[2], 2);
    EXPECT_EQ(tval_attr[9], 0);
    EXPECT_EQ(pref_include_depth, 0);
    std::vector<std::string> shown = messages();
    // Four refused includes with two messages each. Even entries give the place and odd ones the
    // text, so entry 7 is the text of the fourth.
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[0], "ファイル'" + path + "'の2行でエラー番号1のエラー.");
    EXPECT_EQ(shown[2], "ファイル'" + path + "'の3行でエラー番号1のエラー.");
    EXPECT_EQ(shown[4], "ファイル'" + path + "'の4行でエラー番号1のエラー.");
    EXPECT_EQ(shown[7], "('%:sub/../../outside.prf'を解析中)");

    // Two files including each other read each once.
    tree.write(tree.pref, "a.prf", "E:3:3\n%:b.prf\n");
    tree.write(tree.pref, "b.prf", "E:4:4\n%:a.prf\n");
    clear_message_log();
    // The refused include stands in b.prf. It is reported there, but does not turn the result of
    // the outer file into an error.
    EXPECT_EQ(load_pref_file_pref_then_user("a.prf"), 0);
    EXPECT_EQ(tval_attr[3], 3);
    EXPECT_EQ(tval_attr[4], 4);
    EXPECT_EQ(message_log_count(), 2); // b.prf's line 2
    // A name that leads out of the folder gets the same answer as a file that does not exist.
    EXPECT_EQ(load_pref_file_pref_then_user("../outside.prf"), pref_file_missing);
    EXPECT_EQ(load_pref_file_user("/etc/passwd"), pref_file_missing);
    EXPECT_EQ(tval_attr[9], 0);
    for (int t : {1, 2, 3, 4}) tval_attr[t] = 0;
}

TEST(PrefFiles, PrefThenUserSkipsTheUserCopyAfterAnError) {
    pref_tables tables;
    pref_tree tree;
    tree.write(tree.user, "one.prf", "E:1:6\n");
    EXPECT_EQ(load_pref_file_pref_then_user("one.prf"), 0); // no pref copy: the user copy still
    EXPECT_EQ(tval_attr[1], 6);
    tree.write(tree.pref, "one.prf", "E:1:5\nE:2:5\n");
    EXPECT_EQ(load_pref_file_pref_then_user("one.prf"), 0); // both, the user copy last
    // The user copy is read last, so its 6 replaces the 5. Entry 2 appears only in the pref copy
    // and keeps that value.
    EXPECT_EQ(tval_attr[1], 6);
    EXPECT_EQ(tval_attr[2], 5);
    tree.write(tree.pref, "one.prf", "E:1:5\nE:2\n");
    EXPECT_EQ(load_pref_file_pref_then_user("one.prf"), 1);
    // The lines before the faulty one stay applied, and 5 instead of 6 shows that the user copy
    // was not read.
    EXPECT_EQ(tval_attr[1], 5);
    EXPECT_EQ(load_pref_file_pref_then_user("missing.prf"), pref_file_missing);
    tval_attr[1] = tval_attr[2] = 0;
}

TEST(PrefFiles, RuleFilesHandRejectedLinesToThePickupRulesWithoutReports) {
    pref_tables tables;
    pref_tree tree;
    saved_pickup_rules rules;
    clear_pickup_rules();
    // The E line is a valid preference line and is applied as one. The lines the interpreter
    // rejects become pickup rules instead of errors, so the result is 0 and the log stays empty.
    tree.write(tree.user, "picktype.prf",
               "E:1:2\n"
               "~ポーション:potion\n"
               "!K:99:1:1\n"
               "~ポーション:potion\n"
               "%:more.prf\n");
    tree.write(tree.user, "more.prf", "^*\n");
    tree.write(tree.pref, "more.prf", "E:2:2\n"); // mode 1 includes come from user/ only
    tval_attr[1] = tval_attr[2] = 0;
    EXPECT_EQ(read_pref_file((tree.user + "/picktype.prf").c_str(), pref_mode_pickup_rules), 0);
    EXPECT_EQ(tval_attr[1], 2);
    EXPECT_EQ(tval_attr[2], 0);
    // The built-in rule at 0, the potion rule, the K:99 rule and the one from the included
    // more.prf make four.
    ASSERT_EQ(pickup_rule_count, 4); // after the built-in rule; the repeated line is dropped
    EXPECT_STREQ(pickup_rules[1].name, "ポーション:potion"); // as written, not cut up
    EXPECT_EQ(pickup_rules[1].action, pickup_action_leave | pickup_action_show_on_map);
    // The leading ! selects the destroy action and is taken off; the rest is stored in lower case.
    EXPECT_STREQ(pickup_rules[2].name, "k:99:1:1");
    EXPECT_EQ(pickup_rules[2].action, pickup_action_destroy | pickup_action_show_on_map);
    EXPECT_STREQ(pickup_rules[3].name, "^*");
    EXPECT_EQ(message_log_count(), 0);
    tval_attr[1] = 0;
}

TEST(PrefFiles, RestoringVisualsDropsDisplayOverridesButKeepsFileGlyphChanges) {
    pref_tables tables;
    pref_tree tree;
    tables.features[1].attr[0] = 1;
    tables.features[1].char_[0] = '.';
    tables.features[1].attr[2] = 8;
    tables.kinds[1].tval = 40;
    tables.kinds[1].attr = 4;
    tables.kinds[1].char_ = '!';
    tables.races[1].attr = 2;
    tables.races[1].char_ = 'r';
    // F, K and R lines change only the display glyphs, while the U line changes the file glyph.
    // After the restore kind 1 therefore has colour 7 from the U line, not 5 from the K line, and
    // its original '!'.
    ASSERT_EQ(apply("F:1:3:0x23"), 0);
    ASSERT_EQ(apply("K:1:5:0x3f"), 0);
    ASSERT_EQ(apply("R:1:6:0x52"), 0);
    ASSERT_EQ(apply("U:40:7:0"), 0);
    // Both files set race 2 to different colours, so its value shows which one the restore read:
    // font.prf with graphics_mode 0, graf.prf with 1.
    tree.write(tree.pref, "font.prf", "R:2:9:0x5a\n");
    tree.write(tree.pref, "graf.prf", "R:2:0x81:0x82\n");
    saved_globals kept{graphics_mode};
    graphics_mode = 0;
    restore_default_visuals();
    EXPECT_EQ(tables.features[1].display_attr[0], 1);
    EXPECT_EQ(tables.features[1].display_char[0], '.');
    EXPECT_EQ(tables.features[1].display_attr[2], 8);
    EXPECT_EQ(tables.kinds[1].display_attr, 7);
    EXPECT_EQ(tables.kinds[1].display_char, '!');
    EXPECT_EQ(tables.races[1].display_attr, 2);
    EXPECT_EQ(tables.races[1].display_char, 'r');
    EXPECT_EQ(tables.races[2].display_attr, 9);
    graphics_mode = 1;
    restore_default_visuals();
    EXPECT_EQ(tables.races[2].display_attr, 0x81);
}

} // namespace
