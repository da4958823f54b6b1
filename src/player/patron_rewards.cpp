/*
 * Gives the character a random boon from a patron god. patron_reward tests and sets the guard,
 * finds the row through player_patron_row, draws one of its five codes, speaks the matching text
 * and hands the code to carry_out_reward. The code ties three places together: the rows of
 * patron_table, the index into patron_reward_texts and the cases of the switch must agree. Gifts
 * made here are built in local records and dropped at the player's grid, not put in the pack.
 */
#include "player/patron_rewards.h"

#include "effects/detection.h"
#include "effects/effect_types.h"
#include "effects/mass_effects.h"
#include "effects/object_spells.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/random.h"
#include "objects/object_kinds.h"
#include "objects/object_magic.h"
#include "objects/object_placement.h"
#include "objects/object_record.h"
#include "objects/random_artifacts.h"
#include "persist/play_record.h"
#include "player/experience.h"
#include "player/hit_points.h"
#include "player/player_record.h"
#include "player/player_stats.h"
#include "player/timed_states.h"
#include "screens/debug_wish.h"
#include "world/level_state.h"
#include "world/map_reveal.h"

// The row number is the value of player.patron, which the bonus pass also switches on, so rows
// must keep their places. A code listed more than once is drawn more often: {1, 1, 1, 1, 16} gives
// the blessing four times in five and the wish once in five.
const patron_row patron_table[patron_count] = {
    {"アスタル", stat_wis, {3, 8, 8, 8, 9}},
    {"ミロウ", stat_str, {2, 11, 8, 8, 7}},
    {"タルゴ", stat_str, {2, 6, 6, 6, 6}},
    {"カイレ", stat_dex, {3, 3, 5, 7, 9}},
    {"ケルドス", stat_con, {4, 13, 8, 9, 6}},
    {"ユリス", stat_int, {1, 1, 1, 1, 16}},
    {"ブロンガス", stat_str, {2, 15, 8, 8, 9}},
    {"セレスタ", stat_int, {5, 17, 17, 7, 9}},
    {"フェリアナ", stat_wis, {11, 8, 8, 10, 6}},
    {"リュミナ", stat_int, {11, 12, 8, 8, 7}},
    {"ソレナ", stat_con, {4, 10, 10, 8, 6}},
    {"シルヴェ", stat_chr, {1, 8, 10, 14, 18}},
    {"ルシェル", stat_con, {4, 8, 8, 8, 10}},
    {"ピレア", stat_dex, {3, 3, 10, 9, 18}},
};

namespace {
constexpr const char* rings_out = "%sの声が響き渡った:";
constexpr const char* whispers = "%sの声がささやいた:";
constexpr const char* small_gift = "「我がささやかなる賜物を受けとるがよい！」";
} // namespace

// Indexed by reward code, in step with the cases of carry_out_reward. Each voice line holds one
// %s, for the patron's name, the one argument patron_reward passes with it. Code 0 has a text but
// no case, so being ignored is just a message and a note.
const patron_reward_text patron_reward_texts[patron_reward_code_count] = {
    {"%sはあなたを無視した。", nullptr, "無視してもらった。"},
    {rings_out, "「汝に祝福あれ。」", "祝福された。"},
    {rings_out, "「汝に勇気を与えよう。」", "勇気をもらった。"},
    {rings_out, "「汝に素早さを与えよう。」", "動きが速くなった。"},
    {whispers, "「汝の身体を癒さん。」", "身体が癒された"},
    {whispers, "「汝に光あれ。」", "階の情報を手に入れた。"},
    {rings_out, "「我が与えし物を賢明に使うべし。」", "高級品のアイテムを手に入れた。"},
    {rings_out, "「下僕よ、汝の献身への我が惜しみ無き報いを見るがよい。」", "高級品のアイテムを手に入れた。"},
    {rings_out, "「留まるのだ、下僕よ。余が汝の肉体を鍛えん。」", "能力値が1つ上がった。"},
    {rings_out, small_gift, "全能力値が上がった。"},
    {rings_out, small_gift, "薬を1服もらった。"},
    {rings_out, "「我、汝の呪いを消滅せん！」", "呪いが解かれた"},
    {rings_out, small_gift, "薬を1服もらった。"},
    {rings_out, "「我、汝の敵を抹殺せん！」", "モンスターが抹殺された。"},
    {whispers, small_gift, nullptr},
    {"%sの力が敵を攻撃するのを感じた！", nullptr, "周囲の敵が攻撃された。"},
    {rings_out, "「汝の願い聞きいれようぞ！」", "願いを聞いてもらった。"},
    {rings_out, "「邪悪より汝を護らん。」", "邪悪から護られた。"},
    {rings_out, "「暗き中にも華やかであれ！」", "特別なアミュレットをもらった。"},
};

uint8_t patron_reward_guard = 0;

const patron_row* player_patron_row() {
    if (player.patron < 0 || player.patron >= patron_count) return nullptr;
    return &patron_table[player.patron];
}

