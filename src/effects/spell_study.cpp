/*
 * Holds what the character knows of its spells and runs the three book commands. Each command
 * picks a book with choose_book, shows it in the recall window and then normally gets a spell from
 * choose_spell, which reports a book without a fitting spell and a cancelled prompt as two
 * different negative numbers. Studying sets a bit in spells_learned, which casting then requires,
 * and a first successful cast sets one in spells_worked. Studying and casting set energy_used only
 * near their end, so a refusal or a cancelled prompt takes no turn.
 */
#include "effects/spell_study.h"

#include <cctype>
#include <cstring>

#include "data/info_records.h"
#include "effects/realm_spells.h"
#include "effects/spell_lists.h"
#include "foundation/command_reader.h"
#include "foundation/format.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/options.h"
#include "foundation/prompts.h"
#include "foundation/random.h"
#include "foundation/screen_text.h"
#include "foundation/sjis.h"
#include "foundation/sound_requests.h"
#include "foundation/word_forms.h"
#include "game/item_use.h"
#include "game/player_action.h"
#include "objects/item_prompt.h"
#include "objects/item_tester.h"
#include "objects/object_record.h"
#include "player/experience.h"
#include "player/pending_work.h"
#include "player/player_record.h"
#include "player/player_stats.h"
#include "player/timed_states.h"
#include "world/level_state.h"
#include "world/line_of_sight.h"

// Studying and casting below write only word 0, the first realm's, while the listings can read
// both words.
uint32_t spells_learned[2];
uint32_t spells_worked[2];
uint32_t spells_forgotten[2];

// A spell's number is its place among its realm's sixteen, its bit in the masks and the argument
// of the casting routine, so moving an entry would put its name on another spell.
const char* const realm_spell_names[realm_spell_name_count] = {
    // Life
    "邪悪存在感知", "軽傷の治癒", "祝福", "光の召喚",
    "罠 & 隠し扉感知", "空腹充足", "聖なる光球", "耐熱耐寒",
    "致命傷の治癒", "解呪", "全復活", "周辺感知",
    "邪悪退散", "体力回復", "武器祝福", "スターバースト",
    // Sorcery
    "マジック・ミサイル", "ショートテレポート", "モンスター感知", "テレポート",
    "魔力炸裂", "魔法の地図", "テレポート・アウェイ", "岩砕き",
    "火炎の武器", "帰還", "鑑定", "衰弱の矢",
    "精神感知", "スピード", "全感知", "地獄の劫火",
};

const char* const realm_spell_descriptions[realm_spell_name_count] = {
    // Life
    "近くの邪悪なモンスターを感知する。",
    "怪我と体力を少し回復させる。",
    "一定時間、命中率とACにボーナスを得る。",
    "光源が照らしている範囲か部屋全体を永久に明るくする。",
    "近くの全ての罠と扉と階段を感知する。",
    "満腹にする。",
    "聖なる力をもつ宝珠を放つ。邪悪なモンスターに対して大きなダメージを与えるが、善良なモンスターには効果がない。",
    "一定時間、炎、冷気に対する耐性を得る。装備による耐性に累積する。",
    "体力を大幅に回復させ、負傷と朦朧状態も全快する。",
    "アイテムにかかった弱い呪いを解除する。",
    "すべてのステータスと経験値を回復する。",
    "周辺の地形を感知する。",
    "視界内の全ての邪悪なモンスターにダメージを与える。",
    "極めて強力な回復呪文で、負傷と朦朧状態も全快する。",
    "武器を祝福する。強力な呪いのかかった武器には抵抗される。アーティファクトを祝福しようとして失敗すると劣化する。",
    "閃光の球を放つ。",
    // Sorcery
    "弱い魔法の矢を放つ。",
    "近距離のテレポートをする。",
    "近くの全ての見えるモンスターを感知する。",
    "遠距離のテレポートをする。",
    "魔法の球を放つ。",
    "周辺の地形を感知する。",
    "モンスター1体をテレポートさせる。抵抗されると無効。",
    "小さな分解の球を放つ。壁も分解できる。",
    "一定時間、武器に火炎属性を与える。",
    "地上にいるときはダンジョンの最深階へ、ダンジョンにいるときは地上へと移動する。",
    "アイテムを1つ識別する。",
    "生物に有効な強力な矢を放つ。",
    "一定時間、テレパシー能力を得る。",
    "一定時間、加速する。",
    "近くの全てのモンスター、罠、扉、階段、財宝、そしてアイテムを感知する。",
    "巨大な地獄の炎の球を放つ。善良なモンスターに対してさらに大きなダメージを与える。",
};

