/*
 * Reads and changes settings by parsing the whole file into a list of lines on each call, so
 * nothing is cached between calls. A lookup finds the section first, then the key below it, and
 * the first match wins. A write alters or inserts one entry in that list, puts all the lines into
 * a temporary file next to the original, and renames it over the original.
 */
#include "platform/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sjis_lead.h"

namespace {

// A write puts back text alone; name and value serve matching and reading. A changed entry must
// therefore go into text to reach the file.
struct profile_line {
    std::string text;
    int kind;             // 0 other, 1 section, 2 key
    std::string name;     // section or key name, trimmed
    std::string value;    // trimmed value of a key line
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The range is half-open, from up to but not including to; a range of blanks gives an empty
// string.
std::string trimmed(const std::string& s, size_t from, size_t to) {
    while (from < to && is_blank(s[from])) from++;
    while (to > from && is_blank(s[to - 1])) to--;
    return s.substr(from, to - from);
}

// Only A-Z are folded, by adding 32 ('A' 65 becomes 'a' 97), so the result does not depend on the
// locale.
bool names_equal(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; i++) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return false;
    }
    return true;
}

// The file open for reading: only a regular file, and never with a wait (a
// FIFO would hold open() until a writer came). Null otherwise.
FILE* open_regular(const char* path) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    // Asking the open descriptor rather than the path means the file checked is the very one that
    // will be read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    // The flag was needed only for the open; clearing it gives the reads that follow their
    // ordinary blocking behaviour.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "rb");
    // fdopen takes over the descriptor only when it succeeds, so on failure it must be closed
    // here.
    if (!f) close(fd);
    return f;
}

// The file's lines; empty when it cannot be read.
std::vector<profile_line> read_lines(const char* path) {
    std::vector<profile_line> lines;
    FILE* f = open_regular(path);
    if (!f) return lines;
    std::string all;
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) all.append(buf, got);
    std::fclose(f);

    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        // A last line without a newline still counts: "a\nb" and "a\nb\n" both give two lines.
        if (end == std::string::npos) end = all.size();
        profile_line line;
        line.text = all.substr(start, end - start);
        // Without this the CR would end up in text. Lines are written back with LF alone.
        if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
        line.kind = 0;
        const std::string& t = line.text;
        size_t i = 0;
        while (i < t.size() && is_blank(t[i])) i++;
        // A "[" with no "]" after it leaves the line as kind 0, which lookups skip and a write
        // keeps.
        if (i < t.size() && t[i] == '[') {
            size_t close = t.find(']', i + 1);
            if (close != std::string::npos) {
                line.kind = 1;
                line.name = trimmed(t, i + 1, close);
            }
        } else if (i < t.size() && t[i] != ';') {
            // The first "=" splits the line, so "a=b=c" is key a with value "b=c".
            size_t eq = t.find('=', i);
            if (eq != std::string::npos) {
                line.kind = 2;
                line.name = trimmed(t, i, eq);
                line.value = trimmed(t, eq + 1, t.size());
            }
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Index of the section's line, -1 when missing.
int find_section(const std::vector<profile_line>& lines, const char* section) {
    for (size_t i = 0; i < lines.size(); i++)
        if (lines[i].kind == 1 && names_equal(lines[i].name, section)) return int(i);
    return -1;
}

// Index of the key's line within the section starting at line s, -1 when missing.
int find_key(const std::vector<profile_line>& lines, int s, const char* key) {
    // The search ends at the next section line, so a key is never taken from another section, nor
    // from a later one that repeats this name.
    for (size_t i = size_t(s) + 1; i < lines.size() && lines[i].kind != 1; i++)
        if (lines[i].kind == 2 && names_equal(lines[i].name, key)) return int(i);
    return -1;
}

bool find_value(const char* path, const char* section, const char* key, std::string& value) {
    std::vector<profile_line> lines = read_lines(path);
    int s = find_section(lines, section);
    if (s < 0) return false;
    int k = find_key(lines, s, key);
    if (k < 0) return false;
    value = lines[size_t(k)].value;
    return true;
}

} // namespace

