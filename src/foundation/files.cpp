/*
 * Joins and checks paths, opens regular files, moves blocks of bytes, replaces files by renaming,
 * and reads text lines as Shift_JIS. A text line passes through three stages in read_text_line:
 * raw bytes up to the line feed, conversion of the whole line, then tab expansion and fitting to
 * the caller's buffer. The random line pickers build on that reader. Replacement completes a
 * temporary file before renaming it, so a failure on the way leaves the old file alone. Failures
 * come back as return values, and the caller owns a stream or descriptor it receives.
 */
#include "foundation/files.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/sjis.h"

bool (*race_has_sex_flag)(int race_index, char sex) = nullptr;

// Both lengths are measured before anything is written, which is what allows dir to be dest. The
// name is copied last, so it must not lie inside dest when a directory goes before it. On failure
// dest is emptied, and with it a dir that shares its memory.
int join_path(char* dest, int size, const char* dir, const char* name)
{
    if (!dest || size < 0) return -1;
    if (size == 0) size = 32767;
    if (!name) name = "";
    size_t dir_length = 0;
    size_t separator = 0;
    if (dir && dir[0] && name[0] != '~' && name[0] != '/') {
        dir_length = std::strlen(dir);
        separator = dir[dir_length - 1] == '/' ? 0 : 1;
    }
    size_t name_length = std::strlen(name);
    // Equality fails too, because the terminator needs a byte: "lib" and "a.txt" take 3 + 1 + 5 =
    // 9 and need a size of 10.
    if (dir_length + separator + name_length >= static_cast<size_t>(size)) {
        dest[0] = '\0';
        return -1;
    }
    // The directory may be dest itself.
    std::memmove(dest, dir_length ? dir : "", dir_length);
    if (separator) dest[dir_length] = '/';
    std::memmove(dest + dir_length + separator, name, name_length + 1);
    return 0;
}

