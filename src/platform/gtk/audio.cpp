// Sound through SDL2_mixer: effects on one channel, so that a new one cuts off
// the old, and the music as the mixer's one music stream. The mixer and the
// many libraries it brings are loaded the first time sound is opened: a start
// with sound off does without them.
#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <glib.h>

#include <atomic>

namespace {

constexpr const char* mixer_library = "libSDL2_mixer-2.0.so.0";

// The calls of the mixer (and of SDL below it) this file makes, found in the
// library once it is loaded.
struct mixer_calls {
    decltype(&SDL_InitSubSystem) init_subsystem;
    decltype(&SDL_QuitSubSystem) quit_subsystem;
    decltype(&SDL_GetError) get_error;
    decltype(&Mix_OpenAudio) open_audio;
    decltype(&Mix_AllocateChannels) allocate_channels;
    decltype(&Mix_HookMusicFinished) hook_music_finished;
    decltype(&Mix_HaltChannel) halt_channel;
    decltype(&Mix_FreeChunk) free_chunk;
    decltype(&Mix_LoadWAV) load_wav;
    decltype(&Mix_PlayChannel) play_channel;
    decltype(&Mix_LoadMUS) load_music;
    decltype(&Mix_PlayingMusic) playing_music;
    decltype(&Mix_PlayMusic) play_music;
    decltype(&Mix_RewindMusic) rewind_music;
    decltype(&Mix_HaltMusic) halt_music;
    decltype(&Mix_FreeMusic) free_music;
};
mixer_calls mix{};

struct mixer_symbol {
    const char* name;
    void** slot;
};

// Every call by its name in the library.
const mixer_symbol mixer_symbols[] = {
    {"SDL_InitSubSystem", reinterpret_cast<void**>(&mix.init_subsystem)},
    {"SDL_QuitSubSystem", reinterpret_cast<void**>(&mix.quit_subsystem)},
    {"SDL_GetError", reinterpret_cast<void**>(&mix.get_error)},
    {"Mix_OpenAudio", reinterpret_cast<void**>(&mix.open_audio)},
    {"Mix_AllocateChannels", reinterpret_cast<void**>(&mix.allocate_channels)},
    {"Mix_HookMusicFinished", reinterpret_cast<void**>(&mix.hook_music_finished)},
    {"Mix_HaltChannel", reinterpret_cast<void**>(&mix.halt_channel)},
    {"Mix_FreeChunk", reinterpret_cast<void**>(&mix.free_chunk)},
    {"Mix_LoadWAV", reinterpret_cast<void**>(&mix.load_wav)},
    {"Mix_PlayChannel", reinterpret_cast<void**>(&mix.play_channel)},
    {"Mix_LoadMUS", reinterpret_cast<void**>(&mix.load_music)},
    {"Mix_PlayingMusic", reinterpret_cast<void**>(&mix.playing_music)},
    {"Mix_PlayMusic", reinterpret_cast<void**>(&mix.play_music)},
    {"Mix_RewindMusic", reinterpret_cast<void**>(&mix.rewind_music)},
    {"Mix_HaltMusic", reinterpret_cast<void**>(&mix.halt_music)},
    {"Mix_FreeMusic", reinterpret_cast<void**>(&mix.free_music)},
};

// Loads the mixer and finds its calls; false with the loader's reason.
bool load_mixer(const char** why) {
    void* library = dlopen(mixer_library, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        *why = dlerror();
        return false;
    }
    for (const mixer_symbol& symbol : mixer_symbols) {
        *symbol.slot = dlsym(library, symbol.name);
        if (!*symbol.slot) {
            *why = "the sound library lacks a call it should have";
            return false;
        }
    }
    return true;
}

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

// Loads the mixer and opens it on the sound device; null, or the reason it
// cannot.
const char* open_mixer() {
    const char* why = "";
    if (!load_mixer(&why)) return why;
    if (mix.init_subsystem(SDL_INIT_AUDIO) != 0) return mix.get_error();
    if (mix.open_audio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
        why = mix.get_error();
        mix.quit_subsystem(SDL_INIT_AUDIO);
        return why;
    }
    mix.allocate_channels(1);
    mix.hook_music_finished(on_music_finished);
    return nullptr;
}

} // namespace

bool audio_open(const char** why) {
    if (open_state == 0) {
        const char* reason = open_mixer();
        open_state = reason ? -1 : 1;
        if (reason) failure = reason;
    }
    if (open_state < 0 && why) *why = failure;
    return open_state > 0;
}

bool sound_play_file(const char* path) {
    if (open_state <= 0) return false;
    mix.halt_channel(0);
    if (sound_chunk) mix.free_chunk(sound_chunk);
    sound_chunk = mix.load_wav(path);
    return sound_chunk && mix.play_channel(0, sound_chunk, 0) == 0;
}

bool music_open(const char* path) {
    if (open_state <= 0) return false;
    music_close();
    music = mix.load_music(path);
    return music != nullptr;
}

bool music_play(void (*finished)(void*), void* data) {
    if (!music) return false;
    finished_routine = finished;
    finished_data = data;
    music_generation++;
    music_stopping = false;
    if (mix.playing_music()) return true;
    return mix.play_music(music, 1) == 0;
}

bool music_seek_start() {
    if (!music) return false;
    if (!mix.playing_music()) return true; // the next play starts from the beginning
    mix.rewind_music();
    return true;
}

void music_stop() {
    if (!music) return;
    music_stopping = true;
    music_generation++;
    mix.halt_music();
}

void music_close() {
    if (!music) return;
    music_stop();
    mix.free_music(music);
    music = nullptr;
    finished_routine = nullptr;
}
