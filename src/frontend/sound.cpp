/*
 * Turns a numbered game event or piece of music into a file played through the audio layer. The
 * two configuration files fill tables of up to eight file names per number; a request picks one at
 * random, joins it to its folder and hands over the path. apply_sound_setting opens the device,
 * loads the tables and sets sound_active, and while that is 0 the play functions return at once.
 * Music loops because its end calls back into restart_music, which starts it again as long as
 * playing_music is not 0.
 */
#include "frontend/sound.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/memory.h"
#include "foundation/random.h"
#include "frontend/program_start.h"
#include "platform/audio.h"
#include "platform/profile_file.h"
#include "platform/text_convert.h"


uint8_t sound_wanted = 0;
uint8_t sound_config_loaded = 0;
int playing_music = 0;

// The position is the event number and the text is the key looked up in sound.cfg, so an entry
// inserted in the middle renumbers those after it. The longest, breathe_disenchant, has 18
// characters and fills its slot with the zero.
const char sound_names[sound_name_count][19] = {
    "", "hit", "miss", "flee", "drop", "kill", "level", "death", "study", "teleport", "shoot", "quaff",
    "zap_rod", "walk", "tpother", "hitwall", "eat", "store1", "store2", "store3", "store4", "dig",
    "opendoor", "shutdoor", "tplevel", "bell", "nothing_to_open", "lockpick_fail", "stairs_down",
    "hitpoint_warn", "act_artifact", "use_staff", "destroy", "mon_hit", "mon_touch", "mon_punch",
    "mon_kick", "mon_claw", "mon_bite", "mon_sting", "mon_butt", "mon_crush", "mon_engulf", "mon_crawl",
    "mon_drool", "mon_spit", "mon_gaze", "mon_wail", "mon_spore", "mon_beg", "mon_insult", "mon_moan",
    "recover", "blind", "confused", "poisoned", "afraid", "paralyzed", "drugged", "speed", "slow",
    "shield", "blessed", "hero", "berserk", "prot_evil", "invuln", "see_invis", "infrared", "res_acid",
    "res_elec", "res_fire", "res_cold", "res_pois", "stun", "cut", "stairs_up", "store_enter",
    "store_leave", "store_home", "money1", "money2", "money3", "shoot_hit", "store5", "lockpick",
    "disarm", "identify_bad", "identify_ego", "identify_art", "breathe_elements", "breathe_frost",
    "breathe_elec", "breathe_acid", "breathe_gas", "breathe_fire", "breathe_confusion",
    "breathe_disenchant", "breathe_chaos", "breathe_shards", "breathe_sound", "breathe_light",
    "breathe_dark", "breathe_nether", "breathe_nexus", "breathe_time", "breathe_inertia",
    "breathe_gravity", "breathe_plasma", "breathe_force", "summon_monster", "summon_angel",
    "summon_undead", "summon_animal", "summon_spider", "summon_hound", "summon_hydra", "summon_demon",
    "summon_dragon", "summon_gr_undead", "summon_gr_dragon", "summon_gr_demon", "summon_wraiths",
    "summon_unique", "wield", "cursed", "pseudo_id", "hungry", "notice", "ambient_day", "ambient_nite",
    "ambient_dng1", "ambient_dng2", "ambient_dng3", "ambient_dng4", "ambient_dng5", "mon_create_trap",
    "mon_shriek", "mon_cast_fear", "hit_good", "hit_great", "hit_superb", "hit_hi_great",
    "hit_hi_superb", "cast_spell", "pray_prayer", "kill_unique", "kill_king", "drain_stat", "multiply",
};

const char music_names[music_name_count][19] = {
    "", "town", "store", "building", "dungeon", "abyss", "quest", "zairos", "gorzath", "winner", "dead", "title",
};

char* sound_files[sound_name_count][sound_files_per_name];
char* music_files[music_name_count][sound_files_per_name];

