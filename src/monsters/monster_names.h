// The name of a monster as a message uses it: as the player knows it (seen,
// unseen or hallucinated), with the pet prefix, or as a pronoun, possessive
// or reflexive.
#pragma once

struct monster_record;

// Names are built in buffers of this size and cut whole at a character.
constexpr int monster_name_size = 80;

// Mode bits of describe_monster_name.
constexpr int name_as_seen = 0x80;           // treat the monster as seen
constexpr int name_as_unseen = 0x40;         // treat it as unseen
constexpr int name_pronoun_seen = 0x20;      // a pronoun when it is seen
constexpr int name_pronoun_unseen = 0x10;    // a pronoun when it is not
constexpr int name_no_pet_prefix = 0x08;     // no "あなたの" before a pet
constexpr int name_possessive = 0x02;        // "...の"
constexpr int name_reflexive = 0x03;         // with name_possessive: "...自身"

// Writes the monster's name into out (monster_name_size bytes). While the
// player hallucinates, the name is a silly name of the race or of another
// race.
void describe_monster_name(char* out, const monster_record& monster, int mode);
