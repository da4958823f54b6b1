#include "effects/projection_monster.h"

#include <algorithm>
#include <cstdint>

#include "data/info_records.h"
#include "effects/effect_types.h"
#include "effects/projection.h"
#include "foundation/message.h"
#include "foundation/sound_requests.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_death.h"
#include "monsters/monster_list.h"
#include "monsters/monster_names.h"
#include "monsters/monster_reactions.h"
#include "monsters/monster_record.h"
#include "monsters/monster_runner.h"
#include "monsters/monster_visibility.h"
#include "monsters/race_flags.h"
#include "objects/info_entries.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/map_drawing.h"

namespace {

// Beyond this distance from the player a monster's death goes unremarked.
constexpr int known_distance = 20;

constexpr race_flag race_demon = race_flag_named("DEMON");
constexpr race_flag race_undead = race_flag_named("UNDEAD");
constexpr race_flag race_nonliving = race_flag_named("NONLIVING");
constexpr race_flag race_has_lite_1 = race_flag_named("HAS_LITE_1");
constexpr race_flag race_has_lite_2 = race_flag_named("HAS_LITE_2");

bool living(const race_info& race) {
    return !race_has(race, race_demon) && !race_has(race, race_undead) && !race_has(race, race_nonliving);
}

enum class monster_rule { damage, no_damage, untouched };

// How a type meets a monster until each type's own rules arrive: the types
// that only change, move, charm or frighten it do no damage, nor do those
// that harm only races of a kind; those with no effect on monsters, and
// those that end in something else (a melee strike, obliteration), leave
// it alone.
monster_rule rule_of(int type, const race_info& race) {
    switch (type) {
    case effect_type_named("GF_OLD_POLY"):
    case effect_type_named("GF_OLD_CLONE"):
    case effect_type_named("GF_OLD_HEAL"):
    case effect_type_named("GF_OLD_SPEED"):
    case effect_type_named("GF_OLD_SLOW"):
    case effect_type_named("GF_OLD_SLEEP"):
    case effect_type_named("GF_STASIS"):
    case effect_type_named("GF_CHARM"):
    case effect_type_named("GF_CONTROL_UNDEAD"):
    case effect_type_named("GF_CONTROL_ANIMAL"):
    case effect_type_named("GF_OLD_CONF"):
    case effect_type_named("GF_STUN"):
    case effect_type_named("GF_AWAY_UNDEAD"):
    case effect_type_named("GF_AWAY_EVIL"):
    case effect_type_named("GF_AWAY_ALL"):
    case effect_type_named("GF_TURN_UNDEAD"):
    case effect_type_named("GF_TURN_EVIL"):
    case effect_type_named("GF_TURN_ALL"):
    case effect_type_named("GF_DOMINATION"):
    case effect_type_named("GF_LITE_WEAK"):
    case effect_type_named("GF_KILL_WALL"):
    case effect_type_named("GF_SOFTEN"): return monster_rule::no_damage;
    case effect_type_named("GF_OLD_DRAIN"): return living(race) ? monster_rule::damage : monster_rule::no_damage;
    case effect_type_named("GF_ELEC"):
    case effect_type_named("GF_POIS"):
    case effect_type_named("GF_ACID"):
    case effect_type_named("GF_COLD"):
    case effect_type_named("GF_FIRE"):
    case effect_type_named("GF_PSY_SPEAR"):
    case effect_type_named("GF_MISSILE"):
    case effect_type_named("GF_ARROW"):
    case effect_type_named("GF_PLASMA"):
    case effect_type_named("GF_WATER"):
    case effect_type_named("GF_LITE"):
    case effect_type_named("GF_DARK"):
    case effect_type_named("GF_SHARDS"):
    case effect_type_named("GF_SOUND"):
    case effect_type_named("GF_CONFUSION"):
    case effect_type_named("GF_FORCE"):
    case effect_type_named("GF_INERTIA"):
    case effect_type_named("GF_MANA"):
    case effect_type_named("GF_METEOR"):
    case effect_type_named("GF_ICE"):
    case effect_type_named("GF_CHAOS"):
    case effect_type_named("GF_NETHER"):
    case effect_type_named("GF_DISENCHANT"):
    case effect_type_named("GF_NEXUS"):
    case effect_type_named("GF_TIME"):
    case effect_type_named("GF_GRAVITY"):
    case effect_type_named("GF_DISP_UNDEAD"):
    case effect_type_named("GF_DISP_EVIL"):
    case effect_type_named("GF_DISP_ALL"):
    case effect_type_named("GF_DISP_DEMON"):
    case effect_type_named("GF_DISP_LIVING"):
    case effect_type_named("GF_DISP_GOOD"):
    case effect_type_named("GF_ROCKET"):
    case effect_type_named("GF_NUKE"):
    case effect_type_named("GF_DEATH_RAY"):
    case effect_type_named("GF_HOLY_FIRE"):
    case effect_type_named("GF_HELL_FIRE"):
    case effect_type_named("GF_DISINTEGRATE"):
    case effect_type_named("GF_PSI"):
    case effect_type_named("GF_PSI_DRAIN"):
    case effect_type_named("GF_TELEKINESIS"): return monster_rule::damage;
    default: return monster_rule::untouched;
    }
}

// A monster's projection on another monster: it wakes, and dies below 0
// hit points with the death told when the player is near enough to know.
void monster_hurts_monster(int caster, int index, int d, bool known) {
    monster_record& monster = monster_list[index];
    race_info& race = *race_entry(monster.race);
    const monster_record* source = live_monster(caster);
    const bool caster_seen = source && source->visible;
    if (player.health_tracked_monster == index) player.redraw_flags |= redraw_monster_health;
    monster.sleep = 0;
    if (race_has(race, race_has_lite_1) || race_has(race, race_has_lite_2))
        player.update_flags |= update_monster_light;
    const int64_t left = int64_t{monster.hit_points} - d;
    monster.hit_points = static_cast<int16_t>(std::clamp<int64_t>(left, INT16_MIN, INT16_MAX));
    if (left >= 0) {
        if (caster_seen) say_monster_pain(index, d);
        return;
    }
    char name[monster_name_size];
    describe_monster_name(name, monster, 0);
    const bool sad = (monster.status & status_pet) && !monster.visible;
    const char* note = living(race) ? "は死んだ。" : "を倒した。";
    handle_monster_death(index, false);
    remove_monster_by_index(index);
    if (known) {
        if (caster_seen) show_message_fmt("%s%s", name, note);
        else heard_noise_flag = 1;
    }
    if (sad) show_message("少し悲しい気分がした。");
}

// The player's projection on a monster: the damage and its kill through
// damage_monster, then pain and fright.
void player_hurts_monster(int index, int d) {
    monster_record& monster = monster_list[index];
    const race_info& race = *race_entry(monster.race);
    bool fear = false;
    if (damage_monster(index, d, &fear, living(race) ? "は死んだ。" : "を倒した。")) return;
    say_monster_pain(index, d);
    if (d > 0) provoke_ally(monster);
    if (fear && monster.visible) {
        char name[monster_name_size];
        describe_monster_name(name, monster, 0);
        play_sound(sound_flee);
        show_message_fmt("%^sは恐怖して逃げ出した！", name);
    }
}

}  // namespace

