// The polymorph effects on the character's body and wounds.
#pragma once

// Random changes to the body, more and worse the higher the level: a shaken
// constitution (stat losses, perhaps fatal), new hit dice, mutations, changed
// wounds, and exchanged stats with whatever is left.
void polymorph_player_body();

// Heals the wounds and then either eases the cut or, one time in five, opens
// a new wound; nothing for an unhurt, uncut character four times in five.
void polymorph_wounds();
