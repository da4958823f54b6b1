/*
 * Creates objects from menus and lets an object be inspected, edited and rerolled. The play
 * command works on a copy: each loop draws the copy's details and rarity graph, reads a key and
 * passes the copy to one tool, and the real object is overwritten only on acceptance. Rerolling
 * keeps a second copy of its own in the same way. The artifact table's created marks and
 * object_making_level are shared state outside these copies, so the tools set and restore them
 * explicitly.
 */
#include "screens/debug_objects.h"

#include <cstring>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/screen_text.h"
#include "foundation/term.h"
#include "game/pack_commands.h"
#include "objects/info_entries.h"
#include "objects/item_prompt.h"
#include "objects/kind_allocation.h"
#include "objects/object_classes.h"
#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_magic.h"
#include "objects/object_names.h"
#include "objects/object_placement.h"
#include "objects/object_value.h"
#include "objects/random_artifacts.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "screens/debug_commands.h"
#include "screens/debug_wish.h"
#include "world/level_state.h"

// The position in this list decides the menu key: entry 0 is "0", entry 10 is "a" and the last,
// entry 35, is "z". Inserting an entry shifts the keys after it.
const object_type_choice object_type_choices[object_type_choice_count] = {
    {23, "刀剣"},         {22, "竿状武器"},     {21, "鈍器"},     {19, "射撃武器"}, {17, "矢"},
    {18, "ボルト"},       {16, "弾"},           {34, "盾"},       {33, "冠"},       {32, "兜"},
    {31, "グローブ"},     {30, "靴"},           {35, "クローク"}, {38, "竜の鱗鎧"}, {37, "硬質な鎧"},
    {36, "軟質な鎧"},     {45, "指輪"},         {40, "アミュレット"}, {39, "光源"}, {75, "薬"},
    {70, "巻物"},         {65, "ワンド"},       {55, "スタッフ"}, {66, "ロッド"},   {90, "魔法書(生命)"},
    {91, "魔法書(仙術)"}, {5, "くさび"},        {20, "採掘道具"}, {7, "宝箱"},     {8, "人形"},
    {9, "像"},            {10, "死体"},         {80, "食料"},     {77, "油つぼ"},   {3, "ガラクタ"},
    {1, "骨"},
};

