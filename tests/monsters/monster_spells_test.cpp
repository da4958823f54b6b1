// Monster spells at the player: the choice of a spell, the spells dropped
// against learned defences, the gate of a spell turn, and the spells' texts
// seen and blind and their effects on the fixture room.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "monster_spell_fixture.h"
#include "objects/info_entries.h"
#include "player/timed_states.h"

namespace {

// The three draws land on the spell numbers 106, 131 and 162. With an even choice, 3000 draws give
// 1000 to each; the standard deviation is about 26, so the margin of 120 leaves room for chance
// and still catches a skewed choice.
TEST_F(MonsterSpellTest, StupidRaceChoosesUniformlyAmongAllItsSpells) {
    const int m = caster({"STUPID", "BR_FIRE", "BA_COLD", "HEAL"});
    monster_list[m].hit_points = 10; // badly hurt: a thinking race would narrow its choice
    std::map<int, int> counts;
    for (int i = 0; i < 3000; ++i)
        ++counts[choose_monster_spell(m, race_entry(monster_list[m].race)->flags4,
                                      race_entry(monster_list[m].race)->flags5,
                                      race_entry(monster_list[m].race)->flags6)];
    // The size is checked before the counts are read, because a result of 0 or a spell the race
    // lacks would show up as a fourth key. The loop below indexes the map too, which would insert
    // a missing spell with a count of 0.
    ASSERT_EQ(counts.size(), 3u);
    for (int spell : {106, 131, 162}) EXPECT_NEAR(counts[spell], 1000, 120) << spell;
}

TEST_F(MonsterSpellTest, HurtCasterWithoutHealSometimesCastsNothing) {
    const int m = caster({"BR_FIRE"});
    monster_list[m].hit_points = 50; // below three quarters
    const race_info& race = *race_entry(monster_list[m].race);
    int none = 0;
    // A result of 0 means no spell, so the sum counts the draws that ended without one. The
    // expected number is 2000 * (0.6 + 0.06) = 1320.
    for (int i = 0; i < 2000; ++i) none += choose_monster_spell(m, race.flags4, race.flags5, race.flags6) == 0;
    // Rule 4 keeps only HEAL six times in ten; of the rest, the attack rule
    // fires 85 times in 100.
    EXPECT_NEAR(none, 2000 * (0.6 + 0.4 * 0.15), 100);
}

// What a monster has learned about the player sits as bits in its status, and the drop takes
// spells out of the words it is handed. Each row sets those bits by hand and measures how often
// the fire breath survives 2000 such drops.
TEST_F(MonsterSpellTest, LearnedFireImmunityDropsFireSpellsBySmartness) {
    struct row {
        bool smart;
        uint32_t learned;
        double kept;
    } rows[] = {
        {true, 0x4000000, 0.0}, {false, 0x4000000, 0.5 * 0.85 * 0.85}, {true, 0x4, 0.7}, {false, 0x4, 0.85},
    };
    smart_learn = 1;
    for (const row& r : rows) {
        const int m = r.smart ? caster({"SMART", "BR_FIRE", "BO_COLD"}) : caster({"BR_FIRE", "BO_COLD"});
        int kept = 0;
        for (int i = 0; i < 2000; ++i) {
            // The learned bits are written anew before each drop, so that nothing the call may
            // leave in the status can change the odds of the next round.
            monster_list[m].status = r.learned;
            // The words are local copies because the drop clears bits through the pointers.
            // Working on the race entry itself would lose the breath for all later rounds.
            uint32_t w1 = race_entry(monster_list[m].race)->flags4, w2 = race_entry(monster_list[m].race)->flags5,
                     w3 = 0;
            drop_resisted_monster_spells(m, &w1, &w2, &w3);
            EXPECT_NE(w2, 0u); // cold spells stay
            // BR_FIRE is the one spell of this race in the first word and BO_COLD the one in the
            // second, so a nonzero w1 means that the fire breath was kept.
            kept += w1 != 0;
        }
        // The non-SMART immune row: immunity at 50, then resistance alone at
        // 15 (the lasting one learned with it).
        const double expect = r.smart ? r.kept : (r.learned == 0x4 ? 0.85 : 0.5);
        EXPECT_NEAR(kept, 2000 * expect, 110) << r.smart << " " << r.learned;
        remove_monster_by_index(m);
    }
}

// The status already holds a learned bit, so there is something to act on in both halves of the
// test. What holds the drop back is first the option being off, then the STUPID flag, which
// outweighs SMART on the same race.
TEST_F(MonsterSpellTest, NoLearningOptionsDropNothingAndStupidNeverDrops) {
    const int m = caster({"SMART", "BR_FIRE", "BO_FIRE"});
    monster_list[m].status = 0x4000000;
    // With all bits set in the three words, their AND stays all ones only if the call cleared no
    // bit in any of them. One comparison therefore covers all 96 flags.
    uint32_t w1 = ~0u, w2 = ~0u, w3 = ~0u;
    drop_resisted_monster_spells(m, &w1, &w2, &w3);
    EXPECT_EQ(w1 & w2 & w3, ~0u);
    smart_learn = 1;
    set_race_flag(races[monster_list[m].race], "STUPID");
    drop_resisted_monster_spells(m, &w1, &w2, &w3);
    EXPECT_EQ(w1 & w2 & w3, ~0u);
}

// The gate is tried with one obstacle at a time: each is lifted before the next is set, so a
// refusal can be put down to the obstacle in force.
TEST_F(MonsterSpellTest, GateRefusesConfusedHeldAndSilentCasters) {
    const int m = caster({"BR_FIRE"});
    monster_list[m].confused = 5;
    monster_list[m].hurt_by_row = 3;
    monster_list[m].hurt_by_column = 4;
    EXPECT_FALSE(cast_monster_spell_at_player(m));
    // The mark of where the monster was hurt is used up even by a turn refused for confusion: row
    // 3 is back to 0 although nothing was cast.
    EXPECT_EQ(monster_list[m].hurt_by_row, 0);
    monster_list[m].confused = 0;
    monster_list[m].state |= state_hold_spells;
    EXPECT_FALSE(cast_monster_spell_at_player(m));
    monster_list[m].state &= static_cast<uint8_t>(~state_hold_spells);
    // Both frequencies are zeroed, so that neither can let a cast through. The gate is tried 100
    // times because a single refusal could also be the luck of a draw.
    races[monster_list[m].race].spell_freq = races[monster_list[m].race].spell_freq2 = 0;
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(cast_monster_spell_at_player(m));
}

// A level 1 caster loses about a quarter of its BO_MANA casts, while its breath, an innate power,
// must come out in all of 100 turns.
TEST_F(MonsterSpellTest, LowLevelCasterFailsItsSpellsProperNotItsBreaths) {
    const int m = caster({"BO_MANA"}, 1, 30000);
    const std::string failed = name_of(m) + "は呪文を唱えようとしたが失敗した。";
    int fails = 0;
    for (int i = 0; i < 500; ++i) {
        // The log is emptied before each cast; otherwise a failure already counted would be found
        // again in the following rounds.
        clear_message_log();
        // A failed spell still uses up the turn, so the call returns true either way and the
        // failure can be told from the message alone. About 500 * 0.26 = 130 are expected.
        ASSERT_TRUE(cast_monster_spell_at_player(m));
        for (const std::string& line : logged()) fails += line == failed;
        // The player is healed after each cast, because the damage of hundreds of casts would
        // otherwise add up and kill him.
        player.hp = player.max_hp;
    }
    EXPECT_NEAR(fails, 500 * 0.26, 35);
    remove_monster_by_index(m);
    const int b = caster({"BR_FIRE"}, 1, 300);
    for (int i = 0; i < 100; ++i) {
        clear_message_log();
        ASSERT_TRUE(cast_monster_spell_at_player(b));
        EXPECT_TRUE(said_in_order({name_of(b) + "が火炎のブレスを吐いた。"}));
        player.hp = player.max_hp;
    }
}

// Every spell's text, seen and blind, on a caster of level 30.
TEST_F(MonsterSpellTest, SpellsSayTheirTextsSeenAndBlind) {
    // Each text is appended to the monster's name, so it starts with the particle or, for the
    // blind THROW, with the quotation itself. A row may hold the same text twice, as SLOW does,
    // when sight makes no difference.
    const struct {
        const char* flag;
        const char* seen;  // after the name
        const char* blind; // after the name
    } rows[] = {
        {"BR_FIRE", "が火炎のブレスを吐いた。", "が何かのブレスを吐いた。"},
        {"BR_DISI", "が分解のブレスを吐いた。", "が何かのブレスを吐いた。"},
        {"BA_ACID", "がアシッド・ボールの呪文を唱えた。", "が何かをつぶやいた。"},
        {"BA_MANA", "が魔力の嵐の呪文を念じた。", "が何かを力強くつぶやいた。"},
        {"BO_ICEE", "が極寒の矢の呪文を唱えた。", "が何かをつぶやいた。"},
        {"ARROW_1", "が矢を放った。", "が奇妙な音を発した。"},
        {"THROW", "が大きな岩を投げた。", "「ふんっ！」"},
        {"SCARE", "が恐ろしげな幻覚を作り出した。", "が何かをつぶやくと、恐ろしげな音が聞こえた。"},
        {"SLOW", "があなたの筋力を吸い取ろうとした！", "があなたの筋力を吸い取ろうとした！"},
        {"TELE_LEVEL", "があなたの足を指さした。", "が何か奇妙な言葉をつぶやいた。"},
        {"HASTE", "が自分の体に念を送った。", "が何かをつぶやいた。"},
    };
    for (const auto& row : rows) {
        // Each row gets a new caster for the seen and for the blind cast, so the 11 rows make 22
        // casts that share no monster state.
        for (bool blind : {false, true}) {
            // STUPID: the choice takes the one spell whatever its purpose.
            const int m = caster({"STUPID", row.flag}, 30, 300);
            const std::string name = name_of(m);
            player.timed_blind = blind ? 50 : 0;
            player.resist_nexus = 1; // the level stays
            clear_message_log();
            ASSERT_TRUE(cast_monster_spell_at_player(m)) << row.flag;
            EXPECT_TRUE(said_in_order({name + (blind ? row.blind : row.seen)})) << row.flag << " blind " << blind;
            player.hp = player.max_hp;
            // A race of 0 marks an empty slot. The caster is removed only if it is still there,
            // since removing an empty slot would upset the counts of the list.
            if (monster_list[m].race) remove_monster_by_index(m);
        }
    }
}

TEST_F(MonsterSpellTest, HasteIsCappedAndBlindnessIsSetNotAdded) {
    const int m = caster({"HASTE"});
    monster_list[m].fast = 150;
    ASSERT_TRUE(cast_monster_spell_at_player(m));
    // Starting from 150, one cast ends at exactly 200, the ceiling that the haste timer may not
    // pass.
    EXPECT_EQ(monster_list[m].fast, 200);
    remove_monster_by_index(m);
    const int b = caster({"BLIND"});
    player.timed_blind = 100;
    ASSERT_TRUE(cast_monster_spell_at_player(b));
    // The player starts with 100 turns of blindness and ends with 12 to 15. Adding would give at
    // least 112, so the spell overwrites the timer, even when that shortens it.
    EXPECT_GE(player.timed_blind, 12);
    EXPECT_LE(player.timed_blind, 15);
}

TEST_F(MonsterSpellTest, BrainSmashEndsWhateverTheSavingThrow) {
    const int m = caster({"BRAIN_SMASH"});
    player.skill_save = -50; // every draw is above it
    ASSERT_TRUE(cast_monster_spell_at_player(m));
    // With the save bound to fail, the slowness shows that the spell's after-effects were applied.
    // The check asks for more than 0 and leaves the length open.
    EXPECT_GT(player.timed_slow, 0);
}

TEST_F(MonsterSpellTest, SeenCastTeachesTheSpellAndCounts) {
    const int m = caster({"BR_COLD"}, 30, 300);
    race_info& race = races[monster_list[m].race];
    ASSERT_TRUE(cast_monster_spell_at_player(m));
    // known_flags counts from 0, so index 3 goes with flags4. Comparing whole words works because
    // BR_COLD is the race's one flag in that word.
    EXPECT_EQ(race.known_flags[3], race.flags4);
    EXPECT_EQ(race.innate_casts_seen, 1);
}

}  // namespace

