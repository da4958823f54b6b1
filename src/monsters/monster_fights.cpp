#include "monsters/monster_fights.h"

#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"

bool monster_blows_on_monster(int attacker, int defender) {
    const monster_record* monster = live_monster(attacker);
    const race_info* race = monster ? race_entry(monster->race) : nullptr;
    if (!race || attacker == defender || !live_monster(defender)) return false;
    return !race_has(*race, race_flag_named("NEVER_BLOW"));
}
