/*
 * Runs the caller's writer into a temporary file, closes it before the viewer opens it by name so
 * that buffered text has reached the file, and removes it afterwards.
 */
#include "screens/list_screen.h"

#include "foundation/files.h"
#include "foundation/message.h"
#include "screens/text_viewer.h"

bool show_list_screen(const char* caption, void (*write_lines)(FILE* stream)) {
    char name[1024];
    FILE* stream = open_temporary_text_file(name, sizeof name);
    if (!stream) {
        show_message_fmt("一時ファイル %s を作成できませんでした。", name);
        show_message(nullptr);
        return false;
    }
    write_lines(stream);
    close_stream(stream);
    view_text_file(name, caption, 0, 0);
    std::remove(name);
    return true;
}