static bool is_sjis_trail(uint8_t c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

bool is_safe_relative_name(const char* name)
{
    if (!name || !name[0] || name[0] == '/' || name[0] == '~') return false;
    const auto* p = reinterpret_cast<const uint8_t*>(name);
    const uint8_t* component = p;
    for (;;) {
        uint8_t c = *p;
        if (c == '/' || c == '\0') {
            // Only a component of exactly two dots is refused: "a/../b" fails, while "a/..."
            // passes.
            if (p - component == 2 && component[0] == '.' && component[1] == '.') return false;
            if (c == '\0') return true;
            component = ++p;
            continue;
        }
        if (c == '\\') return false;
        // A pair is stepped over whole, since its second byte may be 0x5C, the backslash. A lead
        // byte without a valid second byte counts as one, so the byte after it, perhaps a slash or
        // the terminator, is still examined.
        p += (is_sjis_lead(c) && is_sjis_trail(p[1])) ? 2 : 1;
    }
}

// Length of a cut raw line without a UTF-8 character split by the cut, when
// the rest is UTF-8; otherwise length itself (a Shift_JIS line).
static int utf8_whole_length(char* raw, int length)
{
    // Steps back over up to three continuation bytes to reach the lead byte of the last character.
    // If a line of 1023 bytes ends in E3 81, the lead E3 needs two more bytes and has one, so the
    // length becomes 1021.
    int start = length;
    while (start > 0 && length - start < 3 && (static_cast<uint8_t>(raw[start - 1]) & 0xC0) == 0x80) {
        start--;
    }
    if (start == 0) return length;
    uint8_t lead = static_cast<uint8_t>(raw[start - 1]);
    int needed = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // The last character is complete, or its first byte cannot start one, so nothing is taken off.
    if (lead >= 0xF8 || needed <= length - start) return length;
    char kept = raw[start - 1];
    // Ends the text before the split character for the check; the byte is put back because a
    // Shift_JIS line keeps it.
    raw[start - 1] = '\0';
    bool utf8 = is_well_formed_utf8(raw);
    raw[start - 1] = kept;
    return utf8 ? start - 1 : length;
}

// Reads one line's raw bytes without its line feed; NUL bytes are dropped.
// Returns text_line_end when nothing was left, text_line_cut when the line had
// more than text_line_raw_max bytes (the rest is skipped), else text_line_read.
// The one thread reads each stream: the bytes are taken without locking it,
// which the data files' many lines at start-up would otherwise pay for each.
static int read_raw_line(FILE* stream, char* raw)
{
    int length = 0;
    bool any = false;
    bool too_long = false;
    for (;;) {
        int c = getc_unlocked(stream);
        if (c == EOF) break;
        // Tells an empty line from the end of the file: a lone line feed sets this and gives a
        // line of length 0.
        any = true;
        if (c == '\n') break;
        // The line is handled as a C string from here on, and a NUL kept in it would hide the
        // rest.
        if (c == '\0') continue;
        if (length < text_line_raw_max) {
            raw[length++] = static_cast<char>(c);
        } else {
            too_long = true;
        }
    }
    // Without this the half character at the cut would make a UTF-8 line malformed before its
    // conversion.
    if (too_long) length = utf8_whole_length(raw, length);
    raw[length] = '\0';
    if (!any) return text_line_end;
    return too_long ? text_line_cut : text_line_read;
}

int read_text_line(FILE* stream, char* buffer, int size)
{
    if (!buffer || size <= 0) return text_line_end;
    buffer[0] = '\0';
    if (!stream) return text_line_end;

    char raw[text_line_raw_max + 1];
    int result = read_raw_line(stream, raw);
    if (result == text_line_end) return text_line_end;
    normalise_text_line_code(raw, sizeof raw);

    const auto* p = reinterpret_cast<const uint8_t*>(raw);
    int length = 0;
    while (*p) {
        uint8_t c = *p;
        if (c == '\t') {
            // From length 3 this gives 5 spaces, and from length 8 a full 8. Bytes serve as
            // columns, a Shift_JIS pair counting as two.
            int spaces = 8 - length % 8;
            if (length + spaces >= size) {
                result = text_line_cut;
                break;
            }
            std::memset(buffer + length, ' ', spaces);
            length += spaces;
            p++;
        } else if (is_sjis_lead(c)) {
            // A lead byte takes the byte after it, whatever that is; one that
            // ends the line has lost its second byte, and the line is not whole.
            if (!p[1]) {
                result = text_line_cut;
                break;
            }
            // Both bytes and the terminator must fit, or neither byte is copied: with size 10 a
            // pair at length 7 fits and one at length 8 does not.
            if (length + 2 >= size) {
                result = text_line_cut;
                break;
            }
            buffer[length++] = static_cast<char>(p[0]);
            buffer[length++] = static_cast<char>(p[1]);
            p += 2;
        } else if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xDF)) {
            if (length + 1 >= size) {
                result = text_line_cut;
                break;
            }
            buffer[length++] = static_cast<char>(c);
            p++;
        } else {
            p++;
        }
    }
    buffer[length] = '\0';
    return result;
}

