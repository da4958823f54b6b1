/*
 * Gains, loses and lists the mutations held as bits of player.mutations. Gaining and losing both
 * draw a number, find the row of mutation_table whose range holds it, and accept the row only if
 * its bit is in the right state. After a change the healing percentage is recomputed and the
 * bonuses are requested and worked off. The list goes by mutation_list_order instead of the
 * table's order.
 */
#include "player/mutations.h"

#include <bit>
#include <cstdio>

#include "foundation/files.h"
#include "foundation/message.h"
#include "foundation/random.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "screens/list_screen.h"

// The width of a range is the weight of its mutation: hyper strength, with gains 14 to 16, comes
// up in 3 draws of 65, iron skin, with just 52, in 1. A number left out of the ranges would waste
// a draw, and one in two ranges would go to the earlier row. Gain ranges start at 1, loss ranges
// at 0.
const mutation_row mutation_table[mutation_count] = {
    {mutation_berserk_fits, 1, 2, "あなたは狂暴化の発作を起こすようになった！",
     0, 1, "凶暴化の発作にさらされなくなった！",
     " あなたは肉体野獣化の発作を起こす。\n"},
    {mutation_cowardice, 3, 4, "信じられないくらい臆病になった！",
     2, 3, "もう信じがたいほど臆病ではなくなった！",
     " あなたは時々臆病になる。\n"},
    {mutation_hallucination, 5, 6, "あなたは幻覚を引き起こす精神錯乱に侵されている。",
     4, 5, "幻覚をひき起こす精神障害を起こさなくなった！",
     " あなたは幻覚を引き起こす精神錯乱に侵されている。\n"},
    {mutation_normality, 7, 7, "あなたは奇妙なほど普通になった気がする。",
     6, 6, "普通に奇妙な感じがする。",
     " あなたは変異していたが、回復してきている。\n"},
    {mutation_wasting, 8, 10, "あなたは突然おぞましい衰弱病にかかった。",
     7, 8, "おぞましい衰弱病が治った！",
     " あなたは衰弱する恐ろしい病気にかかっている。\n"},
    {mutation_paranoia, 12, 13, "あなたは突然パラノイアになった気がする。",
     12, 13, "パラノイアでなくなった。",
     " あなたは敵に関する警告を感じる。\n"},
    {mutation_hyper_strength, 14, 16, "超人的に強くなった！",
     14, 16, "筋肉が普通に戻った。",
     " あなたは超人的に強い。(腕力+4)\n"},
    {mutation_puny, 17, 19, "筋肉が弱ってしまった...",
     17, 18, "筋肉が普通に戻った。",
     " あなたは虚弱だ。(腕力-4)\n"},
    {mutation_hyper_intellect, 20, 21, "あなたの脳は生体コンピュータに進化した！",
     19, 22, "脳が普通に戻った。",
     " あなたの脳は生体コンピュータだ。(知能＆賢さ+4)\n"},
    {mutation_moronic, 22, 23, "脳が萎縮してしまった...",
     23, 24, "脳が普通に戻った。",
     " あなたは精神薄弱だ。(知能＆賢さ-4)\n"},
    {mutation_limber, 58, 59, "筋肉がしなやかになった。",
     66, 68, "筋肉が硬くなった。",
     " あなたの体は非常にしなやかだ。(器用+3)\n"},
    {mutation_arthritis, 60, 62, "関節が突然痛み出した。",
     69, 70, "関節が痛くなくなった。",
     " あなたはいつも関節に痛みを感じている。(器用-3)\n"},
    {mutation_precise_motion, 64, 65, "体の動作がより正確になった。",
     73, 74, "動作の正確さがなくなった。",
     " あなたの動作は正確で力強い。(隠密+1)\n"},
    {mutation_resilient, 24, 25, "並外れてタフになった。",
     25, 27, "普通の丈夫さに戻った。",
     " あなたの体は弾力性に富んでいる。(耐久+4)\n"},
    {mutation_fat, 26, 28, "あなたは気持ち悪いくらい太った！",
     28, 28, "奇跡的なダイエットに成功した！",
     " あなたは極端に太っている。(耐久+2,スピード-2)\n"},
    {mutation_albino, 29, 31, "アルビノになった！弱くなった気がする...",
     29, 30, "アルビノでなくなった！",
     " あなたはアルビノだ。(耐久-4)\n"},
    {mutation_rotting_flesh, 32, 34, "あなたの肉体は腐敗する病気に侵された！",
     31, 31, "肉体を腐敗させる病気が治った！",
     " あなたの肉体は腐敗している。(耐久-2,魅力-1)\n"},
    {mutation_silly_voice, 35, 36, "声が間抜けなキーキー声になった！",
     32, 32, "声質が普通に戻った。",
     " あなたの声は間抜けなキーキー声だ。(魅力-4)\n"},
    {mutation_illusion, 37, 38, "心の安らぐ幻影を映し出すようになった。",
     33, 35, "心が安らぐ幻影を映し出さなくなった。",
     " あなたは幻影に覆われている。\n"},
    {mutation_extra_eyes, 39, 41, "新たに二つの目が出来た！",
     36, 37, "余分な目が消えてしまった！",
     " あなたは余分に二つの目を持っている。(探索+15)\n"},
    {mutation_extra_legs, 42, 43, "新たに二本の足が生えてきた！",
     38, 41, "余分な脚が消えてしまった！",
     " あなたは余分に二本の足が生えている。(加速+3)\n"},
    {mutation_short_legs, 44, 46, "足が短い突起になってしまった！",
     42, 43, "脚の長さが普通に戻った。",
     " あなたの足は短い突起だ。(加速-3)\n"},
    {mutation_scales, 49, 51, "肌が黒い鱗に変わった！",
     49, 50, "鱗が消えた！",
     " あなたの肌は鱗になっている。(魅力-1, AC+10)\n"},
    {mutation_iron_skin, 52, 52, "あなたの肌は鉄になった！",
     51, 53, "肌が肉にもどった！",
     " あなたの肌は鉄でできている。(器用-1, AC+25)\n"},
    {mutation_electricity, 47, 47, "血管を電流が流れ始めた！",
     44, 46, "体を電流が流れなくなった。",
     " あなたの血管には電流が流れている。\n"},
    {mutation_fire_body, 48, 48, "あなたの体は炎につつまれている。",
     47, 48, "体が炎に包まれなくなった。",
     " あなたの体は炎につつまれている。\n"},
    {mutation_vulnerability, 63, 63, "妙に無防備になった気がする。",
     71, 72, "無防備な感じはなくなった。",
     " あなたは元素の攻撃に弱い。\n"},
    {mutation_fearless, 55, 55, "完全に怖れ知らずになった。",
     56, 58, "再び恐怖を感じるようになった。",
     " あなたは全く恐怖を感じない。\n"},
    {mutation_time_protection, 11, 11, "不死になった気分がする。",
     9, 11, "不死でなくなった気がする。",
     " あなたは時間逆転攻撃から守られている。\n"},
    {mutation_wings, 53, 54, "背中に羽が生えた。",
     54, 55, "背中の羽根が取れ落ちた。",
     " あなたは羽を持っている。\n"},
    {mutation_regeneration, 56, 56, "急速に回復し始めた。",
     59, 61, "急速回復しなくなった。",
     " あなたは急速に回復する。\n"},
    {mutation_telepathy, 57, 57, "テレパシーの能力を得た！",
     62, 65, "テレパシーの能力を失った！",
     " あなたはテレパシーを持っている。\n"},
};

