#include "monsters/monster_melee.h"

#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"

bool monster_blows_on_player(int index) {
    const monster_record* monster = live_monster(index);
    const race_info* race = monster ? race_entry(monster->race) : nullptr;
    if (!race || race_has(*race, race_flag_named("NEVER_BLOW"))) return false;
    return !(monster->status & (status_pet | status_friendly));
}
