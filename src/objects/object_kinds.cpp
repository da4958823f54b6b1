/*
 * Finds kinds by scanning the kind table, turns a kind into a plain object record and judges
 * whether a kind suits a good drop. Index 0 is skipped by the scan so that it can serve as the
 * answer for no match.
 */
#include "objects/object_kinds.h"

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "objects/info_entries.h"
#include "objects/object_flags.h"

int16_t kind_index_for_tval_sval(int tval, int sval) {
    int16_t choice = 0;
    uint32_t seen = 0;
    for (int k = 1; k < kind_info_count && kind_info_array; ++k) {
        const kind_info& kind = kind_info_array[k];
        if (kind.tval != tval) continue;
        if (sval == 255) {
            // The nth match replaces the choice with chance 1/n, which keeps the odds equal
            // without counting first: of three matches, the first survives with 1/2 times 2/3, or
            // 1/3.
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
    const kind_info* k = kind_entry(kind);
    if (!k) return;
    object->kind = static_cast<int16_t>(kind);
    object->tval = k->tval;
    object->sval = k->sval;
    object->pval = k->pval;
    object->number = 1;
    object->wgt = k->weight;
    object->to_h = k->to_h;
    object->to_d = k->to_d;
    object->to_a = k->to_a;
    object->ac = k->ac;
    object->dice = k->dice;
    object->sides = k->sides;
    if (k->cost < 1) object->ident |= ident_broken;
    // The curse is mirrored into ident because collect_known_object_flags looks there before it
    // consults the kind.
    if (kind_has_flag(*k, object_flag_named("CURSED"))) object->ident |= ident_cursed;
}

bool kind_is_worthy(int kind) {
    const kind_info* k = kind_entry(kind);
    if (!k) return false;
    switch (k->tval) {
    case 17: case 18:
        return true;
    case 19: case 20: case 21: case 22: case 23:
        // A single negative bonus rules the kind out, even if the other is high.
        return k->to_h >= 0 && k->to_d >= 0;
    case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 38:
        return k->to_a >= 0;
    case 40:
        return k->sval == 8 || k->sval == 15 || k->sval == 22;
    case 45:
        return k->sval == 31;
    case 90: case 91:
        return k->sval != 0;
    default:
        return false;
    }
}
