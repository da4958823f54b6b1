/*
 * Draws the three pages of the character sheet as text and runs the key loop that turns them. The
 * player record and the carried objects are read afresh at each draw; numbers are formatted and go
 * either through a table of labelled fields or straight to a row and column. The ability pages
 * work on three flag words filled by separate collectors for gear, for the character's own gifts
 * and for timed effects, and a row is drawn by testing one mask against each of them. Helpers draw
 * over what is there, so the page switch erases the screen first, and the loop updates the play
 * time before each page.
 */
#include "screens/character_sheet.h"

#include <cstdarg>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "data/info_records.h"
#include "data/map_file.h"
#include "data/quests.h"
#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/message.h"
#include "foundation/prompts.h"
#include "foundation/screen_text.h"
#include "foundation/sjis.h"
#include "foundation/sound_requests.h"
#include "foundation/term.h"
#include "foundation/keys.h"
#include "objects/info_entries.h"
#include "objects/object_classes.h"
#include "objects/object_flags.h"
#include "objects/object_listings.h"
#include "objects/pack.h"
#include "persist/character_name.h"
#include "player/launcher_numbers.h"
#include "player/level_gain.h"
#include "player/mutations.h"
#include "player/patron_rewards.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_tables.h"
#include "player/side_panel.h"
#include "player/subwindows.h"
#include "screens/character_dump.h"
#include "foundation/options.h"
#include "world/level_state.h"

// Each entry is column, row, width, label. With a width above 0, label and value share that many
// columns and the value is right-aligned; with -1 the value follows the label directly. Code
// reaches entries by index, so a new one in the middle shifts every field constant behind it.
const sheet_field sheet_field_table[sheet_field_count] = {
    {1, 10, 25, "打撃修正"},
    {1, 10, 25, "打撃修正(右手)"},
    {1, 10, 25, ""},
    {1, 10, 25, ""},
    {1, 11, 25, "打撃修正(左手)"},
    {1, 11, 25, ""},
    {1, 11, 25, ""},
    {1, 15, 25, "射撃修正"},
    {1, 16, 25, "射撃倍率"},
    {1, 20, 25, "加速"},
    {1, 19, 25, "ＡＣ"},
    {29, 13, 21, "レベル"},
    {29, 14, 21, "経験値"},
    {29, 15, 21, "最大経験"},
    {29, 16, 21, "次レベル"},
    {29, 17, 21, "所持金"},
    {29, 19, 21, "日付"},
    {29, 10, 21, "ＨＰ"},
    {29, 11, 21, "ＭＰ"},
    {29, 20, 21, "プレイ時間"},
    {54, 10, -1, "打撃攻撃  :"},
    {54, 11, -1, "射撃攻撃  :"},
    {54, 12, -1, "魔法防御  :"},
    {54, 13, -1, "隠密行動  :"},
    {54, 15, -1, "知覚      :"},
    {54, 16, -1, "探索      :"},
    {54, 17, -1, "解除      :"},
    {54, 18, -1, "魔法道具  :"},
    {1, 12, 25, "打撃回数"},
    {1, 17, 25, "射撃回数"},
    {1, 13, 25, "平均ダメージ"},
    {54, 20, -1, "赤外線視力:"},
    {26, 1, -1, "名前  : "},
    {1, 3, -1, "性別     : "},
    {1, 4, -1, "種族     : "},
    {1, 5, -1, "職業     : "},
    {1, 6, -1, "魔法     : "},
    {1, 7, -1, "守護神   : "},
    {29, 3, 21, "年齢"},
    {29, 4, 21, "身長"},
    {29, 5, 21, "体重"},
    {29, 6, 21, "社会的地位"},
    {29, 7, 21, "属性"},
};

