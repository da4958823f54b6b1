#include "frontend/sound.h"

uint8_t sound_active = 0;

uint8_t sound_wanted = 0;
uint8_t sound_config_loaded = 0;
int playing_music = 0;

int play_sound_event(int) { return 1; }
int play_music_event(int) { return 1; }
void load_sound_config() {}
void load_music_config() {}
void stop_music() { playing_music = 0; }
