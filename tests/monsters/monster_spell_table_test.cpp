// Every monster spell cast at the player once seen and once blind, with its
// texts, and the damage of every harmful one against its formula; the
// doubled damages of POWERFUL casters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monster_spell_fixture.h"

namespace {

// One spell: its texts seen and blind (null blind: the same; null seen:
// the spell says nothing), and its damage to a player without defences,
// from a level-30 caster: a breath's divisor of the caster's hit points and
// its cap, or the range of a rolled damage.
struct spell_row {
    int spell;
    const char* seen;
    const char* blind;
    int low = 0, high = 0;
    int divisor = 0, cap = 0;
};

constexpr const char* mumble = "%^sが何かをつぶやいた。";
constexpr const char* strong = "%^sが何かを力強くつぶやいた。";
constexpr const char* breath = "%^sが何かのブレスを吐いた。";
constexpr const char* odd_sound = "%^sが奇妙な音を発した。";
constexpr const char* mind = "何かがあなたの精神に念を放っているようだ。";

const spell_row all_spells[] = {
    {96, "%^sがかん高い金切り声をあげた。", nullptr},
    {97, "%^sが大きな岩を投げた。", "%^s「ふんっ！」", 130, 220},
    {98, "%^sがスター・バーストの呪文を念じた。", strong, 130, 220},
    {99, "%^sがロケットを発射した。", "%^sが何かを射った。", 0, 0, 4, 800},
    {100, "%^sが矢を放った。", odd_sound, 1, 6},
    {101, "%^sが矢を放った。", odd_sound, 3, 18},
    {102, "%sがボルトを撃った。", odd_sound, 5, 30},
    {103, "%^sがボルトを撃った！", odd_sound, 7, 42},
    {104, "%^sが酸のブレスを吐いた。", breath, 0, 0, 3, 1200},
    {105, "%^sが稲妻のブレスを吐いた。", breath, 0, 0, 3, 1200},
    {106, "%^sが火炎のブレスを吐いた。", breath, 0, 0, 3, 1200},
    {107, "%^sが冷気のブレスを吐いた。", breath, 0, 0, 3, 1200},
    {108, "%^sがガスのブレスを吐いた。", breath, 0, 0, 3, 800},
    {109, "%^sが地獄のブレスを吐いた。", breath, 0, 0, 6, 500},
    {110, "%^sが閃光のブレスを吐いた。", breath, 0, 0, 6, 400},
    {111, "%^sが暗黒のブレスを吐いた。", breath, 0, 0, 6, 400},
    {112, "%^sが混乱のブレスを吐いた。", breath, 0, 0, 6, 400},
    {113, "%^sが轟音のブレスを吐いた。", breath, 0, 0, 6, 400},
    {114, "%^sがカオスのブレスを吐いた。", breath, 0, 0, 6, 500},
    {115, "%^sが劣化のブレスを吐いた。", breath, 0, 0, 6, 500},
    {116, "%^sが因果混乱のブレスを吐いた。", breath, 0, 0, 3, 250},
    {117, "%^sが時間逆転のブレスを吐いた。", breath, 0, 0, 3, 150},
    {118, "%^sが遅鈍のブレスを吐いた。", breath, 0, 0, 6, 200},
    {119, "%^sが重力のブレスを吐いた。", breath, 0, 0, 3, 200},
    {120, "%^sが破片のブレスを吐いた。", breath, 0, 0, 6, 400},
    {121, "%^sがプラズマのブレスを吐いた。", breath, 0, 0, 6, 150},
    {122, "%^sがフォースのブレスを吐いた。", breath, 0, 0, 6, 200},
    {123, "%sが魔力のブレスを吐いた。", breath, 0, 0, 3, 250},
    {124, "%^sが放射能球を放った。", mumble, 40, 90},
    {125, "%^sが放射性廃棄物のブレスを吐いた。", breath, 0, 0, 3, 800},
    {126, "%^sがカオス球を放った。", "%^sが恐ろしげにつぶやいた。", 70, 160},
    {127, "%^sが分解のブレスを吐いた。", breath, 0, 0, 3, 150},
    {128, "%^sがアシッド・ボールの呪文を唱えた。", mumble, 16, 105},
    {129, "%^sがサンダー・ボールの呪文を唱えた。", mumble, 9, 53},
    {130, "%^sがファイア・ボールの呪文を唱えた。", mumble, 11, 115},
    {131, "%^sがアイス・ボールの呪文を唱えた。", mumble, 11, 55},
    {132, "%^sが悪臭雲の呪文を唱えた。", mumble, 12, 24},
    {133, "%^sが地獄球の呪文を唱えた。", mumble, 90, 180},
    {134, "%^sが流れるような身振りをした。", mumble, 51, 110},
    {135, "%^sが魔力の嵐の呪文を念じた。", strong, 130, 220},
    {136, "%^sが暗黒の嵐の呪文を念じた。", strong, 130, 220},
    {137, "%^sに精神エネルギーを吸い取られてしまった！", nullptr},
    {138, "%^sがあなたの瞳をじっとにらんでいる。", mind, 8, 64},
    {139, "%^sがあなたの瞳をじっと見ている。", mind, 12, 180},
    {140, "%^sがあなたを指さして呪った。", mumble, 3, 24},
    {141, "%^sがあなたを指さして恐ろしげに呪った。", mumble, 8, 64},
    {142, "%^sがあなたを指さして恐ろしげに呪文を唱えた！", "%^sが何かを大声で叫んだ。", 10, 150},
    {143, "%^sがあなたを指さして「死ね！」と叫んだ。", "%^sが「死ね！」と叫んだ。", 15, 225},
    {144, "%^sがアシッド・ボルトの呪文を唱えた。", mumble, 17, 66},
    {145, "%^sがサンダー・ボルトの呪文を唱えた。", mumble, 14, 42},
    {146, "%^sがファイア・ボルトの呪文を唱えた。", mumble, 19, 82},
    {147, "%^sがアイス・ボルトの呪文を唱えた。", mumble, 16, 58},
    {148, "%^sがポイズン・ボルトの呪文を唱えた。", mumble, 15, 50},
    {149, "%^sが地獄の矢の呪文を唱えた。", mumble, 80, 100},
    {150, "%^sがウォーター・ボルトの呪文を唱えた。", mumble, 40, 130},
    {151, "%^sが魔力の矢の呪文を唱えた。", mumble, 51, 155},
    {152, "%^sがプラズマ・ボルトの呪文を唱えた。", mumble, 48, 96},
    {153, "%^sが極寒の矢の呪文を唱えた。", mumble, 36, 66},
    {154, "%^sがマジック・ミサイルの呪文を唱えた。", mumble, 12, 22},
    {155, "%^sが恐ろしげな幻覚を作り出した。", "%^sが何かをつぶやくと、恐ろしげな音が聞こえた。"},
    {156, "%^sが呪文を唱えてあなたの目をくらました！", mumble},
    {157, "%^sが誘惑的な幻覚を作り出した。", "%^sが何かをつぶやくと、頭を悩ます音がした。"},
    {158, "%^sがあなたの筋力を吸い取ろうとした！", nullptr},
    {159, "%^sがあなたの目をじっと見つめた！", mumble},
    {160, "%^sが自分の体に念を送った。", mumble},
    // Of the player's 20000 hit points, 66 to 90 in a hundred.
    {161, "%^sが<破滅の手>を放った！", nullptr, 13200, 18000},
    {162, "%^sが自分の傷に集中した。", mumble},
    {163, "%sは無傷の球の呪文を唱えた。", strong},
    {164, "%^sが瞬時に消えた。", nullptr},
    {165, "%^sがテレポートした。", nullptr},
    {166, nullptr, nullptr},
    {167, nullptr, nullptr},
    {168, "%^sがあなたを引き戻した。", nullptr},
    {169, "%^sにテレポートさせられた。", nullptr},
    {170, "%^sがあなたの足を指さした。", "%^sが何か奇妙な言葉をつぶやいた。"},
    {171, nullptr, nullptr},
    {172, "%^sが暗闇の中で手を振った。", mumble},
    {173, "%^sが呪文を唱えて邪悪に微笑んだ。", "%^sが何かをつぶやいて邪悪に微笑んだ。"},
    {174, "%^sがあなたの記憶を消去しようとしている。", nullptr},
    {175, "%^sが静かにつぶやいた。", nullptr},
    {176, "%^sは魔法で仲間を召喚した。", mumble},
    {177, "%^sが機甲デーモンを召喚した！", mumble},
    {178, "%^sが魔法で仲間を召喚した！", mumble},
    {179, "%^sが魔法でモンスターを召喚した！", mumble},
    {180, "%^sが魔法でアリを召喚した。", mumble},
    {181, "%^sが魔法でクモを召喚した。", mumble},
    {182, "%^sが魔法でハウンドを召喚した。", mumble},
    {183, "%^sが魔法でヒドラを召喚した。", mumble},
    {184, "%^sが魔法で天使を召喚した！", mumble},
    {185, "%^sが魔法で地獄の強敵を召喚した！", mumble},
    {186, "%^sが魔法でアンデッドの強敵を召喚した！", mumble},
    {187, "%^sが魔法でドラゴンを召喚した！", mumble},
    {188, "%^sが魔法で強力なアンデッドを召喚した！", mumble},
    {189, "%^sが魔法で古代ドラゴンを召喚した！", mumble},
    {190, "%^sが魔法で地獄の強敵を召喚した！", mumble},
    {191, "%^sが魔法で特別な強敵を召喚した！", mumble},
};
static_assert(std::size(all_spells) == 96);

struct SpellTableTest : MonsterSpellTest {
    player_record base{};
    fixture_position home{};
    int depth = 0;

