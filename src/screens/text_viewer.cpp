#include "screens/text_viewer.h"

bool view_text_file(const char*, const char*, int, int) { return true; }
