#include "autopick/pickup_rules.h"

#include <cstring>

#include "data/pref_file.h"
#include "foundation/format.h"
#include "foundation/memory.h"
#include "foundation/message.h"
#include "persist/character_name.h"
#include "player/player_record.h"

char** pickup_rule_texts = nullptr;
int32_t pickup_rule_count = 0;
autopick_rule* pickup_rules = nullptr;

namespace {
int32_t pickup_rule_room = 0;
}

int add_pickup_rule_line(const char* line) {
    if (!line || !*line) return 0;
    for (int32_t i = 0; i < pickup_rule_count; ++i) {
        if (std::strcmp(pickup_rule_texts[i], line) == 0) return 0;
    }
    if (pickup_rule_count == pickup_rule_room) {
        int32_t room = pickup_rule_room ? pickup_rule_room * 2 : 64;
        pickup_rule_texts = static_cast<char**>(
            reallocate_bytes(pickup_rule_texts, static_cast<size_t>(room) * sizeof(char*)));
        pickup_rule_room = room;
    }
    pickup_rule_texts[pickup_rule_count++] = duplicate_string(line);
    return 0;
}

void clear_pickup_rules() {
    for (int32_t i = 0; i < pickup_rule_count; ++i) free_string(pickup_rule_texts[i]);
    pickup_rule_count = 0;
}

int find_pickup_rule(const object_record*) { return -1; }

void apply_pickup_rules(int, bool) {}

void load_pickup_rules(bool show) {
    clear_pickup_rules();
    char name[80];
    format_into(name, sizeof name, "%s-%s.prf", "picktype", player_base_name);
    int result = load_pref_file_user(name);
    if (result < 0) {
        format_into(name, sizeof name, "%s.prf", "picktype");
        result = load_pref_file_user(name);
    }
    if (!show) return;
    if (result < 0) show_message("自動拾い設定ファイルの読み込みに失敗しました。");
    else show_message_fmt("%sを読み込みました。", name);
}

bool register_pickup_rule(const object_record*) { return false; }
