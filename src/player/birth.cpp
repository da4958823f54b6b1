/*
 * Runs character creation as a pass that is repeated until it succeeds: a step that returns false
 * ends the pass, and create_new_character wipes the player record and begins again. The choices go
 * straight into player, and later menus read earlier answers, so race, class and realms must be
 * asked in that order. A finished character is copied into quick_start_record, from which a later
 * birth can rebuild it without the menus and the rolls.
 */
#include "player/birth.h"

#include <cstdlib>
#include <cstring>

#include "data/info_records.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "data/towns.h"
#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/screen_text.h"
#include "foundation/sjis.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"
#include "monsters/race_choice.h"
#include "monsters/race_flags.h"
#include "persist/character_name.h"
#include "persist/play_record.h"
#include "player/birth_rolls.h"
#include "player/history_editor.h"
#include "player/patron_rewards.h"
#include "player/pending_work.h"
#include "player/player_tables.h"
#include "player/subwindows.h"
#include "screens/character_sheet.h"
#include "screens/option_menus.h"
#include "screens/text_viewer.h"
#include "town/quest_levels.h"
#include "town/stores.h"

// Set by take_quick_start and cleared when the offer is declined; run_birth_pass reads it to skip
// rolling, history and name entry.
uint8_t quick_start_chosen = 0;
// Holds the answer of ask_extra_quest_count until run_birth_pass hands it to set_up_new_quests,
// after the final confirmation.
int32_t extra_quest_count = 0;