namespace {

// A bolt's damage against its formula, on a player without defences.
TEST_F(MonsterSpellTest, BoltsHurtByTheirFormulas) {
    // The bounds are the lowest and highest rolls plus the fixed part: MISSILE 12 to 22, BO_PLAS
    // 48 to 96, BO_MANA 51 to 155. The test checks the limits, not how the damage is spread
    // between them.
    const struct {
        const char* flag;
        int low, high; // at level 30
    } rows[] = {
        {"BO_MANA", 51, 51 + 104},
        {"MISSILE", 2 + 10, 12 + 10},
        {"BO_PLAS", 10 + 8 + 30, 10 + 56 + 30},
        {"ARROW_4", 7, 42},
    };
    for (const auto& row : rows) {
        const int m = caster({"STUPID", row.flag}, 30, 300);
        for (int i = 0; i < 40; ++i) {
            // Healing comes before the cast, so that the difference below is the damage of this
            // one bolt and not the sum of several.
            player.hp = player.max_hp;
            ASSERT_TRUE(cast_monster_spell_at_player(m)) << row.flag;
            const int lost = player.max_hp - player.hp;
            // The lower bound also demands that all 40 casts hurt. A failed or missing bolt would
            // show a loss of 0.
            EXPECT_GE(lost, row.low) << row.flag;
            EXPECT_LE(lost, row.high) << row.flag;
        }
        remove_monster_by_index(m);
    }
}

// At distance 19 an unhurt caster is refused 50 times. Once marked as hurt from its own grid, it
// casts on the first try, and the cast uses up the mark.
TEST_F(MonsterSpellTest, FarCasterCastsOnlyWhenHurt) {
    const int m = caster({"STUPID", "MISSILE"});
    monster_list[m].distance = 19;
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(cast_monster_spell_at_player(m));
    monster_list[m].hurt_by_row = monster_list[m].row;
    monster_list[m].hurt_by_column = monster_list[m].column;
    EXPECT_TRUE(cast_monster_spell_at_player(m));
    EXPECT_EQ(monster_list[m].hurt_by_row, 0);
}

}  // namespace

