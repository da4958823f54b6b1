/*
 * Builds the full-screen account of an object, from its descriptive text down to the elements that
 * cannot harm it. The object's flags are collected once, and gather_lines then appends sentences
 * in screen order to a description_lines record. That record holds pointers: fixed sentences are
 * literals, while the wrapped text and the activation line sit in buffers inside the record
 * itself. It must therefore stay alive until the screen has been shown, which
 * describe_object_fully ensures by keeping it as a local.
 */
#include "objects/object_description.h"

#include <cstdint>
#include <cstring>

#include "data/info_flags.h"
#include "data/info_records.h"
#include "foundation/keys.h"
#include "foundation/message.h"
#include "foundation/screen_text.h"
#include "foundation/sjis.h"
#include "foundation/term.h"
#include "objects/activations.h"
#include "objects/info_entries.h"
#include "objects/object_classes.h"
#include "objects/object_flags.h"
#include "objects/object_kinds.h"
#include "objects/object_names.h"

namespace {

// Applies to the descriptive text alone; the other sentences are added as they stand, without
// wrapping.
constexpr int text_wrap_width = 62;
constexpr int text_column = 15;

constexpr flag_position eldritch_horror_at = find_flag_name(monster_flag_names, "ELDRITCH_HORROR");
// Rows count from 0, so row 1 is the second word. The statue test uses only the bit number and
// reads flags2, so a flag moved to another word would test the wrong bit; this stops the build
// instead.
static_assert(eldritch_horror_at.row == 1, "ELDRITCH_HORROR is a flag of a race's second word");

// One ability sentence: shown when the flag is set and the exception is not,
// and for a light source only when it has no sentence of its own for it.
struct ability_line {
    object_flag flag;
    const char* text;
    // The default pair stands for no exception. has_object_flag must answer false for it, or each
    // row without an exception would be hidden.
    object_flag unless = {0, 0};
    // Set for LITE alone, since a light source gets a sentence with its radius before the table is
    // walked.
    bool lights_say_it_otherwise = false;
};

// In the order they are shown; the activation and the class lines come
// before them, the curse and the elements after.
constexpr ability_line ability_lines[] = {
    {object_flag_named("STR"), "それは腕力に影響を及ぼす"},
    {object_flag_named("INT"), "それは知能に影響を及ぼす"},
    {object_flag_named("WIS"), "それは賢さに影響を及ぼす"},
    {object_flag_named("DEX"), "それは器用さに影響を及ぼす"},
    {object_flag_named("CON"), "それは耐久力に影響を及ぼす"},
    {object_flag_named("CHR"), "それは魅力に影響を及ぼす"},
    {object_flag_named("MAGIC_MASTERY"), "それは魔法道具使用能力に影響を及ぼす"},
    {object_flag_named("STEALTH"), "それは隠密行動能力に影響を及ぼす"},
    {object_flag_named("SEARCH"), "それは探索能力に影響を及ぼす"},
    {object_flag_named("INFRA"), "それは赤外線視力に影響を及ぼす"},
    {object_flag_named("TUNNEL"), "それは採掘能力に影響を及ぼす"},
    {object_flag_named("SPEED"), "それはスピードに影響を及ぼす"},
    {object_flag_named("BLOWS"), "それは打撃回数に影響を及ぼす"},
    {object_flag_named("BRAND_ACID"), "それは酸によって大きなダメージを与える"},
    {object_flag_named("BRAND_ELEC"), "それは電撃によって大きなダメージを与える"},
    {object_flag_named("BRAND_FIRE"), "それは火炎によって大きなダメージを与える"},
    {object_flag_named("BRAND_COLD"), "それは冷気によって大きなダメージを与える"},
    {object_flag_named("BRAND_POIS"), "それは敵を毒する。"},
    {object_flag_named("CHAOTIC"), "それはカオス的な効果を及ぼす。"},
    {object_flag_named("VAMPIRIC"), "それは敵からヒットポイントを吸収する。"},
    {object_flag_named("IMPACT"), "それは地震を起こすことができる。"},
    {object_flag_named("VORPAL"), "それは非常に切れ味が鋭く敵を切断することができる。"},
    {object_flag_named("KILL_DRAGON"), "それはドラゴンにとっての天敵である。"},
    {object_flag_named("SLAY_DRAGON"), "それはドラゴンに対して特に恐るべき力を発揮する。",
     object_flag_named("KILL_DRAGON")},
    {object_flag_named("SLAY_ORC"), "それはオークに対して特に恐るべき力を発揮する。"},
    {object_flag_named("SLAY_TROLL"), "それはトロルに対して特に恐るべき力を発揮する。"},
    {object_flag_named("SLAY_GIANT"), "それはジャイアントに対して特に恐るべき力を発揮する。"},
    {object_flag_named("SLAY_DEMON"), "それはデーモンに対して聖なる力を発揮する。"},
    {object_flag_named("SLAY_UNDEAD"), "それはアンデッドに対して聖なる力を発揮する。"},
    {object_flag_named("SLAY_EVIL"), "それは邪悪なる存在に対して聖なる力で攻撃する。"},
    {object_flag_named("SLAY_ANIMAL"), "それは自然界の動物に対して特に恐るべき力を発揮する。"},
    {object_flag_named("SLAY_HUMAN"), "それは人間に対して特に恐るべき力を発揮する。"},
    {object_flag_named("DEC_MANA"), "それは魔力の消費を押さえる。"},
    {object_flag_named("THROW"), "それは投げて使うのに適している。"},
    {object_flag_named("SUST_STR"), "それはあなたの腕力を維持する。"},
    {object_flag_named("SUST_INT"), "それはあなたの知能を維持する。"},
    {object_flag_named("SUST_WIS"), "それはあなたの賢さを維持する。"},
    {object_flag_named("SUST_DEX"), "それはあなたの器用さを維持する。"},
    {object_flag_named("SUST_CON"), "それはあなたの耐久力を維持する。"},
    {object_flag_named("SUST_CHR"), "それはあなたの魅力を維持する。"},
    {object_flag_named("IM_ACID"), "それは酸に対する完全な免疫を授ける。"},
    {object_flag_named("IM_ELEC"), "それは電撃に対する完全な免疫を授ける。"},
    {object_flag_named("IM_FIRE"), "それは火に対する完全な免疫を授ける。"},
    {object_flag_named("IM_COLD"), "それは寒さに対する完全な免疫を授ける。"},
    {object_flag_named("FREE_ACT"), "それは麻痺に対する完全な免疫を授ける。"},
    {object_flag_named("HOLD_LIFE"), "それは生命力吸収に対する耐性を授ける。"},
    {object_flag_named("RES_FEAR"), "それは恐怖への完全な耐性を授ける。"},
    {object_flag_named("RES_ACID"), "それは酸への耐性を授ける。"},
    {object_flag_named("RES_ELEC"), "それは電撃への耐性を授ける。"},
    {object_flag_named("RES_FIRE"), "それは火への耐性を授ける。"},
    {object_flag_named("RES_COLD"), "それは寒さへの耐性を授ける。"},
    {object_flag_named("RES_POIS"), "それは毒への耐性を授ける。"},
    {object_flag_named("RES_LITE"), "それは閃光への耐性を授ける。"},
    {object_flag_named("RES_DARK"), "それは暗黒への耐性を授ける。"},
    {object_flag_named("RES_BLIND"), "それは盲目への耐性を授ける。"},
    {object_flag_named("RES_CONF"), "それは混乱への耐性を授ける。"},
    {object_flag_named("RES_SOUND"), "それは轟音への耐性を授ける。"},
    {object_flag_named("RES_SHARDS"), "それは破片への耐性を授ける。"},
    {object_flag_named("RES_NETHER"), "それは地獄への耐性を授ける。"},
    {object_flag_named("RES_NEXUS"), "それは因果混乱への耐性を授ける。"},
    {object_flag_named("RES_CHAOS"), "それはカオスへの耐性を授ける。"},
    {object_flag_named("RES_DISEN"), "それは劣化への耐性を授ける。"},
    {object_flag_named("WRAITH"), "それはあなたを非物質化する。"},
    {object_flag_named("FEATHER"), "それは宙に浮くことを可能にする。"},
    {object_flag_named("LITE"), "それは永遠の明かりを授ける。", {0, 0}, true},
    {object_flag_named("SEE_INVIS"), "それは透明なモンスターを見ることを可能にする。"},
    {object_flag_named("TELEPATHY"), "それはテレパシー能力を授ける。"},
    {object_flag_named("SLOW_DIGEST"), "それはあなたの新陳代謝を遅くする。"},
    {object_flag_named("REGEN"), "それは体力回復力を強化する。"},
    {object_flag_named("WARNING"), "それは危険に対して警告を発する。"},
    {object_flag_named("REFLECT"), "それは矢やボルトを反射する。"},
    {object_flag_named("SH_FIRE"), "それは炎のバリアを張る。"},
    {object_flag_named("SH_ELEC"), "それは電気のバリアを張る。"},
    {object_flag_named("SH_COLD"), "それは冷気のバリアを張る。"},
    {object_flag_named("NO_MAGIC"), "それは反魔法バリアを張る。"},
    {object_flag_named("NO_TELE"), "それはテレポートを邪魔する。"},
    {object_flag_named("XTRA_MIGHT"), "それは矢／ボルト／弾をより強力に発射することができる。"},
    {object_flag_named("XTRA_SHOTS"), "それは矢／ボルト／弾を非常に早く発射することができる。"},
    {object_flag_named("DRAIN_EXP"), "それは経験値を吸い取る。"},
    {object_flag_named("TELEPORT"), "それはランダムなテレポートを引き起こす。"},
    {object_flag_named("AGGRAVATE"), "それは付近のモンスターを怒らせる。"},
    {object_flag_named("BLESSED"), "それは神に祝福されている。"},
};

// The elements an object may ignore, with the sentence of each alone.
constexpr ability_line ignore_lines[] = {
    {object_flag_named("IGNORE_ACID"), "それは酸では傷つかない。"},
    {object_flag_named("IGNORE_ELEC"), "それは電撃では傷つかない。"},
    {object_flag_named("IGNORE_FIRE"), "それは火炎では傷つかない。"},
    {object_flag_named("IGNORE_COLD"), "それは冷気では傷つかない。"},
};

// The lines of the screen, each a text that lives until the screen is shown.
struct description_lines {
    // Only the pointers are kept, so a text passed to add must outlive the record's use.
    const char* line[full_description_line_limit];
    int count = 0;
    char text[full_description_text_size]; // the wrapped descriptive text
    char activation[160];                  // the activation's line, kept from the shared buffer