int open_file_fd(const char* name, int flags)
{
    if (!name) return -1;
    if (std::strlen(name) >= 1024) {
        errno = ENAMETOOLONG;
        return -1;
    }
    // Without a wait: a FIFO would otherwise hold open() until a writer came.
    int fd = open(name, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    struct stat st;
    // Asks about the descriptor rather than the name, so the answer concerns the file just opened
    // even if the name has since moved to another.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        log_formatted(not_a_regular_file, path_for_display(name).text);
        // Set last, because closing and logging may change errno.
        errno = EINVAL;
        return -1;
    }
    // The flag was only needed for the opening; it is removed again unless the caller asked for
    // it.
    if (!(flags & O_NONBLOCK)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

FILE* open_file_stream(const char* name)
{
    int fd = open_file_fd(name, O_RDONLY);
    if (fd < 0) return nullptr;
    FILE* stream = fdopen(fd, "r");
    // fdopen takes over the descriptor only when it succeeds, so a failure has to close it here.
    if (!stream) close(fd);
    return stream;
}

shown_path path_for_display(const char* path)
{
    shown_path shown;
    char* out = shown.text;
    const int room = static_cast<int>(sizeof shown.text) - 1;
    int length = 0;
    for (const char* p = path ? path : ""; *p;) {
        // The '?' stands unless a branch below replaces it, which covers control bytes and bytes
        // that start no character.
        char converted[8] = "?";
        int n = utf8_char_length(p);
        if (n > 1) {
            char one[5] = {};
            std::memcpy(one, p, static_cast<size_t>(n));
            // A failed conversion may have written into converted, so the '?' is put back.
            if (!utf8_to_sjis(one, converted, sizeof converted)) std::strcpy(converted, "?");
        } else if (n == 1 && static_cast<uint8_t>(*p) >= 0x20 && *p != 0x7F) {
            converted[0] = *p;
        }
        int size = static_cast<int>(std::strlen(converted));
        // Stops before a character that does not fit whole, so a double-byte one is not split.
        if (length + size > room) break;
        std::memcpy(out + length, converted, static_cast<size_t>(size));
        length += size;
        p += n > 0 ? n : 1;
    }
    out[length] = '\0';
    return shown;
}

constexpr size_t fd_piece = 16384;

int read_fd_block(int fd, void* buffer, size_t n)
{
    if (fd < 0) return -1;
    auto* p = static_cast<char*>(buffer);
    while (n > 0) {
        // 40000 bytes move as 16384, 16384 and 7232; with n at 0 nothing is read and the result is
        // 0.
        size_t piece = n >= fd_piece ? fd_piece : n;
        ssize_t moved;
        do {
            moved = read(fd, p, piece);
        } while (moved < 0 && errno == EINTR);
        // A short piece is not continued, so a file that ends early gives 1, with the buffer
        // possibly filled in part.
        if (moved < 0 || static_cast<size_t>(moved) != piece) return 1;
        p += piece;
        n -= piece;
    }
    return 0;
}

int write_fd_block(int fd, const void* data, size_t n)
{
    if (fd < 0) return -1;
    const auto* p = static_cast<const char*>(data);
    while (n > 0) {
        size_t piece = n >= fd_piece ? fd_piece : n;
        ssize_t moved;
        do {
            moved = write(fd, p, piece);
        } while (moved < 0 && errno == EINTR);
        // A partial write counts as a failure, which makes replace_file drop its temporary file.
        if (moved < 0 || static_cast<size_t>(moved) != piece) return 1;
        p += piece;
        n -= piece;
    }
    return 0;
}

int close_fd(int fd)
{
    if (fd < 0) return -1;
    return close(fd) == 0 ? 0 : 1;
}

bool rename_durably(const char* from, const char* to)
{
    if (std::rename(from, to) != 0) return false;
    // The folder holds the name: synced, the rename is on the disk too.
    char folder[1024];
    copy_text_bounded(folder, to, sizeof folder);
    // For "lib/a.txt" the folder is "lib", for "/a.txt" it stays "/", and for "a.txt" it is ".".
    char* slash = std::strrchr(folder, '/');
    if (slash == folder) slash[1] = '\0';
    else if (slash) *slash = '\0';
    else copy_text_bounded(folder, ".", sizeof folder);
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already taken place, so the outcome of this step does not change the result.
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    return true;
}

static bool replace_file(const char* path, const char* temp_path, const void* data, size_t n, bool durable)
{
    // O_EXCL refuses a name that exists, so a leftover must go first. temp_path must therefore
    // differ from path, and it must be on the same file system for the rename to work.
    unlink(temp_path);
    const int fd = open_file_fd(temp_path, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0) return false;
    bool ok = write_fd_block(fd, data, n) == 0;
    // Syncing comes before the rename, so that after a crash the new name does not lead to data
    // that never reached the disk.
    if (durable) ok = fsync(fd) == 0 && ok;
    ok = close_fd(fd) == 0 && ok;
    ok = ok && (durable ? rename_durably(temp_path, path) : std::rename(temp_path, path) == 0);
    if (!ok) unlink(temp_path);
    return ok;
}

bool replace_file_with_bytes(const char* path, const char* temp_path, const void* data, size_t n)
{
    return replace_file(path, temp_path, data, n, true);
}

bool replace_cache_with_bytes(const char* path, const char* temp_path, const void* data, size_t n)
{
    return replace_file(path, temp_path, data, n, false);
}

int close_stream(FILE* stream)
{
    if (!stream) return -1;
    return std::fclose(stream) == 0 ? 0 : 1;
}

// Whether the selector after "N:" opens a section for race_index. Only a
// selector beginning with a digit is a race number, so 'M' never means race 0.
static bool section_header_matches(const char* selector, int race_index)
{
    char c = selector[0];
    if (c == '*') return true;
    if (c == 'M' || c == 'F') return race_has_sex_flag && race_has_sex_flag(race_index, c);
    if (c < '0' || c > '9') return false;
    long number = 0;
    // Reading stops at the first byte that is no digit, so "12:x" selects race 12. The bound keeps
    // a long run of digits from overflowing number.
    for (const char* p = selector; *p >= '0' && *p <= '9'; p++) {
        number = number * 10 + (*p - '0');
        if (number > 1000000) return false;
    }
    return number == race_index;
}

static bool is_section_header(const char* line)
{
    return line[0] == 'N' && line[1] == ':';
}

int pick_random_text_line(const char* file_name, int race_index, char* out, int out_size)
{
    if (!out || out_size <= 0) return -1;
    out[0] = '\0';

    char path[1024];
    if (join_path(path, sizeof path, file_dir, file_name) != 0) return -1;
    FILE* stream = open_file_stream(path);
    if (!stream) return -1;

    char line[1024];
    int line_number = 0;
    bool found = false;
    while (read_text_line(stream, line, sizeof line) != text_line_end) {
        line_number++;
        if (!is_section_header(line)) continue;
        if (!line[2]) {
            char note[1024];
            format_into(note, sizeof note, "Error in line %d of %s!", line_number, file_name);
            show_message(note);
            std::fclose(stream);
            return -1;
        }
        if (section_header_matches(line + 2, race_index)) {
            found = true;
            break;
        }
    }

    uint32_t candidates = 0;
    while (found && read_text_line(stream, line, sizeof line) != text_line_end) {
        // Only an empty line ends a section. Headers inside it are skipped, so "N:1" directly
        // followed by "N:2" gives race 1 the lines below both.
        if (!line[0]) break;
        if (is_section_header(line) || line[0] == '#') continue;
        // With three lines the first is kept with chance 1 * 1/2 * 2/3 = 1/3, the same as the
        // last, and the lines need not be counted beforehand.
        candidates++;
        // Keeping the i-th line with chance 1/i makes every line equally likely.
        if (random_below(candidates) == 0) copy_text_bounded(out, line, out_size);
    }
    std::fclose(stream);
    return candidates ? 0 : -1;
}

static bool holds_double_byte(const char* text)
{
    // Going byte by byte is enough: the first pair is met at its lead byte, which already settles
    // the answer.
    for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p; p++) {
        if (is_sjis_lead(*p)) return true;
    }
    return false;
}

int pick_random_jp_line(const char* file_name, char* out, int out_size)
{
    for (int pick = 1;; pick++) {
        int result = pick_random_text_line(file_name, 0, out, out_size);
        // A failure ends the picking at once. Each pick opens and reads the file anew.
        if (result != 0 || pick == 10 || holds_double_byte(out)) return result;
    }
}

FILE* open_temporary_text_file(char* path_out, int size)
{
    if (!path_out || size <= 0) return nullptr;
    path_out[0] = '\0';
    const char* dir = user_dir;
    if (!dir || !dir[0]) dir = std::getenv("TMPDIR");
    if (!dir || !dir[0]) dir = "/tmp";
    char pattern[1024];
    if (join_path(pattern, sizeof pattern, dir, "quorvelinth-XXXXXX") != 0) return nullptr;
    // A name made and opened in one step, readable by its owner alone, so
    // that nothing can stand in its place between naming and opening.
    const int fd = static_cast<int>(std::strlen(pattern)) < size ? mkstemp(pattern) : -1;
    // A path too long for path_out also ends here, with mkstemp skipped, so no file is made whose
    // name the caller could not get back and remove.
    if (fd < 0) {
        copy_text_bounded(path_out, pattern, size);
        return nullptr;
    }
    FILE* stream = fdopen(fd, "w");
    if (!stream) {
        close(fd);
        unlink(pattern);
        copy_text_bounded(path_out, pattern, size);
        return nullptr;
    }
    copy_text_bounded(path_out, pattern, size);
    return stream;
}
