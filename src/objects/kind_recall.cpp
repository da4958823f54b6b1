/*
 * Shows a kind's name, and the spells of a book of the player's own realm, by making a temporary
 * object of that kind for the ordinary naming code.
 */
#include "objects/kind_recall.h"

#include "effects/spell_lists.h"
#include "effects/spell_study.h"
#include "foundation/screen_text.h"
#include "objects/item_tester.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"
#include "objects/object_record.h"
#include "player/player_record.h"

void show_kind_in_subwindow(int kind) {
    erase_rows_from(0);
    if (kind == 0) return;
    object_record object;
    init_object_from_kind(&object, kind);
    if (object.kind == 0) return;
    char name[object_name_size];
    describe_object(name, &object, describe_name_only | describe_no_quantity | describe_as_known);
    draw_text(name, 0, 0);

    // Realm 0 is ruled out because the list is printed for realm1 - 1, and the sval limit keeps
    // the mask lookup in range.
    if (player.realm1 == 0 || object.tval != own_realm_book_tval() || object.sval >= book_sval_count) return;
    int spells[32];
    int count = 0;
    for (int spell = 0; spell < 32; ++spell)
        if (book_spell_masks[object.sval] & (1u << spell)) spells[count++] = spell;
    print_spell(spells, count, 2, 0, player.realm1 - 1);
}
