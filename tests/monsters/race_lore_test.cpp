/*
 * Checks the Japanese text of the monster recall, which tells only as much of a race as has been
 * learnt. A test adds a race with a description, sets what is known of it (flags, blows seen,
 * kills, casts, drops), shows it in a headless terminal and compares the result with expected
 * sentences. A race's own flags and its learnt flags are kept apart, so a test often has to set
 * both. The fixture's body() returns the joined text and leaves the title and the whole screen of
 * the latest recall in members.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/info_flags.h"
#include "monster_fixture.h"
#include "monsters/race_lore.h"
#include "monsters/race_flags.h"

namespace {

struct RaceLore : MonsterTest {
    saved_globals shown{race_info_texts, cheat_know, depth_in_feet, wizard_mode, use_color};

    void SetUp() override {
        MonsterTest::SetUp();
        cheat_know = depth_in_feet = wizard_mode = 0;
        use_color = 1;
    }

    // A race as the race file gives it, with its description.
    int add_lore_race(const test_race& spec, const char* text) {
        const int r = add_race(spec);
        races[r].text = add_name(text);
        // A hearing of 10 reads as 100 feet in the recall; the unique below sets 20 and gets 200.
        races[r].hearing = 10;
        publish();
        return r;
    }
    // Marks the named flags as learnt.
    void learn(int r, std::initializer_list<std::string_view> flags) {
        // The names are looked up in a scratch race, whose six flag words are then merged into
        // known_flags. The race's own flags stay as they are, and earlier knowledge is kept.
        race_info bits{};
        for (std::string_view f : flags) EXPECT_TRUE(set_race_flag(bits, f)) << f;
        const uint32_t words[6] = {bits.flags1, bits.flags2, bits.flags3, bits.flags4, bits.flags5, bits.flags6};
        for (int i = 0; i < 6; ++i) races[r].known_flags[i] |= words[i];
    }
    void blow(int r, int slot, const char* method, const char* effect, int dice, int sides, int seen) {
        race_blow& b = races[r].blows[slot];
        b.method = static_cast<uint8_t>(find_blow_method(method));
        b.effect = static_cast<uint8_t>(find_blow_effect(effect));
        b.dice = static_cast<uint8_t>(dice);
        b.sides = static_cast<uint8_t>(sides);
        races[r].blows_seen[slot] = static_cast<uint8_t>(seen);
    }

    // The recall in a terminal of the width (rows from 1 joined), and the title.
    std::string body(int r, int width = 255) {
        // Names and descriptions lie in one buffer, so both globals point at its start. They are
        // set again on each call because adding races may have moved it.
        race_info_names = race_info_texts = names.data();
        headless_scope w(width, 30);
        show_tracked_race_lore(r);
        term_refresh();
        title = headless_row(w, 0);
        std::string text;
        // Rows are joined without a break, so a sentence that wraps can still be found whole. All
        // reading is done before the terminal goes out of scope.
        for (int y = 1; y < 30; ++y) text += headless_row(w, y);
        screen = headless_screen(w);
        return text;
    }
    std::string title, screen;
};

TEST_F(RaceLore, ANeverKilledRaceWithSomeKnowledge) {
    const int r = add_lore_race({"灰色の野ネズミ", 3, 'r', {"RAND_25", "ANIMAL"}, 1, 2, 4, 120, 20},
                                "小さな灰色のネズミだ。");
    learn(r, {"RAND_25", "ANIMAL"});
    races[r].wake_seen = 5;
    // Five bites are too few to know the dice: (3 + 4) x 5 = 35 is not above 1 x 3 x 80 = 240, so
    // the text names the bite without its damage. The level is missing too, as there was no kill.
    blow(r, 0, "BITE", "HURT", 1, 3, 5);
    races[r].attr = 7;
    races[r].display_attr = 11;
    races[r].display_char = 'R';
    body(r, 80);
    EXPECT_EQ(screen, fixture_text({
                          "灰色の野ネズミ ('r')/('R'):",
                          "小さな灰色のネズミだ。",
                          // No row starts with "。": the character before it goes along.
                          "このモンスターを倒したことはない。それは少々不規則に、かつやや素早く動いてい",
                          "る。それは侵入者をしばらくは見ており、 100 フィート先から侵入者に気付くことがあ",
                          "る。それは噛んで攻撃する。",
                      }));
}

TEST_F(RaceLore, AUniqueWithFullKnowledge) {
    const int r = add_lore_race(
        {"黒鉄の竜王グラズモルド", 40, 'D',
         {"UNIQUE", "MALE", "QUESTOR", "ESCORTS", "FORCE_MAXHP", "DROP_90", "DROP_2D2", "ONLY_ITEM", "DROP_GOOD",
          "DRAGON", "EVIL", "AURA_FIRE", "IM_FIRE", "IM_POIS", "NO_FEAR", "NO_SLEEP", "RES_TELE", "BASH_DOOR",
          "KILL_WALL", "BR_FIRE", "BR_POIS", "BA_FIRE", "SCARE", "S_DRAGON"},
         1, 50, 10, 130, 80},
        "黒鉄の鱗に覆われた古の竜だ。");
    races[r].exp = 5000;
    races[r].armour = 120;
    races[r].hearing = 20;
    races[r].spell_freq = races[r].spell_freq2 = 4;
    races[r].deaths_caused = 2;
    races[r].seen_count = 1;
    blow(r, 0, "CLAW", "HURT", 4, 10, 0);
    blow(r, 1, "BITE", "FIRE", 5, 12, 0);
    blow(r, 2, "CRUSH", "HURT", 10, 10, 0);
    // Lends full knowledge, so nothing needs to be learnt first. The numbers follow from the race:
    // 5000 x 40 / 10 = 20000 experience for a level-10 character, odds of one in 100 / 4 = 25 for
    // spells, and 50 x 10 = 500 hit points because FORCE_MAXHP replaces the dice by their maximum.
    cheat_know = 1;
    const race_info before = races[r];
    const std::string text = body(r);
    const std::string expected =
        "黒鉄の鱗に覆われた古の竜だ。"
        "彼はあなたの先祖を 2 人葬っているのに、まだ仇討ちを果たしていない。"
        "彼は通常地下 40 階で出現し、非常に素早く動いている。"
        "この邪悪なるドラゴンを倒すことは 10 レベルのキャラクタにとって 20000.00 ポイントの経験となる。"
        "彼は炎に包まれている。彼は通常護衛を伴って現れる。"
        "彼は火炎や毒のブレスを吐くことがある。なおかつ魔法を使うことができ、"
        "ファイア・ボール、恐怖、ドラゴン一体召喚の呪文を唱えることがある(確率:1/25)。"
        "彼は AC120 の防御力と 500 の体力がある。"
        "彼はドアを打ち破り、壁を掘り進むことができる。"
        "彼は炎と毒の耐性を持っている。"
        "彼は恐怖を感じないし、眠らされないし、テレポートされない。"
        "彼は侵入者に対してあまり注意を払わないが、 200 フィート先から侵入者に気付くことがある。"
        "彼は 5 個までの上質なアイテムを持っていることがある。"
        "彼は 4d10 のダメージでひっかいて攻撃し、 5d12 のダメージで噛んで燃やし、 10d10 "
        "のダメージで体当たりして攻撃する。"
        "あなたはこのモンスターを殺したいという強い欲望を感じている...";
    EXPECT_EQ(text, expected);
    // The full lore was lent for the recall only.
    EXPECT_EQ(races[r].known_flags[0], before.known_flags[0]);
    EXPECT_EQ(races[r].ignore_seen, 0);

    // Kept when asked.
    {
        headless_scope w(80, 24);
        write_race_lore(r, true);
    }
    EXPECT_EQ(races[r].known_flags[0], races[r].flags1);
    // The three real blows count as fully seen, while the empty fourth slot stays at 0. The item
    // count is 1 for DROP_90 plus at most 4 for DROP_2D2; ONLY_ITEM keeps gold at 0.
    EXPECT_EQ(races[r].blows_seen[2], 255);
    EXPECT_EQ(races[r].blows_seen[3], 0);
    EXPECT_EQ(races[r].item_drops_seen, 5);
    EXPECT_EQ(races[r].gold_drops_seen, 0);
}

TEST_F(RaceLore, KillsByTheRaceAndOfIt) {
    // For a unique, max_alive of 0 means it is dead, which decides between avenged and not. For
    // other races kills of this life are told first, and those of all lives, credited to the
    // ancestors, only when this life has none.
    struct kill_case {
        bool unique;
        int deaths, this_life, all_lives, max_alive;
        const char* sentence;
    } const cases[] = {
        {true, 3, 0, 0, 0, "それはあなたの先祖を 3 人葬っているが、すでに仇討ちは果たしている！"},
        {true, 0, 0, 1, 0, "あなたはこの仇敵をすでに葬り去っている。"},
        {true, 0, 0, 0, 1, ""},
        {false, 2, 4, 4, 100, "このモンスターはあなたの先祖を 2 人葬っているが、あなたはこのモンスターを少なくとも 4 "
                              "体は倒している。"},
        {false, 2, 0, 6, 100, "このモンスターはあなたの先祖を 2 人葬っているが、あなたの先祖はこのモンスターを少なくと"
                              "も 6 体は倒している。"},
        {false, 1, 0, 0, 100, "このモンスターはあなたの先祖を 1 人葬っているが、まだそれを倒したことはない。"},
        {false, 0, 7, 7, 100, "あなたはこのモンスターを少なくとも 7 体は殺している。"},
        {false, 0, 0, 9, 100, "あなたの先祖はこのモンスターを少なくとも 9 体は殺している。"},
    };
    for (const kill_case& c : cases) {
        const int r = add_lore_race({"試しの影", 0, 'G', {}, 1, 1, 1, 110, 0}, "");
        if (c.unique) set_race_flag(races[r], "UNIQUE");
        races[r].deaths_caused = static_cast<int16_t>(c.deaths);
        races[r].kills_this_life = static_cast<int16_t>(c.this_life);
        races[r].kills_all_lives = static_cast<int16_t>(c.all_lives);
        races[r].max_alive = static_cast<uint8_t>(c.max_alive);
        const std::string text = body(r);
        // The description is empty, so the kill sentence opens the text, and the sentence on
        // living in town, which a level-0 race gets, marks its end.
        EXPECT_EQ(text.substr(0, text.find("それは町に住み")), c.sentence) << c.sentence;
    }
}

TEST_F(RaceLore, MovementWordsBySpeedAndRandomness) {
    struct move_case {
        int speed;
        std::initializer_list<std::string_view> flags;
        const char* words;
    } const cases[] = {
        {110, {"RAND_50", "RAND_25"}, "かなり不規則に普通の速さで動いている。"},
        {110, {"RAND_50"}, "幾分不規則に普通の速さで動いている。"},
        {115, {"RAND_50", "NEVER_MOVE"}, "幾分不規則に、かつ素早く動いている、しかし侵入者を追跡しない。"},
        {120, {}, "やや素早く動いている。"},
        {125, {}, "かなり素早く動いている。"},
        {135, {}, "猛烈に素早く動いている。"},
        {140, {}, "信じ難いほど素早く動いている。"},
        {109, {}, "ややゆっくりと動いている。"},
        {100, {}, "ゆっくりと動いている。"},
        {95, {}, "かなりゆっくりと動いている。"},
        {90, {}, "非常にゆっくりと動いている。"},
        {89, {}, "信じ難いほどゆっくりと動いている。"},
    };
    for (const move_case& c : cases) {
        const int r = add_lore_race({"試しの影", 0, 'G', c.flags, 1, 1, 1, c.speed, 0}, "");
        learn(r, c.flags);
        const std::string text = body(r);
        const std::string start = "それは町に住み、";
        ASSERT_NE(text.find(start), std::string::npos) << c.speed;
        // The words are compared right after the opening phrase, because a plain search for 素早く
        // would also match やや素早く. The ASSERT above matters: adding to npos would wrap round to a
        // wrong position.
        EXPECT_EQ(text.substr(text.find(start) + start.size(), std::strlen(c.words)), c.words) << c.speed;
    }
    // Nightmare mode makes every race five faster.
    ironman_nightmare = 1;
    // 115 + 5 = 120 gives the wording of the 120 row; without the five it would be plain 素早く.
    const int r = add_lore_race({"試しの影", 0, 'G', {}, 1, 1, 1, 115, 0}, "");
    EXPECT_NE(body(r).find("やや素早く"), std::string::npos);
}

TEST_F(RaceLore, ExperienceArmourAndAlertnessNeedEnoughKills) {
    // A level-10 race worth 30 points, recalled by a level-20 character.
    player.level = 20;
    int r = add_lore_race({"沼のカエル男", 10, 'R', {"ANIMAL", "HUMAN"}, 1, 3, 8, 110, 0}, "");
    // The experience sentence shows 30 x 10 / 20 = 15.00. A single kill is enough for it, for the
    // kind words and for the level.
    races[r].exp = 30;
    races[r].kills_all_lives = 1;
    std::string text = body(r);
    EXPECT_NE(text.find("この自然界の人間を倒すことは 20 レベルのキャラクタにとって 15.00 ポイントの経験となる。"),
              std::string::npos);
    EXPECT_NE(text.find("それは通常地下 10 階で出現し、"), std::string::npos);
    EXPECT_EQ(text.find("の防御力"), std::string::npos);  // 304 / 14 = 21 kills needed
    EXPECT_EQ(text.find("侵入者"), std::string::npos);    // asleep 0, but fewer than 10 kills
    races[r].kills_all_lives = 22;
    text = body(r);
    EXPECT_NE(text.find("それは AC0 の防御力と 3d8 の体力がある。"), std::string::npos);
    EXPECT_NE(text.find("それは侵入者をかなり警戒しており、 100 フィート先から侵入者に気付くことがある。"),
              std::string::npos);
    // A level counts as 50 feet, so level 10 reads as 500.
    depth_in_feet = 1;
    EXPECT_NE(body(r).find("それは通常地下 500 フィートで出現し、"), std::string::npos);

    // A unique of level 40 after 3 and 4 kills; a level-0 race after 76 and 77.
    struct body_case {
        bool unique;
        int level, kills;
        bool shown;
    } const cases[] = {{true, 40, 3, false}, {true, 40, 4, true}, {false, 0, 76, false}, {false, 0, 77, true}};
    // An ordinary race needs more than 304 / (4 + level) kills: at level 0 that is 76, so 76 hide
    // the armour and 77 show it. At level 40 it would be more than 304 / 44 = 6, yet the unique is
    // shown after 4, so uniques are known sooner.
    for (const body_case& c : cases) {
        r = add_lore_race({"試しの影", c.level, 'G', {}, 1, 1, 1, 110, 5}, "");
        if (c.unique) set_race_flag(races[r], "UNIQUE");
        races[r].kills_all_lives = static_cast<int16_t>(c.kills);
        EXPECT_EQ(body(r).find("の防御力") != std::string::npos, c.shown) << c.level << " " << c.kills;
    }
}

TEST_F(RaceLore, SpellsOfARaceThatNeverCastsHaveNoOdds) {
    const int r = add_lore_race({"瞬きの霊", 5, 'G', {"BLINK", "BR_LITE"}, 1, 1, 1, 110, 0}, "");
    learn(r, {"BLINK", "BR_LITE"});
    races[r].spell_casts_seen = 30;
    // No spell frequency at all: nothing is divided by it.
    EXPECT_NE(body(r).find("それは閃光のブレスを吐くことがある。なおかつ魔法を使うことができ、ショートテレポートの呪"
                           "文を唱えることがある。それは閃光の耐性を持っている。"),
              std::string::npos);
    // Exact odds would be one in 100 / 3 = 33. With only 30 casts seen the frequency 3 is told
    // coarsely as 10, and with none seen no odds are given at all.
    races[r].spell_freq = 3;
    races[r].spell_freq2 = 3;  // about one in 100 / 10
    EXPECT_NE(body(r).find("唱えることがある(確率:約1/10)。"), std::string::npos);
    races[r].spell_casts_seen = 0;
    EXPECT_NE(body(r).find("唱えることがある。"), std::string::npos);
}

TEST_F(RaceLore, DropsCountTheLargerOfGoldAndItems) {
    struct drop_case {
        int gold, items;
        std::initializer_list<std::string_view> flags;
        const char* sentence;
    } const cases[] = {
        {1, 2, {}, "それは一つか二つのアイテムや財宝を持っていることがある。"},
        {1, 0, {}, "それは一つの財宝を持っていることがある。"},
        {0, 7, {"DROP_GREAT"}, "それは 7 個までの特別なアイテムを持っていることがある。"},
        {3, 0, {"DROP_GOOD"}, "それは 3 個までの上質な財宝を持っていることがある。"},
    };
    // The count is the larger number, not the sum: 1 gold and 2 items read as one or two. From 3
    // on the text gives the number itself, and the noun names only the sorts that were seen.
    for (const drop_case& c : cases) {
        const int r = add_lore_race({"試しの影", 0, 'G', c.flags, 1, 1, 1, 110, 0}, "");
        learn(r, c.flags);
        races[r].gold_drops_seen = static_cast<uint8_t>(c.gold);
        races[r].item_drops_seen = static_cast<uint8_t>(c.items);
        EXPECT_NE(body(r).find(c.sentence), std::string::npos) << c.sentence;
    }
}

TEST_F(RaceLore, BlowsAsFarAsTheyWereSeen) {
    int r = add_lore_race({"試しの影", 0, 'G', {"FEMALE"}, 1, 1, 1, 110, 0}, "");
    // The pronoun is female although FEMALE was not learnt, so the sex comes from the race's own
    // flag. Not knowing any blow and knowing that there are none are told differently.
    EXPECT_NE(body(r).find("彼女の攻撃については何も知らない。"), std::string::npos);
    learn(r, {"NEVER_BLOW"});
    set_race_flag(races[r], "NEVER_BLOW");
    EXPECT_NE(body(r).find("彼女は物理的な攻撃方法を持たない。"), std::string::npos);

    r = add_lore_race({"試しの影", 0, 'G', {}, 1, 1, 1, 110, 0}, "");
    blow(r, 0, "HIT", "HURT", 1, 4, 81);  // (0 + 4) x 81 is above 1 x 4 x 80: the dice are known
    blow(r, 1, "XXX4", "", 0, 0, 1);      // a method without a word
    blow(r, 2, "GAZE", "", 0, 0, 1);
    blow(r, 3, "TOUCH", "TERRIFY", 1, 1, 0);  // not seen
    EXPECT_NE(body(r).find("それは 1d4 のダメージで殴って攻撃し、何か奇妙なことをし、にらむ。"), std::string::npos);
    // One hit fewer puts the two sides level, 4 x 80 = 320 against 1 x 4 x 80 = 320, and the dice
    // are hidden again.
    races[r].blows_seen[0] = 80;
    EXPECT_NE(body(r).find("それは殴って攻撃し、"), std::string::npos);
}

TEST_F(RaceLore, ResistancesImmunitiesAndWhatDoesNotTouchIt) {
    const int r = add_lore_race({"試しの影", 0, 'G',
                                 {"ORC", "UNDEAD", "HURT_LITE", "HURT_FIRE", "IM_COLD", "IM_ACID", "RES_TELE",
                                  "NO_CONF", "BR_SOUN", "INVISIBLE", "REGENERATE"},
                                 1, 1, 1, 110, 0},
                                "");
    races[r].kills_all_lives = 1;  // the kind words are then known
    learn(r, {"HURT_LITE", "HURT_FIRE", "IM_COLD", "IM_ACID", "RES_TELE", "NO_CONF", "BR_SOUN", "INVISIBLE",
              "REGENERATE"});
    // No flag here names a resistance to darkness, nether or sound: the recall derives them from
    // the other things it knows, sound from BR_SOUN. RES_TELE joins this list, while for the
    // unique above it became a sentence that it can't be teleported.
    const std::string text = body(r);
    for (const char* sentence :
         {"それは透明で目に見えない。それは素早く体力を回復する。", "それには明るい光や炎でダメージを与えられる。",
          "それは酸と冷気の耐性を持っている。", "それは暗黒と地獄と轟音とテレポートの耐性を持っている。",
          "それは混乱しない。", "このアンデッドのオークを倒すことは"})
        EXPECT_NE(text.find(sentence), std::string::npos) << sentence;
}

TEST_F(RaceLore, TheTitleShowsBothSymbolsAndInWizardModeTheNumber) {
    const int r = add_lore_race({"試しの影", 0, 'G', {}, 1, 1, 1, 110, 0}, "");
    races[r].attr = 4;
    races[r].display_attr = 13;
    races[r].display_char = 'g';
    body(r);
    EXPECT_EQ(title, "試しの影 ('G')/('g'):");
    // Wizard mode adds the race index, which is 1 for the first race added, since 0 stands for no
    // race.
    wizard_mode = 1;
    body(r);
    EXPECT_EQ(title, "試しの影 ('G')/('g'): (1)");
}

// The recall and its title keep within any terminal, however small.
TEST_F(RaceLore, TinyTerminalsHoldWhatFits) {
    const int r = add_lore_race({"黒い長い名前の試しの影", 0, 'G', {}, 1, 1, 1, 110, 0},
                                "とても長い説明文がここに続いてゆく。");
    race_info_texts = names.data();
    // A width of 1 can't hold even one double-width character, and a height of 1 leaves no row
    // below the title.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 5}, {3, 2}, {12, 4}}) {
        headless_scope win(w, h);
        show_tracked_race_lore(r);
        term_refresh();
        EXPECT_LE(headless_row(win, 0).size(), size_t(w));
    }
    // An index outside the table writes nothing.
    headless_scope win(20, 4);
    // The count itself is one past the last valid index.
    show_tracked_race_lore(race_info_count);
    show_tracked_race_lore(-1);
    term_refresh();
    EXPECT_EQ(headless_screen(win), "");
}

}  // namespace