namespace {

constexpr int max_extra_quests = last_random_quest - first_random_quest + 1;
constexpr int first_fixed_quest = 1, second_fixed_quest = 2;
constexpr uint8_t quest_flag_random = 0x04;
// Draws of a target race for one random quest before it is given up.
constexpr int quest_target_tries = 10000;
constexpr int birth_options_page = 6;
constexpr int notes_row = 23, notes_column = 5;
constexpr int sheet_value_column = 15;
constexpr int sheet_sex_row = 3, sheet_race_row = 4, sheet_class_row = 5, sheet_realm_row = 6;
constexpr int menu_prompt_row = 10, menu_prompt_column = 10;
constexpr int random_entry_letter = '*';
constexpr const char* random_entry_name = "ランダム";
// set_up_new_quests ORs the questor mask straight into flags1, which is right only while that flag
// lives in word 1.
static_assert(race_questor.word == 1, "quest targets are marked in the first flag word");

// Being noreturn, it lets callers go on without a return or break after it, as the 'Q' case of
// handle_birth_screen_key does.
[[noreturn]] void quit_birth() { quit_with_message(nullptr); }

// Erases only the left 40 columns, because describe_adjustments uses rows 3 to 5 from column 40
// on.
void draw_sheet_line(int row, const char* label, const char* value) {
    term_erase_cells(0, row, 40);
    draw_text(label, row, 1);
    draw_text_attr(use_color ? colour_light_blue : colour_white, value, row, sheet_value_column);
}

void draw_note(const char* note) {
    term_erase_cells(0, notes_row, 255);
    draw_text(note, notes_row, notes_column);
}

// One menu of the birth screens: letters a.. over the entries, then '*' for
// a random one; the highlighted entry is shown in yellow.
struct birth_menu {
    // Borrowed, like the other pointers here: the caller's arrays must live until run_birth_menu
    // returns.
    const char* const* names;
    const bool* bracketed; // per entry: shown in parentheses; null for none
    // The real entries only. Index count itself stands for the random entry, so a highlight ranges
    // over 0..count.
    int count;
    int per_row, column_width, left, top;
    bool rows_move; // '2' and '8' move by a row
    const char* prompt;
    void (*describe)(int entry); // shows the highlighted entry (count: the random one); null for none
};

// Entries fill row by row. With 4 per row, width 19, left 2 and top 13, entry 5 lands on row 13 +
// 1 = 14 at column 2 + 19 = 21.
void draw_menu_entry(const birth_menu& m, int i, bool highlighted) {
    char text[80];
    if (i == m.count) format_into(text, sizeof text, "%c%c%s", random_entry_letter, ')', random_entry_name);
    else if (m.bracketed && m.bracketed[i]) format_into(text, sizeof text, "%c%c(%s)", 'a' + i, ')', m.names[i]);
    else format_into(text, sizeof text, "%c%c%s", 'a' + i, ')', m.names[i]);
    draw_text_attr(highlighted ? colour_yellow : colour_white, text, m.top + i / m.per_row,
                   m.left + (i % m.per_row) * m.column_width);
}

// The entry chosen, or -1 for 'S'.
int run_birth_menu(const birth_menu& m) {
    for (int i = 0; i <= m.count; ++i) draw_menu_entry(m, i, i == 0);
    int highlighted = 0;
    for (;;) {
        if (m.describe) m.describe(highlighted);
        term_erase_cells(0, menu_prompt_row, 255);
        draw_text(m.prompt, menu_prompt_row, menu_prompt_column);
        const int key = wait_key();
        int moved = highlighted;
        if (key == '\r' || key == '\n' || key == ' ') {
            // Accepting the random entry draws among the real ones, so the result is below count
            // and can index the caller's tables directly.
            return highlighted < m.count ? highlighted : static_cast<int>(random_below(m.count));
        } else if (key == random_entry_letter) {
            return static_cast<int>(random_below(m.count));
        } else if (key == '4') {
            if (moved > 0) --moved;
        } else if (key == '6') {
            if (moved < m.count) ++moved;
        } else if (m.rows_move && key == '2') {
            // A row move that would pass the random entry is ignored rather than shortened. With 8
            // entries and 4 per row, '2' goes from 4 to 8, the random entry, but does nothing from
            // 5.
            if (moved + m.per_row <= m.count) moved += m.per_row;
        } else if (m.rows_move && key == '8') {
            if (moved - m.per_row >= 0) moved -= m.per_row;
        } else if (key >= 'a' && key < 'a' + m.count) {
            // Entry letters are lower case, which keeps them apart from the commands 'S' and 'Q'.
            return key - 'a';
        } else if (key == 'S') {
            return -1;
        } else if (!handle_birth_screen_key(key)) {
            error_bell();
        }
        // Only the entry left and the entry reached are redrawn; the rest of the menu stays on the
        // screen as it was.
        if (moved != highlighted) {
            draw_menu_entry(m, highlighted, false);
            draw_menu_entry(m, moved, true);
            highlighted = moved;
        }
    }
}

void blank_describe_rows() {
    for (int row = 3; row <= 5; ++row) term_erase_cells(40, row, 255);
}

// The adjustments of a race or class at column 40 of rows 3..5.
void describe_adjustments(const char* name, const char* heading, const int16_t* stats, int exp_shown) {
    // The caller decides how the experience figure is based. Races pass their factor less 100, so
    // a factor of 120 shows as +20%, while classes pass theirs unchanged.
    blank_describe_rows();
    draw_text_attr(colour_light_blue, name, 3, 40);
    draw_text(heading, 3, 40 + static_cast<int>(std::strlen(name)));
    draw_text("腕力 知能 賢さ 器用 耐久 魅力 経験 ", 4, 40);
    char line[80];
    format_into(line, sizeof line, "%+3d  %+3d  %+3d  %+3d  %+3d  %+3d %+4d%% ", stats[0], stats[1], stats[2],
                stats[3], stats[4], stats[5], exp_shown);
    draw_text(line, 5, 40);
}

// Maps menu positions to race numbers, since races that cannot be selected are left out of the
// menu. Kept outside choose_race because the describe callback receives nothing but the entry
// number.
int selectable_races[player_race_count];
int selectable_race_count = 0;

void describe_race(int entry) {
    // The random entry has no row to describe, so the text of the previous entry is cleared.
    if (entry >= selectable_race_count) {
        blank_describe_rows();
        return;
    }
    const player_race_info& race = player_race_table[selectable_races[entry]];
    describe_adjustments(race.name, "の種族修正", race.stat_adjustments, race.exp_factor - 100);
}

void describe_class(int entry) {
    if (entry >= player_class_count) {
        blank_describe_rows();
        return;
    }
    const player_class_info& cls = player_class_table[entry];
    describe_adjustments(cls.name, "の職業修正", cls.stat_adjustments, cls.exp_factor);
}

// The format must take two %c, the first and last letters; a count of 3 gives a and c.
void format_menu_prompt(char* out, int size, const char* format, int count) {
    format_into(out, size, format, 'a', 'a' + count - 1);
}

bool choose_sex() {
    draw_note("注意：《性別》の違いはゲーム上ほとんど影響を及ぼしません。");
    const char* names[player_sex_count];
    for (int i = 0; i < player_sex_count; ++i) names[i] = player_sex_table[i].name;
    char prompt[160];
    format_menu_prompt(prompt, sizeof prompt, "性別を選んで下さい (%c-%c) '*'でランダム, '='で初期オプション設定: ",
                       player_sex_count);
    const birth_menu m{names, nullptr, player_sex_count, 5, 15, 2, 12, false, prompt, nullptr};
    const int chosen = run_birth_menu(m);
    if (chosen < 0) return false;
    // Storing both the number and the row pointer keeps the two in step for code that reads either
    // one.
    player.sex = static_cast<uint8_t>(chosen);
    player_sex_ptr = &player_sex_table[chosen];
    draw_sheet_line(sheet_sex_row, "性別        :", player_sex_ptr->name);
    return true;
}

// 0..5 extra quests, asked until one is given; false to start again.
bool ask_extra_quest_count() {
    draw_text("必須のクエスト(ザイロス及び冥王ゴルザス)に加えて、追加のクエストの", 10, 5);
    draw_text("数を設定することが出来ます。", 11, 5);
    draw_text("追加クエストを行ないたくない場合は '0'を入力して下さい。", 12, 5);
    draw_text("ランダムに決定するには'*'を入力して下さい。", 13, 5);
    for (;;) {
        char prompt[80];
        format_into(prompt, sizeof prompt, "追加クエストの数 (%u以下) ", max_extra_quests);
        term_erase_cells(0, 15, 255);
        draw_text(prompt, 15, 5);
        char answer[3] = "5";
        term_erase_cells(40, 15, 0);
        // When edit_line returns false, whatever was typed is replaced by the default of 5 and
        // handled like a typed answer.
        if (!edit_line(answer, 2)) copy_text_bounded(answer, "5", sizeof answer);
        if (std::strcmp(answer, "Q") == 0) quit_birth();
        if (std::strcmp(answer, "S") == 0) return false;
        // Stays -1 unless the answer parses, which the range test below turns into another round
        // of the question.
        int n = -1;
        if (std::strcmp(answer, "*") == 0) {
            // The bound is one above the maximum so that the maximum itself can be drawn.
            n = static_cast<int>(random_below(max_extra_quests + 1));
        } else {
            char* end = nullptr;
            const long typed = std::strtol(answer, &end, 10);
            while (end && *end == ' ') ++end;
            // The whole answer must be a number, apart from trailing spaces: "3 " gives 3, while
            // "3x" and an empty answer are asked again.
            if (end != answer && end && *end == '\0') n = static_cast<int>(typed);
        }
        if (n < 0 || n > max_extra_quests) continue;
        extra_quest_count = n;
        erase_rows_from(10);
        game_turn = 1;
        return true;
    }
}

// Rebuilds the character from quick_start_record. The record has to be restored first, because the
// experience factor, hit die and row pointers follow from its race and class.
void take_quick_start() {
    quick_start_chosen = 1;
    restore_quick_start_record(false);
    set_up_new_quests(quick_start_record.quest_count);
    game_turn = 1;
    set_exp_factor_from_patron();
    set_hit_die_from_race_and_class();
    player.update_flags |= update_bonuses | update_hit_points;
    set_player_row_pointers();
    apply_update_flags();
    // Comes after apply_update_flags so that current hit points and mana start at the recalculated
    // maxima; the restore set hit points from the first roll alone.
    player.hp = player.max_hp;
    player.mana = player.max_mana;
    validate_player_name();
}

// The record comes from the save file: quick start is offered only for a
// record whose choices name rows of the tables.
bool quick_start_usable() {
    const quick_start_values& r = quick_start_record;
    // These values later index the sex, race, class, realm and patron tables, so one value out of
    // range withdraws the whole offer.
    return r.valid && r.sex < player_sex_count && r.race < player_race_count && r.class_ < player_class_count &&
           r.realm1 < realm_count && r.realm2 < realm_count && r.patron >= 0 && r.patron < patron_count;
}

void draw_opening_story() {
    term_clear_screen();
    static constexpr const char* story[] = {
        "冥王ゴルザスが虚空より舞い戻った！",
        "ゴルザスは闇の力でかつての手下どもを蘇らせ、闇の軍勢を率いて",
        "再びドラヴンドの要塞に立てこもろうとしている。まだ、その力",
        "は完全ではないが、時が経てば世界を闇に覆い尽くす程の力を取り",
        "戻すだろう。",
        "神々は、この不測の事態に対して、大いなる軍勢を派遣しようとし",
        "ている。このままでは地上界はめちゃめちゃになってしまうだろう。",
    };
    int row = 5;
    char line[160];
    for (const char* text : story) {
        format_into(line, sizeof line, "%-60s", text);
        draw_text(line, row++, 10);
    }
    // The patron row may be null; the sentence is then printed with an empty name.
    const patron_row* patron = player_patron_row();
    char with_patron[160];
    format_into(with_patron, sizeof with_patron, "あなたの神%sはこの事態を憂慮し、密かにあなたにゴルザス",
                patron ? patron->name : "");
    format_into(line, sizeof line, "%-60s", with_patron);
    draw_text(line, row++, 10);
    format_into(line, sizeof line, "%-60s", "討伐を命じられた。ゴルザスが力を取り戻す前に、あなたは洞穴の");
    draw_text(line, row++, 10);
    format_into(line, sizeof line, "%-60s", "奥深くに潜む冥王ゴルザスを打ち倒さなければならない。");
    draw_text(line, row++, 10);

    const char* race_lines[2] = {nullptr, nullptr};
    if (player.race == 5) {
        race_lines[0] = "ハーフオークであるあなたは、自分をこのような境遇に生み出した";
        race_lines[1] = "闇の軍勢にとにかくムカついている。奴らをブチのめせ！";
    } else if (player.race == 8) {
        race_lines[0] = "かつて大勢の野蛮人が冥王ゴルザスに味方したせいで、あなたの種";
        race_lines[1] = "族は肩身の狭い思いをしている。冥王を倒し名誉を挽回せよ！";
    }
    if (race_lines[0]) {
        draw_text(race_lines[0], 16, 10);
        draw_text(race_lines[1], 17, 10);
    }
    // The story ends on row 14. The prompt goes to row 16, or to row 19 when the race lines occupy
    // rows 16 and 17.
    draw_text("[ 何かキーを押してください。]", race_lines[0] ? 19 : 16, 25);
}

} // namespace

