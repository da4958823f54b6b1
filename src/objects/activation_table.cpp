/*
 * Holds the fixed list of activations and answers two separate questions: which row belongs to a
 * code, and which activation number an object carries. The list is checked while compiling, so the
 * row lookup can simply scan and take the first match. The object lookup does not consult the
 * list; it picks one source among the artifact, the ego, the object itself and its kind, in that
 * order. Neither function changes any state.
 */
#include "objects/activation_table.h"

#include <string_view>

#include "objects/info_entries.h"
#include "objects/object_flags.h"

// Codes are not positions: they have gaps (no 9) and are not in ascending order, since BA_FIRE_300
// with 18 stands before BA_COLD_300 with 17. Find a row by its code, never by indexing with it.
// The extra last row, with a null name, ends the scan in find_activation_row and must stay last.
// When a row is added, activation_row_count has to grow with it: too small a count does not
// compile, and too large a one leaves a null name among the counted rows, which the check below
// rejects.
constexpr activation_row activation_table[activation_row_count + 1] = {
    {"SUNLIGHT", 1, 10, 250, 101, 10, 0, "太陽光線"},
    {"BO_MISSILE", 2, 10, 250, 101, 2, 0, "マジック・ミサイル(2d6)"},
    {"BO_ELEC", 3, 10, 250, 80, 5, 0, "サンダー・ボルト(4d8)"},
    {"BO_ACID", 4, 10, 250, 80, 6, 0, "アシッド・ボルト(5d8)"},
    {"BO_COLD", 5, 10, 250, 80, 7, 0, "アイス・ボルト(6d8)"},
    {"BO_FIRE", 6, 10, 250, 80, 8, 0, "ファイア・ボルト(9d8)"},
    {"BO_DRAIN", 7, 20, 750, 30, 15, 0, "生命力吸収(120)"},
    {"BO_MANA", 8, 25, 1500, 30, 20, 0, "魔法の矢(150)"},
    {"BA_POIS", 10, 10, 300, 101, 4, 0, "悪臭雲(12)"},
    {"BA_ELEC_72", 11, 15, 1000, 50, 12, 0, "サンダー・ボール(72)"},
    {"BA_ACID_72", 12, 15, 1000, 50, 12, 0, "アシッド・ボール(72)"},
    {"BA_COLD_72", 13, 15, 1000, 50, 12, 0, "アイス・ボール(72)"},
    {"BA_FIRE_72", 14, 15, 1000, 50, 12, 0, "ファイア・ボール(72)"},
    {"BA_ELEC_300", 15, 25, 2500, 10, 40, 0, "巨大サンダー・ボール(250)"},
    {"BA_ACID_300", 16, 25, 2500, 10, 40, 0, "巨大アシッド・ボール(250)"},
    {"BA_FIRE_300", 18, 25, 2500, 10, 40, 0, "巨大ファイア・ボール(250)"},
    {"BA_COLD_300", 17, 25, 2500, 10, 40, 0, "巨大アイス・ボール(250)"},
    {"BA_STAR", 19, 30, 2200, 10, 25, 0, "巨大スター・ボール(150)"},
    {"BA_DARK", 20, 30, 2200, 10, 30, 0, "暗黒の嵐(250)"},
    {"BA_MANA", 21, 30, 2500, 10, 30, 0, "魔力の嵐(250)"},
    {"BIZARRE", 22, 40, 10000, 0, 50, 0, "信じ難いこと"},
    {"STARLIGHT", 23, 15, 2000, 20, 30, 0, "スター・ライト"},
    {"DISP_EVIL", 24, 20, 4000, 20, 50, 0, "邪悪退散(x5)"},
    {"PESTICIDE", 25, 10, 500, 80, 10, 0, "害虫の駆除"},
    {"BLINDING_LIGHT", 26, 20, 5000, 50, 40, 0, "眩しい光"},
    {"AGGRAVATE", 30, 0, 100, 0, 0, 0, "モンスターを怒らせる"},
    {"TERROR", 31, 10, 2500, 80, 10, 0, "恐慌"},
    {"CONFUSE", 32, 10, 500, 80, 10, 0, "パニック・モンスター"},
    {"SLEEP", 33, 10, 750, 80, 15, 0, "周囲のモンスターを眠らせる"},
    {"TELE_AWAY", 34, 10, 2000, 70, 15, 0, "テレポート・アウェイ"},
    {"BANISH_EVIL", 35, 20, 2000, 30, 250, 0, "邪悪消滅"},
    {"GENOCIDE", 36, 40, 10000, 10, 500, 0, "抹殺"},
    {"MASS_GENO", 37, 40, 10000, 5, 1000, 0, "周辺抹殺"},
    {"CURE_LW", 40, 10, 500, 101, 5, 0, "恐怖除去/体力回復(30)"},
    {"CURE_MW", 41, 10, 750, 70, 30, 0, "癒し/傷回復(100)"},
    {"CURE_700", 43, 30, 10000, 10, 250, 0, "体力回復(700)"},
    {"REST_ALL", 42, 10, 15000, 20, 750, 0, "全ステータスと経験値復活"},
    {"CURE_MANA_FULL", 44, 20, 20000, 5, 777, 0, "魔力復活"},
    {"HELO", 50, 10, 500, 101, 30, 30, "士気高揚"},
    {"HELO_SPEED", 51, 20, 20000, 30, 100, 200, "士気高揚, スピード(期間 50+d50ターン)"},
    {"BERSERK", 52, 10, 800, 50, 75, 0, "狂戦士化(25+d25ターン)"},
    {"SPEED", 53, 10, 15000, 50, 250, 0, "加速(期間 20+d20)"},
    {"PROT_EVIL", 54, 20, 5000, 10, 100, 0, "対邪悪結界(期間 3*レベル+d25)"},
    {"WRAITH", 55, 40, 25000, 3, 1000, 0, "幽体化(期間 (レベル/2)+d(レベル/2))"},
    {"INVULN", 56, 40, 25000, 3, 1000, 0, "無敵化(期間 8+d8)"},
    {"RESIST_ELEC", 57, 10, 2000, 80, 40, 40, "電撃への耐性(期間 20+d20)"},
    {"RESIST_ACID", 58, 10, 2000, 80, 40, 40, "酸への耐性(期間 20+d20)"},
    {"RESIST_FIRE", 59, 10, 2000, 80, 40, 40, "火炎への耐性(期間 20+d20)"},
    {"RESIST_COLD", 60, 10, 2000, 80, 40, 40, "冷気への耐性(期間 20+d20)"},
    {"RESIST_POIS", 61, 10, 2000, 80, 40, 40, "毒への耐性(期間 20+d20)"},
    {"RESIST_ALL", 62, 10, 5000, 15, 111, 0, "全耐性(期間 20+d20)"},
    {"ESP", 63, 10, 1500, 70, 100, 0, "テレパシー(期間 25+d30)"},
    {"LIGHT", 70, 10, 150, 101, 10, 10, "イルミネーション"},
    {"MAP_LIGHT", 71, 10, 500, 50, 50, 50, "魔法の地図と光"},
    {"DETECT_ALL", 72, 10, 1000, 50, 55, 55, "全感知"},
    {"DETECT_UNIQUE", 73, 40, 10000, 5, 200, 0, "この階にいるユニークモンスターを表示"},
    {"DETECT_XTRA", 74, 20, 12500, 5, 100, 0, "全感知、探索、*鑑定*"},
    {"ID_FULL", 75, 10, 10000, 30, 75, 0, "*鑑定*"},
    {"ID_PLAIN", 76, 10, 1250, 70, 10, 0, "鑑定"},
    {"RUNE_EXPLO", 77, 20, 4000, 30, 200, 0, "爆発のルーン"},
    {"RUNE_PROT", 78, 20, 10000, 10, 400, 0, "守りのルーン"},
    {"SATIATE", 79, 10, 2000, 101, 200, 0, "空腹充足"},
    {"DEST_DOOR", 80, 20, 100, 101, 10, 0, "ドア破壊"},
    {"STONE_MUD", 81, 10, 1000, 101, 3, 0, "岩石溶解"},
    {"RECHARGE", 82, 10, 1000, 70, 70, 0, "魔力充填"},
    {"ALCHEMY", 83, 20, 10000, 70, 500, 0, "錬金術"},
    {"PHASE_DOOR", 84, 10, 1500, 101, 10, 0, "ショート・テレポート"},
    {"TELEPORT", 85, 10, 2000, 101, 25, 0, "テレポート"},
    {"DIM_DOOR", 86, 20, 10000, 30, 100, 0, "次元の扉"},
    {"RECALL", 87, 10, 7500, 80, 200, 0, "帰還の詔"},
    {"EMBERSTONE", 88, 20, 50000, 1, 20, 20, "体力と引き替えに千里眼と帰還"},
    {"TELEKINESIS", 89, 10, 5500, 80, 25, 25, "物体を引き寄せる(重量25kgまで)"},
    {"BRAND_FIRE_BOLTS", 90, 20, 20000, 0, 999, 0, "刃先のファイア・ボルト"},
    {"QUAKE", 91, 10, 600, 101, 20, 0, "地震"},
    {"DETECT_MONSTERS", 92, 10, 1000, 70, 10, 10, "モンスター感知"},
    {nullptr, 0, 0, 0, 0, 0, 0, nullptr},
};

