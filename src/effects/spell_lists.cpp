/*
 * Works out how likely the player is to fail a spell and whether it may be learned or cast, and
 * draws the spells with their state in a book listing and a sub-window. A spell's row in the class
 * table comes through class_spell_row, whose null the callers turn into 100 percent, unavailable
 * or unreadable. The learned, worked and forgotten masks belong to spell_study.cpp and are only
 * read here.
 */
#include "effects/spell_lists.h"

#include <algorithm>

#include "data/info_records.h"
#include "effects/spell_study.h"
#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/screen_text.h"
#include "player/adjustment_tables.h"
#include "player/player_record.h"
#include "player/player_tables.h"

namespace {

// A row of this level or higher is listed as unreadable, without its name, cost or failure.
constexpr int unreadable_level = 99;

const magic_info* casting_magic() {
    const magic_info* magic = player_magic_ptr;
    if (!magic || magic->spell_type == 0) return nullptr;
    return magic;
}

// The stat index of the class's casting stat (0 when the stat is out of range).
int casting_stat_index() {
    const magic_info* magic = casting_magic();
    if (!magic || magic->spell_stat >= stat_count) return 0;
    return std::clamp<int>(player.stat_ind[magic->spell_stat], 0, stat_index_count - 1);
}

// Which of the two mask words the realm index reads.
int word_of_available(int realm_index) { return player.realm2 != 0 && realm_index + 1 == player.realm2 ? 1 : 0; }
// Not the same rule as above: with realm1 = 1 and realm2 = 0, realm index 1 gives word 0 there and
// word 1 here.
int word_of_listing(int realm_index) { return realm_index + 1 != player.realm1 ? 1 : 0; }

bool bit(const uint32_t* masks, int word, int spell) { return masks[word] & (1u << spell); }

const char* spell_name(int spell, int realm_index) {
    return realm_spell_names[realm_index * spells_per_realm + spell];
}

} // namespace

const magic_spell* class_spell_row(int spell, int realm_index) {
    const magic_info* magic = casting_magic();
    if (!magic || spell < 0 || spell >= spells_per_realm || realm_index < 0 || realm_index > 1) return nullptr;
    return &magic->spells[realm_index][spell];
}

// The base failure moves by three points a level, downwards as the player's level and stat
// adjustment grow: fail 30, level 5, player level 10 and adjustment 2 give 30 + 3 x (5 - 2 - 10 +
// 1) = 12. Each missing point of mana adds 5, so cost 10 with 7 mana adds 15.
int spell_fail_rate(int fail, int level, int cost) {
    const int index = casting_stat_index();
    int chance = fail + 3 * (level - spell_failure_adjustment[index] - player.level + 1);
    if (cost > player.mana) chance += 5 * (cost - player.mana);
    if (player.decreased_mana) chance -= 2;
    int minimum = spell_minimum_failure[index];
    // Replaces the table's minimum rather than comparing with it; the minimum of 5 for other
    // classes further down does not touch priests.
    if (player.class_ == class_priest && player.weapon_unsuitable) {
        chance += 25;
        minimum = 25;
    }
    if (player.class_ != class_mage && player.class_ != class_priest) minimum = std::max(minimum, 5);
    chance = std::max(chance, minimum);
    // Stunning is added after the minimum, so it tells even on a caster who had reached it: 5
    // becomes 20 at stun 1 to 50 and 30 above that.
    if (player.stun_amount > 50) chance += 25;
    else if (player.stun_amount > 0) chance += 15;
    chance = std::min(chance, 95);
    if (player.decreased_mana) chance -= 1;
    // The point just taken off could turn a chance of 0 negative, hence this second lower bound.
    return std::max(chance, 0);
}

int spell_fail_percent(int spell, int realm_index) {
    const magic_spell* row = class_spell_row(spell, realm_index);
    if (!row) return 100;
    return spell_fail_rate(row->fail, row->level, spell_mana_cost(row));
}

bool spell_available(int spell, bool learned, int realm_index) {
    const magic_spell* row = class_spell_row(spell, realm_index);
    if (!row || row->level > player.level) return false;
    const int word = word_of_available(realm_index);
    // A forgotten spell is refused whichever state is wanted, so it can be neither cast nor
    // studied anew.
    if (bit(spells_forgotten, word, spell)) return false;
    return bit(spells_learned, word, spell) == learned;
}

