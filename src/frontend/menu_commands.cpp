/*
 * Builds the main window's menu bar from one flat table and carries out what is chosen there. When
 * a menu opens, update_menu_state sets the grey and ticked items from the live flags and window
 * records; a chosen id goes to handle_menu_command, which either acts at once or hands the id,
 * less its block's base, to a per-window helper. The handlers test the game's state again
 * themselves, because an enabled item can still be refused. Display changes wait for a moment when
 * the game reads a command key, then queue a key ahead of the others. Starting a session runs it
 * inside the menu handler.
 */
#include "frontend/menu_commands.h"

#include <cstdio>
#include <initializer_list>

#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/paths.h"
#include "foundation/shared_flags.h"
#include "foundation/sjis.h"
#include "foundation/term.h"
#include "frontend/game_windows.h"
#include "frontend/movie_files.h"
#include "frontend/program_start.h"
#include "frontend/sound.h"
#include "frontend/tiles.h"
#include "game/game_state.h"
#include "game/play_session.h"
#include "persist/character_save.h"
#include "persist/save_state.h"
#include "persist/score_file.h"
#include "platform/file_dialog.h"
#include "platform/font_dialog.h"
#include "platform/menu.h"
#include "platform/process_priority.h"
#include "screens/screen_dump.h"
#include "world/field_of_view.h"
#include "world/light_areas.h"

// Here the flag flips once set_low_process_priority has returned true, so the menu's tick follows
// the priority in force and not the one last asked for.
uint8_t low_priority = 0;

