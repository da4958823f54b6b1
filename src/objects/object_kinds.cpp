#include "objects/object_kinds.h"

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/message.h"
#include "foundation/random.h"

int16_t kind_index_for_tval_sval(int tval, int sval) {
    if (!kind_info_array) return 0;
    int16_t choice = 0;
    uint32_t seen = 0;
    for (int k = 1; k < kind_info_count; ++k) {
        const kind_info& kind = kind_info_array[k];
        if (kind.tval != tval) continue;
        if (sval == 255) {
            if (random_below(++seen) == 0) choice = static_cast<int16_t>(k);
            continue;
        }
        if (kind.sval == sval) return static_cast<int16_t>(k);
    }
    if (sval != 255) show_message_fmt("アイテムがない (%d,%d)", tval, sval);
    return choice;
}

void init_object_from_kind(object_record* object, int kind) {
    *object = object_record{};
    if (!kind_info_array || kind <= 0 || kind >= kind_info_count) return;
    const kind_info& k = kind_info_array[kind];
    object->kind = static_cast<int16_t>(kind);
    object->tval = k.tval;
    object->sval = k.sval;
    object->pval = k.pval;
    object->number = 1;
    object->wgt = k.weight;
    object->to_h = k.to_h;
    object->to_d = k.to_d;
    object->to_a = k.to_a;
    object->ac = k.ac;
    object->dice = k.dice;
    object->sides = k.sides;
}
