// The option menus. Only the page editor's entry point so far: it changes
// nothing yet.
#pragma once

// Edits the options of one page under the title; birth opens page 6, the
// birth options, as "初期オプション".
void edit_option_page(int page, const char* title);