namespace {

int draw_below(int n) { return static_cast<int>(random_below(n)); }

// A timed boon lengthened by 101..200 turns.
int32_t lengthened(int16_t counter) { return counter + 101 + draw_below(100); }

// Drops the object, made by the caller in a zeroed record, at the player's
// grid; nothing for a kind the data lack.
void drop_gift(object_record* gift) {
    if (gift->kind) drop_object_near_grid(gift, -1, player_row, player_col);
}

void drop_gift_of_kind(int tval, int sval) {
    object_record gift{};
    init_object_from_kind(&gift, kind_index_for_tval_sval(tval, sval));
    drop_gift(&gift);
}

void heal_body() {
    restore_drained_exp();
    change_poison_timer(0);
    change_blind_timer(0);
    change_confused_timer(0);
    change_hallucination_timer(0);
    change_stun_amount(0);
    change_cut_amount(0);
    // Asking for the whole maximum fills the gap from any current value of 0 or more.
    heal_player_hp(player.max_hp);
    for (int stat = 0; stat < stat_count; ++stat) restore_stat_with_message(stat);
}

// Soft armour one time in three, else a cloak, with great magic.
void give_armour_gift() {
    const bool soft_armour = draw_below(3) == 0;
    object_record gift{};
    init_object_from_kind(&gift, soft_armour ? kind_index_for_tval_sval(36, 2) : kind_index_for_tval_sval(35, 255));
    // Tested here as well as in drop_gift, whose test would come too late to keep
    // add_magic_to_object off a record without a kind.
    if (!gift.kind) return;
    add_magic_to_object(&gift, object_making_level + 5, true, true, true, false);
    drop_gift(&gift);
}

// An amulet made a random artifact.
void give_amulet_gift() {
    object_record gift{};
    init_object_from_kind(&gift, kind_index_for_tval_sval(40, 2));
    if (!gift.kind) return;
    create_artifact(&gift, false);
    drop_gift(&gift);
}

// A wish, asked again after an error, three times at most.
void grant_wish() {
    // Any result but -1 ends the loop. At level 30 the first argument is 2 * 30 / 3 + 1 = 21; the
    // multiplication comes first, so little is lost to rounding.
    for (int tries = 0; tries < 3; ++tries)
        if (wish_for_object(2 * player.level / 3 + 1, true) != -1) break;
}

void carry_out_reward(int code) {
    switch (code) {
    // The value passed is the whole new counter, not the increase: with 30 turns left and a draw
    // of 49 it is 30 + 101 + 49 = 180.
    case 1: change_blessing_timer(lengthened(player.timed_blessed)); break;
    case 2: change_heroism_timer(lengthened(player.timed_hero)); break;
    case 3:
        change_slow_timer(0);
        // Unlike the lengthened boons, this does not read the running counter: the value is
        // 101..200 whatever haste is left.
        change_haste_timer(101 + draw_below(100));
        break;
    case 4: heal_body(); break;
    case 5: reveal_whole_level(0, false); break;
    case 6: drop_fine_objects_near(player_row, player_col, 1, true, false); break;
    // The draw is 0 or 1, so the third argument is 2 or 3, against 1 for code 6.
    case 7: drop_fine_objects_near(player_row, player_col, 2 + draw_below(2), true, false); break;
    case 8: gain_stat_with_message(draw_below(stat_count)); break;
    case 9:
        for (int stat = 0; stat < stat_count; ++stat) gain_stat_with_message(stat);
        break;
    case 10: drop_gift_of_kind(75, 37); break;
    case 11: uncurse_equipment(true); break;
    case 12: drop_gift_of_kind(75, 60); break;
    case 13: obliterate_nearby(0); break;
    case 14: give_armour_gift(); break;
    case 15: hit_all_visible_monsters(effect_type_named("GF_DISP_ALL"), 8 * player.level); break;
    case 16: grant_wish(); break;
    case 17: change_prot_evil_timer(lengthened(player.timed_prot_evil)); break;
    case 18: give_amulet_gift(); break;
    default: break;
    }
}

} // namespace

void patron_reward() {
    if (patron_reward_guard) return;
    // Set before the patron is looked up, so a call that finds no valid patron uses up the guard
    // too.
    patron_reward_guard = 1;
    const patron_row* patron = player_patron_row();
    if (!patron) return;

    const int code = patron->reward_codes[draw_below(5)];
    // Keeps a code outside 0..18 from indexing past the text table.
    if (code < 0 || code >= patron_reward_code_count) return;
    const patron_reward_text& text = patron_reward_texts[code];
    // Spoken before the reward is carried out, so that messages from the effect follow the god's
    // words.
    show_message_fmt(text.voice, patron->name);
    if (text.speech) show_message(text.speech);
    carry_out_reward(code);
    // Code 14 has no note, so the armour gift is not logged from here.
    if (take_notes && text.note) log_play_event(text.note, 'r');
}
