// The knowledge command ('~' and '|'): the two-page menu of what the
// character knows, opening the list screens and the browsers.
#pragma once

void show_knowledge_menu();