namespace {

// The purposes a thinking caster narrows its words to, by its state: how
// often the choice lands among the spells watched, and how often on none.
TEST_F(MonsterSpellTest, ThinkingCasterChoosesByPurpose) {
    const spell_words escape = spell_group_escape, blink = spells_named("BLINK"), heal = spells_named("HEAL"),
                      fire = spells_named("BR_FIRE"), summons = spell_group_summon,
                      invulner = spells_named("INVULNER"), haste = spells_named("HASTE"),
                      shriek = spells_named("SHRIEK");
    const struct {
        const char* what;
        // The list is a view of an array built by the braces of the table. It stays valid as long
        // as rows does, but would dangle if a row were copied out of this scope.
        std::initializer_list<std::string_view> spells;
        int hit_points = 100, distance = 10;
        bool afraid = false, invulnerable = false;
        int speed = 110;
        spell_words watched;
        // The two figures need not add up to 1, as the rest falls on spells that are not watched.
        // For "a quarter hurt" the escapes get 0.5 + 0.1 = 0.6 and none gets 0.3 + 0.1 = 0.4; for
        // "afraid" they get 0.5375 and 0.0375, leaving 0.425 to the breath.
        double share, none;
    } rows[] = {
        // Escape half the time; else HEAL is wanted and missing, else BLINK.
        {"a quarter hurt", {"BLINK", "TPORT"}, 24, 10, false, false, 110, escape, 0.5 + 0.5 * 0.4 * 0.5, 0.4},
        {"afraid", {"BLINK", "TPORT", "BR_FIRE"}, 100, 10, true, false, 110, escape, 0.5 + 0.5 * 0.15 * 0.5,
         0.5 * 0.15 * 0.5},
        {"the player close", {"BLINK", "BR_FIRE"}, 100, 2, false, false, 110, blink, 0.75 + 0.25 * 0.15 * 0.5,
         0.25 * 0.15 * 0.5},
        {"the player far", {"BLINK", "BR_FIRE"}, 100, 10, false, false, 110, blink, 0.15 * 0.5, 0.15 * 0.5},
        {"badly hurt healer", {"HEAL", "BR_FIRE"}, 20, 10, false, false, 110, heal, 0.5 + 0.5 * 0.6,
         0.5 * 0.4 * 0.15},
        {"hurt healer", {"HEAL", "BR_FIRE"}, 70, 10, false, false, 110, heal, 0.6, 0.4 * 0.15},
        {"summoner", {"S_MONSTER", "BR_FIRE"}, 100, 10, false, false, 110, summons, 0.5, 0.5 * 0.15},
        {"summoner breathes", {"S_MONSTER", "BR_FIRE"}, 100, 10, false, false, 110, fire, 0.5 * 0.85, 0.5 * 0.15},
        {"shield", {"INVULNER", "SHRIEK"}, 100, 10, false, false, 110, invulner, 0.5, 0.5 * 0.15},
        {"shield up", {"INVULNER", "SHRIEK"}, 100, 10, false, true, 110, shriek, 0.85, 0.15},
        {"haste at its speed", {"HASTE", "SHRIEK"}, 100, 10, false, false, 110, haste, 0.2, 0.8 * 0.15},
        {"haste when slowed", {"HASTE", "SHRIEK"}, 100, 10, false, false, 100, haste, 0.3, 0.7 * 0.15},
    };
    constexpr int tries = 4000;
    for (const auto& row : rows) {
        const int m = caster(row.spells);
        monster_record& monster = monster_list[m];
        monster.hit_points = static_cast<int16_t>(row.hit_points);
        monster.distance = static_cast<uint8_t>(row.distance);
        monster.afraid = row.afraid ? 10 : 0;
        monster.invulnerable = row.invulnerable ? 5 : 0;
        monster.speed = static_cast<uint8_t>(row.speed);
        const spell_words all = words_of(*race_entry(monster.race));
        int watched = 0, none = 0;
        for (int i = 0; i < tries; ++i) {
            const int spell = choose_monster_spell(m, all.w1, all.w2, all.w3);
            // No spell has to be counted apart and skipped, because 0 minus the first spell number
            // is negative and would index outside the words below.
            if (spell == 0) {
                ++none;
                continue;
            }
            // Spells are numbered in one run through the three words of 32 bits. An offset of 66
            // from the first spell is bit 2 of the third word, since 66 / 32 = 2 and 66 % 32 = 2.
            const int bit = (spell - first_monster_spell) % 32;
            const uint32_t word[3] = {row.watched.w1, row.watched.w2, row.watched.w3};
            watched += (word[(spell - first_monster_spell) / 32] >> bit) & 1;
        }
        EXPECT_NEAR(watched, tries * row.share, 110) << row.what;
        EXPECT_NEAR(none, tries * row.none, 110) << row.what;
        remove_monster_by_index(m);
    }
    // In the simple-monster mode a thinking caster chooses as a stupid one.
    stupid_monsters = 1;
    // This is the race of the "badly hurt healer" row, again at 20 hit points. Thinking, it would
    // heal in 0.8 of the draws, about 3200; choosing evenly between its two spells, it heals in
    // about 2000.
    const int m = caster({"HEAL", "BR_FIRE"});
    monster_list[m].hit_points = 20;
    const spell_words all = words_of(*race_entry(monster_list[m].race));
    int heals = 0;
    for (int i = 0; i < tries; ++i) heals += choose_monster_spell(m, all.w1, all.w2, all.w3) == 162;
    EXPECT_NEAR(heals, tries / 2, 110);
}

}  // namespace

