/*
 * Lets the player choose one object from the pack, the equipment or the floor, and handles gold
 * and objects underfoot. A reference of 0 or more is a carried slot; a negative one is a level
 * object's index negated. run_item_prompt first tries the repeat queue, then gathers what passes
 * the item tester and loops over drawing and handle_key until the item_prompt is finished. It
 * clears the tester on the way out, so a caller has to set it again before each prompt. Whether
 * the menu is shown, which list it holds and the last tags live in variables that outlast one
 * prompt.
 */
#include "objects/item_prompt.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/command_reader.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/screen_text.h"
#include "foundation/shared_flags.h"
#include "foundation/sjis.h"
#include "foundation/sound_requests.h"
#include "foundation/string_table.h"
#include "foundation/term.h"
#include "game/object_pickup.h"
#include "objects/item_tester.h"
#include "objects/object_list.h"
#include "objects/object_listings.h"
#include "objects/object_names.h"
#include "objects/object_record.h"
#include "objects/pack.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/subwindows.h"
#include "world/cave_grid.h"
#include "world/disturbance.h"
#include "world/level_state.h"

// Nonzero while the menu is on screen. When it is already set as a prompt starts, that prompt
// opens with its menu; once the player has been asked, it is 0 again.
int16_t item_list_shown = 0;
// The code of the list last opened; the next prompt reads it, before overwriting it, to decide
// whether to start on the equipment.
int16_t item_list_mode = 0;
// The two prompt variants remember their tags separately; 0 means the last object was not chosen
// by a tag.
uint8_t previous_item_tag = 0;
uint8_t previous_floor_prompt_tag = 0;

namespace {

enum class prompt_list { pack, equipment, floor };

// One item prompt from its first pass to its answer.
struct item_prompt {
    bool floor_variant; // the floor pile is a list of its own
    // What the caller's mode permits, whether or not anything there passes the tester.
    bool pack_allowed, equipment_allowed, floor_allowed;
    // The first and last slots that pass the tester; last < first when none.
    int pack_first, pack_last;
    int equipment_first, equipment_last;
    // The seen objects of the player's pile that pass the tester.
    int16_t floor_objects[floor_pile_max];
    int floor_count;

    prompt_list list;
    // While this is set one saved screen is outstanding, so each push_screen must be matched by a
    // pop_screen.
    bool shown;
    bool flipped; // the sub-windows show the other list until the end

