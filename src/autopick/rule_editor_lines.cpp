/*
 * Moves rule files between the user folder and the editor's null-terminated array of owned lines.
 * Loading tries the character's file, then the shared one, then creates the shared one and reads
 * it again. The array is kept terminated after each line added, so it can be released at whatever
 * point a read is given up. Both writers go through a file_rewrite, whose finishing call gives the
 * result.
 */
#include "autopick/rule_editor_lines.h"

#include <cstdio>
#include <cstring>

#include "autopick/pickup_rules.h"
#include "foundation/file_rewrite.h"
#include "foundation/files.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/paths.h"

namespace {

// Used twice by create_user_rule_file: shown as messages, and written as comment lines at the head
// of the new file.
constexpr const char* first_run_notices[] = {
    "あなたは「自動拾いエディタ」を初めて起動しました。",
    "自動拾いのユーザー設定ファイルがまだ書かれていないので、",
    "基本的な自動拾い設定ファイルをlib/pref/picktype.prfからコピーします。",
};

// Wraps the array so that path_in can return it by value.
struct path_text {
    char text[1024];
};

// dir/name; empty when it does not fit, so that opening it fails.
path_text path_in(const char* dir, const char* name) {
    path_text path{};
    // A null folder gives the empty path as well; callers test the first byte before they open
    // anything.
    if (!dir || join_path(path.text, sizeof path.text, dir, name) != 0) path.text[0] = '\0';
    return path;
}

void refuse_big_file(const char* name, int result, int bad_line) {
    if (result == rule_lines_too_many)
        show_message_fmt("%sは%d行より長いので、エディタでは開けません。", name, editor_file_line_limit);
    else
        show_message_fmt("%sの%d行目が%dバイトより長いので、エディタでは開けません。", name, bad_line,
                         editor_line_max);
    show_message(nullptr);
}

}  // namespace

int read_rule_file_lines(const char* name, char** lines, int* count, int* bad_line) {
    *count = 0;
    // The old pointer is overwritten without being freed, so lines already held must be released
    // before the call. A missing file then returns with a valid empty list.
    lines[0] = nullptr;
    const path_text path = path_in(user_dir, name);
    FILE* file = path.text[0] ? open_file_stream(path.text) : nullptr;
    if (!file) return rule_lines_missing;
    char line[editor_line_max + 1];
    int result = rule_lines_read;
    int read;
    while ((read = read_text_line(file, line, sizeof line)) != text_line_end) {
        if (read == text_line_cut) {
            result = rule_lines_too_long;
            *bad_line = *count + 1;
            break;
        }
        if (*count == editor_file_line_limit) {
            result = rule_lines_too_many;
            break;
        }
        lines[(*count)++] = duplicate_string(line);
        lines[*count] = nullptr;
    }
    close_stream(file);
    if (result != rule_lines_read) {
        free_editor_lines(lines);
        *count = 0;
    }
    return result;
}

bool load_editor_lines(char** lines, int* count, int* which_file) {
    char name[80];
    character_rule_file_name(name, sizeof name);
    int bad_line = 0;
    int result = read_rule_file_lines(name, lines, count, &bad_line);
    *which_file = 1;
    // Only a missing file leads on to the shared one. A character's file that is too big is
    // refused under its own name, not passed over.
    if (result == rule_lines_missing) {
        *which_file = 0;
        // The name is replaced, not just the path, so that a refusal names the file that was
        // really read.
        std::strcpy(name, shared_rule_file_name);
        result = read_rule_file_lines(name, lines, count, &bad_line);
        if (result == rule_lines_missing && create_user_rule_file())
            result = read_rule_file_lines(name, lines, count, &bad_line);
    }
    if (result == rule_lines_too_many || result == rule_lines_too_long) {
        refuse_big_file(name, result, bad_line);
        return false;
    }
    // An empty file and one that could not be read or made both end as one empty line, so the
    // cursor has a line to stand on.
    if (*count == 0) {
        lines[0] = duplicate_string("");
        lines[1] = nullptr;
        *count = 1;
    }
    return true;
}

bool create_user_rule_file() {
    for (const char* notice : first_run_notices) show_message(notice);
    const path_text path = path_in(user_dir, shared_rule_file_name);
    file_rewrite rewrite;
    if (!path.text[0] || !begin_file_rewrite(&rewrite, path.text)) return false;
    std::fputs("#***\n", rewrite.stream);
    for (const char* notice : first_run_notices) std::fprintf(rewrite.stream, "#***  %s\n", notice);
    std::fputs("#***\n\n\n", rewrite.stream);
    // The source is optional: when it cannot be opened, the new file holds the notice alone and
    // still counts as written.
    const path_text source = path_in(pref_dir, shared_rule_file_name);
    if (FILE* file = source.text[0] ? open_file_stream(source.text) : nullptr) {
        char line[editor_line_max + 1];
        while (read_text_line(file, line, sizeof line) != text_line_end) std::fprintf(rewrite.stream, "%s\n", line);
        close_stream(file);
    }
    return finish_file_rewrite(&rewrite);
}

bool write_editor_lines(const char* name, char* const* lines) {
    const path_text path = path_in(user_dir, name);
    file_rewrite rewrite;
    if (!path.text[0] || !begin_file_rewrite(&rewrite, path.text)) return false;
    // The null slot ends the list, so no count is needed. The single writes are not checked here;
    // a failure shows in the result of finish_file_rewrite.
    for (int i = 0; lines[i]; ++i) {
        std::fputs(lines[i], rewrite.stream);
        std::fputc('\n', rewrite.stream);
    }
    return finish_file_rewrite(&rewrite);
}

void free_editor_lines(char** lines) {
    // Relies on the null after the last line. Since the slots are nulled on the way, a second call
    // finds an empty list.
    for (int i = 0; lines[i]; ++i) {
        free_string(lines[i]);
        lines[i] = nullptr;
    }
}
