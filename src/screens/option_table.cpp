/*
 * Ties each option's byte variable to a row holding its default, menu page, saved bit and
 * preference name, and keeps the packed words in step with those variables. init_option_words must
 * run first, because it fills option_masks and puts the defaults into option_words. After that, a
 * preference name goes through find_option_by_name to a row, and set_option_value writes that
 * row's variable and its bit together. Code that assigns a variable directly leaves option_words
 * stale until the bit is written too. The walks over option_table stop at the row whose variable
 * is null.
 */
#include "screens/option_table.h"

#include <cstring>

#include "foundation/options.h"

// A row's position and its saved bit are independent: reordering rows changes only the order of
// walks, while changing word or bit changes how already saved words are read. No two rows may
// share a word and bit, or setting one option would also flip the other's saved state. For
// example, ring_bell has word 0, bit 14, so it owns 0x4000 in option_words[0]. Words 3 and 4 hold
// no option at present. Rows with page 0 still have a bit and can be found by name. A new row
// needs option_table_rows raised, since surplus initialisers do not compile.
const option_entry option_table[option_table_rows + 1] = {
    {&rogue_like_commands, 1, 1, 0, 0, "rogue_like_commands", "ローグ風キー配置を使用する"},
    {&quick_messages, 1, 1, 0, 1, "quick_messages", "クイック・メッセージを使用する"},
    {&auto_more, 0, 1, 2, 4, "auto_more", "キー待ちしないで連続でメッセージを表示する"},
    {&confirm_store, 1, 1, 1, 0, "confirm_store", "店での売買時に確認をする"},
    {&command_menu, 1, 1, 2, 5, "command_menu", "メニューによるコマンド選択を有効にする"},
    {&always_pickup, 0, 1, 0, 5, "always_pickup", "常にアイテムを拾う"},
    {&carry_query_flag, 0, 1, 0, 3, "carry_query_flag", "アイテムを拾う前に確認する"},
    {&use_old_target, 0, 1, 0, 4, "use_old_target", "常に以前のターゲットを指定する"},
    {&auto_destroy, 1, 1, 5, 3, "auto_destroy", "「無価値」なアイテムを破壊する時確認しない"},
    {&confirm_stairs, 1, 1, 5, 5, "confirm_stairs", "別の階に行く時確認する"},
    {&easy_open, 1, 1, 5, 7, "easy_open", "自動的にドアを開ける"},
    {&easy_floor, 1, 1, 5, 9, "easy_floor", "床上の複数アイテムを一覧にする"},
    {&use_command, 0, 1, 5, 10, "use_command", "「使う(a)」コマンドを有効にする"},
    {&allow_debug_opts, 0, 1, 2, 13, "allow_debug_opts", "デバッグ/詐欺オプションを許可する"},
    {&over_exert, 0, 1, 2, 6, "over_exert", "MPが足りなくても魔法に挑戦する"},
    {&numpad_as_cursorkey, 1, 1, 2, 31, "numpad_as_cursorkey", "エディタ内でテンキーをカーソルキーとして使う"},
    {&depth_in_feet, 0, 2, 0, 7, "depth_in_feet", "ダンジョンの深さをフィートで表示する"},
    {&show_choices, 1, 2, 0, 12, "show_choices", "持ち物/装備ウィンドウに選択アイテム表示"},
    {&player_symbols, 0, 2, 1, 13, "player_symbols", "プレイヤーを特別な記号で表示する"},
    {&skip_mutations, 0, 2, 5, 0, "skip_mutations", "'C'コマンドで突然変異を表示しない"},
    {&plain_descriptions, 1, 2, 5, 1, "plain_descriptions", "アイテムの記述を簡略にする"},
    {&center_player, 0, 2, 5, 11, "center_player", "常にプレイヤーを中心に置く(*遅い*)"},
    {&view_yellow_lite, 1, 2, 1, 28, "view_yellow_lite", "明かりの範囲を特別な色で表示する"},
    {&view_bright_lite, 1, 2, 1, 29, "view_bright_lite", "視界の範囲を特別な色で表示する"},
    {&view_granite_lite, 1, 2, 1, 30, "view_granite_lite", "壁を特別な色で表示する(重い)"},
    {&view_special_lite, 1, 2, 1, 31, "view_special_lite", "床を特別な色で表示する(重い)"},
    {&new_ascii_graphics, 1, 2, 2, 8, "new_ascii_graphics", "地形の明暗をはっきりと表示する"},
    {&display_path, 1, 2, 2, 7, "display_path", "魔法や矢の軌道を表示する"},
    {&always_show_list, 1, 2, 2, 9, "always_show_list", "選択時には常に一覧を表示する"},
    {&abbrev_extra, 1, 2, 5, 14, "abbrev_extra", "アイテムに追加耐性/能力の略称を刻む"},
    {&abbrev_all, 0, 2, 5, 15, "abbrev_all", "アイテムに全ての耐性/能力の略称を刻む"},
    {&exp_need, 0, 2, 5, 13, "exp_need", "次のレベルに必要な経験値を表示する"},
    {&auto_scum, 0, 3, 1, 1, "auto_scum", "階の雰囲気自動選り好み"},
    {&stack_force_notes, 1, 3, 0, 8, "stack_force_notes", "異なる銘のアイテムをまとめる"},
    {&stack_force_costs, 1, 3, 0, 9, "stack_force_costs", "異なる割引表示のアイテムをまとめる"},
    {&expand_look, 1, 3, 1, 4, "expand_look", "「回りを調べる」コマンドを拡張する"},
    {&expand_list, 1, 3, 1, 5, "expand_list", "「一覧」コマンドを拡張する"},
    {&view_perma_grids, 1, 3, 1, 6, "view_perma_grids", "明るい場所はそのままにする"},
    {&view_torch_grids, 0, 3, 1, 7, "view_torch_grids", "明かりで照らした場所はそのままにする"},
    {&view_unsafe_grids, 1, 3, 2, 10, "view_unsafe_grids", "トラップ感知済みでない場所を表示する"},
    {&dungeon_align, 1, 3, 1, 8, "dungeon_align", "ダンジョン生成時に部屋をそろえる"},
    {&dungeon_stair, 1, 3, 1, 9, "dungeon_stair", "階段をつなげてダンジョンを生成する"},
    {&last_words, 1, 3, 0, 28, "last_words", "キャラクターが死んだ時遺言をのこす"},
    {&speak_unique, 1, 3, 0, 29, "speak_unique", "店主やユニークモンスターがしゃべる"},
    {&ignore_unview, 0, 3, 2, 16, "ignore_unview", "視界外のモンスターの行動を表示しない"},
    {&find_ignore_stairs, 0, 4, 0, 16, "find_ignore_stairs", "階段は通過する"},
    {&find_ignore_doors, 1, 4, 0, 17, "find_ignore_doors", "ドアは通過する"},
    {&find_ignore_trees, 1, 4, 2, 15, "find_ignore_trees", "木は通過する"},
    {&find_cut, 0, 4, 0, 18, "find_cut", "既知の曲り角は通過する"},
    {&find_examine, 1, 4, 0, 19, "find_examine", "曲り角かもしれない場合通過する"},
    {&disturb_move, 0, 4, 0, 20, "disturb_move", "どこのモンスターが動いても行動を中止する"},
    {&disturb_near, 1, 4, 0, 21, "disturb_near", "視界内モンスターが動いたら行動を中止する"},
    {&disturb_pets, 0, 4, 5, 6, "disturb_pets", "視界にいるペットが動いたら行動を中止する"},
    {&disturb_panel, 1, 4, 0, 22, "disturb_panel", "画面スクロール時に行動を中止する"},
    {&disturb_state, 1, 4, 0, 23, "disturb_state", "自分のステータス変化時に行動を中止する"},
    {&disturb_minor, 1, 4, 0, 24, "disturb_minor", "些細なことが起きても行動を中止する"},
    {&disturb_other, 1, 4, 0, 25, "disturb_other", "様々なことが起きたら行動を中止する"},
    {&ring_bell, 0, 4, 0, 14, "ring_bell", "ビープ音を鳴らす(エラー時など)"},
    {&alert_hitpoint, 0, 4, 0, 26, "alert_hitpoint", "低ヒットポイントの警告時にビープを鳴らす"},
    {&disturb_trap_detect, 1, 4, 2, 11, "disturb_trap_detect", "トラップ感知範囲外に出る直前に行動を中止する"},
    {&alert_trap_detect, 1, 4, 2, 12, "alert_trap_detect", "トラップ感知範囲外に出る直前に警告する"},
    {&use_color, 1, 5, 0, 15, "use_color", "可能ならカラーで表示（遅い）"},
    {&view_reduce_lite, 0, 5, 1, 16, "view_reduce_lite", "走っているときは明かりの半径を減少する"},
    {&view_reduce_view, 0, 5, 1, 17, "view_reduce_view", "街では視野を狭くする"},
    {&avoid_abort, 0, 5, 1, 18, "avoid_abort", "連続コマンドはキー入力で中断しない"},
    {&flush_failure, 1, 5, 1, 20, "flush_failure", "様々なミス発生時に入力をクリアする"},
    {&flush_disturb, 0, 5, 1, 21, "flush_disturb", "障害発生時に入力をクリアする"},
    {&fresh_before, 1, 5, 1, 23, "fresh_before", "コマンド前に画面を再描画する"},
    {&fresh_after, 0, 5, 1, 24, "fresh_after", "コマンド後に画面を再描画する"},
    {&fresh_message, 0, 5, 1, 25, "fresh_message", "メッセージの後に画面を再描画する"},
    {&compress_savefile, 1, 5, 1, 26, "compress_savefile", "セーブ・ファイル中のメッセージを圧縮する"},
    {&hilite_player, 1, 5, 1, 27, "hilite_player", "プレイヤーにカーソルを合わせる"},
    {&ironman_shops, 0, 6, 6, 2, "ironman_shops", "（鉄人用）店を使用しない"},
    {&ironman_downward, 0, 6, 6, 4, "ironman_downward", "（鉄人用）帰還と上り階段なし"},
    {&ironman_autoscum, 0, 6, 6, 5, "ironman_autoscum", "（鉄人用）常に階の雰囲気を自動選り好みする"},
    {&ironman_nightmare, 0, 6, 6, 18, "ironman_nightmare", "（鉄人用）悪夢モード(これは全く不条理です！)"},
    {&terrain_streams, 1, 6, 6, 9, "terrain_streams", "川や森などをダンジョンに生成"},
    {&preserve_mode, 1, 6, 6, 14, "preserve_mode", "保存モード使用"},
    {&autoroller, 1, 6, 6, 15, "autoroller", "オートローラー使用"},
    {&delay_autoroll, 0, 6, 6, 17, "delay_autoroll", "オートローラーにウェイトを入れる"},
    {&destroy_items, 1, 7, 7, 0, "destroy_items", "簡易自動破壊を使用する"},
    {&destroy_feeling, 0, 7, 7, 4, "destroy_feeling", "簡易鑑定したとき簡易自動破壊を適用する"},
    {&destroy_identify, 0, 7, 7, 5, "destroy_identify", "鑑定したとき簡易自動破壊を適用する"},
    {&leave_worth, 1, 7, 7, 1, "leave_worth", "価値のあるアイテムは壊さない"},
    {&leave_equip, 0, 7, 7, 2, "leave_equip", "武器/防具は壊さない"},
    {&leave_chest, 1, 7, 7, 3, "leave_chest", "開封されていない箱は壊さない"},
    {&flow_by_sound, 1, 8, 1, 10, "flow_by_sound", "モンスターは現在の位置を追跡する(超重い)"},
    {&flow_by_smell, 1, 8, 1, 11, "flow_by_smell", "モンスターは最近の位置を追跡する(超重い)"},
    {&smart_learn, 0, 8, 1, 14, "smart_learn", "モンスターは失敗を学習する"},
    {&smart_cheat, 0, 8, 1, 15, "smart_cheat", "モンスターはプレイヤーの弱みを突く"},
    {&stupid_monsters, 0, 8, 5, 2, "stupid_monsters", "モンスターが間抜けな行動をとる"},
    {&dump_abilities, 1, 9, 7, 30, "dump_abilities", "銘のあるアイテムの能力をダンプに出力する"},
    {&dump_messages, 0, 9, 7, 31, "dump_messages", "メッセージログをダンプに出力する"},
    {&take_notes, 0, 9, 7, 28, "take_notes", "プレイ状況をファイルに記録する"},
    {&auto_notes, 1, 9, 7, 27, "auto_notes", "重要な出来事を記録する"},
    {&record_artifact, 1, 9, 7, 26, "record_artifact", "アーティファクトの入手を記録する"},
    {&record_randart, 1, 9, 7, 25, "record_randart", "ランダムアーティファクトの入手を記録する"},
    {&record_unique, 1, 9, 7, 24, "record_unique", "ユニークモンスターを倒したとき記録する"},
    {&record_quest, 1, 9, 7, 23, "record_quest", "クエストを達成したとき記録する"},
    {&prompt_hitpoint, 1, 10, 2, 17, "prompt_hitpoint", "低ヒットポイント時にクイックメッセージを無視する"},
    {&stop_more, 0, 10, 2, 14, "stop_more", "ダメージを受けた時にキー待ちを強制する"},
    {&show_inven_graph, 1, 0, 2, 0, "show_inven_graph", "持ち物をグラフィクス表示する"},
    {&show_equip_graph, 1, 0, 2, 1, "show_equip_graph", "装備をグラフィクス表示する"},
    {&show_store_graph, 1, 0, 2, 2, "show_store_graph", "店の品物をグラフィクス表示する"},
    {&show_details, 1, 0, 0, 13, "show_details", "モンスターの思い出を詳しく表示する"},
    {&small_levels, 1, 0, 0, 30, "small_levels", "非常に小さいフロアの生成を可能にする"},
    {&always_small_levels, 1, 0, 2, 3, "always_small_levels", "常に非常に小さいフロアを生成する"},
    {&empty_levels, 0, 0, 0, 31, "empty_levels", "空っぽの「アリーナ」レベルの生成を可能にする"},
    {&ironman_small_levels, 0, 0, 6, 3, "ironman_small_levels", "（鉄人用）常に非常に小さいフロアを生成"},
    {&ironman_empty_levels, 0, 0, 6, 8, "ironman_empty_levels", "（鉄人用）常に空っぽのアリーナレベルを生成"},
    {&munchkin_death, 0, 0, 6, 11, "munchkin_death", "（いんちき）死んだ時セーブするか確認する"},
    {&ironman_rooms, 0, 0, 6, 12, "ironman_rooms", "（鉄人用）常に普通でない部屋を生成する"},
    {&ironman_velnokar, 1, 0, 6, 19, "ironman_velnokar", "（鉄人用）様々なアビューズを使えなくする(未完成)"},
    {nullptr, 0, 0, 0, 0, nullptr, nullptr},
};

