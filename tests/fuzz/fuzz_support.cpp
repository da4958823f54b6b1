/*
 * Gives the fuzz targets a quiet, repeatable game around the reader they test. Hooks are replaced
 * once before the first input, so that messages vanish and a quit counts as a crash; input can be
 * handed on as a scratch file or line by line. The small tables are allocated once and zeroed
 * between inputs, which keeps one input from changing the result of the next. What a reader did
 * can be collected as text in one shared buffer, if fuzz_outcomes_kept is set.
 */
#include "fuzz/fuzz_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/info_records.h"
#include "data/maxima.h"
#include "data/pref_file.h"
#include "data/quests.h"
#include "data/towns.h"
#include "foundation/command_reader.h"
#include "foundation/format.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/sjis.h"
#include "foundation/term.h"
#include "screens/option_table.h"
#include "world/cave_grid.h"
#include "world/wilderness.h"

namespace {

void ignore_text(const char*) {}

char waited_key = 27;

// Answers a wait for an event by pushing the key, so a reader that asks the player something goes
// on instead of hanging the run.
int key_at_each_wait(int code, int) {
    if (code == hook_event) term_push_key(waited_key);
    return 0;
}

int draws_nothing(int, int, int) { return 0; }
int writes_nothing(int, int, int, uint8_t, const char*) { return 0; }
int moves_nothing(int, int) { return 0; }

// Serves as both quit and core hook. A reader has to refuse bad input and return, so ending the
// program is made an abort, which the fuzzer records.
[[noreturn]] void quit_is_a_crash(const char* text) {
    std::fprintf(stderr, "a reader quit: %s\n", text ? text : "(no text)");
    std::abort();
}

std::string scratch;

char outcome[4096];
size_t outcome_used = 0;

constexpr uint16_t fuzz_quest_count = 8;

// Runs before the tables are allocated and again before they are cleared, as both steps take the
// quest table's size from quest_count, which must match what was allocated.
void set_small_table_counts() {
    feature_info_count = kind_info_count = race_info_count = fuzz_table_count;
    artifact_info_count = ego_info_count = vault_info_count = fuzz_table_count;
    quest_count = fuzz_quest_count;
}

template <class T>
void clear_records(T* records, size_t count) {
    if (records) std::memset(static_cast<void*>(records), 0, sizeof(T) * count);
}

// The error_code form does not throw for a file that cannot be removed, which at exit would end
// the program with a crash.
void remove_scratch() {
    std::error_code ignored;
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
}

} // namespace

void fuzz_quiet_hooks() {
    log_hook = ignore_text;
    quit_hook = quit_is_a_crash;
    core_hook = quit_is_a_crash;
    // What is set up on first use (the text converter, the shared format
    // buffer grown past any message a reader makes) is set up before the
    // first input, which then takes no other way than the ones after it.
    char converted[8];
    utf8_to_sjis("a", converted, sizeof converted);
    // A width of 8000 on an empty text makes 8000 blanks, which is what grows the shared buffer.
    format_shared("%*s", 8000, "");
}

std::string fuzz_path(const char* name) {
    if (scratch.empty()) {
        struct stat st;
        std::string base = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode)
                               ? "/dev/shm"
                               : std::filesystem::temp_directory_path().string();
        // The process number keeps fuzzers running side by side out of one another's files.
        scratch = base + "/qv-fuzz-" + std::to_string(getpid());
        std::filesystem::create_directories(scratch);
        std::atexit(remove_scratch);
    }
    return scratch + "/" + name;
}

char* fuzz_folder(const char* name) {
    static std::deque<std::string> folders;
    // A deque does not move its elements when it grows, so pointers handed out by earlier calls
    // stay valid until the program ends.
    folders.push_back(fuzz_path(name));
    std::filesystem::create_directories(folders.back());
    return folders.back().data();
}

bool fuzz_write_file(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size; // an empty input may come without bytes
    // The close comes first in the test so that it happens even after a short write. It can fail
    // too, when buffered bytes do not reach the file.
    return std::fclose(f) == 0 && ok;
}

