/*
 * Turns objects into fixed artifacts, by chance during object making or directly at a given grid.
 * The two try functions walk the artifact table from low to high index and let each candidate roll
 * for itself, so the first to pass wins and false means the object was left alone. An artifact is
 * recorded on the object as its table index in name1. Only place_fixed_artifact copies the
 * artifact's values here; the try functions set name1 without them.
 */
#include "objects/fixed_artifacts.h"

#include "data/maxima.h"
#include "foundation/random.h"
#include "objects/ego_powers.h"
#include "objects/info_entries.h"
#include "objects/kind_allocation.h"
#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_placement.h"
#include "world/level_state.h"

namespace {

// Records below this are made only as special artifacts or directly.
constexpr int first_ordinary_artifact = 16;

constexpr object_flag insta_art = object_flag_named("INSTA_ART");
constexpr object_flag quest_item = object_flag_named("QUESTITEM");


bool word4_has(const artifact_info& artifact, object_flag flag) { return (artifact.flags4 & flag.mask) != 0; }

// Deeper artifacts pass one time in twice the levels they lie below the
// dungeon level; then one time in the rarity.
bool passes_depth_and_rarity(const artifact_info& artifact) {
    // At or above the current depth the first roll is skipped, which also keeps one_in from
    // getting 0 or less. An artifact of level 30 at depth 25 passes this roll 1 time in 10 and
    // must then still pass its rarity.
    if (artifact.level > current_depth && !one_in(2 * (artifact.level - current_depth))) return false;
    return one_in(artifact.rarity);
}

}  // namespace

int artifact_limit() {
    if (!artifact_info_array) return 0;
    // Indices stop at 255 because name1 is written as a single byte; a higher one would wrap round
    // to another artifact.
    return artifact_info_count < 256 ? artifact_info_count : 256;
}

bool try_special_artifact(object_record* object) {
    if (current_depth == 0) return false;
    for (int i = 1; i < artifact_limit(); ++i) {
        const artifact_info& artifact = artifact_info_array[i];
        // Candidates are unnamed-free, INSTA_ART, not yet created and not quest items. These tests
        // come before any roll, so ruled-out records use up no random numbers.
        if (artifact.name == 0 || !word4_has(artifact, insta_art) || artifact.created ||
            word4_has(artifact, quest_item))
            continue;
        if (!passes_depth_and_rarity(artifact)) continue;
        const int16_t kind = kind_index_for_tval_sval(artifact.tval, artifact.sval);
        const kind_info* base = kind_entry(kind);
        if (!base) continue;
        // The base kind has a depth roll of its own, against the object making level: a kind of
        // level 30 made at level 20 passes 1 time in 50.
        if (object_making_level < base->level && !one_in(5 * (base->level - object_making_level))) continue;
        // The object is first written to here, after all rolls have passed, so a failed search
        // changes nothing.
        init_object_from_kind(object, kind);
        object->name1 = static_cast<uint8_t>(i);
        return true;
    }
    return false;
}

bool try_fixed_artifact(object_record* object) {
    // Not in the town, not while a kind filter is set, and not for a stack, as an artifact is a
    // single object.
    if (current_depth == 0 || kind_filter_hook || object->number > 1) return false;
    for (int i = first_ordinary_artifact; i < artifact_limit(); ++i) {
        const artifact_info& artifact = artifact_info_array[i];
        if (artifact.name == 0 || artifact.created || word4_has(artifact, quest_item)) continue;
        // The object already has its kind, so only artifacts of the same tval and sval can claim
        // it.
        if (artifact.tval != object->tval || artifact.sval != object->sval) continue;
        if (!passes_depth_and_rarity(artifact)) continue;
        object->name1 = static_cast<uint8_t>(i);
        add_fixed_artifact_extras(object, artifact);
        return true;
    }
    return false;
}

void add_fixed_artifact_extras(object_record* object, const artifact_info& artifact) {
    const bool power = word4_has(artifact, object_flag_named("XTRA_POWER"));
    const bool high_resist = word4_has(artifact, object_flag_named("XTRA_H_RES"));
    if (word4_has(artifact, object_flag_named("XTRA_RES_OR_POWER"))) {
        // An even draw decides which of the two is certain; the artifact's other flag can then add
        // only the opposite kind. With XTRA_H_RES also set, one half gives a power and a high
        // resistance, the other half a single high resistance.
        if (random_below(2) != 0) {
            add_extra_power(object);
            if (high_resist) add_high_resist(object);
        } else {
            add_high_resist(object);
            if (power) add_extra_power(object);
        }
        return;
    }
    if (power) add_extra_power(object);
    if (high_resist) add_high_resist(object);
}

void copy_artifact_values(object_record* object, const artifact_info& artifact) {
    // Overwrites what the kind supplied, so it has to follow init_object_from_kind.
    object->pval = artifact.pval;
    object->ac = artifact.ac;
    object->dice = artifact.dice;
    object->sides = artifact.sides;
    object->to_a = artifact.to_a;
    object->to_h = artifact.to_h;
    object->to_d = artifact.to_d;
    object->wgt = artifact.weight;
}

void place_fixed_artifact(int index, int row, int column) {
    if (index >= artifact_limit()) return;
    const artifact_info* artifact = artifact_entry(index);
    if (!artifact || artifact->name == 0) return;
    const int16_t kind = kind_index_for_tval_sval(artifact->tval, artifact->sval);
    // Nothing is placed when no kind matches the artifact's tval and sval.
    if (kind == 0) return;
    object_record object;
    init_object_from_kind(&object, kind);
    copy_artifact_values(&object, *artifact);
    object.name1 = static_cast<uint8_t>(index);
    // The curse is a flag of the artifact record and has to be copied into the object's ident by
    // hand, as copy_artifact_values does not carry it over.
    if (artifact->flags3 & object_flag_named("CURSED").mask) object.ident |= ident_cursed;
    add_fixed_artifact_extras(&object, *artifact);
    drop_object_near_grid(&object, -1, row, column);
}
