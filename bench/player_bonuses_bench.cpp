// The bonus calculation of a character in full equipment: twelve worn
// objects with flags of their kinds, egos, an artifact and their own, every
// timed state that adds to the sums running, and a load that slows. Goal:
// under 5 microseconds a run.
#include <benchmark/benchmark.h>

#include <array>

#include "effects/spell_study.h"
#include "game/game_state.h"
#include "objects/object_flags.h"
#include "support/object_tables.h"
#include "objects/pack.h"
#include "player/mutations.h"
#include "player/player_bonuses.h"
#include "player/player_record.h"

namespace {

// Builds its own object tables, pack array and player record, points the program's globals at them
// once, and times only the calculation; nothing is reset between iterations, so every run sees the
// same equipment.
void BM_ComputePlayerBonusesFullEquipment(benchmark::State& state) {
    object_tables tables;
    std::array<object_record, carried_slot_count> carried{};
    // Declared after carried, so it is destroyed first, while the array that pack_objects points
    // into still exists.
    saved_globals kept{pack_objects, player, player_race_ptr, player_class_ptr, player_sex_ptr, player_magic_ptr,
                       level_entry_recalc_flag};
    pack_objects = carried.data();

    player = player_record{};
    player.race = 7;
    player.class_ = 5;
    player.level = 35;
    player.patron = 13;
    player.mutations = mutation_hyper_strength | mutation_limber;
    for (int s = 0; s < stat_count; ++s) player.stat_max[s] = player.stat_cur[s] = 98;
    player.timed_blessed = player.timed_hero = player.timed_fast = player.timed_resist_all = 100;
    player.stun_amount = 10;
    player.food = 5000;
    // Set directly rather than summed from the worn objects, whose wgt fields come to only 3 * 120
    // + 9 * 40 = 720.
    player.total_weight = 2400;
    set_player_row_pointers();

    const int ego = tables.add_ego(100);
    tables.egos[ego].flags1 = object_flag_named("STR").mask | object_flag_named("SPEED").mask;
    tables.egos[ego].flags2 = object_flag_named("RES_FIRE").mask | object_flag_named("SUST_CON").mask;
    const int artifact = tables.add_artifact(100);
    tables.artifacts[artifact].flags1 = object_flag_named("BLOWS").mask | object_flag_named("DEX").mask;
    tables.artifacts[artifact].flags3 = object_flag_named("SEE_INVIS").mask | object_flag_named("LITE").mask;
    const int tvals[12] = {23, 23, 19, 45, 45, 40, 39, 37, 35, 32, 31, 30};
    // Each slot gets a kind of its own, even where tvals repeats, as with the two 23s. Slot 2, for
    // example, gets tval 19, sval 13 and wgt 120, with no ac.
    for (int i = 0; i < 12; ++i) {
        const int k = tables.add_kind(tvals[i], i == 2 ? 13 : 1);
        tables.kinds[k].flags2 = object_flag_named("RES_COLD").mask;
        tables.kinds[k].flags3 = object_flag_named("IGNORE_ACID").mask | object_flag_named("WARNING").mask;
        object_record& o = carried[equipment_first_slot + i];
        o.kind = static_cast<int16_t>(k);
        o.tval = static_cast<uint8_t>(tvals[i]);
        o.sval = i == 2 ? 13 : 1;
        o.number = 1;
        o.wgt = static_cast<int16_t>(i < 3 ? 120 : 40);
        o.ac = static_cast<int16_t>(i >= 7 ? 5 : 0);
        o.to_h = o.to_d = o.to_a = 3;
        o.pval = 2;
        o.ident = ident_known;
        // The ego goes to slots 0, 3, 6 and 9; the others get 0. The field is eight bits wide, so
        // the index must stay below 256.
        o.name2 = static_cast<uint8_t>(i % 3 == 0 ? ego : 0);
        o.extra_flags[1] = i == 5 ? object_flag_named("FREE_ACT").mask : 0;
    }
    // Slot 3 already has the ego, since 3 % 3 is 0, so this one object carries both an ego and an
    // artifact index.
    carried[equipment_first_slot + 3].name1 = static_cast<uint8_t>(artifact);
    carried[equipment_first_slot + 9].extra_flags[2] = object_flag_named("CURSED").mask;

    // Messages would measure the message line; the entry pass tells nothing.
    level_entry_recalc_flag = 1;
    for (auto _ : state) {
        compute_player_bonuses();
        benchmark::DoNotOptimize(player.current_speed);
    }
}
BENCHMARK(BM_ComputePlayerBonusesFullEquipment);

} // namespace
