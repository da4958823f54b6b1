// The warning ability: equipment that trembles before the player steps into
// danger, from an estimate of the worst that the awake hostile monsters near
// the grid could do, the player's immunities and resistances counted.
#pragma once
#include <cstdint>

struct object_record;
struct race_blow;

// The remembered danger: it rises to half as much again as a higher estimate
// and halves after each check that found less.
extern int32_t danger_estimate;

// A random piece of equipment with the warning ability, or null (always null
// while the player lacks the ability).
object_record* pick_warning_equipment();

// Raises *running_max to the damage an effect of the type would do to the
// player; damage above a non-zero cap counts as the cap.
void estimate_element_damage(int type, int damage, int cap, int* running_max);

// The damage one monster blow would do to the player.
int estimate_blow_damage(const race_blow& blow);

// Whether the equipment warns of a step onto the grid (column first): a
// sharp tremble when the danger there rose above half the player's hit
// points, a tremble over a hidden trap most of the time.
bool warn_of_danger_at_grid(int column, int row);
