/*
 * Runs one projection over the pile of objects on a grid and says whether the player noticed
 * anything. projection_hit_objects walks the pile and sends each object down one of three ways:
 * disarming, softening or, for the remaining types, fate_of, which only judges, followed by
 * destroy_object, which acts on the judgement. Sight of the grid is taken once before the walk and
 * handed to the helpers, as objects change whether seen or not and only the words depend on it. A
 * helper may remove the object it is given, so the link to the next one is read before any helper
 * runs.
 */
#include "effects/projection_objects.h"

#include "data/info_records.h"
#include "data/maxima.h"
#include "effects/effect_types.h"
#include "effects/element_damage.h"
#include "effects/object_spells.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "foundation/sound_requests.h"
#include "monsters/monster_placement.h"
#include "monsters/race_flags.h"
#include "objects/object_classes.h"
#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_list.h"
#include "objects/object_names.h"
#include "objects/object_record.h"
#include "world/cave_grid.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"
#include "world/map_drawing.h"
#include "world/map_memory.h"

namespace {

constexpr object_flag ignore_acid = object_flag_named("IGNORE_ACID");
constexpr object_flag ignore_elec = object_flag_named("IGNORE_ELEC");
constexpr object_flag ignore_fire = object_flag_named("IGNORE_FIRE");
constexpr object_flag ignore_cold = object_flag_named("IGNORE_COLD");
constexpr object_flag resists_chaos = object_flag_named("RES_CHAOS");

// What an effect does to one object: whether it is destroyed, the words
// after its name, the sound, and whether the object ignores it.
struct object_fate {
    // False leaves the object alone without a word. An object that ignores the effect still
    // carries true here, as otherwise destroy_object is not called and its message is lost.
    bool destroyed = false;
    const char* note = nullptr;
    int sound = 0;
    bool ignored = false;
};

bool breaks_by_elec(const object_record& o) { return o.tval == tval_ring || o.tval == tval_wand; }
// The class 2 items, potions and flasks that cold and blows shatter.
bool shatters(const object_record& o) { return o.tval == 2 || o.tval == tval_potion || o.tval == tval_flask; }

// The elemental fates are built up front because the mixed types further down borrow them.
object_fate fate_of(const object_record& o, int type) {
    uint32_t words[3];
    collect_object_flags(&o, &words[0], &words[1], &words[2]);
    const object_fate acid{true, "融けてしまった！", sound_breathe_acid, has_object_flag(words, ignore_acid)};
    const object_fate elec{true, "壊れてしまった！", sound_breathe_elec, has_object_flag(words, ignore_elec)};
    const object_fate fire{true, "燃えてしまった！", sound_breathe_fire, has_object_flag(words, ignore_fire)};
    const object_fate cold{true, "砕け散ってしまった！", sound_breathe_frost, has_object_flag(words, ignore_cold)};
    // No flag is consulted for this fate, so only being an artifact, tested in destroy_object,
    // saves the object.
    const object_fate broken{true, "壊れてしまった！", sound_destroy, false};
    switch (type) {
    case effect_type_named("GF_ACID"): return harmed_by_acid_tval(&o) ? acid : object_fate{};
    case effect_type_named("GF_ELEC"): return breaks_by_elec(o) ? elec : object_fate{};
    case effect_type_named("GF_FIRE"): return harmed_by_fire_tval(&o) ? fire : object_fate{};
    case effect_type_named("GF_COLD"): return shatters(o) ? cold : object_fate{};
    case effect_type_named("GF_PLASMA"):
        // The first match decides alone: a wand with IGNORE_ELEC comes back as ignored and is not
        // tried against fire.
        if (breaks_by_elec(o)) return elec;
        return harmed_by_fire_tval(&o) ? fire : object_fate{};
    case effect_type_named("GF_METEOR"):
        if (shatters(o)) return cold;
        return harmed_by_fire_tval(&o) ? fire : object_fate{};
    case effect_type_named("GF_SHARDS"):
    case effect_type_named("GF_SOUND"):
    case effect_type_named("GF_FORCE"):
    case effect_type_named("GF_ICE"):
        // Takes the words and sound of cold but not its ignore flag, so a potion with IGNORE_COLD
        // still shatters under these blows.
        return shatters(o) ? object_fate{true, cold.note, cold.sound, false} : object_fate{};
    case effect_type_named("GF_MANA"): return broken;
    case effect_type_named("GF_CHAOS"):
        return {true, broken.note, broken.sound, has_object_flag(words, resists_chaos)};
    case effect_type_named("GF_HOLY_FIRE"):
    case effect_type_named("GF_HELL_FIRE"): return (o.ident & ident_cursed) ? broken : object_fate{};
    case effect_type_named("GF_DISINTEGRATE"): return {true, "蒸発してしまった！", sound_destroy, false};
    default: return {};
    }
}

// Destroys the object, or tells that it resisted; true when the player saw it.
bool destroy_object(int caster, int index, int y, int x, bool seen, const object_fate& fate) {
    object_record& o = object_list[index];
    const bool watched = seen && (o.marks & mark_seen);
    char name[object_name_size] = "";
    // Composed while the object still exists; the name stays empty when nobody watches, and then
    // nothing reads it.
    if (watched) describe_object(name, &o, describe_name_only | describe_no_quantity);
    if (object_is_artifact(o) || fate.ignored) {
        if (watched) show_message_fmt("%sは影響を受けない！", name);
        return watched;
    }
    if (watched) {
        show_message_fmt("%sは%s", name, fate.note);
        play_sound(fate.sound);
    }
    // o refers to the slot about to be removed, so what the potion's effect needs is copied out
    // first.
    const bool potion = o.tval == tval_potion;
    const int kind = o.kind;
    remove_object_by_index(index);
    if (potion) shattered_potion_effect(caster, y, x, kind);
    redraw_grid(y, x);
    return watched;
}

// A pval above 0 marks a chest still to be disarmed. Flipping the sign keeps its size, 12 becoming
// -12, and makes a second pass return at once.
bool disarm_chest(object_record& o, bool seen) {
    if (o.tval != tval_chest || o.pval <= 0) return false;
    o.pval = -o.pval;
    o.feeling = feeling_none;
    o.ident = static_cast<uint8_t>((o.ident & ~(ident_sensed | ident_empty)) | ident_known);
    if (!seen || !(o.marks & mark_seen)) return false;
    show_message("カチッと音がした！");
    return true;
}

// Shots soften into food in place; the stack keeps its grid and pile link.
bool soften_shots(object_record& o, int y, int x, bool seen) {
    const int kind = kind_index_for_tval_sval(tval_food, softened_food_sval);
    if (kind == 0) return false;
    // init_object_from_kind overwrites the record, so count, place and links are restored from
    // this copy.
    const object_record old = o;
    init_object_from_kind(&o, kind);
    // Less than a fifth is lost: 40 shots draw from 0 to 7, leaving 33 to 40.
    o.number = static_cast<uint8_t>(old.number - random_below(old.number / 5));
    o.row = old.row;
    o.column = old.column;
    // Without this link the objects after this one would drop out of the pile.
    o.next_object = old.next_object;
    o.holder = old.holder;
    remember_seen_grid(y, x);
    redraw_grid(y, x);
    return seen;
}

// A statue comes alive as the race it shows, unless the race may not.
bool soften_statue(int index, int y, int x, bool seen) {
    const int race = object_list[index].pval;
    remove_object_by_index(index);
    bool made = false;
    // A pval outside the race table makes no monster, but the statue is gone all the same.
    if (race > 0 && race < race_info_count) {
        const race_info& r = race_info_array[race];
        // Quest monsters are always refused, uniques only when out of depth: level 30 at depth 20
        // passes one time in ten, and one level too deep always passes.
        const bool refused = race_has(r, race_questor) ||
                             (race_has(r, race_unique) && r.level > current_depth &&
                              random_below(r.level - current_depth) != 0);
        if (!refused) made = put_monster_at(y, x, race, false, false, false);
    }
    if (!seen) return false;
    show_message("像が活力を帯びたような気がした。");
    if (!made) show_message("……しかし、像は完全に溶けてしまった！");
    return true;
}

}  // namespace

bool projection_hit_objects(int caster, int y, int x, int type) {
    // The bounds test comes first because it guards the index into cave_rows.
    if (!grid_in_level(y, x) || cave_rows[y][x].cell_object == 0) return false;
    const bool seen = player_sees_grid(y, x);
    bool noticed = false;
    for (int index = cave_rows[y][x].cell_object, next; index != 0; index = next) {
        // A link outside the list ends the walk; what happened to earlier objects still counts in
        // the result.
        if (index < 0 || index >= object_list_capacity) break;
        object_record& o = object_list[index];
        next = o.next_object;
        switch (type) {
        case effect_type_named("GF_KILL_DOOR"):
        case effect_type_named("GF_KILL_TRAP"): noticed |= disarm_chest(o, seen); break;
        case effect_type_named("GF_SOFTEN"):
            if (o.tval == tval_shot) noticed |= soften_shots(o, y, x, seen);
            else if (o.tval == tval_statue) noticed |= soften_statue(index, y, x, seen);
            break;
        default: {
            const object_fate fate = fate_of(o, type);
            if (fate.destroyed) noticed |= destroy_object(caster, index, y, x, seen, fate);
            break;
        }
        }
    }
    return noticed;
}
