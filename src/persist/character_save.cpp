#include "persist/character_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <iterator>

#include "foundation/colour_codes.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/shared_flags.h"
#include "foundation/sjis.h"
#include "foundation/term.h"
#include "persist/save_blocks.h"
#include "persist/save_state.h"
#include "persist/save_stream.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/disturbance.h"

uint8_t character_loaded = 0;
int (*save_step_hook)(int step) = nullptr;

namespace {

constexpr const char* new_copy_suffix = ".new";
constexpr const char* old_copy_suffix = ".old";
// Of the same length as the others, so that it fits wherever they do.
constexpr const char* broken_copy_suffix = ".bad";
constexpr const char* saving_line = "ゲームをセーブしています...";

int next_step(int step) { return save_step_hook ? save_step_hook(step) : save_step_go; }

bool file_exists(const char* path) {
    struct stat info;
    return path[0] && lstat(path, &info) == 0;
}

// The save path with a suffix; empty when it would not fit.
struct copy_path {
    char text[savefile_path_size + 8];
};
copy_path save_path_with(const char* suffix) {
    copy_path path;
    if (format_into(path.text, sizeof path.text, "%s%s", savefile_path, suffix) >= static_cast<int>(sizeof path.text) - 1)
        path.text[0] = '\0';
    return path;
}

// Whether the copy at path holds a whole save: one cut short by the
// program's end lacks its closing sums.
bool copy_reads_whole(const char* path) {
    std::FILE* stream = open_file_stream(path);
    if (!stream) return false;
    save_stream = stream;
    save_stream_path = path;
    const bool whole = save_file_reads_whole();
    close_stream(stream);
    save_stream = nullptr;
    save_stream_path = nullptr;
    return whole;
}

// A new copy that an interrupted save left unfinished is moved out of the
// way, never deleted, so that it stands in for nothing and blocks no save.
// The path it went to, or empty when it could not be moved.
copy_path set_aside_broken_copy(const char* new_path) {
    copy_path aside = save_path_with(broken_copy_suffix);
    if (!aside.text[0] || !rename_durably(new_path, aside.text)) aside.text[0] = '\0';
    return aside;
}

// The file loading reads: the save file, or when it is missing the copy an
// interrupted save left (a whole new one first); null when there is none.
copy_path file_to_load;

const char* choose_file_to_load() {
    if (file_exists(savefile_path)) {
        copy_text_bounded(file_to_load.text, savefile_path, sizeof file_to_load.text);
        return file_to_load.text;
    }
    for (const char* suffix : {new_copy_suffix, old_copy_suffix}) {
        file_to_load = save_path_with(suffix);
        if (!file_exists(file_to_load.text)) continue;
        if (suffix == new_copy_suffix && !copy_reads_whole(file_to_load.text)) {
            const copy_path aside = set_aside_broken_copy(file_to_load.text);
            if (aside.text[0]) {
                show_message_fmt("中断されたセーブの %s は途中までしか書かれていないので、%s に移しました。",
                                 path_for_display(file_to_load.text).text, path_for_display(aside.text).text);
                show_message(nullptr);
            }
            continue;
        }
        show_message_fmt("セーブファイル %s が無いので、中断されたセーブの %s を代わりに読み込みます。",
                         path_for_display(savefile_path).text, path_for_display(file_to_load.text).text);
        show_message(nullptr);
        return file_to_load.text;
    }
    file_to_load.text[0] = '\0';
    return nullptr;
}

// Before a new copy is written: one left by an interrupted save goes, unless
// the save file is missing, when a whole one (or else an old copy) takes the
// save file's place as the last good copy, and an unfinished one is set
// aside. False when that could not be done.
bool clear_the_way_for_new_copy(const char* new_path, const char* old_path) {
    if (!file_exists(savefile_path)) {
        if (file_exists(new_path)) {
            if (copy_reads_whole(new_path)) return rename_durably(new_path, savefile_path);
            if (!set_aside_broken_copy(new_path).text[0]) return false;
        }
        if (file_exists(old_path)) return rename_durably(old_path, savefile_path);
        return true;
    }
    if (file_exists(new_path)) unlink(new_path);
    return true;
}

void add_up_play_time() {
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    if (now > play_time_mark) play_time_seconds += static_cast<uint32_t>(now - play_time_mark);
    play_time_mark = now;
}

void show_saving_line(const char* text) {
    term_erase_cells(0, 0, 255);
    term_put_string_at(0, 0, -1, colour_white, text);
    term_refresh();
}

} // namespace

bool write_save_as_new(const char* path) {
    int step = next_step(save_step_create);
    if (step != save_step_go) return false;
    const int fd = open_file_fd(path, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0) return false;
    std::FILE* stream = fdopen(fd, "wb");
    if (!stream) {
        close_fd(fd);
        unlink(path);
        return false;
    }
    save_stream = stream;
    save_stream_path = path;
    bool ok = true;
    int last_step = save_step_body;
    for (; last_step <= save_step_close; ++last_step) {
        step = next_step(last_step);
        if (step == save_step_abandon) break;
        if (step == save_step_fail) ok = false;
        if (last_step == save_step_body) ok = ok && write_save_body();
        if (last_step == save_step_sync) ok = ok && std::fflush(stream) == 0 && fsync(fileno(stream)) == 0;
        if (last_step == save_step_close) {
            ok = close_stream(stream) == 0 && ok;
            stream = nullptr;
        }
    }
    if (stream) close_stream(stream);
    save_stream = nullptr;
    save_stream_path = nullptr;
    if (step == save_step_abandon) return false;
    if (!ok) {
        unlink(path);
        return false;
    }
    save_is_current = 1;
    return true;
}

