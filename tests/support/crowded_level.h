// A full 66 x 198 level of lit and dark rooms, some with pillars, joined by
// corridors behind open, closed, locked and secret doors and rubble, crowded
// with awake monsters of walking, door-using, pack, erratic, wall-passing,
// tunnelling and spell-casting races that hunt a player who steps round a
// small square every ten game turns (or stands) and may go on to another
// room now and then. The tests that pin what the monsters'
// turns do and the benchmarks that time them play the same level.
//
// It sets the level, the lists, the player and the race table as globals;
// the caller keeps and restores them (saved_globals) and opens a terminal.
#pragma once
#include <cstdint>
#include <vector>

#include "data/info_records.h"
#include "monsters/monster_record.h"
#include "objects/object_record.h"

struct crowd_options {
    int monsters = 150;
    uint32_t seed = 4242;
    int player_level = 20;   // 40 and more makes most monsters flee
    int pet_every = 0;       // every n-th monster placed is a pet (0 none)
    int friend_every = 0;    // and every n-th a friendly one
    int roam_every = 0;      // game turns between the player's moves to another room (0 never)
    int step_every = 10;     // game turns between the player's steps round the square (0: stands still)
    int afraid_every = 0;    // every n-th monster placed starts afraid (0 none)
    int caster_frequency = 0; // the spell caster's 1 in 100 to cast (0 never)
    int hasted_every = 0;     // every n-th monster placed starts hasted (0 none)
    int slowed_every = 0;     // and every n-th slowed
};

// Empties the lists and points the game's monster, object and race lists at
// them, with no race alive.
void use_level_lists(std::vector<monster_record>& monsters, std::vector<object_record>& objects,
                     std::vector<race_info>& races, std::vector<char>& names);

struct crowded_level {
    std::vector<race_info> races;
    std::vector<char> names;
    std::vector<monster_record> monsters;
    std::vector<object_record> objects;

    // Room for this many monsters (and the list's reserve of 32).
    explicit crowded_level(int monster_capacity);

    // Lays the level, places the player and the monsters, and carries out
    // the view, light and flow updates of a level's entry.
    void start(const crowd_options& options);

    // Game turns as the level loop runs them for the monsters: energy by
    // speed, the player's step every tenth turn, the due monsters' turns,
    // then the updates and redraws those asked for.
    void play(int game_turns);

    // A fingerprint of everything the turns decide: each monster's record,
    // every grid's terrain, info bits, monster, flow cost and stamp, the
    // player, the random state and the game turn.
    uint64_t digest() const;

private:
    void lay_rooms();
    void place_monsters(const crowd_options& options);
    int next_home() const;
    int roam_every = 0;
    int step_every = 10;
    int home_room = 0;
    int steps_taken = 0;
};
