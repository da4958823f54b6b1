/*
 * Answers the audio calls without playing anything: calls are noted in a log, and success or
 * failure follows flags set from outside. Music does not end by itself; headless_music_ends makes
 * it end and calls the routine that music_play stored.
 */
#include "platform/audio.h"

#include "platform/headless/headless_platform.h"

std::vector<std::string> headless_audio_log;
int headless_audio_opens = 0;
bool headless_audio_missing = false;
bool headless_music_unplayable = false;

namespace {

bool music_loaded = false, music_playing = false;
void (*finished_routine)(void*) = nullptr;
void* finished_data = nullptr;

} // namespace

bool audio_open(const char** why) {
    // Failed attempts are counted too.
    headless_audio_opens++;
    if (headless_audio_missing && why) *why = "no sound device";
    return !headless_audio_missing;
}

bool sound_play_file(const char* path) {
    if (headless_audio_missing) return false;
    headless_audio_log.push_back(std::string("sound ") + path);
    return true;
}

bool music_open(const char* path) {
    // Logged before the checks, so a refused open still appears, whereas sound_play_file logs
    // nothing without a device.
    headless_audio_log.push_back(std::string("music open ") + path);
    if (headless_audio_missing || headless_music_unplayable) return false;
    music_loaded = true;
    return true;
}

bool music_play(void (*finished)(void*), void* data) {
    headless_audio_log.push_back("music play");
    if (!music_loaded) return false;
    music_playing = true;
    finished_routine = finished;
    finished_data = data;
    return true;
}

bool music_seek_start() {
    headless_audio_log.push_back("music seek");
    return music_loaded;
}

void music_stop() {
    headless_audio_log.push_back("music stop");
    // The music stays loaded, so music_play can follow without another open.
    music_playing = false;
}

void music_close() {
    headless_audio_log.push_back("music close");
    music_loaded = music_playing = false;
    finished_routine = nullptr;
}

bool headless_music_ends() {
    if (!music_playing) return false;
    // Cleared before the routine runs, so that a routine which calls music_play again leaves the
    // music playing.
    music_playing = false;
    if (finished_routine) finished_routine(finished_data);
    return true;
}

void headless_audio_reset() {
    headless_audio_log.clear();
    headless_audio_opens = 0;
    headless_audio_missing = false;
    headless_music_unplayable = false;
    music_loaded = music_playing = false;
    finished_routine = nullptr;
    finished_data = nullptr;
}
