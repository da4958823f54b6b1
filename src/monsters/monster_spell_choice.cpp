/*
 * Narrows a monster's three words of spells, draws one spell from what is left, and holds the
 * tests and effects that casts share. A set bit is a spell the monster may cast; several functions
 * clear bits in place, and the final draw turns one remaining bit into a spell number, with 0 for
 * none. The filter for resisted spells reads the defences kept in the monster's status bits, and
 * may wipe them too. The path tests and the bolt and ball helpers work on grids and leave the
 * words alone.
 */
#include "monsters/monster_spell_choice.h"

#include <cstdint>

#include "data/info_records.h"
#include "effects/projection.h"
#include "effects/projection_path.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "monsters/monster_reactions.h"
#include "objects/info_entries.h"
#include "monsters/monster_record.h"
#include "monsters/race_flags.h"
#include "objects/object_flags.h"
#include "objects/object_names.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "foundation/options.h"
#include "world/cave_grid.h"
#include "world/grid_directions.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"

namespace {

constexpr race_flag race_smart = race_flag_named("SMART");
constexpr race_flag race_stupid = race_flag_named("STUPID");
constexpr race_flag race_powerful = race_flag_named("POWERFUL");

// Gives 0 to n - 1, so draw(100) < p holds p times in 100 and draw(100) + 1 runs from 1 to 100. A
// limit of 0 or less gives 0.
int draw(int n) { return n > 0 ? static_cast<int>(random_below(static_cast<uint32_t>(n))) : 0; }

// The group masks are plain numbers in the header; these checks stop the build if the race flag
// table puts a named spell on another bit.
static_assert(spell_group_escape.w3 == spells_named("BLINK", "TPORT", "TELE_AWAY", "TELE_LEVEL").w3);
static_assert(spell_group_annoy.w2 == spells_named("DRAIN_MANA", "MIND_BLAST", "BRAIN_SMASH", "CAUSE_1", "CAUSE_2",
                                                   "CAUSE_3", "CAUSE_4", "SCARE", "BLIND", "CONF", "SLOW", "HOLD")
                                         .w2);
static_assert(spell_group_annoy.w3 == spells_named("TELE_TO", "DARKNESS", "TRAPS", "FORGET").w3);
static_assert(spell_group_haste.w2 == spells_named("SLOW", "HOLD").w2);
static_assert(spell_group_bolt_like.w1 == (spells_named("ARROW_1", "ARROW_2", "ARROW_3", "ARROW_4").w1 | 0x8));
static_assert(spell_group_bolt_like.w2 == spells_named("BO_ACID", "BO_ELEC", "BO_FIRE", "BO_COLD", "BO_POIS",
                                                       "BO_NETH", "BO_WATE", "BO_MANA", "BO_PLAS", "BO_ICEE",
                                                       "MISSILE")
                                             .w2);

void remove_spells(uint32_t* w1, uint32_t* w2, uint32_t* w3, const spell_words& gone) {
    *w1 &= ~gone.w1;
    *w2 &= ~gone.w2;
    *w3 &= ~gone.w3;
}

// An element's learned defences: immunity, the lasting and the temporary
// resistance.
struct element_defence {
    // Masks for the monster's status bits and for what player_defence_bits returns. An immune mask
    // of 0 means the element has no such bit.
    uint32_t immune, resist, temporary;
    spell_words spells;
};

constexpr element_defence element_defences[] = {
    {0x1000000, 0x1, 0x10000, spells_named("BR_ACID", "BA_ACID", "BO_ACID")},
    {0x2000000, 0x2, 0x20000, spells_named("BR_ELEC", "BA_ELEC", "BO_ELEC")},
    {0x4000000, 0x4, 0x40000, spells_named("BR_FIRE", "BA_FIRE", "BO_FIRE")},
    {0x8000000, 0x8, 0x80000, spells_named("BR_COLD", "BA_COLD", "BO_COLD", "BO_ICEE")},
    {0, 0x10, 0x100000, spells_named("BR_POIS", "BA_POIS")},
};

// Defences of a single bit, each with its chance for a SMART race.
struct single_defence {
    uint32_t bit;
    int chance;
    spell_words spells;
};

constexpr single_defence defences_before_confusion[] = {
    {0x20, 50, spells_named("BR_NETH", "BA_NETH", "BO_NETH")},
    {0x40, 50, spells_named("BR_LITE")},
    {0x80, 50, spells_named("BR_DARK", "BA_DARK")},
    {0x100, 100, spells_named("SCARE")},
};
// Confusion stands outside the tables because its two spells go separately: CONF is dropped first,
// and BR_CONF follows in only half of those cases.
constexpr uint32_t confusion_bit = 0x200;
constexpr single_defence defences_after_confusion[] = {
    {0x400, 50, spells_named("BR_CHAO")},
    {0x1000, 100, spells_named("BLIND")},
    {0x2000, 50, spells_named("TELE_LEVEL")},
    {0x4000, 50, spells_named("BR_SOUN")},
    {0x8000, 50, spells_named("BR_SHAR")},
    {0x20000000, 100, spell_group_bolt_like},
    {0x40000000, 100, spells_named("SLOW", "HOLD")},
    {0x80000000, 100, spells_named("DRAIN_MANA")},
};

// The status bits that are not learned defences: a forgetful monster keeps
// only these.
constexpr uint32_t status_only_bits = 0x10E00000;

}  // namespace