// Each bit stands here once; a mutation left out would be held but not listed, and one entered
// twice would be listed twice.
const uint32_t mutation_list_order[mutation_count] = {
    mutation_berserk_fits,   mutation_cowardice,       mutation_hallucination, mutation_normality,
    mutation_wasting,        mutation_paranoia,        mutation_hyper_strength, mutation_puny,
    mutation_hyper_intellect, mutation_moronic,        mutation_resilient,     mutation_fat,
    mutation_albino,         mutation_rotting_flesh,   mutation_silly_voice,   mutation_illusion,
    mutation_extra_eyes,     mutation_extra_legs,      mutation_short_legs,    mutation_electricity,
    mutation_fire_body,      mutation_scales,          mutation_iron_skin,     mutation_wings,
    mutation_fearless,       mutation_regeneration,    mutation_telepathy,     mutation_limber,
    mutation_arthritis,      mutation_time_protection, mutation_vulnerability, mutation_precise_motion,
};

// Goes through the rows in turn, as the ranges do not rise with the bits: 11 belongs to time
// protection, far below paranoia with 12 and 13.
const mutation_row* mutation_by_gain_draw(int n) {
    for (const mutation_row& row : mutation_table)
        if (n >= row.gain_first && n <= row.gain_last) return &row;
    return nullptr;
}

const mutation_row* mutation_by_loss_draw(int n) {
    for (const mutation_row& row : mutation_table)
        if (n >= row.loss_first && n <= row.loss_last) return &row;
    return nullptr;
}

// Must run after the bits have changed. Three mutations give 70; from nine on the result stays at
// 10, where twelve would otherwise give -20.
void recompute_mutation_heal_percent() {
    const int held = std::popcount(player.mutations);
    const int percent = 100 - 10 * held;
    mutation_heal_percent = percent < 10 ? 10 : percent;
}