    // Finished without chosen is a cancelled prompt: escape, or a "no" to a confirmation. The
    // reference and tag mean something only when chosen is set.
    bool finished;
    bool chosen;
    int reference;
    uint8_t tag; // the key by which a tag chose the object, 0 none
};

constexpr uint8_t key_enter = '\r';
constexpr uint8_t key_newline = '\n';

bool pack_offered(const item_prompt& p) { return p.pack_first <= p.pack_last; }
bool equipment_offered(const item_prompt& p) { return p.equipment_first <= p.equipment_last; }
bool floor_offered(const item_prompt& p) { return p.floor_count > 0; }

// The level object a reference names, null for anything outside the list.
const object_record* referenced_object(int reference) {
    if (reference >= 0) return pack_objects && reference < carried_slot_count ? &pack_objects[reference] : nullptr;
    const int index = -reference;
    if (!object_list || index >= object_list_end || object_list[index].kind == 0) return nullptr;
    return &object_list[index];
}

// Whether a level object lies in the pile under the player: a floor
// reference always names an object there.
bool lies_under_player(int index) {
    // Flags of 0 leave out both the tester and the seen condition, so this is purely a test of
    // place.
    int16_t pile[floor_pile_max];
    int count;
    collect_floor_pile(pile, &count, player_row, player_col, 0);
    return std::find(pile, pile + count, index) != pile + count;
}

// The eligible range of slots first..last of a list, empty when the list is
// not allowed.
void find_eligible(bool allowed, int first, int last, int* out_first, int* out_last) {
    *out_first = first;
    *out_last = first - 1;
    if (!allowed) return;
    while (first <= last && !carried_slot_passes_tester(first)) ++first;
    while (last >= first && !carried_slot_passes_tester(last)) --last;
    // When nothing passes, the outputs keep last = first - 1, which the offered tests read as
    // empty. Otherwise only the two ends are known to pass: if slots 2 and 5 pass, the range is 2
    // to 5 although 3 may fail, so each choice tests its slot again.
    if (first > last) return;
    *out_first = first;
    *out_last = last;
}

bool slot_allowed(const item_prompt& p, int slot) {
    return slot < equipment_first_slot ? p.pack_allowed : p.equipment_allowed;
}

int tag_mode_of(prompt_list list) { return list == prompt_list::equipment ? tag_mode_equipment : tag_mode_pack; }

int16_t list_mode_code(const item_prompt& p) {
    switch (p.list) {
    case prompt_list::equipment: return p.floor_variant ? floor_prompt_list_equipment : plain_list_equipment;
    case prompt_list::floor: return floor_prompt_list_floor;
    default: return p.floor_variant ? floor_prompt_list_pack : plain_list_pack;
    }
}

// "本当に<name>ですか? " for the referenced object.
bool ask_really(int reference) {
    const object_record* object = referenced_object(reference);
    // A reference that names no live object counts as a "no".
    if (!object) return false;
    char name[object_name_size];
    describe_object(name, object, 0);
    char question[object_name_size + 32];
    format_into(question, sizeof question, "%s%sですか? ", "本当に", name);
    return ask_yes_no(question);
}

// The object of a repeated command, taken from the repeat queue: the same
// reference, or the object its tag names now that the pack may have moved.
bool replay_recorded_object(item_prompt& p, uint8_t& remembered_tag) {
    // A false result sends run_item_prompt on to ask the player, so every recorded value that no
    // longer fits the present state ends in a normal prompt.
    int recorded;
    if (!next_repeat_value(&recorded)) return false;
    if (recorded < 0) {
        if (!p.floor_allowed) return false;
        // With a remembered tag the recorded index is not used at all: the tag picks the object
        // from the present pile, and a tag that finds nothing is forgotten.
        if (p.floor_variant && remembered_tag && command_code) {
            int16_t pile[floor_pile_max];
            int count;
            int position;
            collect_floor_pile(pile, &count, player_row, player_col, pile_passing_tester | pile_seen_only);
            if (find_tagged_floor_entry(&position, remembered_tag, pile, count)) {
                p.reference = -pile[position];
                return true;
            }
            remembered_tag = 0;
            return false;
        }
        const object_record* object = referenced_object(recorded);
        // The index may still be live but lie elsewhere once the player has moved, hence the test
        // of place besides the tester.
        if (!object || !lies_under_player(-recorded) || !item_passes_tester(object)) return false;
        p.reference = recorded;
        return true;
    }
    // A slot from pack_slot_count up to just below equipment_first_slot belongs to neither group
    // and is refused.
    const bool pack_entry = recorded < pack_slot_count && p.pack_allowed;
    const bool equipment_entry = recorded >= equipment_first_slot && recorded < carried_slot_count && p.equipment_allowed;
    if (!pack_entry && !equipment_entry) return false;
    if (remembered_tag && command_code) {
        int slot;
        // The search covers the list the recorded slot came from; the slot found may differ from
        // the recorded one and so has to pass the same tests as a fresh choice.
        if (find_tagged_slot(&slot, remembered_tag, pack_entry ? tag_mode_pack : tag_mode_equipment) &&
            slot_allowed(p, slot) && carried_slot_passes_tester(slot)) {
            p.reference = slot;
            return true;
        }
        remembered_tag = 0;
        return false;
    }
    // Without a tag the slot number itself is repeated, whatever object now lies in it, as long as
    // that object passes the tester.
    if (!carried_slot_passes_tester(recorded)) return false;
    p.reference = recorded;
    return true;
}

// Sub-windows showing the other list of the two are flipped while the prompt
// runs, and both contents are redrawn to show what may be chosen.
void keep_subwindows_in_step(item_prompt& p) {
    if (!show_choices) return;
    if (p.list != prompt_list::floor) {
        int pack_windows = 0;
        int equipment_windows = 0;
        for (int i = 0; i < window_term_count; ++i) {
            if (!window_terms[i]) continue;
            if (subwindow_masks[i] & window_pack) ++pack_windows;
            if (subwindow_masks[i] & window_equipment) ++equipment_windows;
        }
        const bool on_equipment = p.list == prompt_list::equipment;
        // A flip happens only when no sub-window shows the current list and at least one shows the
        // other. If both lists are visible, or neither, nothing is gained by it.
        if ((on_equipment && pack_windows > 0 && equipment_windows == 0) ||
            (!on_equipment && pack_windows == 0 && equipment_windows > 0)) {
            flip_subwindow_pack_equipment();
            // Flips come in pairs: moving to the equipment and back flips twice and leaves this
            // false, so the end of the prompt undoes a flip only when one is outstanding.
            p.flipped = !p.flipped;
        }
    }
    player.window_flags |= window_pack | window_equipment;
    apply_window_flags();
}

void draw_menu(const item_prompt& p) {
    switch (p.list) {
    case prompt_list::pack: list_pack_menu(); break;
    case prompt_list::equipment: list_equipment_menu(); break;
    case prompt_list::floor: list_floor_menu(player_row, player_col); break;
    }
}

void add_range(char* text, int size, char first, char last) {
    char range[8];
    format_into(range, sizeof range, "%c-%c,", first, last);
    append_text_bounded(text, range, size);
}

// "(<list>: a-x, '*'一覧, ...) <prompt>" on the blanked top line.
void draw_prompt_line(const item_prompt& p, const char* prompt) {
    char text[160] = "";
    const int size = sizeof text;
    switch (p.list) {
    case prompt_list::pack:
        append_text_bounded(text, "持ち物:", size);
        if (pack_offered(p)) add_range(text, size, slot_letter(p.pack_first), slot_letter(p.pack_last));
        if (!p.shown) append_text_bounded(text, " '*'一覧,", size);
        // The hint follows what '/' really does: the floor variant moves only to a list with
        // something to offer, while the plain prompt moves to any allowed list, even an empty one.
        if (p.floor_variant ? equipment_offered(p) : p.equipment_allowed) append_text_bounded(text, " '/'装備品,", size);
        if (floor_offered(p)) append_text_bounded(text, " '-'床上,", size);
        break;
    case prompt_list::equipment:
        append_text_bounded(text, "装備品:", size);
        if (equipment_offered(p))
            add_range(text, size, slot_letter(p.equipment_first), slot_letter(p.equipment_last));
        if (!p.shown) append_text_bounded(text, " '*'一覧,", size);
        if (p.floor_variant ? pack_offered(p) : p.pack_allowed) append_text_bounded(text, " '/' 持ち物,", size);
        if (floor_offered(p)) append_text_bounded(text, " '-'床上,", size);
        break;
    case prompt_list::floor:
        append_text_bounded(text, "床上:", size);
        if (floor_offered(p)) add_range(text, size, 'a', list_letters[p.floor_count - 1]);
        if (!p.shown) append_text_bounded(text, " '*'一覧,", size);
        // From the floor list '/' tries the pack before the equipment, so only the first of them
        // with an entry is named.
        if (pack_offered(p))
            append_text_bounded(text, " '/' 持ち物,", size);
        else if (equipment_offered(p))
            append_text_bounded(text, " '/'装備品,", size);
        if (p.shown) append_text_bounded(text, " Enter 次,", size);
        break;
    }
    append_text_bounded(text, " (, ), ESC", size);
    char line[320];
    format_into(line, sizeof line, "(%s) %s", text, prompt ? prompt : "");
    draw_line(line, 0, 0);
}

// Only the saved screen and the flags change here; the menu itself is drawn on the next pass of
// the prompt loop, over the screen just saved.
void toggle_menu(item_prompt& p) {
    if (p.shown) {
        pop_screen();
    } else {
        push_screen();
    }
    p.shown = !p.shown;
    item_list_shown = p.shown;
}

void switch_list(item_prompt& p, prompt_list list) {
    p.list = list;
    // list_mode_code reads p.list, so the new list has to be stored first.
    item_list_mode = list_mode_code(p);
    // The other list's menu may be shorter: start again from the saved screen.
    if (p.shown) {
        pop_screen();
        push_screen();
    }
}

// The prompt ends with the object, once the inscription's "!" allows it.
void choose(item_prompt& p, int reference, bool confirm, uint8_t tag) {
    // Set before the confirmation, so a "no" ends the whole prompt with nothing chosen rather than
    // returning to the keys.
    p.finished = true;
    if (confirm && !confirm_inscribed_use(reference)) return;
    p.chosen = true;
    p.reference = reference;
    p.tag = tag;
}

// A letter naming a position of the current list; an upper-case one asks
// first. False when the letter names nothing that may be chosen.
bool choose_by_letter(item_prompt& p, uint8_t key) {
    const bool upper = key >= 'A' && key <= 'Z';
    // Both cases map to the same position: 'c' and 'C' give 2, which on the equipment list is
    // equipment_first_slot + 2. Keys below 'a' that are not capitals come out negative and fail
    // the range tests.
    const int index = (upper ? key - 'A' + 'a' : key) - 'a';
    int reference;
    if (p.list == prompt_list::floor) {
        if (index < 0 || index >= p.floor_count) return false;
        reference = -p.floor_objects[index];
    } else {
        const bool on_equipment = p.list == prompt_list::equipment;
        const int slot = on_equipment ? equipment_first_slot + index : index;
        const bool in_range = on_equipment ? slot >= equipment_first_slot && slot < carried_slot_count
                                           : slot >= 0 && slot <= pack_overflow_slot;
        // A list the caller did not allow offers nothing, whatever it shows.
        if (!in_range || !slot_allowed(p, slot) || !carried_slot_passes_tester(slot) || pack_objects[slot].kind == 0)
            return false;
        reference = slot;
    }
    if (upper && !ask_really(reference)) {
        // A refusal still returns true: the key was understood, so the prompt ends without the
        // bell.
        p.finished = true;
        return true;
    }
    // The inscription is checked even after an upper-case letter's question, so one choice may ask
    // twice.
    choose(p, reference, true, 0);
    return true;
}

// The object a tag of the current list gives the key; confirmed only when asked.
bool choose_by_tag(item_prompt& p, uint8_t key, bool confirm) {
    if (p.list == prompt_list::floor) {
        int position;
        if (!find_tagged_floor_entry(&position, key, p.floor_objects, p.floor_count)) return false;
        choose(p, -p.floor_objects[position], confirm, key);
        return true;
    }
    int slot;
    // A tagged slot that is not allowed or fails the tester counts as not found, which leaves
    // handle_key free to read the same key as a letter.
    if (!find_tagged_slot(&slot, key, tag_mode_of(p.list)) || !slot_allowed(p, slot) ||
        !carried_slot_passes_tester(slot))
        return false;
    choose(p, slot, confirm, key);
    return true;
}

// The first or last entry of the current list, or its only one.
bool choose_end_of_list(item_prompt& p, bool last, bool only) {
    int first_ref, last_ref;
    switch (p.list) {
    case prompt_list::pack:
        if (!pack_offered(p)) return false;
        first_ref = p.pack_first;
        last_ref = p.pack_last;
        break;
    case prompt_list::equipment:
        if (!equipment_offered(p)) return false;
        first_ref = p.equipment_first;
        last_ref = p.equipment_last;
        break;
    default:
        if (!floor_offered(p)) return false;
        first_ref = -p.floor_objects[0];
        last_ref = -p.floor_objects[p.floor_count - 1];
        break;
    }
    // Enter in the plain prompt takes an object only when there is no doubt: a range of 4 to 4 is
    // chosen, one of 2 to 5 gives false and the bell.
    if (only && first_ref != last_ref) return false;
    choose(p, last ? last_ref : first_ref, true, 0);
    return true;
}

// The top object of the player's pile goes to the bottom.
void rotate_player_pile() {
    // A reference to the grid's own field, so that assigning it below changes which object heads
    // the pile.
    int16_t& head = cave_rows[player_row][player_col].cell_object;
    const int top = head;
    int last = top;
    // The step count bounds the walk, so a chain that loops back on itself cannot hang the game.
    for (int steps = 0; steps < object_list_end; ++steps) {
        const int next = object_list[last].next_object;
        if (next <= 0 || next >= object_list_end) break;
        last = next;
    }
    // With a single object the steps below would empty the grid's head and lose the object from
    // the pile.
    if (last == top) return;
    // The links are changed in this order because the top's old next is needed for the head before
    // it is cleared. A pile 7, 3, 9 becomes 3, 9, 7.
    head = static_cast<int16_t>(object_list[top].next_object);
    object_list[last].next_object = static_cast<uint16_t>(top);
    object_list[top].next_object = 0;
}

void collect_floor_list(item_prompt& p) {
    // Zeroed first so that a prompt without the floor offers nothing there. The list is gathered
    // again after a rotation, because letters follow the order of the pile.
    p.floor_count = 0;
    if (p.floor_allowed)
        collect_floor_pile(p.floor_objects, &p.floor_count, player_row, player_col,
                           pile_passing_tester | pile_seen_only);
}

// The keys of the plain prompt.
bool plain_key(item_prompt& p, uint8_t key) {
    switch (key) {
    case '/':
        if (!p.pack_allowed || !p.equipment_allowed) return false;
        switch_list(p, p.list == prompt_list::equipment ? prompt_list::pack : prompt_list::equipment);
        return true;
    case '-': {
        if (!floor_offered(p)) return false;
        int16_t pile[floor_pile_max];
        int count;
        collect_floor_pile(pile, &count, player_row, player_col, pile_passing_tester);
        for (int i = 0; i < count; ++i) {
            // Objects are tried from the start of the collected pile, and a refusal moves on to
            // the next one instead of ending the prompt. If all are refused the bell rings and the
            // prompt stays open.
            if (confirm_inscribed_use(-pile[i])) {
                // Confirmation is off because the inscription has just been asked about.
                choose(p, -pile[i], false, 0);
                return true;
            }
        }
        return false;
    }
    case key_enter: case key_newline: return choose_end_of_list(p, false, true);
    default: return false;
    }
}

// The keys of the floor-list variant.
bool floor_variant_key(item_prompt& p, uint8_t key) {
    switch (key) {
    case '/':
        // From the floor list the pack comes first and the equipment is the fallback; from either
        // of those, only the other one can be reached.
        if (p.list != prompt_list::pack && pack_offered(p)) {
            switch_list(p, prompt_list::pack);
        } else if (p.list != prompt_list::equipment && equipment_offered(p)) {
            switch_list(p, prompt_list::equipment);
        } else {
            return false;
        }
        return true;
    case '-':
        if (!floor_offered(p)) return false;
        // A lone floor object is taken at once from any list, unless carry_query_flag is set: then
        // the first '-' only shows the floor list and a second one takes the object.
        if (p.floor_count == 1 && (p.list == prompt_list::floor || !carry_query_flag)) {
            choose(p, -p.floor_objects[0], true, 0);
        } else if (p.list != prompt_list::floor) {
            switch_list(p, prompt_list::floor);
        }
        // On a floor list of several objects '-' changes nothing, yet counts as understood and
        // does not ring the bell.
        return true;
    case key_enter: case key_newline: case '+':
        // Outside the floor list, or with a single object on it, these keys are accepted silently.
        if (p.list == prompt_list::floor && p.floor_count >= 2) {
            rotate_player_pile();
            collect_floor_list(p);
        }
        return true;
    default: return false;
    }
}

// One key read at the prompt; false rings the bell.
bool handle_key(item_prompt& p, uint8_t key) {
    switch (key) {
    case key_escape: p.finished = true; return true;
    case ' ': case '*': case '?': toggle_menu(p); return true;
    case '(': return choose_end_of_list(p, false, false);
    case ')': return choose_end_of_list(p, true, false);
    case '/': case '-': case key_enter: case key_newline: case '+':
        if (p.floor_variant) return floor_variant_key(p, key);
        // In the plain prompt '+' has no meaning of its own and goes on to be tried as a tag. The
        // other keys of this case never reach the tags.
        if (key == '+') break;
        return plain_key(p, key);
    default: break;
    }
    // Digits can only be tags, and they respect a "!" inscription.
    if (key >= '0' && key <= '9') return choose_by_tag(p, key, true);
    // Tags come before letters: if an object carries the tag 'b', that key takes it rather than
    // the second entry. Such a choice skips the "!" confirmation that the letter would have asked.
    if (choose_by_tag(p, key, false)) return true;
    return choose_by_letter(p, key);
}

bool run_item_prompt(int* reference, const char* prompt, const char* error, int mode, bool floor_variant) {
    // Held by reference so that the replay can forget the tag, and the end of the prompt store a
    // new one, in the variable of the right variant.
    uint8_t& remembered_tag = floor_variant ? previous_floor_prompt_tag : previous_item_tag;
    // Zeroing everything matters when the key loop is skipped, because the closing steps read
    // shown, flipped and chosen all the same.
    item_prompt p{};
    p.floor_variant = floor_variant;
    p.pack_allowed = (mode & choose_from_pack) != 0;
    p.equipment_allowed = (mode & choose_from_equipment) != 0;
    p.floor_allowed = (mode & choose_from_floor) != 0;

    if (replay_recorded_object(p, remembered_tag)) {
        *reference = p.reference;
        // Cleared only after the replay, which uses the remembered tag only while a command code
        // is set.
        command_code = 0;
        clear_item_tester();
        return true;
    }

    show_message(nullptr);
    // A pack that does not exist yet is treated as a list that is not allowed, giving an empty
    // range.
    find_eligible(p.pack_allowed && pack_objects, 0, pack_slot_count - 1, &p.pack_first, &p.pack_last);
    find_eligible(p.equipment_allowed && pack_objects, equipment_first_slot, carried_slot_count - 1,
                  &p.equipment_first, &p.equipment_last);
    collect_floor_list(p);

    const bool offered = pack_offered(p) || equipment_offered(p) || floor_offered(p);
    // With nothing to choose the key loop is skipped; the closing steps still run, the caller's
    // error is shown and the result is false.
    if (!offered) {
        item_list_shown = 0;
    } else {
        // This has to be read before item_list_mode is overwritten below. It is true only when a
        // menu was left on screen with the plain equipment list.
        const bool was_on_equipment = item_list_shown && item_list_mode == plain_list_equipment;
        if (floor_variant) {
            if (was_on_equipment && equipment_offered(p))
                p.list = prompt_list::equipment;
            else if (pack_offered(p))
                p.list = prompt_list::pack;
            else if (equipment_offered(p))
                p.list = prompt_list::equipment;
            else
                p.list = prompt_list::floor;
        } else if ((was_on_equipment && p.equipment_allowed) || (!p.pack_allowed && p.equipment_allowed)) {
            p.list = prompt_list::equipment;
        } else {
            // The plain prompt has no floor list, so a floor-only call also opens here;
            // slot_allowed then refuses the pack's letters, and '-' reaches the floor.
            p.list = prompt_list::pack;
        }
        item_list_mode = list_mode_code(p);
        if (always_show_list) item_list_shown = 1;
        p.shown = item_list_shown != 0;
        // The clean screen is saved before the first menu is drawn, so that closing or switching
        // menus can bring it back.
        if (p.shown) push_screen();

        while (!p.finished) {
            // All of this is redone on each pass, because the last key may have changed the list,
            // opened the menu or rotated the pile.
            keep_subwindows_in_step(p);
            if (p.shown) draw_menu(p);
            draw_prompt_line(p, prompt);
            if (!handle_key(p, wait_key())) error_bell();
        }
    }

    if (p.shown) {
        pop_screen();
        item_list_shown = 0;
    }
    // Done before the sub-windows are redrawn below, so that they no longer show only what could
    // be chosen.
    clear_item_tester();
    if (show_choices) {
        if (p.flipped) flip_subwindow_pack_equipment();
        player.window_flags |= window_pack | window_equipment;
        apply_window_flags();
    }
    // The prompt line is wiped before any error message is shown.
    if (current_term) term_erase_cells(0, 0, 255);
    if (!offered && error) show_message(error);

    if (!p.chosen) return false;
    *reference = p.reference;
    // Only a real choice is recorded, after a cancel has already returned, so a cancelled prompt
    // adds nothing to the repeat queue.
    record_repeat_value(p.reference);
    // A choice made by letter stores 0 here, dropping an older tag, so that a repeat goes by the
    // reference. The test has to come before command_code is cleared.
    if (command_code) remembered_tag = p.tag;
    command_code = 0;
    return true;
}

}  // namespace

