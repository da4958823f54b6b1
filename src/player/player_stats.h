// Changes to the character's stats.
#pragma once

// The adverb of each stat, in stat order, for the messages of a gain and of a loss.
extern const char* const stat_gain_words[6];
extern const char* const stat_loss_words[6];

// One step up of the stat's current value (a step of 1 or 2 below 18, from
// 17 to 18 or 18/10, a share of the distance to 18/100 above), raising the
// maximum with it; sets update_bonuses. False at 18/100 already.
bool raise_stat_value(int stat);

// Lowers the stat's current value by an amount's share (and, when permanent,
// its maximum as well), never below 3 and, from above 18/00, not below 18
// (17 for an amount above 20); sustains are the caller's to test. Sets
// update_bonuses and returns true when a value changed.
bool lower_stat_value(int stat, int amount, bool permanent);

// The current value back to the maximum, with "元通りに%sなった気がする。";
// false when it was there already.
bool restore_stat_with_message(int stat);

// A drain of the stat: a sustained stat only seems to weaken (true, nothing
// changed); otherwise it is lowered by 10, for good one time in 13 under
// ironman_nightmare, which also breaks a sustain one time in 13. True when
// the player noticed something.
bool drain_stat_with_message(int stat);

// Restores the stat silently, then raises it ("ワーオ！とても%sなった！"),
// or, when at the top already, tells of the restoration; false when neither
// changed anything.
bool gain_stat_with_message(int stat);
