#include "frontend/movie_files.h"

uint8_t movie_playing = 0;

void run_watch_loop() {}

void run_movie_playback_loop() {}
