// Registering a destroy rule from an object: the rule file gets the block's
// opening lines once and a line per rule, an old character's block is
// cleared after asking, refusals change nothing, and a write that fails
// leaves the rule file as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "autopick/rule_matching.h"
#include "autopick/rule_registration.h"
#include "foundation/paths.h"
#include "objects/pack_fixture.h"
#include "persist/character_name.h"
#include "support/saved_pickup_rules.h"
#include "support/temp_tree.h"

namespace {

// The first line is a condition on the character's autoregister flag, so the rules after it are
// read only while that flag is set. Registering writes these lines once, ahead of the first rule.
const std::string block_header = "?:$AUTOREGISTER\n"
                                 "# *警告!!* 以降の行は自動登録されたものです。\n"
                                 "# 後で自動的に削除されますので、必要な行は上の方へ移動しておいてください。\n";

// The rule files live in a temporary folder that user_dir is pointed at. The character's name
// decides which of the two paths is the own file; the shared one serves when that does not exist.
struct RuleRegistration : CarriedKindsTest {
    temp_tree tree;
    saved_globals kept{player_base_name};
    saved_pickup_rules rules;
    std::string shared, own;

    void SetUp() override {
        CarriedKindsTest::SetUp();
        tree.use_folder(user_dir, "user");
        std::strcpy(player_base_name, "ミナ");
        shared = tree.path("user/picktype.prf");
        own = tree.path("user/picktype-ミナ.prf");
        clear_pickup_rules();
    }

