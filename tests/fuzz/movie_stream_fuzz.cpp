// The movie reader: the input is a movie file, replayed to its end over a
// terminal that draws nothing. Every message is read by its own length and
// checked before anything is drawn or stored; the view may grow but never
// past the largest terminal.
#include <string>

#include "frontend/movie_files.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/relay_view.h"

namespace {
std::string path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    path = fuzz_path("movie.dvm");
    relay_view::prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz_write_file(path, data, size)) return 0;
    if (!open_movie_for_playback(path.c_str())) return 0;
    run_movie_playback_loop();
    if (movie_playing) __builtin_trap();
    relay_view::check_and_reset();
    return 0;
}
