/*
 * Turns a typed name into a confirmed path and then opens it. player_output_place settles where
 * the file goes, player_output_path adds the overwrite question, and open_player_output_file
 * truncates without asking, so it must come last.
 */
#include "screens/player_files.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/paths.h"
#include "foundation/prompts.h"

bool player_output_place(const char* typed, char* path, int size) {
    // Emptied first, so the early refusals below leave no stale path behind.
    if (size > 0) path[0] = '\0';
    if (!typed || !typed[0] || size <= 0) return false;
    char question[1200];
    if (typed[0] == '/') {
        format_into(question, sizeof question, "ユーザー・フォルダの外の'%s'に書き込みますか? ",
                    path_for_display(typed).text);
        if (!ask_yes_no(question)) return false;
        // The terminator needs a byte too: a size of 1024 admits 1023 characters.
        if (static_cast<int>(std::strlen(typed)) >= size) return false;
        format_into(path, size, "%s", typed);
    } else if (!is_safe_relative_name(typed) || !user_dir || join_path(path, size, user_dir, typed) != 0) {
        path[0] = '\0';
        show_message_fmt("'%s'という名前のファイルは作れません。", path_for_display(typed).text);
        show_message(nullptr); // read before the screen it was asked on goes
        return false;
    }
    return true;
}

bool player_output_path(const char* typed, char* path, int size) {
    if (!player_output_place(typed, path, size)) return false;
    char question[1200];
    struct stat st;
    // lstat does not follow links, so even a dangling symbolic link counts as existing.
    if (lstat(path, &st) == 0) {
        format_into(question, sizeof question, "'%s'は既にあります。上書きしますか? ", path_for_display(path).text);
        if (!ask_yes_no(question)) {
            path[0] = '\0';
            return false;
        }
    }
    return true;
}

FILE* open_player_output_file(const char* path) {
    const int fd = open_file_fd(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return nullptr;
    FILE* stream = fdopen(fd, "w");
    // A failed fdopen leaves the descriptor open, so it is closed here.
    if (!stream) close(fd);
    return stream;
}
