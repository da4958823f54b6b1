// Every shipped food, potion and scroll used once by a fixture character in
// a small lit room holding what the detections look for: the message it
// shows, what it changed, whether its kind is learnt and how many of a stack
// of two are left. A shipped kind without a row here fails the test, so that
// new data gets its case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/shared_flags.h"
#include "game/eating_and_reading.h"
#include "game/player_action.h"
#include "lib/item_use_character.h"
#include "lib/started_lib.h"
#include "monsters/monster_fixture.h"
#include "objects/object_classes.h"
#include "objects/object_flags.h"
#include "objects/object_list.h"
#include "objects/pack.h"
#include "player/level_gain.h"
#include "support/fixture_level.h"
#include "support/fixture_objects.h"
#include "support/headless_term.h"
#include "world/cave_grid.h"

namespace {

// Takes the food, potion and scroll kinds of the loaded kind table through the game's own eat,
// quaff and read commands and compares the outcome with a row of expectations. The test finds the
// row by tval and sval, rebuilds the room, puts a stack of two in pack slot 0, runs the row's
// before, uses the item and then asks the row's effect. Rows cannot hold state, so what they share
// passes through the fixture: used is set by the test, monster and before_objects by a before. A
// before has to come after the rebuilt room, because it changes the player and the map made there.
constexpr int tval_scroll = 70;

// Declared ahead because effect_row names the fixture in its function types, while the fixture is
// defined after it.
struct ShippedEffects;

// The functions are plain pointers, which accept a lambda only if it captures nothing; whatever an
// effect must remember from its before goes into a field of the fixture. A row with six values
// leaves left at 1, one item used up. Rows that keep the scroll end in 2, while scroll 44 loses
// one although its prompt is cancelled too.
struct effect_row {
    int tval, sval;
    const char* message; // shown by the use, or null for none checked
    bool learnt;
    void (*before)(ShippedEffects&); // what the effect needs, or null
    bool (*effect)(ShippedEffects&); // true when it happened
    int left = 1;                    // of a stack of two
};

// The saved globals include the table pointer and the count but not the records behind the
// pointer, and the test writes aware and tried into those records. For that reason shipped holds a
// copy of the records, which TearDown writes back.
struct ShippedEffects : MonsterTest {
    // Runs before the first fixture object is built, so the started library is there when kept and
    // shipped take their values.
    static void SetUpTestSuite() { started_lib::get(); }
    saved_globals kept{energy_used, dead_flag, kind_info_array, kind_info_count, current_depth};
    std::vector<kind_info> shipped;
    // Points into the live table and is set before the row's functions run; the food rows read its
    // pval to work out the expected stomach.
    const kind_info* used = nullptr; // the kind of the row run
    int ghost = 0, zombie = 0;       // races of the room

    void SetUp() override {
        // A failure here skips the test body, but TearDown still runs; shipped is then empty, so
        // nothing is copied to the null pointer.
        ASSERT_NE(kind_info_array, nullptr);
        shipped.assign(kind_info_array, kind_info_array + kind_info_count);
        MonsterTest::SetUp();
        // The flags are what the rows need: scroll 30 is tried with the INVISIBLE race, scroll 42
        // with the UNDEAD one. The returned indexes are kept because monster_at takes a race by
        // index.
        ghost = add_race({"霧の影", 5, 'G', {"INVISIBLE", "EVIL"}, 1, 30, 10});
        zombie = add_race({"腐れ骨", 5, 'z', {"UNDEAD", "EVIL"}, 1, 30, 10});
    }
    // Writes through kind_info_array, so the pointer must still lead to the table that SetUp
    // copied.
    void TearDown() override { std::copy(shipped.begin(), shipped.end(), kind_info_array); }

