#include "screens/screen_dump.h"

void save_screen_dump_command() {}