namespace {

constexpr int prayer_type = 2;
constexpr int no_such_spell = -2;
constexpr int cancelled = -1;

bool prays() { return player_magic_ptr && player_magic_ptr->spell_type == prayer_type; }
const char* spell_noun() { return prays() ? "祈り" : "呪文"; }
const char* casting_verb() { return prays() ? "詠唱する" : "唱える"; }

// The spells of the book in ascending order; their count.
int book_spells(int sval, int* spells) {
    // The array needs room for spells_per_realm entries. Sval 1 has the mask 0xff00 and gives
    // spells 8 to 15, so in that book the letter a stands for spell 8.
    if (sval < 0 || sval >= book_sval_count) return 0;
    int count = 0;
    for (int s = 0; s < spells_per_realm; ++s)
        if (book_spell_masks[sval] & (1u << s)) spells[count++] = s;
    return count;
}

const char* realm_spell_name(int realm, int spell) {
    return realm_spell_names[(realm - 1) * spells_per_realm + spell];
}

// A book of the player's own realm from the pack or the floor; null when
// the player cancelled or had none.
object_record* choose_book(const char* prompt, const char* error) {
    item_tester_tval = tester_own_books;
    int item = 0;
    if (!choose_object_prompt(&item, prompt, error, choose_from_pack | choose_from_floor)) return nullptr;
    return object_of_item(item);
}

// The book is shown in the object recall sub-window.
void track_book(const object_record& book) {
    player.recall_tracked_kind = book.kind;
    player.window_flags |= window_object_recall;
    apply_pending_screen_work();
}

bool sight_refuses() {
    if (player.timed_blind || !player_sees_grid(player_row, player_col)) {
        show_message("目が見えない！");
        return true;
    }
    return false;
}

void tell_spells_left() {
    // Japanese counts one to nine with its native counter and takes another from ten on.
    const char* format = player.spells_left_to_learn < 10 ? "あと %d つの%sを学べる。" : "あと %d 個の%sを学べる。";
    show_message_fmt(format, player.spells_left_to_learn, spell_noun());
}

void refresh_spell_list_window() {
    if (!show_choices) return;
    player.window_flags |= window_spell_list;
    apply_window_flags();
}

// Over-exertion: the mana short of the cost costs consciousness and maybe
// constitution.
void faint_from_exertion(int shortfall) {
    // The shortfall is at least 1 here. Paralysis grows by 1 to 5 x shortfall + 1, so 3 missing
    // points add 1 to 16. Half the time constitution is lowered too, permanently in a quarter of
    // those cases, which is one faint in eight.
    player.mana = 0;
    player.mana_frac = 0;
    show_message("精神を集中しすぎて気を失ってしまった！");
    change_paralysis_timer(player.timed_paralyzed + 1 + static_cast<int>(random_below(5 * shortfall + 1)));
    if (random_below(100) < 50) {
        const bool permanent = random_below(100) < 25;
        show_message("体を悪くしてしまった！");
        lower_stat_value(stat_con, 16 + static_cast<int>(random_below(10)), permanent);
    }
}

} // namespace

int spell_mana_cost(const magic_spell* row) {
    if (!row) return 0;
    int cost = row->mana;
    // Rounds down: 5 mana becomes 3, and 1 becomes 0, which the next line lifts back to 1. A row
    // with 0 mana costs 1 as well.
    if (player.decreased_mana) cost = cost * 3 / 4;
    return cost == 0 ? 1 : cost;
}