namespace {

// What the race's lore takes from a cast: the spell and a count when the
// player saw it, nothing when blind; a death caused counted, all capped.
TEST_F(MonsterSpellTest, LoreOfACastBySightWithItsCaps) {
    const struct {
        const char* what;
        const char* spell;
        // The index into known_flags, and into the words array below: 3 for flags4, where the
        // breath is, and 4 for flags5, where the bolt is.
        int word; // of the known flags
        bool blind;
        int casts_before, deaths_before;
        int player_hp;
        int innate_after, spells_after, deaths_after;
    } rows[] = {
        {"seen breath", "BR_COLD", 3, false, 0, 0, 1000, 1, 0, 0},
        {"seen bolt", "BO_COLD", 4, false, 0, 0, 1000, 0, 1, 0},
        {"blind", "BO_COLD", 4, true, 0, 0, 1000, 0, 0, 0},
        {"counted to the cap", "BR_COLD", 3, false, 255, 0, 1000, 255, 255, 0},
        {"a death", "BR_COLD", 3, false, 0, 7, 5, 1, 0, 8},
        {"deaths to the cap", "BR_COLD", 3, false, 0, 32767, 5, 1, 0, 32767},
    };
    for (const auto& row : rows) {
        // Each row starts from an empty level and a living player, because the rows with 5 hit
        // points end in his death and would otherwise leave dead_flag set for the next row.
        remove_all_monsters();
        dead_flag = 0;
        player.leaving = 0;
        player.skip_more_prompts = 1;
        player.hp = static_cast<int16_t>(row.player_hp);
        player.timed_blind = row.blind ? 50 : 0;
        const int m = caster({"STUPID", row.spell}, 30, 300);
        if (row.blind) hide(m);
        race_info& race = races[monster_list[m].race];
        // Both counters start at the same number, so each row also shows that the other counter is
        // left alone. In the cap row one stays at 255 because it is full and the other because a
        // breath does not count there.
        race.innate_casts_seen = race.spell_casts_seen = static_cast<uint8_t>(row.casts_before);
        race.deaths_caused = static_cast<int16_t>(row.deaths_before);
        ASSERT_TRUE(cast_monster_spell_at_player(m)) << row.what;
        const uint32_t words[6] = {race.flags1, race.flags2, race.flags3, race.flags4, race.flags5, race.flags6};
        EXPECT_EQ(race.known_flags[row.word], row.blind ? 0u : words[row.word]) << row.what;
        EXPECT_EQ(race.innate_casts_seen, row.innate_after) << row.what;
        EXPECT_EQ(race.spell_casts_seen, row.spells_after) << row.what;
        // The count of deaths is a signed 16-bit number, so at 32767 one more would overflow. The
        // last row expects it to stay there.
        EXPECT_EQ(race.deaths_caused, row.deaths_after) << row.what;
    }
}

}  // namespace