// Handles the keys shared by the birth screens. True means the key was used up; false leaves it to
// the caller, and run_birth_menu then sounds the bell.
bool handle_birth_screen_key(int key) {
    switch (key) {
    case 'Q':
        quit_birth();
    case '?':
        help_command();
        return true;
    case '=':
        // The option page draws over the menu, so the screen is saved before it and brought back
        // after it.
        push_screen();
        edit_option_page(birth_options_page, "初期オプション");
        pop_screen();
        return true;
    default:
        return false;
    }
}

// Returns the key that dismissed the opening story. The closing work, from the session note to the
// story, is done once, after a pass has succeeded.
uint8_t create_new_character() {
    play_time_seconds = 0;
    do {
        // Wiping inside the loop keeps the choices of an abandoned pass from leaking into the next
        // one.
        wipe_player_record();
    } while (!run_birth_pass());

    if (take_notes) log_session_event(1);
    for (const char* line : {" ", "  ", "====================", "  ", " "}) add_to_message_log(line);
    if (town_list) {
        // Starts at town 1; entry 0 has no stores reset.
        for (int town = 1; town < town_count; ++town)
            for (int store = 0; store < stores_per_town; ++store) reset_store(town, store);
    }
    // Default contents go only to subwindows that show nothing yet, so a layout already set up is
    // kept.
    if (subwindow_masks[1] == 0) subwindow_masks[1] = window_messages;
    if (subwindow_masks[2] == 0) subwindow_masks[2] = window_pack;

    draw_opening_story();
    return wait_key();
}

