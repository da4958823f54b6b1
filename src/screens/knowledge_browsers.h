// The browse screens of object kinds, monster races and terrain features: a
// list of groups on the left, the entries of the current group on the right
// with their glyphs, and a visual-edit mode, the symbol editor, in which a
// new glyph is picked from a palette of every attribute and character.
#pragma once
#include <cstdint>

// Each sets *changed when a glyph was changed. display_mode shows every
// entry, not only the known ones; a preset entry (not -1) opens the symbol
// editor on that entry alone.
void browse_object_kinds(bool* changed, bool display_mode, int preset_kind);
void browse_monster_races(bool* changed, bool display_mode, int preset_race);
// The light level 0..2 of the preset feature comes in and goes out.
void browse_features(bool* changed, bool display_mode, int preset_feature, int* light_level);

// The glyph clipboard, kept until the program ends: one attribute and
// character (0: empty), and the three light levels' pairs of a feature.
extern uint8_t glyph_clipboard_attr;
extern char glyph_clipboard_char;
extern uint8_t feature_clipboard_attr[3];
extern char feature_clipboard_char[3];

// What one use of a browse screen keeps between keys.
struct browse_state {
    int column;        // 0 the group list, 1 the entry list
    int group, group_top;
    int entry, entry_top;
    bool visual;       // the symbol editor is on
    int palette_attr;  // the palette's top attribute
    int palette_char;  // and its left character
    uint8_t kept_attr; // the glyph as it was when visual mode began
    char kept_char;
};

// Collector mode bits: stop at the first entry (the group has one), and
// take every entry rather than the known ones.
constexpr int collect_stop_at_first = 1;
constexpr int collect_display_mode = 2;
// The kinds (index order) and the races (by level, ordinary before unique,
// then index) of group number group into list, at most list_size; the count.
int collect_object_kinds(int group, int16_t* list, int list_size, int mode);
int collect_monster_races(int group, int16_t* list, int list_size, int mode);

// Group names from row 6, as many as fit, from state's top group; the
// current one highlighted.
void draw_group_list(const char* const* names, int count, const browse_state& state, int width);
// A browsing key: pages, column changes and single steps, clamped to the
// groups and to entry_count entries.
void move_browse_cursor(browse_state* state, int key, int group_count, int entry_count);
// The palette of every glyph from row 7 and column left, scrolled to state.
void draw_glyph_palette(const browse_state& state, int left);
// Offers a key to the symbol editor of the glyph (attr, ch): true when taken.
// The palette follows the glyph; *changed is set when a change stands.
bool visual_mode_key(int key, uint8_t* attr, char* ch, browse_state* state, int palette_left, bool* changed);
