// Sound effects and music: the two configuration files that name the files of
// each sound event and each piece of music, the random choice among them, and
// the music that loops until another is asked for.
#pragma once
#include <cstdint>

#include "foundation/front_end_services.h" // sound_active, the setting in force

constexpr int sound_name_count = 150; // 0 has no name
constexpr int music_name_count = 12;  // 0 is silence
constexpr int sound_files_per_name = 8;

// The keys of sound.cfg and music.cfg by number, each in a 19-byte slot.
extern const char sound_names[sound_name_count][19];
extern const char music_names[music_name_count][19];

// The files of each number, as named in the configuration (relative to the
// sound or music folder); null where none. Filled from slot 0 up.
extern char* sound_files[sound_name_count][sound_files_per_name];
extern char* music_files[music_name_count][sound_files_per_name];

extern uint8_t sound_wanted;        // the setting
extern uint8_t sound_config_loaded; // sound.cfg and music.cfg were read this run
extern int playing_music;           // the music that plays, 0 none

// Fill the tables from sound_dir's sound.cfg and music_dir's music.cfg. A
// missing file or key leaves its numbers silent; a name that does not stay
// inside the folder, or names no regular file there, leaves its slot empty.
void load_sound_config();
void load_music_config();
// Plays one of the event's files, picked at random: 1 when nothing is played
// (sound off, no such number, no file), else 0 when it plays.
int play_sound_event(int sound_number);
// Starts the music, which then loops: 1 when sound is off, the number is out
// of range or no file is configured; 0 when it already plays, for silence,
// when the file cannot be opened, and when it plays; else the failure of the
// play request (1).
int play_music_event(int music_number);
// Stops the music that plays and closes it.
void stop_music();
// The music ended by itself: from the start again.
void restart_music();
// Brings sound_active to sound_wanted: switching on opens the sound device
// (saying once when there is none) and reads the configuration the first
// time in the run; switching off stops the music.
void apply_sound_setting();
// Empties the tables and forgets the device answer (shutdown, and between tests).
void release_sound_config();