namespace {

// Fields by their place in the table.
enum : int {
    // These numbers must match the order of sheet_field_table. The gaps, such as 2, 3, 5 and 6,
    // are entries with an empty label.
    field_melee = 0,
    field_melee_right = 1,
    field_melee_left = 4,
    field_missile = 7,
    field_multiplier = 8,
    field_speed = 9,
    field_armour = 10,
    field_level = 11,
    field_exp = 12,
    field_max_exp = 13,
    field_next_level = 14,
    field_gold = 15,
    field_date = 16,
    field_hp = 17,
    field_mana = 18,
    field_play_time = 19,
    field_melee_skill = 20,
    field_shooting_skill = 21,
    field_saving = 22,
    field_stealth = 23,
    field_perception = 24,
    field_searching = 25,
    field_disarming = 26,
    field_devices = 27,
    field_blows = 28,
    field_shots = 29,
    field_damage = 30,
    field_infravision = 31,
    field_name = 32,
    field_sex = 33,
    field_race = 34,
    field_class = 35,
    field_realm = 36,
    field_patron = 37,
    field_age = 38,
    field_height = 39,
    field_weight = 40,
    field_social_class = 41,
};

// The column heads spell out a to l for the slots and @ for the character, and the stat cells put
// @ at 64 + 12 = 76. Another slot count would need new heads and columns.
constexpr int equipment_slot_count = carried_slot_count - equipment_first_slot;
constexpr int slot_second_hand = equipment_first_slot + 1;
constexpr int slot_launcher = equipment_first_slot + 2;
constexpr object_flag vorpal_flag = object_flag_named("VORPAL");
// Keeps just the mask, not the word. It is compared with the rows of flag word 2, where the
// darkness row carries the same bit.
constexpr uint32_t wraith_dark_immunity = object_flag_named("RES_DARK").mask;
// The rows of the four elements the vulnerability mutation makes hurt more.
constexpr uint32_t element_vulnerability = object_flag_named("RES_ACID").mask | object_flag_named("RES_ELEC").mask |
                                           object_flag_named("RES_FIRE").mask | object_flag_named("RES_COLD").mask;

// With colour switched off everything becomes white, whatever the symbol's own colour.
uint8_t shown(uint8_t colour) { return use_color ? colour : colour_white; }

// The object in a carried slot, or null for an empty slot.
const object_record* carried(int slot) {
    // A slot counts as empty when its kind is 0. The test of pack_objects comes first, so the
    // sheet can be drawn before a pack exists.
    if (!pack_objects || slot < 0 || slot >= carried_slot_count || pack_objects[slot].kind == 0) return nullptr;
    return &pack_objects[slot];
}

// Null gives false, so an empty slot can be passed straight in. Both ends of the tval range count
// as weapons.
bool is_weapon(const object_record* o) { return o && o->tval >= tval_first_weapon && o->tval <= tval_last_weapon; }

void known_flags_of(const object_record* o, uint32_t words[3]) {
    // The words are cleared before the null test, so an empty slot yields no flags and callers
    // need no test of their own.
    words[0] = words[1] = words[2] = 0;
    if (o) collect_known_object_flags(o, &words[0], &words[1], &words[2]);
}

void draw_field_text(int field, uint8_t colour, const char* format, ...) {
    char text[128];
    va_list args;
    va_start(args, format);
    format_into_va(text, sizeof text, format, args);
    va_end(args);
    draw_sheet_field(field, text, colour);
}

// --- the head of pages 0 and 1 ---

void draw_identity() {
    // A missing sex, race, class or patron still gets its label with an empty value. The realm
    // differs: with realm1 at 0 or out of range, label and value are both left out.
    draw_sheet_field(field_name, player_name, colour_light_blue);
    draw_sheet_field(field_sex, player_sex_ptr ? player_sex_ptr->name : "", colour_light_blue);
    draw_sheet_field(field_race, player_race_ptr ? player_race_ptr->name : "", colour_light_blue);
    draw_sheet_field(field_class, player_class_ptr ? player_class_ptr->name : "", colour_light_blue);
    if (player.realm1 && player.realm1 < realm_count) {
        if (player.realm2 && player.realm2 < realm_count)
            draw_field_text(field_realm, colour_light_blue, "%s, %s", realm_names[player.realm1],
                            realm_names[player.realm2]);
        else
            draw_sheet_field(field_realm, realm_names[player.realm1], colour_light_blue);
    }
    const patron_row* patron = player_patron_row();
    draw_sheet_field(field_patron, patron ? patron->name : "", colour_light_blue);
    draw_field_text(field_age, colour_light_blue, "%d才", player.age);
    // Inches to whole centimetres, rounded down: 66 gives 16764 / 100 = 167.
    draw_field_text(field_height, colour_light_blue, "%dcm", player.height * 254 / 100);
    // Pounds to whole kilograms, rounded down: 150 gives 680400 / 10000 = 68.
    draw_field_text(field_weight, colour_light_blue, "%dkg", player.weight * 4536 / 10000);
    // The value is right-aligned, so the two trailing blanks stand where the rows above have a
    // two-column unit and keep the digits in line.
    draw_field_text(field_social_class, colour_light_blue, "%d  ", player.social_class);
}

void draw_head_stats() {
    // stat_cur below stat_max means the stat is drained: then the value in use is drawn in yellow
    // and the undrained stat_top beside it in green. Otherwise one green value is enough.
    for (int s = 0; s < stat_count; ++s) {
        const int row = 3 + s;
        char value[8];
        format_stat_value(player.stat_use[s], value);
        if (player.stat_cur[s] < player.stat_max[s]) {
            draw_text(reduced_stat_labels[s], row, 54);
            draw_text_attr(colour_yellow, value, row, 61);
            format_stat_value(player.stat_top[s], value);
            draw_text_attr(colour_light_green, value, row, 68);
        } else {
            draw_text(stat_labels[s], row, 54);
            draw_text_attr(colour_light_green, value, row, 61);
        }
        // Marks a natural maximum of 18/100, which is stored as 118. It comes after the label
        // because column 59 may lie inside the label's text, which would wipe it.
        if (player.stat_max[s] == 18 + 100) draw_text("!", row, 59);
    }
}

// The hands that hold a weapon: the weapon slot always, the second-hand slot
// only for a weapon; with two weapons each is slowed by its own weight.
struct hand {
    // May be null: the weapon slot is listed even when it is empty.
    const object_record* weapon;
    // An amount to add to the to-hit bonus, zero or below.
    int penalty;
};
// Returns 1 or 2 and fills both entries either way. With a result of 1, hands[1] may hold
// something that is not a weapon, so callers must stop at the count.
int hands_of(hand hands[2]) {
    const object_record* second = carried(slot_second_hand);
    const int count = is_weapon(second) ? 2 : 1;
    hands[0] = {carried(slot_weapon), 0};
    hands[1] = {second, 0};
    if (count == 2) {
        // The division drops the fraction toward zero: a weight of 100 gives -3, and one below 30
        // gives no penalty. An empty weapon slot beside a second-hand weapon gets 0.
        for (int i = 0; i < 2; ++i) hands[i].penalty = hands[i].weapon ? -hands[i].weapon->wgt / 30 : 0;
    }
    return count;
}

// Null counts as not known, so a true result also allows the caller to read the object's bonuses.
bool known(const object_record* o) { return o && object_is_known(o); }

// --- page 1 ---

// Reads the current quest's name (and, with the texts mode, its text lines)
// from the quest file without drawing its map.
void load_current_quest_name(uint32_t mode) {
    // The old text lines are cleared first, so lines of an earlier quest cannot remain when the
    // file supplies fewer or none.
    std::memset(quest_text_lines, 0, sizeof quest_text_lines);
    quest_text_line_count = 0;
    // The mode is a global, set for this one call and then put back so that later map loads run in
    // the mode they expect.
    const uint32_t previous = map_file_mode;
    map_file_mode = mode;
    process_map_file("q_info.txt", 0, 0, 0, 0);
    map_file_mode = previous;
}

void draw_whereabouts() {
    char sentence[256] = "";
    // Null when no quest applies here, and then the plain depth sentences are used.
    const quest_record* quest = current_quest_below_40();
    if (!dead_flag) {
        // A living character without a finished level has no place to name, so nothing is drawn.
        if (!level_ready) return;
        if (current_depth != 0) {
            if (quest) {
                // The load must come before the sentence is built, since it is what fills in the
                // quest's name.
                load_current_quest_name(map_mode_quest_texts);
                format_into(sentence, sizeof sentence, "…あなたは現在、 クエスト「%s」を遂行中だ。", quest->name);
            } else {
                format_into(sentence, sizeof sentence, "…あなたは現在、%d階で探索している。", current_depth);
            }
        } else {
            format_into(sentence, sizeof sentence, "…あなたは現在、%sにいる。", area_name_for_level());
        }
    } else if (winner_flag) {
        // The winner test comes before the causes of death, so a winner's end is told as
        // retirement at whatever depth it happened.
        format_into(sentence, sizeof sentence, "%s", "…あなたは勝利の後引退した。");
    } else if (current_depth != 0) {
        if (quest) {
            load_current_quest_name(map_mode_quest_records);
            format_into(sentence, sizeof sentence, "…あなたは、クエスト「%s」で%sに殺された。", quest->name,
                        died_from);
        } else {
            format_into(sentence, sizeof sentence, "…あなたは、%d階で%sに殺された。", current_depth, died_from);
        }
    } else {
        format_into(sentence, sizeof sentence, "…あなたは%sで%sに殺された。", area_name_for_level(), died_from);
    }

    // Lines of at most 60 columns (the wrapper keeps one byte short of its width).
    char lines[512];
    // The wrapped text is read as strings laid end to end, each with its own terminator. The loop
    // stops at an empty string or after row 18, so a third line is dropped.
    wrap_japanese_text(sentence, 61, lines, sizeof lines);
    const char* line = lines;
    for (int row = 17; row <= 18 && *line; ++row) {
        draw_text(line, row, 10);
        // Steps over the line and its terminator to the start of the next one.
        line += std::strlen(line) + 1;
    }
}

void draw_history() {
    draw_text("(キャラクターの生い立ち)", 11, 25);
    for (int i = 0; i < history_line_count; ++i) {
        // A history line may fill its whole array with no terminator, so it is copied into a
        // buffer one byte longer and closed there.
        char line[history_line_size + 1];
        std::memcpy(line, player_history[i], history_line_size);
        line[history_line_size] = '\0';
        draw_text(line, 12 + i, 10);
    }
    // Drawn after the history, on rows 17 and 18. History starts at row 12, so five lines fit
    // above it.
    draw_whereabouts();
}

// --- page 2 ---

// Steps of the stat scale between the undrained maximum and the top value.
int stat_steps(int maximum, int top) {
    // Up to 18 one step is one point; above 18 a step is ten, so 18/20 is stored as 38.
    if (maximum <= 18 && top <= 18) return top - maximum;
    if (maximum > 18 && top > 18) return (top - maximum) / 10;
    // Crossing 18 upward adds the points up to 18 and the tens beyond it. From 16 to 38 this is 20
    // / 10 - 16 + 18 = 4 steps: 17, 18, 28, 38.
    if (top > 18) return (top - 18) / 10 - maximum + 18;
    return top - (maximum - 18) / 10 - 19;
}

// One cell of the stat modifiers: a bonus (or penalty) p with its sustain.
void draw_stat_modifier(int row, int column, int p, bool sustained, bool zero_is_dot) {
    // There is room for one character. A bonus of 3 shows as 3, and 10 or more as a star; the
    // colour tells whether the stat is sustained.
    char text[2] = {'.', '\0'};
    uint8_t colour = colour_slate;
    if (p > 0) {
        text[0] = p < 10 ? char('0' + p) : '*';
        colour = sustained ? colour_green : colour_light_green;
    } else if (p < 0) {
        // The minus sign has no room, so red stands for it: -4 is drawn as a red 4. A sustain does
        // not change this colour.
        text[0] = p > -10 ? char('0' - p) : '*';
        colour = colour_red;
    } else if (!zero_is_dot) {
        // A zero is starred where the caller knows the stat flag is set, to keep it apart from the
        // dot of a slot without the flag.
        text[0] = '*';
        colour = sustained ? colour_green : colour_slate;
    }
    draw_text_attr(colour, text, row, column);
}

// What the character's mutations do to a stat.
int mutation_stat_change(int stat) {
    const uint32_t m = player.mutations;
    // Changes add up, so opposite mutations cancel: limber and arthritis together give 3 - 3 = 0,
    // while limber with iron skin gives 2.
    int n = 0;
    switch (stat) {
    case stat_str:
        if (m & mutation_hyper_strength) n += 4;
        if (m & mutation_puny) n -= 4;
        break;
    // Intelligence and wisdom share one rule, so each gets the full change.
    case stat_int:
    case stat_wis:
        if (m & mutation_hyper_intellect) n += 4;
        if (m & mutation_moronic) n -= 4;
        break;
    case stat_dex:
        if (m & mutation_iron_skin) n -= 1;
        if (m & mutation_limber) n += 3;
        if (m & mutation_arthritis) n -= 3;
        break;
    case stat_con:
        if (m & mutation_resilient) n += 4;
        if (m & mutation_fat) n += 2;
        if (m & mutation_albino) n -= 4;
        if (m & mutation_rotting_flesh) n -= 2;
        break;
    case stat_chr:
        // Illusion leaves the case before the penalties below are counted, so none of them lowers
        // charisma.
        if (m & mutation_illusion) break;
        if (m & mutation_silly_voice) n -= 4;
        if (m & mutation_rotting_flesh) n -= 1;
        if (m & mutation_scales) n -= 1;
        break;
    }
    return n;
}

void draw_stat_modifiers() {
    draw_text_attr(colour_light_green, "能力修正", 1, 64);
    draw_text("abcdefghijkl@", 2, 64);
    uint32_t intrinsic[3];
    intrinsic_ability_flags(intrinsic);
    for (int s = 0; s < stat_count; ++s) {
        const int row = 3 + s;
        // The same bit is tested in words[0] for a stat the object changes and in words[1] for its
        // sustain. This needs the flags of both words to start at bit 0 and follow the order of
        // the stats.
        const uint32_t stat_bit = 1u << s;
        for (int i = 0; i < equipment_slot_count; ++i) {
            const object_record* o = carried(equipment_first_slot + i);
            uint32_t words[3];
            known_flags_of(o, words);
            const bool sustained = (words[1] & stat_bit) != 0;
            // The bonus cell shows a sustain by its colour, so the letter s is needed only where
            // the object sustains the stat without changing it.
            if (words[0] & stat_bit) draw_stat_modifier(row, 64 + i, o->pval, sustained, false);
            else if (sustained) draw_text_attr(colour_green, "s", row, 64 + i);
            else draw_text_attr(colour_slate, ".", row, 64 + i);
        }
        // The character's own cell comes from the mutations alone; zero is a plain dot here
        // because no flag stands behind it.
        draw_stat_modifier(row, 76, player.mutations ? mutation_stat_change(s) : 0, false, true);
        // Drawn second into the same cell, so a sustain of the character's own takes the place of
        // the figure.
        if (intrinsic[1] & stat_bit) draw_text_attr(colour_green, "s", row, 76);
    }
}

// One row of the ability matrix.
struct ability_row {
    // Where the label starts; the cells follow it after one blank column.
    int column, row;
    const char* label;
    // Counted from 1, so the row reads words[word - 1]. The word inside an object_flag is used as
    // an index as it stands; the two must not be mixed.
    int word;
    // An object with a bit of ability gets a plus, and one with a bit of immunity a star. Both
    // masks belong to the same flag word.
    uint32_t ability, immunity;
    // True for exactly the rows of word 2. The immunity and vulnerability masks hold bits of that
    // word, and in another word the same bit would mean a different ability.
    bool with_immunities;
};

// The bits of flag names, ORed.
consteval uint32_t flags(std::initializer_list<std::string_view> names) {
    // The word of each name is dropped, so all names of one call must lie in the word that the row
    // gives.
    uint32_t mask = 0;
    for (const std::string_view name : names) mask |= object_flag_named(name).mask;
    return mask;
}

// Labels in a block are padded to one length so that the cells fall under the heads. In Shift-JIS
// the first block's labels take 7 bytes: 1 + 7 + 1 = 9, the column of its head; the others give 26
// + 9 + 1 = 36 and 53 + 10 + 1 = 64.
constexpr ability_row ability_rows[] = {
    {1, 11, "耐酸  :", 2, flags({"RES_ACID"}), flags({"IM_ACID"}), true},
    {1, 12, "耐電撃:", 2, flags({"RES_ELEC"}), flags({"IM_ELEC"}), true},
    {1, 13, "耐火炎:", 2, flags({"RES_FIRE"}), flags({"IM_FIRE"}), true},
    {1, 14, "耐冷気:", 2, flags({"RES_COLD"}), flags({"IM_COLD"}), true},
    {1, 15, "耐毒  :", 2, flags({"RES_POIS"}), 0, true},
    {1, 16, "耐恐怖:", 2, flags({"RES_FEAR"}), 0, true},
    {1, 17, "耐暗黒:", 2, flags({"RES_DARK"}), 0, true},
    {1, 18, "耐盲目:", 2, flags({"RES_BLIND"}), 0, true},
    {1, 19, "耐混乱:", 2, flags({"RES_CONF"}), 0, true},
    {1, 20, "耐轟音:", 2, flags({"RES_SOUND"}), 0, true},
    {1, 21, "耐地獄:", 2, flags({"RES_NETHER"}), 0, true},
    {26, 11, "加速    :", 1, flags({"SPEED"}), 0, false},
    {26, 12, "反射    :", 2, flags({"REFLECT"}), 0, true},
    {26, 13, "魔法道具:", 1, flags({"MAGIC_MASTERY"}), 0, false},
    {26, 14, "火オーラ:", 3, flags({"SH_FIRE"}), 0, false},
    {26, 15, "電オーラ:", 3, flags({"SH_ELEC"}), 0, false},
    {26, 16, "冷オーラ:", 3, flags({"SH_COLD"}), 0, false},
    {26, 17, "魔力減少:", 3, flags({"DEC_MANA"}), 0, false},
    {26, 18, "乱テレポ:", 3, flags({"TELEPORT"}), 0, false},
    {26, 19, "反テレポ:", 3, flags({"NO_TELE"}), 0, false},
    {26, 20, "反魔法  :", 3, flags({"NO_MAGIC"}), 0, false},
    {26, 21, "経験吸収:", 3, flags({"DRAIN_EXP"}), 0, false},
    {53, 11, "耐麻痺   :", 2, flags({"FREE_ACT"}), 0, true},
    {53, 12, "透明視認 :", 3, flags({"SEE_INVIS"}), 0, false},
    {53, 13, "生命保持 :", 2, flags({"HOLD_LIFE"}), 0, true},
    {53, 14, "テレパシ :", 3, flags({"TELEPATHY"}), 0, false},
    {53, 15, "警告     :", 3, flags({"WARNING"}), 0, false},
    {53, 16, "遅消化   :", 3, flags({"SLOW_DIGEST"}), 0, false},
    {53, 17, "急回復   :", 3, flags({"REGEN"}), 0, false},
    {53, 18, "浮遊     :", 3, flags({"FEATHER"}), 0, false},
    {53, 19, "永遠光源 :", 3, flags({"LITE"}), 0, false},
    {53, 20, "反感     :", 3, flags({"AGGRAVATE"}), 0, false},
    {53, 21, "邪悪呪   :", 3, flags({"CURSED", "HEAVY_CURSE"}), flags({"PERMA_CURSE", "OLD_CURSE"}), false},
};

// One ability of flag words 1..3 (words[0..2]).
void give(uint32_t words[3], object_flag flag) { words[flag.word] |= flag.mask; }

// Each constant holds a word index and a mask, looked up by name at compile time, so the
// collectors below need not know which word an ability lies in.
constexpr object_flag f_speed = object_flag_named("SPEED");
constexpr object_flag f_stealth = object_flag_named("STEALTH");
constexpr object_flag f_sust_str = object_flag_named("SUST_STR");
constexpr object_flag f_sust_dex = object_flag_named("SUST_DEX");
constexpr object_flag f_sust_con = object_flag_named("SUST_CON");
constexpr object_flag f_im_elec = object_flag_named("IM_ELEC");
constexpr object_flag f_reflect = object_flag_named("REFLECT");
constexpr object_flag f_free_act = object_flag_named("FREE_ACT");
constexpr object_flag f_hold_life = object_flag_named("HOLD_LIFE");
constexpr object_flag f_res_acid = object_flag_named("RES_ACID");
constexpr object_flag f_res_elec = object_flag_named("RES_ELEC");
constexpr object_flag f_res_fire = object_flag_named("RES_FIRE");
constexpr object_flag f_res_cold = object_flag_named("RES_COLD");
constexpr object_flag f_res_pois = object_flag_named("RES_POIS");
constexpr object_flag f_res_fear = object_flag_named("RES_FEAR");
constexpr object_flag f_res_dark = object_flag_named("RES_DARK");
constexpr object_flag f_res_blind = object_flag_named("RES_BLIND");
constexpr object_flag f_res_conf = object_flag_named("RES_CONF");
constexpr object_flag f_res_sound = object_flag_named("RES_SOUND");
constexpr object_flag f_sh_fire = object_flag_named("SH_FIRE");
constexpr object_flag f_sh_elec = object_flag_named("SH_ELEC");
constexpr object_flag f_sh_cold = object_flag_named("SH_COLD");
constexpr object_flag f_wraith = object_flag_named("WRAITH");
constexpr object_flag f_warning = object_flag_named("WARNING");
constexpr object_flag f_feather = object_flag_named("FEATHER");
constexpr object_flag f_lite = object_flag_named("LITE");
constexpr object_flag f_see_invis = object_flag_named("SEE_INVIS");
constexpr object_flag f_telepathy = object_flag_named("TELEPATHY");
constexpr object_flag f_slow_digest = object_flag_named("SLOW_DIGEST");
constexpr object_flag f_regen = object_flag_named("REGEN");

// Every resistance and ability that resistance to everything gives.
constexpr object_flag resist_all_flags[] = {
    f_reflect, f_free_act, f_hold_life, f_res_fear, object_flag_named("RES_LITE"), f_res_dark, f_res_blind,
    f_res_conf, f_res_sound, object_flag_named("RES_SHARDS"), object_flag_named("RES_NETHER"),
    object_flag_named("RES_NEXUS"), object_flag_named("RES_CHAOS"), object_flag_named("RES_DISEN"), f_sh_fire,
    f_sh_elec, f_sh_cold, f_feather, f_lite, f_see_invis, f_telepathy, f_slow_digest, f_regen,
};

// --- the 'C' command ---

void edit_dump_file_name() {
    // Room for the 80 characters the prompt allows and the terminator.
    char name[81];
    format_into(name, sizeof name, "%s.txt", player_base_name);
    show_message(nullptr);
    // A cancelled prompt, an empty name or one that starts with a blank writes nothing. The result
    // of the dump is not needed here, since it reports a failure itself.
    if (prompt_text("ファイルネーム: ", name, 80) && name[0] != '\0' && name[0] != ' ')
        write_character_dump(name);
}

} // namespace