namespace {

// Compares each row with those before it, so every pair is tested once. The null test comes first
// because a string_view must not be built from a null pointer; the earlier rows have already
// passed it. Wrapping one side in a string_view makes the comparison go by text instead of by
// address. Codes of 0 or less are refused, which leaves 0 to the end row.
constexpr bool names_and_codes_unique() {
    for (int i = 0; i < activation_row_count; i++) {
        if (activation_table[i].name == nullptr || activation_table[i].code <= 0) return false;
        for (int j = 0; j < i; j++) {
            if (activation_table[i].code == activation_table[j].code) return false;
            if (std::string_view(activation_table[i].name) == activation_table[j].name) return false;
        }
    }
    // Confirms that the row after the counted ones is the end marker the scan relies on.
    return activation_table[activation_row_count].name == nullptr;
}

}  // namespace

// A name lookup takes the first row and a code lookup the first code, so two
// rows may share neither.
static_assert(names_and_codes_unique());

// Returns a pointer into the static table, so the caller neither frees it nor has to worry about
// its lifetime.
const activation_row* find_activation_row(int32_t code) {
    // The name is tested before the code, so a search for 0 stops at the end row without matching
    // it.
    for (const activation_row* row = activation_table; row->name != nullptr; row++)
        if (row->code == code) return row;
    // Reached for a code that no row has, such as 9 or 0; callers must be ready for null.
    return nullptr;
}