namespace {

// Opens a submenu that runs to its matching end entry. It has no command of its own, hence id 0.
constexpr menu_item_spec S(const char* caption) { return {menu_item_submenu, 0, caption}; }
constexpr menu_item_spec C(int id, const char* caption) { return {menu_item_command, id, caption}; }
// A check item differs from a command in its kind alone; its tick is set by update_menu_state, not
// by the table.
constexpr menu_item_spec T(int id, const char* caption) { return {menu_item_check, id, caption}; }
constexpr menu_item_spec line = {menu_item_separator, 0, nullptr};
// Closes the innermost open S, so each S in the table needs one. The bar itself has no closing
// entry, as attach_main_menu passes the table's length.
constexpr menu_item_spec end = {menu_item_end, 0, nullptr};

// The menu bar, in the order it shows.
constexpr menu_item_spec main_menu_items[] = {
    S("ファイル(&F)"),
        C(menu_new, "新規(&N)"),
        C(menu_open, "開く(&O)..."),
        line,
        C(menu_save, "保存(&S)"),
        line,
        C(menu_scores, "スコア(&C)"),
        C(menu_movie, "ムービー(&M)"),
        line,
        C(menu_exit, "終了(&X)"),
    end,
    S("ウィンドウ(&W)"),
        S("表示(&V)"),
            T(200, "メインウィンドウ"), T(201, "Term-1"), T(202, "Term-2"), T(203, "Term-3"),
            T(204, "Term-4"), T(205, "Term-5"), T(206, "Term-6"), T(207, "Term-7"),
        end,
        S("フォント(&F)"),
            C(210, "メインウィンドウ..."), C(211, "Term-1..."), C(212, "Term-2..."), C(213, "Term-3..."),
            C(214, "Term-4..."), C(215, "Term-5..."), C(216, "Term-6..."), C(217, "Term-7..."),
        end,
        S("前面に固定(&P)"),
            T(221, "Term-1"), T(222, "Term-2"), T(223, "Term-3"), T(224, "Term-4"),
            T(225, "Term-5"), T(226, "Term-6"), T(227, "Term-7"),
        end,
        line,
        S("タイルの幅を広げる"),
            C(240, "メインウィンドウ"), C(241, "Term-1"), C(242, "Term-2"), C(243, "Term-3"),
            C(244, "Term-4"), C(245, "Term-5"), C(246, "Term-6"), C(247, "Term-7"),
        end,
        S("タイルの幅を縮める"),
            C(250, "メインウィンドウ"), C(251, "Term-1"), C(252, "Term-2"), C(253, "Term-3"),
            C(254, "Term-4"), C(255, "Term-5"), C(256, "Term-6"), C(257, "Term-7"),
        end,
        S("タイルの高さを広げる"),
            C(260, "メインウィンドウ"), C(261, "Term-1"), C(262, "Term-2"), C(263, "Term-3"),
            C(264, "Term-4"), C(265, "Term-5"), C(266, "Term-6"), C(267, "Term-7"),
        end,
        S("タイルの高さを縮める"),
            C(270, "メインウィンドウ"), C(271, "Term-1"), C(272, "Term-2"), C(273, "Term-3"),
            C(274, "Term-4"), C(275, "Term-5"), C(276, "Term-6"), C(277, "Term-7"),
        end,
    end,
    S("オプション(&O)"),
        S("グラフィックス(&G)"),
            T(menu_tiles_none, "なし(&N)"),
            T(menu_tiles_8x8, "8x8 タイル(&O)"),
            T(menu_tiles_16x16, "16x16 タイル(&A)"),
            T(menu_tiles_24x24, "24x24 タイル(&W)"),
            line,
            T(menu_big_tiles, "タイルを2倍幅で表示"),
        end,
        T(menu_sound, "効果音(&S)"),
        line,
        T(menu_wallpaper, "壁紙を使う(&B)"),
        C(menu_choose_wallpaper, "壁紙を選択(&O)..."),
        C(menu_save_html, "画面をHTMLで保存(&H)..."),
        line,
        C(menu_map, "地図(&M)"),
        T(menu_low_priority, "Low Priority"),
        T(menu_screen_saver, "スクリーンセーバー"),
    end,
    S("ヘルプ(&H)"),
        C(menu_help_general, "一般(&G)"),
        C(menu_help_spoilers, "スポイラー(&S)"),
    end,
};

// The first three are passed to may_start_session by New, Open and the movie command, so that each
// names what was refused.
constexpr const char* refuse_at_play_new = "プレイ中は新しいゲームを始めることができません！";
constexpr const char* refuse_at_play_open = "プレイ中はゲームをロードすることができません！";
constexpr const char* refuse_at_play_movie = "プレイ中はムービーをロードすることができません！";
constexpr const char* refuse_initialising = "まだ初期化中です...";
constexpr const char* refuse_key_wait_save = "キー入力待ちのときにセーブすることは出来ません。";
constexpr const char* refuse_now = "You may not do that right now.";

// The looser test: either flag will do. Saving and help use it, while changes to tiles, sound and
// wallpaper need at_key_wait, which accepts awaiting_command_key alone.
bool at_command_prompt() { return awaiting_command_key || awaiting_command; }
bool at_key_wait() { return awaiting_command_key != 0; }

// Looked up on each call and not kept, since the window is null before creation and after
// shutdown.
platform_window* main_platform_window() { return front_end_windows[0].window; }

// Neither this nor tick checks for a null window; update_menu_state returns before calling them
// when there is none.
void enable(int id, bool on) { menu_item_set_enabled(main_platform_window(), id, on); }
void tick(int id, bool on) { menu_item_set_checked(main_platform_window(), id, on); }


// A key put before every queued key, so that it is read next.
void push_front(char key) {
    term_record* old = current_term;
    // Each terminal has its own key queue, so the main one is made current for the push and the
    // earlier one is put back afterwards. With no main terminal the key goes to whichever is
    // current, and with none at all it is dropped.
    if (window_terms[0]) term_make_current(window_terms[0]);
    if (current_term) term_push_key_front(key);
    if (old && old != current_term) term_make_current(old);
}

// New and Open before a session can start; false after a refusal.
bool may_start_session(const char* refusal_in_play) {
    // Tested before game_started, so a command during start-up gets the initialising message
    // whatever the other flag says.
    if (!initialisation_done) {
        log_message(refuse_initialising);
        return false;
    }
    if (game_started) {
        log_message(refusal_in_play);
        return false;
    }
    return true;
}

// Runs a whole session on the chosen file: the call returns after the session has ended and
// quit_hook, if set, has been called.
void open_save_file() {
    if (!may_start_session(refuse_at_play_open)) return;
    // The dialog fills a local buffer, so cancelling, or stopping at require_save_file, leaves
    // savefile_path as it was.
    char path[1024];
    file_dialog_spec spec{nullptr, "Save Files (*.)", "*", save_dir, nullptr};
    if (!file_dialog_open(main_platform_window(), spec, path, sizeof path)) return;
    require_save_file(path);
    // The desktop's bytes, copied as they are (both buffers hold 1024).
    std::snprintf(savefile_path, savefile_path_size, "%s", path);
    // Set before the session runs, so that a New or Open chosen while it is running is refused by
    // may_start_session. The flush then drops keys typed before the session, which it would
    // otherwise read as its first input.
    game_started = 1;
    term_flush_keys();
    run_game_session(0);
    if (quit_hook) quit_hook(nullptr);
}

void play_movie_file() {
    if (!may_start_session(refuse_at_play_movie)) return;
    file_dialog_spec spec{nullptr, "Dravund Movie Files (*.dvm)", "*.dvm", user_dir, nullptr};
    // Unlike Open, the dialog writes straight into savefile_path, which is also what
    // open_movie_for_playback is given. A movie that cannot be opened ends the command before any
    // session starts.
    if (!file_dialog_open(main_platform_window(), spec, savefile_path, savefile_path_size)) return;
    if (!open_movie_for_playback(savefile_path)) return;
    run_game_session(0);
    if (quit_hook) quit_hook(nullptr);
}

// The index runs from 1 to 7; the main window never gets here, because handle_menu_command answers
// its id with a refusal.
void toggle_sub_window(int i) {
    front_end_window* fe = &front_end_windows[i];
    if (!fe->window) return;
    if (!fe->visible) {
        fe->visible = 1;
        // window_terms holds a terminal only while its window is shown. It is filled before the
        // window appears and emptied before it is hidden, so code that goes through that array
        // finds null for a hidden window.
        window_terms[i] = &fe->terminal;
        window_show(fe->window, window_show_normal);
        show_window_contents(fe);
    } else {
        fe->visible = 0;
        // Hiding also gives up the topmost state, so a window shown again later starts as an
        // ordinary one and its menu tick is clear.
        fe->keep_on_top = 0;
        window_set_keep_above(fe->window, false);
        window_terms[i] = nullptr;
        window_show(fe->window, window_show_hidden);
    }
}

void choose_window_font(front_end_window* fe) {
    if (!fe->window) return;
    // The dialog edits a copy, so cancelling leaves font_spec untouched.
    font_description d = fe->font_spec;
    if (!font_dialog_choose(main_platform_window(), &d)) return;
    // Forced whatever was picked: the terminals draw Shift_JIS text in a grid of equal cells,
    // which needs that character set and a fixed pitch.
    d.charset = font_charset_shift_jis;
    d.pitch = font_pitch_fixed;
    fe->font_spec = d;
    create_window_font(fe);
    // The cells go back to the new font's own size, so earlier widening or narrowing from the menu
    // is lost. This must precede compute_window_size, which works out the outer size from the
    // cells.
    fe->cell_width = fe->font_cell_width;
    fe->cell_height = fe->font_cell_height;
    compute_window_size(fe);
    apply_window_size(fe);
}

void toggle_keep_on_top(front_end_window* fe) {
    if (!fe->window) return;
    // A hidden window cannot be pinned: it takes the other branch, which clears the flag and puts
    // it behind the main window.
    if (!fe->keep_on_top && fe->visible) {
        fe->keep_on_top = 1;
        window_set_keep_above(fe->window, true);
    } else {
        fe->keep_on_top = 0;
        window_set_keep_above(fe->window, false);
        place_behind_main(fe, main_platform_window());
    }
}

// Changes the cell, not the font or the number of rows and columns, so the window grows or shrinks
// around the same grid.
void change_cell_size(front_end_window* fe, int dw, int dh) {
    if (!fe->window) return;
    // Never below one pixel: a width of 1 with dw -1 gives 0 and is stored as 1, while 8 with dw 1
    // becomes 9.
    fe->cell_width = fe->cell_width + dw < 1 ? 1 : fe->cell_width + dw;
    fe->cell_height = fe->cell_height + dh < 1 ? 1 : fe->cell_height + dh;
    compute_window_size(fe);
    apply_window_size(fe);
}

// Called after big_tile_pending changes, with the columns and rows the record already has. It
// leaves the main terminal current, unlike push_front, which restores the earlier one.
void resize_main_terminal() {
    front_end_window& main = front_end_windows[0];
    if (!window_terms[0]) return;
    term_make_current(window_terms[0]);
    term_change_size(main.columns, main.rows);
}

void choose_tiles(uint8_t wanted) {
    if (!at_key_wait()) {
        log_message(refuse_now);
        return;
    }
    // Choosing the set already wanted does nothing, so no redraw key is queued.
    if (graphics_wanted == wanted) return;
    graphics_wanted = wanted;
    // The 24x24 tiles are drawn two cells wide.
    if (wanted == 3 && !big_tile_pending) {
        // Turned on here but not turned off again by a later choice: going from 24x24 to 8x8 keeps
        // double width until its own menu item is used. The resize comes before react_to_settings
        // applies the set.
        big_tile_pending = 1;
        resize_main_terminal();
    }
    react_to_settings();
    push_front(0x12);
}

void change_sound_or_wallpaper(int id) {
    if (id == menu_sound) {
        sound_wanted = !sound_wanted;
    } else if (id == menu_wallpaper) {
        wallpaper_setting = !wallpaper_setting;
        load_wallpaper();
    } else {
        file_dialog_spec spec{"壁紙を選んでね。", "Bitmap Files (*.bmp)", "*.bmp", nullptr, nullptr};
        // Cancelling skips the load and leaves wallpaper_setting alone, but the steps after the
        // branches still run. A chosen file also switches the wallpaper on.
        if (file_dialog_open(main_platform_window(), spec, wallpaper_path, sizeof wallpaper_path)) {
            wallpaper_setting = 1;
            load_wallpaper();
        }
    }
    react_to_settings();
    push_front(0x12);
    // The margins too, which the game's redraw does not reach.
    if (id != menu_sound && main_platform_window()) window_invalidate(main_platform_window());
}

// The dialog asked before replacing a file; the writer reports nothing.
void save_screen_as_html() {
    char path[1024];
    file_dialog_spec spec{"HTMLでスクリーンダンプを保存", "HTML Files (*.html)", "*.html", user_dir, "html"};
    if (!file_dialog_save(main_platform_window(), spec, path, sizeof path)) return;
    write_screen_html(path, 0);
}

} // namespace

