#include "autopick/pickup_rule_editor.h"

#include "foundation/message.h"

void run_pickup_rule_editor() {
    show_message("自動拾いエディタは、まだ作られていません。");
    show_message(nullptr);
}