    // The rule functions take a pointer, and the address of a temporary such as make(food) cannot
    // be taken. Binding it to a reference here gets around that.
    static bool register_object(const object_record& object) { return register_pickup_rule(&object); }
    static int rule_for(const object_record& object) { return find_pickup_rule(&object); }
    // A write that cannot be made: a folder where the new file would go.
    void block_new_file(const std::string& path) { ASSERT_EQ(mkdir((path + ".new").c_str(), 0755), 0); }
};

TEST_F(RuleRegistration, TheFirstRuleOpensTheBlockAndLaterOnesFollowIt) {
    ASSERT_TRUE(register_object(make(food)));
    // "(" keeps the object off the map and "!" destroys it, so the action checked below is the
    // destroy bit alone.
    EXPECT_EQ(read_whole_file(shared), block_header + "(!^干し肉\n");
    EXPECT_EQ(player.autoregister_present, 1);
    ASSERT_EQ(pickup_rule_count, 2);
    EXPECT_EQ(pickup_rules[1].action, pickup_action_destroy);
    // The new rule works at once, without loading the file again.
    EXPECT_EQ(rule_for(make(food)), 1);

    ASSERT_TRUE(register_object(make(potion)));
    EXPECT_EQ(read_whole_file(shared), block_header + "(!^干し肉\n(!^清涼の薬\n");
    EXPECT_EQ(pickup_rule_count, 3);
}

TEST_F(RuleRegistration, TheCharactersOwnFileIsUsedWhenItExists) {
    tree.write("user/picktype-ミナ.prf", "剣\n");
    tree.write("user/picktype.prf", "共通\n");
    player.autoregister_present = 1; // registered before, but the block was removed by hand
    ASSERT_TRUE(register_object(make(food)));
    // The flag says that a block exists, but the file has none. The opening lines are therefore
    // written again; otherwise the rule would stand outside any condition.
    EXPECT_EQ(read_whole_file(own), "剣\n" + block_header + "(!^干し肉\n");
    EXPECT_EQ(read_whole_file(shared), "共通\n");

    // A line feed has to be added before the block, or its first line would run on from this text
    // and stop being a condition.
    tree.write("user/picktype-ミナ.prf", "last line without a feed");
    player.autoregister_present = 0;
    ASSERT_TRUE(register_object(make(potion)));
    EXPECT_EQ(read_whole_file(own), "last line without a feed\n" + block_header + "(!^清涼の薬\n");
}

TEST_F(RuleRegistration, RefusalsSayWhyAndChangeNothing) {
    // Any rule that already matches the object stops the registration, and the message depends on
    // that rule's action.
    add_pickup_rule_line("~干し肉");
    EXPECT_FALSE(register_object(make(food)));
    EXPECT_EQ(logged().back(), "そのアイテムは既に放置するように設定されています。");
    add_pickup_rule_line(";清涼");
    EXPECT_FALSE(register_object(make(potion)));
    EXPECT_EQ(logged().back(), "そのアイテムは既に確認して拾うように設定されています。");

    object_record felt = make(sword);
    felt.ident = ident_sensed;
    // No artifact index is set, so the feeling alone is what makes the sword count as
    // indestructible.
    felt.feeling = feeling_special;
    EXPECT_FALSE(register_pickup_rule(&felt));
    EXPECT_EQ(logged().back(), "長剣 (1d4) {特別製}は破壊不能だ。");
    EXPECT_EQ(pickup_rule_count, 3);
    EXPECT_TRUE(read_whole_file(shared).empty()) << "no file was made";
}

TEST_F(RuleRegistration, AnotherCharactersBlockIsClearedAfterAsking) {
    const std::string before = "共通\n" + block_header + "(!^古い品\n";
    tree.write("user/picktype.prf", before);
    // A block in the file while the flag is off means that it belongs to another character.
    player.autoregister_present = 0;

    headless_type(screen, "n");
    EXPECT_FALSE(register_object(make(food)));
    EXPECT_EQ(read_whole_file(shared), before);
    EXPECT_EQ(logged().back(), "エディタのカット&ペースト等を使って必要な行を避難してください。");
    EXPECT_EQ(pickup_rule_count, 1);

    forget_output();
    headless_type(screen, "y");
    ASSERT_TRUE(register_object(make(food)));
    // Only the rule is counted. The condition line and the two comments of the block are not.
    EXPECT_EQ(logged().front(), "以前のキャラクター用の自動設定(1行)が残っています。");
    EXPECT_EQ(read_whole_file(shared), "共通\n" + block_header + "(!^干し肉\n");
    EXPECT_EQ(headless_script_left(screen), 0u);

    // A block of comments alone goes without a question.
    tree.write("user/picktype.prf", "共通\n" + block_header);
    // The registration above set the flag, so it is cleared to make the block a stranger's again.
    // No key is queued, as no question is expected.
    player.autoregister_present = 0;
    EXPECT_TRUE(strip_autoregister_block());
    EXPECT_EQ(read_whole_file(shared), "共通\n");
    EXPECT_TRUE(strip_autoregister_block()) << "no block: nothing to do";
}

// The registered rules count only for the character whose flag is set.
TEST_F(RuleRegistration, LoadingReadsTheRegisteredRulesOnlyForTheirCharacter) {
    load_pickup_rules(true);
    EXPECT_EQ(logged().back(), "自動拾い設定ファイルの読み込みに失敗しました。");
    EXPECT_EQ(pickup_rule_count, 1);

    tree.write("user/picktype.prf", "剣\n");
    ASSERT_TRUE(register_object(make(food)));
    load_pickup_rules(true);
    EXPECT_EQ(logged().back(), "picktype.prfを読み込みました。");
    // The list is rebuilt from the file: the built-in rule, "剣" and the registered one. The rule
    // added in memory is not held twice.
    ASSERT_EQ(pickup_rule_count, 3);
    EXPECT_STREQ(pickup_rules[2].name, "^干し肉");

    player.autoregister_present = 0; // another character
    load_pickup_rules(false);
    // With the flag off the condition fails and the lines after it are skipped, which leaves the
    // built-in rule and "剣".
    EXPECT_EQ(pickup_rule_count, 2);

    tree.write("user/picktype-ミナ.prf", "薬草\n");
    load_pickup_rules(true);
    EXPECT_EQ(logged().back(), "picktype-ミナ.prfを読み込みました。");
    // The own file takes the place of the shared one and is not added to it, so "剣" is gone.
    ASSERT_EQ(pickup_rule_count, 2);
    EXPECT_STREQ(pickup_rules[1].name, "薬草");
}

TEST_F(RuleRegistration, AFailedWriteLeavesTheRuleFileAsItWas) {
    const std::string before = "剣\n" + block_header + "(!^古い品\n";
    tree.write("user/picktype.prf", before);
    // A folder cannot be opened for writing, whatever the user's rights, so creating the new file
    // is sure to fail.
    block_new_file(shared);

    player.autoregister_present = 1;
    EXPECT_FALSE(register_object(make(food)));
    EXPECT_EQ(read_whole_file(shared), before);
    EXPECT_EQ(pickup_rule_count, 1) << "the rule is not added";
    const std::string told = logged().back();
    // The message begins with a path that changes from run to run, so only its tail is compared.
    EXPECT_EQ(told.substr(told.size() - std::string(" を開くことができませんでした。").size()),
              " を開くことができませんでした。");

    player.autoregister_present = 0; // the block is another character's: clearing it fails too
    headless_type(screen, "y");
    EXPECT_FALSE(register_object(make(food)));
    EXPECT_EQ(read_whole_file(shared), before);
    EXPECT_NE(logged().back().find("一時ファイル"), std::string::npos);
    // The flag must stay off, since the other character's block is still in the file.
    EXPECT_EQ(player.autoregister_present, 0);
}

}  // namespace
