/*
 * Records each message box instead of showing it and returns at once; null strings become empty.
 */
#include "platform/headless/headless_platform.h"
#include "platform/message_box.h"

std::vector<headless_message_box> headless_message_boxes;

void message_box_show(platform_window* owner, const char* caption, const char* text) {
    headless_message_boxes.push_back({owner, caption ? caption : "", text ? text : ""});
}
