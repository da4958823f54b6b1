#include "effects/teleportation.h"

#include <utility>

#include "foundation/random.h"
#include "player/pending_work.h"
#include "player/player_record.h"

void random_teleport_player(int) {}

bool short_chosen_teleport() { return false; }

bool toggle_recall(int) { return true; }

bool start_recall_random() { return true; }

void swap_two_stats() {
    const int a = static_cast<int>(random_below(stat_count));
    int b = a;
    while (b == a) b = static_cast<int>(random_below(stat_count));
    std::swap(player.stat_max[a], player.stat_max[b]);
    std::swap(player.stat_cur[a], player.stat_cur[b]);
    player.update_flags |= update_bonuses;
}
