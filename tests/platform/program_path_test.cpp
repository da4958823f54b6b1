#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "platform/program_path.h"
#include "support/temp_tree.h"

namespace {

// A link's whole target however long (Windows stops at 512 bytes, and a cut
// path would name another folder), and the running program's own path.
TEST(ProgramPath, WholeTargetsOfAnyLength) {
    temp_tree tree;
    for (size_t length : {10u, 255u, 256u, 511u, 512u, 600u, 3000u}) {
        SCOPED_TRACE(length);
        std::string target = "/" + std::string(length - 1, 'x');
        std::string link = tree.path("link" + std::to_string(length));
        ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
        std::string out;
        EXPECT_TRUE(link_target(link.c_str(), out));
        EXPECT_EQ(out, target);
    }
    std::string out = "old";
    EXPECT_FALSE(link_target(tree.path("none").c_str(), out));
    EXPECT_EQ(out, "");

    ASSERT_TRUE(program_path(out));
    EXPECT_EQ(out.front(), '/');
    EXPECT_NE(out.find("test_platform"), std::string::npos) << out;
}

} // namespace