// Makes one attempt at a character; false asks create_new_character for another.
bool run_birth_pass() {
    if (!run_birth_choices()) return false;
    // take_quick_start has already set up the quests and restored the rolls, history and patron,
    // so the rest of the pass would overwrite them.
    if (quick_start_chosen) return true;
    if (!roll_and_review_character()) return false;
    edit_history();
    ask_player_name();
    draw_character_sheet(0);
    term_erase_cells(0, 23, 255);
    draw_text("[ 'Q' で中断, 'S' で初めから, Enter でゲーム開始 ]", 23, 14);
    const int key = wait_key();
    if (key == 'Q') quit_birth();
    if (key == 'S') return false;
    // Quest targets are drawn only after the last chance to press 'S', because the draw marks
    // quests and monster races, which lie outside the player record.
    set_up_new_quests(extra_quest_count);
    store_quick_start_record(&quick_start_record);
    // Counted from the quests themselves, since set_up_new_quests drops a quest without a target:
    // 5 may be asked for and only 4 taken. store_quick_start_record fills in neither this field
    // nor valid.
    quick_start_record.quest_count = static_cast<uint8_t>(count_random_quests());
    quick_start_record.valid = 1;
    return true;
}

bool run_birth_choices() {
    term_clear_screen();
    draw_text("キャラクターを作成します。('S'やり直す, 'Q'終了, '?'ヘルプ)", 8, 10);
    if (quick_start_usable()) {
        draw_text("クイック・スタートを使うと以前と全く同じキャラクターで始められます。", 11, 5);
        draw_text("クイック・スタートを使いますか？[y/n]", 14, 10);
        const int key = wait_key();
        if (key == 'Q') quit_birth();
        if (key == 'S') return false;
        // Any other key, not just 'n', declines the offer and goes on to the menus.
        if (key == 'y' || key == 'Y') {
            take_quick_start();
            return true;
        }
        quick_start_chosen = 0;
        erase_rows_from(10);
    }
    if (!choose_sex()) return false;
    erase_rows_from(10);
    if (!choose_race()) return false;
    erase_rows_from(10);
    if (!choose_class()) return false;
    erase_rows_from(10);
    if (!choose_realms()) return false;
    erase_rows_from(10);
    return ask_extra_quest_count();
}

