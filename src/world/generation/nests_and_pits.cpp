#include "world/generation/nests_and_pits.h"

#include "data/info_records.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "foundation/sjis.h"
#include "monsters/monster_placement.h"
#include "monsters/race_flags.h"
#include "world/cave_grid.h"
#include "world/generation/rooms.h"
#include "world/level_state.h"

int16_t nest_chosen_race = 0;
uint8_t nest_chosen_symbol = 0;

namespace {

constexpr race_flag race_animal = race_flag_named("ANIMAL");
constexpr race_flag race_undead = race_flag_named("UNDEAD");
constexpr race_flag race_orc = race_flag_named("ORC");
constexpr race_flag race_troll = race_flag_named("TROLL");
constexpr race_flag race_giant = race_flag_named("GIANT");
constexpr race_flag race_dragon = race_flag_named("DRAGON");
constexpr race_flag race_demon = race_flag_named("DEMON");

constexpr int nest_races = 64;
constexpr int pit_races = 16;
constexpr int pit_kept = 8;
constexpr int race_draws = 100;

const race_info& race_of(int race) { return race_info_array[race]; }
bool has(int race, race_flag flag) { return race_has(race_of(race), flag); }

// No theme admits these.
bool base_filter(int race) {
    return !has(race, race_wild_only) && !has(race, race_unique) && !has(race, race_aquatic);
}

bool symbol_among(int race, const char* symbols) {
    const char symbol = race_of(race).char_;
    return symbol != '\0' && sjis_find_char(symbols, symbol) != nullptr;
}

bool admits_chosen_race(int race) { return base_filter(race) && race == nest_chosen_race; }
bool admits_jelly(int race) { return base_filter(race) && symbol_among(race, "ijm,") && !has(race, race_evil); }
bool admits_chosen_symbol(int race) {
    return base_filter(race) && race_of(race).char_ == static_cast<char>(nest_chosen_symbol);
}
bool admits_kennel(int race) { return base_filter(race) && symbol_among(race, "CZ"); }
bool admits_animal(int race) { return base_filter(race) && has(race, race_animal); }
bool admits_undead(int race) { return base_filter(race) && has(race, race_undead); }
bool admits_orc(int race) { return base_filter(race) && has(race, race_orc) && !has(race, race_undead); }
bool admits_troll(int race) { return base_filter(race) && has(race, race_troll) && !has(race, race_undead); }
bool admits_giant(int race) { return base_filter(race) && has(race, race_giant) && !has(race, race_undead); }
bool admits_dragon(int race) { return base_filter(race) && has(race, race_dragon) && !has(race, race_undead); }
bool admits_demon(int race) { return base_filter(race) && has(race, race_demon); }

int draw_base_race() {
    apply_race_filters(base_filter, nullptr);
    const int race = draw_race_for_level(current_depth + 10);
    apply_race_filters(nullptr, nullptr);
    return race;
}
void choose_race() { nest_chosen_race = static_cast<int16_t>(draw_base_race()); }
void choose_symbol() {
    const int race = draw_base_race();
    nest_chosen_symbol = race != 0 ? static_cast<uint8_t>(race_of(race).char_) : 0;
}

// The races of the room, GOOD and EVIL kept apart while the draws allow;
// false when no race could be drawn, or when one was taken only on the last
// draw (a race refused even then is kept).
bool choose_room_races(const nest_pit_kind& kind, int16_t* races, int count) {
    if (kind.prepare) kind.prepare();
    apply_race_filters(kind.filter, nullptr);
    int balance = 0;
    for (int i = 0; i < count; ++i) {
        int race = 0;
        for (int draw = 1; draw <= race_draws; ++draw) {
            race = draw_race_for_level(current_depth + 10);
            if (race == 0) return false;
            if (balance < 0 && has(race, race_good)) continue;
            if (balance > 0 && has(race, race_evil)) continue;
            if (draw == race_draws) return false;
            break;
        }
        races[i] = static_cast<int16_t>(race);
        if (has(race, race_good)) ++balance;
        if (has(race, race_evil)) --balance;
    }
    return true;
}

// The room around the chamber: outer wall, floor, the inner wall with one
// secret door. The chamber is rows cy - 2 .. cy + 2, columns cx - 9 .. cx + 9.
bool draw_monster_room(int* cy, int* cx, const nest_pit_kind& kind) {
    if (!find_room_space(cy, cx, 11, 25)) return false;
    const int y = *cy, x = *cx;
    mark_room_area(y - 5, x - 12, y + 5, x + 12, false);
    draw_rect_outline(y - 5, x - 12, y + 5, x + 12, feature_outer_wall);
    fill_rect(y - 4, x - 11, y + 4, x + 11, feature_floor);
    draw_rect_outline(y - 3, x - 10, y + 3, x + 10, feature_inner_wall);
    place_door_in_side(y - 3, x - 10, y + 3, x + 10, true);
    if (cheat_room) show_message_fmt("モンスターの巣 (%s)", kind.name);
    return true;
}

void put_awake(int row, int column, int race) { put_monster_at(row, column, race, false, false, false); }

const char* race_name(int race) { return race_info_names ? race_info_names + race_of(race).name : ""; }

}  // namespace

