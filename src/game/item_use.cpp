#include "game/item_use.h"

#include "data/info_records.h"
#include "data/maxima.h"
#include "objects/floor_pile.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "player/experience.h"
#include "player/player_record.h"

object_record* object_of_item(int item) {
    object_record* object = nullptr;
    if (item >= 0 && item < carried_slot_count && pack_objects) object = &pack_objects[item];
    else if (item < 0 && -item < object_list_end && object_list) object = &object_list[-item];
    return object && object->kind ? object : nullptr;
}

void take_one_item(int item, bool tell_floor) {
    if (item >= 0) {
        adjust_pack_quantity(item, -1);
        report_pack_quantity(item);
        prune_empty_pack_slot(item);
        return;
    }
    adjust_floor_quantity(-item, -1);
    if (tell_floor) report_floor_quantity(-item);
    prune_empty_floor_object(-item);
}

void learn_object_kind(object_record* object, bool noticed) {
    if (!object || !kind_info_array || object->kind <= 0 || object->kind >= kind_info_count) return;
    kind_info& kind = kind_info_array[object->kind];
    kind.tried = 1;
    if (!noticed || kind.aware) return;
    kind.aware = 1;
    const int level = player.level > 0 ? player.level : 1;
    add_player_exp((kind.level + level / 2) / level);
}