void draw_sheet_field(int field, const char* value, uint8_t colour) {
    const term_record* t = current_term;
    // No terminal or an index outside the table draws nothing, so the table is not read out of
    // range.
    if (!t || field < 0 || field >= sheet_field_count) return;
    const sheet_field& f = sheet_field_table[field];
    // A field that starts outside the window is skipped whole, which lets the sheet be drawn in a
    // small terminal.
    if (f.column >= t->width || f.row >= t->height) return;
    // Counts bytes but is used as columns. This holds for Shift-JIS, where a double-width
    // character takes two bytes.
    const int label_length = static_cast<int>(std::strlen(f.label));
    term_put_string_at(f.column, f.row, -1, colour_white, f.label);
    char text[128];
    if (f.width > 0) {
        // The room serves as least width and as limit: an 8-byte label in a width of 25 leaves 17,
        // so short values are padded on the left and longer ones cut at 17.
        const int room = f.width - label_length;
        format_into(text, sizeof text, "%*.*s", room, room, value);
    } else {
        format_into(text, sizeof text, "%s", value);
    }
    term_put_string_at(f.column + label_length, f.row, -1, colour, text);
}

skill_rating skill_rating_text(int value, int divisor) {
    skill_rating r{};
    auto set = [&r](const char* text, uint8_t colour) {
        format_into(r.text, sizeof r.text, "%s", text);
        r.colour = colour;
    };
    // Tested before the division, because a small negative value such as -5 / 10 would become 0
    // and be rated one grade too high.
    if (value < 0) {
        set("最低", colour_light_dark);
        return r;
    }
    // A divisor of 0 or less is taken as 1, so the division cannot fail. A value of 95 with
    // divisor 10 gives 9, in the band from 9 to 13.
    const int q = value / (divisor > 0 ? divisor : 1);
    if (q <= 1) set("悪い", colour_red);
    else if (q == 2) set("劣る", colour_light_red);
    else if (q <= 4) set("普通", colour_orange);
    else if (q == 5) set("良い", colour_yellow);
    else if (q == 6) set("大変良い", colour_yellow);
    else if (q <= 8) set("卓越", colour_light_green);
    else if (q <= 13) set("超越", colour_green);
    else if (q <= 17) set("英雄的", colour_blue);
    else {
        // Reached from q = 18 on, where the number starts at (90 - 85) / 2 = 2; q = 20 gives 7. It
        // keeps growing, so very high skills can still be told apart.
        format_into(r.text, sizeof r.text, "伝説的 [%d]", (5 * q - 85) / 2);
        r.colour = colour_light_blue;
    }
    return r;
}

