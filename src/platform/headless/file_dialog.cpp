/*
 * Answers file and font dialogs from values set beforehand. A request is first recorded in
 * headless_dialogs, then the preset answer is handed out or the dialog counts as cancelled. An
 * answer is not used up: it serves later dialogs until it is changed.
 */
#include <cstring>

#include "platform/file_dialog.h"
#include "platform/font_dialog.h"
#include "platform/headless/headless_platform.h"

std::vector<headless_dialog> headless_dialogs;
std::string headless_file_dialog_answer;
font_description headless_font_dialog_answer{};
bool headless_font_dialog_chosen = false;

namespace {

bool answer(const file_dialog_spec& spec, bool save, char* out, int size) {
    headless_dialog d{};
    d.save = save;
    d.title = spec.title ? spec.title : "";
    d.filter_name = spec.filter_name ? spec.filter_name : "";
    d.pattern = spec.pattern ? spec.pattern : "";
    d.start_directory = spec.start_directory ? spec.start_directory : "";
    d.default_extension = spec.default_extension ? spec.default_extension : "";
    headless_dialogs.push_back(d);
    if (size > 0) out[0] = 0;
    const std::string& a = headless_file_dialog_answer;
    // The path must fit together with its terminator: 9 characters need a size of 10, and with a
    // size of 9 the dialog counts as cancelled rather than cutting the path.
    if (a.empty() || a.size() >= size_t(size)) return false;
    std::memcpy(out, a.c_str(), a.size() + 1);
    return true;
}

} // namespace

bool file_dialog_open(platform_window*, const file_dialog_spec& spec, char* out, int size) {
    return answer(spec, false, out, size);
}

bool file_dialog_save(platform_window*, const file_dialog_spec& spec, char* out, int size) {
    return answer(spec, true, out, size);
}

bool font_dialog_choose(platform_window*, font_description* description) {
    headless_dialog d{};
    // Taken before the answer overwrites the description, so the record holds what the caller
    // started with.
    d.font = *description;
    headless_dialogs.push_back(d);
    if (!headless_font_dialog_chosen) return false;
    *description = headless_font_dialog_answer;
    return true;
}
