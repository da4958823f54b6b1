// Vaults copied from the templates of the vault file, turned by a random
// quarter turn and mirror, then stocked with monsters, objects and traps as
// the template's characters say.
#pragma once

// Template types of vault_info::type.
constexpr int vault_type_small = 7;
constexpr int vault_type_large = 8;

// Room kinds 6 and 7: false when no usable template of the type turned up
// or there was no space.
bool build_small_vault();
bool build_large_vault();

// The rows and columns a template of the size covers under the transform,
// and the offsets copy_vault_template then needs to centre it.
struct vault_turn {
    int rows, columns;
    int column_offset, row_offset;
};
vault_turn turn_vault_size(int height, int width, int transform);

// Copies height rows of width characters of map onto the level around the
// centre, turned by transform (0..3 quarter turns, 4 and up mirrored after
// them) and shifted by the offsets: the terrain first, then the contents.
void copy_vault_template(int centre_row, int centre_column, int height, int width, const char* map,
                         int column_offset, int row_offset, int transform);
