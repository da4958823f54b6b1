#include "screens/spoilers.h"

#include "foundation/message.h"

void spoiler_menu() { show_message("スポイラファイルはまだ書けない。"); }
