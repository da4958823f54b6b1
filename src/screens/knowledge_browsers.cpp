/*
 * Runs the full-screen lists of object kinds, monster races and terrain features, where entries
 * are browsed and their glyphs edited. The three public browse functions fill one browser record
 * and hand it to run_browser, which collects the groups, then loops: draw, wait for a key, let the
 * glyph editor try it, and otherwise move the cursor. Edits go straight into the info tables, so
 * leaving with Escape depends on copies kept when editing began. The glyph clipboards are shared
 * by the three screens and outlast them. A preset entry skips browsing and opens directly in the
 * editor.
 */
#include "screens/knowledge_browsers.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/colour_codes.h"
#include "foundation/command_reader.h"
#include "foundation/format.h"
#include "foundation/front_end_services.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/screen_text.h"
#include "foundation/term.h"
#include "monsters/race_flags.h"
#include "monsters/race_lore.h"
#include "objects/flavours.h"
#include "objects/object_description.h"
#include "objects/object_kinds.h"
#include "objects/object_record.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "screens/debug_commands.h"
#include "screens/visual_menus.h"
#include "world/grid_directions.h"
#include "world/grid_glyphs.h"

// Zero in both means nothing has been copied. The values outlive a screen, so a glyph copied from
// a monster can be pasted onto an object.
uint8_t glyph_clipboard_attr = 0;
char glyph_clipboard_char = 0;
// One glyph for each light level of a feature. Every copy clears these, and the feature list fills
// them again while browsing, so they belong to the same copy as the single glyph above.
uint8_t feature_clipboard_attr[3] = {0, 0, 0};
char feature_clipboard_char[3] = {0, 0, 0};

namespace {

// The first rows of the lists and of the palette.
constexpr int list_row = 6;
// One row below list_row, because the entry being edited stays visible on list_row with the
// palette under it.
constexpr int palette_row = 7;

struct object_group {
    const char* name;
    uint8_t tval, second_tval; // second 0: none
};

// Group numbers are positions in this table, and the groups are offered in this order.
constexpr object_group object_groups[] = {
    {"食料", 80, 0},         {"薬", 75, 0},           {"油つぼ", 77, 0},     {"巻物", 70, 0},
    {"指輪", 45, 0},         {"アミュレット", 40, 0}, {"光源", 39, 0},       {"ゴミ", 3, 0},
    {"矢", 17, 0},           {"財宝", 100, 0},        {"ワンド", 65, 0},     {"スタッフ", 55, 0},
    {"ロッド", 66, 0},       {"くさび", 5, 0},        {"箱", 7, 0},          {"人形", 8, 0},
    {"像", 9, 0},            {"空のビン", 2, 0},      {"ボルト", 18, 0},     {"何か", 0, 0},
    {"骨", 1, 0},            {"死体", 10, 0},         {"刀剣類", 23, 0},     {"鈍器", 21, 0},
    {"長柄武器", 22, 0},     {"採掘道具", 20, 0},     {"飛び道具", 19, 0},   {"弾", 16, 0},
    {"ブーツ", 30, 0},       {"軽装鎧", 36, 0},       {"重装鎧", 37, 0},     {"ドラゴン鎧", 38, 0},
    {"盾", 34, 0},           {"クローク", 35, 0},     {"籠手", 31, 0},       {"ヘルメット", 32, 0},
    {"冠", 33, 0},           {"魔法書", 90, 91},
};
constexpr int object_group_count = sizeof object_groups / sizeof object_groups[0];

struct race_group {
    const char* name;
    const char* symbols; // null: the unique races
};

// A race can appear in two groups: a unique one is listed under the first entry and again under
// its symbol, since the symbol groups do not test for uniqueness.
constexpr race_group race_groups[] = {
    {"ユニーク", nullptr},
    {"アリ", "a"},
    {"コウモリ", "b"},
    {"ムカデ", "c"},
    {"ドラゴン", "dD"},
    {"目玉", "e"},
    {"ネコ", "f"},
    {"ゴーレム", "g"},
    {"標準人間型生物", "h"},
    {"ベトベト", "i"},
    {"ゼリー", "j"},
    {"コボルド", "k"},
    {"水棲生物", "l"},
    {"モルド", "m"},
    {"ナーガ", "n"},
    {"オーク", "o"},
    {"人間", "pt"},
    {"四足獣", "q"},
    {"ネズミ", "r"},
    {"スケルトン", "s"},
    {"デーモン", "uU"},
    {"ボルテックス", "v"},
    {"イモムシ/大群", "w"},
    {"ヨブル", "y"},
    {"ゾンビ/ミイラ", "z"},
    {"天使", "A"},
    {"鳥", "B"},
    {"犬", "C"},
    {"エレメンタル", "E"},
    {"トンボ", "F"},
    {"ゴースト", "G"},
    {"雑種", "H"},
    {"昆虫", "I"},
    {"ヘビ", "J"},
    {"キラー・ビートル", "K"},
    {"リッチ", "L"},
    {"多首の爬虫類", "M"},
    {"オーガ", "O"},
    {"巨大人間型生物", "P"},
    {"モルブラ", "Q"},
    {"爬虫類/両生類", "R"},
    {"蜘蛛/サソリ/ダニ", "S"},
    {"トロル", "T"},
    {"バンパイア", "V"},
    {"ワイト/レイス/等", "W"},
    {"ゾーン/ゼルン/等", "X"},
    {"イエティ", "Y"},
    {"ハウンド", "Z"},
    {"ミミック", "!$&()+./=>?[\\]`{|~"},
    {"壁/植物/気体", "#%"},
    {"おばけキノコ", ","},
    {"球体", "*"},
    {"プレイヤー", "@"},
};
constexpr int race_group_count = sizeof race_groups / sizeof race_groups[0];

enum screen_kind { screen_objects, screen_monsters, screen_features };

int term_width() { return current_term ? current_term->width : 0; }
int term_height() { return current_term ? current_term->height : 0; }
uint8_t row_attr(bool current) { return current ? colour_light_blue : colour_white; }
int glyph_cells() { return big_tile_mode ? 2 : 1; }

// Erasing zero cells is used here just to set the cursor; a column beyond the right edge is left
// alone.
void place_cursor(int column, int row) {
    if (current_term && current_term->width > column) term_erase_cells(column, row, 0);
}

// Counted in glyphs, not cells: 60 free cells hold 60 glyphs, or 30 when a glyph takes two cells.
int palette_width(int left) { return std::max(0, (term_width() - left) / glyph_cells()); }
// The last palette row is the third from the bottom, like that of the lists: 24 lines give 15
// rows, 7 to 21.
int palette_height() { return std::max(0, term_height() - 3 - palette_row + 1); }

void palette_follows(browse_state* state, uint8_t attr, char ch) {
    // Puts the glyph five rows down and ten columns in, or less near the start of the table.
    // Attribute 3 gives row 0, and 'A' (65) gives first character 55. The high attribute bit is
    // left out because the palette rows cover 0 to 127.
    state->palette_attr = std::max(0, (attr & 0x7f) - 5);
    state->palette_char = std::max(0, static_cast<uint8_t>(ch) - 10);
}

bool clipboard_holds_glyph() { return glyph_clipboard_attr != 0 || glyph_clipboard_char != 0; }

// Everything one use of a screen needs.
struct browser {
    // The loop's whole state is here, so nothing but the clipboards and the info tables carries
    // over to the next use.
    screen_kind kind = screen_objects;
    bool display = false;
    int preset = -1; // -1 browsing
    // Not null once open_browser has set it, so the code below writes through it without a test.
    bool* changed = nullptr;
    int* light = nullptr; // features: the light level being edited
    browse_state state{};
    std::vector<int> groups;   // group numbers offered
    std::vector<int16_t> list; // entries of the current group
    // A position in groups, like state.group, not a group number. Starting at -1 makes the first
    // pass of the loop collect a list.
    int list_group = -1;       // the group list holds
    int group_width = 0;