// With easy_floor on this is the floor-list prompt, and it then shares that variant's remembered
// tag.
bool choose_object_prompt(int* reference, const char* prompt, const char* error, int mode) {
    return run_item_prompt(reference, prompt, error, mode, easy_floor != 0);
}

bool choose_object_with_floor_list(int* reference, const char* prompt, const char* error, int mode) {
    return run_item_prompt(reference, prompt, error, mode, true);
}

bool confirm_inscribed_use(int reference) {
    const object_record* object = referenced_object(reference);
    // Outside a command, or for an object without an inscription, there is nothing to ask and the
    // use is allowed.
    if (command_code == 0 || !object || object->inscription == 0) return true;
    const char* text = interned_string(object->inscription);
    if (!text) return true;
    // The use command stands for every command of the classes it can use.
    const bool use_command_in_force = use_command && command_code == (rogue_like_commands ? 'z' : 'u');
    // The text is walked by whole characters. A length of 0 has to stop the walk, since p would no
    // longer advance.
    for (const char* p = text; *p;) {
        const int length = sjis_char_length(p);
        if (length == 0) break;
        if (*p == '!') {
            const uint8_t next = static_cast<uint8_t>(p[1]);
            // The test for 0 also protects strchr, which would find the terminating zero and ask
            // for a "!" at the end of the text. "!*" asks for every command.
            const bool asks = next != 0 && (next == command_code || next == '*' ||
                                            (use_command_in_force && std::strchr("afjqruzAE", next)));
            // Each matching mark asks its own question: "!d!*" under the command 'd' asks twice,
            // and the first "no" refuses the use.
            if (asks && !ask_really(reference)) return false;
        }
        p += length;
    }
    return true;
}

