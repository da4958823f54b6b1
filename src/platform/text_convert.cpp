#include "platform/text_convert.h"

#include <iconv.h>

#include <cstdint>

namespace {

// One converter each way for the program's life: opening one costs a table load.
iconv_t converter() {
    static iconv_t cd = iconv_open("UTF-8", "CP932");
    return cd;
}

iconv_t back_converter() {
    static iconv_t cd = iconv_open("CP932", "UTF-8");
    return cd;
}

// The byte length of the UTF-8 character that starts with c; 0 for a byte that
// cannot start one.
int utf8_length(unsigned char c) {
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 0;
}

// Converts one character of n bytes (1 or 2); false when it has no form.
bool convert_char(const char* text, size_t n, std::string& out) {
    iconv_t cd = converter();
    if (cd == iconv_t(-1)) return false;
    char in[2] = {text[0], n > 1 ? text[1] : char(0)};
    char buf[8];
    char* src = in;
    size_t src_left = n;
    char* dst = buf;
    size_t dst_left = sizeof buf;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == size_t(-1) || src_left != 0) return false;
    out.append(buf, sizeof buf - dst_left);
    return true;
}

} // namespace

bool sjis_to_utf8(const char* text, int length, std::string& out) {
    bool all = true;
    int i = 0;
    while (i < length) {
        unsigned char c = text[i];
        if (c < 0x80) {
            out.push_back(char(c));
            i++;
            continue;
        }
        size_t n = (is_sjis_lead(c) && i + 1 < length) ? 2 : 1;
        if (!convert_char(text + i, n, out)) {
            out.push_back('?');
            all = false;
        }
        i += int(n);
    }
    return all;
}

std::string sjis_to_utf8(const char* text) {
    std::string out;
    int n = 0;
    while (text[n]) n++;
    sjis_to_utf8(text, n, out);
    return out;
}

bool utf8_to_sjis(const char* text, int length, std::string& out) {
    bool all = true;
    int i = 0;
    while (i < length) {
        unsigned char c = text[i];
        if (c < 0x80) {
            out.push_back(char(c));
            i++;
            continue;
        }
        int n = utf8_length(c);
        bool ok = n > 0 && i + n <= length;
        for (int k = 1; ok && k < n; k++) ok = (uint8_t(text[i + k]) & 0xC0) == 0x80;
        // A malformed byte is skipped alone; a whole character without a form at once.
        int step = ok ? n : 1;
        if (ok) {
            iconv_t cd = back_converter();
            char in[4];
            for (int k = 0; k < n; k++) in[k] = text[i + k];
            char buf[8];
            char* src = in;
            size_t src_left = size_t(n);
            char* dst = buf;
            size_t dst_left = sizeof buf;
            if (cd == iconv_t(-1)) {
                ok = false;
            } else {
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                ok = iconv(cd, &src, &src_left, &dst, &dst_left) != size_t(-1) && src_left == 0 &&
                     dst_left < sizeof buf;
            }
            if (ok) out.append(buf, sizeof buf - dst_left);
        }
        if (!ok) {
            out.push_back('?');
            all = false;
        }
        i += step;
    }
    return all;
}