void drop_resisted_monster_spells(int index, uint32_t* w1, uint32_t* w2, uint32_t* w3) {
    monster_record* monster = live_monster(index);
    if (!monster) return;
    const race_info* race = race_entry(monster->race);
    if (!race || race_has(*race, race_stupid)) return;
    if (!smart_learn && !ironman_velnokar && !smart_cheat) return;

    uint32_t known = 0;
    if (smart_learn || ironman_velnokar) {
        // One time in a hundred the monster forgets what it learned, before the words are
        // filtered. The mask keeps the angered, clone, pet and friendly bits, so forgetting cannot
        // change its side.
        if (monster->status && draw(100) == 0) monster->status &= status_only_bits;
        known = monster->status;
    }
    // The true defences join the local copy alone, so the monster does not keep them as learned.
    if (smart_cheat) known |= player_defence_bits();
    if (known == 0) return;

    const bool smart = race_has(*race, race_smart);
    auto chance = [smart](int p) { return draw(100) < (smart ? p : p / 2); };
    // A failed test falls through to the next. With lasting and temporary resistance but no
    // immunity, a SMART race drops the spells in 80 percent of cases and in 30 percent of the
    // other 20, which makes 86; other races roll at half the chances, 40 percent plus 15 percent
    // of 60, which makes 49.
    for (const element_defence& e : element_defences) {
        const bool resist = known & e.resist, temporary = known & e.temporary;
        if ((e.immune && (known & e.immune) && chance(100)) || (resist && temporary && chance(80)) ||
            ((resist || temporary) && chance(30)))
            remove_spells(w1, w2, w3, e.spells);
    }
    for (const single_defence& d : defences_before_confusion)
        if ((known & d.bit) && chance(d.chance)) remove_spells(w1, w2, w3, d.spells);
    if ((known & confusion_bit) && chance(100)) {
        remove_spells(w1, w2, w3, spells_named("CONF"));
        if (draw(2) != 0) remove_spells(w1, w2, w3, spells_named("BR_CONF"));
    }
    for (const single_defence& d : defences_after_confusion)
        if ((known & d.bit) && chance(d.chance)) remove_spells(w1, w2, w3, d.spells);
}

bool has_summon_room_near(int row, int column) {
    for (int y = row - 2; y <= row + 2; ++y) {
        for (int x = column - 2; x <= column + 2; ++x) {
            if ((y == row - 2 || y == row + 2) && (x == column - 2 || x == column + 2)) continue;
            // This must come before the cave is read, since near the edge the square reaches past
            // the rows.
            if (!grid_inside_border(y, x)) continue;
            const grid_cell& grid = cave_rows[y][x];
            const uint8_t f = grid.cell_feature;
            if (f == feature_protection_rune || f == feature_explosive_rune ||
                (f >= feature_vault_special_first && f <= feature_no_new_monster))
                continue;
            if (wall_like(f) || grid.cell_monster != 0) continue;
            if (y == player_row && x == player_col) continue;
            if (grids_in_sight(row, column, y, x)) return true;
        }
    }
    return false;
}

// A creature that stops the path in between makes its last grid differ from the target; one
// standing on the target itself does not spoil the match. An empty path counts as not reached.
bool projection_path_reaches(int start_row, int start_column, int target_row, int target_column,
                             bool stop_at_pets) {
    path_grid path[projection_path_capacity];
    const int n = trace_projection_path(path, projection_range ? projection_range : 18, start_row, start_column,
                                        target_row, target_column,
                                        stop_at_pets ? path_stop_at_pet : path_stop_at_monster);
    return n > 0 && path[n - 1].row == target_row && path[n - 1].column == target_column;
}

void monster_bolt_at_player(int index, int type, int damage) {
    cast_projection(index, 0, player_row, player_col, damage, type, path_stop_at_monster | projection_creatures);
}