    bool browsing() const { return preset < 0; }
    int entry_count() const { return static_cast<int>(list.size()); }
    // Gives -1 for an empty group, so callers must test the result before using it as an index.
    int current_entry() const {
        return state.entry >= 0 && state.entry < entry_count() ? list[state.entry] : -1;
    }
};

const char* group_name(screen_kind kind, int group) {
    switch (kind) {
    case screen_objects: return object_groups[group].name;
    case screen_monsters: return race_groups[group].name;
    default: return "terrains";
    }
}

int collect_features(int16_t* list, int list_size, int mode) {
    int count = 0;
    for (int i = 0; feature_info_array && i < feature_info_count && count < list_size; ++i) {
        const feature_info& f = feature_info_array[i];
        // A feature that has another one as its mimic is left out; only those naming themselves
        // are listed.
        if (!f.name || f.mimic != i) continue;
        list[count++] = static_cast<int16_t>(i);
        if (mode & collect_stop_at_first) break;
    }
    return count;
}

int collect(screen_kind kind, int group, int16_t* list, int list_size, int mode) {
    switch (kind) {
    case screen_objects: return collect_object_kinds(group, list, list_size, mode);
    case screen_monsters: return collect_monster_races(group, list, list_size, mode);
    default: return collect_features(list, list_size, mode);
    }
}

// Zero for a table that is not loaded, which keeps run_browser from opening a screen on it.
int table_size(screen_kind kind) {
    switch (kind) {
    case screen_objects: return kind_info_array ? kind_info_count : 0;
    case screen_monsters: return race_info_array ? race_info_count : 0;
    default: return feature_info_array ? feature_info_count : 0;
    }
}

// The glyph the symbol editor changes for an entry: a known kind's is that
// of the kind whose flavour it shows.
void edited_glyph(const browser& b, int entry, uint8_t** attr, char** ch) {
    // The pointers lead into the info tables, so a write through them takes effect at once. The
    // entry must be a valid index; callers rule out -1 first.
    switch (b.kind) {
    case screen_objects: {
        kind_info* k = &kind_info_array[entry];
        // The range test keeps the kind's own glyph when flavour is 0 or lies outside the table.
        // Display mode edits the kind itself.
        if (!b.display && k->flavour > 0 && k->flavour < kind_info_count) k = &kind_info_array[k->flavour];
        *attr = &k->display_attr;
        *ch = &k->display_char;
        break;
    }
    case screen_monsters:
        *attr = &race_info_array[entry].display_attr;
        *ch = &race_info_array[entry].display_char;
        break;
    default:
        *attr = &feature_info_array[entry].display_attr[*b.light];
        *ch = &feature_info_array[entry].display_char[*b.light];
        break;
    }
}

void draw_hex_glyph(uint8_t attr, char ch, int row, int column, uint8_t colour) {
    char text[16];
    // Attribute 10 with 'A' prints as "0a/41". The cast keeps a character of 128 or more from
    // being widened as a negative number and printed with extra digits.
    format_into(text, sizeof text, "%02x/%02x", attr, static_cast<uint8_t>(ch));
    draw_text_attr(colour, text, row, column);
}

void draw_object_row(const browser& b, int row, int kind, bool current) {
    const kind_info& k = kind_info_array[kind];
    const bool flavoured = k.flavour != 0;
    // Outside display mode and wizard mode the list holds only kinds that are flavoured and aware,
    // so the unaware colours show up in those two modes.
    const bool unaware = flavoured && !k.aware;
    const uint8_t attr = unaware ? (current ? colour_blue : colour_slate) : row_attr(current);
    char name[160];
    if (!flavoured || (!b.display && k.aware)) kind_plain_name(name, sizeof name, kind);
    else format_into(name, sizeof name, "%s", flavour_text_of_kind(b.display ? kind : k.flavour));
    draw_text_attr(attr, name, row, b.group_width + 3);
    const bool numbered = wizard_mode || b.display;
    if (numbered) {
        char number[16];
        format_into(number, sizeof number, "%d", kind);
        draw_text_attr(attr, number, row, 70);
    }
    uint8_t* glyph_attr;
    char* glyph_char;
    edited_glyph(b, kind, &glyph_attr, &glyph_char);
    // The five characters move left from column 68 to 64 when the index stands at column 70.
    if (b.state.visual) draw_hex_glyph(*glyph_attr, *glyph_char, row, numbered ? 64 : 68, attr);
    term_queue_big_cell(big_tile_mode ? 76 : 77, row, *glyph_attr, *glyph_char, 0, 0);
}

void draw_race_row(const browser& b, int row, int race_index, bool current) {
    const race_info& r = race_info_array[race_index];
    const uint8_t attr = row_attr(current);
    draw_text_attr(attr, info_string(race_info_names, r.name), row, b.group_width + 3);
    const bool numbered = wizard_mode || b.display;
    if (numbered) {
        char number[16];
        format_into(number, sizeof number, "%d", race_index);
        draw_text_attr(attr, number, row, 62);
    }
    if (b.state.visual) draw_hex_glyph(r.display_attr, r.display_char, row, numbered ? 56 : 61, attr);
    term_queue_big_cell(big_tile_mode ? 69 : 70, row, r.display_attr, r.display_char, 0, 0);
    if (b.display) return;
    if (race_has(r, race_unique)) {
        // For a unique race, max_alive at zero is read as dead.
        const bool dead = r.max_alive == 0;
        draw_text_attr(dead ? colour_light_dark : colour_white, dead ? "死亡" : "生存", row, 74);
    } else {
        char kills[16];
        format_into(kills, sizeof kills, "%5d", r.kills_all_lives);
        draw_text_attr(attr, kills, row, 73);
    }
}

// Shared by the heading and the rows so that the two stay in line.
int feature_index_column() { return big_tile_mode ? 62 : 64; }

void draw_feature_row(const browser& b, int row, int feature, bool current) {
    const feature_info& f = feature_info_array[feature];
    const uint8_t attr = row_attr(current);
    const char* name = info_string(feature_info_names, f.name);
    draw_text_attr(attr, name, row, b.group_width + 3);
    const int index_column = feature_index_column();
    if (b.state.visual) {
        char level[32];
        format_into(level, sizeof level, "(%s)", light_level_names[*b.light]);
        // The light level's name comes one blank after the feature name, so its column differs
        // from row to row.
        draw_text_attr(attr, level, row, b.group_width + 3 + static_cast<int>(std::strlen(name)) + 1);
        draw_hex_glyph(f.display_attr[*b.light], f.display_char[*b.light], row,
                       index_column - (wizard_mode || b.display ? 6 : 2), attr);
    }
    char number[16];
    format_into(number, sizeof number, "%d", feature);
    draw_text_attr(attr, number, row, index_column);
    // A big glyph fills two cells, so the marks between the glyphs shift: "(" 71, glyph 72, "/"
    // 74, glyph 75, against 73, 74, 75 and 76 with single cells. The closing bracket is at 77 in
    // both.
    const bool big = big_tile_mode;
    term_queue_big_cell(big ? 68 : 71, row, f.display_attr[0], f.display_char[0], 0, 0);
    draw_text_attr(attr, "(", row, big ? 71 : 73);
    term_queue_big_cell(big ? 72 : 74, row, f.display_attr[1], f.display_char[1], 0, 0);
    draw_text_attr(attr, "/", row, big ? 74 : 75);
    term_queue_big_cell(big ? 75 : 76, row, f.display_attr[2], f.display_char[2], 0, 0);
    draw_text_attr(attr, ")", row, 77);
}

void draw_entry_row(const browser& b, int row, int entry, bool current) {
    switch (b.kind) {
    case screen_objects: draw_object_row(b, row, entry, current); break;
    case screen_monsters: draw_race_row(b, row, entry, current); break;
    default: draw_feature_row(b, row, entry, current); break;
    }
}

void draw_frame(const browser& b) {
    const int g = b.group_width;
    // Clears everything, so the rows have to be drawn again afterwards. run_browser calls this at
    // the start and after a recall, not for each key.
    term_clear_screen();
    char title[64];
    switch (b.kind) {
    case screen_objects: format_into(title, sizeof title, "%s - アイテム", b.display ? "表示" : "知識"); break;
    case screen_monsters: format_into(title, sizeof title, "%s - モンスター", b.display ? "表示" : "知識"); break;
    default: format_into(title, sizeof title, "表示 - 地形"); break;
    }
    draw_text(title, 2, 0);
    if (b.browsing()) draw_text("グループ", 4, 0);
    draw_text("名前", 4, g + 3);
    const bool numbered = wizard_mode || b.display;
    switch (b.kind) {
    case screen_objects:
        if (numbered) draw_text("Idx", 4, 70);
        draw_text("文字", 4, 74);
        break;
    case screen_monsters:
        if (numbered) draw_text("Idx", 4, 62);
        draw_text("文字", 4, 67);
        if (!b.display) draw_text("殺害数", 4, 72);
        break;
    default:
        draw_text("Idx", 4, feature_index_column());
        draw_text(big_tile_mode ? "文字 ( l/ d)" : "文字 (l/d)", 4, big_tile_mode ? 66 : 68);
        break;
    }
    char rule[79];
    std::memset(rule, '=', 78);
    rule[78] = '\0';
    draw_text(rule, 5, 0);
    if (b.browsing())
        for (int row = list_row; row <= term_height() - 3; ++row) draw_text("|", row, g + 1);
}

void draw_prompt(const browser& b) {
    char prompt[256];
    const char* clip = clipboard_holds_glyph() ? ", 'c', 'p'でペースト" : ", 'c'でコピー";
    if (b.kind == screen_features) {
        format_into(prompt, sizeof prompt, "<方向>%s, 'd'で標準光源効果%s, ESC",
                    b.state.visual ? ", ENTERで決定, 'a'で対象明度変更" : ", 'v'でシンボル変更", clip);
    } else {
        const char* recall = "";
        if (!b.state.visual && !b.display)
            recall = b.kind == screen_objects ? ", 'r'で詳細を見る" : ", 'r'で思い出を見る";
        format_into(prompt, sizeof prompt, "<方向>%s%s%s, ESC", recall,
                    b.state.visual ? ", ENTERで決定" : ", 'v'でシンボル変更", clip);
    }
    draw_line(prompt, term_height() - 1, 0);
}

void draw_entries(const browser& b) {
    const int left = b.group_width + 3;
    // Eight lines are not list rows: six above and two below. On 24 lines that leaves 16 rows, 6
    // to 21.
    const int rows = term_height() - 8;
    for (int i = 0; i < rows; ++i) term_erase_cells(left, list_row + i, 255);
    // While a glyph is edited, only its own entry is shown and the palette takes the room of the
    // others.
    if (b.state.visual) {
        if (b.current_entry() >= 0) draw_entry_row(b, list_row, b.current_entry(), true);
        draw_glyph_palette(b.state, left);
        return;
    }
    for (int i = 0; i < rows && b.state.entry_top + i < b.entry_count(); ++i) {
        const int at = b.state.entry_top + i;
        draw_entry_row(b, list_row + i, b.list[at], at == b.state.entry);
    }
}

// Half a page at a time, never past either end.
void keep_entry_visible(browse_state* s, int count, int rows) {
    if (rows <= 0) return;
    // With 16 rows and 40 entries, moving from entry 15 to 16 takes the top from 0 to 8. The cap
    // of 40 - 16 = 24 keeps the last page full.
    const int half = std::max(1, rows / 2);
    while (s->entry < s->entry_top) s->entry_top = std::max(0, s->entry_top - half);
    while (s->entry >= s->entry_top + rows) {
        const int next = std::min(std::max(0, count - rows), s->entry_top + half);
        // Without this the loop would not end once the top has reached its cap and the entry still
        // lies below the page.
        if (next <= s->entry_top) break;
        s->entry_top = next;
    }
    if (s->entry >= s->entry_top + rows) s->entry_top = s->entry - rows + 1;
}

void collect_current_group(browser* b) {
    // Sized for the whole table so that no entry of a group is cut off, then shrunk to the number
    // found.
    b->list.assign(std::max(1, table_size(b->kind)), 0);
    // state.group is a position among the groups offered and must be turned into the group's own
    // number. With no groups offered, group 0 is tried.
    const int group = b->groups.empty() ? 0 : b->groups[b->state.group];
    const int count = collect(b->kind, group, b->list.data(), static_cast<int>(b->list.size()),
                              b->display ? collect_display_mode : 0);
    b->list.resize(count);
    b->list_group = b->state.group;
}

void track_entry(const browser& b) {
    const int entry = b.current_entry();
    if (b.display || entry < 0) return;
    if (b.kind == screen_objects) {
        player.recall_tracked_kind = static_cast<int16_t>(entry);
        player.window_flags |= window_object_recall;
    } else if (b.kind == screen_monsters) {
        player.recall_tracked_race = static_cast<int16_t>(entry);
        player.window_flags |= window_monster_recall;
    } else {
        return;
    }
    // Done now because the loop waits for a key next, and the recall windows should already show
    // the entry under the cursor.
    apply_pending_screen_work();
}

void place_browse_cursor(const browser& b) {
    if (b.state.visual) {
        uint8_t* attr;
        char* ch;
        if (b.current_entry() < 0) return;
        edited_glyph(b, b.current_entry(), &attr, &ch);
        // The cursor goes to the glyph's place in the palette: with 55 as the first character, 'A'
        // (65) is ten glyphs in, or 20 cells with big tiles.
        place_cursor(b.group_width + 3 + (static_cast<uint8_t>(*ch) - b.state.palette_char) * glyph_cells(),
                     palette_row + (*attr & 0x7f) - b.state.palette_attr);
    } else if (b.state.column == 1) {
        place_cursor(b.group_width + 3, list_row + b.state.entry - b.state.entry_top);
    } else {
        place_cursor(0, list_row + b.state.group - b.state.group_top);
    }
}

void recall_entry(const browser& b) {
    const int entry = b.current_entry();
    if (entry < 0) return;
    if (b.kind == screen_objects) {
        // A temporary object marked as known is described, so no object in the game is touched.
        object_record object{};
        init_object_from_kind(&object, entry);
        object.ident |= ident_known;
        if (!describe_object_fully(&object, false)) show_message("特に変わったところはないようだ。");
    } else if (entry > 0) {
        place_cursor(0, 1);
        write_race_lore(entry, false);
        write_race_lore_title(entry);
        wait_key();
    }
}

// The three light levels' glyphs of a feature.
struct feature_glyphs {
    uint8_t attr[3];
    char ch[3];
};

// visual_mode_key keeps the glyph of a single light level. The feature screen can change all three
// in one edit, so it needs this copy to undo them.
feature_glyphs glyphs_of_feature(int feature) {
    feature_glyphs g{};
    std::memcpy(g.attr, feature_info_array[feature].display_attr, 3);
    std::memcpy(g.ch, feature_info_array[feature].display_char, 3);
    return g;
}

void set_feature_glyphs(int feature, const feature_glyphs& g) {
    std::memcpy(feature_info_array[feature].display_attr, g.attr, 3);
    std::memcpy(feature_info_array[feature].display_char, g.ch, 3);
}

// The keys only the feature screen has; true when the key was one of them.
bool feature_key(browser* b, int key) {
    const int feature = b->current_entry();
    if (feature < 0) return false;
    feature_info& f = feature_info_array[feature];
    // Adding 2 modulo 3 steps back by one, so 'A' goes from level 0 to 2. The palette then moves
    // to the glyph of the new level.
    if (b->state.visual && (key == 'a' || key == 'A')) {
        *b->light = (*b->light + (key == 'a' ? 1 : 2)) % 3;
        palette_follows(&b->state, f.display_attr[*b->light], f.display_char[*b->light]);
        return true;
    }
    if (key == 'd' || key == 'D') {
        derive_lighting_glyphs(f.display_attr, f.display_char);
        // During an edit the change is not final yet: Enter reports it, and Escape puts the old
        // glyphs back.
        if (!b->state.visual) *b->changed = true;
        return true;
    }
    return false;
}

void run_browser(browser* b) {
    const int size = table_size(b->kind);
    // The lists and the palette need rows below the headers.
    if (!current_term || size == 0 || term_height() < 12) return;

    if (b->browsing()) {
        // Room for matches while testing which groups have entries. Collecting stops at the first
        // match, since only "none or some" matters here.
        std::vector<int16_t> probe(std::max(1, size));
        const int mode = collect_stop_at_first | (b->display ? collect_display_mode : 0);
        const int group_total =
            b->kind == screen_objects ? object_group_count : b->kind == screen_monsters ? race_group_count : 1;
        for (int g = 0; g < group_total; ++g) {
            // The unique races are offered even when none is known yet.
            const bool always = b->kind == screen_monsters && race_groups[g].symbols == nullptr;
            if (always || collect(b->kind, g, probe.data(), static_cast<int>(probe.size()), mode) > 0)
                b->groups.push_back(g);
        }
        for (int g : b->groups)
            b->group_width = std::max(b->group_width, static_cast<int>(std::strlen(group_name(b->kind, g))));
    } else {
        // A preset entry forms a list of its own with no groups beside it, and a 'v' passed in by
        // hand starts the edit before the first key is read.
        b->list.assign(1, static_cast<int16_t>(b->preset));
        b->state.column = 1;
        uint8_t* attr;
        char* ch;
        edited_glyph(*b, b->preset, &attr, &ch);
        visual_mode_key('v', attr, ch, &b->state, b->group_width + 3, b->changed);
    }
    feature_glyphs kept_feature{};
    // Needed here because the loop takes its copy only outside visual mode, and a preset entry is
    // already in it.
    if (b->kind == screen_features && !b->browsing()) kept_feature = glyphs_of_feature(b->preset);

    std::vector<const char*> names;
    for (int g : b->groups) names.push_back(group_name(b->kind, g));
    bool redraw = true;
    for (;;) {
        const int rows = term_height() - 8;
        if (redraw) {
            draw_frame(*b);
            redraw = false;
        }
        if (b->browsing()) {
            browse_state& s = b->state;
            // The order matters: the group is brought into view and drawn, then its entries are
            // collected, and only then is the entry's page chosen, since that needs the new count.
            if (s.group < s.group_top) s.group_top = s.group;
            if (s.group >= s.group_top + rows) s.group_top = s.group - rows + 1;
            draw_group_list(names.data(), static_cast<int>(names.size()), s, b->group_width);
            if (s.group != b->list_group) collect_current_group(b);
            keep_entry_visible(&s, b->entry_count(), rows);
        }
        draw_entries(*b);
        draw_prompt(*b);
        track_entry(*b);
        // Comes last because the drawing before it can leave the cursor elsewhere.
        place_browse_cursor(*b);

        const int key = wait_key();
        const int entry = b->current_entry();
        // Taken before the key is handled, because visual_mode_key clears the flag on Enter and
        // Escape.
        const bool was_visual = b->state.visual;
        if (b->kind == screen_features && entry >= 0) {
            // Taken anew for each key outside an edit, so during one it still holds the glyphs
            // from before 'v'.
            if (!was_visual) kept_feature = glyphs_of_feature(entry);
            // Feature keys come first, or the editor would swallow 'a' and 'd' during an edit.
            if (feature_key(b, key)) continue;
        }
        uint8_t* attr = nullptr;
        char* ch = nullptr;
        if (entry >= 0) edited_glyph(*b, entry, &attr, &ch);
        // The editor gets the key before the list does. Escape outside an edit is refused by it
        // and so reaches the test below that leaves the screen.
        if (attr && visual_mode_key(key, attr, ch, &b->state, b->group_width + 3, b->changed)) {
            if (b->kind == screen_features) {
                // This must follow visual_mode_key. If 'a' changed the light level, that call has
                // just written the glyph kept from the first level into the current one; restoring
                // all three levels undoes this too, along with what 'd' derived.
                if (was_visual && key == key_escape) set_feature_glyphs(entry, kept_feature);
                // visual_mode_key has just cleared the three-level clipboard, so it is filled
                // after that call.
                if (b->browsing() && (key == 'c' || key == 'C')) {
                    std::memcpy(feature_clipboard_attr, feature_info_array[entry].display_attr, 3);
                    std::memcpy(feature_clipboard_char, feature_info_array[entry].display_char, 3);
                }
                if (b->browsing() && (key == 'p' || key == 'P')) {
                    feature_info& f = feature_info_array[entry];
                    // visual_mode_key has pasted the single glyph at the current light level;
                    // levels 1 and 2 follow here. After a copy from an object or monster both are
                    // zero and nothing is written.
                    for (int level = 1; level < 3; ++level) {
                        const uint8_t a = feature_clipboard_attr[level];
                        const char c = feature_clipboard_char[level];
                        // Attribute 0 is a real value when it comes with a plain character below
                        // 128, so it is pasted then; without a character it means nothing was
                        // copied.
                        if (a || (c && static_cast<uint8_t>(c) < 128)) f.display_attr[level] = a;
                        if (c) f.display_char[level] = c;
                    }
                }
                // The next edit in the list starts at level 0 again. A preset edit keeps its
                // level, which browse_features hands back to the caller.
                if (was_visual && !b->state.visual && b->browsing()) *b->light = 0;
            }
            // A preset entry has no list to return to, so ending the edit ends the screen.
            if (!b->browsing() && (key == '\n' || key == '\r' || key == key_escape)) break;
            continue;
        }
        if (key == key_escape) break;
        if ((key == 'r' || key == 'R') && b->kind != screen_features) {
            if (!b->state.visual && !b->display) {
                recall_entry(*b);
                // The recall text has been written over the frame.
                redraw = true;
            }
            continue;
        }
        if (b->browsing())
            move_browse_cursor(&b->state, key, static_cast<int>(b->groups.size()), b->entry_count());
    }
}

// A preset entry outside its table opens nothing.
void open_browser(screen_kind kind, bool* changed, bool display_mode, int preset, int* light) {
    if (preset >= table_size(kind)) return;
    // Gives the code a place to write when the caller does not ask about changes.
    bool ignored = false;
    browser b;
    b.kind = kind;
    b.display = display_mode;
    b.preset = preset < 0 ? -1 : preset;
    b.changed = changed ? changed : &ignored;
    b.light = light;
    run_browser(&b);
}

} // namespace

