// What the character knows of the spells of its realms.
#pragma once
#include <cstdint>

// One mask per realm (index 0 the first realm); bit s is spell s: learned,
// cast successfully at least once, or learned and then forgotten. Saved.
extern uint32_t spells_learned[2];
extern uint32_t spells_worked[2];
extern uint32_t spells_forgotten[2];

// The spells of each book of a realm, by the book's sval: the first book
// holds spells 0..7, the second 8..15; the last two hold none.
constexpr int book_sval_count = 4;
inline constexpr uint32_t book_spell_masks[book_sval_count] = {0xff, 0xff00, 0, 0};

// The spells' names by realm number: realm 1's 16 (Life), then realm 2's
// (Sorcery), indexed (realm - 1) x 16 + spell.
constexpr int realm_spell_name_count = 32;
extern const char* const realm_spell_names[realm_spell_name_count];