void attach_main_menu(platform_window* w) {
    menu_handlers h{};
    // The handlers hold no state, so the context pointer is ignored. Refreshing at each opening
    // means that code changing a flag need not touch the menu.
    h.opening = [](void*) { update_menu_state(); };
    h.command = [](void*, int id) { handle_menu_command(id); };
    menu_bar_attach(w, main_menu_items, int(sizeof main_menu_items / sizeof main_menu_items[0]), h);
}

void update_menu_state() {
    if (!main_platform_window()) return;
    // Goes by game_under_way, whereas the handlers refuse on game_started or unfinished
    // initialisation, so an enabled New or Open may still answer with a message.
    enable(menu_new, !game_under_way);
    enable(menu_open, !game_under_way);
    enable(menu_save, game_under_way);
    enable(menu_scores, true);
    enable(menu_movie, true);
    enable(menu_exit, true);

    for (int i = 0; i < front_end_window_count; i++) {
        const front_end_window& fe = front_end_windows[i];
        bool shown = fe.visible != 0;
        enable(menu_view_first + i, true);
        tick(menu_view_first + i, shown);
        enable(menu_font_first + i, shown);
        // The main window has no item in this block, whose ids in the table start at Term-1.
        if (i > 0) {
            enable(menu_keep_on_top_first + i, shown);
            tick(menu_keep_on_top_first + i, fe.keep_on_top != 0);
        }
        enable(menu_wider_first + i, shown);
        enable(menu_narrower_first + i, shown);
        enable(menu_taller_first + i, shown);
        enable(menu_shorter_first + i, shown);
    }

    tick(menu_tiles_none, graphics_wanted == 0);
    tick(menu_tiles_8x8, graphics_wanted == 1);
    tick(menu_tiles_16x16, graphics_wanted == 2);
    tick(menu_tiles_24x24, graphics_wanted == 3);
    tick(menu_big_tiles, big_tile_pending != 0);
    tick(menu_sound, sound_wanted != 0);
    tick(menu_wallpaper, wallpaper_setting != 0);
    tick(menu_low_priority, low_priority != 0);
    for (int id : {menu_tiles_none, menu_tiles_8x8, menu_tiles_16x16, menu_tiles_24x24, menu_big_tiles,
                   menu_sound, menu_wallpaper, menu_choose_wallpaper, menu_save_html, menu_low_priority})
        enable(id, true);
    // Stays grey, and its case in handle_menu_command does nothing.
    enable(menu_screen_saver, false);
    // Depends on graphics_mode, the set in force, and not on graphics_wanted, which the ticks
    // show.
    enable(menu_map, graphics_mode != 0);
    enable(menu_help_general, game_started != 0);
    enable(menu_help_spoilers, true);
}

