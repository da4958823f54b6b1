#include "objects/object_listings.h"

#include <algorithm>
#include <cstring>

#include "data/maxima.h"
#include "data/pref_file.h"
#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/options.h"
#include "foundation/screen_text.h"
#include "foundation/shared_flags.h"
#include "foundation/sjis.h"
#include "foundation/string_table.h"
#include "foundation/term.h"
#include "objects/info_entries.h"
#include "objects/item_tester.h"
#include "objects/object_list.h"
#include "objects/object_names.h"
#include "objects/pack.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

const char list_letters[list_label_count + 1] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

int16_t item_list_column = 50;

namespace {

// A name is shown in its class's colour; a recharging object in dark grey
// where the list tells recharging apart; "(なし)" of an empty slot in white.
uint8_t listing_colour(const object_record& object, bool show_recharge) {
    if (object.kind == 0) return colour_white;
    if (show_recharge && object.timeout != 0) return colour_light_dark;
    return tval_attr[object.tval % tval_attr_count];
}

// The name cut to limit bytes without splitting a pair.
int listing_name(char* name, const object_record& object, int limit) {
    describe_object(name, &object, 0);
    const int length = sjis_cut_length(name, std::max(limit, 0));
    name[length] = '\0';
    return length;
}

}  // namespace

void listing_symbol(const object_record& object, uint8_t* attr, char* ch) {
    *attr = colour_white;
    *ch = ' ';
    const kind_info* kind = kind_entry(object.kind);
    if (!kind) return;
    if (const kind_info* look = kind_entry(kind->flavour)) kind = look;
    *attr = kind->display_attr;
    *ch = kind->display_char;
}