    // The room: a door, stairs, a trap, a treasure vein, an object and gold
    // on the floor, the player in the middle with full health.
    void fresh_room() {
        use_lists(64, 64);
        // Rows use literal positions from this drawing, counted from 0: the door is at row 2,
        // column 2, the player at row 3, column 10, and monsters go to row 3, column 13 or row 1,
        // column 15. Moving a mark means changing those rows as well. The vein and the two objects
        // are found by their marks instead.
        ASSERT_TRUE(draw_fixture_level({"#####################", "#...................#",
                                        "#.+.>..^.......$....#", "#.........@.........#",
                                        "#..o.............g..#", "#...................#",
                                        "#####################"}));
        const fixture_position vein = fixture_grid('$');
        // The drawn vein is turned into one with hidden treasure, so that scroll 26 has something
        // to reveal; its row expects feature_magma_treasure on the same grid afterwards.
        cave_rows[vein.row][vein.col].cell_feature = feature_magma_hidden_treasure;
        // Order matters: potion 56 and scroll 27 are judged by object_list[2], which is the second
        // object laid when slots are handed out from 1. With the two calls swapped they would look
        // at the gold instead of the spike.
        lay(first_kind_of(tval_gold), 'o');
        lay(first_kind_of(tval_spike), 'g');
        // The rows count on the state this leaves, such as food at 5000 and hp equal to max_hp; a
        // change there shifts their expected numbers.
        ready_item_use_character();
    }

    // Gives the lowest index of the class. Index 0 is skipped, as in the other walks over the kind
    // table.
    int first_kind_of(int tval) {
        for (int k = 1; k < kind_info_count; ++k)
            if (kind_info_array[k].tval == tval) return k;
        // Records the failure without stopping, since a fatal assertion cannot be used in a
        // function that returns a value; index 1 lets the caller go on.
        ADD_FAILURE() << "no shipped kind of class " << tval;
        return 1;
    }
    void lay(int kind, char mark) {
        const int index = claim_object_slot();
        object_record& o = object_list[index];
        // Sets just kind, tval and number; the remaining fields stay as the claimed slot has them,
        // so an effect that reads sval or pval of these objects needs them filled in here.
        o.kind = static_cast<int16_t>(kind);
        o.tval = kind_info_array[kind].tval;
        o.number = 1;
        push_on_fixture_pile(index, fixture_grid(mark));
    }
    // A monster of the race next to the player (east) or at a grid.
    int monster_at(int race, int row, int col) {
        EXPECT_TRUE(put_monster_at(row, col, race, false, false, false));
        // Visibility is set by hand: the ghost starts unseen and the other race seen, whatever the
        // placement decided.
        monster_list[last_placed_monster].visible = race != ghost;
        return last_placed_monster;
    }
    int monsters_alive() {
        int alive = 0;
        for (int i = 1; i < monster_high_water; ++i) alive += monster_list[i].race != 0;
        return alive;
    }
    // Counts slots that have a kind and no holder, so freed slots and carried objects are left
    // out. Scrolls 46 and 47 are judged by the difference between two such counts.
    int floor_objects() {
        int count = 0;
        for (int i = 1; i < object_list_end; ++i) count += object_list[i].kind != 0 && object_list[i].holder == 0;
        return count;
    }
    // Compares whole messages, so a row must give the full text with its punctuation. The test
    // clears the log just before the use, which keeps earlier kinds from supplying the match.
    bool logged_text(const char* text) {
        for (int age = 0; age < message_log_count(); ++age)
            if (std::string(message_text_by_age(age)) == text) return true;
        return false;
    }
    // A worn cursed ring, heavily cursed when asked.
    void wear_cursed(bool heavy) {
        object_record& ring = pack_objects[slot_right_ring];
        // The slot is emptied first, so no flag or curse from an earlier row is mixed into this
        // ring.
        ring = object_record{};
        ring.kind = static_cast<int16_t>(first_kind_of(tval_ring));
        ring.tval = tval_ring;
        ring.number = 1;
        ring.ident = ident_cursed;
        // This flag is the difference between the rows of scrolls 14 and 15: the first has to lift
        // a plain curse, the second a heavy one.
        if (heavy) add_object_flag(&ring, object_flag_named("HEAVY_CURSE"));
        equipment_count = 1;
    }
    // Measured from max_hp, not from the value before the use: wounded by 100 and healed by 10
    // gives 90.
    int hp_lost() const { return player.max_hp - player.hp; }
    // Has a meaning only while the monster still has a race; rows that may kill it test race == 0
    // first.
    int hurt(int m) const { return monster_list[m].max_hit_points - monster_list[m].hit_points; }

