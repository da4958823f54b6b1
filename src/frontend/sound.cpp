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

void apply_sound_setting() {
    if (sound_wanted == sound_active) return;
    if (sound_wanted) {
        if (!sound_config_loaded) {
            load_sound_config();
            load_music_config();
            sound_config_loaded = 1;
        }
    } else {
        stop_music();
    }
    sound_active = sound_wanted;
}
