/*
 * Picks random lines from text files and wraps the result in 『』; syllable and ring names are
 * romanised text that goes through transliterate_romanised_name first. Work stays in local buffers
 * until enclose_name writes the caller's.
 */
#include "objects/random_names.h"

#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/sjis.h"
#include "foundation/word_forms.h"

namespace {

constexpr int name_part_size = 80;

// The two parts of a name from sections 1 and 2 of a file, joined; a part
// the file cannot give stays empty.
void join_name_parts(const char* file_name, char* out, int out_size) {
    char part[name_part_size];
    // Both parts are appended, so the buffer must start as an empty string.
    out[0] = 0;
    if (pick_random_text_line(file_name, 1, part, sizeof part) == 0) append_text_bounded(out, part, out_size);
    if (pick_random_text_line(file_name, 2, part, sizeof part) == 0) append_text_bounded(out, part, out_size);
}

void enclose_name(char* out, int out_size, const char* name) { format_into(out, out_size, "『%s』", name); }

}  // namespace

void make_random_name_japanese(char* out, int out_size) {
    // Two parts of at most 79 bytes plus one terminator make 159, which fits in 160.
    char name[2 * name_part_size];
    join_name_parts("aname_j.txt", name, sizeof name);
    enclose_name(out, out_size, name);
}

void make_random_name_syllables(char* out, int out_size) {
    char romanised[2 * name_part_size];
    char name[2 * name_part_size];
    join_name_parts("sname.txt", romanised, sizeof romanised);
    transliterate_romanised_name(name, sizeof name, romanised);
    enclose_name(out, out_size, name);
}

void make_random_ring_name(char* out, int out_size) {
    char romanised[name_part_size];
    char name[2 * name_part_size];
    // The buffer starts uninitialised, so a failed pick empties it before it is read as a string.
    if (pick_random_text_line("nname.txt", 1, romanised, sizeof romanised) != 0) romanised[0] = 0;
    transliterate_romanised_name(name, sizeof name, romanised);
    enclose_name(out, out_size, name);
}