namespace {

// Blanks a menu row from two cells left of the column (from 0 at column 0).
void blank_menu_row(int row, int column) { term_erase_cells(std::max(column - 2, 0), row, 255); }

// The "x)" label of a menu row.
void draw_menu_label(char label, int row, int column) {
    char text[4];
    format_into(text, sizeof text, "%c)", label);
    draw_text(text, row, column);
}

// At each "@" of the inscription (character starts only), the tag it holds:
// the command character and then key, or, with any_command, key right away.
bool inscription_gives_tag(const char* text, int key, bool any_command) {
    if (!text || key <= 0) return false;
    for (const char* p = text; *p;) {
        const int length = sjis_char_length(p);
        if (length == 0) break;
        if (*p == '@') {
            const uint8_t next = static_cast<uint8_t>(p[1]);
            if (any_command) {
                if (next == key) return true;
            } else if (next != 0 && next == command_code && static_cast<uint8_t>(p[2]) == key) {
                return true;
            }
        }
        p += length;
    }
    return false;
}

const char* inscription_of(const object_record& object) {
    return object.kind != 0 && object.inscription != 0 ? interned_string(object.inscription) : nullptr;
}

bool slot_range(int mode, int* first, int* last) {
    switch (mode) {
    case tag_mode_equipment: *first = equipment_first_slot; *last = carried_slot_count - 1; return true;
    case tag_mode_pack: *first = 0; *last = pack_slot_count - 1; return true;
    default: return false;
    }
}

// The object of a floor list entry; null for an index the list cannot hold.
const object_record* floor_entry(int16_t index) {
    if (!object_list || index <= 0 || index >= object_list_end || index >= object_list_capacity) return nullptr;
    return &object_list[index];
}

// The last filled slot of the pack part, -1 when the pack is empty.
int last_filled_pack_slot() {
    if (!pack_objects) return -1;
    for (int slot = pack_slot_count - 1; slot >= 0; --slot)
        if (pack_objects[slot].kind != 0) return slot;
    return -1;
}

// One row of a menu column.
struct menu_entry {
    const object_record* object;
    int position; // slot in the pack, slot - 24 in the equipment, list position on the floor
    uint8_t colour;
    char name[object_name_size];
};

// The menu's first column: at the left edge when the widest row does not fit.
int menu_column(int width, int terminal_width, int margin) {
    return width > terminal_width - margin ? 0 : terminal_width - 1 - width;
}

// The row below a list that leaves room for one is blanked.
void blank_row_below(int count, int column) {
    if (count >= 1 && count <= pack_slot_count - 1) blank_menu_row(count + 1, column);
}

// A sub-window row: the slot's letter when the object passes the tester, and
// its whole name; the rest of the row is blanked.
void draw_contents_row(const object_record& object, int slot, int row) {
    char label[4] = "   ";
    if (item_passes_tester(&object)) {
        label[0] = slot_letter(slot);
        label[1] = ')';
    }
    draw_text(label, row, 0);
    char name[object_name_size];
    describe_object(name, &object, 0);
    draw_line_attr(listing_colour(object, true), name, row, 3);
}

// The row of a menu column: its label, the symbol, the slot's label, the
// name and the weight.
struct menu_row_layout {
    bool symbols;
    int symbol_cells;
    bool slot_labels;
};

void draw_menu_row(const menu_entry& e, char label, int row, int column, const menu_row_layout& layout) {
    blank_menu_row(row, column);
    draw_menu_label(label, row, column);
    int x = column + 3;
    if (layout.symbols) {
        uint8_t attr;
        char ch;
        listing_symbol(*e.object, &attr, &ch);
        term_queue_big_cell(x, row, attr, ch, 0, 0);
    }
    x += layout.symbol_cells;
    if (layout.slot_labels) {
        char slot_label[32];
        format_into(slot_label, sizeof slot_label, "%-7s: ", equip_slot_short_name(e.position + equipment_first_slot));
        draw_text(slot_label, row, x);
        x += 9;
    }
    draw_text_attr(e.colour, e.name, row, x);
    // Gold has no weight to show.
    if (e.object->tval != tval_gold) show_weight_text(e.object, true, row, current_term->width - 9);
}

// The pack's or the equipment's menu column.
struct carried_menu_layout {
    int first_slot, last_slot;
    int tag_mode;
    int name_margin;  // names are cut to the terminal's width less this and the symbol
    int width_extra;  // a row is its name and this wide, with the symbol
    int edge_margin;  // a menu wider than the terminal less this starts at column 0
    bool symbols;
    int symbol_cells;
    bool slot_labels;
};

void list_carried_menu(const carried_menu_layout& layout) {
    term_record* t = current_term;
    if (!t || !pack_objects) return;
    const int w = t->width;
    const int limit = w - layout.name_margin - layout.symbol_cells;
    int width = w - item_list_column - 1;

    char labels[list_label_count + 1];
    build_slot_labels(labels, layout.tag_mode);
    const int base = layout.tag_mode == tag_mode_equipment ? equipment_first_slot : 0;
    // Only filled slots of the pack part are looked at; every equipment slot is.
    const int last = layout.tag_mode == tag_mode_pack ? last_filled_pack_slot() : layout.last_slot;
    menu_entry entries[pack_slot_count];
    int count = 0;
    for (int slot = layout.first_slot; slot <= last; ++slot) {
        const object_record& object = pack_objects[slot];
        if (!item_passes_tester(&object)) continue;
        menu_entry& e = entries[count++];
        e.object = &object;
        e.position = slot - base;
        e.colour = listing_colour(object, true);
        width = std::max(width, listing_name(e.name, object, limit) + layout.width_extra + layout.symbol_cells);
    }

    const int column = menu_column(width, w, layout.edge_margin);
    const menu_row_layout row_layout{layout.symbols, layout.symbol_cells, layout.slot_labels};
    for (int j = 0; j < count; ++j) draw_menu_row(entries[j], labels[entries[j].position], j + 1, column, row_layout);
    blank_row_below(count, column);
    item_list_column = static_cast<int16_t>(column);
}

}  // namespace

void show_weight_text(const object_record* object, bool with_unit, int row, int column) {
    const int32_t w = 5 * int32_t{object->number} * object->wgt + 5;
    char text[32];
    format_into(text, sizeof text, "%3d.%1d%s", static_cast<int>(w / 100), static_cast<int>((w % 100) / 10),
                with_unit ? " kg" : "");
    draw_line_attr(colour_white, text, row, column);
}

void list_pack_contents() {
    term_record* t = current_term;
    if (!t || !pack_objects) return;
    const int last = last_filled_pack_slot();
    for (int slot = 0; slot <= last; ++slot) {
        const object_record& object = pack_objects[slot];
        draw_contents_row(object, slot, slot);
        if (object.wgt != 0) show_weight_text(&object, true, slot, t->width - 9);
    }
    erase_rows_from(last + 1);
}

void list_equipment_contents() {
    term_record* t = current_term;
    if (!t || !pack_objects) return;
    for (int slot = equipment_first_slot; slot < carried_slot_count; ++slot) {
        const object_record& object = pack_objects[slot];
        const int row = slot - equipment_first_slot;
        draw_contents_row(object, slot, row);
        if (object.wgt != 0) show_weight_text(&object, true, row, t->width - 28);
        draw_text(" <-- ", row, t->width - 20);
        draw_text(equip_slot_short_name(slot), row, t->width - 15);
    }
    erase_rows_from(carried_slot_count - equipment_first_slot);
}

