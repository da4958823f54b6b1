// The start's trace and its stamp at the idle prompt, which the start-up
// comparison (tools/compare_startup) reads.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "frontend/program_start.h"
#include "platform/headless/headless_platform.h"
#include "support/temp_tree.h"

namespace fs = std::filesystem;

namespace {

// The whole start on the tests' small lib tree, in a child process, as the
// start-up tests run it.
class TimedStart : public ::testing::Test {
protected:
    temp_tree tree;
    fs::path program;
    void SetUp() override {
        program = fs::path(tree.root()) / "quorvelinth";
        tree.copy("lib", QV_FIXTURE_DIR "/startup_lib");
        for (const char* folder : {"graf", "sound", "music"})
            fs::create_directories(fs::path(tree.root()) / "lib" / "xtra" / folder);
        headless_reset();
    }
    std::string settings() const { return program.string() + ".INI"; }
};

// Each step of the start in its order, from the lib paths to the prompt.
constexpr const char* traced_steps =
    "lib paths.*settings read.*fonts.*sub-windows.*main window.*main window shown.*pending events.*"
    "windows made.*news.*misc.txt.*f_info.*k_info.*a_info.*e_info.*r_info.*m_info.*wilderness.*"
    "towns.*buildings.*quests.*other arrays.*allocation tables.*preference files.*game data.*sound.*"
    "prompt drawn";

TEST_F(TimedStart, TheTraceNamesEveryStepInItsOrder) {
    auto run = [this] {
        setenv("QV_START_TRACE", "1", 1);
        unsetenv("QV_PROMPT_STAMP");
        start_front_end(program.c_str(), "");
        std::_Exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), traced_steps);
}

TEST_F(TimedStart, WithoutTheTraceTheStartSaysNothing) {
    auto run = [this] {
        unsetenv("QV_START_TRACE");
        unsetenv("QV_PROMPT_STAMP");
        start_front_end(program.c_str(), "");
        std::fputs("started", stderr);
        std::_Exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "^started$");
}

// The stamp ends the program once the prompt is shown, writing nothing: the
// settings file is left as it was.
TEST_F(TimedStart, TheStampEndsTheProgramAtThePrompt) {
    const std::string stamp = tree.path("stamp.txt");
    auto run = [&] {
        setenv("QV_START_TRACE", "1", 1);
        setenv("QV_PROMPT_STAMP", "1", 1);
        if (!std::freopen(stamp.c_str(), "w", stdout)) std::_Exit(3);
        start_front_end(program.c_str(), "");
        std::_Exit(4); // the stamp never returns
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "prompt drawn.*prompt on the display");
    EXPECT_FALSE(fs::exists(settings()));
    std::FILE* f = std::fopen(stamp.c_str(), "r");
    ASSERT_NE(f, nullptr);
    long long clock = 0;
    EXPECT_EQ(std::fscanf(f, "prompt-shown: %lld", &clock), 1);
    EXPECT_GT(clock, 0);
    std::fclose(f);
}

} // namespace