// Tries a recorded answer first, then asks until a permitted spell is picked or the prompt is
// left. *out is set ahead of each way of failing, -2 before the book is searched and -1 before the
// prompt, so a false return has its reason in place.
bool choose_spell(int* out, const char* verb, int sval, bool learned, int realm) {
    const int realm_index = realm - 1;
    int queued = 0;
    // A recorded answer is used only while it still names a spell that may
    // be chosen: a stale one could name any number.
    if (next_repeat_value(&queued) && queued >= 0 && queued < spells_per_realm &&
        spell_available(queued, learned, realm_index)) {
        *out = queued;
        return true;
    }

    int spells[spells_per_realm];
    const int count = book_spells(sval, spells);
    *out = no_such_spell;
    bool any = false;
    for (int i = 0; i < count && !any; ++i) any = spell_available(spells[i], learned, realm_index);
    if (!any) return false;

    *out = cancelled;
    refresh_spell_list_window();

    char stem[64];
    conjugate_verb_stem(stem, sizeof stem, verb);
    char prompt[80];
    format_into(prompt, 78, "(%^s:%c-%c, '*'で一覧, ESCで中断) どの%sを%^sますか? ", spell_noun(), 'a',
                'a' + count - 1, spell_noun(), stem);

    bool shown = false;
    // Each push_screen here needs its pop_screen; shown records whether one is outstanding, both
    // for the toggle keys and for the way out of the loop.
    auto show_list = [&] {
        show_message(nullptr);
        push_screen();
        print_spell(spells, count, 1, 20, realm_index);
        shown = true;
    };
    if (always_show_list) show_list();

    int chosen = -1;
    for (;;) {
        char typed = 0;
        if (!prompt_key(prompt, &typed)) break;
        // Goes through an unsigned byte because isupper and tolower are undefined for negative
        // values, which half of a Japanese character can be in a plain char.
        int key = static_cast<uint8_t>(typed);
        if (key == ' ' || key == '*' || key == '?') {
            if (shown) {
                pop_screen();
                shown = false;
            } else {
                show_list();
            }
            continue;
        }
        // A capital letter asks before it is accepted, showing mana and failure: C means the third
        // spell with that question, and answering no goes back to the prompt.
        const bool confirm = std::isupper(key) != 0;
        if (confirm) key = std::tolower(key);
        const int pick = key - 'a';
        if (pick < 0 || pick >= count) {
            error_bell();
            continue;
        }
        const int spell = spells[pick];
        // The listing shows the whole book, so a letter in range may still name a spell that
        // cannot be chosen.
        if (!spell_available(spell, learned, realm_index)) {
            error_bell();
            show_message_fmt("その%sを%sことはできません。", spell_noun(), verb);
            continue;
        }
        if (confirm) {
            char question[80];
            format_into(question, 78, "%s(MP%d, 失敗率%d%%)を%sますか? ", realm_spell_name(realm, spell),
                        spell_mana_cost(class_spell_row(spell, realm_index)), spell_fail_percent(spell, realm_index),
                        stem);
            if (!ask_yes_no(question)) continue;
        }
        chosen = spell;
        break;
    }

    if (shown) pop_screen();
    refresh_spell_list_window();
    if (chosen < 0) return false;
    *out = chosen;
    record_repeat_value(chosen);
    return true;
}

// Browsing spends no energy. The screen is saved once around the whole loop, and choose_spell
// saves and restores its own list inside that, so a description drawn after one choice is still
// there for the next prompt.
void browse_book_command() {
    if (player.realm1 == 0 && player.realm2 == 0) {
        show_message("本を読むことができない！");
        return;
    }
    object_record* book = choose_book("どの本を読みますか? ", "読める本がない。");
    if (!book) return;
    const int realm = book->tval - tval_book_base;
    if (realm < 1 || realm > 2) return;
    const int sval = book->sval;
    track_book(*book);

    show_message(nullptr);
    push_screen();
    draw_line("", 0, 0);
    int spell = 0;
    while (choose_spell(&spell, "読む", sval, true, realm)) {
        for (int row = 15; row <= 18; ++row) draw_line("", row, 14);
        char lines[248];
        wrap_japanese_text(realm_spell_descriptions[(realm - 1) * spells_per_realm + spell], 62, lines,
                           sizeof lines);
        int row = 15;
        // The wrapped lines lie end to end, each closed by a zero byte, and an empty string ends
        // the run.
        for (const char* line = lines; *line; line += std::strlen(line) + 1) draw_text(line, row++, 15);
    }
    if (spell == no_such_spell) {
        int spells[spells_per_realm];
        const int count = book_spells(sval, spells);
        print_spell(spells, count, 1, 15, realm - 1);
        draw_line("読める呪文がない。", 0, 0);
        wait_key();
    }
    show_message(nullptr);
    pop_screen();
}