bool choose_race() {
    draw_note("注意：《種族》によってキャラクターの先天的な資質やボーナスが変化します。");
    selectable_race_count = 0;
    const char* names[player_race_count];
    for (int r = 0; r < player_race_count; ++r) {
        if (!player_race_table[r].selectable) continue;
        names[selectable_race_count] = player_race_table[r].name;
        selectable_races[selectable_race_count++] = r;
    }
    if (selectable_race_count == 0) return false;
    char prompt[160];
    format_menu_prompt(prompt, sizeof prompt, "種族を選んで下さい (%c-%c) ('='初期オプション設定): ",
                       selectable_race_count);
    const birth_menu m{names, nullptr, selectable_race_count, 4, 20, 1, 12, true, prompt, describe_race};
    const int chosen = run_birth_menu(m);
    blank_describe_rows();
    if (chosen < 0) return false;
    // The menu position is not the race number: if race 2 alone cannot be selected, entry 2,
    // letter 'c', is race 3.
    player.race = static_cast<uint8_t>(selectable_races[chosen]);
    player_race_ptr = &player_race_table[player.race];
    draw_sheet_line(sheet_race_row, "種族        :", player_race_ptr->name);
    return true;
}

bool choose_class() {
    draw_note("注意：《職業》によってキャラクターの先天的な能力やボーナスが変化します。");
    draw_text("()で囲まれた選択肢はこの種族には似合わない職業です。", 11, 10);
    const char* names[player_class_count];
    bool bracketed[player_class_count];
    // Bit c of the mask is set when class c suits the race, so 0x05 leaves classes 0 and 2 without
    // parentheses. Bracketed classes can still be chosen.
    const uint16_t suits = player_race_table[player.race < player_race_count ? player.race : 0].class_mask;
    for (int c = 0; c < player_class_count; ++c) {
        names[c] = player_class_table[c].name;
        bracketed[c] = !(suits & (1u << c));
    }
    char prompt[160];
    format_menu_prompt(prompt, sizeof prompt, "職業を選んで下さい (%c-%c) ('='初期オプション設定): ",
                       player_class_count);
    const birth_menu m{names, bracketed, player_class_count, 4, 19, 2, 13, true, prompt, describe_class};
    const int chosen = run_birth_menu(m);
    blank_describe_rows();
    if (chosen < 0) return false;
    player.class_ = static_cast<uint8_t>(chosen);
    set_player_row_pointers();
    draw_sheet_line(sheet_class_row, "職業        :", player_class_ptr->name);
    return true;
}

