// The bell, sound and music requests the game sends through the current
// terminal's general hook.
#pragma once

// Refreshes, rings the bell when ring_bell is on and discards pending keys.
void error_bell();
// Sound request through the current terminal when sound is active: the hook's
// result, 1 when nothing was sent.
int play_sound(int sound_number);
void play_music(int music_number);
// The background music for where the player is.
void choose_place_music();