bool projection_hit_monster(int caster, int r, int row, int col, int damage, int type, uint32_t) {
    if (!grid_in_level(row, col)) return false;
    const int index = cave_rows[row][col].cell_monster;
    monster_record* monster = live_monster(index);
    const race_info* race = monster ? race_entry(monster->race) : nullptr;
    if (!race || index == caster || monster->hit_points < 0) return false;
    const monster_rule rule = rule_of(type, *race);
    if (rule == monster_rule::untouched) return false;

    const bool seen = monster->visible != 0;
    const bool known = monster->distance <= known_distance;
    const int race_index = monster->race;
    int d = rule == monster_rule::damage ? (damage + r) / (r + 1) : 0;
    // A monster's projection cannot kill a unique or a quest monster.
    if (caster > 0 && (race_has(*race, race_unique) || race_has(*race, race_questor) ||
                       race_has(*race, race_unique_7)))
        d = std::min<int>(d, monster->hit_points);
    if (monster->invulnerable) {
        if (type == effect_type_named("GF_PSY_SPEAR")) show_message("光の剣が無敵のバリアを斬り裂いた！");
        else d = damage_past_invulnerability(d);
    }

    if (caster > 0) monster_hurts_monster(caster, index, d, known);
    else player_hurts_monster(index, d);

    if (monster->race != 0) refresh_monster_view(index, false);
    redraw_grid(row, col);
    if (race_index == player.recall_tracked_race) player.window_flags |= window_monster_recall;
    ++monsters_hit_count;
    last_monster_hit_row = row;
    last_monster_hit_col = col;
    return seen;
}
