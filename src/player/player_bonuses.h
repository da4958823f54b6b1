// The bonus calculation: every derived value of the player record, from
// race, class, mutations, equipment and timed states. Only the entry point
// so far: it leaves the derived block as it is.
#pragma once

void compute_player_bonuses();
