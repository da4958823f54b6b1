// The object classes (tvals) that code tells apart by name.
#pragma once
#include <cstdint>

constexpr uint8_t tval_spike = 5;
constexpr uint8_t tval_chest = 7;
constexpr uint8_t tval_figurine = 8;
constexpr uint8_t tval_statue = 9;
constexpr uint8_t tval_corpse = 10;
constexpr uint8_t tval_shot = 16;
constexpr uint8_t tval_arrow = 17;
constexpr uint8_t tval_bolt = 18;
constexpr uint8_t tval_bow = 19;
constexpr uint8_t tval_first_weapon = 20; // weapons are 20..23
constexpr uint8_t tval_polearm = 22;
constexpr uint8_t tval_sword = 23;
constexpr uint8_t tval_last_weapon = 23;
constexpr uint8_t tval_light = 39;
constexpr uint8_t tval_ring = 45;
constexpr uint8_t tval_staff = 55;
constexpr uint8_t tval_wand = 65;
constexpr uint8_t tval_rod = 66;
constexpr uint8_t tval_potion = 75;
constexpr uint8_t tval_flask = 77;
constexpr uint8_t tval_food = 80;
// Spell books are of class 89 + their realm's number.
constexpr uint8_t tval_book_base = 89;
constexpr uint8_t tval_gold = 100;

// Hafted weapons, polearms and swords: what the hands wield.
constexpr bool weapon_tval(int tval) { return tval >= tval_first_weapon && tval <= tval_last_weapon; }
