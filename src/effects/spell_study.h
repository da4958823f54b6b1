// Spell books and the three book commands: what the character knows of the
// spells of its realms, the spells' names and descriptions, the mana rule,
// the spell chooser, and browsing, studying and casting.
#pragma once
#include <cstdint>

struct magic_spell;

// One mask per realm (index 0 the first realm); bit s is spell s: learned,
// cast successfully at least once, or learned and then forgotten. Saved.
extern uint32_t spells_learned[2];
extern uint32_t spells_worked[2];
extern uint32_t spells_forgotten[2];

constexpr int spells_per_realm = 16;
constexpr int book_spell_count = 8; // spells in each of a realm's first two books

// The spells of each book of a realm, by the book's sval: the first book
// holds spells 0..7, the second 8..15; the last two hold none.
constexpr int book_sval_count = 4;
inline constexpr uint32_t book_spell_masks[book_sval_count] = {0xff, 0xff00, 0, 0};

// The spells' names and descriptions by realm number: realm 1's 16 (Life),
// then realm 2's (Sorcery), indexed (realm - 1) x 16 + spell.
constexpr int realm_spell_name_count = 32;
extern const char* const realm_spell_names[realm_spell_name_count];
extern const char* const realm_spell_descriptions[realm_spell_name_count];

// The mana of a spell row: three quarters with the reduced-mana ability, at
// least 1; 0 for no row.
int spell_mana_cost(const magic_spell* row);

// Lets the player pick a spell of the book (sval) of the realm (its number)
// whose learned state is the wanted one; a recorded answer of a repeated
// command is used when it is still such a spell. True with the spell in
// *out; false with *out -2 when the book holds no such spell, -1 when the
// player cancelled.
bool choose_spell(int* out, const char* verb, int sval, bool learned, int realm);

// The book commands: browsing takes no time; studying and casting take a
// turn when they act.
void browse_book_command();
void study_spell_command();
void cast_spell_command();
