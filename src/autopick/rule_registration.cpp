/*
 * Adds a destroy rule for an object to the rule file in use and to the rule list in memory. Rules
 * added this way live in a block at the end of the file, which starts at a marker line and runs to
 * the end. The player's autoregister_present flag tells whether that block belongs to the current
 * character; when it is clear, a leftover block is removed first. Each change reads the whole
 * file, edits the bytes in memory and replaces the file in one go. The list and the flag are
 * updated for a new rule only after the file has been written.
 */
#include "autopick/rule_registration.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "autopick/pickup_rules.h"
#include "autopick/rule_matching.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "foundation/paths.h"
#include "foundation/prompts.h"
#include "foundation/sjis.h"
#include "objects/object_names.h"
#include "objects/object_record.h"
#include "player/player_record.h"

namespace {

// The marker must come first, because find_block cuts the file there and lines above it would
// survive. The others start with '#', so they are not counted as rules.
constexpr const char* block_lines[] = {
    autoregister_marker,
    "# *警告!!* 以降の行は自動登録されたものです。",
    "# 後で自動的に削除されますので、必要な行は上の方へ移動しておいてください。",
};

struct path_text {
    char text[1024];
};

// A whole file's bytes in memory.
struct file_bytes {
    char* data = nullptr;
    size_t size = 0;
    size_t room = 0;
};

void release(file_bytes* bytes) {
    release_bytes(bytes->data, bytes->room);
    *bytes = file_bytes{};
}

void append_bytes(file_bytes* bytes, const char* data, size_t n) {
    if (bytes->size + n > bytes->room) {
        // Room doubles from 4096 until the data fits: with 4000 bytes held and 16384 to add, 20384
        // are needed and the room becomes 32768.
        size_t room = bytes->room ? bytes->room : 4096;
        while (room < bytes->size + n) room *= 2;
        char* grown = static_cast<char*>(allocate_bytes(room));
        if (bytes->size) std::memcpy(grown, bytes->data, bytes->size);
        // The old block is released with its old size, so this has to come before room is updated.
        release_bytes(bytes->data, bytes->room);
        bytes->data = grown;
        bytes->room = room;
    }
    std::memcpy(bytes->data + bytes->size, data, n);
    bytes->size += n;
}

void append_line(file_bytes* bytes, const char* line) {
    append_bytes(bytes, line, std::strlen(line));
    append_bytes(bytes, "\n", 1);
}

// Reads the whole file; false when it cannot be opened or read.
bool read_file_bytes(const char* path, file_bytes* out) {
    // Appends to out. After a failed read, out may hold the part already read, so callers release
    // it on failure as well.
    const int fd = open_file_fd(path, O_RDONLY);
    if (fd < 0) return false;
    char block[16384];
    bool ok = true;
    for (;;) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n == 0) break;
        if (n < 0) {
            ok = false;
            break;
        }
        append_bytes(out, block, static_cast<size_t>(n));
    }
    close_fd(fd);
    return ok;
}

bool rule_file_path(path_text* out, bool character) {
    char name[80];
    if (character) character_rule_file_name(name, sizeof name);
    else copy_text_bounded(name, shared_rule_file_name, sizeof name);
    // True means a path could be built, not that the file exists. It fails without a user
    // directory, with a name that is not a plain relative one, or when the joined path does not
    // fit.
    return user_dir && user_dir[0] && is_safe_relative_name(name) &&
           join_path(out->text, sizeof out->text, user_dir, name) == 0;
}

// The rule file that is in use: the character's when it exists, else the
// shared one; false when it has no path.
bool current_rule_file(path_text* out) {
    if (rule_file_path(out, true) && access(out->text, F_OK) == 0) return true;
    return rule_file_path(out, false);
}

// The line at offset in bytes, without its line feed or carriage return:
// whether it equals text.
bool line_is(const file_bytes& bytes, size_t at, size_t end, const char* text) {
    size_t n = end - at;
    // Files with CRLF line ends keep the carriage return before the feed, and the marker must be
    // recognised there too.
    if (n && bytes.data[at + n - 1] == '\r') --n;
    return n == std::strlen(text) && std::memcmp(bytes.data + at, text, n) == 0;
}

// Where the block's first line begins, or bytes.size when there is none;
// *rules counts the lines after it that hold something besides comments
// and conditions.
size_t find_block(const file_bytes& bytes, int* rules) {
    // The file size doubles as "no block yet". Once the marker is found the counting begins with
    // the next line: two '#' lines, "abc", an empty line and a '?' line give a count of 1.
    size_t block = bytes.size;
    *rules = 0;
    for (size_t at = 0; at < bytes.size;) {
        const char* feed = static_cast<const char*>(std::memchr(bytes.data + at, '\n', bytes.size - at));
        const size_t end = feed ? static_cast<size_t>(feed - bytes.data) : bytes.size;
        if (block == bytes.size) {
            if (line_is(bytes, at, end, autoregister_marker)) block = at;
        } else if (end > at && bytes.data[at] != '#' && bytes.data[at] != '?' && bytes.data[at] != '\r') {
            ++*rules;
        }
        // For a last line without a feed this steps past the size, which ends the loop.
        at = end + 1;
    }
    return block;
}