// There are 62 letters, and a menu entry takes the letter at its own index, so no menu may hold
// more than 62 entries.
const char debug_choice_letters[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

namespace {

// Sixty entries fill three columns of 20 rows, and stay within the 62 choice letters.
constexpr int menu_entries_max = 60;
constexpr int menu_rows_per_column = 20;
constexpr int menu_column_width = 30;

// The levels must be exactly five times the bands, since each band sums five neighbouring levels.
constexpr int graph_levels = 110;
constexpr int graph_bands = 22;
constexpr int graph_star_limit = 10;

// The entry index of a menu key, -1 for a key not among the first count
// letters.
int choice_of_key(char key, int count) {
    // Upper and lower case are different choices. Only the first count letters match, so a key
    // beyond the drawn entries is refused.
    for (int i = 0; i < count && debug_choice_letters[i]; ++i)
        if (debug_choice_letters[i] == key) return i;
    return -1;
}

void draw_menu_entry(int index, const char* text) {
    char line[96];
    format_into(line, sizeof line, "[%c] %s", debug_choice_letters[index], text);
    // Entries run down a column before moving right: index 25 lands on row 7 at column 30.
    draw_text(line, 2 + index % menu_rows_per_column, menu_column_width * (index / menu_rows_per_column));
}

int16_t clamp_to_int16(long v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// The activation code the details screen shows for the object.
int32_t shown_activation(const object_record* object) {
    // The artifact is asked first, then the ego, then the kind, and each counts only if its own
    // flags allow activation. A randomly named object skips its kind's activation and falls
    // through to xtra2.
    constexpr object_flag activate = object_flag_named("ACTIVATE");
    if (const artifact_info* artifact = artifact_entry(object->name1))
        if (artifact->flags3 & activate.mask) return artifact->activation;
    if (const ego_info* ego = ego_entry(object->name2))
        if (ego->flags3 & activate.mask) return ego->activation;
    if (const kind_info* kind = kind_entry(object->kind))
        if (!object->random_name && kind_has_flag(*kind, activate)) return kind->activation;
    return object->xtra2;
}

int32_t shown_value(const object_record* object) {
    if (object->ident & (ident_broken | ident_cursed)) return 0;
    const int64_t value = object_is_known(object) ? true_value_of_object(object) : base_value_of_unknown_object(object);
    // The discount is a percentage: a value of 1000 with a discount of 25 is shown as 750. The
    // 64-bit product cannot overflow for large values.
    return static_cast<int32_t>(value - value * object->discount / 100);
}

void draw_flag_word(uint32_t word, int row, int column) {
    for (int bit = 0; bit < 32; ++bit) {
        // Bit 0 is drawn leftmost, so the columns of the header rows must follow the bits from low
        // to high.
        const bool set = (word >> bit) & 1;
        term_put_string_at(column + bit, row, 1, set ? colour_blue : colour_white, set ? "*" : "-");
    }
}

void draw_rows(const char* const* rows, int count, int row, int column) {
    for (int i = 0; i < count; ++i) draw_text(rows[i], row + i, column);
}

// The labels read downwards, one column for each bit: the first column's "s", "t", "r" stand above
// bit 0. Every row must stay 32 characters wide or the labels no longer line up with the marks
// drawn under them.
constexpr const char* flags1_header[] = {
    "+------------FLAGS1------------+", "AFFECT........SLAY........BRAND.", "             cv ae      xsqpaefc",
    "siwdccmssidsahahnvudotgddhuoclio", "tnieohdtrnipttmmiinmrrnrrraiierl", "rtsxnavlcfgdkcpnmldncltggpksdced",
};
constexpr const char* flags2_header[] = {
    "+------------FLAGS2------------+", "SUST...IMMUN..RESIST............", "        aefctrpsaefcpfldbc sn   ",
    "siwdcc  clioheatcliooeialoshtncd", "tnieoh  ierlrfraierliatrnnnrhehi", "rtsxna..dcedwlatdcedsrekdfddrxss",
};
constexpr const char* flags3_header[] = {
    "+------------FLAGS3------------+", "fe c     hs   st    iiiiadta  hp", "il o n t ihdf ee    ggggcregb vr",
    "re lnowy doee eld   nnnntalrl ym", "ec domrc ewca ieirmsrrrriieaeccc", "aa ataau tmmtlnpgeihaefcvnpvsuuu",
    "uu uegir yoahivaeggoclioaeoasrrr", "rr rlits pdnetitsehtierltxrtesss", "aa aeche esareshtntsdcedeptedeee",
};

// The pack work an accepted edit asks for.
void queue_edit_work() {
    player.update_flags |= update_bonuses;
    player.notice_flags |= notice_combine | notice_reorder;
    player.window_flags |= window_pack | window_equipment | window_spell_list | window_character |
                           window_character_abilities;
}

void unmake_artifact(object_record* object) {
    // Clearing the mark lets the artifact be generated again. An object without an artifact entry
    // changes nothing.
    if (artifact_info* artifact = artifact_entry(object->name1)) artifact->created = 0;
}

void tweak_object(object_record* object) {
    struct field {
        const char* prompt;
        int which;
    };
    static constexpr field fields[] = {{"Enter new 'pval' setting: ", 0},
                                       {"Enter new 'to_a' setting: ", 1},
                                       {"Enter new 'to_h' setting: ", 2},
                                       {"Enter new 'to_d' setting: ", 3},
                                       {"Enter new 'xtra2' setting: ", 4}};
    for (const field& f : fields) {
        const long current = f.which == 0 ? object->pval
                             : f.which == 1 ? object->to_a
                             : f.which == 2 ? object->to_h
                             : f.which == 3 ? object->to_d
                                            : object->xtra2;
        long v;
        // A cancel ends the whole series but keeps the fields already set. Five bytes allow 99999,
        // which is clamped to 32767, while the lowest number that fits is -9999.
        if (!ask_debug_number(f.prompt, current, 5, &v)) return;
        switch (f.which) {
        case 0: object->pval = clamp_to_int16(v); break;
        case 1: object->to_a = clamp_to_int16(v); break;
        case 2: object->to_h = clamp_to_int16(v); break;
        case 3: object->to_d = clamp_to_int16(v); break;
        default: object->xtra2 = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); break;
        }
        // Drawn after each field so that the effect of one value is visible before the next is
        // asked for.
        show_object_details(object);
    }
}

// Makes the copy anew at the quality of the key; false for a key that asks
// for nothing.
bool remake_by_key(object_record* copy, char key) {
    const int level = current_depth;
    // The kind is read out first because initialising the copy overwrites the record it comes
    // from.
    const int kind = copy->kind;
    init_object_from_kind(copy, kind);
    switch (key) {
    case 'w': case 'W': add_magic_to_object(copy, level, false, true, true, true); return true;
    case 'c': case 'C': add_magic_to_object(copy, level, false, true, false, true); return true;
    case 'n': case 'N': add_magic_to_object(copy, level, false, false, false, false); return true;
    case 'g': case 'G': add_magic_to_object(copy, level, false, true, false, false); return true;
    case 'e': case 'E': add_magic_to_object(copy, level, false, true, true, false); return true;
    case 's': case 'S':
        if (copy->tval == tval_ring && copy->sval == 53) {
            create_thrall_ring(copy);
            return true;
        }
        // Made until no ego, so that the random artifact is made from a
        // plain object; a kind that only comes as an ego still ends.
        for (int tries = 0; tries < 1000; ++tries) {
            init_object_from_kind(copy, kind);
            add_magic_to_object(copy, level, true, true, true, false);
            if (!copy->name2) break;
            // An ego that is also an artifact is about to be thrown away, so its created mark is
            // released before the next try.
            if (copy->name1) unmake_artifact(copy);
        }
        // A fixed artifact that came up in the loop is kept as it is; anything else is turned into
        // a random artifact.
        if (!object_is_artifact(*copy)) create_artifact(copy, false);
        return true;
    default: return false;
    }
}

void reroll_object(object_record* object) {
    if (object_is_artifact(*object)) return;
    // All rerolls happen on this copy. A cancel leaves the object untouched and only releases an
    // artifact the copy had become.
    object_record copy = *object;
    for (;;) {
        show_object_details(&copy);
        char key;
        if (!prompt_key("[a]ccept, [w]orthless, [c]ursed, [n]ormal, [g]ood, [e]xcellent, [s]pecial? ", &key)) {
            unmake_artifact(&copy);
            return;
        }
        if (key == 'a' || key == 'A') {
            // Rerolling initialises the copy from its kind, so the fields that place the object in
            // the world are taken from the original. Without them the accepted object would lose
            // its position, its holder and its link to the next object.
            copy.row = object->row;
            copy.column = object->column;
            copy.next_object = object->next_object;
            copy.holder = object->holder;
            copy.marks = object->marks;
            *object = copy;
            queue_edit_work();
            return;
        }
        if (!std::strchr("wWcCnNgGeEsS", key)) continue;
        // This must come before name1 is cleared, since the artifact's entry is found through
        // name1.
        unmake_artifact(&copy);
        copy.name1 = 0;
        remake_by_key(&copy, key);
    }
}

void roll_statistics(const object_record* object) {
    artifact_info* edited = artifact_entry(object->name1);
    // While its mark is set the artifact counts as already made, so it is cleared for the test and
    // set again at the end.
    if (edited) edited->created = 0;
    for (;;) {
        char key;
        const bool asked = prompt_key("Roll for [n]ormal, [g]ood, or [e]xcellent treasure? ", &key);
        const char* quality = !asked                    ? nullptr
                              : key == 'n' || key == 'N' ? "normal"
                              : key == 'g' || key == 'G' ? "good"
                              : key == 'e' || key == 'E' ? "excellent"
                                                         : nullptr;
        if (!quality) break;
        // The first letter of the word carries the choice: "normal" sets neither flag, "good" only
        // the first, and "excellent" both.
        const bool good = quality[0] != 'n', great = quality[0] == 'e';
        long count;
        if (!ask_debug_number("Enter number of items to roll: ", 1000000, 10, &count)) break;
        if (count < 2) count = 1;
        show_message_fmt("Creating a lot of %s items. Base level = %d.", quality, current_depth);
        show_message(nullptr);

        // The making level is shared with all object creation, so it is kept here and put back
        // after the rolls, including when a key stops them early.
        const int16_t kept_level = object_making_level;
        object_making_level = current_depth;
        long rolls = 0, correct = 0, matches = 0, better = 0, worse = 0, other = 0;
        char line[160];
        for (rolls = 0; rolls < count; ++rolls) {
            // The first 100 rolls each update the screen, then only every hundredth does, so that
            // a million rolls are not slowed by drawing. The same moments check for a key that
            // stops the run.
            if (rolls < 100 || rolls % 100 == 0) {
                key_scan_mode = 1;
                if (wait_key() != 0) {
                    discard_pending_keys = 1;
                    break;
                }
                format_into(line, sizeof line, "Rolls: %ld  Correct: %ld  Matches: %ld  Better: %ld  Worse: %ld  Other: %ld",
                            rolls, correct, matches, better, worse, other);
                draw_line(line, 0, 0);
                term_refresh();
            }
            object_record made{};
            // A failed creation still counts as a roll, but is left out of every other total.
            if (!create_random_object(&made, good, great)) continue;
            // Released at once, or an artifact rolled here would stay marked as made after the
            // test though nobody owns it.
            unmake_artifact(&made);
            if (made.tval != object->tval || made.sval != object->sval) continue;
            ++correct;
            // A match needs equal numbers and the same name1. Better needs all four numbers at
            // least as high, worse all four at most as high, and a mixture is other. Equal numbers
            // with a different name1 therefore count as better.
            if (made.pval == object->pval && made.to_a == object->to_a && made.to_h == object->to_h &&
                made.to_d == object->to_d && made.name1 == object->name1)
                ++matches;
            else if (made.pval >= object->pval && made.to_a >= object->to_a && made.to_h >= object->to_h &&
                     made.to_d >= object->to_d)
                ++better;
            else if (made.pval <= object->pval && made.to_a <= object->to_a && made.to_h <= object->to_h &&
                     made.to_d <= object->to_d)
                ++worse;
            else
                ++other;
        }
        object_making_level = kept_level;
        show_message_fmt("Rolls: %ld  Correct: %ld  Matches: %ld  Better: %ld  Worse: %ld  Other: %ld", rolls, correct,
                         matches, better, worse, other);
        show_message(nullptr);
    }
    if (edited) edited->created = 1;
}

void change_quantity(object_record* object) {
    if (object_is_artifact(*object)) return;
    long n;
    if (!ask_debug_number("Quantity: ", object->number, 2, &n)) return;
    if (n <= 0) n = 1;
    if (n > 99) n = 99;
    // For this type pval belongs to the whole stack and is scaled with it: 3 objects with pval 30
    // changed to 5 give 50. It must be done before number is overwritten, and the test for a
    // positive number prevents a division by zero.
    if (object->tval == 66 && object->number > 0) object->pval = static_cast<int32_t>(n * object->pval / object->number);
    object->number = static_cast<uint8_t>(n);
}

} // namespace

int choose_object_kind() {
    // The menus overwrite the whole screen, so the caller has to save it beforehand and restore it
    // afterwards.
    term_clear_screen();
    for (int i = 0; i < object_type_choice_count; ++i) draw_menu_entry(i, object_type_choices[i].title);
    char key;
    if (!prompt_key("Get what type of object? ", &key)) return 0;
    const int type = choice_of_key(key, object_type_choice_count);
    if (type < 0) return 0;

    term_clear_screen();
    int kinds[menu_entries_max];
    int count = 0;
    char name[object_name_size];
    // Kind 0 is passed over because 0 is the answer for no choice. Kinds of the type beyond the
    // sixtieth are not offered.
    for (int k = 1; k < kind_info_count && count < menu_entries_max; ++k) {
        if (kind_info_array[k].tval != object_type_choices[type].tval) continue;
        kind_plain_name(name, sizeof name, k);
        draw_menu_entry(count, name);
        kinds[count++] = k;
    }
    char prompt[80];
    format_into(prompt, sizeof prompt, "どの種類の%s? ", object_type_choices[type].title);
    if (!prompt_key(prompt, &key)) return 0;
    // The same index selects the letter drawn and the kind stored in kinds, so a key maps straight
    // back to its kind.
    const int chosen = choice_of_key(key, count);
    return chosen < 0 ? 0 : kinds[chosen];
}

void create_object_by_choice() {
    push_screen();
    const int kind = choose_object_kind();
    pop_screen();
    if (kind <= 0 || kind >= kind_info_count) return;
    object_record object;
    init_object_from_kind(&object, kind);
    if (kind_has_flag(kind_info_array[kind], object_flag_named("INSTA_ART"))) {
        // The artifact number is stored before the magic is added, so that the object is already
        // an artifact when add_magic_to_object sees it.
        object.name1 = static_cast<uint8_t>(first_artifact_of(kind_info_array[kind].tval, kind_info_array[kind].sval));
        add_magic_to_object(&object, -1, true, true, true, false);
    } else {
        add_magic_to_object(&object, current_depth, false, false, false, false);
    }
    drop_object_near_grid(&object, -1, player_row, player_col);
    show_message("Allocated.");
}

void rarity_graph_stars(int tval, int sval, int stars[graph_bands], int* grade, int* kind_level) {
    // Both tables are refilled for every level on each call, so nothing carries over from the last
    // object shown.
    static int32_t totals[graph_levels];
    static int64_t weights[graph_levels];
    *kind_level = -1;
    for (int level = 0; level < graph_levels; ++level) {
        int64_t sum = 0, own = 0;
        for (int32_t i = 0; kind_alloc_table && i < kind_alloc_count; ++i) {
            const kind_alloc_entry& entry = kind_alloc_table[i];
            const int m = entry.level, p = entry.base_chance;
            // An entry no deeper than the level has its full chance, scaled by 2200. A deeper one
            // gets a twentieth of that, times level / (m - 1): chance 10 and entry level 21 weigh
            // 550 on level 10 against 22000 from level 21 on. An entry of level 1 seen from level
            // 0 would divide by zero, and gets 0.
            const int64_t w = m <= level ? int64_t(p) * 2200 : m - 1 > 0 ? int64_t(p) * level * 110 / (m - 1) : 0;
            sum += w;
            const kind_info* kind = kind_entry(entry.kind);
            if (kind && kind->tval == tval && kind->sval == sval) {
                own += w;
                *kind_level = kind->level;
            }
        }
        totals[level] = static_cast<int32_t>(sum / 2200);
        weights[level] = own;
    }
    // Starting at 1 keeps both values usable as divisors even when the allocation table is empty
    // or the object is not in it.
    int64_t most = 1, heaviest = 1;
    for (int level = 0; level < graph_levels; ++level) {
        if (totals[level] > most) most = totals[level];
        if (weights[level] > heaviest) heaviest = weights[level];
    }
    const int64_t units = heaviest / 2200;
    // Compares the largest level total with the object's best weight brought back to the scale of
    // chances. With most 5000 and heaviest 4400, units is 2 and the ratio 2500, which is grade 1.
    // An object with no whole unit gets 99999 and so the rarest grade.
    const int64_t ratio = units == 0 ? 99999 : most / units;
    *grade = ratio > 32768 ? 3 : ratio > 3000 ? 2 : ratio > 1000 ? 1 : 0;

    int most_stars = 0;
    for (int b = 0; b < graph_bands; ++b) {
        int64_t s = 0;
        for (int level = 5 * b; level < 5 * b + 5; ++level) {
            // A level where nothing is made at all adds nothing.
            if (totals[level] == 0) continue;
            // Dividing by the level's total turns the weight into a share of what is made there,
            // so levels with different totals can be compared.
            s += most * 100 / totals[level] * weights[level];
        }
        s /= heaviest;
        int n = 0;
        // Counts how often s can be divided by about the square root of 2, so two stars more mean
        // roughly twice the share. A value of 5 goes to 3, 2, 1 and 0, giving 4 stars.
        while (s > 0) {
            s = s * 1000 / 1414;
            ++n;
        }
        stars[b] = n;
        if (n > most_stars) most_stars = n;
    }
    // Every band is lowered by the same amount so that the tallest fits: with a highest band of
    // 14, each loses 4 and a band of 3 ends at 0. Differences between the taller bands are kept.
    if (most_stars > graph_star_limit)
        for (int b = 0; b < graph_bands; ++b) {
            stars[b] -= most_stars - graph_star_limit;
            if (stars[b] < 0) stars[b] = 0;
        }
}

void draw_rarity_graph(int tval, int sval) {
    static constexpr const char* labels[] = {"+--common--+", "+-uncommon-+", "+---rare---+", "+-VeryRare-+"};
    static constexpr uint8_t colours[] = {colour_white, colour_light_white, colour_slate, colour_light_dark};
    int stars[graph_bands];
    int grade = 0, kind_level = -1;
    rarity_graph_stars(tval, sval, stars, &grade, &kind_level);
    const uint8_t colour = use_color ? colours[grade] : colour_white;
    for (int b = 0; b < graph_bands; ++b) {
        // Room for the digit, at most ten stars and the terminator.
        char row[graph_star_limit + 3];
        // The digit is the tens digit of the band's levels: band 5 covers levels 25 to 29 and
        // shows 2, while levels from 100 on show 0 again.
        row[0] = static_cast<char>('0' + (b / 2) % 10);
        int n = 0;
        while (n < stars[b] && n < graph_star_limit) row[1 + n++] = '*';
        row[1 + n] = '\0';
        term_erase_cells(0, 2 + b, 11);
        // The band holding the kind's own level is drawn in red. A kind_level of -1, for an object
        // the allocation table does not offer, matches no band.
        const bool here = kind_level >= 5 * b && kind_level <= 5 * b + 4;
        draw_text_attr(here ? colour_red : colour, row, 2 + b, 0);
    }
    draw_text_attr(colour, labels[grade], 1, 0);
}

void show_object_details(const object_record* object) {
    // Clears from column 11 only, because columns 0 to 10 belong to the rarity graph, which erases
    // its own rows. Row 0 is left to the prompts.
    for (int row = 1; row <= 23; ++row) term_erase_cells(11, row, 255);
    draw_rarity_graph(object->tval, object->sval);

    char name[object_name_size];
    describe_object(name, object, describe_as_known);
    draw_text(name, 2, 13);
    char line[120];
    const kind_info* kind = kind_entry(object->kind);
    format_into(line, sizeof line, "kind = %-5d  level = %-4d  tval = %-5d  sval = %-5d", object->kind,
                kind ? kind->level : 0, object->tval, object->sval);
    draw_text(line, 4, 13);
    format_into(line, sizeof line, "number = %-3d  wgt = %-6d  ac = %-5d    damage = %dd%d", object->number, object->wgt,
                object->ac, object->dice, object->sides);
    draw_text(line, 5, 13);
    format_into(line, sizeof line, "pval = %-5d  toac = %-5d  tohit = %-4d  todam = %-4d", static_cast<int>(object->pval),
                object->to_a, object->to_h, object->to_d);
    draw_text(line, 6, 13);
    // The cost is worked out by shown_value, so a broken or cursed object shows 0 here whatever
    // its kind costs.
    format_into(line, sizeof line, "name1 = %-4d  name2 = %-4d  cost = %-6ld ident = %04x", object->name1, object->name2,
                static_cast<long>(shown_value(object)), object->ident);
    draw_text(line, 7, 13);
    // The xtra2 column shows the result of shown_activation, so it can differ from the stored
    // field that the tweak tool edits.
    format_into(line, sizeof line, "xtra1 = %-4d  xtra2 = %-4d  xtra3 = %-4d  timeout = %-d", object->xtra1,
                static_cast<int>(shown_activation(object)), object->xtra3, static_cast<int>(object->timeout));
    draw_text(line, 8, 13);

    uint32_t words[3];
    collect_object_flags(object, &words[0], &words[1], &words[2]);
    // Each header sits directly above its flag row: rows 10 to 15 above 16, rows 17 to 22 above
    // 23, and the nine rows of the third from 10 to 18 above 19. Column 45 is 13 plus the 32 bits
    // of a word.
    draw_rows(flags1_header, 6, 10, 13);
    draw_flag_word(words[0], 16, 13);
    draw_rows(flags2_header, 6, 17, 13);
    draw_flag_word(words[1], 23, 13);
    draw_rows(flags3_header, 9, 10, 45);
    draw_flag_word(words[2], 19, 45);
}

void play_with_object() {
    int reference = 0;
    if (!choose_object_prompt(&reference, "Play with which object? ", "You have nothing to play with.",
                              choose_from_equipment | choose_from_pack | choose_from_floor))
        return;
    object_record* object = object_of_reference(reference);
    if (!object) return;
    // The screen is saved only once an object is chosen, and both ways out of the loop restore it
    // exactly once before their message.
    push_screen();
    object_record copy = *object;
    for (;;) {
        show_object_details(&copy);
        char key;
        if (!prompt_key("[a]ccept [s]tatistics [r]eroll [t]weak [q]uantity? ", &key)) {
            pop_screen();
            show_message("Changes ignored.");
            return;
        }
        switch (key) {
        case 'a': case 'A':
            pop_screen();
            show_message("Changes accepted.");
            *object = copy;
            // Copying the object back does not refresh anything by itself; bonuses, pack order and
            // windows follow from the flags set here.
            queue_edit_work();
            return;
        case 's': case 'S': roll_statistics(&copy); break;
        case 't': case 'T': tweak_object(&copy); break;
        case 'r': reroll_object(&copy); break;
        case 'q': case 'Q': change_quantity(&copy); break;
        default: break;
        }
    }
}