    // Lines past the limit are dropped silently, so count never exceeds the array.
    void add(const char* text_line) {
        if (count < full_description_line_limit) line[count++] = text_line;
    }
};

// An artifact's own text replaces that of its kind. An artifact number without an entry gives an
// empty text and does not fall back to the kind.
const char* descriptive_text(const object_record* object) {
    if (object->name1) {
        const artifact_info* artifact = artifact_entry(object->name1);
        return artifact ? info_string(artifact_info_texts, artifact->text) : "";
    }
    // The kind is found from tval and sval, not taken from the record's kind field.
    const kind_info* kind = kind_entry(kind_index_for_tval_sval(object->tval, object->sval));
    return kind ? info_string(kind_info_texts, kind->text) : "";
}

// The order of the steps is the order on the screen. As add drops what does not fit, the curse and
// element lines at the end would be the first to go missing.
void gather_lines(const object_record* object, description_lines* out) {
    uint32_t words[3];
    collect_object_flags(object, &words[0], &words[1], &words[2]);

    wrap_japanese_text(descriptive_text(object), text_wrap_width, out->text, sizeof out->text);
    // The wrapped lines lie back to back, each with its own terminator, and an empty one ends
    // them. For "ab" and "cde" the pointer moves on by 3, then by 4, and stops. An empty text adds
    // no line.
    for (const char* p = out->text; *p; p += std::strlen(p) + 1) out->add(p);

    if (has_object_flag(words, object_flag_named("ACTIVATE"))) {
        out->add("始動したときの効果...");
        copy_text_bounded(out->activation, activation_text(object), sizeof out->activation);
        out->add(out->activation);
        out->add("...ただし装備していなければならない。");
    }
    if (object->tval == tval_figurine) out->add("それは投げた時ペットに変化する。");
    if (object->tval == tval_statue) {
        // A statue keeps the race it depicts in pval. A race that cannot be found gets the same
        // cheerful sentence as one without the flag.
        const race_info* race = race_entry(object->pval);
        const bool horror = race && (race->flags2 & (1u << eldritch_horror_at.bit));
        out->add(horror ? "それは部屋に飾ると恐い。" : "それは部屋に飾ると楽しい。");
    }
    if (object->tval == tval_light) {
        // The artifact test comes first, so an artifact light gets radius 3 whatever its sval. For
        // the rest sval decides: 0 and 1 are the refuelled lights of radius 1 and 2, and any other
        // value is a permanent light of radius 2.
        out->add(object->name1     ? "それは永遠なる明かり(半径 3)を授ける。"
                 : object->sval == 0 ? "それは燃料補給によって明かり(半径 1)を授ける。"
                 : object->sval == 1 ? "それは燃料補給によって明かり(半径 2)を授ける。"
                                     : "それは永遠なる明かり(半径 2)を授ける。");
    }

    for (const ability_line& row : ability_lines) {
        // An object with both KILL_DRAGON and SLAY_DRAGON shows only the first one's sentence,
        // because the SLAY_DRAGON row names KILL_DRAGON as its exception.
        if (!has_object_flag(words, row.flag) || has_object_flag(words, row.unless)) continue;
        if (row.lights_say_it_otherwise && object->tval == tval_light) continue;
        out->add(row.text);
    }

    // The ident bit decides whether a curse is mentioned here, and the flags only choose the
    // wording. The strongest grade is tested first, so an object with both PERMA_CURSE and
    // HEAVY_CURSE is called permanently cursed.
    if (object->ident & ident_cursed) {
        out->add(has_object_flag(words, object_flag_named("PERMA_CURSE"))   ? "それは永遠の呪いがかけられている。"
                 : has_object_flag(words, object_flag_named("HEAVY_CURSE")) ? "それは強力な呪いがかけられている。"
                                                                            : "それは呪われている。");
    }
    // Independent of the ident bit, so this line can follow a curse line or appear without one.
    if (has_object_flag(words, object_flag_named("OLD_CURSE"))) out->add("それは太古の禍々しい怨念が宿っている。");

    int ignored = 0;
    for (const ability_line& row : ignore_lines) ignored += has_object_flag(words, row.flag);
    // The 4 is the number of rows in ignore_lines and must change with it. With all four flags a
    // single sentence covers them; with three, three separate sentences are shown.
    if (ignored == 4) {
        out->add("それは酸・電撃・火炎・冷気では傷つかない。");
    } else {
        for (const ability_line& row : ignore_lines)
            if (has_object_flag(words, row.flag)) out->add(row.text);
    }
}

}  // namespace

// Returns false before anything is drawn when no line was gathered, so the caller can tell that
// there was nothing to show.
bool describe_object_fully(const object_record* object, bool real_object) {
    description_lines lines;
    gather_lines(object, &lines);
    if (lines.count == 0) return false;

    char name[object_name_size];
    // An object that is not real is named as if fully known and by name only; a real one is
    // described with no mode bits set.
    describe_object(name, object, real_object ? 0 : describe_as_known | describe_name_only);
    show_lines_over_screen(name, lines.line, lines.count, text_column);
    return true;
}
