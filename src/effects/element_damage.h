// Harm by the elements to the player and the pack, and the fire brand of
// crossbow bolts. Only the entry point that object activations call so far:
// it brands nothing yet.
#pragma once

// Gives one stack of plain crossbow bolts in the pack a fire brand; true.
bool give_bolts_fire_brand();