bool save_character() {
    const copy_path new_path = save_path_with(new_copy_suffix);
    const copy_path old_path = save_path_with(old_copy_suffix);
    if (!savefile_path[0] || !new_path.text[0]) return false;
    if (!clear_the_way_for_new_copy(new_path.text, old_path.text)) return false;
    add_up_play_time();
    if (!write_save_as_new(new_path.text)) return false;
    if (next_step(save_step_replace) != save_step_go) return false;
    if (!rename_durably(new_path.text, savefile_path)) return false;
    unlink(old_path.text);
    character_loaded = 1;
    return true;
}

bool save_copies_fit(const char* path, long* longest_name) {
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    // The folder's bytes as the desktop gave them, the root's "/" kept.
    const size_t length = !slash ? 0 : slash == path ? 1 : static_cast<size_t>(slash - path);
    char folder[savefile_path_size] = ".";
    long limit = NAME_MAX;
    if (length < sizeof folder) {
        if (slash) {
            std::memcpy(folder, path, length);
            folder[length] = '\0';
        }
        const long allowed = pathconf(folder, _PC_NAME_MAX);
        if (allowed > 0) limit = allowed;
    }
    *longest_name = limit - static_cast<long>(std::strlen(new_copy_suffix));
    return static_cast<long>(std::strlen(name)) <= *longest_name;
}

int load_savefile() {
    const char* path = file_to_load.text[0] ? file_to_load.text : savefile_path;
    std::FILE* stream = open_file_stream(path);
    if (!stream) return -1;
    save_stream = stream;
    save_stream_path = path;
    int code = read_save_body();
    if (code == 0 && std::ferror(stream)) code = -1;
    close_stream(stream);
    save_stream = nullptr;
    save_stream_path = nullptr;
    return code;
}

bool load_character() {
    game_turn = 0;
    dead_flag = 0;
    character_loaded = 0;
    std::memset(save_version, 0, sizeof save_version);
    file_to_load.text[0] = '\0';
    if (!savefile_path[0]) return true;
    const char* path = choose_file_to_load();
    // No file yet: the session makes a new character under this name.
    if (!path) return true;

    const char* error = nullptr;
    uint8_t header[4];
    const int fd = open_file_fd(path, O_RDONLY);
    if (fd < 0) {
        error = "セーブファイルを開けません。";
    } else {
        const bool whole = read_fd_block(fd, header, sizeof header) == 0;
        close_fd(fd);
        if (!whole) error = "セーブファイルを読めません。";
    }
    char newer_file[160];
    if (!error) {
        std::memcpy(save_version, header, 3);
        save_chain_seed = header[3];
        // A later version's body may be laid out otherwise: it is not read
        // as if it were this one's.
        if (std::lexicographical_compare(std::begin(save_version_written), std::end(save_version_written),
                                         std::begin(save_version), std::end(save_version))) {
            format_into(newer_file, sizeof newer_file,
                        "ファイルのバージョン %d.%d.%d はこのプログラムの %d.%d.%d より新しい",
                        save_version[0], save_version[1], save_version[2], save_version_written[0],
                        save_version_written[1], save_version_written[2]);
            error = newer_file;
        }
    }
    if (!error) {
        term_clear_screen();
        if (load_savefile() != 0)
            error = "セーブファイルを解析出来ません。";
        else if (game_turn == 0)
            error = "セーブファイルが壊れています";
    }
    if (error) {
        show_message_fmt("エラー(%s)がバージョン%d.%d.%d 用セーブファイル読み込中に発生。", error, save_version[0],
                         save_version[1], save_version[2]);
        show_message(nullptr);
        return false;
    }
    if (!std::equal(std::begin(save_version), std::end(save_version), std::begin(save_version_written))) {
        show_message_fmt("バージョン %d.%d.%d 用のセーブ・ファイルを変換しました。", save_version[0], save_version[1],
                         save_version[2]);
        show_message(nullptr);
    }
    if (dead_flag) {
        // A dead character's file: a new character inherits its knowledge.
        dead_flag = 0;
        ++earlier_character_count;
        return true;
    }
    character_loaded = 1;
    if (player.hp >= 0) set_died_from("(alive and well)", false);
    return true;
}

bool save_game_command(bool autosave) {
    if (autosave)
        show_message("自動セーブ中");
    else
        interrupt_player_activity(true);
    show_message(nullptr);
    apply_pending_screen_work();
    show_saving_line(saving_line);

    set_died_from("(セーブ)", false);
    const bool saved = save_character();
    char line[80];
    format_into(line, sizeof line, "%s %s", saving_line, saved ? "終了" : "失敗！");
    show_saving_line(line);

    player.update_flags |= update_view | update_light | update_monster_light;
    apply_pending_screen_work();
    term_refresh();
    show_message(nullptr);
    set_died_from("(元気に生きている)", false);
    return saved;
}
