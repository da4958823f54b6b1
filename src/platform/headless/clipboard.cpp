/*
 * Keeps the clipboard as a string in memory; while the failure flag is set, a put leaves the old
 * text.
 */
#include "platform/clipboard.h"
#include "platform/headless/headless_platform.h"

std::string headless_clipboard;
bool headless_clipboard_fails = false;

bool clipboard_set_text(const char* text) {
    if (headless_clipboard_fails) return false;
    headless_clipboard = text ? text : "";
    return true;
}
