// The monster fixture with what blows read and change: a room with the
// player in it, a pack and equipment of their own, a small kind table (kind
// 6 the coins a thief takes gold away in), the player's death and the
// sounds and noises of a fight.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "monster_events_fixture.h"
#include "monsters/monster_record.h"
#include "monsters/monster_runner.h"
#include "objects/object_classes.h"
#include "objects/pack.h"
#include "player/player_record.h"

inline bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct MonsterMeleeTest : MonsterEventTest {
    saved_globals carried_state{pack_objects, pack_count, equipment_count, kind_info_array, kind_info_count,
                                kind_info_names, dead_flag, last_words, hitpoint_warning_level, ignore_unview,
                                heard_noise_flag, died_from};
    std::array<object_record, carried_slot_count> carried{};
    std::vector<kind_info> kinds = std::vector<kind_info>(1);
    std::vector<char> kind_names = std::vector<char>(1, '\0');

    // Kinds by index, as test_kinds() makes them.
    enum : int { sword = 1, ration, staff, wand, rod, coins, torch, mail };

    void SetUp() override {
        MonsterEventTest::SetUp();
        sound_active = 1;
        dead_flag = 0;
        last_words = 0;
        hitpoint_warning_level = 0;
        ignore_unview = 0;
        heard_noise_flag = 0;
        pack_objects = carried.data();
        pack_count = equipment_count = 0;
        test_kinds();
        player.max_hp = player.hp = 1000;
        for (int s = 0; s < stat_count; ++s) player.stat_cur[s] = player.stat_max[s] = 18;
        ASSERT_TRUE(draw_fixture_level({
            "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
            "%..........................................................%",
            "%..........................................................%",
            "%..........................................................%",
            "%..........................................................%",
            "%..........................................................%",
            "%..........................................................%",
            "%..........................................................%",
            "%..........................................................%",
            "%..........................ab..............................%",
            "%...........................@c.............................%",
            "%..........................................................%",
            "%..........................................................%",
            "%..........................................................%",
            "%..........................................................%",
            "%..........................................................%",
            "%..........................................................%",
            "%..........................................................%",
            "%..........................................................%",
            "%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
        }));
    }

    void test_kinds() {
        const struct {
            int tval, sval;
            const char* name;
        } rows[] = {
            {23, 1, "長剣"},        {tval_food, 1, "干し肉"},   {tval_staff, 1, "探知の杖"},
            {tval_wand, 1, "光の魔法棒"}, {tval_rod, 1, "照明のロッド"}, {tval_gold, 1, "銀貨"},
            {tval_light, 1, "松明"},  {37, 1, "鎖帷子"},
        };
        for (const auto& row : rows) {
            kind_info kind{};
            kind.tval = static_cast<uint8_t>(row.tval);
            kind.sval = static_cast<uint8_t>(row.sval);
            kind.name = static_cast<uint32_t>(kind_names.size());
            kind.weight = 10;
            kind.cost = 10;
            kind.aware = 1;
            const std::string name = row.name;
            kind_names.insert(kind_names.end(), name.begin(), name.end());
            kind_names.push_back('\0');
            kinds.push_back(kind);
        }
        kind_info_array = kinds.data();
        kind_info_count = static_cast<uint16_t>(kinds.size());
        kind_info_names = kind_names.data();
    }

    // A known object of the kind.
    object_record object_of(int kind, int number = 1) const {
        object_record o{};
        o.kind = static_cast<int16_t>(kind);
        o.tval = kinds[kind].tval;
        o.sval = kinds[kind].sval;
        o.number = static_cast<uint8_t>(number);
        o.wgt = kinds[kind].weight;
        o.ident = ident_known;
        return o;
    }
    // Every pack slot holds a stack made by the maker, given the slot.
    template <typename Maker>
    void fill_pack(Maker make) {
        for (int slot = 0; slot < pack_slot_count; ++slot) pack_objects[slot] = make(slot);
        pack_count = pack_slot_count;
    }
    void wear(int slot, const object_record& o) {
        pack_objects[slot] = o;
        ++equipment_count;
    }

    // A race of blows {method, effect, dice, sides} by name.
    struct named_blow {
        const char* method;
        const char* effect;
        int dice = 0, sides = 0;
    };
    int blow_race(const test_race& spec, std::initializer_list<named_blow> blows, int armour = 0) {
        const int r = add_race(spec);
        set_blows(r, blows);
        races[r].armour = static_cast<int16_t>(armour);
        return r;
    }

    // Replaces the race's blows.
    void set_blows(int race, std::initializer_list<named_blow> blows) {
        for (race_blow& blow : races[race].blows) blow = race_blow{};
        int n = 0;
        for (const named_blow& b : blows)
            races[race].blows[n++] = race_blow{static_cast<uint8_t>(find_blow_method(b.method)),
                                               static_cast<uint8_t>(find_blow_effect(b.effect)),
                                               static_cast<uint8_t>(b.dice), static_cast<uint8_t>(b.sides)};
    }

    // A visible monster of the race at the grid drawn with mark, with the hit
    // points; its index. The fixture's room is unlit: a visible monster is
    // kept seen by a detection mark, so that a projection's new look at it
    // agrees.
    int monster_at(char mark, int race, int hit_points = 100, bool visible = true) {
        const int m = place(mark, race);
        monster_list[m].hit_points = monster_list[m].max_hit_points = static_cast<int16_t>(hit_points);
        monster_list[m].visible = visible;
        if (visible) monster_list[m].state |= state_detected;
        return m;
    }
    // The monster goes out of the player's sight.
    void hide(int m) {
        monster_list[m].visible = 0;
        monster_list[m].state &= static_cast<uint8_t>(~state_detected);
    }

    const std::vector<int>& sounds() const { return main_window->sounds; }
    void forget_output() {
        clear_message_log();
        main_window->sounds.clear();
    }

    // The messages, in order, are among those logged, in that order.
    static ::testing::AssertionResult said_in_order(const std::vector<std::string>& wanted) {
        const std::vector<std::string> all = logged();
        size_t at = 0;
        for (const std::string& line : all)
            if (at < wanted.size() && line == wanted[at]) ++at;
        if (at == wanted.size()) return ::testing::AssertionSuccess();
        std::string shown;
        for (const std::string& line : all) shown += "\n  " + line;
        return ::testing::AssertionFailure() << "missing \"" << wanted[at] << "\" in:" << shown;
    }
};