// Only composes text: the formulas are written out here and no casting routine is asked, so a
// change to a spell's strength has to be repeated in its case. At level 20, sorcery spell 0 shows
// (20 - 1) / 5 + 3 = 6, that is 6d4.
void spell_info_text(char* out, int out_size, int spell, int realm_index) {
    if (out_size <= 0) return;
    out[0] = '\0';
    const int level = player.level;
    if (realm_index == 0) {
        const int r = player.class_ == class_priest ? level / 2 : level / 4;
        switch (spell) {
        case 1: format_into(out, out_size, " 回復:2d10"); break;
        case 2: format_into(out, out_size, " 期間:12+d12"); break;
        case 3: format_into(out, out_size, " 損傷:2d%d", level / 2); break;
        case 6: format_into(out, out_size, " 損傷:3d6+%d", level + r); break;
        case 7: format_into(out, out_size, " 期間:20+d20"); break;
        case 8: format_into(out, out_size, " 回復:8d10"); break;
        case 11: format_into(out, out_size, " 期間:%d+d25", 3 * level); break;
        case 12: format_into(out, out_size, " 損傷:%d", 3 * level); break;
        case 13: format_into(out, out_size, " 回復:200"); break;
        case 15: format_into(out, out_size, " 損傷:%d", 4 * level + 100); break;
        default: break;
        }
    } else if (realm_index == 1) {
        const int r = player.class_ == class_mage ? level / 2 : level / 4;
        switch (spell) {
        case 0: format_into(out, out_size, " 損傷:%dd4", (level - 1) / 5 + 3); break;
        case 1: format_into(out, out_size, " 距離:10"); break;
        case 3: format_into(out, out_size, " 距離:%d", 5 * level); break;
        case 4: format_into(out, out_size, " 損傷:3d5+%d", level + r); break;
        case 7: format_into(out, out_size, " 損傷:%d", 2 * level + 50); break;
        case 8: format_into(out, out_size, " 期間:20+d20"); break;
        case 11: format_into(out, out_size, " 損傷:%d", 2 * level + 90); break;
        case 12: format_into(out, out_size, " 期間:25+d30"); break;
        case 13: format_into(out, out_size, " 期間:%d+d%d", level, level + 20); break;
        case 15: format_into(out, out_size, " 損傷:%d", 6 * level + 150); break;
        default: break;
        }
    } else {
        format_into(out, out_size, "未知のタイプ: %d", realm_index);
    }
}

// Takes count + 2 rows: the heading, the spells and a blank row beneath. Letters follow the order
// of the array, and choose_spell relies on that to turn a typed letter back into a spell. With a
// realm index other than 0 or 1 no row is found, so the entries show as unreadable.
void print_spell(const int* spells, int count, int row, int column, int realm_index) {
    if (realm_index != 0 && realm_index != 1 && wizard_mode) show_message("警告！ print_spell が領域なしに呼ばれた");
    draw_line("", row, column);
    draw_text("名前", row, column + 5);
    draw_text("Lv   MP 失率 効果", row, column + 35);
    const int word = word_of_listing(realm_index);
    for (int i = 0; i < count; ++i) {
        const int spell = spells[i];
        const int line_row = row + 1 + i;
        const char letter = static_cast<char>('a' + i);
        draw_line("", line_row, column);
        const magic_spell* row_data = class_spell_row(spell, realm_index);
        char line[160];
        if (!row_data || row_data->level >= unreadable_level) {
            format_into(line, sizeof line, "  %c) %-30s", letter, "(判読不能)");
            draw_text_attr(colour_light_dark, line, line_row, column);
            continue;
        }
        char state[64];
        uint8_t attr = colour_white;
        if (bit(spells_forgotten, word, spell)) {
            format_into(state, sizeof state, " 忘却");
            attr = colour_yellow;
        } else if (!bit(spells_learned, word, spell)) {
            format_into(state, sizeof state, " 未知");
            attr = colour_light_blue;
        } else if (!bit(spells_worked, word, spell)) {
            format_into(state, sizeof state, " 未経験");
            attr = colour_light_green;
        } else {
            spell_info_text(state, sizeof state, spell, realm_index);
        }
        format_into(line, sizeof line, "  %c) %-30s%2d %4d %3d%%%s", letter, spell_name(spell, realm_index),
                    row_data->level, spell_mana_cost(row_data), spell_fail_percent(spell, realm_index), state);
        draw_text_attr(attr, line, line_row, column);
    }
    draw_line("", row + count + 1, column);
}

// Here k is the realm's slot, the mask word and the column block at once, so neither word rule
// above is used. The spell number is the screen row, and the colours differ from those of
// print_spell.
void draw_spell_list_window() {
    erase_rows_from(0);
    if (!casting_magic()) return;
    for (int k = 0; k < 2; ++k) {
        const int realm = k == 0 ? player.realm1 : player.realm2;
        if (realm < 1 || realm > 2) continue;
        for (int spell = 0; spell < spells_per_realm; ++spell) {
            const magic_spell* row = class_spell_row(spell, realm - 1);
            const bool unreadable = !row || row->level >= unreadable_level;
            uint8_t attr = colour_white;
            if (unreadable) attr = colour_light_dark;
            else if (bit(spells_forgotten, k, spell)) attr = colour_orange;
            else if (!bit(spells_learned, k, spell)) attr = colour_red;
            else if (!bit(spells_worked, k, spell)) attr = colour_yellow;
            char book[8];
            const int in_book = spell % book_spell_count;
            // The book's letter stands only beside its first spell: spell 8 gets [b] and the
            // letter a, spell 9 gets blanks and the letter b.
            if (in_book == 0) format_into(book, sizeof book, "[%c]", 'a' + spell / book_spell_count);
            else format_into(book, sizeof book, "   ");
            char line[80];
            format_into(line, sizeof line, "%3s %c) %-20.20s", book, 'a' + in_book,
                        unreadable ? "(判読不能)" : spell_name(spell, realm - 1));
            draw_text_attr(attr, line, spell, 27 * k);
        }
    }
}