    void SetUp() override {
        MonsterSpellTest::SetUp();
        // Hit points above the maximum: no healing on the side of a spell
        // (a polymorph's) hides what the spell took.
        player.max_hp = 1000;
        player.hp = 20000;
        player.max_mana = player.mana = 50;
        base = player;
        home = fixture_grid('@');
        depth = current_depth;
    }
    // The player as the test made it, on the grid drawn, on this level.
    void restore_player() {
        player = base;
        player_row = static_cast<int16_t>(home.row);
        player_col = static_cast<int16_t>(home.col);
        current_depth = static_cast<int16_t>(depth);
    }
    // The hit points the player loses to one cast of the monster, which
    // stands beside the player however the last cast moved them.
    int damage_of_cast(int m) {
        restore_player();
        monster_list[m].distance = 1;
        EXPECT_TRUE(cast_monster_spell_at_player(m));
        return base.hp - player.hp;
    }
    // A hundred casts stay within the range (even numbers only when asked),
    // and their mean is near its middle: every formula here is symmetric.
    void expect_damage_between(int spell, int m, int low, int high, bool even) {
        constexpr int casts = 100;
        int64_t sum = 0;
        for (int i = 0; i < casts; ++i) {
            const int lost = damage_of_cast(m);
            ASSERT_GE(lost, low) << spell;
            ASSERT_LE(lost, high) << spell;
            if (even) {
                ASSERT_EQ(lost % 2, 0) << spell;
            }
            sum += lost;
        }
        EXPECT_NEAR(double(sum) / casts, (low + high) / 2.0, (high - low) / 8.0 + 0.5) << spell;
    }
};

TEST_F(SpellTableTest, EverySpellSaysItsTextsSeenAndBlind) {
    for (int i = 0; i < 96; ++i) {
        const spell_row& row = all_spells[i];
        ASSERT_EQ(row.spell, 96 + i);
        for (bool blind : {false, true}) {
            remove_all_monsters();
            restore_player();
            const int m = caster_of(row.spell);
            if (blind) {
                player.timed_blind = 50;
                hide(m);
            }
            const std::string name = name_of(m);
            clear_message_log();
            ASSERT_TRUE(cast_monster_spell_at_player(m)) << row.spell;
            if (!row.seen) {
                EXPECT_TRUE(logged().empty()) << row.spell;
                continue;
            }
            const char* text = blind && row.blind ? row.blind : row.seen;
            const std::vector<std::string> lines = logged();
            ASSERT_FALSE(lines.empty()) << row.spell;
            EXPECT_EQ(lines.front(), with_name(text, name)) << "spell " << row.spell << (blind ? " blind" : " seen");
        }
    }
}

TEST_F(SpellTableTest, HarmfulSpellsHurtByTheirFormulas) {
    for (const spell_row& row : all_spells) {
        if (row.divisor) {
            // A breath takes a share of the breather's hit points, up to its cap.
            for (int hit_points : {300, 30000}) {
                remove_all_monsters();
                const int m = caster_of(row.spell, {"STUPID"}, 30, hit_points);
                const int expected = std::min(hit_points / row.divisor, row.cap);
                for (int i = 0; i < 3; ++i) {
                    // Nexus and gravity throw the player about within their
                    // own cone, where a grid further on may hit again.
                    if (row.spell == 116 || row.spell == 119)
                        EXPECT_GE(damage_of_cast(m), expected) << "from " << hit_points;
                    else
                        EXPECT_EQ(damage_of_cast(m), expected) << "spell " << row.spell << " from " << hit_points;
                }
            }
            continue;
        }
        if (!row.high) continue;
        remove_all_monsters();
        expect_damage_between(row.spell, caster_of(row.spell), row.low, row.high, false);
    }
}

TEST_F(SpellTableTest, PowerfulCastersDoubleTheirMarkedDamages) {
    const struct {
        int spell;
        int low, high; // at level 30
        bool even;     // the whole sum doubled
    } rows[] = {
        {128, 32, 210, true},  {129, 18, 106, true},   {130, 22, 230, true},   {131, 22, 110, true},
        {132, 24, 48, true},   {133, 150, 240, false}, {134, 51, 169, false},  {144, 34, 132, true},
        {145, 28, 84, true},   {146, 38, 164, true},   {147, 32, 116, true},   {148, 30, 100, true},
        {149, 125, 145, false}, {150, 70, 160, false}, {152, 78, 126, false},  {153, 66, 96, false},
        // Not doubled.
        {151, 51, 155, false}, {154, 12, 22, false},   {97, 130, 220, false},
    };
    for (const auto& row : rows) {
        remove_all_monsters();
        expect_damage_between(row.spell, caster_of(row.spell, {"STUPID", "POWERFUL"}), row.low, row.high, row.even);
    }
}

}  // namespace