// Works on every sub-window in use that shows one of the two lists and marks its new contents for
// redrawing. It draws nothing itself; the prompt calls apply_window_flags afterwards.
void flip_subwindow_pack_equipment() {
    for (int i = 0; i < window_term_count; ++i) {
        if (!window_terms[i]) continue;
        uint32_t& mask = subwindow_masks[i];
        if (mask & window_pack) {
            mask = (mask & ~window_pack) | window_equipment;
        } else if (mask & window_equipment) {
            mask = (mask & ~window_equipment) | window_pack;
        } else {
            continue;
        }
        player.window_flags |= mask & (window_pack | window_equipment);
    }
}

void take_gold_from_floor(int index) {
    if (!object_list || index <= 0 || index >= object_list_end) return;
    const object_record& object = object_list[index];
    if (object.kind == 0 || object.tval != tval_gold) return;
    char name[object_name_size];
    describe_object(name, &object, 0);
    show_message_fmt(" $%ld の価値がある%sを見つけた。", static_cast<long>(object.pval), name);
    // Added in 64 bits and then clamped, so 2147483000 gold plus 1000 stops at 2147483647 instead
    // of overflowing to a negative sum.
    player.gold = static_cast<int32_t>(std::clamp<int64_t>(int64_t{player.gold} + object.pval, INT32_MIN, INT32_MAX));
    player.redraw_flags |= redraw_gold;
    player.window_flags |= window_character;
    // This comes last because object refers to the very record that is freed here.
    remove_object_by_index(index);
}

