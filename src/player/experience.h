// Gaining, losing and restoring the character's experience.
#pragma once

// Drained experience back to the highest reached, with the message that life
// returns; false when none was drained.
bool restore_drained_exp();