void draw_combat_numbers() {
    hand hands[2];
    const int count = hands_of(hands);
    for (int i = 0; i < count; ++i) {
        const object_record* w = hands[i].weapon;
        // The bonus of a weapon that is not yet identified is left out, so the sheet does not give
        // it away.
        const int to_hit = hands[i].penalty + player.shown_to_h + (known(w) ? w->to_h : 0);
        const int to_dam = player.shown_to_d + (known(w) ? w->to_d : 0);
        // A single weapon uses the field without a hand in its label. It shares row 10 with the
        // right-hand field, so one of the two is drawn, not both.
        const int field = count == 1 ? field_melee : i == 0 ? field_melee_right : field_melee_left;
        draw_field_text(field, colour_light_blue, "(%+d,%+d)", to_hit, to_dam);
    }

    const object_record* bow = carried(slot_launcher);
    draw_field_text(field_missile, colour_light_blue, "(%+d,%+d)",
                    player.shown_bow_to_h + (known(bow) ? bow->to_h : 0), known(bow) ? bow->to_d : 0);
    // Held in hundredths; without a launcher it stays 0 and x0.00 is drawn.
    int multiplier = 0;
    if (bow) {
        const int base = launcher_multiplier(bow->sval) + (player.extra_might ? 1 : 0);
        // Taking 28 off turns the table entry into a percentage: an entry of 128 gives 100, so a
        // base of 3 becomes 300 and is drawn as x3.00.
        multiplier = base * (strength_shot_entry(player.stat_ind[stat_str]) - 28);
    }
    draw_field_text(field_multiplier, colour_light_blue, "x%d.%02d", multiplier / 100, multiplier % 100);

    draw_field_text(field_armour, colour_light_blue, "[%d,%+d]", player.shown_ac, player.shown_to_a);

    // A current speed of 110 is shown as +0. Ten points are added back in search mode, so
    // searching does not appear as slowness.
    const int speed = player.current_speed - 110 + (player.search_mode ? 10 : 0);
    // Haste and slowness count ten each and cancel when both run; then the single figure below is
    // drawn.
    int timed = 0;
    if (player.timed_fast) timed += 10;
    if (player.timed_slow) timed -= 10;
    if (timed != 0) {
        // Splits the timed part off: at speed 125 while hasted the total is 15, drawn as (+5+10).
        draw_field_text(field_speed, timed > 0 ? colour_yellow : colour_violet, "(%+d%+d)", speed - timed, timed);
    } else {
        const uint8_t colour = speed > 0 ? colour_light_green : speed == 0 ? colour_light_blue : colour_light_umber;
        draw_field_text(field_speed, colour, "(%+d)", speed);
    }

    draw_field_text(field_level, colour_light_green, "%d", player.level);
    // Yellow marks experience that has fallen below the highest value reached.
    draw_field_text(field_exp, player.exp < player.max_exp ? colour_yellow : colour_light_green, "%ld",
                    long(player.exp));
    draw_field_text(field_max_exp, colour_light_green, "%ld", long(player.max_exp));
    draw_field_text(field_next_level, colour_light_green, "%ld", long(player_exp_needed(player.level + 1)));
    draw_field_text(field_gold, colour_light_green, "%ld", long(player.gold));

    int day, hour, minute;
    turn_to_day_and_time(&day, &hour, &minute);
    draw_field_text(field_date, colour_light_green, "%d日目 %2d:%02d", day, hour, minute);

    draw_field_text(field_hp, warning_colour(player.hp, player.max_hp, hitpoint_warning_level), "%4d/%4d", player.hp,
                    player.max_hp);
    draw_field_text(field_mana, warning_colour(player.mana, player.max_mana, mana_warning_level), "%4d/%4d",
                    player.mana, player.max_mana);

    // Read as it stands; character_sheet_command updates it before each page. 3725 seconds are
    // drawn as 01:02:05.
    const unsigned long seconds = play_time_seconds;
    draw_field_text(field_play_time, colour_light_green, "%.2lu:%.2lu:%.2lu", seconds / 3600, seconds / 60 % 60,
                    seconds % 60);
}