int profile_read_int(const char* path, const char* section, const char* key, int fallback) {
    std::string v;
    if (!find_value(path, section, key, v)) return fallback;
    size_t i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
    long long n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; i++) {
        n = n * 10 + (v[i] - '0');
        // Capping after each digit keeps n from overflowing on long input. The cap is one above
        // INT_MAX so that "-2147483648" stays exact, while "2147483648" is brought down to
        // 2147483647 below.
        if (n > (long long)INT_MAX + 1) n = (long long)INT_MAX + 1;
    }
    if (negative) n = -n;
    if (n > INT_MAX) n = INT_MAX;
    if (n < INT_MIN) n = INT_MIN;
    return int(n);
}

int profile_read_string(const char* path, const char* section, const char* key,
                        const char* fallback, char* out, int size) {
    if (size <= 0) return 0;
    std::string v;
    if (find_value(path, section, key, v)) {
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one. A fallback keeps its quotes.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    } else {
        v = fallback ? fallback : "";
    }
    int n = 0;
    while (n < size - 1 && size_t(n) < v.size()) {
        unsigned char c = v[size_t(n)];
        if (is_sjis_lead(c)) {
            // A pair is taken only when both bytes fit before the terminator. With size 4, "a" and
            // a pair fill the 3 bytes, but "ab" and a pair stop at 2.
            if (n + 1 >= size - 1 || size_t(n) + 1 >= v.size()) break;
            n += 2;
        } else {
            n++;
        }
    }
    std::memcpy(out, v.data(), size_t(n));
    out[n] = 0;
    return n;
}

// A missing name gives false, which lets a write create the file. stat follows links, so a link to
// a regular file counts as a file.
bool profile_is_not_a_file(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && !S_ISREG(st.st_mode);
}

bool profile_write_string(const char* path, const char* section, const char* key,
                          const char* value) {
    // What is not a file is not replaced by one.
    if (profile_is_not_a_file(path)) return false;
    std::vector<profile_line> lines = read_lines(path);
    std::string entry = std::string(key) + "=" + (value ? value : "");
    int s = find_section(lines, section);
    if (s < 0) {
        // A blank line sets the new section apart, unless the file is empty or already ends in
        // one.
        if (!lines.empty() && !lines.back().text.empty()) lines.push_back({"", 0, "", ""});
        lines.push_back({std::string("[") + section + "]", 1, section, ""});
        lines.push_back({entry, 2, key, value ? value : ""});
    } else {
        int k = find_key(lines, s, key);
        if (k >= 0) {
            lines[size_t(k)].text = entry;
        } else {
            // After the section's last non-blank line.
            size_t at = size_t(s) + 1;
            // With the section at 0, a key at 1, a blank at 2 and the next section at 3, at
            // becomes 2: the new key goes before the separating blank line.
            for (size_t i = at; i < lines.size() && lines[i].kind != 1; i++)
                if (!trimmed(lines[i].text, 0, lines[i].text.size()).empty()) at = i + 1;
            lines.insert(lines.begin() + long(at), profile_line{entry, 2, key, value ? value : ""});
        }
    }

    // A fresh temporary file, never one found under that name (a FIFO there
    // would hold the open until a reader came).
    std::string temp = std::string(path) + ".new";
    unlink(temp.c_str());
    // O_EXCL makes the open fail if the name still exists or has come back since the unlink.
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    bool ok = true;
    for (const profile_line& line : lines) {
        if (std::fwrite(line.text.data(), 1, line.text.size(), f) != line.text.size() ||
            std::fputc('\n', f) == EOF)
            ok = false;
    }
    // Buffered bytes may reach the disk only here, so a full disk can first show up as a failed
    // close.
    if (std::fclose(f) != 0) ok = false;
    // The original is touched only by the rename, which swaps the file in one step; any earlier
    // failure leaves it as it was.
    if (!ok || std::rename(temp.c_str(), path) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool profile_write_int(const char* path, const char* section, const char* key, int value) {
    // The longest text, "-2147483648", takes 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return profile_write_string(path, section, key, text);
}
