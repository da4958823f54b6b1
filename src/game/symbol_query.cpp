/*
 * Turns a typed key into a list of monster races and lets the player page through their recall.
 * Both entry points go through choose_races, which reads the key, builds the heading and filters
 * the race table, then through sort_races, so that the browse loops can start at the highest
 * sorted entry and move with step_browse. identify_symbol_command keeps to races already seen
 * unless cheat_know is set, while query_monster_symbol raises cheat_know for its duration and
 * remembers the key and position of the last full recall for its next call.
 */
#include "game/symbol_query.h"

#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/colour_codes.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/sjis.h"
#include "foundation/term.h"
#include "game/callback_sort.h"
#include "monsters/race_flags.h"
#include "monsters/race_lore.h"
#include "player/pending_work.h"
#include "player/player_record.h"

// The null must stay last, because the lookup stops there and not at symbol_text_count. A new
// entry needs symbol_text_count raised with it.
const char* const symbol_descriptions[symbol_text_count + 1] = {
    " :暗闇",
    "!:薬, オイル",
    "\":アミュレット, 頸飾り",
    "#:壁(隠しドア)/植物/気体/暗い穴",
    "$:財宝(金か宝石)",
    "%:鉱脈(溶岩か石英)",
    "&:箱",
    "':開いたドア",
    "(:軟らかい防具",
    "):盾",
    "*:財宝を含んだ鉱脈または球形の怪物",
    "+:閉じたドア",
    ",:食べ物, おばけキノコ",
    "-:ワンド, ロッド",
    ".:床",
    "/:竿状武器(アックス/パイク/等)",
    "1:雑貨屋の入口",
    "2:防具屋の入口",
    "3:武器専門店の入口",
    "4:寺院の入口",
    "5:錬金術の店の入口",
    "6:魔法の店の入口",
    "7:ブラックマーケットの入口",
    "8:我が家の入口",
    "9:美術商の入口",
    "::岩石",
    ";:結界の紋章/爆発のルーン",
    "<:上り階段",
    "=:指輪",
    ">:下り階段",
    "?:巻物",
    "@:プレイヤー",
    "A:天使",
    "B:鳥",
    "C:犬",
    "D:古代ドラゴン/ワイアーム",
    "E:エレメンタル",
    "F:トンボ",
    "G:ゴースト",
    "H:雑種",
    "I:昆虫",
    "J:ヘビ",
    "K:キラー・ビートル",
    "L:リッチ",
    "M:多首の爬虫類",
    "O:オーガ",
    "P:巨大人間型生物",
    "Q:モルブラ(脈打つ肉塊)",
    "R:爬虫類/両生類",
    "S:蜘蛛/サソリ/ダニ",
    "T:トロル",
    "U:上級デーモン",
    "V:バンパイア",
    "W:ワイト/レイス/等",
    "X:ゾーン/ゼルン/等",
    "Y:イエティ",
    "Z:ハウンド",
    "[:堅いアーマー",
    "\\:鈍器(メイス/ムチ/等)",
    "]:種々の防具",
    "^:トラップ",
    "_:スタッフ",
    "`:人形，彫像",
    "a:アリ",
    "b:コウモリ",
    "c:ムカデ",
    "d:ドラゴン",
    "e:フローティング・アイ",
    "f:ネコ",
    "g:ゴーレム",
    "h:フェンレット/エルフ/ドワーフ",
    "i:ベトベト",
    "j:ゼリー",
    "k:コボルド",
    "l:水棲生物",
    "m:モルド",
    "n:ナーガ",
    "o:オーク",
    "p:人間",
    "q:四足獣",
    "r:ネズミ",
    "s:スケルトン",
    "t:町の人",
    "u:下級デーモン",
    "v:ボルテックス",
    "w:イモムシ/大群",
    "y:ヨブル",
    "z:ゾンビ/ミイラ",
    "{:飛び道具の弾(矢/弾)",
    "|:刀剣類(ソード/ダガー/等)",
    "}:飛び道具(弓/クロスボウ/スリング)",
    "~:水/溶岩流 (種々のアイテム)",
    nullptr,
};

namespace {

// What the service remembers between queries.
char service_last_key = 0;
// An index into the sorted list, meaningful only together with service_last_key.
int service_last_position = 0;

// The text starts at offset 2, past the symbol and its colon, so every entry must open with
// exactly those two bytes. The result points into the table; null when no entry has the key.
const char* description_of(char key) {
    for (int i = 0; symbol_descriptions[i]; ++i)
        if (symbol_descriptions[i][0] == key) return symbol_descriptions[i] + 2;
    return nullptr;
}

// ASCII letters lowered; a Shift_JIS pair is left whole.
void lower_ascii(char* text) {
    // The second byte of a Shift_JIS pair can have the value of an ASCII capital, so changing it
    // alone would turn the pair into another character. Pairs are therefore stepped over as a
    // unit.
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p) {
        if ((*p >= 129 && *p <= 159) || (*p >= 224 && *p <= 252)) {
            // A lead byte directly before the terminator ends the walk; stepping over its missing
            // partner would carry p past the end of the text.
            if (!p[1]) break;
            ++p;
        } else if (*p >= 'A' && *p <= 'Z') {
            *p = static_cast<unsigned char>(*p - 'A' + 'a');
        }
    }
}