int collect_object_kinds(int group, int16_t* list, int list_size, int mode) {
    if (group < 0 || group >= object_group_count || !kind_info_array || !list) return 0;
    const object_group& g = object_groups[group];
    int count = 0;
    for (int i = 0; i < kind_info_count && count < list_size; ++i) {
        const kind_info& k = kind_info_array[i];
        if (!k.name) continue;
        // The test for a second tval of 0 matters: without it, kinds whose tval is 0 would match
        // every group that has no second one.
        if (k.tval != g.tval && (g.second_tval == 0 || k.tval != g.second_tval)) continue;
        if (!(mode & collect_display_mode)) {
            // Outside display mode a player sees flavoured kinds that are already known. Wizard
            // mode lifts this, but not the next test, which drops kinds whose four allocation
            // chances add up to 0.
            if (!wizard_mode && (!k.flavour || !k.aware)) continue;
            if (k.alloc_chance[0] + k.alloc_chance[1] + k.alloc_chance[2] + k.alloc_chance[3] == 0) continue;
        }
        list[count++] = static_cast<int16_t>(i);
        if (mode & collect_stop_at_first) break;
    }
    return count;
}

int collect_monster_races(int group, int16_t* list, int list_size, int mode) {
    if (group < 0 || group >= race_group_count || !race_info_array || !list) return 0;
    const char* symbols = race_groups[group].symbols;
    int count = 0;
    for (int i = 0; i < race_info_count && count < list_size; ++i) {
        const race_info& r = race_info_array[i];
        if (!r.name) continue;
        if (!(mode & collect_display_mode) && !cheat_know && !r.seen_count) continue;
        // strchr also finds the closing zero of a string, so a race without a symbol would match
        // every symbol group if it were not ruled out first.
        if (symbols ? (!r.char_ || !std::strchr(symbols, r.char_)) : !race_has(r, race_unique)) continue;
        list[count++] = static_cast<int16_t>(i);
        if (mode & collect_stop_at_first) break;
    }
    std::stable_sort(list, list + count, [](int16_t a, int16_t b) {
        const race_info& ra = race_info_array[a];
        const race_info& rb = race_info_array[b];
        // Lower levels come first, ordinary races before unique ones at the same level, then table
        // order. At level 10, ordinary race 9 comes before unique race 5.
        if (ra.level != rb.level) return ra.level < rb.level;
        const bool ua = race_has(ra, race_unique), ub = race_has(rb, race_unique);
        if (ua != ub) return !ua;
        return a < b;
    });
    return count;
}

