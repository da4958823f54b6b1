// The score file's reader: the input is the file. Every record is decoded,
// the place of a new entry found, the entry inserted (which rewrites the
// file from the readable records), and the listings drawn over a terminal
// without hooks, whose key waits read ESC. What the insertion leaves must be
// readable again, whole records in the order of their points.
#include <cstring>
#include <string>

#include "foundation/paths.h"
#include "foundation/term.h"
#include "fuzz/fuzz_support.h"
#include "persist/score_file.h"
#include "player/player_record.h"

namespace {

std::string path;
term_record terminal;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    apex_dir = fuzz_folder("apex");
    path = std::string(apex_dir) + "/scores.raw";
    fuzz_silent_terminal(&terminal, 27);
    std::strcpy(player_name, "ファズ");
    player.level = player.max_level = 5;
    player.max_exp = 1234;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz_write_file(path, data, size)) return 0;
    for (size_t offset = 0; offset + score_record_size <= size; offset += score_record_size) {
        score_record record;
        decode_score_record(data + offset, static_cast<long>(offset), &record);
    }
    if (!open_score_file(true)) return 0;
    score_record entry;
    build_score_record(&entry, "12/27/26", "ファズ");
    const int slot = score_slot_for(entry);
    if (slot < -1 || slot >= score_record_limit) __builtin_trap();
    const int place = score_insert(entry);
    if (place >= 0 && place != slot) __builtin_trap();
    show_score_pages(0, 100, place, nullptr);
    show_rank_preview();
    close_score_file();
    show_top_scores_brief();
    show_best_of_all_races();
    return 0;
}
