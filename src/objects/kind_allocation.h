// The object kind allocation table: one entry per allocation pair (depth,
// rarity) of every kind, grouped by depth, through which new objects are
// drawn by level, and the filter that narrows a draw.
#pragma once
#include <cstdint>

struct kind_alloc_entry {
    int16_t kind;
    uint8_t level;           // depth of the pair, 0..39
    uint8_t base_chance;     // 100 / rarity
    uint8_t filtered_chance; // base_chance, or 0 while the kind filter rejects the kind
    uint8_t draw_chance;     // working chance of the current draw
};

// Depths of allocation pairs are below this.
constexpr int kind_alloc_depths = 40;

// kind_alloc_count entries: all depth-0 entries first, then depth 1, ...;
// within a depth in kind order. Kept for the whole run.
extern kind_alloc_entry* kind_alloc_table;
// 32 bits: four pairs for each of up to 32767 kinds do not fit in 16.
extern int32_t kind_alloc_count;

// Narrows draws while set; null lets every kind pass. Set it, apply it, draw,
// then clear it and apply again.
extern bool (*kind_filter_hook)(int kind);
// Set while a chest's contents are made: no chest (tval 7) is drawn.
extern uint8_t making_chest_contents;

// Builds the table from the kinds' pairs with non-zero rarity (a pair of a
// depth outside 0..39 is left out). With no pair of depth 0 the game cannot
// stock its town: fatal "町のアイテムがない！".
void build_object_alloc_table();

// Recomputes every filtered_chance from kind_filter_hook.
void apply_kind_filter_to_alloc();

// A kind for the level, 0 when nothing can be drawn there. One draw in 20
// above level 0 looks 1..20 levels deeper; 60 % of draws keep the deeper of
// two picks and 10 % the deepest of three.
int16_t draw_object_kind_by_level(int level);