// Hands on a fresh, writable copy of each line without its line feed, so line_fn may change it.
// "a\n\nb" gives "a", "" and "b". Of a line longer than 1023 bytes the rest is dropped, not passed
// on as another line.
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
    set_small_table_counts();
    feature_info_array = allocate_records<feature_info>(fuzz_table_count);
    kind_info_array = allocate_records<kind_info>(fuzz_table_count);
    race_info_array = allocate_records<race_info>(fuzz_table_count);
    artifact_info_array = allocate_records<artifact_info>(fuzz_table_count);
    ego_info_array = allocate_records<ego_info>(fuzz_table_count);
    quest_list = allocate_records<quest_record>(quest_count);
    for (grid_cell*& row : cave_rows) row = allocate_records<grid_cell>(cave_column_count);
}

// Zeroes the records in place and keeps the allocations. The counts are set again first, since an
// input may have changed them.
void fuzz_clear_small_tables() {
    set_small_table_counts();
    clear_records(feature_info_array, fuzz_table_count);
    clear_records(kind_info_array, fuzz_table_count);
    clear_records(race_info_array, fuzz_table_count);
    clear_records(artifact_info_array, fuzz_table_count);
    clear_records(ego_info_array, fuzz_table_count);
    clear_records(quest_list, quest_count);
    for (grid_cell* row : cave_rows) clear_records(row, cave_column_count);
    // No lists are made here: a size a map file set goes back to none.
    object_list_capacity = monster_list_capacity = 0;
}

fuzz_fresh_preferences::fuzz_fresh_preferences() {
    for (const option_entry* row = option_table; row->variable; ++row) set_option_value(row, row->default_value);
    clear_message_log();
    // An empty action line: the action, or the refusal, of an earlier input's
    // "A:" line is not kept for this one's keymaps and macros.
    char no_action[] = "A:";
    apply_pref_line(no_action);
}

bool fuzz_outcomes_kept = false;

void fuzz_note(const char* format, ...) {
    if (!fuzz_outcomes_kept || outcome_used + 1 >= sizeof outcome) return;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(outcome + outcome_used, sizeof outcome - outcome_used, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have had, so the sum is capped. With 4000
    // bytes used, a note of 200 writes 95 and would give 4200; it is held at 4095, and later notes
    // are then dropped.
    if (n > 0) outcome_used = std::min(sizeof outcome - 1, outcome_used + size_t(n));
}

void fuzz_note_preferences() {
    if (!fuzz_outcomes_kept) return;
    int keymaps = 0;
    for (const auto& keyset : keymap_tables)
        for (const char* action : keyset) keymaps += action != nullptr;
    fuzz_note(" | %d macros, %d triggers, %d keymaps, %d strings, %d rules", macro_count, trigger_count, keymaps,
              string_table_count, pickup_rule_count);
}

void fuzz_note_level() {
    if (!fuzz_outcomes_kept) return;
    // A 32-bit FNV-1a hash over the raw record bytes, padding included, so equal inputs give equal
    // digests only if the tables were zeroed before them.
    uint32_t digest = 2166136261u;
    auto add = [&digest](const void* bytes, size_t size) {
        for (size_t i = 0; i < size; ++i) digest = (digest ^ static_cast<const uint8_t*>(bytes)[i]) * 16777619u;
    };
    for (const grid_cell* row : cave_rows)
        if (row) add(row, sizeof(grid_cell) * cave_column_count);
    if (feature_info_array) add(feature_info_array, sizeof(feature_info) * fuzz_table_count);
    if (kind_info_array) add(kind_info_array, sizeof(kind_info) * fuzz_table_count);
    if (race_info_array) add(race_info_array, sizeof(race_info) * fuzz_table_count);
    if (artifact_info_array) add(artifact_info_array, sizeof(artifact_info) * fuzz_table_count);
    if (quest_list) add(quest_list, sizeof(quest_record) * quest_count);
    // The map pointer is tested in the loop condition, so without a wilderness no row is touched.
    for (int y = 0; wilderness_map && y < wilderness_height; ++y)
        add(wilderness_map[y], sizeof(wilderness_cell) * size_t(wilderness_width));
    if (town_list) add(town_list, sizeof(town_record) * town_count);
    fuzz_note(" | level %08x", digest);
}

const char* fuzz_outcome() { return outcome; }

// Both resets are needed: the count so that the next note starts at the front, the zero byte so
// that an input without notes reads as empty.
void fuzz_clear_outcome() {
    outcome_used = 0;
    outcome[0] = '\0';
}

// The key is kept in one variable for the whole program, so a second call changes the answer for a
// terminal set up earlier as well.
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
