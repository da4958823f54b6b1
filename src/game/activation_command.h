// Activating worn objects, the random aura of the bizarre activation, and the
// generic use command that offers every usable object in one prompt.
#pragma once

struct object_record;

// The 'A' command.
void activate_command();
// Activates the object of a pack or equipment slot (or minus a floor
// object's index): the device-skill test at the artifact's or kind's level,
// a third as likely when cursed, the recharge, then the activation itself.
void activate_object(int item);

// Item testers: a known, carried object with ACTIVATE; anything the generic
// use command can use.
bool is_activatable(const object_record* object);
bool is_usable(const object_record* object);

// One prompt over equipment, pack and floor, then the command of the class.
void generic_use_command();

// One of several random outcomes, good or bad, aimed in the direction where
// it is a missile.
void apply_random_aura_effect(int direction);
