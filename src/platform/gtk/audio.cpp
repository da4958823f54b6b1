// Sound through SDL2_mixer: effects on one channel, so that a new one cuts off
// the old, and the music as the mixer's one music stream.
#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <glib.h>

#include <atomic>

namespace {

int open_state = 0; // 0 not tried, 1 open, -1 failed
const char* failure = "";
Mix_Chunk* sound_chunk = nullptr;
Mix_Music* music = nullptr;
void (*finished_routine)(void*) = nullptr;
void* finished_data = nullptr;
// Raised for each play, so that an end reported by the mixer's thread after a
// stop, or for an earlier play, is not taken for the end of this one.
std::atomic<unsigned> music_generation{0};
std::atomic<bool> music_stopping{false};

gboolean report_music_end(gpointer generation) {
    if (unsigned(GPOINTER_TO_UINT(generation)) == music_generation.load() && finished_routine)
        finished_routine(finished_data);
    return G_SOURCE_REMOVE;
}

// Called on the mixer's own thread: the end is handed to the event loop.
void on_music_finished() {
    if (music_stopping.load()) return;
    g_idle_add(report_music_end, GUINT_TO_POINTER(music_generation.load()));
}

} // namespace

bool audio_open(const char** why) {
    if (open_state == 0) {
        open_state = -1;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
            failure = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            Mix_AllocateChannels(1);
            Mix_HookMusicFinished(on_music_finished);
            open_state = 1;
        }
    }
    if (open_state < 0 && why) *why = failure;
    return open_state > 0;
}

bool sound_play_file(const char* path) {
    if (open_state <= 0) return false;
    Mix_HaltChannel(0);
    if (sound_chunk) Mix_FreeChunk(sound_chunk);
    sound_chunk = Mix_LoadWAV(path);
    return sound_chunk && Mix_PlayChannel(0, sound_chunk, 0) == 0;
}

bool music_open(const char* path) {
    if (open_state <= 0) return false;
    music_close();
    music = Mix_LoadMUS(path);
    return music != nullptr;
}

bool music_play(void (*finished)(void*), void* data) {
    if (!music) return false;
    finished_routine = finished;
    finished_data = data;
    music_generation++;
    music_stopping = false;
    if (Mix_PlayingMusic()) return true;
    return Mix_PlayMusic(music, 1) == 0;
}

bool music_seek_start() {
    if (!music) return false;
    if (!Mix_PlayingMusic()) return true; // the next play starts from the beginning
    Mix_RewindMusic();
    return true;
}

void music_stop() {
    if (!music) return;
    music_stopping = true;
    music_generation++;
    Mix_HaltMusic();
}

void music_close() {
    if (!music) return;
    music_stop();
    Mix_FreeMusic(music);
    music = nullptr;
    finished_routine = nullptr;
}