void monster_ball_at(int row, int column, int index, int type, int damage, int radius, bool breath) {
    const monster_record* monster = live_monster(index);
    const race_info* race = monster ? race_entry(monster->race) : nullptr;
    // The default must be settled before the sign is turned: a breath of radius 2 goes on as -2,
    // and negated first it would be taken for a missing radius.
    if (radius <= 0) radius = race && race_has(*race, race_powerful) ? 3 : 2;
    if (breath) radius = -radius;
    cast_projection(index, radius, row, column, damage, type,
                    projection_terrain | projection_objects | projection_creatures);
}

void curse_random_equipment(int chance, int heavy_chance) {
    // The slot is drawn before the chance is rolled, and an empty one ends the attempt, so bare
    // slots lower the real odds.
    const int slot = equipment_first_slot + draw(12);
    if (draw(100) + 1 > chance) return;
    object_record* object = &pack_objects[slot];
    if (object->kind == 0) return;
    uint32_t words[3];
    collect_object_flags(object, &words[0], &words[1], &words[2]);
    char name[object_name_size];
    // A BLESSED item gets a second roll out of 888: with a chance of 30 it repels the curse in 858
    // cases, about 97 percent.
    if (has_object_flag(words, object_flag_named("BLESSED")) && draw(888) + 1 > chance) {
        describe_object(name, object, 9);
        show_message_fmt("%sは呪いを跳ね返した！", name);
        return;
    }
    constexpr object_flag cursed = object_flag_named("CURSED"), heavy = object_flag_named("HEAVY_CURSE");
    bool new_curse;
    if (draw(100) + 1 <= heavy_chance && (object_is_artifact(*object) || object->name2 != 0)) {
        // Judged by the flags gathered before the change, so a lightly cursed artifact that turns
        // heavy counts as newly cursed, while one already heavy passes without a message.
        new_curse = !has_object_flag(words, heavy);
        object->extra_flags[heavy.word] |= heavy.mask;
        object->extra_flags[cursed.word] |= cursed.mask;
    } else {
        new_curse = !(object->ident & ident_cursed);
        object->extra_flags[cursed.word] |= cursed.mask;
    }
    object->ident |= ident_cursed;
    if (new_curse) {
        show_message("悪意に満ちた黒いオーラがあなたをとりまいた...");
        object->feeling = feeling_none;
    }
    player.update_flags |= update_bonuses;
    player.redraw_flags |= redraw_armour;
    apply_update_flags();
    apply_redraw_flags();
    apply_window_flags();
}

// The words are copies, so narrowing them leaves the caller's own untouched. STUPID races, and all
// races under simple monsters, skip the purposes and draw evenly from what they have.
int choose_monster_spell(int index, uint32_t w1, uint32_t w2, uint32_t w3) {
    const monster_record* monster = live_monster(index);
    if (!monster) return 0;
    const race_info* race = race_entry(monster->race);
    if (!race) return 0;
    const bool simple = simple_monsters();
    if (!simple && !race_has(*race, race_stupid)) {
        const spell_words all{w1, w2, w3};
        const spell_words heal = spells_named("HEAL"), blink = spells_named("BLINK"),
                          invulner = spells_named("INVULNER");
        const int hp = monster->hit_points, maxhp = monster->max_hit_points;
        const bool has_attack = spell_words_meet(all, spell_group_attack);
        auto only = [&](const spell_words& keep) {
            w1 &= keep.w1;
            w2 &= keep.w2;
            w3 &= keep.w3;
        };
        // The purposes are tried in order, and a failed roll falls to the next. A caster at full
        // hit points, unafraid and 4 or more grids away, with summons and attacks, summons in 50
        // percent of cases and attacks in 85 percent of the rest, or 42.5. The haste roll passes
        // 20 times in 100 at the race's own speed, 30 when 10 slower, and never when 20 faster.
        // Quarters round down: with a maximum of 50, the first test needs fewer than 12.
        if (spell_words_meet(all, spell_group_escape) && (hp < maxhp / 4 || monster->afraid) && draw(2) == 0)
            only(spell_group_escape);
        else if (spell_words_meet(all, heal) && hp < maxhp / 4 && draw(2) == 0)
            only(heal);
        else if (spell_words_meet(all, blink) && monster->distance < 4 && has_attack && draw(100) < 75)
            only(blink);
        else if (hp < maxhp * 3 / 4 && draw(100) < 60)
            only(heal);
        else if (spell_words_meet(all, spell_group_summon) && draw(100) < 50)
            only(spell_group_summon);
        else if (has_attack && draw(100) < 85)
            only(spell_group_attack);
        else if (spell_words_meet(all, blink) && draw(100) < 50)
            only(blink);
        else if (spell_words_meet(all, invulner) && !monster->invulnerable && draw(100) < 50)
            only(invulner);
        else if (spell_words_meet(all, spell_group_haste) && draw(100) < race->speed - monster->speed + 20)
            only(spell_group_haste);
        else if (spell_words_meet(all, spell_group_annoy) && draw(100) < 85)
            only(spell_group_annoy);
        else
            return 0;
        if (!w1 && !w2 && !w3) return 0;
    }
    return draw_monster_spell(w1, w2, w3);
}

