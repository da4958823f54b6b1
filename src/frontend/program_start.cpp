#include "frontend/program_start.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/paths.h"
#include "data/pref_file.h"
#include "data/startup.h"
#include "foundation/colour_codes.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/sjis.h"
#include "foundation/start_trace.h"
#include "foundation/term.h"
#include "frontend/game_windows.h"
#include "frontend/key_input.h"
#include "frontend/movie_files.h"
#include "frontend/relay.h"
#include "frontend/sound.h"
#include "frontend/tiles.h"
#include "frontend/window_settings.h"
#include "game/game_state.h"
#include "foundation/shared_flags.h"
#include "game/play_session.h"
#include "game/signal_handlers.h"
#include "persist/character_save.h"
#include "persist/play_record.h"
#include "persist/save_state.h"
#include "player/player_record.h"
#include "foundation/options.h"
#include "platform/events.h"
#include "platform/keyboard.h"
#include "platform/message_box.h"
#include "platform/program_path.h"
#include "platform/text_convert.h"
#include "world/field_of_view.h"
#include "world/light_areas.h"

uint8_t initialisation_done = 0;
uint8_t game_started = 0;

char* graf_dir = nullptr;
char* sound_dir = nullptr;
char* music_dir = nullptr;
char* xtra_help_dir = nullptr;

const char* const idle_prompt = "[ファイル] メニューの [新規] または [開く] を選択してください。";

namespace {

constexpr const char* warning_caption = "警告！";
constexpr const char* error_caption = "エラー！";
constexpr const char* missing_directory = "必要なディレクトリ[%s]が見あたりません。";
constexpr const char* missing_file = "必要なファイル[%s]が見あたりません。";
constexpr const char* save_name_too_long =
    "セーブファイル[%s]は名前が長すぎます(%ldバイト)。セーブのたびに名前に「.new」を付けた写しを作るので、"
    "この名前ではセーブできません(名前は%ldバイトまで)。";

// Every file the game names under lib must fit its 1024-byte paths, and the
// settings file beside the program too: the folder is kept well below that.
constexpr size_t program_folder_limit = 767;
constexpr const char* program_not_found = "プログラムの場所がわかりません。";
constexpr const char* program_folder_too_long =
    "プログラムのフォルダのパスが長すぎます(%dバイトまで): [%s]";

// Folders of the lib tree checked in this order (script is not).
char** const checked_folders[] = {
    &apex_dir, &bone_dir, &data_dir, &edit_dir, &file_dir, &help_dir,
    &info_dir, &pref_dir, &save_dir, &user_dir, &xtra_dir,
};

struct xtra_folder {
    char** dir;
    const char* name;
    bool checked;
};

constexpr xtra_folder xtra_folders[] = {
    {&graf_dir, "graf", true},
    {&sound_dir, "sound", true},
    {&music_dir, "music", true},
    {&xtra_help_dir, "help", false},
};

// A fatal text also goes to standard error, where a player who started the
// game from a terminal, and the tests, can read it.
void report_on_stderr(const char* caption, const char* text) {
    std::fprintf(stderr, "%s: %s %s\n", program_name ? program_name : "quorvelinth",
                 sjis_to_utf8(caption).c_str(), sjis_to_utf8(text).c_str());
}

void set_dir(char** dir, const char* path) {
    if (*dir) free_string(*dir);
    *dir = duplicate_string(path);
}

// Only one shutdown runs, even when a step of it asks to quit again.
bool shutting_down = false;

} // namespace