// Praying classes do not choose: a spell is drawn at random from those the book still offers. The
// others pick one with choose_spell. No spell record changes until the spell is settled; then the
// mask, the learning order and the remaining count are updated together.
void study_spell_command() {
    if (player.realm1 == 0) {
        show_message("本を読むことができない！");
        return;
    }
    if (sight_refuses()) return;
    if (player.timed_confused) {
        show_message("混乱していて読めない！");
        return;
    }
    if (player.spells_left_to_learn <= 0) {
        show_message_fmt("新しい%sを覚えることはできない！", spell_noun());
        return;
    }
    tell_spells_left();
    show_message(nullptr);

    object_record* book = choose_book("どの本から学びますか? ", "読める本がない。");
    if (!book) return;
    const int sval = book->sval;
    const int book_realm = book->tval - tval_book_base;
    track_book(*book);

    int spell = -1;
    if (prays()) {
        int spells[spells_per_realm];
        const int count = book_spells(sval, spells);
        int candidates = 0;
        for (int i = 0; i < count; ++i) {
            if (!spell_available(spells[i], false, player.realm1 - 1)) continue;
            // The n-th candidate replaces the earlier pick with chance 1/n, which leaves them all
            // equally likely: of three, the first is kept with 1/2 x 2/3 = 1/3.
            if (random_below(++candidates) == 0) spell = spells[i];
        }
    } else if (!choose_spell(&spell, "学ぶ", sval, false, book_realm) && spell == cancelled) {
        // Cancelling ends quietly, while -2 falls through to the message below, which also serves
        // a prayer draw that found no candidate.
        return;
    }
    if (spell < 0) {
        show_message_fmt("その本には学ぶべき%sがない。", spell_noun());
        return;
    }

    energy_used = normal_action;
    spells_learned[0] |= 1u << spell;
    // The number goes into the first empty place, so the entries stand in the order of learning; a
    // full array is left as it is.
    for (uint8_t& entry : spell_learn_order) {
        if (entry != spell_learn_order_empty) continue;
        entry = static_cast<uint8_t>(spell);
        break;
    }
    show_message_fmt("%sの%sを学んだ。", realm_spell_name(player.realm1, spell), spell_noun());
    play_sound(sound_study);

    --player.spells_left_to_learn;
    if (player.spells_left_to_learn > 0) tell_spells_left();
    player.spells_left_shown = player.spells_left_to_learn;
    player.redraw_flags |= redraw_study;
    player.window_flags |= window_spell_list;
}

// A failed roll still costs the turn and the mana, but backing out at a prompt, or a casting
// routine that returns false, costs neither. That is why both are charged at the end, once the
// outcome is known.
void cast_spell_command() {
    if (player.realm1 == 0) {
        show_message("呪文を唱えられない！");
        return;
    }
    if (sight_refuses()) return;
    if (player.timed_confused) {
        show_message("混乱していて学べない！");
        return;
    }
    object_record* book = choose_book("どの呪文書を使いますか? ", "呪文書がない！");
    if (!book) return;
    const int sval = book->sval;
    track_book(*book);

    const int realm = player.realm1;
    int spell = 0;
    if (!choose_spell(&spell, casting_verb(), sval, true, realm)) {
        if (spell == no_such_spell) show_message_fmt("その本には知っている%sがない。", spell_noun());
        return;
    }
    const magic_spell* row = class_spell_row(spell, realm - 1);
    if (!row) return;
    const int cost = spell_mana_cost(row);
    if (cost > player.mana) {
        show_message_fmt("その%sを%sのに十分なマジックポイントがない。", spell_noun(), casting_verb());
        // With over_exert on, too little mana does not bar the attempt. It raises the failure
        // chance by 5 for each missing point and can end in faint_from_exertion.
        if (!over_exert || !ask_yes_no("それでも挑戦しますか? ")) return;
    }

    const int fail = spell_fail_percent(spell, realm - 1);
    if (static_cast<int>(random_below(100)) < fail) {
        if (flush_failure) discard_pending_keys = 1;
        show_message_fmt("%sをうまく唱えられなかった！", spell_noun());
        play_sound(sound_store2);
    } else {
        bool done;
        if (realm == 1) {
            done = cast_life_spell(spell);
        } else if (realm == 2) {
            done = cast_sorcery_spell(spell);
        } else {
            show_message_fmt("You cast a spell from an unknown realm: realm %d, spell %d.", realm, spell);
            show_message(nullptr);
            return;
        }
        if (!done) return;
        play_sound(sound_cast_spell);
        // Experience comes with the first success only: a spell of level 5 with exp 4 gives 20.
        // The bit also ends the spell's untried mark in the listings.
        if (!(spells_worked[0] & (1u << spell))) {
            spells_worked[0] |= 1u << spell;
            add_player_exp(row->level * row->exp);
        }
    }

    energy_used = normal_action;
    if (cost <= player.mana) player.mana = static_cast<int16_t>(player.mana - cost);
    else faint_from_exertion(cost - player.mana);
    player.redraw_flags |= redraw_mana;
    player.window_flags |= window_spell_list | window_character | window_character_abilities;
}
