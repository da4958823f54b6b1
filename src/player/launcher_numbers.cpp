/*
 * Looks up a launcher's shot energy and multiplier by its sval, two svals also depending on the
 * character's dexterity or strength.
 */
#include "player/launcher_numbers.h"

#include "player/player_record.h"

int launcher_shot_energy(int sval) {
    switch (sval) {
    case 2: return 50;
    case 23: return 120;
    case 24: return player.stat_use[stat_dex] < 16 ? 200 : 150;
    default: return 100;
    }
}

int launcher_multiplier(int sval) {
    switch (sval) {
    case 2:
    case 12: return 2;
    case 13: return player.stat_use[stat_str] > 15 ? 3 : 2;
    case 23: return 4;
    case 24: return 5;
    default: return 0;
    }
}

const uint8_t strength_shot_table[strength_shot_table_size] = {
    126, 126, 127, 127, 128, 128, 128, 128, 128, 128,  // 0
    128, 128, 128, 129, 130, 131, 132, 132, 133, 134,  // 10
    135, 136, 137, 138, 139, 140, 141, 142, 143, 144,  // 20
    145, 146, 147, 148, 149, 150, 151, 153,            // 30
};

// An index below 0 takes the first entry, 126 (2 percent less), and one above 37 the last, 153 (25
// percent more).
int strength_shot_entry(int strength_index) {
    if (strength_index < 0) strength_index = 0;
    if (strength_index >= strength_shot_table_size) strength_index = strength_shot_table_size - 1;
    return strength_shot_table[strength_index];
}
