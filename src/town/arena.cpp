#include "town/arena.h"

#include "foundation/message.h"

void arena_action(int) { show_message("アリーナはまだ開いていない。"); }

void clear_timed_states_for_arena() {}
