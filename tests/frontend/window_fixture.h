// The game windows on the headless backend, as the front-end tests use them: a
// settings file name of the test's own (nothing written there yet), warnings of
// the log hook kept in front_end_log, and afterwards the windows destroyed and
// every front-end setting back at the value it had before the test.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/gamma.h"
#include "foundation/term.h"
#include "frontend/game_windows.h"
#include "frontend/sound.h"
#include "frontend/tiles.h"
#include "frontend/window_settings.h"
#include "platform/headless/headless_platform.h"
#include "platform/profile_file.h"
#include "support/saved_globals.h"

// The texts the log hook was given, in order.
inline std::vector<std::string> front_end_log;
inline void capture_front_end_log(const char* text) { front_end_log.push_back(text ? text : ""); }

// A fresh temporary file name for the settings file; the file does not exist.
inline void use_fresh_settings_file() {
    char name[] = "/tmp/qv_settings_XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    std::remove(name);
    std::strcpy(settings_file_path, name);
}

class FrontEndWindows : public ::testing::Test {
protected:
    front_end_window& main = front_end_windows[0];
    std::vector<std::string>& logged = front_end_log;
    // Every front-end setting a test may change, back at its start value afterwards.
    saved_globals settings{log_hook, big_tile_mode, big_tile_pending, graphics_wanted,
                           graphics_mode, masked_tiles, sound_wanted, sound_active,
                           wallpaper_setting, wallpaper_path, wallpaper_bitmap, gamma_setting};

    void SetUp() override {
        use_fresh_settings_file();
        headless_reset();
        logged.clear();
        log_hook = capture_front_end_log;
        init_window_colours();
    }
    void TearDown() override {
        destroy_game_windows();
        std::remove(settings_file_path);
        pattern_destroy(wallpaper_bitmap);
    }
    // Writes a number into the settings file before the windows are made.
    void setting(const char* section, const char* key, int value) {
        profile_write_int(settings_file_path, section, key, value);
    }
    // Makes the eight windows from the settings file, the main terminal current,
    // with no drawing recorded yet.
    void make() {
        create_game_windows();
        term_make_current(&main.terminal);
        headless_draws.clear();
    }
    std::string last_log() const { return logged.empty() ? "" : logged.back(); }
};
