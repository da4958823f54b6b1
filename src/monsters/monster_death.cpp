/*
 * Carries out what a monster's death leaves on the level. The entry point copies the dying record,
 * settles the arena win and the explosion, then works mainly from the copy, because the blast can
 * end the record while the death is still being handled. Drops follow in a fixed order: the
 * carried load, an item matching the drawn symbol, a special ring or chosen artifacts, and last
 * the ordinary treasure. The drops share the global making level and the kind filter hook, which
 * are set around a use and put back afterwards. The caller must remove the record only after this
 * returns.
 */
#include "monsters/monster_death.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "data/info_records.h"
#include "effects/projection.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "monsters/blow_effects.h"
#include "monsters/monster_loot.h"
#include "monsters/monster_record.h"
#include "monsters/quest_progress.h"
#include "monsters/race_flags.h"
#include "objects/fixed_artifacts.h"
#include "objects/info_entries.h"
#include "objects/kind_allocation.h"
#include "objects/object_kinds.h"
#include "objects/object_magic.h"
#include "objects/object_placement.h"
#include "objects/object_record.h"
#include "objects/random_artifacts.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "world/level_state.h"

namespace {

constexpr race_flag race_only_gold = race_flag_named("ONLY_GOLD");
constexpr race_flag race_only_item = race_flag_named("ONLY_ITEM");
constexpr race_flag race_drop_60 = race_flag_named("DROP_60");
constexpr race_flag race_drop_90 = race_flag_named("DROP_90");
constexpr race_flag race_drop_1d2 = race_flag_named("DROP_1D2");
constexpr race_flag race_drop_2d2 = race_flag_named("DROP_2D2");
constexpr race_flag race_drop_3d2 = race_flag_named("DROP_3D2");
constexpr race_flag race_drop_4d2 = race_flag_named("DROP_4D2");
constexpr race_flag race_drop_good = race_flag_named("DROP_GOOD");
constexpr race_flag race_drop_great = race_flag_named("DROP_GREAT");
constexpr race_flag race_drop_chosen = race_flag_named("DROP_CHOSEN");
constexpr race_flag race_has_lite_1 = race_flag_named("HAS_LITE_1");
constexpr race_flag race_self_lite_1 = race_flag_named("SELF_LITE_1");
constexpr race_flag race_has_lite_2 = race_flag_named("HAS_LITE_2");
constexpr race_flag race_self_lite_2 = race_flag_named("SELF_LITE_2");

constexpr int blow_explode = find_blow_method("EXPLODE");
constexpr uint32_t explosion_flags = 0x70; // terrain, objects, monsters and the player
constexpr int explosion_radius = 3;

// Object classes by tval.
constexpr uint8_t tval_sword = 23;
constexpr uint8_t tval_cloak = 35;
constexpr uint8_t tval_ring = 45;
constexpr uint8_t sval_broken_blade_first = 1; // broken blades are svals 1 and 2
constexpr uint8_t sval_broken_blade_last = 2;

// The cursed ring three races always carry.
constexpr uint8_t sval_thrall_ring = 53;
constexpr int thrall_ring_races[] = {126, 133, 148};

// The final boss: its race, and what it leaves behind.
constexpr int final_boss_race = 1;
// One fixed artifact together with the base kind it is built on; the kind is looked up by tval and
// sval, the artifact by its own index.
struct artifact_drop {
    int tval, sval, artifact;
};
constexpr artifact_drop final_boss_drops[] = {{21, 50, 86}, {33, 50, 28}};

// Chosen races that may drop an artifact, with the chance in percent.
struct chosen_drop {
    int race, artifact, chance;
};
constexpr chosen_drop chosen_drops[] = {{2, 16, 5}, {125, 31, 15}, {132, 2, 20}, {154, 87, 50}};

// The object is passed by address from the caller's local, so the callers here finish building it
// before they drop it.
void drop_at(object_record& object, int row, int column) { drop_object_near_grid(&object, -1, row, column); }

// The last blast of a race whose blow explodes.
void explode(int index, const race_info& race, int row, int column) {
    for (const race_blow& blow : race.blows) {
        // The first exploding blow sets off the blast and ends the search, so a race listing two
        // of them still explodes once.
        if (blow.method != blow_explode) continue;
        const int damage = roll_dice(blow.dice, blow.sides);
        // An effect index past the table falls back to type 0 instead of reading beyond its end.
        const int type = blow.effect < blow_effect_count ? blow_effect_types[blow.effect] : 0;
        play_sound(sound_breathe_fire);
        cast_projection(index, explosion_radius, row, column, damage, type, explosion_flags);
        return;
    }
}

// A monster drawn as '|' drops a sword, one drawn as '(' a cloak.
void drop_by_symbol(const race_info& race, int row, int column) {
    // A race drawn with another symbol gets no filter and leaves at once, before the allocation
    // table is touched.
    bool (*filter)(int) = race.char_ == '|' ? kind_is_drop_sword : race.char_ == '(' ? kind_is_cloak : nullptr;
    if (!filter) return;
    object_record object{};
    // The hook alone changes nothing in the table; it has to be set first and then applied, so
    // that the draw below sees only swords or only cloaks.
    kind_filter_hook = filter;
    apply_kind_filter_to_alloc();
    // One time in 1000 a special artifact is tried first; when that draw or the attempt fails, an
    // ordinary kind is drawn through the filter instead.
    bool made = one_in(1000) && try_special_artifact(&object);
    if (!made) {
        // The making level is whatever stands at this moment, since the mean of depth and race
        // level is set only later, in drop_treasure.
        const int kind = draw_object_kind_by_level(object_making_level);
        if (kind != 0) {
            init_object_from_kind(&object, kind);
            made = true;
        }
    }
    // The filter has to come off and the table be rebuilt before any return from here on, or later
    // object draws would still yield only swords or cloaks.
    kind_filter_hook = nullptr;
    apply_kind_filter_to_alloc();
    if (!made) return;
    add_magic_to_object(&object, object_making_level, true, false, false, false);
    finish_made_object(&object);
    drop_at(object, row, column);
}

// The ring is initialised from its kind before create_thrall_ring works on it; kind 0 means the
// lookup failed and nothing is dropped.
void drop_thrall_ring(int row, int column) {
    const int kind = kind_index_for_tval_sval(tval_ring, sval_thrall_ring); // says so when missing
    if (kind == 0) return;
    object_record object{};
    init_object_from_kind(&object, kind);
    create_thrall_ring(&object);
    drop_at(object, row, column);
}

// An artifact exists once: one already made is not made again.
void drop_made_artifact(const artifact_drop& drop, int row, int column) {
    const artifact_info* artifact = artifact_entry(drop.artifact);
    if (!artifact || artifact->created != 0) return;
    const int kind = kind_index_for_tval_sval(drop.tval, drop.sval);
    if (kind == 0) return;
    object_record object{};
    init_object_from_kind(&object, kind);
    // The artifact index goes in before the magic is added, so that add_magic_to_object receives
    // an object already marked as this artifact.
    object.name1 = static_cast<uint8_t>(drop.artifact);
    add_magic_to_object(&object, -1, true, true, true, false);
    drop_at(object, row, column);
}

void drop_chosen_artifacts(int race_index, int row, int column) {
    // The final boss has its own list with no chance draw, and the return keeps it out of the
    // percentage table below.
    if (race_index == final_boss_race) {
        for (const artifact_drop& drop : final_boss_drops) drop_made_artifact(drop, row, column);
        return;
    }
    for (const chosen_drop& drop : chosen_drops) {
        if (drop.race != race_index) continue;
        // The draw is 1 to 99 and must be below the chance: for 5, the values 1 to 4 win. Wizard
        // mode wins whatever was drawn.
        const bool lucky = 1 + static_cast<int>(random_below(99)) < drop.chance || wizard_mode;
        artifact_info* artifact = artifact_entry(drop.artifact);
        if (lucky && artifact && artifact->created == 0) {
            place_fixed_artifact(drop.artifact, row, column);
            artifact->created = 1;
        }
    }
}

// The drop flags add up instead of excluding each other: a race with DROP_90 and DROP_2D2 yields 2
// to 5 drops. The two vetoes come last and wipe out the sum, whatever was rolled.
int ordinary_drop_count(const monster_record& monster, const race_info& race, bool killed_by_player) {
    int count = 0;
    if (race_has(race, race_drop_60) && random_below(100) < 60) ++count;
    if (race_has(race, race_drop_90) && random_below(100) < 90) ++count;
    if (race_has(race, race_drop_1d2)) count += roll_dice(1, 2);
    if (race_has(race, race_drop_2d2)) count += roll_dice(2, 2);
    if (race_has(race, race_drop_3d2)) count += roll_dice(3, 2);
    if (race_has(race, race_drop_4d2)) count += roll_dice(4, 2);
    // Clones leave no ordinary treasure, so copying a monster does not multiply it; a unique is
    // exempt from this.
    if ((monster.status & status_clone) && !race_has(race, race_unique)) count = 0;
    // Under this option only the player's own kills leave ordinary treasure. The other drops of
    // the death do not pass through this count.
    if (!killed_by_player && ironman_velnokar) count = 0;
    return count;
}

// Counts what was really made, not what was asked for, since a failed creation is skipped.
struct drop_counts {
    int objects = 0, gold = 0;
};

// The treasure, made at the level between the depth and the race's.
drop_counts drop_treasure(const race_info& race, int count, int row, int column) {
    drop_counts made;
    coin_kind_override = 0;
    // The mean rounds down: depth 30 and race level 41 give 71 / 2 = 35.
    object_making_level = static_cast<int16_t>((current_depth + race.level) / 2);
    const bool good = race_has(race, race_drop_good), great = race_has(race, race_drop_great);
    for (int i = 0; i < count; ++i) {
        object_record object{};
        // ONLY_ITEM is tested first and so wins over ONLY_GOLD when a race has both; with neither,
        // each drop is gold half the time.
        const bool gold = race_has(race, race_only_item)   ? false
                          : race_has(race, race_only_gold) ? true
                                                           : random_below(100) < 50;
        if (gold) {
            if (!create_gold_object(&object)) continue;
            ++made.gold;
        } else {
            if (!create_random_object(&object, good, great)) continue;
            ++made.objects;
        }
        drop_at(object, row, column);
    }
    // Both globals are put back after the loop, so objects made later are not drawn at this
    // monster's level.
    object_making_level = generation_depth;
    coin_kind_override = 0;
    return made;
}

void learn_from_drops(int race_index, race_info& race, const drop_counts& made) {
    // The lore keeps the largest drop seen, not a total: after kills leaving 3, 1 and 2 objects it
    // holds 3. The count is capped at 255 first, because the field is one byte and a larger number
    // would wrap.
    race.item_drops_seen = static_cast<uint8_t>(std::max<int>(race.item_drops_seen, std::min(made.objects, 255)));
    race.gold_drops_seen = static_cast<uint8_t>(std::max<int>(race.gold_drops_seen, std::min(made.gold, 255)));
    if (race_has(race, race_drop_good)) learn_race_flag(race, race_drop_good);
    if (race_has(race, race_drop_great)) learn_race_flag(race, race_drop_great);
    // The recall window is redrawn only when it is showing this very race.
    if (player.recall_tracked_race == race_index) player.window_flags |= window_monster_recall;
}

void win_the_game() {
    player.redraw_flags |= redraw_title;
    winner_flag = 1;
    play_music(music_winner);
    show_message("*** おめでとう ***");
    show_message("あなたはゲームをコンプリートしました。");
    show_message("準備が整ったら引退(自殺コマンド)しても結構です。");
}

}  // namespace

