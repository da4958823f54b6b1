// Travel (^O) across the shipped town through File -> New's session: the
// map cursor picks a grid, and the character walks round the starting
// enclosure's stone wall and the shops' brick walls to it, by day and by
// night; travel that an interruption ends is simply asked for again, as a
// player would. The town's people are sent away first, so that only the
// ground decides the way.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "foundation/message.h"
#include "game/game_state.h"
#include "lib/session_child.h"
#include "monsters/monster_list.h"
#include "objects/object_classes.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "world/level_state.h"

namespace {

// A male Dwarf Warrior named Trav, as the other session tests make theirs.
const std::string birth_keys = std::string("be") + "a" + "0\r" + "\r" + "\r" + "Trav\r" + "\r" + " ";

// The start (12, 161) lies inside the stone-walled enclosure round the
// staircase (rows 8..14, columns 156..166), whose only gap is at (14, 161);
// the shop "6" has its entrance at (30, 150) on the bottom row of its
// walls (rows 24..30, columns 144..156).
struct grid_at {
    int row, col;
};
constexpr grid_at west_of_the_enclosure{12, 140};
constexpr grid_at entrance_of_shop_6{30, 150};
constexpr grid_at north_of_shop_6{22, 150};
constexpr grid_at north_of_the_enclosure{5, 161};
constexpr grid_at south_of_the_gap{28, 161};

uint8_t feature_at(int row, int col) { return cave_rows[row][col].cell_feature; }
bool stone_wall_at(int row, int col) { return feature_at(row, col) == 107; }
bool brick_wall_at(int row, int col) { return feature_at(row, col) == 108; }

// Whether the town is the one these goals were chosen on.
bool layout_as_described() {
    return player_row == 12 && player_col == 161 && stone_wall_at(12, 156) && stone_wall_at(8, 161) &&
           stone_wall_at(14, 160) && !wall_like(feature_at(14, 161)) && brick_wall_at(24, 150) &&
           brick_wall_at(30, 144) && feature_at(30, 150) == feature_shop_first + 5;
}

// What the child counts and reports.
enum counter {
    legs_done,
    bumps, // steps a wall, rubble or a door refused
    travels,
    shop_visits,
    town_as_described,
    first_stop_row, // where the first travel ended, whether without a word,
    first_stop_quiet,
    first_stop_scrolled, // and whether the map panel had moved
};

constexpr int travels_per_leg = 12;

// What the child's key source goes by.
std::vector<grid_at> legs;
bool at_night = false;
bool panel_disturbs = true;
int counts[8];

// The child's own progress through the trip.
struct trip_progress {
    std::string pending; // keys of a command still to be typed
    size_t leg = 0;
    int travels_this_leg = 0;
    int log_mark = 0;   // the message count when the travel was asked for
    int panel_mark = 0; // and the panel's top row
    bool travelling = false;
    bool in_shop = false;
    bool town_emptied = false;
    bool evening_come = false;
    bool torch_tried = false;
} trip;

void reset_trip(std::vector<grid_at> goals, bool night) {
    legs = std::move(goals);
    at_night = night;
    std::memset(counts, 0, sizeof counts);
    counts[first_stop_row] = -1;
    trip = trip_progress{};
}

// ^O, the cursor moved from the player's grid to the goal one grid a key,
// and the space that chooses it.
std::string travel_keys(grid_at goal) {
    std::string keys = "\x0f";
    for (int y = player_row, x = player_col; y != goal.row || x != goal.col;) {
        const int dy = (goal.row > y) - (goal.row < y), dx = (goal.col > x) - (goal.col < x);
        keys += static_cast<char>('0' + 5 - 3 * dy + dx);
        y += dy;
        x += dx;
    }
    return keys + ' ';
}

// A travel has ended: whether a step was refused by a wall, rubble or a
// door, and, for the very first one, where and how it ended.
void note_travel_end() {
    trip.travelling = false;
    bool said_something = false;
    for (int age = message_log_count() - trip.log_mark - 1; age >= 0; --age) {
        const char* text = message_text_by_age(age);
        if (std::strstr(text, "行く手をはばんでいる")) ++counts[bumps];
        if (!std::strstr(text, "場所を選んでスペースキーを押して下さい。")) said_something = true;
    }
    if (counts[first_stop_row] < 0) {
        counts[first_stop_row] = player_row;
        counts[first_stop_quiet] = !said_something;
        counts[first_stop_scrolled] = panel_top_row != trip.panel_mark;
    }
}

std::string next_command() {
    if (!trip.town_emptied) {
        trip.town_emptied = true;
        counts[town_as_described] = layout_as_described();
        clear_monster_list();
        if (!panel_disturbs) disturb_panel = 0;
    }
    if (at_night && !trip.evening_come) {
        // Late afternoon; rest until the sun has gone down.
        if (game_turn < 49000) game_turn = 49000;
        if (game_turn < 50000) return "0100R";
        trip.evening_come = true;
    }
    if (at_night && !trip.torch_tried) {
        trip.torch_tried = true;
        for (int slot = 0; slot < pack_overflow_slot; ++slot)
            if (pack_objects[slot].kind && pack_objects[slot].tval == tval_light)
                return std::string("w") + static_cast<char>('a' + slot);
    }
    while (trip.leg < legs.size() && player_row == legs[trip.leg].row && player_col == legs[trip.leg].col) {
        ++counts[legs_done];
        ++trip.leg;
        trip.travels_this_leg = 0;
    }
    if (trip.leg >= legs.size() || trip.travels_this_leg >= travels_per_leg) return "\x18";
    ++trip.travels_this_leg;
    ++counts[travels];
    trip.log_mark = message_log_count();
    trip.panel_mark = panel_top_row;
    trip.travelling = true;
    return travel_keys(legs[trip.leg]);
}

int travel_key(int used) {
    if (used < static_cast<int>(birth_keys.size())) return static_cast<uint8_t>(birth_keys[used]);
    if (trip.pending.empty()) {
        if (screen_borrowed) {
            // The walk led into the shop (or the game is ending): leave.
            const uint8_t f = cave_rows[player_row][player_col].cell_feature;
            if (!trip.in_shop && f >= feature_shop_first && f <= feature_shop_last) ++counts[shop_visits];
            trip.in_shop = true;
            return 27;
        }
        trip.in_shop = false;
        if (!awaiting_command) return 27;
        if (trip.travelling) note_travel_end();
        trip.pending = next_command();
    }
    const char k = trip.pending.front();
    trip.pending.erase(0, 1);
    return static_cast<uint8_t>(k);
}

session_report travel_in_town(const std::vector<grid_at>& goals, bool night) {
    reset_trip(goals, night);
    session_report r{};
    std::string why;
    EXPECT_TRUE(run_session_child(travel_key, 0, 1700000000, 120, &counts, &r, &why)) << why;
    return r;
}

const char* time_of_day(bool night) { return night ? "night" : "day"; }

// Out of the enclosure through its gap, to the shop's entrance round its
// walls, from the entrance round the shop to its back, and round the
// enclosure to its far side: no step meets a wall, every leg arrives.
TEST(TownTravel, GoesRoundTheEnclosureAndTheShopsInsteadOfIntoTheirWalls) {
    const std::vector<grid_at> goals{west_of_the_enclosure, entrance_of_shop_6, north_of_shop_6,
                                     north_of_the_enclosure};
    for (const bool night : {false, true}) {
        panel_disturbs = true;
        const session_report r = travel_in_town(goals, night);
        const int* c = r.counters;
        ASSERT_EQ(c[town_as_described], 1) << "the town's map has changed: choose the goals again";
        EXPECT_EQ(c[bumps], 0) << time_of_day(night);
        EXPECT_EQ(c[legs_done], static_cast<int>(goals.size())) << time_of_day(night);
        EXPECT_EQ(c[shop_visits], 1) << time_of_day(night);
        EXPECT_EQ(r.row, north_of_the_enclosure.row) << time_of_day(night);
        EXPECT_EQ(r.column, north_of_the_enclosure.col) << time_of_day(night);
        EXPECT_LE(c[travels], 4 * static_cast<int>(goals.size())) << time_of_day(night);
    }
}

// Eight steps south of the start the map panel scrolls down by half a
// screen, and with disturb_panel on (as it starts) that ends travel without
// a word; without it the same travel reaches its goal at once.
TEST(TownTravel, StopsQuietlyWhereTheMapPanelScrollsOnlyWhileThatDisturbs) {
    for (const bool night : {false, true}) {
        panel_disturbs = true;
        session_report r = travel_in_town({south_of_the_gap}, night);
        ASSERT_EQ(r.counters[town_as_described], 1) << "the town's map has changed: choose the goals again";
        EXPECT_EQ(r.counters[first_stop_row], 20) << time_of_day(night);
        EXPECT_EQ(r.counters[first_stop_quiet], 1) << time_of_day(night);
        EXPECT_EQ(r.counters[first_stop_scrolled], 1) << time_of_day(night);
        EXPECT_EQ(r.counters[legs_done], 1) << time_of_day(night);

        panel_disturbs = false;
        r = travel_in_town({south_of_the_gap}, night);
        EXPECT_EQ(r.counters[first_stop_row], south_of_the_gap.row) << time_of_day(night);
        EXPECT_EQ(r.counters[travels], 1) << time_of_day(night);
    }
}

} // namespace