bool choose_realms() {
    const uint8_t first = choose_realm_from_mask(class_realm_masks[player.class_]);
    // Realm results have two special values: 255 means start again and 0 means no realm.
    if (first == 255) return false;
    player.realm1 = first;
    // A class without a first realm is not asked for a second, and realm2 keeps its present value.
    if (first == 0) return true;
    draw_sheet_line(sheet_realm_row, "魔法        :", realm_names[first]);
    const uint8_t second = choose_realm_from_mask(class_second_realm_masks[player.class_]);
    if (second == 255) return false;
    player.realm2 = second;
    if (second == 0) return true;
    char both[80];
    format_into(both, sizeof both, "%s, %s", realm_names[first], realm_names[second]);
    draw_sheet_line(sheet_realm_row, "魔法        :", both);
    return true;
}

uint8_t choose_realm_from_mask(uint8_t mask) {
    // Bit r - 1 stands for realm r. The menu appears only when both low bits are set; otherwise
    // there is nothing to choose, and 0x02 returns 2 at once while 0 returns 0.
    if ((mask & 0x03) != 0x03) return (mask & 0x02) ? 2 : (mask & 0x01) ? 1 : 0;
    draw_note("注意：魔法の領域の選択によりあなたが習得する呪文のタイプが決まります。");
    const char* names[realm_count];
    uint8_t realms[realm_count];
    int count = 0;
    for (int r = 1; r < realm_count; ++r) {
        if (!(mask & (1u << (r - 1)))) continue;
        names[count] = realm_names[r];
        realms[count++] = static_cast<uint8_t>(r);
    }
    char prompt[160];
    format_menu_prompt(prompt, sizeof prompt, "領域を選んで下さい(%c-%c) ('='初期オプション設定): ", count);
    const birth_menu m{names, nullptr, count, 5, 15, 2, 12, false, prompt, nullptr};
    const int chosen = run_birth_menu(m);
    erase_rows_from(10);
    // The menu position is translated back to a realm number through the list built alongside the
    // names.
    return chosen < 0 ? 255 : realms[chosen];
}

