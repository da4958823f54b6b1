// The debug command's tools for the character: editing the stats, gold and
// experience, curing everything, learning object kinds, and the report of
// which option bits the option table uses.
#pragma once

// Asks for each stat, the gold and the experience in turn; a cancelled
// question ends it, keeping what was changed.
void edit_character();
// Uncurses the equipment and restores stats, experience, hit points and
// mana; every bad condition ends and the character is fed.
void cure_everything();
// Every kind no deeper than the level becomes known.
void learn_object_kinds(int level);
// Appends to "opt_info.txt" in the user folder which option word and bit
// each option of the table uses.
void write_option_bit_usage();
