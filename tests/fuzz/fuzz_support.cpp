#include "fuzz/fuzz_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "foundation/format.h"
#include "foundation/memory.h"
#include "foundation/term.h"
#include "world/cave_grid.h"

namespace {

void ignore_text(const char*) {}

char waited_key = 27;

int key_at_each_wait(int code, int) {
    if (code == hook_event) term_push_key(waited_key);
    return 0;
}

int draws_nothing(int, int, int) { return 0; }
int writes_nothing(int, int, int, uint8_t, const char*) { return 0; }
int moves_nothing(int, int) { return 0; }

[[noreturn]] void quit_is_a_crash(const char* text) {
    std::fprintf(stderr, "a reader quit: %s\n", text ? text : "(no text)");
    std::abort();
}

std::string scratch;

void remove_scratch() {
    std::error_code ignored;
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
}

} // namespace

void fuzz_quiet_hooks() {
    log_hook = ignore_text;
    quit_hook = quit_is_a_crash;
    core_hook = quit_is_a_crash;
}

std::string fuzz_path(const char* name) {
    if (scratch.empty()) {
        struct stat st;
        std::string base = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode)
                               ? "/dev/shm"
                               : std::filesystem::temp_directory_path().string();
        scratch = base + "/qv-fuzz-" + std::to_string(getpid());
        std::filesystem::create_directories(scratch);
        std::atexit(remove_scratch);
    }
    return scratch + "/" + name;
}

char* fuzz_folder(const char* name) {
    static std::deque<std::string> folders;
    folders.push_back(fuzz_path(name));
    std::filesystem::create_directories(folders.back());
    return folders.back().data();
}

bool fuzz_write_file(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size; // an empty input may come without bytes
    return std::fclose(f) == 0 && ok;
}

void fuzz_each_line(const uint8_t* data, size_t size, void (*line_fn)(char* line)) {
    const uint8_t* end = data + size;
    for (const uint8_t* line = data; line < end;) {
        const uint8_t* feed = static_cast<const uint8_t*>(std::memchr(line, '\n', size_t(end - line)));
        if (!feed) feed = end;
        char buffer[1024];
        size_t n = std::min<size_t>(size_t(feed - line), sizeof buffer - 1);
        std::memcpy(buffer, line, n);
        buffer[n] = '\0';
        // A zero byte ends the line early, as it would for the reader.
        line_fn(buffer);
        line = feed + 1;
    }
}

void fuzz_small_tables() {
    static bool made = false;
    if (made) return;
    made = true;
    feature_info_count = kind_info_count = race_info_count = fuzz_table_count;
    artifact_info_count = ego_info_count = vault_info_count = fuzz_table_count;
    quest_count = 8;
    feature_info_array = allocate_records<feature_info>(fuzz_table_count);
    kind_info_array = allocate_records<kind_info>(fuzz_table_count);
    race_info_array = allocate_records<race_info>(fuzz_table_count);
    artifact_info_array = allocate_records<artifact_info>(fuzz_table_count);
    ego_info_array = allocate_records<ego_info>(fuzz_table_count);
    quest_list = allocate_records<quest_record>(quest_count);
    for (grid_cell*& row : cave_rows) row = allocate_records<grid_cell>(cave_column_count);
}

void fuzz_silent_terminal(term_record* t, char key) {
    waited_key = key;
    term_prepare(t, 80, 24, 64);
    term_hook_set hooks{};
    hooks.general_hook = key_at_each_wait;
    hooks.wipe_hook = draws_nothing;
    hooks.text_hook = writes_nothing;
    hooks.cursor_hook = moves_nothing;
    term_install_hooks(t, hooks);
    term_make_current(t);
}