void draw_skill_ratings() {
    hand hands[2];
    const int count = hands_of(hands);
    int melee = 0, blows[2] = {0, 0}, damage[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
        const object_record* w = hands[i].weapon;
        // Each point of to-hit is worth three points of skill. With bonuses of 15 in all and a
        // skill of 60 this gives 105, which is rated with divisor 10.
        melee = ((w ? w->to_h : 0) + hands[i].penalty + player.total_to_h) * 3 + player.skill_melee;
        const int b = player.blows_per_turn[i];
        const int d = player.shown_to_d + (known(w) ? w->to_d : 0);
        int64_t dice_part = 0;
        if (w) {
            // Average dice damage per turn in hundredths: a die averages (sides + 1) / 2, and half
            // of 100 is the 50. Three blows of 2d5 give 3 * 2 * 6 * 50 = 1800, or 18 points. The
            // 64-bit type keeps the products from overflowing.
            dice_part = int64_t{b} * w->dice * (w->sides + 1) * 50;
            uint32_t words[3];
            known_flags_of(w, words);
            // The vorpal factor raises the dice but not the flat bonus, and only on an identified
            // weapon: 1800 becomes 2200.
            if (known(w) && has_object_flag(words, vorpal_flag)) dice_part = dice_part * 11 / 9;
        }
        // The flat bonus counts once per blow. Three blows with +4 add 1200, so 1800 from the dice
        // makes 3000, drawn as 30.
        const int64_t total = int64_t{b} * d * 100 + dice_part;
        blows[i] = b;
        // A large damage penalty can bring the sum below zero; it is then shown as 0.
        damage[i] = total < 0 ? 0 : static_cast<int>(total);
    }

    const object_record* bow = carried(slot_launcher);
    const int shooting = ((bow ? bow->to_h : 0) + player.bow_to_h) * 3 + player.skill_shoot;
    if (bow) {
        // Used as a divisor on the next lines, so it must not be 0 for any launcher that can be
        // wielded.
        const int energy = launcher_shot_energy(bow->sval);
        // Whole shots and hundredths: 15 with an energy of 10 gives 1 and 150 % 100 = 50, drawn as
        // 1.50.
        draw_field_text(field_shots, colour_light_blue, "%d.%02d", player.shots_per_turn / energy,
                        player.shots_per_turn * 100 / energy % 100);
    } else {
        draw_field_text(field_shots, colour_light_blue, "%d.%02d", 0, 0);
    }

    struct {
        // The divisor sets how much skill one grade costs. Stealth uses 1, so a value of 5 already
        // rates as good, while a device skill needs 30 for that.
        int field, value, divisor;
    } const ratings[] = {
        {field_melee_skill, melee, 10},
        {field_shooting_skill, shooting, 10},
        {field_saving, player.skill_save, 6},
        {field_stealth, player.skill_stealth, 1},
        {field_perception, player.skill_search_freq, 6},
        {field_searching, player.skill_search, 6},
        {field_disarming, player.skill_disarm, 8},
        {field_devices, player.skill_device, 6},
    };
    for (const auto& r : ratings) {
        const skill_rating rating = skill_rating_text(r.value, r.divisor);
        draw_sheet_field(r.field, rating.text, rating.colour);
    }

    if (count == 2) {
        draw_field_text(field_blows, colour_light_blue, "%d+%d", blows[0], blows[1]);
        // The hundredths are dropped only here, after dice and bonus have been added, so rounding
        // happens once.
        draw_field_text(field_damage, colour_light_blue, "%d+%d", damage[0] / 100, damage[1] / 100);
    } else {
        draw_field_text(field_blows, colour_light_blue, "%d", blows[0]);
        draw_field_text(field_damage, colour_light_blue, "%d", damage[0] / 100);
    }
    // One point of infravision reaches ten feet.
    draw_field_text(field_infravision, colour_white, "%d feet", player.infravision * 10);
}

