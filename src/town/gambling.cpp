#include "town/gambling.h"

#include "foundation/message.h"

bool gambling_action(int) {
    show_message("賭場はまだ開いていない。");
    return false;
}
