// Sound effects and one piece of music at a time, through the desktop's sound
// device.
#pragma once

// Opens the sound device the first time; later calls give the first answer.
// False, with the reason in *why (the sound library's English text), when
// there is none: everything below then does nothing and fails.
bool audio_open(const char** why);
// Starts playing a sound file and returns at once; a new sound cuts off the
// one that plays. False when the file cannot be played.
bool sound_play_file(const char* path);

// The music: a file opened, played, sought back to its start, stopped and
// closed. False on failure, and nothing plays then.
bool music_open(const char* path);
// Plays the open music from where it stands. When it ends by itself (not
// when stopped or closed), finished is called from event processing.
bool music_play(void (*finished)(void* data), void* data);
bool music_seek_start();
void music_stop();
// Stops and forgets the open music; nothing when none is open.
void music_close();
