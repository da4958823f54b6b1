// UTF-8 at the edges: the line converter of the data files, both Shift_JIS
// converters, the desktop's conversion of the game's text, and paths shown in
// messages.
#include <cstring>
#include <string>
#include <vector>

#include "foundation/files.h"
#include "foundation/sjis.h"
#include "fuzz/fuzz_support.h"
#include "platform/text_convert.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const char* t = text.c_str();
    is_well_formed_utf8(t);
    char line[1024];
    copy_text_bounded(line, t, sizeof line);
    normalise_text_line_code(line, sizeof line);
    char out[1024];
    utf8_to_sjis(t, out, int(sizeof out));
    std::string sjis, back;
    utf8_to_sjis(text.data(), int(text.size()), sjis);
    sjis_to_utf8(text.data(), int(text.size()), back);
    sjis_to_utf8(sjis.c_str());
    shown_path shown = path_for_display(t);
    // What a message shows is whole Shift_JIS text.
    for (const char* p = shown.text; *p;) {
        int n = sjis_char_length(p);
        if (n == 0) __builtin_trap();
        p += n;
    }
    return 0;
}
