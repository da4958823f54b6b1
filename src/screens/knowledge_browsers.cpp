#include "screens/knowledge_browsers.h"

#include "foundation/message.h"

namespace {

void refuse_unbuilt() {
    show_message("シンボルエディタは、まだ作られていません。");
    show_message(nullptr);
}

} // namespace

void browse_object_kinds(bool*, bool, int) { refuse_unbuilt(); }
void browse_monster_races(bool*, bool, int) { refuse_unbuilt(); }
void browse_features(bool*, bool, int, int*) { refuse_unbuilt(); }
