// The whole shipped lib/ started up once per test program, the way the game
// starts: a copy of the tree in a folder of its own (start-up writes caches
// and the score file), the system name of the front end, a headless main
// terminal, and the message log kept so that every report of a bad line can
// be read back.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/pref_file.h"
#include "data/startup.h"
#include "foundation/message.h"
#include "foundation/paths.h"
#include "foundation/shared_flags.h"
#include "game/game_state.h"
#include "support/headless_term.h"
#include "support/temp_tree.h"

struct started_lib {
    temp_tree tree;
    std::string lib;
    std::vector<std::string> reports; // messages shown during start-up
    // The first flag word of every race as start-up left it: loads and
    // births mark their quests' races in it, and nothing takes the marks off.
    std::vector<uint32_t> race_flags1;
    headless_scope* screen = nullptr;
    // The screen as start-up left it (headless_screen), since the tests that
    // borrow the screen after draw over it.
    std::string screen_at_start;

    // The one start-up of this test program.
    static started_lib& get() {
        static started_lib instance;
        return instance;
    }

    // Messages shown since the last call (reports of map-file and
    // preference lines).
    std::vector<std::string> take_messages() {
        std::vector<std::string> out;
        for (int age = message_log_count() - 1; age >= 0; --age)
            out.push_back(message_text_by_age(age));
        clear_message_log();
        return out;
    }

private:
    started_lib() {
        namespace fs = std::filesystem;
        if (tree.root().empty()) return;
        lib = tree.copy("lib", QV_LIB_DIR);
        // Caches of an earlier run would hide the text files.
        for (const auto& entry : fs::directory_iterator(lib + "/data"))
            if (entry.path().extension() == ".raw") fs::remove(entry.path());
        init_directory_paths((lib + "/").c_str());
        system_name = "win";
        screen = new headless_scope(80, 24);
        game_under_way = 1;
        clear_message_log();
        init_game_data();
        reports = take_messages();
        for (int r = 0; r < race_info_count; ++r) race_flags1.push_back(race_info_array[r].flags1);
        screen_at_start = headless_screen(*screen);
    }
    ~started_lib() { delete screen; }
};