void handle_monster_death(int index, bool killed_by_player) {
    monster_record* monster = live_monster(index);
    race_info* race = monster ? race_entry(monster->race) : nullptr;
    if (!race) return;
    // A full copy, not a reference: the explosion below can lead to this record being zeroed or
    // its slot reused.
    const monster_record dying = *monster;
    const int race_index = dying.race, row = dying.row, column = dying.column;

    // A dead light bearer no longer lights its surroundings, so the monster light is marked for
    // working out again.
    if (race_has(*race, race_has_lite_1) || race_has(*race, race_self_lite_1) || race_has(*race, race_has_lite_2) ||
        race_has(*race, race_self_lite_2))
        player.update_flags |= update_monster_light;

    if (player.in_arena) {
        player.arena_fight_done = 1;
        show_message("勝利！チャンピオンへの道を進んでいる。");
        ++player.arena_progress;
    }

    // The blast goes off while the record still stands, as the projection is cast in this
    // monster's name.
    explode(index, *race, row, column);

    // The blast may have ended the record already; the rest works from what
    // the monster was.
    monster_record* still = live_monster(index);
    // A different race in the slot means that another monster has taken it, and its load must not
    // be dropped as this one's.
    if (still && still->race != race_index) still = nullptr;
    // Quest progress must be counted even when the record is gone, hence the copy. The load needs
    // the living record, because removal deletes the carried objects along with it.
    check_quest_completion(still ? *still : dying);
    if (still) drop_monster_loot(*still);

    drop_by_symbol(*race, row, column);
    // The ring races never reach the chosen artifacts, even if they have DROP_CHOSEN as well.
    if (std::find(std::begin(thrall_ring_races), std::end(thrall_ring_races), race_index) !=
        std::end(thrall_ring_races))
        drop_thrall_ring(row, column);
    else if (race_has(*race, race_drop_chosen))
        drop_chosen_artifacts(race_index, row, column);

    const drop_counts made = drop_treasure(*race, ordinary_drop_count(dying, *race, killed_by_player), row, column);
    // The player learns only from a monster that was visible when it died, or from a unique, and
    // only if something dropped.
    if ((dying.visible || race_has(*race, race_unique)) && (made.objects > 0 || made.gold > 0))
        learn_from_drops(race_index, *race, made);

    if (race_has(*race, race_questor) && race_index == final_boss_race) win_the_game();
}

// Run through kind_filter_hook for sword drops. An index without an entry is refused, and so are
// the broken blades, svals 1 and 2.
bool kind_is_drop_sword(int kind) {
    const kind_info* k = kind_entry(kind);
    return k && k->tval == tval_sword && !(k->sval >= sval_broken_blade_first && k->sval <= sval_broken_blade_last);
}

bool kind_is_cloak(int kind) {
    const kind_info* k = kind_entry(kind);
    return k && k->tval == tval_cloak;
}