void write_top_line(const char* text) {
    if (!current_term) return;
    // The row is cleared first, so that a shorter text leaves no tail of the longer one before it.
    term_erase_cells(0, 0, 255);
    term_put_string_at(0, 0, -1, colour_white, text);
}

void write_text_at(int column, int row, const char* text) {
    if (current_term) term_put_string_at(column, row, -1, colour_white, text);
}

// An empty race list with cancelled false means that a key was given but nothing matched; the
// callers handle the two cases separately.
struct race_choice {
    bool cancelled = false;
    char key = 0;
    char heading[160] = "";
    std::vector<int16_t> races;
};

// Reads the key and collects the races it names; every race when any_race.
race_choice choose_races(const char* prompt, bool any_race, bool final_period) {
    race_choice c;
    char key = 0;
    if (!prompt_key(prompt, &key) || key == 27) {
        c.cancelled = true;
        return c;
    }
    c.key = key;
    bool all = false, uniques = false, others = false, by_name = false;
    char name[81] = "";
    // Control keys arrive as the letter's place in the alphabet: ^A is 1, ^N is 14 and ^U is 21.
    if (key == 1) {
        all = true;
        format_into(c.heading, sizeof c.heading, "%s", "全モンスターのリスト");
    } else if (key == 21) {
        all = uniques = true;
        format_into(c.heading, sizeof c.heading, "%s", "ユニーク・モンスターのリスト");
    } else if (key == 14) {
        all = others = true;
        format_into(c.heading, sizeof c.heading, "%s", "ユニーク外モンスターのリスト");
    } else if (key == '\r' || key == '\n') {
        by_name = true;
        // A cancelled name prompt becomes an empty name, which the loop below lets match nothing,
        // so the result is an empty list and not a cancelled choice.
        if (!prompt_text("名前(英語の場合小文字で可)", name, 70)) name[0] = 0;
        format_into(c.heading, sizeof c.heading, "名前:%sにマッチ", name);
    } else if (const char* d = description_of(key)) {
        format_into(c.heading, sizeof c.heading, final_period ? "%c - %s." : "%c - %s", key, d);
    } else {
        format_into(c.heading, sizeof c.heading, "%c - %s", key, "無効な文字");
    }
    // Lowered only after the heading was built, so the heading shows the name as it was typed.
    lower_ascii(name);
    // Entry 0 is passed over, so index 0 never enters the list.
    for (int i = 1; i < race_info_count; ++i) {
        const race_info& race = race_info_array[i];
        // Without any_race or cheat_know, a race with a zero seen_count stays hidden whichever way
        // it was asked for.
        if (!any_race && !cheat_know && !race.seen_count) continue;
        const bool unique = race_has(race, race_unique);
        if (uniques && !unique) continue;
        if (others && unique) continue;
        if (by_name) {
            if (!name[0]) continue;
            char english[81] = "";
            if (race.english_name) format_into(english, sizeof english, "%s", race_info_names + race.english_name);
            lower_ascii(english);
            // Either name may match. Only the English one is lowered, in a local copy, so the
            // shared name table stays unchanged.
            if (!sjis_find_substring(english, name) && !sjis_find_substring(race_info_names + race.name, name))
                continue;
        } else if (!all && race.display_char != key) {
            continue;
        }
        c.races.push_back(static_cast<int16_t>(i));
    }
    return c;
}

// The hooks are shared globals and are set anew before each sort. The last argument is the index
// of the final element, not the count.
void sort_races(std::vector<int16_t>& races, int mode) {
    if (races.size() < 2) return;
    sort_compare_hook = compare_race_indices;
    sort_swap_hook = swap_race_indices;
    sort_with_callbacks(races.data(), &mode, 0, static_cast<int>(races.size()) - 1);
}

void track_race(int race) {
    player.recall_tracked_race = static_cast<int16_t>(race);
    player.window_flags |= window_monster_recall;
    // Applied at once, so that the recall window follows the race before the caller waits for a
    // key.
    apply_pending_screen_work();
}

// The next position of a browse: '-' forward, other keys back; -1 when the
// end is passed without expand_list.
int step_browse(int position, int count, uint8_t key) {
    // With 5 races and position 4, '-' wraps to 0 under expand_list and otherwise gives -1, which
    // ends the caller's loop. Another key at position 0 likewise gives 4 or -1.
    if (key == '-') {
        if (++position < count) return position;
        return expand_list ? 0 : -1;
    }
    if (--position >= 0) return position;
    return expand_list ? count - 1 : -1;
}

} // namespace

