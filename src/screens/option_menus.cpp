#include "screens/option_menus.h"

void edit_option_page(int, const char*) {}