// Replaces the file through "<path>.new"; false, with the new file gone
// and the old one as it was, when any step fails.
bool rewrite_file(const char* path, const file_bytes& bytes, path_text* temp) {
    // A name that reaches the end of the buffer may have been cut, so it is refused before
    // anything is written.
    if (format_into(temp->text, sizeof temp->text, "%s.new", path) >= static_cast<int>(sizeof temp->text) - 1)
        return false;
    // An empty buffer has a null data pointer, so an empty string is passed in its place.
    return replace_file_with_bytes(path, temp->text, bytes.size ? bytes.data : "", bytes.size);
}

constexpr const char* cannot_open = "%s を開くことができませんでした。";

// The message naming the path, seen before anything else is shown.
void report_and_flush(const char* format, const char* path) {
    show_message_fmt(format, path_for_display(path).text);
    show_message(nullptr);
}

const char* action_words(uint8_t action) {
    if (action & pickup_action_pick_up) return "自動で拾う";
    if (action & pickup_action_destroy) return "自動破壊する";
    if (action & pickup_action_leave) return "放置する";
    return "確認して拾う";
}

}  // namespace

// True means that registration may go on, which includes having no path, no readable file or no
// block. False comes when the player keeps the old rules or when the file cannot be rewritten.
bool strip_autoregister_block() {
    path_text path{};
    if (!current_rule_file(&path)) return true;
    file_bytes bytes;
    if (!read_file_bytes(path.text, &bytes)) {
        release(&bytes);
        return true;
    }
    int rules = 0;
    const size_t block = find_block(bytes, &rules);
    if (block == bytes.size) {
        release(&bytes);
        return true;
    }
    // A block with nothing but comments and conditions is removed without asking, as no rule is
    // lost.
    if (rules != 0) {
        show_message_fmt("以前のキャラクター用の自動設定(%d行)が残っています。", rules);
        if (!ask_yes_no("古い設定行は削除します。よろしいですか？")) {
            show_message("エディタのカット&ペースト等を使って必要な行を避難してください。");
            release(&bytes);
            return false;
        }
    }
    // Everything from the marker on is dropped by shortening size alone. The release still frees
    // the full allocation, because it goes by room.
    bytes.size = block;
    path_text temp;
    const bool ok = rewrite_file(path.text, bytes, &temp);
    release(&bytes);
    if (!ok) report_and_flush("一時ファイル %s を作成できませんでした。", temp.text);
    return ok;
}

// True only when the rule is both in the file and in the list. Every refusal tells the player why,
// apart from those already reported while stripping the old block.
bool register_pickup_rule(const object_record* object) {
    // Since the first matching rule wins, a new one at the end would have no effect on an object
    // that already has a rule.
    const int held = find_pickup_rule(object);
    if (held >= 0) {
        show_message_fmt("そのアイテムは既に%sように設定されています。", action_words(pickup_rules[held].action));
        return false;
    }
    const bool known_artifact = object_is_known(object) && object_is_artifact(*object);
    // An unidentified object can already be felt to be indestructible, so these two feelings are
    // refused like a known artifact.
    const bool felt_indestructible = (object->ident & ident_sensed) &&
                                     (object->feeling == feeling_terrible || object->feeling == feeling_special);
    if (known_artifact || felt_indestructible) {
        char name[object_name_size];
        describe_object(name, object, 0);
        show_message_fmt("%sは破壊不能だ。", name);
        return false;
    }
    if (!player.autoregister_present && !strip_autoregister_block()) return false;

    path_text path{};
    file_bytes bytes;
    // A file that does not exist yet is no error: bytes stays empty and the rewrite creates the
    // file.
    if (!current_rule_file(&path) || (access(path.text, F_OK) == 0 && !read_file_bytes(path.text, &bytes))) {
        // A file that exists but cannot be read is never replaced.
        release(&bytes);
        report_and_flush(cannot_open, path.text);
        return false;
    }
    if (bytes.size) {
        int rules = 0;
        // The flag is taken afresh from the file just read, so if the marker has been removed
        // meanwhile, the header lines are written again below.
        player.autoregister_present = find_block(bytes, &rules) != bytes.size;
    }
    // Without this feed, the marker or the new rule would be joined to an unfinished last line.
    if (bytes.size && bytes.data[bytes.size - 1] != '\n') append_bytes(&bytes, "\n", 1);
    if (!player.autoregister_present) {
        for (const char* line : block_lines) append_line(&bytes, line);
    }
    autopick_rule rule;
    make_pickup_rule_from_object(&rule, object);
    // Assigned rather than combined, which clears the pick-up and map bits that
    // make_pickup_rule_from_object set.
    rule.action = pickup_action_destroy;
    char* line = format_pickup_rule(&rule);
    append_line(&bytes, line);
    free_string(line);

    path_text temp;
    const bool ok = rewrite_file(path.text, bytes, &temp);
    release(&bytes);
    if (!ok) {
        report_and_flush(cannot_open, path.text);
        // The rule never reached the list, so its texts are freed here; on success they go with
        // the rule to append_pickup_rule.
        free_pickup_rule_texts(&rule);
        return false;
    }
    player.autoregister_present = 1;
    append_pickup_rule(&rule);
    return true;
}