bool directory_exists(const char* path) {
    if (!path || !path[0]) return false;
    std::string p = path;
    if (p.size() > 1 && p.back() == '/') p.pop_back();
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void require_file(const char* path) {
    struct stat st;
    if (!path || stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        quit_formatted(missing_file, path_for_display(path).text);
}

void require_save_file(const char* path) {
    require_file(path);
    long longest_name = 0;
    if (save_copies_fit(path, &longest_name)) return;
    const char* slash = std::strrchr(path, '/');
    const long length = static_cast<long>(std::strlen(slash ? slash + 1 : path));
    quit_formatted(save_name_too_long, path_for_display(path).text, length, longest_name);
}

void set_up_lib_paths(const char* program) {
    // Without the program's own place there is no lib tree to trust: the
    // current folder's would be another game's, or none.
    const char* slash = program ? std::strrchr(program, '/') : nullptr;
    if (!slash) quit_with_message(program_not_found);
    const size_t dir_length = size_t(slash - program) + 1;
    if (dir_length > program_folder_limit || std::strlen(program) + 5 > sizeof settings_file_path)
        quit_formatted(program_folder_too_long, int(program_folder_limit), path_for_display(program).text);

    make_settings_file_path(program);
    std::string lib(program, dir_length);
    lib += "lib/";
    if (!directory_exists(lib.c_str())) quit_formatted(missing_directory, path_for_display(lib.c_str()).text);

    init_directory_paths(lib.c_str());
    for (char** dir : checked_folders)
        if (!directory_exists(*dir)) quit_formatted(missing_directory, path_for_display(*dir).text);

    char path[1024];
    join_path(path, sizeof path, file_dir, "news_j.txt");
    require_file(path);

    for (const xtra_folder& folder : xtra_folders) {
        join_path(path, sizeof path, xtra_dir, folder.name);
        set_dir(folder.dir, path);
        if (folder.checked && !directory_exists(path))
            quit_formatted(missing_directory, path_for_display(path).text);
    }
}

void early_warning_box(const char* text) {
    if (text) message_box_show(nullptr, warning_caption, text);
}

void warn_box_over_main_window(const char* text) {
    if (text) message_box_show(front_end_windows[0].window, warning_caption, text);
}

void early_error_exit(const char* text) {
    if (text) {
        report_on_stderr(error_caption, text);
        message_box_show(nullptr, error_caption, text);
    }
    std::exit(text ? 1 : 0);
}

void shut_down_front_end(const char* text) {
    if (shutting_down) std::_Exit(text ? 1 : 0);
    shutting_down = true;
    if (text) {
        report_on_stderr(error_caption, text);
        message_box_show(front_end_windows[0].window, error_caption, text);
    }
    save_settings();
    if (sound_active) stop_music();
    destroy_game_windows();
    if (wallpaper_bitmap) {
        pattern_destroy(wallpaper_bitmap);
        wallpaper_bitmap = nullptr;
    }
    std::exit(text ? 1 : 0);
}

void handle_close_request() {
    if (game_started && game_under_way) {
        if (!awaiting_command_key && !awaiting_command) {
            log_message("キー入力待ちのときにセーブすることは出来ません。");
            return;
        }
        message_on_top_line = 0;
        redraw_light_grids();
        clear_view_and_redraw();
        clear_monster_lit_marks();
        // The save-and-quit command is read next.
        if (current_term) term_push_key_front(char(0xFC));
        return;
    }
    quit_with_message(nullptr);
}

void handle_session_end() {
    if (game_started && game_under_way) {
        const uint8_t was_dead = dead_flag;
        char cause[died_from_size];
        std::memcpy(cause, died_from, sizeof cause);
        if (player.hp < 0) dead_flag = 0;
        message_on_top_line = 0;
        emergency_save_flag = 1;
        set_died_from("(緊急セーブ)", false);
        if (!save_character()) {
            // Ending now would lose the game: it goes on as it was, and the
            // player says whether to quit without it.
            dead_flag = was_dead;
            emergency_save_flag = 0;
            std::memcpy(died_from, cause, sizeof cause);
            log_message("セーブに失敗したので、ゲームを終了しません。");
            return;
        }
        if (take_notes) log_session_event(3);
    }
    quit_with_message(nullptr);
}

namespace {

// A watch or a broadcast that cannot connect says so before the program
// ends: the reason is on standard output, and a box tells the player.
constexpr const char* connect_failed = "connect fail";

void watch_broadcast(const char* settings) {
    relay_watching = 1;
    if (open_relay_connection(settings) < 0) {
        relay_watching = 0;
        log_message(connect_failed);
    } else {
        run_game_session(0);
    }
    quit_with_message(nullptr);
}

void broadcast_this_game(const char* settings) {
    relay_broadcasting = 1;
    if (open_relay_connection(settings) < 0) {
        relay_broadcasting = 0;
        log_message(connect_failed);
        std::exit(0);
    }
    if (!current_term) return;
    term_erase_cells(0, 0, 255);
    term_put_string_at(0, 0, -1, colour_white, "connect");
    term_refresh();
}

} // namespace

void interpret_command_line(const char* command_line) {
    if (!command_line || !command_line[0]) return;
    const char* c = command_line;
    char letter = c[0] == '-' && c[1] ? char(c[1] | 0x20) : 0;
    if ((letter == 'c' || letter == 'p' || letter == 'x') && c[2]) {
        const char* argument = c + 2;
        switch (letter) {
        // Arguments come from the desktop in its own encoding, as paths do.
        case 'c':
            watch_broadcast(argument);
            return;
        case 'p':
            broadcast_this_game(argument);
            return;
        default: {
            char path[1024];
            movie_path_for_name(argument, path, sizeof path);
            if (open_movie_for_playback(path)) run_game_session(0);
            quit_with_message(nullptr);
        }
        }
    }
    // Anything else names a save file, which must exist. Its bytes are the
    // desktop's and are copied as they are.
    require_save_file(command_line);
    if (std::snprintf(savefile_path, savefile_path_size, "%s", command_line) >= savefile_path_size)
        quit_formatted(missing_file, path_for_display(command_line).text);
    game_started = 1;
    if (current_term) term_refresh();
    run_game_session(0);
}

void start_front_end(const char* program, const char* command_line) {
    log_hook = early_warning_box;
    quit_hook = early_error_exit;
    core_hook = early_error_exit;

    set_up_lib_paths(program);
    note_start_step("lib paths");
    fill_key_flag_tables();
    // Every display here is true colour: no sixteen-colour or palette modes.
    sixteen_colour_display = 0;
    palette_display = 0;
    init_window_colours();
    create_game_windows();
    note_start_step("windows made");

    load_wallpaper();

    log_hook = warn_box_over_main_window;
    quit_hook = shut_down_front_end;
    core_hook = shut_down_front_end;
    main_window_close_action = handle_close_request;
    main_window_session_end_action = handle_session_end;

    system_name = "win";
    keyboard_name = keyboard_is_japanese() ? "JAPAN" : "0";
    install_signal_handlers();

    term_make_current(window_terms[0]);
    init_game_data();
    initialisation_done = 1;
    note_start_step("game data");

    interpret_command_line(command_line);

    apply_sound_setting();
    play_music_event(11);
    note_start_step("sound");

    term_make_current(window_terms[0]);
    term_erase_cells(8, 23, 255);
    term_put_string_at(8, 23, -1, colour_white, idle_prompt);
    term_refresh();
    note_start_step("prompt drawn");
    if (prompt_stamp_wanted())
        window_after_next_frame(front_end_windows[0].window, [](void*) { report_prompt_shown(); }, nullptr);
}

void run_idle_loop() {
    for (;;) events_process_one(true);
}

int front_end_main(int argc, char** argv) {
    note_start_step("main");
    const char* base = argc > 0 && argv[0] ? std::strrchr(argv[0], '/') : nullptr;
    program_name = base ? base + 1 : (argc > 0 && argv[0] ? argv[0] : "quorvelinth");
    if (!platform_open(&argc, &argv)) {
        std::fprintf(stderr, "%s: cannot open the display (is DISPLAY set?)\n", program_name);
        return 1;
    }
    note_start_step("toolkit open");

    // Empty when the desktop cannot tell: start-up then stops with a report.
    std::string program;
    program_path(program);

    // Windows hands the program one command line: the arguments joined by blanks.
    std::string command_line;
    for (int i = 1; i < argc; i++) {
        if (i > 1) command_line += ' ';
        command_line += argv[i];
    }
    start_front_end(program.c_str(), command_line.c_str());
    run_idle_loop();
}
