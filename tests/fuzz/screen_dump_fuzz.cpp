// The screen dump's loader and the HTML template's reader: the input is
// "dump.txt" and also "htmldump.prf". The dump is loaded onto an 80 x 24
// terminal without hooks, whose key waits read a blank, and the screen it
// left is written as HTML through the template.
#include <string>

#include "foundation/message.h"
#include "foundation/paths.h"
#include "foundation/term.h"
#include "fuzz/fuzz_support.h"
#include "screens/screen_dump.h"

namespace {

std::string dump_path, template_path, html_path;
term_record terminal;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_hooks();
    user_dir = fuzz_folder("user");
    dump_path = std::string(user_dir) + "/dump.txt";
    template_path = std::string(user_dir) + "/htmldump.prf";
    html_path = std::string(user_dir) + "/screen.html";
    fuzz_silent_terminal(&terminal, ' ');
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz_write_file(dump_path, data, size) || !fuzz_write_file(template_path, data, size)) return 0;
    load_screen_dump_command();
    if (screen_borrowed != 0 || screen_save_depth != 0) __builtin_trap();
    write_screen_html(html_path.c_str(), 0);
    return 0;
}
