#include "platform/text_convert.h"

#include <iconv.h>

namespace {

bool is_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// One converter for the program's life: opening one costs a table load.
iconv_t converter() {
    static iconv_t cd = iconv_open("UTF-8", "CP932");
    return cd;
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
        size_t n = (is_lead(c) && i + 1 < length) ? 2 : 1;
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