namespace {

constexpr int value_size = 1024;

// "Sound" once the device could not be opened, so that it is said only once.
bool device_missing_told = false;

// A name from a configuration file stays inside its folder: relative, with no
// ".." step and no control bytes.
bool name_stays_inside(const char* name) {
    if (!name[0] || name[0] == '/') return false;
    // The cast matters where char is signed: a byte such as 0x83 in a double-byte name would
    // otherwise be negative, count as less than 0x20 and have the name refused.
    for (const char* p = name; *p; p++)
        if (uint8_t(*p) < 0x20) return false;
    for (const char* p = name; *p;) {
        const char* end = std::strchr(p, '/');
        const size_t n = end ? size_t(end - p) : std::strlen(p);
        // A step of exactly two dots is refused, the last one included: "a/../b" and "a/.." fail,
        // while "..a" has a length of 3 and passes.
        if (n == 2 && p[0] == '.' && p[1] == '.') return false;
        if (!end) break;
        p = end + 1;
    }
    return true;
}

bool is_regular_file(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// Cuts value at white space into at most max words, in place.
int split_words(char* value, char** words, int max) {
    // The words are not copied: each points into value, which must outlive them. " a.wav  b.wav"
    // gives 2 words, and a blank value gives 0.
    int n = 0;
    char* p = value;
    while (n < max) {
        while (*p == ' ' || *p == '\t') p++;
        if (!*p) break;
        words[n++] = p;
        while (*p && *p != ' ' && *p != '\t') p++;
        // At the end of the string p stays on the zero, so that the next round stops there instead
        // of running past it.
        if (*p) *p++ = '\0';
    }
    return n;
}

void read_config(const char* dir, const char* file, const char* section, const char (*names)[19], int count,
                 char* (*files)[sound_files_per_name]) {
    if (!dir) return;
    char cfg[1024], path[1024], value[value_size];
    if (join_path(cfg, sizeof cfg, dir, file) != 0) return;
    // Number 0 has an empty name and is no key, so its row stays null.
    for (int i = 1; i < count; i++) {
        profile_read_string(cfg, section, names[i], "", value, value_size);
        char* words[sound_files_per_name];
        const int n = split_words(value, words, sound_files_per_name);
        for (int j = 0; j < n; j++) {
            if (!name_stays_inside(words[j])) continue;
            if (join_path(path, sizeof path, dir, words[j]) != 0 || !is_regular_file(path)) continue;
            free_string(files[i][j]);
            files[i][j] = duplicate_string(words[j]);
        }
    }
}

// The sound pick's own draws: the quick generator, put back as it was, so
// that neither the saved sequence nor a seeded one of the game is disturbed.
uint32_t pick_below(int n) {
    const uint8_t mode = lcg_mode;
    const uint32_t state = lcg_state;
    // Seeded from the clock at the first pick and then carried from one pick to the next, so the
    // picks form a sequence of their own.
    static uint32_t pick_state = uint32_t(std::time(nullptr));
    lcg_mode = 1;
    lcg_state = pick_state;
    const uint32_t r = random_below(n);
    pick_state = lcg_state;
    lcg_state = state;
    lcg_mode = mode;
    return r;
}

// One of the files before the first empty slot, at random; null for none.
const char* pick_file(char* const* slots) {
    int count = 0;
    while (count < sound_files_per_name && slots[count]) count++;
    if (count == 0) return nullptr;
    return slots[pick_below(count)];
}

void music_finished(void*) { restart_music(); }

} // namespace

void load_sound_config() { read_config(sound_dir, "sound.cfg", "Sound", sound_names, sound_name_count, sound_files); }

void load_music_config() { read_config(music_dir, "music.cfg", "Music", music_names, music_name_count, music_files); }

int play_sound_event(int n) {
    if (!sound_active || n < 1 || n >= sound_name_count) return 1;
    const char* name = pick_file(sound_files[n]);
    char path[1024];
    if (!name || !sound_dir || join_path(path, sizeof path, sound_dir, name) != 0) return 1;
    return sound_play_file(path) ? 0 : 1;
}

void stop_music() {
    if (playing_music) {
        music_stop();
        // Cleared so that a finish notice arriving later finds nothing to restart.
        playing_music = 0;
    }
    music_close();
}

int play_music_event(int n) {
    if (!sound_active || n < 0 || n >= music_name_count) return 1;
    if (n == playing_music) return 0;
    // The old music ends before a new file is looked for, so a number with no file brings silence
    // and returns 1.
    stop_music();
    if (n == 0) return 0;
    const char* name = pick_file(music_files[n]);
    char path[1024];
    if (!name || !music_dir || join_path(path, sizeof path, music_dir, name) != 0) return 1;
    // playing_music is 0 here after stop_music, so the same request made later tries to open the
    // file again.
    if (!music_open(path)) return 0;
    if (!music_play(music_finished, nullptr)) {
        music_close();
        return 1;
    }
    // Set only once the play request has succeeded; restart_music takes a non-zero value to mean
    // that there is music to rewind.
    playing_music = n;
    return 0;
}

void restart_music() {
    if (playing_music && music_seek_start()) music_play(music_finished, nullptr);
}

void apply_sound_setting() {
    if (sound_wanted == sound_active) return;
    if (sound_wanted) {
        const char* why = "";
        if (!audio_open(&why) && !device_missing_told) {
            // The game goes on without sound; the setting stays, for the next run.
            device_missing_told = true;
            std::fprintf(stderr, "%s: %s (%s)\n", program_name ? program_name : "quorvelinth",
                         sjis_to_utf8("効果音と音楽を鳴らす装置がないので、音なしで続けます。").c_str(), why);
        }
        // Switching off and on again keeps the tables; they are read here again only after
        // release_sound_config has cleared this flag.
        if (!sound_config_loaded) {
            load_sound_config();
            load_music_config();
            sound_config_loaded = 1;
        }
    } else {
        stop_music();
    }
    // Taken over even when the device did not open, so that the two agree and the next call
    // returns at the top instead of trying the device again.
    sound_active = sound_wanted;
}

void release_sound_config() {
    for (auto& row : sound_files)
        for (char*& f : row) {
            free_string(f);
            // pick_file takes null as the end of a row, and a later load frees what it finds here,
            // so no freed pointer may stay.
            f = nullptr;
        }
    for (auto& row : music_files)
        for (char*& f : row) {
            free_string(f);
            f = nullptr;
        }
    sound_config_loaded = 0;
    device_missing_told = false;
}