void pick_up_floor_pile(bool pickup) {
    if (!object_list || !grid_in_level(player_row, player_col) || player_row >= cave_row_count ||
        player_col >= cave_column_count || !cave_rows[player_row])
        return;
    int counted = 0;
    int takeable = 0;
    int last_counted = 0;
    int index = cave_rows[player_row][player_col].cell_object;
    // Besides the index test, the step count ends the walk if the chain loops.
    for (int steps = 0; index > 0 && index < object_list_end && steps < object_list_end; ++steps) {
        object_record& object = object_list[index];
        if (object.kind == 0) break;
        // Read before anything else is done, because taking gold frees the record that holds the
        // link.
        const int next = object.next_object;
        interrupt_player_activity(false);
        if (object.tval == tval_gold) {
            take_gold_from_floor(index);
        } else if (object.marks & mark_no_room_told) {
            // Told once that it does not fit; counted again next time.
            object.marks &= static_cast<uint8_t>(~mark_no_room_told);
        } else if (counted < floor_pile_max) {
            // Objects past floor_pile_max are not counted, but the walk goes on, so gold further
            // down the pile is still taken.
            ++counted;
            last_counted = index;
            // Each object is tested alone against the pack as it is now, so two that fit singly
            // may not fit together.
            if (pack_has_room_for(&object)) ++takeable;
        }
        index = next;
    }
    // Nothing is left to report when the pile held only gold or objects whose mark was just
    // cleared.
    if (counted == 0) return;

    // Gold has been taken by this point even when pickup is off; only the other objects stay where
    // they are.
    if (!pickup) {
        if (counted == 1) {
            char name[object_name_size];
            describe_object(name, &object_list[last_counted], 0);
            show_message_fmt("%sがある。", name);
        } else {
            show_message_fmt("%d 個のアイテムの山がある。", counted);
        }
        return;
    }
    if (takeable == 0) {
        if (counted == 1) {
            char name[object_name_size];
            describe_object(name, &object_list[last_counted], 0);
            show_message_fmt("ザックには%sを入れる隙間がない。", name);
        } else {
            show_message("ザックには床にあるどのアイテムも入らない。");
        }
        return;
    }
    // This depends on one object lying here, not on one fitting: of three objects with a single
    // one that fits, the choice goes to the prompt below.
    if (counted == 1) {
        if (carry_query_flag) {
            char name[object_name_size];
            describe_object(name, &object_list[last_counted], 0);
            char question[object_name_size + 32];
            format_into(question, sizeof question, "%sを拾いますか? ", name);
            if (!ask_yes_no(question)) return;
        }
        pick_up_object(last_counted);
        return;
    }
    for (int i = 0; i < takeable; ++i) {
        // Set inside the loop because each prompt clears the tester. It also tests the room again
        // after each pickup, so when nothing more fits the prompt shows its error and the loop
        // ends.
        item_tester_hook = pack_has_room_for;
        int reference;
        if (!choose_object_prompt(&reference, "どれを拾いますか？", "もうザックには床にあるどのアイテムも入らない。",
                                  choose_from_floor))
            break;
        // Floor references are negative, so the sign is turned back to get the object's index.
        if (reference < 0) pick_up_object(-reference);
    }
}
