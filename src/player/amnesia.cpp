/*
 * Wipes knowledge in three passes, over the carried objects, the level's grid and the objects on
 * the floor, then leaves the consequences as flag bits in player. Nothing is recalculated or drawn
 * in this function; the flags only request it.
 */
#include "player/amnesia.h"

#include "objects/object_record.h"
#include "objects/pack.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/level_state.h"

bool forget_map_and_lore() {
    if (pack_objects) {
        for (int slot = 0; slot < carried_slot_count; ++slot) {
            object_record& object = pack_objects[slot];
            // An empty slot has no kind, and a fully identified object keeps both its
            // identification and its feeling.
            if (!object.kind || (object.ident & ident_full)) continue;
            object.ident &= static_cast<uint8_t>(~(ident_sensed | ident_empty | ident_known));
            object.feeling = feeling_none;
        }
    }
    player.update_flags |= update_bonuses;
    player.notice_flags |= notice_combine | notice_reorder;
    player.window_flags |= window_pack | window_equipment | window_character | window_character_abilities;

    for (int y = 0; y < level_height; ++y) {
        grid_cell* row = cave_rows[y];
        if (!row) continue;
        for (int x = 0; x < level_width; ++x) {
            grid_cell& grid = row[x];
            grid.cell_info &= static_cast<uint16_t>(~grid_memorised);
            // Cells on the outer edge lose only their memorised mark; their trap bits stay as they
            // are.
            if (y == 0 || x == 0 || y == level_height - 1 || x == level_width - 1) continue;
            grid.cell_info &= static_cast<uint16_t>(~grid_trap_detected);
            grid.cell_info |= grid_trap_undetected;
        }
    }

    if (object_list) {
        for (int i = 1; i < object_list_end; ++i) {
            object_record& object = object_list[i];
            // Objects with a holder are skipped; of the marks on the others, mark_handled alone
            // survives.
            if (object.kind && !object.holder) object.marks &= mark_handled;
        }
    }

    player.update_flags |= update_forget_view | update_forget_light | update_view | update_light |
                           update_monster_light | update_monsters;
    player.redraw_flags |= redraw_map_area;
    player.window_flags |= window_overhead | window_dungeon;
    return true;
}