// The object is read at once, so the pointer must not be null. The first source that applies
// decides, even if its number is 0; later ones are then not consulted.
int32_t activation_of_object(const object_record* object) {
    constexpr object_flag activate = object_flag_named("ACTIVATE");
    // The tests below apply the mask directly to flags3, so they hold only while the flag lies in
    // word 2; moving it elsewhere stops the build instead of testing a wrong bit.
    static_assert(activate.word == 2, "artifacts and egos keep ACTIVATE in flags3");
    const artifact_info* artifact = artifact_entry(object->name1);
    // An artifact without the flag does not end the search; the ego, the random name and the kind
    // still get their turn.
    if (artifact && (artifact->flags3 & activate.mask)) return artifact->activation;
    const ego_info* ego = ego_entry(object->name2);
    if (ego && (ego->flags3 & activate.mask)) return ego->activation;
    // This stands before the kind test so that a randomly named object uses its own xtra2 even
    // when its kind has an activation.
    if (object->random_name) return object->xtra2;
    const kind_info* kind = kind_entry(object->kind);
    // The kind's flag is asked for through kind_has_flag, so this test does not depend on the word
    // number asserted above.
    if (kind && kind_has_flag(*kind, activate)) return kind->activation;
    // With no other source left, xtra2 is returned as it is, without a check that the table has
    // such a code.
    return object->xtra2;
}
