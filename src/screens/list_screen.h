// The list screens' way of showing a text: written into a temporary file of
// the user folder, shown in the viewer, then removed.
#pragma once
#include <cstdio>

// Writes the list with write_lines, shows it under the caption and removes
// the file. False when no file could be made: "一時ファイル %s を作成できません
// でした。" has then been shown.
bool show_list_screen(const char* caption, void (*write_lines)(FILE* stream));