void draw_stat_table() {
    draw_text("能力", 2, 26);
    draw_text_attr(colour_blue, "  基本", 2, 31);
    draw_text_attr(colour_light_blue, "種族/職業/装備 ", 2, 37);
    draw_text_attr(colour_light_green, "合計", 2, 52);
    draw_text_attr(colour_yellow, "現在", 2, 57);
    for (int s = 0; s < stat_count; ++s) {
        const int row = 3 + s;
        char text[16];
        draw_text(stat_labels[s], row, 26);
        format_stat_value(player.stat_max[s], text);
        draw_text_attr(colour_blue, text, row, 31);
        // A race or class that is not set counts as no adjustment.
        const int race_adjustment = player_race_ptr ? player_race_ptr->stat_adjustments[s] : 0;
        const int class_adjustment = player_class_ptr ? player_class_ptr->stat_adjustments[s] : 0;
        // What race and class do not explain falls into this column, from whatever source. With a
        // maximum of 16, a top of 38, race +2 and class +1 it is 4 - 2 - 1 = 1.
        const int equipment = stat_steps(player.stat_max[s], player.stat_top[s]) - race_adjustment - class_adjustment;
        format_into(text, sizeof text, "%3d", race_adjustment);
        draw_text(text, row, 38);
        format_into(text, sizeof text, "%3d", class_adjustment);
        draw_text(text, row, 42);
        format_into(text, sizeof text, "%3d", equipment);
        draw_text(text, row, 46);
        format_stat_value(player.stat_top[s], text);
        draw_text_attr(colour_light_green, text, row, 50);
        // The last column stays blank unless the stat in use is below its top value, so a figure
        // there means a loss.
        if (player.stat_use[s] < player.stat_top[s]) {
            format_stat_value(player.stat_use[s], text);
            draw_text_attr(colour_yellow, text, row, 57);
        }
    }
    // Fills columns 64 to 76 of the same rows, to the right of the table.
    draw_stat_modifiers();
}

