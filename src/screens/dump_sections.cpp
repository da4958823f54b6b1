/*
 * Keeps one marked block per dump in a text file by writing a new version of that file.
 * open_dump_section stores the mark, starts the rewrite and has remove_dump_section copy the old
 * lines across without the old block; dump_section_print then adds text, and close_dump_section
 * writes the end line and finishes the rewrite. The mark, the rewrite and the line count are
 * shared by these calls, so one section is open at a time and the calls must come in that order.
 * The macro and keymap dumps at the end follow the same path.
 */
#include "screens/dump_sections.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "foundation/command_reader.h"
#include "foundation/file_rewrite.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/key_text.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/paths.h"
#include "foundation/sjis.h"

namespace {

// Both formats are used for writing and for finding the old section again. If either changes,
// sections already in players' files are no longer recognised and stay there as ordinary lines.
constexpr const char* begin_line_format = "# vvvvvvv== %s ==vvvvvvv";
constexpr const char* end_line_format = "# ^^^^^^^== %s ==^^^^^^^";
constexpr const char* warning_first_begin = "# *警告!!* 以降の行は自動生成されたものです。\n";
constexpr const char* warning_first_end = "# *警告!!* 以上の行は自動生成されたものです。\n";
constexpr const char* warning_second = "# *警告!!* 後で自動的に削除されるので編集しないでください。\n";

// The one section being written.
char section_mark[128];
file_rewrite section_file{};
// Line feeds between the begin and end lines, the four warning lines included. A macro dump with
// one macro gives 2 + 3 (heading) + 3 (entry) + 2 = 10, so its end line finishes with " (10)".
int section_line_count = 0;

// A key text as written after "A:", "P:" and "C:": any 1024-byte key text
// fits, every byte taking at most four.
constexpr int printable_size = 8192;

// The line without its line feed and a carriage return before it.
size_t bare_length(const char* line, size_t length) {
    if (length > 0 && line[length - 1] == '\n') --length;
    if (length > 0 && line[length - 1] == '\r') --length;
    return length;
}

// Ignoring the line ending lets a begin line match in a file saved with carriage returns too.
bool equals_bare(const char* line, size_t length, const char* text) {
    const size_t n = bare_length(line, length);
    return n == std::strlen(text) && std::memcmp(line, text, n) == 0;
}

// The count of an end line that begins with prefix, -1 when it has none.
int end_line_count(const char* line, const char* prefix) {
    int count = -1;
    if (std::sscanf(line + std::strlen(prefix), " (%d)", &count) != 1) return -1;
    return count;
}

void report_cannot_open(const char* path) {
    show_message_fmt("%s を開くことができませんでした。", path_for_display(path).text);
    show_message(nullptr);
}

} // namespace

bool remove_dump_section(const char* path, FILE* out) {
    FILE* in = open_file_stream(path);
    // A missing file counts as success with nothing copied, so a first dump creates it; a file
    // that exists but does not open is a failure.
    if (!in) return access(path, F_OK) != 0;

    char begin_line[256], end_prefix[256];
    format_into(begin_line, sizeof begin_line, begin_line_format, section_mark);
    format_into(end_prefix, sizeof end_prefix, end_line_format, section_mark);
    const size_t prefix_length = std::strlen(end_prefix);

    char* line = nullptr;
    size_t capacity = 0;
    ssize_t length;
    bool inside = false;
    long after_begin = 0;
    int count = 0;
    // Starts as a line feed so that a file with no copied lines gets no blank line in front of the
    // section.
    char last_byte = '\n';
    for (;;) {
        length = read_whole_line(in, &line, &capacity);
        if (length < 0) {
            if (!inside) break;
            // A section never ended: its lines are kept, only the begin line goes.
            inside = false;
            // This ends, because after_begin lies past the begin line just dropped: a second
            // reading starts further on and can still find a later begin line.
            std::fseek(in, after_begin, SEEK_SET);
            continue;
        }
        if (!inside) {
            if (equals_bare(line, static_cast<size_t>(length), begin_line)) {
                inside = true;
                after_begin = std::ftell(in);
                count = 0;
            } else if (length > 0) {
                std::fwrite(line, 1, static_cast<size_t>(length), out);
                last_byte = line[length - 1];
            }
            continue;
        }
        // Only the prefix is compared, since the count follows it. Another begin line met inside a
        // section is counted like any other line.
        if (std::strncmp(line, end_prefix, prefix_length) != 0) {
            ++count;
            continue;
        }
        inside = false;
        // A count that does not match means the player edited the section.
        if (end_line_count(line, end_prefix) != count) std::fseek(in, after_begin, SEEK_SET);
    }
    std::free(line);
    // The error flag has to be read before the stream is closed.
    const bool read_well = !std::ferror(in);
    std::fclose(in);
    // A last line without its line feed would run into the new begin line.
    if (last_byte != '\n') std::fputc('\n', out);
    return read_well;
}