    int monster = 0; // placed by a row's before
    // Not reset between kinds, unlike monster, so an effect may read it only if its own before has
    // set it.
    int before_objects = 0;
};

// The stat drained before, and back after.
template <int stat>
void drained(ShippedEffects&) {
    // Lowers the current value and leaves stat_max alone, which gives the potion a value to return
    // to. The stat is a template argument because a row can hold only a plain function pointer.
    player.stat_cur[stat] = 10;
}
// Tells a cure from no effect only while stat_max differs from the 10 set by drained; the row of
// potion 64 expects 18 for stats 0 and 5.
template <int stat>
bool restored(ShippedEffects&) {
    return player.stat_cur[stat] == player.stat_max[stat];
}

// Hurt by the given amount from full health.
void wounded(ShippedEffects&, int by) { player.hp = player.max_hp - by; }

// Bounds follow from the amounts an effect can give. Where the amount is fixed the row asks for
// equality; where dice are rolled it asks for a range, so that no roll makes the test fail by
// chance. The order of rows is free, because row_of searches by tval and sval.
const effect_row rows[] = {
    // Food: only the three tasty kinds are noticed.
    {tval_food, 30, nullptr, false, nullptr, [](ShippedEffects& t) { return player.food == 5000 + t.used->pval; }},
    {tval_food, 31, nullptr, false, nullptr, [](ShippedEffects& t) { return player.food == 5000 + t.used->pval; }},
    {tval_food, 32, nullptr, false, nullptr, [](ShippedEffects& t) { return player.food == 5000 + t.used->pval; }},
    {tval_food, 33, nullptr, false, nullptr, [](ShippedEffects& t) { return player.food == 5000 + t.used->pval; }},
    {tval_food, 34, nullptr, false, nullptr, [](ShippedEffects& t) { return player.food == 5000 + t.used->pval; }},
    {tval_food, 35, "これはおいしい。", true, nullptr,
     [](ShippedEffects& t) { return player.food == 5000 + t.used->pval; }},
    {tval_food, 36, "これはなんとも形容しがたい味だ。", true, nullptr,
     [](ShippedEffects& t) { return player.food == 5000 + t.used->pval; }},
    {tval_food, 37, "これはひじょうに美味だ。", true,
     [](ShippedEffects& t) {
         // Poison and wounds are set so that the cure and the healing can be seen. Healing of 4d8
         // gives back 4 to 32 points, so of 100 lost between 68 and 96 remain, and the effect
         // checks the upper end.
         player.timed_poisoned = 10;
         wounded(t, 100);
     },
     [](ShippedEffects& t) { return player.food == 14999 && !player.timed_poisoned && t.hp_lost() <= 96; }},

    // Potions.
    {tval_potion, 0, "のどの渇きが少しおさまった。", true, nullptr,
     [](ShippedEffects& t) { return player.food == 5000 + t.used->pval; }},
    {tval_potion, 22, "体の中で激しい爆発が起きた！", true, nullptr,
     [](ShippedEffects& t) { return t.hp_lost() >= 50 && player.stun_amount >= 75 && player.cut_amount > 0; }},
    {tval_potion, 24, nullptr, true, nullptr, [](ShippedEffects&) { return player.timed_infravision > 100; }},
    {tval_potion, 25, nullptr, true, nullptr, [](ShippedEffects&) { return player.timed_see_invisible >= 13; }},
    {tval_potion, 27, nullptr, true, [](ShippedEffects&) { player.timed_poisoned = 10; },
     [](ShippedEffects&) { return player.timed_poisoned == 0; }},
    {tval_potion, 29, nullptr, true, nullptr,
     [](ShippedEffects&) { return player.timed_fast >= 16 && player.timed_fast <= 40; }},
    {tval_potion, 30, nullptr, true, nullptr, [](ShippedEffects&) { return player.timed_oppose_fire >= 11; }},
    {tval_potion, 31, nullptr, true, nullptr, [](ShippedEffects&) { return player.timed_oppose_cold >= 11; }},
    {tval_potion, 32, "気分が良くなった。", true,
     [](ShippedEffects& t) {
         // Fear must be present for its removal to show. The potion heals a fixed 10, so of 100
         // points lost exactly 90 remain.
         player.timed_afraid = 5;
         wounded(t, 100);
     },
     [](ShippedEffects& t) { return !player.timed_afraid && player.timed_hero >= 26 && t.hp_lost() == 90; }},
    {tval_potion, 33, "とても気分が良くなった。", true,
     [](ShippedEffects& t) {
         // Same pattern as the potion before it, but with 30 points healed: 100 lost becomes 70.
         player.timed_afraid = 5;
         wounded(t, 100);
     },
     [](ShippedEffects& t) { return !player.timed_afraid && player.timed_berserk >= 26 && t.hp_lost() == 70; }},
    {tval_potion, 34, nullptr, true,
     [](ShippedEffects& t) {
         // Blindness and a cut are set because the potion ends the first and only eases the
         // second.
         player.timed_blind = 5;
         player.cut_amount = 20;
         wounded(t, 100);
     },
     [](ShippedEffects& t) {
         // Healing of 2d8 gives 2 to 16 points, so 100 lost becomes 84 to 98. The cut of 20 has to
         // end at exactly 10, neither untouched nor closed.
         return !player.timed_blind && player.cut_amount == 10 && t.hp_lost() >= 84 && t.hp_lost() <= 98;
     }},
    {tval_potion, 35, nullptr, true,
     [](ShippedEffects& t) {
         player.timed_blind = player.timed_confused = 5;
         // A cut this deep leaves a remainder to check: it has to end at 50.
         player.cut_amount = 200;
         wounded(t, 100);
     },
     [](ShippedEffects& t) {
         // The weakest roll of 4d8 heals 4, hence at most 96 of the 100 points are still missing.
         return !player.timed_blind && !player.timed_confused && player.cut_amount == 50 && t.hp_lost() <= 96;
     }},
    {tval_potion, 36, nullptr, true,
     [](ShippedEffects& t) {
         player.timed_blind = player.timed_confused = player.timed_poisoned = 5;
         player.stun_amount = player.cut_amount = 20;
         wounded(t, 100);
     },
     [](ShippedEffects& t) {
         // Stun and cut must be gone altogether here, unlike the partial cures of the two potions
         // before. The weakest 6d8 heals 6, hence the 94.
         return !player.timed_blind && !player.timed_confused && !player.timed_poisoned && !player.stun_amount &&
                !player.cut_amount && t.hp_lost() <= 94;
     }},
    {tval_potion, 37, "ひじょうに気分が良くなった。", true,
     [](ShippedEffects& t) {
         player.timed_blind = player.timed_poisoned = 5;
         // The wound is larger than the cure, so healing is not cut off at max_hp: 1000 lost less
         // 300 healed leaves 700. The next potion works alike, with 2000 less 1200 leaving 800.
         // Both need a max_hp above the wound.
         wounded(t, 1000);
     },
     [](ShippedEffects& t) { return !player.timed_blind && !player.timed_poisoned && t.hp_lost() == 700; }},
    {tval_potion, 38, "ひじょうに気分が良くなった。", true, [](ShippedEffects& t) { wounded(t, 2000); },
     [](ShippedEffects& t) { return t.hp_lost() == 800; }},
    {tval_potion, 40, "頭がハッキリとした。", true, [](ShippedEffects&) { player.mana = 3; },
     [](ShippedEffects&) { return player.mana == player.max_mana; }},
    {tval_potion, 41, "生命力が戻ってきた気がする。", true, [](ShippedEffects&) { player.exp = 5000; },
     [](ShippedEffects&) { return player.exp >= 10000 && player.exp == player.max_exp; }},
    {tval_potion, 42, "元通りに強くなった気がする。", true, drained<0>, restored<0>},
    {tval_potion, 43, "元通りに知的になった気がする。", true, drained<1>, restored<1>},
    {tval_potion, 44, "元通りに賢くなった気がする。", true, drained<2>, restored<2>},
    {tval_potion, 45, "元通りに器用になった気がする。", true, drained<3>, restored<3>},
    {tval_potion, 46, "元通りに健康になった気がする。", true, drained<4>, restored<4>},
    {tval_potion, 47, "元通りに美しくなった気がする。", true, drained<5>, restored<5>},
    {tval_potion, 56, "自分の置かれている状況が脳裏に浮かんできた...", true, nullptr,
     [](ShippedEffects&) {
         // One grid and one object stand for the whole map: the door in the upper left and the
         // second object laid, both away from the player.
         return (cave_rows[2][2].cell_info & grid_memorised) && (object_list[2].marks & mark_seen);
     }},
    {tval_potion, 58, "自分自身のことが少しは分かった気がする...", true, nullptr,
     [](ShippedEffects&) { return true; }},
    {tval_potion, 59, "更に経験を積んだような気がする。", true, nullptr,
     [](ShippedEffects&) { return player.max_exp >= static_cast<int32_t>(player_exp_table[19]) && player.level > 20; }},
    {tval_potion, 60, nullptr, true, nullptr,
     [](ShippedEffects&) {
         // The five resistances are checked one by one, so the effect fails if a single one is
         // left out or too short.
         return player.timed_oppose_acid >= 21 && player.timed_oppose_elec >= 21 && player.timed_oppose_fire >= 21 &&
                player.timed_oppose_cold >= 21 && player.timed_oppose_pois >= 21;
     }},
    {tval_potion, 61, "ひじょうに気分が良くなった。", true,
     [](ShippedEffects& t) {
         player.timed_image = player.timed_confused = 5;
         // The healing is a fixed 50, so half of the 100 points stay lost.
         wounded(t, 100);
     },
     [](ShippedEffects& t) { return !player.timed_image && !player.timed_confused && t.hp_lost() == 50; }},
    {tval_potion, 62, nullptr, true, nullptr, [](ShippedEffects&) { return player.timed_invuln >= 8; }},
    {tval_potion, 64, nullptr, true,
     [](ShippedEffects&) { player.stat_cur[0] = player.stat_cur[5] = 10; },
     [](ShippedEffects&) { return player.stat_cur[0] == 18 && player.stat_cur[5] == 18; }},

    // Scrolls.
    {tval_scroll, 8, nullptr, true, nullptr, [](ShippedEffects&) { return !(player_row == 3 && player_col == 10); }},
    {tval_scroll, 9, nullptr, true, nullptr, [](ShippedEffects&) { return !(player_row == 3 && player_col == 10); }},
    {tval_scroll, 10, nullptr, true, nullptr, [](ShippedEffects&) { return player.leaving && current_depth != 10; }},
    {tval_scroll, 11, "回りの大気が張りつめてきた...", true, nullptr,
     [](ShippedEffects&) { return player.word_recall >= 15 && player.word_recall <= 35; }},
    // A cancelled prompt: the unknown kind is learnt, the scroll kept.
    {tval_scroll, 12, nullptr, true, nullptr, [](ShippedEffects&) { return energy_used == 100; }, 2},
    {tval_scroll, 13, nullptr, true, nullptr, [](ShippedEffects&) { return energy_used == 100; }, 2},
    {tval_scroll, 14, "誰かに見守られているような気がする。", true,
     [](ShippedEffects& t) { t.wear_cursed(false); },
     [](ShippedEffects&) { return !(pack_objects[slot_right_ring].ident & ident_cursed); }},
    {tval_scroll, 15, "誰かに見守られているような気がする。", true,
     [](ShippedEffects& t) { t.wear_cursed(true); },
     [](ShippedEffects&) { return !(pack_objects[slot_right_ring].ident & ident_cursed); }},
    {tval_scroll, 16, nullptr, true, nullptr, [](ShippedEffects&) { return energy_used == 100; }, 2},
    {tval_scroll, 17, nullptr, true, nullptr, [](ShippedEffects&) { return energy_used == 100; }, 2},
    {tval_scroll, 18, nullptr, true, nullptr, [](ShippedEffects&) { return energy_used == 100; }, 2},
    {tval_scroll, 20, nullptr, true, nullptr, [](ShippedEffects&) { return energy_used == 100; }, 2},
    {tval_scroll, 21, nullptr, true, nullptr, [](ShippedEffects&) { return energy_used == 100; }, 2},
    {tval_scroll, 22, nullptr, true, nullptr, [](ShippedEffects&) { return energy_used == 100; }, 2},
    {tval_scroll, 23, nullptr, true, nullptr, [](ShippedEffects&) { return energy_used == 100; }, 2},
    {tval_scroll, 24, "白い光が辺りを覆った。", true, nullptr, [](ShippedEffects&) { return true; }},
    {tval_scroll, 25, nullptr, true, nullptr,
     [](ShippedEffects&) { return (cave_rows[2][2].cell_info & grid_memorised) != 0; }},
    {tval_scroll, 26, nullptr, true, nullptr,
     [](ShippedEffects&) {
         // Looked up by the drawn mark, which must still lead to the vein although its feature has
         // been changed since the drawing.
         const fixture_position vein = fixture_grid('$');
         return cave_rows[vein.row][vein.col].cell_feature == feature_magma_treasure;
     }},
    {tval_scroll, 27, nullptr, true, nullptr,
     [](ShippedEffects&) { return (object_list[2].marks & mark_seen) != 0; }},
    {tval_scroll, 28, nullptr, true, nullptr,
     [](ShippedEffects&) { return (cave_rows[player_row][player_col].cell_info & grid_trap_detected) != 0; }},
    {tval_scroll, 29, nullptr, true, nullptr,
     [](ShippedEffects&) { return (cave_rows[2][2].cell_info & grid_memorised) != 0; }},
    {tval_scroll, 30, nullptr, true, [](ShippedEffects& t) { t.monster = t.monster_at(t.ghost, 1, 15); },
     [](ShippedEffects& t) { return monster_list[t.monster].race != 0; }},
    {tval_scroll, 32, nullptr, true, [](ShippedEffects&) { player.food = 100; },
     [](ShippedEffects&) { return player.food == 14999; }},
    {tval_scroll, 33, nullptr, true, nullptr, [](ShippedEffects&) { return player.timed_blessed >= 7; }},
    {tval_scroll, 34, nullptr, true, nullptr, [](ShippedEffects&) { return player.timed_blessed >= 13; }},
    {tval_scroll, 35, nullptr, true, nullptr, [](ShippedEffects&) { return player.timed_blessed >= 25; }},
    {tval_scroll, 36, "手が輝き始めた。", true, nullptr, [](ShippedEffects&) { return player.confusing_touch == 1; }},
    {tval_scroll, 37, nullptr, true, nullptr, [](ShippedEffects&) { return player.timed_prot_evil >= 13; }},
    {tval_scroll, 38, nullptr, true, nullptr,
     [](ShippedEffects&) { return cave_rows[player_row][player_col].cell_feature == feature_protection_rune; }},
    {tval_scroll, 39, nullptr, true,
     [](ShippedEffects&) { cave_rows[3][11].cell_feature = feature_closed_door; },
     [](ShippedEffects&) { return cave_rows[3][11].cell_feature != feature_closed_door; }},
    {tval_scroll, 41, nullptr, true, nullptr,
     [](ShippedEffects&) { return cave_rows[2][2].cell_feature != feature_closed_door; }},
    {tval_scroll, 42, nullptr, true, [](ShippedEffects& t) { t.monster = t.monster_at(t.zombie, 3, 13); },
     [](ShippedEffects& t) { return monster_list[t.monster].race == 0 || t.hurt(t.monster) > 0; }},
    // The symbol prompt cancelled: nothing obliterated, still learnt.
    {tval_scroll, 44, nullptr, true, [](ShippedEffects& t) { t.monster = t.monster_at(t.zombie, 3, 13); },
     [](ShippedEffects& t) { return monster_list[t.monster].race != 0; }},
    {tval_scroll, 45, nullptr, true, [](ShippedEffects& t) { t.monster = t.monster_at(t.zombie, 3, 13); },
     [](ShippedEffects& t) { return monster_list[t.monster].race == 0; }},
    {tval_scroll, 46, nullptr, true, [](ShippedEffects& t) { t.before_objects = t.floor_objects(); },
     [](ShippedEffects& t) { return t.floor_objects() == t.before_objects + 1; }},
    {tval_scroll, 47, nullptr, true, [](ShippedEffects& t) { t.before_objects = t.floor_objects(); },
     [](ShippedEffects& t) {
         // With the two objects of the room counted before, the floor has to hold 4 or 5
         // afterwards.
         return t.floor_objects() >= t.before_objects + 2 && t.floor_objects() <= t.before_objects + 3;
     }},
    {tval_scroll, 48, nullptr, true, [](ShippedEffects& t) { t.monster = t.monster_at(t.zombie, 3, 13); },
     [](ShippedEffects& t) {
         // The blast strikes the reader as well, for 51 to 100 points. The zombie three squares
         // east is either dead or hurt; race is tested first because a removed monster's hit
         // points say nothing.
         return t.hp_lost() >= 51 && t.hp_lost() <= 100 && (monster_list[t.monster].race == 0 || t.hurt(t.monster));
     }},
    {tval_scroll, 49, nullptr, true, [](ShippedEffects&) { player.resist_cold = 1; },
     [](ShippedEffects& t) { return t.hp_lost() == 0; }},
    {tval_scroll, 50, nullptr, true, nullptr,
     [](ShippedEffects& t) { return t.hp_lost() >= 112 && t.hp_lost() <= 222; }},
    {tval_scroll, 51, "巻物は煙を立てて消え去った！", true, nullptr,
     [](ShippedEffects& t) { return t.logged_text("巻物にはメッセージが書かれている:"); }},
    {tval_scroll, 52, nullptr, true, nullptr, [](ShippedEffects&) { return energy_used == 100; }, 2},
};

// Returns the first row that matches, so a second row for the same pair would not be reached. A
// null result means that the kind has no row, which the test reports.
const effect_row* row_of(int tval, int sval) {
    for (const effect_row& r : rows)
        if (r.tval == tval && r.sval == sval) return &r;
    return nullptr;
}

TEST_F(ShippedEffects, EachFoodPotionAndScrollDoesWhatItSays) {
    saved_globals recall{command_direction};
    int used_kinds = 0;
    for (int k = 1; k < kind_info_count; ++k) {
        const int tval = kind_info_array[k].tval;
        if (tval != tval_food && tval != tval_potion && tval != tval_scroll) continue;
        const int sval = kind_info_array[k].sval;
        const effect_row* r = row_of(tval, sval);
        // Reported without ending the test, so a single run names each kind that lacks a row.
        if (!r) {
            ADD_FAILURE() << "no case for the shipped kind " << k << " (" << tval << ", " << sval << ")";
            continue;
        }
        fresh_room();
        // Cleared so that the checks of aware and tried below speak of this one use, not of an
        // earlier use or of what start-up set.
        kind_info_array[k].aware = kind_info_array[k].tried = 0;
        used = &kind_info_array[k];
        monster = 0;
        object_record& o = pack_objects[0];
        o = object_record{};
        o.kind = static_cast<int16_t>(k);
        o.tval = kind_info_array[k].tval;
        o.sval = kind_info_array[k].sval;
        o.pval = kind_info_array[k].pval;
        // With two in the stack, one used leaves a countable 1, and a kept scroll shows as 2.
        o.number = 2;
        o.wgt = kind_info_array[k].weight;
        pack_count = 1;
        // Runs after the room and the stack are ready and before the log is cleared, so a message
        // caused by the preparation cannot count as the item's own.
        if (r->before) r->before(*this);
        clear_message_log();
        // Typed ahead because nothing can answer while the command runs: a prompt that reads a key
        // gets Escape and is cancelled.
        headless_type(main_window, std::string(40, '\x1b'));
        // A value that is neither 0 nor 100, so the 100 expected below must have been set by the
        // command itself.
        energy_used = -1;
        if (tval == tval_food) eat_food(0);
        else if (tval == tval_potion) quaff_potion(0);
        else read_scroll(0);
        const std::string what = "kind " + std::to_string(k) + " (" + std::to_string(tval) + ", " +
                                 std::to_string(sval) + ")";
        EXPECT_EQ(energy_used, 100) << what;
        if (r->message) {
            EXPECT_TRUE(logged_text(r->message)) << what << " did not say " << r->message;
        }
        EXPECT_TRUE(r->effect(*this)) << what;
        EXPECT_EQ(kind_info_array[k].aware != 0, r->learnt) << what;
        EXPECT_EQ(kind_info_array[k].tried, 1) << what;
        // If the slot no longer holds this kind, the count is taken as 0, so a stack that vanished
        // whole is reported as such and not by the number of another item.
        EXPECT_EQ(pack_objects[0].kind == k ? pack_objects[0].number : 0, r->left) << what;
        // Some effects cost hundreds of hit points; a dead character would also spoil the kinds
        // that follow.
        EXPECT_EQ(dead_flag, 0) << what;
        ++used_kinds;
    }
    // Keeps the test from passing on an empty or half-loaded table, where the loop would check
    // little or nothing. The table of rows has 79 entries.
    EXPECT_GT(used_kinds, 70);
}

} // namespace