// Here word is not an index into option_words but the no-score value shifted down by 8, so
// cheat_live's 0x20 stands for 0x2000. These rows must not be given to set_option_value:
// cheat_xtra's 0x08 would already index past the eight words, and cheat_peek's 0x01 with bit 0
// would change the bit of confirm_store.
const option_entry cheat_option_table[6 + 1] = {
    {&cheat_peek, 0, 255, 0x01, 0, "cheat_peek", "アイテムの生成をのぞき見る"},
    {&cheat_hear, 0, 255, 0x02, 0, "cheat_hear", "モンスターの生成をのぞき見る"},
    {&cheat_room, 0, 255, 0x04, 0, "cheat_room", "ダンジョンの生成をのぞき見る"},
    {&cheat_xtra, 0, 255, 0x08, 0, "cheat_xtra", "その他の事をのぞき見る"},
    {&cheat_know, 0, 255, 0x10, 0, "cheat_know", "完全なモンスターの思い出を知る"},
    {&cheat_live, 0, 255, 0x20, 0, "cheat_live", "死を回避することを可能にする"},
    {nullptr, 0, 0, 0, 0, nullptr, nullptr},
};

// Both rows carry word 0 and bit 0 merely as filler. That position belongs to rogue_like_commands,
// so these options have to be changed through their variables and not through set_option_value.
const option_entry autosave_option_table[2 + 1] = {
    {&autosave_l, 0, 255, 0, 0, "autosave_l", "新しい階に入る度に自動セーブする"},
    {&autosave_t, 0, 255, 0, 0, "autosave_t", "一定ターン毎に自動セーブする"},
    {nullptr, 0, 0, 0, 0, nullptr, nullptr},
};