bool open_dump_section(const char* path, const char* mark) {
    // The mark must be set before remove_dump_section runs, which looks for the section by it.
    copy_text_bounded(section_mark, mark, sizeof section_mark);
    section_line_count = 0;
    // A section left open earlier is given up here, and its file is not replaced.
    if (section_file.stream) abandon_file_rewrite(&section_file);

    // A file the player made read-only is not replaced behind their back.
    if (access(path, F_OK) == 0 && access(path, W_OK) != 0) {
        report_cannot_open(path);
        return false;
    }
    if (!begin_file_rewrite(&section_file, path)) {
        show_message_fmt("一時ファイル %s を作成できませんでした。", path_for_display(section_file.temp_path).text);
        show_message(nullptr);
        return false;
    }
    if (!remove_dump_section(path, section_file.stream)) {
        abandon_file_rewrite(&section_file);
        report_cannot_open(path);
        return false;
    }
    // Written past dump_section_print on purpose: the begin line is not part of the count, the two
    // warnings after it are.
    std::fprintf(section_file.stream, begin_line_format, section_mark);
    std::fputc('\n', section_file.stream);
    dump_section_print("%s", warning_first_begin);
    dump_section_print("%s", warning_second);
    return true;
}

bool open_user_dump_section(const char* name, const char* mark) {
    char path[1024];
    if (!is_safe_relative_name(name) || join_path(path, sizeof path, user_dir, name) != 0) {
        report_cannot_open(name);
        return false;
    }
    return open_dump_section(path, mark);
}

int dump_section_print(const char* format, ...) {
    if (!section_file.stream) return 0;
    va_list args;
    va_start(args, format);
    // The shared buffer grows, so that no line is cut.
    const char* text = format_shared_va(format, args);
    va_end(args);
    const size_t length = std::strlen(text);
    for (const char* p = text; *p; ++p)
        if (*p == '\n') ++section_line_count;
    // The return value is the length of the formatted text, not what was written; a failed write
    // shows when close_dump_section finishes the rewrite.
    std::fwrite(text, 1, length, section_file.stream);
    return static_cast<int>(length);
}

bool close_dump_section() {
    if (!section_file.stream) return false;
    dump_section_print("%s", warning_first_end);
    dump_section_print("%s", warning_second);
    std::fprintf(section_file.stream, end_line_format, section_mark);
    std::fprintf(section_file.stream, " (%d)\n", section_line_count);
    if (finish_file_rewrite(&section_file)) return true;
    show_message_fmt("%s に書き込めませんでした。元のファイルはそのままです。",
                     path_for_display(section_file.path).text);
    show_message(nullptr);
    return false;
}

int dump_macros_to_file(const char* name) {
    if (!open_user_dump_section(name, "Macro Dump")) return -1;
    dump_section_print("\n# 自動マクロセーブ\n\n");
    static char text[printable_size];
    for (int i = 0; i < macro_count; ++i) {
        keys_to_printable(text, sizeof text, macro_actions[i]);
        // Key texts go in as arguments, so a percent sign in one is not taken as a format.
        dump_section_print("A:%s\n", text);
        keys_to_printable(text, sizeof text, macro_patterns[i]);
        dump_section_print("P:%s\n\n", text);
    }
    return close_dump_section() ? 0 : -1;
}

int dump_keymaps_to_file(const char* name) {
    if (!open_user_dump_section(name, "Keymap Dump")) return -1;
    dump_section_print("\n# 自動キー配置セーブ\n\n");
    const int keyset = active_keyset();
    static char text[printable_size];
    // Key 0 has no key text that would read back.
    for (int key = 1; key < 256; ++key) {
        const char* action = keymap_tables[keyset][key];
        if (!action) continue;
        keys_to_printable(text, sizeof text, action);
        dump_section_print("A:%s\n", text);
        // keys_to_printable takes a string, so the key becomes a text of one byte.
        const char one[2] = {static_cast<char>(key), '\0'};
        keys_to_printable(text, sizeof text, one);
        dump_section_print("C:%d:%s\n", keyset, text);
    }
    return close_dump_section() ? 0 : -1;
}