// Single commands are settled in the switch; the per-window blocks fall through to the range tests
// at the end.
void handle_menu_command(int id) {
    switch (id) {
    case menu_new:
        if (!may_start_session(refuse_at_play_new)) return;
        // Follows the same steps as Open, but the session gets 1 where Open and movies pass 0.
        game_started = 1;
        term_flush_keys();
        run_game_session(1);
        if (quit_hook) quit_hook(nullptr);
        return;
    case menu_open:
        open_save_file();
        return;
    case menu_save:
        if (!game_started || !game_under_way) {
            log_message("今、セーブすることは出来ません。");
            return;
        }
        if (!at_command_prompt()) {
            log_message(refuse_key_wait_save);
            return;
        }
        message_on_top_line = 0;
        redraw_light_grids();
        clear_view_and_redraw();
        clear_monster_lit_marks();
        save_game_command(false);
        return;
    case menu_scores:
        show_score_menu(game_started && game_under_way);
        return;
    case menu_map:
        show_level_map();
        return;
    case menu_save_html:
        save_screen_as_html();
        return;
    case menu_movie:
        play_movie_file();
        return;
    case menu_exit:
        handle_close_request();
        return;
    case menu_view_first:
        log_message("メインウィンドウは非表示にできません！");
        return;
    case menu_tiles_none:
        if (!at_key_wait()) {
            log_message(refuse_now);
            return;
        }
        // Like choose_tiles, but without the double-width step, so big_tile_pending is left alone.
        if (graphics_wanted != 0) {
            graphics_wanted = 0;
            react_to_settings();
            push_front(0x12);
        }
        return;
    case menu_tiles_8x8:
        choose_tiles(1);
        return;
    case menu_tiles_16x16:
        choose_tiles(2);
        return;
    case menu_tiles_24x24:
        choose_tiles(3);
        return;
    case menu_big_tiles:
        if (!at_key_wait()) {
            log_message(refuse_now);
            return;
        }
        big_tile_pending = !big_tile_pending;
        resize_main_terminal();
        // This command queues no key, so the repaint is asked for directly.
        if (main_platform_window()) window_invalidate(main_platform_window());
        return;
    case menu_sound:
    case menu_wallpaper:
    case menu_choose_wallpaper:
        if (!at_key_wait()) {
            log_message(refuse_now);
            return;
        }
        change_sound_or_wallpaper(id);
        return;
    case menu_low_priority:
        if (set_low_process_priority(!low_priority))
            low_priority = !low_priority;
        else
            log_message("優先度を変えることができませんでした。");
        return;
    case menu_screen_saver:
        return;
    case menu_help_general:
        if (!game_started) return;
        // The prompt matters only while a game is under way; once game_started is set, help is let
        // through before that.
        if (game_under_way && !at_command_prompt()) {
            log_message("キー入力待ちのときにヘルプを参照出来ません。");
            return;
        }
        // The game's help command, read as if typed.
        if (current_term) term_push_key('?');
        return;
    case menu_help_spoilers:
        log_message("デバッグモードでスポイラファイルを作成できます。");
        return;
    default:
        break;
    }

    // The table's literal ids must agree with these bases, since the window index is the
    // difference: with a base of 240, id 243 gives 3, Term-3. The view and keep-on-top tests
    // exclude the base itself, which stands for the main window; the font and cell-size tests
    // include it.
    if (id > menu_view_first && id < menu_view_first + front_end_window_count) {
        toggle_sub_window(id - menu_view_first);
    } else if (id >= menu_font_first && id < menu_font_first + front_end_window_count) {
        choose_window_font(&front_end_windows[id - menu_font_first]);
    } else if (id > menu_keep_on_top_first && id < menu_keep_on_top_first + front_end_window_count) {
        toggle_keep_on_top(&front_end_windows[id - menu_keep_on_top_first]);
    } else if (id >= menu_wider_first && id < menu_wider_first + front_end_window_count) {
        change_cell_size(&front_end_windows[id - menu_wider_first], 1, 0);
    } else if (id >= menu_narrower_first && id < menu_narrower_first + front_end_window_count) {
        change_cell_size(&front_end_windows[id - menu_narrower_first], -1, 0);
    } else if (id >= menu_taller_first && id < menu_taller_first + front_end_window_count) {
        change_cell_size(&front_end_windows[id - menu_taller_first], 0, 1);
    } else if (id >= menu_shorter_first && id < menu_shorter_first + front_end_window_count) {
        change_cell_size(&front_end_windows[id - menu_shorter_first], 0, -1);
    }
}
