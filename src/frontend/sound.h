// Sound and music state of the front end.
#pragma once
#include <cstdint>

#include "frontend/front_end_services.h" // sound_active, the setting in force

// Below: the least the game windows call until sound and music are built.
extern uint8_t sound_wanted;        // the setting
extern uint8_t sound_config_loaded; // sound.cfg and music.cfg were read this run
extern int playing_music;           // the music that plays, 0 none

// The sound event's files; 1 when nothing is played (always, so far).
int play_sound_event(int sound_number);
// The music's files; 1 when sound is off or nothing is configured.
int play_music_event(int music_number);
void load_sound_config();
void load_music_config();
// Stops the music that plays.
void stop_music();
// Brings sound_active to sound_wanted: switching on reads the configuration the
// first time in the run, switching off stops the music.
void apply_sound_setting();