const nest_pit_kind nest_kind_table[] = {
    {"クローン", admits_chosen_race, choose_race, 5, 3},
    {"ゼリー", admits_jelly, nullptr, 5, 6},
    {"記号クローン", admits_chosen_symbol, choose_symbol, 25, 3},
    {"犬小屋", admits_kennel, nullptr, 50, 2},
    {"動物", admits_animal, nullptr, 50, 4},
    {"アンデッド", admits_undead, nullptr, 65, 4},
    {nullptr, nullptr, nullptr, 0, 0},
};

const nest_pit_kind pit_kind_table[] = {
    {"オーク", admits_orc, nullptr, 5, 4},
    {"トロル", admits_troll, nullptr, 20, 4},
    {"ジャイアント", admits_giant, nullptr, 40, 4},
    {"クローン", admits_chosen_symbol, choose_symbol, 55, 3},
    {"ドラゴン", admits_dragon, nullptr, 70, 4},
    {"デーモン", admits_demon, nullptr, 80, 4},
    {nullptr, nullptr, nullptr, 0, 0},
};

const nest_pit_kind* pick_nest_kind(const nest_pit_kind* table) {
    const auto weight = [](const nest_pit_kind& k) { return k.chance * 40 / (current_depth - k.min_depth + 5); };
    int total = 0;
    for (const nest_pit_kind* k = table; k->name; ++k)
        if (k->min_depth <= current_depth) total += weight(*k);
    const int draw = total < 2 ? 0 : static_cast<int>(random_below(total));
    int running = 0;
    for (const nest_pit_kind* k = table; k->name; ++k) {
        if (k->min_depth > current_depth) continue;
        running += weight(*k);
        if (running > draw) return k;
    }
    return nullptr;
}

namespace {

// The theme, its races and the room drawn round the chamber; false when any
// of them failed.
bool begin_monster_room(const nest_pit_kind* table, int16_t* races, int count, int* cy, int* cx) {
    const nest_pit_kind* kind = pick_nest_kind(table);
    if (!kind || !race_info_array) return false;
    if (!choose_room_races(*kind, races, count)) return false;
    return draw_monster_room(cy, cx, *kind);
}

}  // namespace

bool build_nest() {
    int16_t races[nest_races];
    int cy, cx;
    if (!begin_monster_room(nest_kind_table, races, nest_races, &cy, &cx)) return false;
    for (int y = cy - 2; y <= cy + 2; ++y)
        for (int x = cx - 9; x <= cx + 9; ++x) put_awake(y, x, races[random_below(nest_races)]);
    return true;
}

bool build_pit() {
    int16_t races[pit_races];
    int cy, cx;
    if (!begin_monster_room(pit_kind_table, races, pit_races, &cy, &cx)) return false;

    // Weakest first, equal levels keeping their order.
    for (int pass = 0; pass < pit_races - 1; ++pass) {
        for (int i = 0; i < pit_races - 1; ++i) {
            if (race_of(races[i + 1]).level < race_of(races[i]).level) {
                const int16_t t = races[i];
                races[i] = races[i + 1];
                races[i + 1] = t;
            }
        }
    }
    int16_t kept[pit_kept];
    for (int k = 0; k < pit_kept; ++k) {
        kept[k] = races[2 * k];
        if (cheat_hear) show_message(race_name(kept[k]));
    }

    for (int x = cx - 9; x <= cx + 9; ++x) {
        put_awake(cy - 2, x, kept[0]);
        put_awake(cy + 2, x, kept[0]);
    }
    for (int y = cy - 1; y <= cy + 1; ++y) {
        put_awake(y, cx - 9, kept[0]);
        put_awake(y, cx + 9, kept[0]);
        for (int d : {8, 7}) {
            put_awake(y, cx - d, kept[1]);
            put_awake(y, cx + d, kept[1]);
        }
        for (int d : {6, 5}) {
            put_awake(y, cx - d, kept[2]);
            put_awake(y, cx + d, kept[2]);
        }
        for (int d : {4, 3}) {
            put_awake(y, cx - d, kept[3]);
            put_awake(y, cx + d, kept[3]);
        }
        put_awake(y, cx - 2, kept[4]);
        put_awake(y, cx + 2, kept[4]);
    }
    for (int x = cx - 1; x <= cx + 1; ++x) {
        put_awake(cy - 1, x, kept[5]);
        put_awake(cy + 1, x, kept[5]);
    }
    put_awake(cy, cx - 1, kept[6]);
    put_awake(cy, cx + 1, kept[6]);
    put_awake(cy, cx, kept[7]);
    return true;
}