void draw_ability_row(int row, int column, const char* label, int w, uint32_t f, uint32_t g,
                      const uint32_t immunities[3], uint32_t vulnerability) {
    // The word is used as an index after taking off 1, so anything outside 1 to 3 would read past
    // the arrays; such a row is not drawn.
    if (w < 1 || w > 3) return;
    // One immunity from any of the three sources cancels the vulnerability for the whole row.
    const bool vulnerable = (vulnerability & f) && !((immunities[0] | immunities[1] | immunities[2]) & f);
    const uint8_t dot = vulnerable ? colour_red : colour_slate;
    // The first cell, one blank after the label; the letters above the block must start in this
    // column.
    const int x = column + static_cast<int>(std::strlen(label)) + 1;
    // Set by any cell that is not a dot; it decides the brightness of the label at the end.
    bool marked = false;
    auto mark = [&](int cell, char ch, uint8_t colour) {
        const char text[2] = {ch, '\0'};
        draw_text_attr(colour, text, row, cell);
    };

    for (int i = 0; i < equipment_slot_count; ++i) {
        uint32_t words[3];
        known_flags_of(carried(equipment_first_slot + i), words);
        char ch = '.';
        uint8_t colour = dot;
        if (words[w - 1] & f) {
            ch = '+';
            colour = vulnerable ? colour_light_red : colour_white;
        }
        // Tested after the plain ability, so the star wins on an object that has both.
        if (words[w - 1] & g) {
            ch = '*';
            colour = colour_white;
        }
        if (ch != '.') marked = true;
        mark(x + i, ch, colour);
    }

    uint32_t intrinsic[3], timed[3];
    intrinsic_ability_flags(intrinsic);
    timed_ability_flags(timed);
    // The tests below run from weakest to strongest and each overwrites the one before: own
    // ability, timed effect, temporary immunity, lasting immunity. Immunity from gear,
    // immunities[0], is not repeated here because the object's own cell shows it.
    char ch = '.';
    uint8_t colour = dot;
    if (intrinsic[w - 1] & f) {
        ch = '+';
        colour = vulnerable ? colour_light_red : colour_white;
    }
    if (timed[w - 1] & f) {
        ch = '#';
        // A timed resistance does not lift the vulnerability, so the mark changes colour instead
        // of losing it.
        colour = vulnerable ? colour_orange : colour_yellow;
    }
    if (immunities[2] & f) {
        ch = '*';
        colour = colour_yellow;
    }
    if (immunities[1] & f) {
        ch = '*';
        colour = colour_white;
    }
    if (ch != '.') marked = true;
    mark(x + equipment_slot_count, ch, colour);
    // Stands one column beyond the character's own cell. It does not set marked, so a row with
    // nothing but the vulnerability keeps its dark label.
    if (vulnerable) mark(x + equipment_slot_count + 1, 'v', colour_red);

    // Drawn last because its colour depends on what the cells turned out to hold.
    draw_text_attr(marked ? colour_white : colour_light_dark, label, row, column);
}

void draw_ability_matrix() {
    draw_text("abcdefghijkl@", 10, 9);
    draw_text("abcdefghijkl@", 10, 36);
    draw_text("abcdefghijkl@", 10, 64);
    // The order is fixed by draw_ability_row: gear first, temporary immunity last. The wraith
    // form's immunity to darkness goes in the last place and gets the yellow star.
    const uint32_t immunities[3] = {known_equipment_immunities(), 0,
                                    player.wraith_form ? wraith_dark_immunity : 0};
    const uint32_t none[3] = {0, 0, 0};
    const uint32_t vulnerability = (player.mutations & mutation_vulnerability) ? element_vulnerability : 0;
    for (const ability_row& r : ability_rows) {
        // Other rows get empty masks, because a bit of word 2 would match an unrelated ability
        // there.
        if (r.with_immunities)
            draw_ability_row(r.row, r.column, r.label, r.word, r.ability, r.immunity, immunities, vulnerability);
        else
            draw_ability_row(r.row, r.column, r.label, r.word, r.ability, r.immunity, none, 0);
    }
}

void intrinsic_ability_flags(uint32_t words[3]) {
    // Cleared here, so callers can pass an array without setting it up.
    words[0] = words[1] = words[2] = 0;
    const int level = player.level;
    if (player.class_ == 0) {
        if (level >= 30) give(words, f_res_fear);
        // True from level 45 on, while the line above includes level 30 itself.
        if (level > 44) give(words, f_regen);
    } else if (player.class_ == 4 && level >= 40) {
        give(words, f_res_fear);
    }
    switch (player.race) {
    case 3: give(words, f_sust_dex); break;
    case 4: give(words, f_res_blind); break;
    case 5: give(words, f_res_dark); break;
    case 6:
        give(words, f_sust_con);
        give(words, f_regen);
        break;
    case 7: give(words, f_see_invis); break;
    case 8: give(words, f_res_fear); break;
    }
    if (const uint32_t m = player.mutations) {
        // Takes away regeneration given so far by class or race. The order matters: the
        // regeneration mutation below and patron 12 further down can still give it back.
        if (m & mutation_rotting_flesh) words[f_regen.word] &= ~f_regen.mask;
        // The mark says that speed is affected, not by how much or in which direction.
        if (m & (mutation_fat | mutation_extra_legs | mutation_short_legs)) give(words, f_speed);
        if (m & mutation_electricity) {
            give(words, f_sh_elec);
            give(words, f_res_elec);
        }
        if (m & mutation_fire_body) {
            give(words, f_sh_fire);
            give(words, f_lite);
            give(words, f_res_fire);
        }
        if (m & mutation_wings) give(words, f_feather);
        if (m & mutation_fearless) give(words, f_res_fear);
        if (m & mutation_regeneration) give(words, f_regen);
        if (m & mutation_telepathy) give(words, f_telepathy);
        if (m & mutation_precise_motion) give(words, f_free_act);
    }
    // Patrons come after class, race and mutations, so nothing here is removed again. A number
    // without a case, such as 5 or 6, adds nothing.
    switch (player.patron) {
    case 0:
        give(words, f_res_elec);
        give(words, f_free_act);
        if (level >= 30) give(words, f_im_elec);
        break;
    case 1:
        give(words, f_res_fire);
        if (level >= 25) give(words, f_res_sound);
        break;
    case 2: give(words, f_sust_str); break;
    case 3: give(words, f_speed); break;
    case 4:
        give(words, f_hold_life);
        give(words, f_see_invis);
        break;
    case 7: give(words, f_lite); break;
    case 8:
        give(words, f_res_acid);
        if (level >= 30) give(words, f_reflect);
        break;
    case 9:
        give(words, f_warning);
        if (level >= 25) give(words, f_res_conf);
        break;
    case 10:
        give(words, f_sust_con);
        if (level >= 20) give(words, f_res_blind);
        break;
    case 11:
        give(words, f_stealth);
        give(words, f_res_cold);
        break;
    case 12:
        give(words, f_slow_digest);
        give(words, f_regen);
        break;
    case 13: give(words, f_stealth); break;
    }
}