void draw_group_list(const char* const* names, int count, const browse_state& state, int width) {
    const int rows = term_height() - 8;
    for (int i = 0; i < rows; ++i) {
        // Rows past the last group are erased as well, which removes names left there by
        // scrolling. The width stops short of the dividing bar.
        term_erase_cells(0, list_row + i, width);
        const int at = state.group_top + i;
        if (at < count) draw_text_attr(row_attr(at == state.group), names[at], list_row + i, 0);
    }
}

void move_browse_cursor(browse_state* state, int key, int group_count, int entry_count) {
    // Space and '-' act as the keypad's 3 and 9, which page down and up. Other keys go through the
    // keymap, and those that give no direction are ignored.
    int d = key == ' ' ? 3 : key == '-' ? 9 : keymap_action_digit(static_cast<uint8_t>(key));
    if (d <= 0 || d > 9) return;
    const int dx = direction_dx[d], dy = direction_dy[d];
    const int h = term_height();
    const int old_group = state->group;
    // An empty list gives 0, not -1.
    auto clamp = [](int v, int count) { return std::max(0, std::min(v, count - 1)); };
    // The right-hand diagonals move by a page: on 24 lines, 15 groups or 16 entries. The left-hand
    // ones fall through to the last branch and move by one row.
    if (dx > 0 && dy != 0) {
        if (state->column == 0) state->group = clamp(state->group + dy * (h - 9), group_count);
        else state->entry = clamp(state->entry + dy * (h - 8), entry_count);
    } else if (dx != 0 && dy == 0) {
        state->column = std::max(0, std::min(1, state->column + dx));
    } else if (dy != 0) {
        if (state->column == 0) state->group = clamp(state->group + dy, group_count);
        else state->entry = clamp(state->entry + dy, entry_count);
    }
    // The entry belonged to the old group's list. At either end of the groups, where the group
    // does not change, the entry stays.
    if (state->group != old_group) state->entry = 0;
}

