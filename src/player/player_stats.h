// Changes to the character's stats.
#pragma once

// The adverb of each stat, in stat order, for the messages of a gain and of a loss.
extern const char* const stat_gain_words[6];
extern const char* const stat_loss_words[6];

// Lowers the stat's current value by an amount's share (and, when permanent,
// its maximum as well), never below 3 and, from above 18/00, not below 18
// (17 for an amount above 20); sustains are the caller's to test. Sets
// update_bonuses and returns true when a value changed.
bool lower_stat_value(int stat, int amount, bool permanent);

// The current value back to the maximum, with "元通りに%sなった気がする。";
// false when it was there already.
bool restore_stat_with_message(int stat);
