// Firing ammunition from the wielded launcher and throwing any object: the
// hit roll, criticals, slays and brands of ammunition, the flight drawn one
// grid a step, breakage, missiles sticking in monsters, and what a thrown
// figurine or potion does.
#pragma once

struct object_record;
struct monster_record;

// The 'f' command: ammunition of the launcher's kind from the pack or floor.
void fire_command();
// The 'v' command.
void throw_command();

// Fires one item of the stack with the launcher; true when it flew.
bool fire_missile(int item, const object_record* launcher);
void throw_object(int item);

// Also the roll of a melee blow. 5 in 100 always hit; otherwise the chance (halved against an unseen
// target) against three quarters of the armour.
bool test_missile_hit(int chance, int armour, bool visible);
// Percent by the object's class (an archer's ammunition breaks less).
int missile_breakage_chance(const object_record* object);
// The damage after a possible critical, with the hit's messages and sound.
int missile_critical(const object_record* object, int chance, int bonus, int damage, const monster_record& monster,
                     bool visible);
// The damage times the ammunition's (and launcher's) best slay or brand.
int missile_slay_damage(monster_record& monster, const object_record* ammunition, int damage);
// Shows the missile on a grid the player sees, then waits delay milliseconds.
void draw_missile_step(const object_record* object, int row, int column, int delay);
