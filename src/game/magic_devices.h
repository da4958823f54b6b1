// Staffs, wands and rods: the device-skill test, the effect of each sval,
// charges and the split of a used staff, and rods' recharge time.
#pragma once

// Each takes a pack slot or minus a floor object's index and sets
// energy_used.
void use_staff(int item);
void aim_wand(int item);
void zap_rod(int item);

// The 'u', 'a' and 'z' commands.
void use_staff_command();
void aim_wand_command();
void zap_rod_command();