// Each higher mode puts a more significant key in front: 1 compares exp, 2 level, 3
// kills_all_lives, 4 kills_this_life, and ties fall through to the next lower key, finally to the
// race index. The order is ascending, so in mode 2 a level 20 race lies after a level 10 one and a
// browse from the end shows it first.
bool compare_race_indices(const void* indices, const void* mode, int a, int b) {
    const int16_t* who = static_cast<const int16_t*>(indices);
    const int m = *static_cast<const int*>(mode);
    const int16_t w1 = who[a], w2 = who[b];
    const race_info& r1 = race_info_array[w1];
    const race_info& r2 = race_info_array[w2];
    if (m >= 4 && r1.kills_this_life != r2.kills_this_life) return r1.kills_this_life < r2.kills_this_life;
    if (m >= 3 && r1.kills_all_lives != r2.kills_all_lives) return r1.kills_all_lives < r2.kills_all_lives;
    if (m >= 2 && r1.level != r2.level) return r1.level < r2.level;
    if (m >= 1 && r1.exp != r2.exp) return r1.exp < r2.exp;
    return w1 <= w2;
}

void swap_race_indices(void* indices, void*, int a, int b) {
    int16_t* who = static_cast<int16_t*>(indices);
    const int16_t t = who[a];
    who[a] = who[b];
    who[b] = t;
}

void identify_symbol_command() {
    race_choice c = choose_races("知りたい文字を入力して下さい(記号 or ^A全,^Uユ,^N非ユ,^M名前): ", false, false);
    if (c.cancelled) return;
    write_top_line(c.heading);
    if (c.races.empty()) return;
    if (current_term && current_term->width > 36)
        write_text_at(36, 0, "思い出を見ますか? (k:殺害順/y/n): ");
    const uint8_t answer = wait_key();
    // Writing the heading again wipes the question from the row before the browse or the return.
    write_top_line(c.heading);
    sort_races(c.races, 2);
    // The list is already sorted by level; 'k' sorts it again with the kill counts in front.
    if (answer == 'k') sort_races(c.races, 4);
    if (answer != 'k' && answer != 'y') return;

    const int count = static_cast<int>(c.races.size());
    int position = count - 1;
    while (position >= 0) {
        const int race = c.races[position];
        track_race(race);
        uint8_t key = 0;
        for (;;) {
            write_race_lore_title(race);
            if (current_term) term_add_string(-1, colour_white, " ['r'思い出, ESC]");
            key = wait_key();
            if (key != 'r') break;
            // The screen is saved around the full recall, so that popping it brings back what lay
            // beneath.
            push_screen();
            if (current_term) term_erase_cells(0, 1, 255);
            if (current_term) term_erase_cells(0, 1, 255);
            write_race_lore(race, false);
            write_race_lore_title(race);
            if (current_term) term_add_string(-1, colour_white, " ['r'思い出, ESC]");
            key = wait_key();
            pop_screen();
            // A second 'r' closes the recall and returns to the title line of the same race;
            // another key falls through to drive the browse.
            if (key != 'r') break;
        }
        if (key == 27) break;
        position = step_browse(position, count, key);
    }
    write_top_line(c.heading);
}

bool query_monster_symbol() {
    push_screen();
    // Every path below, a cancelled prompt included, runs down to the restore at the end; an early
    // return would leave cheat_know on and the screen pushed.
    const uint8_t kept_cheat_know = cheat_know;
    cheat_know = 1;
    bool recalled = false;
    race_choice c = choose_races("モンスターの文字を入力して下さい(記号 or ^A全,^Uユ,^N非ユ,^M名前):", true, true);
    if (!c.cancelled) {
        write_text_at(10, 16, c.heading);
        sort_races(c.races, 2);
        const int count = static_cast<int>(c.races.size());
        // The same key reopens at the race last recalled. The range check matters because the list
        // can differ in length, for instance after another name was typed.
        int position = (c.key == service_last_key && service_last_position >= 0 && service_last_position < count)
                           ? service_last_position
                           : count - 1;
        while (position >= 0 && count > 0) {
            const int race = c.races[position];
            track_race(race);
            write_race_lore_title(race);
            if (current_term) term_add_string(-1, colour_white, " ['r'思い出, ' 'で続行, ESC]");
            uint8_t key = wait_key();
            if (key == 'r') {
                race_info& info = race_info_array[race];
                // Both counters are put back after the recall is written, so showing a race here
                // leaves its recorded kills and sightings as they were.
                const int16_t kills = info.kills_all_lives;
                const int16_t seen = info.seen_count;
                if (current_term) term_erase_cells(0, 1, 255);
                write_race_lore(race, true);
                info.kills_all_lives = kills;
                info.seen_count = seen;
                service_last_key = c.key;
                service_last_position = position;
                recalled = true;
                key = wait_key();
                // One full recall ends the query, whichever key follows it.
                break;
            }
            if (key == 27) break;
            position = step_browse(position, count, key);
        }
    }
    cheat_know = kept_cheat_know;
    pop_screen();
    return recalled;
}
