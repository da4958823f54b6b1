// Watching a broadcast and playing movie files back. Not built yet: no movie
// is ever opened, and the loops end at once.
#pragma once

// movie_playing, run_watch_loop and run_movie_playback_loop are declared
// with the other services for lower layers.
#include "frontend/front_end_services.h"