bool find_cast_grid_near_player(int monster_row, int monster_column, int* out_row, int* out_column) {
    int best = 0;
    for (int i = 0; i < 8; ++i) {
        const int y = player_row + neighbour_dy[i], x = player_col + neighbour_dx[i];
        if (!grid_in_level(y, x)) continue;
        const uint8_t f = cave_rows[y][x].cell_feature;
        if ((f >= 32 && f <= 63) || f == feature_trees || f == feature_unchangeable) continue;
        path_grid path[projection_path_capacity];
        const int n = trace_projection_path(path, projection_range ? projection_range : 18, monster_row,
                                            monster_column, y, x, 0);
        if (n == 0 || path[n - 1].row != y || path[n - 1].column != x) continue;
        const int d = grid_distance(monster_row, monster_column, y, x);
        // A best of 0 means none found yet, so distance 0, the monster's own grid, is refused.
        // Equal distances keep the earlier direction, and the out values stay untouched when
        // nothing fits.
        if (d > 0 && (best == 0 || d < best)) {
            best = d;
            *out_row = y;
            *out_column = x;
        }
    }
    return best > 0;
}

// Bit 8 of the second word is spell 96 + 32 + 8 = 136. The list has room for all 96 bits, and 0
// lies below the first spell, so it cannot be mistaken for one.
int draw_monster_spell(uint32_t w1, uint32_t w2, uint32_t w3) {
    int list[96];
    int count = 0;
    const uint32_t words[3] = {w1, w2, w3};
    for (int word = 0; word < 3; ++word)
        for (int bit = 0; bit < 32; ++bit)
            if (words[word] & (1u << bit)) list[count++] = first_monster_spell + 32 * word + bit;
    return count ? list[draw(count)] : 0;
}

void keep_spells_cast_back(uint32_t* w1, uint32_t* w2, uint32_t* w3) {
    constexpr uint32_t third_word_drop =
        spells_named("HAND_DOOM", "TELE_AWAY", "TELE_LEVEL", "DARKNESS", "FORGET").w3 | 0xC0 | 0x800;
    *w1 &= spells_named("SHRIEK").w1;
    *w2 = 0;
    *w3 &= ~third_word_drop;
}

// A caster that is not SMART, not that low or misses the roll keeps its words and gets true. The
// tenth rounds down: with a maximum of 95 it takes 8 hit points or fewer.
bool narrow_to_desperate_spells(int index, uint32_t* w1, uint32_t* w2, uint32_t* w3) {
    const monster_record* monster = live_monster(index);
    const race_info* race = monster ? race_entry(monster->race) : nullptr;
    if (!race || !race_has(*race, race_smart) || monster->hit_points >= monster->max_hit_points / 10 ||
        draw(100) >= 50)
        return true;
    constexpr spell_words saving = spells_named("SCARE", "BLIND", "CONF", "SLOW", "HOLD", "HASTE", "HEAL", "INVULNER",
                                                "BLINK", "TPORT", "TELE_AWAY", "TELE_LEVEL", "TRAPS");
    *w1 = 0;
    *w2 &= saving.w2;
    *w3 &= saving.w3 | spell_group_summon.w3;
    // False comes with the words already cut down, so the caller cannot go back to the full set.
    return *w2 || *w3;
}

// Spell 137 lies 41 past the first, so it is word 1, bit 9, and lands in known_flags[4]; the spell
// words sit at 3 to 5. Numbers outside the spells are ignored, which keeps the index in bounds.
void learn_monster_spell(race_info& race, int spell) {
    if (spell < first_monster_spell || spell >= monster_spell_end) return;
    const int word = (spell - first_monster_spell) / 32, bit = (spell - first_monster_spell) % 32;
    race.known_flags[3 + word] |= 1u << bit;
    uint8_t& casts = spell < first_spell_proper ? race.innate_casts_seen : race.spell_casts_seen;
    if (casts < UINT8_MAX) ++casts;
}

void count_death_caused(race_info& race) {
    if (race.deaths_caused < INT16_MAX) ++race.deaths_caused;
}
