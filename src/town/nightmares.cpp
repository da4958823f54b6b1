#include "town/nightmares.h"

#include "data/info_records.h"
#include "data/maxima.h"
#include "monsters/race_flags.h"
#include "player/player_record.h"

namespace {
constexpr race_flag race_eldritch_horror = race_flag_named("ELDRITCH_HORROR");
}

bool nightmare_monster_filter(int race) {
    if (race <= 0 || race >= race_info_count) return false;
    const race_info& r = race_info_array[race];
    return race_has(r, race_eldritch_horror) && r.level > player.level;
}

void suffer_nightmare(int) {}