// Takes n random quests, held within 0..max_extra_quests, and then the two fixed ones. Without a
// quest list it does nothing.
void set_up_new_quests(int n) {
    if (!quest_list) return;
    if (n < 0) n = 0;
    if (n > max_extra_quests) n = max_extra_quests;
    map_file_mode = map_mode_quest_records;
    player.current_quest_index = first_random_quest;
    process_map_file("q_info.txt", 0, 0, 0, 0);
    player.current_quest_index = 0;

    // The filter stays in force for every draw below and is removed after the loop, so an early
    // return in between would leave it on for later draws.
    apply_race_filters(race_filter_quest_target, nullptr);
    for (int q = first_random_quest + n - 1; q >= first_random_quest; --q) {
        if (q >= quest_count) continue;
        quest_record& quest = quest_list[q];
        // Kept so that a quest which finds no target can be put back without the random flag.
        const uint8_t kept_flags = quest.flags;
        quest.flags |= quest_flag_random;
        quest.status = quest_status_taken;
        quest.wanted_count = 1;
        int target = 0;
        for (int tries = 0; tries < quest_target_tries && !target; ++tries) {
            // The draw is made 10 levels deeper than the quest, but only uniques from the quest's
            // level to 4 above it are accepted: a quest at level 20 draws at 30 and takes levels
            // 20 to 24.
            const int r = draw_race_for_level(quest.level + 10);
            if (r <= 0 || r >= race_info_count) continue;
            const race_info& race = race_info_array[r];
            // Refusing races already marked as questors also keeps two random quests from sharing
            // a target, as each accepted race is marked before the next quest draws.
            if (race_has(race, race_unique) && !race_has(race, race_questor) && race.level >= quest.level &&
                race.level <= quest.level + 4)
                target = r;
        }
        if (!target) {
            // No unique fits this level: the quest is not taken.
            quest.flags = kept_flags;
            quest.status = 0;
            quest.wanted_count = 0;
            continue;
        }
        quest.race = static_cast<int16_t>(target);
        race_info_array[target].flags1 |= race_questor.mask;
    }
    apply_race_filters(nullptr, nullptr);

    for (int q : {first_fixed_quest, second_fixed_quest}) {
        if (q >= quest_count) continue;
        // The index is set before each reading of the quest file and returned to 0 when both fixed
        // quests are done.
        player.current_quest_index = static_cast<int16_t>(q);
        process_map_file("q_info.txt", 0, 0, 0, 0);
        quest_list[q].status = quest_status_taken;
    }
    player.current_quest_index = 0;
}

// Copies the character into the record given, leaving its quest_count and valid untouched for the
// caller to manage.
void store_quick_start_record(quick_start_values* record) {
    record->sex = player.sex;
    record->race = player.race;
    record->class_ = player.class_;
    record->realm1 = player.realm1;
    record->realm2 = player.realm2;
    record->age = player.age;
    record->height = player.height;
    record->weight = player.weight;
    record->social_class = player.social_class;
    record->gold = player.gold;
    std::memcpy(record->stats, player.stat_max, sizeof record->stats);
    std::memcpy(record->hp_rolls, player_hp_table, sizeof record->hp_rolls);
    record->patron = player.patron;
    std::memcpy(record->history, player_history, sizeof record->history);
}

void restore_quick_start_record(bool swap) {
    // Starts as a copy of the record so that a swap carries over quest_count and valid, which
    // storing does not write. The current character must be captured before the assignments below
    // replace it.
    quick_start_values current = quick_start_record;
    if (swap) store_quick_start_record(&current);
    const quick_start_values& r = quick_start_record;
    player.sex = r.sex;
    player.race = r.race;
    player.class_ = r.class_;
    player.realm1 = r.realm1;
    player.realm2 = r.realm2;
    player.age = r.age;
    player.height = r.height;
    player.weight = r.weight;
    player.social_class = r.social_class;
    player.gold = r.gold;
    std::memcpy(player.stat_max, r.stats, sizeof player.stat_max);
    // Only the maximum stats are recorded, so the restored character starts with no stat drained.
    std::memcpy(player.stat_cur, r.stats, sizeof player.stat_cur);
    std::memcpy(player_hp_table, r.hp_rolls, sizeof player_hp_table);
    player.max_hp = player.hp = static_cast<int16_t>(player_hp_table[0]);
    player.patron = r.patron;
    std::memcpy(player_history, r.history, sizeof player_history);
    // Written last, because r refers to this same record and is read by all the assignments above.
    if (swap) quick_start_record = current;
}
