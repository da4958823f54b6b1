// The commands that show and rearrange what the character carries: the pack
// and equipment listings, wearing and wielding, taking off, dropping,
// destroying, examining, inscribing, refuelling the light and locating the
// map panel. The store screen runs several of them on the player's objects.
#pragma once

// 'i' and 'e': the listing stays up for one key, which runs as the next
// command with the list already shown in its item prompt.
void show_pack_command();
void show_worn_command();

// 'w': a worn object goes to its slot; a ring when both hands have one, a
// weapon when the hands are full, asks which to replace.
void wear_wield_command();
// A second weapon in the arm slot takes the first hand.
void move_weapon_to_right_hand();

void remove_worn_command();       // 't'
void drop_command();              // 'd'
void destroy_item_command();      // 'k'
void examine_item_command();      // 'I'
void erase_inscription_command(); // '}'
void engrave_inscription_command(); // '{'
void refuel_command();            // 'F'
void locate_map_command();        // 'L'

// Item testers of the commands.
struct object_record;
bool is_wearable(const object_record* object);
bool is_lantern_fuel(const object_record* object);
bool is_torch(const object_record* object);

// The carried object of a slot 0..35, or the floor object of minus its
// index; null for a reference outside both.
object_record* object_of_reference(int reference);
// One item of the referenced stack used up, with the messages of what is left.
void use_up_one_item(int reference);
// Quantity items taken from the referenced stack, with the same messages.
void use_up_items(int reference, int quantity);
// What the player knows of an object in full ("%sを調べている..."), or that
// nothing is known of it.
void examine_object(const object_record* object);
