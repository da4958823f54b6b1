/*
 * Turns a typed wish into an object in hand, on the floor, or into a message. The text loses its
 * leading quality words first, and what remains is compared with the descriptions of kinds, egos
 * and fixed artifacts built from the info tables. A matched artifact is placed at once and takes
 * precedence over a matched kind; otherwise the kind is generated again and again until it fits
 * the request. Luck is drawn once at the start and passed down, and a negative chance bypasses it.
 * The matching steps share their findings through one request record, so parsing must finish
 * before anything is made.
 */
#include "screens/debug_wish.h"

#include <cstring>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/sjis.h"
#include "objects/fixed_artifacts.h"
#include "objects/info_entries.h"
#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_magic.h"
#include "objects/object_names.h"
#include "objects/object_placement.h"
#include "objects/pack.h"
#include "objects/random_artifacts.h"
#include "player/player_record.h"
#include "world/level_state.h"

namespace {

constexpr int wish_text_max = 159;
constexpr int wish_ended = 23;
constexpr int wish_error = -1;

// Tries of the loops that draw magic until the result fits; a kind that can
// never give such a result (one cursed by nature) must still end.
constexpr int ego_wish_tries = 1000;
constexpr int plain_wish_tries = 100;
constexpr int random_artifact_base_tries = 1000;

// The slot ego types name: the equipment slot, 23 for ammunition and 36 for
// diggers, as e_info numbers them; -1 for what is not worn.
int wish_equip_slot(const object_record* object) {
    // These two groups get their fixed numbers before equip_slot_for is asked, because the result
    // is compared with the slot field of an ego entry.
    if (object->tval >= 16 && object->tval <= 18) return 23;
    if (object->tval == 20) return 36;
    return equip_slot_for(object);
}

bool text_starts_with(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Cuts the word and the blanks after it from the front of text; true when
// the text began with it.
bool strip_word(char*& text, const char* word) {
    // On a mismatch the caller's pointer stays where it was, so several words can be tried in turn
    // on the same text.
    if (!text_starts_with(text, word)) return false;
    text += std::strlen(word);
    while (*text == ' ') ++text;
    return true;
}

void remove_trailing_blanks(char* text) {
    size_t n = std::strlen(text);
    // A blank after a lead byte is that pair's second byte, not a blank.
    while (n > 0 && text[n - 1] == ' ') {
        // Characters can be told apart only from the front, so each round walks the whole text to
        // find where its last character starts. A zero length still moves one byte, which keeps
        // the walk finite.
        int at = 0, last = -1;
        while (at < static_cast<int>(n)) {
            last = at;
            const int step = sjis_char_length(text + at);
            at += step ? step : 1;
        }
        if (last < 0 || text[last] != ' ') break;
        text[--n] = '\0';
    }
}

// The artifact's name as a wish names it: the part inside "『」" when it
// starts with one, else without a leading "$" and a final "の".
void artifact_wish_name(const char* name, char* out, int size) {
    // The "$" goes before the bracket test, so "$『X』" also yields X. With no closing bracket, all
    // that follows the opening one is kept.
    if (*name == '$') ++name;
    out[0] = '\0';
    if (text_starts_with(name, "『")) {
        copy_text_bounded(out, name + std::strlen("『"), size);
        if (char* close = sjis_find_substring(out, "』")) *close = '\0';
        return;
    }
    copy_text_bounded(out, name, size);
    const size_t n = std::strlen(out), no = std::strlen("の");
    if (n >= no && text_ends_with(out, "の")) out[n - no] = '\0';
}

void say_it_vanished() { show_message("何かが足下に転がってきたが、煙のように消えてしまった。"); }

// What the wish text asks for, once parsed.
struct wish_request {
    // Kind and artifact use 0 for no match, which is why the searches start at index 1.
    // ego_candidate is indexed by the number an object carries in name2.
    bool blessed = false, proof = false;
    bool fixed_artifact = false, random_artifact = false, excellent = false;
    int kind = 0;
    int artifact = 0;
    bool ego_candidate[256] = {};
    bool any_ego_candidate = false;
};

// The kind whose description is the longest end of the text, and the ego
// types the text begins with that fit it.
void match_kind_and_egos(const char* rest, wish_request* wish) {
    // Several descriptions can end the same text: if both "剣" and "長剣" were kinds, "長剣" would
    // match both, and the longer one wins. Equal lengths keep the lower index.
    size_t best = 0;
    char name[object_name_size];
    for (int k = 1; k < kind_info_count; ++k) {
        if (!info_string(kind_info_names, kind_info_array[k].name)[0]) continue;
        object_record object;
        init_object_from_kind(&object, k);
        describe_object(name, &object, describe_name_only | describe_no_quantity | describe_as_known);
        if (cheat_xtra) show_message_fmt("Matching object No.%d %s", k, name);
        const size_t length = std::strlen(name);
        if (length > best && text_ends_with(rest, name)) {
            best = length;
            wish->kind = k;
        }
    }
    if (!wish->kind || !ego_info_array) return;
    object_record object;
    init_object_from_kind(&object, wish->kind);
    const int slot = wish_equip_slot(&object);
    // Capped at the size of ego_candidate, so a larger table cannot write past it.
    const int egos = ego_info_count < 256 ? ego_info_count : 256;
    for (int e = 1; e < egos; ++e) {
        const char* ego_name = info_string(ego_info_names, ego_info_array[e].name);
        if (!ego_name[0]) continue;
        if (cheat_xtra) show_message_fmt("Mathcing ego No.%d %s...", e, ego_name);
        // The slot test drops egos of the same name meant for other equipment. All that remain are
        // kept, and generation may stop at whichever of them comes up first.
        if (text_starts_with(rest, ego_name) && ego_info_array[e].slot == slot) {
            wish->ego_candidate[e] = true;
            wish->any_ego_candidate = true;
        }
    }
}

// The fixed artifact the text names: one whose description equals it ends
// the search, else one of those whose name equals it, drawn evenly. The
// number of name matches into *matches.
void match_artifact(const char* rest, wish_request* wish, int* matches) {
    *matches = 0;
    char name[object_name_size], short_name[object_name_size];
    for (int a = 1; a < artifact_limit(); ++a) {
        const artifact_info& artifact = artifact_info_array[a];
        if (artifact.name == 0) continue;
        const int kind = kind_index_for_tval_sval(artifact.tval, artifact.sval);
        if (kind == 0) continue;
        object_record object;
        init_object_from_kind(&object, kind);
        object.name1 = static_cast<uint8_t>(a);
        describe_object(name, &object, describe_name_only | describe_no_quantity | describe_as_known);
        const char* artifact_name = info_string(artifact_info_names, artifact.name);
        if (cheat_xtra) show_message_fmt("Matching artifact No.%d %s(%s)", a, name, artifact_name);
        // The description begins with the two bytes of its mark.
        if (std::strlen(name) > 2 && std::strcmp(name + 2, rest) == 0) {
            wish->artifact = a;
            *matches = 1;
            return;
        }
        artifact_wish_name(artifact_name, short_name, sizeof short_name);
        if (std::strcmp(short_name, rest) != 0) continue;
        // The first match is taken for certain, the second replaces it with chance 1/2, the third
        // with 1/3. Three matches thus end with 1/3 each, without a list of them being kept.
        if (random_below(static_cast<uint32_t>(*matches + 1)) == 0) wish->artifact = a;
        ++*matches;
    }
}

// Asks for the wish; false when it was cancelled for good.
bool ask_for_wish(char* text, bool confirm) {
    for (;;) {
        // Cleared on every round, so a question asked again does not start with text from the
        // cancelled one.
        text[0] = '\0';
        if (prompt_text("何をお望み？ ", text, wish_text_max)) return true;
        if (!confirm || ask_yes_no("何も願いません。本当によろしいですか？")) return false;
    }
}

// The object the wish settles on, made in *object; false (after the
// message) when it vanished or failed, with the wish's result in *result.
bool make_wished_object(const wish_request& wish, int chance, bool artifact_draw, bool ego_draw,
                        object_record* object, int* result) {
    // The caller must have found a kind first. The result starts as wish_ended, so the vanishing
    // paths just return while the errors overwrite it. After false, *object may be unset or a
    // rejected try and must not be used.
    const kind_info& kind = kind_info_array[wish.kind];
    *result = wish_ended;
    if (kind_has_flag(kind, object_flag_named("INSTA_ART"))) {
        const int a = first_artifact_of(kind.tval, kind.sval);
        if (a == 0) {
            show_message("うーん、そんなものは存在しないようだ。");
            *result = wish_error;
            return false;
        }
        // A chance of 0 or more needs both a lucky draw and an artifact not yet made; a negative
        // one skips both tests.
        if (chance >= 0 && (!artifact_draw || artifact_info_array[a].created)) {
            say_it_vanished();
            return false;
        }
        init_object_from_kind(object, wish.kind);
        object->name1 = static_cast<uint8_t>(a);
        add_magic_to_object(object, -1, true, true, true, false);
        return true;
    }
    if (wish.random_artifact) {
        if (chance >= 0 && !artifact_draw) {
            say_it_vanished();
            return false;
        }
        // The base must carry no artifact, ego or curse before create_artifact works on it. If no
        // try gives that, the bare kind is used instead.
        bool plain = false;
        for (int tries = 0; tries < random_artifact_base_tries && !plain; ++tries) {
            init_object_from_kind(object, wish.kind);
            add_magic_to_object(object, kind.level, false, false, false, false);
            plain = object->name1 == 0 && object->name2 == 0 && !(object->ident & ident_cursed);
        }
        if (!plain) init_object_from_kind(object, wish.kind);
        if (!object->random_name) create_artifact(object, false);
        return true;
    }
    if (wish.excellent || wish.any_ego_candidate) {
        if (chance >= 0 && !ego_draw) {
            say_it_vanished();
            return false;
        }
        for (int tries = 0; tries < ego_wish_tries; ++tries) {
            init_object_from_kind(object, wish.kind);
            add_magic_to_object(object, kind.level, false, true, true, false);
            if (object->name1) {
                // Not this one: the artifact stays to be found.
                if (artifact_info* made = artifact_entry(object->name1)) made->created = 0;
                continue;
            }
            // An excellent wish accepts the first result that is not a fixed artifact. Otherwise
            // name2 must be a candidate; a result without an ego has 0 there, which is never
            // marked, so it is drawn again.
            if (wish.excellent || wish.ego_candidate[object->name2]) return true;
        }
        show_message("失敗！もう一度願ってみてください。");
        *result = wish_error;
        return false;
    }
    // A plain wish depends on no luck. Only a curse causes another try, and if every try is cursed
    // the last one is still handed over.
    for (int tries = 0; tries < plain_wish_tries; ++tries) {
        init_object_from_kind(object, wish.kind);
        add_magic_to_object(object, -1, false, false, false, false);
        if (!(object->ident & ident_cursed)) break;
    }
    return true;
}

} // namespace

int first_artifact_of(int tval, int sval) {
    for (int a = 1; a < artifact_limit(); ++a) {
        const artifact_info& artifact = artifact_info_array[a];
        if (artifact.name != 0 && artifact.tval == tval && artifact.sval == sval) return a;
    }
    return 0;
}

bool text_ends_with(const char* text, const char* suffix) {
    const size_t n = std::strlen(text), m = std::strlen(suffix);
    if (m == 0 || m > n) return false;
    const size_t start = n - m;
    size_t at = 0;
    // Steps by whole characters and may jump over start. With two pairs (4 bytes) and a suffix of
    // 1 byte, start is 3 but the walk goes 0, 2, 4, so the match is refused even if the last byte
    // is equal.
    while (at < start) {
        const int step = sjis_char_length(text + at);
        at += step ? step : 1;
    }
    return at == start && std::strcmp(text + start, suffix) == 0;
}

int wish_for_object(int chance, bool confirm) {
    // With chance 30, an artifact succeeds on draws 0..29 and an ego on 0..79; from chance 50 on
    // an ego cannot fail. Both draws are made before the question, even if it is then cancelled.
    const bool artifact_draw = static_cast<int>(random_below(100)) < chance;
    const bool ego_draw = static_cast<int>(random_below(100)) < chance + 50;

    char text[wish_text_max + 1];
    if (!ask_for_wish(text, confirm)) return wish_ended;

    remove_trailing_blanks(text);
    char* rest = text;
    wish_request wish;
    // The words are recognised only in this order: blessing, one protection word, then one quality
    // mark. A word out of order stays in the name and takes part in the matching.
    wish.blessed = strip_word(rest, "祝福された");
    for (const char* proof : {"燃えない", "錆びない", "腐食しない", "安定した"}) {
        if (strip_word(rest, proof)) {
            wish.proof = true;
            break;
        }
    }
    if (strip_word(rest, "★")) wish.fixed_artifact = true;
    else if (strip_word(rest, "☆")) wish.random_artifact = true;
    else if (strip_word(rest, "高級な")) wish.excellent = true;
    if (!*rest) {
        show_message("名前がない！");
        return wish_error;
    }
    if (cheat_xtra) show_message_fmt("Wishing %s....", text);

    if (!kind_info_array || !artifact_info_array) {
        show_message("うーん、そんなものは存在しないようだ。");
        return wish_error;
    }
    // With "★" no kind is looked up, so a name that fits no artifact ends as an error below rather
    // than as an ordinary object.
    if (!wish.fixed_artifact) match_kind_and_egos(rest, &wish);
    int matches = 0;
    match_artifact(rest, &wish, &matches);
    // In wizard mode an ambiguous name is refused; otherwise the artifact drawn among the matches
    // stands.
    if (wizard_mode && matches > 1) {
        show_message("候補が多すぎる！");
        return wish_error;
    }
    if (wish.artifact) {
        artifact_info& artifact = artifact_info_array[wish.artifact];
        if (chance >= 0 && (!artifact_draw || artifact.created)) {
            say_it_vanished();
            return wish_ended;
        }
        place_fixed_artifact(wish.artifact, player_row, player_col);
        // Later wishes with a chance of 0 or more will now find this artifact taken and vanish.
        artifact.created = 1;
        return wish_ended;
    }
    if (!wish.kind) {
        show_message("うーん、そんなものは存在しないようだ。");
        return wish_error;
    }
    // This one kind is refused before anything is generated, even when chance is negative.
    if (kind_info_array[wish.kind].tval == 55 && kind_info_array[wish.kind].sval == 30) {
        show_message("その願いはすでにかなっている。");
        return wish_error;
    }

    object_record object;
    int result = wish_ended;
    if (!make_wished_object(wish, chance, artifact_draw, ego_draw, &object, &result)) return result;

    // Both qualities are dropped silently for objects with no equipment slot. Whichever protection
    // word was typed, the object gets the acid and the fire flag together.
    if (equip_slot_for(&object) >= 0) {
        if (wish.blessed) add_object_flag(&object, object_flag_named("BLESSED"));
        if (wish.proof) {
            add_object_flag(&object, object_flag_named("IGNORE_ACID"));
            add_object_flag(&object, object_flag_named("IGNORE_FIRE"));
        }
    }

    if (pack_objects && pack_has_room_for(&object)) {
        const int slot = put_object_into_pack(&object);
        if (slot >= 0) {
            char name[object_name_size];
            // Described from the pack slot, not from the local object, so the message shows what
            // the slot now holds.
            describe_object(name, &pack_objects[slot], describe_name_only);
            show_message_fmt("%c - %s", slot_letter(slot), name);
            return slot;
        }
    }
    // Reached when there is no pack, no room in it, or the insertion gave a negative slot, so the
    // object is not lost.
    show_message("足元に何かが現れた！");
    drop_object_near_grid(&object, -1, player_row, player_col);
    return wish_ended;
}