// Static storage starts these words at zero, and bits that no row owns stay untouched by the
// functions here. The variables are what the options really are at run time; a word loaded from
// elsewhere has no effect on them until its bits are copied out.
uint32_t option_words[option_word_count];
// Tells a bit that belongs to an option from an unused one, which option_words cannot do, since a
// clear bit there may also mean an option that is off.
uint32_t option_masks[option_word_count];

// Compares row by row with the exact, case-sensitive name and returns a pointer into the constant
// table, so the caller never frees it. Cheat and autosave names give null, because their tables
// are not searched. An empty name matches no row and gives null as well.
const option_entry* find_option_by_name(const char* name) {
    if (!name) return nullptr;
    // The variable is tested before the name is used, because the ending row's name is null and
    // strcmp must not receive it.
    for (const option_entry* row = option_table; row->variable; ++row) {
        if (std::strcmp(row->name, name) == 0) return row;
    }
    return nullptr;
}

// Any row of option_table will do, whatever its page. Setting the same value twice changes nothing
// further.
void set_option_value(const option_entry* option, bool on) {
    // A failed find_option_by_name can be passed straight in and is ignored, as is the ending row,
    // which has no variable to write.
    if (!option || !option->variable) return;
    *option->variable = on ? 1 : 0;
    // The constant is unsigned so that bit 31 can be shifted into place: numpad_as_cursorkey, at
    // word 2, bit 31, gives 0x80000000. A bit of 32 or more would be undefined, so rows must stay
    // within 0..31.
    uint32_t bit = 1u << option->bit;
    if (on) {
        option_words[option->word] |= bit;
    } else {
        // Clearing with the complement leaves the other options in the word alone. With
        // quick_messages (bit 1) turned off, a word of 0x4003 becomes 0x4001.
        option_words[option->word] &= ~bit;
    }
}

// Writes only the packed words, never the variables, so each variable's own initial value has to
// agree with its row's default_value or the two start out of step. Calling it again later would
// put every option's bit back to its default while the variables kept the player's choices.
void init_option_words() {
    for (const option_entry* row = option_table; row->variable; ++row) {
        uint32_t bit = 1u << row->bit;
        // Masks are only added to, so a repeated call yields the same result.
        option_masks[row->word] |= bit;
        if (row->default_value) {
            option_words[row->word] |= bit;
        } else {
            // Clearing explicitly, and not relying on the zeroed start, makes the result right
            // even when the word already held a set bit for this option.
            option_words[row->word] &= ~bit;
        }
    }
}
