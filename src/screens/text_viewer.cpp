#include "screens/text_viewer.h"

#include "foundation/message.h"
#include "foundation/term.h"

bool view_text_file(const char*, const char*, int, int) { return true; }

void help_command() {
    show_message(nullptr);
    push_screen();
    view_text_file("jhelp.hlp", nullptr, 0, 0);
    term_flush_keys();
    pop_screen();
}
