/*
 * Gives carried objects a feeling, either by chance as time passes or at once through a prompt.
 * Both paths grade the object with the shared feeling functions, store the result with
 * ident_sensed, and then let the pickup rules act on that slot. The passive path can use the weak
 * or the strong scale, while the prompted one uses the strong scale and may reach floor objects
 * too. Both end by requesting pack and window work through the player's flags.
 */
#include "game/object_sensing.h"

#include "autopick/auto_destroy.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "objects/item_prompt.h"
#include "objects/item_tester.h"
#include "objects/object_names.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "objects/object_list.h"
#include "foundation/sound_requests.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "foundation/options.h"
#include "world/disturbance.h"

namespace {

constexpr int sound_pseudo_id = 126;

struct sensing_chance {
    int rate;
    int32_t chance;
};
// Pairs a rate with a chance, which is divided by level squared plus 40 to give the odds. At level
// 20 the divisor is 440, so rate 8 gives 75000 / 440 = 170, or about one call in 170.
constexpr sensing_chance sensing_chances[] = {
    {128, 4000}, {64, 9000}, {32, 20000}, {16, 55000}, {8, 75000}, {4, 95000}, {2, 240000},
};

bool is_cursed(const object_record* object) { return (object->ident & ident_cursed) != 0; }
bool is_worthless(const object_record* object) { return (object->ident & ident_broken) != 0; }

// Neither sensed nor identified, nor of an easy-know kind already known.
bool may_be_sensed(const object_record* object) {
    if (object->ident & (ident_sensed | ident_known)) return false;
    return !object_is_known(object);
}

void request_pack_work() {
    player.notice_flags |= notice_combine | notice_reorder;
    player.window_flags |= window_pack | window_equipment;
}

// Psychometry offers what has no feeling yet, or only the weak "上質以上".
bool psychometry_candidate(const object_record* object) {
    // An object with the weak uncursed feeling is offered again, because the strong scale can tell
    // whether it is an artifact, an ego item or merely a good one.
    if (object->ident & ident_known) return false;
    if (object_is_known(object)) return false;
    return !(object->ident & ident_sensed) || object->feeling == feeling_uncursed;
}

// The classes whose feeling may lead the rules to destroy them.
bool destroy_by_feeling_class(uint8_t tval) {
    return tval == 8 || (tval >= 16 && tval <= 23) || (tval >= 30 && tval <= 40) || tval == 45;
}

} // namespace

uint8_t strong_object_feeling(const object_record* object) {
    // Artifacts and name2 objects are tested before plain curses, so a cursed artifact reads as
    // terrible and not just as cursed.
    if (object_is_artifact(*object)) return is_cursed(object) || is_worthless(object) ? feeling_terrible : feeling_special;
    if (object->name2) return is_cursed(object) || is_worthless(object) ? feeling_worthless : feeling_excellent;
    if (is_cursed(object)) return feeling_cursed;
    if (is_worthless(object)) return feeling_broken;
    if (object->to_a > 0) return feeling_good;
    // The two bonuses are summed, so a penalty can hide a bonus: +3 and -5 give -2, and the object
    // counts as average.
    if (object->to_h + object->to_d > 0) return feeling_good;
    return feeling_average;
}

uint8_t weak_object_feeling(const object_record* object) {
    // Here the curse tests come first, so a cursed artifact gives away its curse but not its rank.
    // The remaining good cases share one vague feeling.
    if (is_cursed(object)) return feeling_cursed;
    if (is_worthless(object)) return feeling_broken;
    if (object_is_artifact(*object) || object->name2) return feeling_uncursed;
    if (object->to_a > 0) return feeling_uncursed;
    if (object->to_h + object->to_d > 0) return feeling_uncursed;
    return feeling_none;
}

void sense_carried_objects(int rate, bool strong, bool (*tester)(const object_record*)) {
    if (player.timed_confused || !pack_objects) return;
    int32_t chance = 0;
    for (const sensing_chance& c : sensing_chances)
        if (c.rate == rate) chance = c.chance;
    // A rate absent from the table leaves the chance at 0 and ends the call before any division or
    // roll.
    if (chance == 0) return;
    const int32_t divisor = player.level * player.level + 40;
    if (random_below(chance / divisor) != 0) return;

    for (int slot = 0; slot < carried_slot_count; ++slot) {
        object_record* object = &pack_objects[slot];
        if (object->kind == 0 || !tester(object) || !may_be_sensed(object)) continue;
        if (slot < equipment_first_slot && random_below(5) != 0) continue;
        const uint8_t feeling = strong ? strong_object_feeling(object) : weak_object_feeling(object);
        // An object that gives no feeling is not marked as sensed, so a later call can try it
        // again.
        if (feeling == feeling_none) continue;

        if (disturb_minor) interrupt_player_activity(false);
        char name[object_name_size];
        describe_object(name, object, 9);
        if (slot < equipment_first_slot)
            show_message_fmt("ザックの中の%s(%c)は%sという感じがする...", name, 'a' + slot, feeling_words[feeling]);
        else
            show_message_fmt("%s%s(%c)は%sという感じがする...", equip_slot_phrase(slot), name,
                             'a' + (slot - equipment_first_slot), feeling_words[feeling]);
        play_sound(sound_pseudo_id);
        object->ident |= ident_sensed;
        object->feeling = feeling;
        // The feeling is stored first so that the rules work on the updated object. They may
        // destroy it, so the pointer is not used after this call.
        apply_pickup_rules(slot, destroy_feeling != 0);
        request_pack_work();
    }
}

bool psychometry() {
    item_tester_hook = psychometry_candidate;
    int reference = 0;
    if (!choose_object_prompt(&reference, "どのアイテムを霊視しますか？", "調べるアイテムがありません。",
                              choose_from_equipment | choose_from_pack | choose_from_floor))
        return false;
    object_record* object = nullptr;
    // Zero and up are pack or equipment slots; a negative reference is a floor index with its sign
    // turned. Anything out of range leaves the pointer null.
    if (reference >= 0 && reference < carried_slot_count) object = &pack_objects[reference];
    else if (reference < 0 && -reference < object_list_end) object = &object_list[-reference];
    if (!object || object->kind == 0) return false;

    if ((object->ident & ident_known) || object_is_known(object)) {
        show_message("何も新しいことは判らなかった。");
        return true;
    }
    char name[object_name_size];
    describe_object(name, object, 9);
    const uint8_t feeling = strong_object_feeling(object);
    if (feeling == feeling_none) {
        show_message_fmt("%sからは特に変わった事は感じとれなかった。", name);
        return true;
    }
    show_message_fmt("%sは%sという感じがする...", name, feeling_words[feeling]);
    object->ident |= ident_sensed;
    object->marks |= mark_handled;
    object->feeling = feeling;
    player.notice_flags |= notice_combine | notice_reorder;
    player.window_flags |= window_pack | window_equipment | window_character | window_character_abilities;
    // Destruction is allowed here just for the listed classes, whereas passive sensing leaves that
    // choice to its tester and the option.
    apply_pickup_rules(reference, destroy_feeling && destroy_by_feeling_class(object->tval));
    return true;
}
