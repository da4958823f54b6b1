#include <gtest/gtest.h>

#include <algorithm>

#include "data/info_parsers.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "lib/parsed_info_file.h"

namespace {

constexpr int no_realm = 0, life = 1, sorcery = 2;
constexpr uint32_t none = 0, spell = 1, prayer = 2;
constexpr uint32_t intelligence = 1, wisdom = 2;

// What the class table and the casting code expect of each class's record.
struct class_magic {
    const char* name;
    uint32_t type;
    uint32_t stat; // ignored without magic
    int realm;     // the class's first realm
};
constexpr class_magic expected[magic_info_count] = {
    {"Warrior", none, 0, no_realm},        {"Mage", spell, intelligence, sorcery},
    {"Priest", prayer, wisdom, life},      {"Archer", none, 0, no_realm},
    {"Paladin", prayer, wisdom, life},     {"Warrior-Mage", spell, intelligence, sorcery},
};

const parsed_info_file<magic_info>& magic_file() {
    static const parsed_info_file<magic_info> file("m_info", parse_class_magic_line,
                                                   magic_info_count);
    return file;
}

TEST(ClassMagic, ParsesWithTheTypeAndStatOfEachClass) {
    const auto& file = magic_file();
    ASSERT_EQ(file.result, 0) << "m_info.txt line " << file.line;
    for (int c = 0; c < magic_info_count; c++) {
        SCOPED_TRACE(expected[c].name);
        const magic_info& m = file.records[c];
        EXPECT_EQ(m.spell_type, expected[c].type);
        if (expected[c].type == none) continue;
        EXPECT_EQ(m.spell_stat, expected[c].stat);
        EXPECT_GT(m.spell_weight, 0);
    }
}

// Spell rows are found by realm number - 1, whatever the class: the rows of a
// caster's own realm hold its sixteen spells, and every row a class cannot
// use says so (level 99), so that a stray lookup never finds a free spell.
TEST(ClassMagic, EachCastersRealmListsItsSixteenSpells) {
    ASSERT_EQ(magic_file().result, 0);
    for (int c = 0; c < magic_info_count; c++) {
        SCOPED_TRACE(expected[c].name);
        const magic_info& m = magic_file().records[c];
        for (int realm_index = 0; realm_index < 2; realm_index++) {
            SCOPED_TRACE(realm_index);
            bool own = expected[c].realm == realm_index + 1;
            for (int s = 0; s < 16; s++) {
                SCOPED_TRACE(s);
                const magic_spell& row = m.spells[realm_index][s];
                if (!own) {
                    EXPECT_GE(row.level, 99);
                    continue;
                }
                EXPECT_GE(row.level, m.spell_first);
                EXPECT_LE(row.level, 50);
                EXPECT_GE(row.mana, 1);
                EXPECT_LE(row.fail, 95);
                EXPECT_GE(row.exp, 1);
            }
        }
    }
}

// A caster starts with the realm's first book (spells 0-7): one of its
// spells must be learnable at the level of the first spell, which is the
// lowest level of the realm.
TEST(ClassMagic, FirstBookOpensAtTheFirstSpellLevel) {
    ASSERT_EQ(magic_file().result, 0);
    for (int c = 0; c < magic_info_count; c++) {
        if (expected[c].realm == no_realm) continue;
        SCOPED_TRACE(expected[c].name);
        const magic_info& m = magic_file().records[c];
        const magic_spell* rows = m.spells[expected[c].realm - 1];
        int first_book = 99, realm = 99;
        for (int s = 0; s < 16; s++) {
            realm = std::min<int>(realm, rows[s].level);
            if (s < 8) first_book = std::min<int>(first_book, rows[s].level);
        }
        EXPECT_EQ(m.spell_first, realm);
        EXPECT_EQ(first_book, m.spell_first);
    }
}

// Every spell can be paid for at the level it is learnt with an ordinary
// casting stat (18, mana column 10), by the maximum-mana rule: mana x
// (levels + 3) / 3 + 5, less a quarter for Paladins and Warrior-Mages.
TEST(ClassMagic, EverySpellIsAffordableAtItsOwnLevel) {
    ASSERT_EQ(magic_file().result, 0);
    constexpr int mana_at_18 = 10;
    for (int c = 0; c < magic_info_count; c++) {
        if (expected[c].realm == no_realm) continue;
        SCOPED_TRACE(expected[c].name);
        const magic_info& m = magic_file().records[c];
        for (int s = 0; s < 16; s++) {
            const magic_spell& row = m.spells[expected[c].realm - 1][s];
            int levels = row.level - m.spell_first + 1;
            int most = mana_at_18 * (levels + 3) / 3 + 5;
            if (c == 4 || c == 5) most -= most / 4;
            EXPECT_LE(row.mana, most) << "spell " << s;
        }
    }
}

} // namespace