void timed_ability_flags(uint32_t words[3]) {
    words[0] = words[1] = words[2] = 0;
    if (player.timed_hero || player.timed_berserk) give(words, f_res_fear);
    if (player.timed_see_invisible) give(words, f_see_invis);
    if (player.timed_regen) give(words, f_regen);
    if (player.timed_telepathy) give(words, f_telepathy);
    if (player.timed_elec_aura) give(words, f_sh_elec);
    if (player.timed_fire_aura) give(words, f_sh_fire);
    if (player.timed_cold_aura) give(words, f_sh_cold);
    // Slowness sets the same mark as haste, since the row shows that an effect on speed is
    // running. Both together still leave it set.
    if (player.timed_fast || player.timed_slow) give(words, f_speed);
    if (player.timed_oppose_acid) give(words, f_res_acid);
    if (player.timed_oppose_elec) give(words, f_res_elec);
    if (player.timed_oppose_fire) give(words, f_res_fire);
    if (player.timed_oppose_cold) give(words, f_res_cold);
    if (player.timed_oppose_pois) give(words, f_res_pois);
    // Reflection and the wraith flag are given here; the immunity to darkness is added by
    // draw_ability_matrix as a mask of its own.
    if (player.wraith_form) {
        give(words, f_reflect);
        give(words, f_wraith);
    }
    if (player.timed_magic_resist) {
        give(words, f_res_conf);
        give(words, f_res_blind);
        give(words, f_reflect);
        give(words, f_free_act);
        give(words, f_feather);
    }
    // The list has neither the four base elements nor poison, so those rows show a timed mark only
    // from their own timers above.
    if (player.timed_resist_all)
        for (const object_flag f : resist_all_flags) give(words, f);
}

// Returns the bits of the resistances, not of the immunities, because draw_ability_row compares
// them with the ability mask of the row. A worn object known to have IM_FIRE sets the RES_FIRE
// bit.
uint32_t known_equipment_immunities() {
    // Each immunity is marked on the row of its resistance.
    static constexpr object_flag pairs[][2] = {
        {object_flag_named("IM_ACID"), f_res_acid},
        {object_flag_named("IM_ELEC"), f_res_elec},
        {object_flag_named("IM_FIRE"), f_res_fire},
        {object_flag_named("IM_COLD"), f_res_cold},
    };
    uint32_t immunities = 0;
    for (int slot = equipment_first_slot; slot < carried_slot_count; ++slot) {
        uint32_t words[3];
        known_flags_of(carried(slot), words);
        for (const auto& pair : pairs)
            if (has_object_flag(words, pair[0])) immunities |= pair[1].mask;
    }
    return immunities;
}

void draw_character_sheet(int page) {
    // The pages use different rows and some fields are drawn only at times, so leftovers would
    // show without this. An unknown page number leaves the screen empty.
    erase_rows_from(0);
    switch (page) {
    case 0:
        draw_identity();
        draw_head_stats();
        draw_combat_numbers();
        draw_skill_ratings();
        break;
    case 1:
        draw_identity();
        draw_head_stats();
        draw_history();
        break;
    case 2:
        draw_stat_table();
        draw_ability_matrix();
        break;
    default: break;
    }
}

void character_sheet_command() {
    show_message(nullptr);
    // Saves the screen under the sheet. Escape is the way out of the loop, and its branch holds
    // the matching pop_screen.
    push_screen();
    int page = 0;
    for (;;) {
        // Done on each pass, so the time shown is current after every key.
        bring_play_time_up_to_date();
        draw_character_sheet(page);
        draw_text("['c'で名前変更, 'f'でファイルへ書出, 'p'で前, 'n'で次, ESCで終了]", 23, 2);
        const uint8_t key = wait_key();
        if (key == 27) {
            show_message(nullptr);
            pop_screen();
            // The flags are set once the old screen is back and then worked off at once, so the
            // map and the side panel show changes made from the sheet, such as a new name.
            player.redraw_flags |= redraw_wipe | redraw_map_area | redraw_side_panel | redraw_status_line |
                                   redraw_equipment_glyphs;
            apply_pending_screen_work();
            return;
        }
        switch (key) {
        case 'c': rename_from_sheet(); break;
        case 'f': edit_dump_file_name(); break;
        case 'n': page = (page + 1) % 3; break;
        // Adding 2 goes one page back without a negative remainder: page 0 gives 2.
        case 'p': page = (page + 2) % 3; break;
        default: error_bell(); break;
        }
        // Clears what a prompt or message left on the top line before the page is drawn again.
        show_message(nullptr);
    }
}

void draw_equipment_glyph_row() {
    for (int i = 0; i < equipment_slot_count; ++i) {
        const object_record* o = carried(equipment_first_slot + i);
        if (!o) {
            // An emptied slot is overwritten with a blank, or the symbol of the object taken off
            // would stay in row 7.
            term_queue_cell(i, 7, 0, ' ', 0, 0);
            continue;
        }
        uint8_t attr;
        char ch;
        listing_symbol(*o, &attr, &ch);
        // A symbol of 0 means there is nothing to draw, and no cell is sent for that slot.
        if (ch != 0) term_queue_cell(i, 7, shown(attr), ch, 0, 0);
    }
}