void draw_glyph_palette(const browse_state& state, int left) {
    const int width = palette_width(left);
    const int height = palette_height();
    const bool tiles = graphics_mode != 0;
    for (int y = 0; y < height; ++y) {
        const int row = palette_row + y;
        term_erase_cells(left, row, 255);
        const int a = state.palette_attr + y;
        // Rows stop at attribute 127, because the high bit is added per glyph below and is not a
        // row of its own.
        if (a >= 128) continue;
        for (int x = 0; x < width; ++x) {
            const int c = state.palette_char + x;
            // Positions without a drawable character stay blank: codes below 32, and those from
            // 128 up when no graphics mode is on.
            if (c < 32 || c > 255 || (c >= 128 && !tiles)) continue;
            // Characters from 128 up get the high attribute bit: row 2 with character 0x85 is
            // drawn with attribute 0x82.
            const uint8_t attr = static_cast<uint8_t>(a | (c >= 128 ? 0x80 : 0));
            term_queue_big_cell(left + x * glyph_cells(), row, attr, static_cast<char>(c), 0, 0);
        }
    }
}

// Returns true when the key has been used up, false when the caller may treat it as its own.
// changed is set when an edit is accepted or a paste is made outside one, not while an edit is
// still open.
bool visual_mode_key(int key, uint8_t* attr, char* ch, browse_state* state, int palette_left, bool* changed) {
    switch (key) {
    case 'v':
    case 'V':
        if (state->visual) return false;
        state->visual = true;
        // Kept before anything is altered, for Escape to put back.
        state->kept_attr = *attr;
        state->kept_char = *ch;
        palette_follows(state, *attr, *ch);
        return true;
    case '\n':
    case '\r':
        if (!state->visual) return false;
        state->visual = false;
        *changed = true;
        return true;
    case key_escape:
        if (!state->visual) return false;
        *attr = state->kept_attr;
        *ch = state->kept_char;
        state->visual = false;
        return true;
    case 'c':
    case 'C':
        glyph_clipboard_attr = *attr;
        glyph_clipboard_char = *ch;
        // Otherwise a later paste on a feature would mix this glyph with light levels from an
        // older copy.
        std::memset(feature_clipboard_attr, 0, 3);
        std::memset(feature_clipboard_char, 0, 3);
        return true;
    case 'p':
    case 'P':
        // The two halves are pasted separately, and an empty half leaves the old value. A zero
        // attribute is still pasted when the character is a plain one below 128.
        if (glyph_clipboard_attr || (glyph_clipboard_char && static_cast<uint8_t>(glyph_clipboard_char) < 128)) {
            *attr = glyph_clipboard_attr;
            palette_follows(state, *attr, *ch);
            if (!state->visual) *changed = true;
        }
        if (glyph_clipboard_char) {
            *ch = glyph_clipboard_char;
            palette_follows(state, *attr, *ch);
            if (!state->visual) *changed = true;
        }
        return true;
    default:
        break;
    }
    if (!state->visual) return false;
    const int d = keymap_action_digit(static_cast<uint8_t>(key));
    // During an edit, keys without a direction are swallowed so that the list behind does not
    // react to them.
    if (d <= 0 || d > 9) return true;
    // Up and down change the attribute, left and right the character, both stopping at their
    // limits. One step right from character 127 with attribute 5 gives 128 and sets the high bit,
    // so the attribute becomes 0x85.
    const int a = std::max(0, std::min(127, (*attr & 0x7f) + direction_dy[d]));
    const int c = std::max(0, std::min(255, static_cast<uint8_t>(*ch) + direction_dx[d]));
    *attr = static_cast<uint8_t>((*attr & 0x80) | a | (c >= 128 ? 0x80 : 0));
    *ch = static_cast<char>(c);
    const int width = palette_width(palette_left);
    const int height = palette_height();
    // Scrolls by one to keep about ten characters and four attributes visible around the glyph.
    // With first character 55, stepping from 65 to 64 lowers the limit to 54, so the palette
    // follows to 54. One step is enough because a key moves the glyph by at most one each way.
    if (state->palette_char > std::max(0, c - 10)) --state->palette_char;
    if (state->palette_char + width < std::min(255, c + 10)) ++state->palette_char;
    if (state->palette_attr > std::max(0, a - 4)) --state->palette_attr;
    if (state->palette_attr + height < std::min(127, a + 4)) ++state->palette_attr;
    return true;
}

void browse_object_kinds(bool* changed, bool display_mode, int preset_kind) {
    // Only features have light levels; this just gives the shared code something to point to.
    int light = 0;
    open_browser(screen_objects, changed, display_mode, preset_kind, &light);
}

void browse_monster_races(bool* changed, bool display_mode, int preset_race) {
    int light = 0;
    open_browser(screen_monsters, changed, display_mode, preset_race, &light);
}

void browse_features(bool* changed, bool display_mode, int preset_feature, int* light_level) {
    // A level outside 0 to 2 starts at 0, since it indexes arrays of three glyphs.
    int light = light_level && *light_level >= 0 && *light_level < 3 ? *light_level : 0;
    open_browser(screen_features, changed, display_mode, preset_feature, &light);
    if (light_level) *light_level = light;
}