bool find_tagged_slot(int* slot, int key, int mode) {
    int first, last;
    if (!pack_objects || !slot_range(mode, &first, &last)) return false;
    const bool digit = key >= '0' && key <= '9';
    for (int pass = 0; pass < (digit ? 2 : 1); ++pass) {
        for (int s = first; s <= last; ++s) {
            const object_record& object = pack_objects[s];
            const char* text = inscription_of(object);
            if (!text || !item_passes_tester(&object)) continue;
            if (inscription_gives_tag(text, key, pass == 1)) {
                *slot = s;
                return true;
            }
        }
    }
    return false;
}

bool find_tagged_floor_entry(int* position, int key, const int16_t* objects, int count) {
    count = std::min(count, floor_pile_max);
    const bool digit = key >= '0' && key <= '9';
    for (int pass = 0; pass < (digit ? 2 : 1); ++pass) {
        for (int i = 0; i < count; ++i) {
            const object_record* object = floor_entry(objects[i]);
            if (!object) continue;
            if (inscription_gives_tag(inscription_of(*object), key, pass == 1)) {
                *position = i;
                return true;
            }
        }
    }
    return false;
}

void build_slot_labels(char* labels, int mode) {
    std::memcpy(labels, list_letters, list_label_count + 1);
    for (int i = 0; i < list_label_count; ++i) {
        const char letter = list_letters[i];
        int slot;
        if (!find_tagged_slot(&slot, letter, mode)) continue;
        if (labels[i] == letter) labels[i] = ' ';
        labels[mode == tag_mode_equipment ? slot - equipment_first_slot : slot] = letter;
    }
}

void build_floor_labels(char* labels, const int16_t* objects, int count) {
    std::memcpy(labels, list_letters, list_label_count + 1);
    for (int i = 0; i < list_label_count; ++i) {
        const char letter = list_letters[i];
        int position;
        if (!find_tagged_floor_entry(&position, letter, objects, count)) continue;
        if (labels[i] == letter) labels[i] = ' ';
        labels[position] = letter;
    }
}

void list_pack_menu() {
    // The symbol and the blank after it take two cells, three in big-tile mode.
    const int symbol_cells = show_inven_graph ? (big_tile_mode ? 3 : 2) : 0;
    list_carried_menu({0, pack_slot_count - 1, tag_mode_pack, 13, 14, 4, show_inven_graph != 0, symbol_cells, false});
}

void list_equipment_menu() {
    const int symbol_cells = show_equip_graph ? 2 : 0;
    list_carried_menu({equipment_first_slot, carried_slot_count - 1, tag_mode_equipment, 23, 21, 6,
                       show_equip_graph != 0, symbol_cells, true});
}

bool collect_floor_pile(int16_t* objects, int* count, int row, int column, int mode) {
    *count = 0;
    if (row <= 0 || column <= 0 || row >= level_height - 1 || column >= level_width - 1) return false;
    if (row >= cave_row_count || column >= cave_column_count || !cave_rows[row] || !object_list) return false;
    // A chain never holds more links than the list has records.
    int index = cave_rows[row][column].cell_object;
    for (int steps = 0; steps < object_list_end; ++steps) {
        const object_record* object = floor_entry(static_cast<int16_t>(index));
        if (!object || object->kind == 0) break;
        const bool skipped = ((mode & pile_passing_tester) && !item_passes_tester(object)) ||
                             ((mode & pile_seen_only) && !(object->marks & mark_seen));
        if (!skipped) {
            objects[(*count)++] = static_cast<int16_t>(index);
            if ((mode & pile_first_only) || *count == floor_pile_max) break;
        }
        index = object->next_object;
    }
    return *count > 0;
}

void list_floor_menu(int row, int column) {
    term_record* t = current_term;
    if (!t) return;
    int16_t objects[floor_pile_max];
    int count;
    collect_floor_pile(objects, &count, row, column, pile_passing_tester | pile_seen_only);
    const int w = t->width;
    int width = 20;
    bool all_gold = true;
    menu_entry entries[floor_pile_max];
    for (int i = 0; i < count; ++i) {
        const object_record& object = object_list[objects[i]];
        menu_entry& e = entries[i];
        e.object = &object;
        e.position = i;
        e.colour = listing_colour(object, false);
        width = std::max(width, listing_name(e.name, object, w - 13) + 14);
        if (object.tval != tval_gold) all_gold = false;
    }
    if (all_gold) width -= 9;

    char labels[list_label_count + 1];
    build_floor_labels(labels, objects, count);
    const int left = menu_column(width, w, 4);
    for (int i = 0; i < count; ++i) draw_menu_row(entries[i], labels[i], i + 1, left, menu_row_layout{false, 0, false});
    blank_row_below(count, left);
}
