/*
 * Brings the game from a bare terminal to loaded data tables, in a fixed order: the news text, the
 * score file, the maxima from misc.txt, a table of initialisers, then the preference files. Each
 * stage writes a progress note or draws on the terminal and leaves a mark in the start-up trace.
 * There is no partial start: a missing news file, a score file that can't be made or an
 * initialiser returning non-zero ends the program with a message.
 */
#include "data/startup.h"

#include <fcntl.h>

#include <cstdio>

#include "data/buildings.h"
#include "data/info_init.h"
#include "data/level_arrays.h"
#include "data/map_file.h"
#include "data/pref_file.h"
#include "data/quests.h"
#include "data/towns.h"
#include "foundation/colour_codes.h"
#include "foundation/files.h"
#include "foundation/format.h"
#include "foundation/paths.h"
#include "foundation/start_trace.h"
#include "foundation/term.h"
#include "world/wilderness.h"

namespace {

struct start_up_step {
    const char* note;
    int (*routine)();
    const char* fatal;
    const char* trace; // the step's name in the start-up trace
};

// Run from top to bottom, and the order matters: the towns row looks up kinds by tval and sval, so
// the k_info row has to come before it. A routine returns 0 for success.
constexpr start_up_step start_up_steps[] = {
    {"[データの初期化中... (地形)]", init_feature_info, "地形初期化不能", "f_info"},
    {"[データの初期化中... (アイテム)]", init_object_kind_info, "アイテム初期化不能", "k_info"},
    {"[データの初期化中... (伝説のアイテム)]", init_artifact_info, "伝説のアイテム初期化不能", "a_info"},
    {"[データの初期化中... (名のあるアイテム)]", init_ego_info, "名のあるアイテム初期化不能", "e_info"},
    {"[データの初期化中... (モンスター)]", init_monster_race_info, "モンスター初期化不能", "r_info"},
    {"[データの初期化中... (魔法)]", init_class_magic_info, "魔法初期化不能", "m_info"},
    {"[配列を初期化しています... (荒野)]", allocate_wilderness_map, "荒野を初期化できません", "wilderness"},
    {"[配列を初期化しています... (街)]", init_towns_and_stores, "街を初期化できません", "towns"},
    {"[配列を初期化しています... (建物)]", reset_buildings, "建物を初期化できません", "buildings"},
    {"[配列を初期化しています... (クエスト)]", init_quests, "クエストを初期化できません", "quests"},
    {"[データの初期化中... (その他)]", init_other_arrays, "その他のデータ初期化不能", "other arrays"},
    {"[データの初期化中... (アロケーション)]", init_allocation_tables, "アロケーション・スタッフ初期化不能", "allocation tables"},
};

// The news file's lines from the top row, as many as the terminal has rows.
void show_news(const char* path) {
    // This open only tests access. Failure here quits, while a failure of the stream opened below
    // merely leaves the screen without news.
    int fd = open_file_fd(path, O_RDONLY);
    if (fd < 0) quit_lib_missing(format_shared("'%s'ファイルにアクセスできません!", path_for_display(path).text));
    close_fd(fd);

    if (current_term) term_clear_screen();
    FILE* file = open_file_stream(path);
    if (file) {
        char line[1024];
        for (int row = 0; read_text_line(file, line, sizeof line) != text_line_end; ++row) {
            if (current_term && current_term->width > 0 && row < current_term->height) {
                term_put_string_at(0, row, -1, colour_white, line);
            }
        }
        std::fclose(file);
    }
    if (current_term) term_refresh();
}

// The score code opens the file itself later; here it only has to exist.
void make_score_file(const char* path) {
    int fd = open_file_fd(path, O_RDONLY);
    // O_EXCL makes the call fail on a file that exists but couldn't be read, so existing scores
    // are never replaced by a new file.
    if (fd < 0) fd = open_file_fd(path, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0) quit_lib_missing(format_shared("'%s'ファイルを作成できません!", path_for_display(path).text));
    close_fd(fd);
}

}  // namespace

void show_init_note(const char* text) {
    if (!current_term) return;
    term_erase_cells(0, 23, 255);
    if (current_term->width > 20 && current_term->height > 23) {
        term_put_string_at(20, 23, -1, colour_white, text);
    }
    term_refresh();
}

void quit_lib_missing(const char* message) {
    log_message(message);
    log_message("'lib'ディレクトリが存在しないか壊れているようです。");
    log_message("ひょっとするとアーカイブが正しく解凍されていないのかもしれません。");
    log_message("該当する'README'ファイルを読んで確認してみて下さい。");
    quit_with_message("致命的なエラー。");
}

void init_game_data() {
    char path[1024];
    join_path(path, sizeof path, file_dir, "news_j.txt");
    show_news(path);
    note_start_step("news");

    join_path(path, sizeof path, apex_dir, "scores.raw");
    make_score_file(path);

    // A missing misc.txt leaves every maximum 0.
    show_init_note("[変数を初期化しています...(その他)");
    // Has to precede the steps below, because tables are sized from the maxima;
    // init_towns_and_stores, for one, allocates town_count records.
    process_map_file("misc.txt", 0, 0, 0, 0);
    note_start_step("misc.txt");

    for (const start_up_step& step : start_up_steps) {
        show_init_note(step.note);
        if (step.routine() != 0) quit_with_message(step.fatal);
        note_start_step(step.trace);
    }

    show_init_note("[ユーザー設定ファイルを初期化しています...]");
    // The name goes through %s twice below, which must not be given a null pointer.
    const char* system = system_name ? system_name : "";
    load_pref_file_pref_then_user("pref.prf");
    load_pref_file_pref_then_user("user.prf");
    format_into(path, sizeof path, "pref-%s.prf", system);
    load_pref_file_pref_then_user(path);
    format_into(path, sizeof path, "user-%s.prf", system);
    load_pref_file_pref_then_user(path);
    note_start_step("preference files");

    show_init_note("[初期化終了]");
}