namespace {

// A mutation the gained one cannot be held with, and what losing it says.
struct mutation_opposite {
    // Single bits: gained is compared for equality with the new mutation's bit, so a combined mask
    // would match no row.
    uint32_t gained, removed;
    const char* message;
};

// Each row works in one direction, so two mutations that exclude each other need two rows.
// Regeneration removes rotting flesh, but gaining rotting flesh leaves regeneration in place. One
// mutation may have several rows, as iron skin does, and they all apply.
constexpr mutation_opposite mutation_opposites[] = {
    {mutation_puny, mutation_hyper_strength, "あなたはもう超人的に強くはない！"},
    {mutation_hyper_strength, mutation_puny, "あなたはもう虚弱ではない！"},
    {mutation_moronic, mutation_hyper_intellect, "あなたの脳はもう生体コンピュータではない。"},
    {mutation_hyper_intellect, mutation_moronic, "あなたはもう精神薄弱ではない。"},
    {mutation_iron_skin, mutation_scales, "鱗がなくなった。"},
    {mutation_iron_skin, mutation_rotting_flesh, "肉体が腐乱しなくなった。"},
    {mutation_scales, mutation_iron_skin, "あなたの肌はもう鉄ではない。"},
    {mutation_rotting_flesh, mutation_iron_skin, "あなたの肌はもう鉄ではない。"},
    {mutation_regeneration, mutation_rotting_flesh, "肉体が腐乱しなくなった。"},
    {mutation_fearless, mutation_cowardice, "臆病でなくなった。"},
    {mutation_cowardice, mutation_fearless, "恐れ知らずでなくなった。"},
    {mutation_limber, mutation_arthritis, "関節が痛くなくなった。"},
    {mutation_arthritis, mutation_limber, "あなたはしなやかでなくなった。"},
};

} // namespace

bool acquire_mutation(int number) {
    // A given number is tried once, since repeating it could not change the outcome.
    const int tries = number ? 1 : 20;
    const mutation_row* gained = nullptr;
    for (int attempt = 0; attempt < tries && !gained; ++attempt) {
        const int n = number ? number : 1 + static_cast<int>(random_below(mutation_gain_draws));
        const mutation_row* row = n >= 1 && n <= mutation_gain_draws ? mutation_by_gain_draw(n) : nullptr;
        // A mutation already held is passed over. With random draws the next attempt follows; with
        // a given number the gain fails.
        if (row && !(player.mutations & row->bit)) gained = row;
    }
    if (!gained) {
        show_message("普通になった気がする。");
        return false;
    }

    show_message("突然変異した！");
    show_message(gained->gain_message);
    // The new bit is set before its opposites go, so the loop below sees the final gain and clears
    // only the bits named as removed.
    player.mutations |= gained->bit;
    for (const mutation_opposite& opposite : mutation_opposites) {
        if (opposite.gained != gained->bit || !(player.mutations & opposite.removed)) continue;
        show_message(opposite.message);
        player.mutations &= ~opposite.removed;
    }
    // Waits for the opposites to be removed: gaining puny while holding hyper strength leaves the
    // count, and so the percentage, unchanged.
    recompute_mutation_heal_percent();
    player.update_flags |= update_bonuses;
    apply_pending_screen_work();
    return true;
}

// Draws over all mutations, not just those held, so having one is no guarantee of losing it. A
// single mutation with two loss numbers out of 75 is hit within the twenty draws about 42 times in
// 100. The first hit ends the search, so at most one is lost.
bool shed_mutation() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const mutation_row* row = mutation_by_loss_draw(static_cast<int>(random_below(mutation_loss_draws)));
        if (!row || !(player.mutations & row->bit)) continue;
        show_message(row->loss_message);
        player.mutations &= ~row->bit;
        player.update_flags |= update_bonuses;
        apply_pending_screen_work();
        recompute_mutation_heal_percent();
        return true;
    }
    return false;
}

// Takes the order from mutation_list_order and looks up each held bit's row for its text. The
// lines carry their own line breaks, so none is added.
void write_mutation_list(FILE* file) {
    if (!file || !player.mutations) return;
    for (uint32_t bit : mutation_list_order) {
        if (!(player.mutations & bit)) continue;
        for (const mutation_row& row : mutation_table)
            if (row.bit == bit) std::fputs(row.list_line, file);
    }
}

// Hands over write_mutation_list as the callback that fills the list; with no mutations held it
// writes nothing.
void show_mutation_list() { show_list_screen("突然変異", write_mutation_list); }
