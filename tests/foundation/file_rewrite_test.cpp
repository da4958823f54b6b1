/*
 * Checks that a file is replaced as a whole or not at all. A rewrite begins by opening a stream
 * for the new version, the caller writes to it, and then it is either finished, which puts the new
 * text in place, or abandoned. Each test works in its own temp_tree and compares contents,
 * permissions and the number of files left. The last test covers the line reader, which grows its
 * buffer as needed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

#include "foundation/file_rewrite.h"
#include "support/temp_tree.h"

namespace {

// Names that begin with a dot, such as "." and "..", are not counted. A folder that cannot be
// opened gives -1, which no expected count matches.
int files_in(const std::string& folder)
{
    int count = 0;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return -1;
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    closedir(dir);
    return count;
}

TEST(FileRewrite, ReplacesTheFileKeepingItsPermissions)
{
    temp_tree tree;
    const std::string path = tree.write("user/a.prf", "old\n");
    // 0640 differs from the 0644 that a new file gets in the next test, so keeping the old mode
    // cannot be confused with the default.
    chmod(path.c_str(), 0640);
    file_rewrite rewrite;
    ASSERT_TRUE(begin_file_rewrite(&rewrite, path.c_str()));
    std::fputs("new\n", rewrite.stream);
    EXPECT_EQ(read_whole_file(path), "old\n"); // untouched until the end
    ASSERT_TRUE(finish_file_rewrite(&rewrite));
    EXPECT_EQ(read_whole_file(path), "new\n");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(files_in(tree.path("user")), 1);
}

TEST(FileRewrite, MakesANewFileReadableByAll)
{
    temp_tree tree;
    const std::string path = tree.make_folder("user") + "/b.prf";
    file_rewrite rewrite;
    ASSERT_TRUE(begin_file_rewrite(&rewrite, path.c_str()));
    std::fputs("x\n", rewrite.stream);
    ASSERT_TRUE(finish_file_rewrite(&rewrite));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(FileRewrite, FailuresLeaveTheOldFileAndNoStrayFile)
{
    temp_tree tree;
    file_rewrite rewrite;
    // No folder to make the new version in.
    EXPECT_FALSE(begin_file_rewrite(&rewrite, tree.path("none/c.prf").c_str()));
    EXPECT_EQ(rewrite.stream, nullptr);

    // A folder where the file belongs: the rename fails at the end.
    tree.write("user/d.prf/inside", "kept");
    const std::string path = tree.path("user/d.prf");
    // The beginning succeeds because the folder user exists; the trouble with d.prf itself shows
    // up just at the finish.
    ASSERT_TRUE(begin_file_rewrite(&rewrite, path.c_str()));
    std::fputs("lost\n", rewrite.stream);
    EXPECT_FALSE(finish_file_rewrite(&rewrite));
    EXPECT_EQ(read_whole_file(path + "/inside"), "kept");
    EXPECT_EQ(files_in(tree.path("user")), 1);

    // Given up on purpose.
    const std::string e = tree.write("user/e.prf", "mine\n");
    ASSERT_TRUE(begin_file_rewrite(&rewrite, e.c_str()));
    std::fputs("theirs\n", rewrite.stream);
    abandon_file_rewrite(&rewrite);
    EXPECT_EQ(read_whole_file(e), "mine\n");
    // The two entries are the folder d.prf and the file e.prf.
    EXPECT_EQ(files_in(tree.path("user")), 2);
}

TEST(FileRewrite, ReadsLinesOfAnyLengthWhole)
{
    temp_tree tree;
    const std::string long_line(100000, 'q');
    const std::string path = tree.write("f.txt", long_line + "\nshort\nlast");
    FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    // The reader allocates and enlarges this buffer, and the caller frees it once at the end. The
    // lengths include the newline: 100001 for the long line, 6 for "short" and 4 for "last", which
    // has none.
    char* line = nullptr;
    size_t capacity = 0;
    EXPECT_EQ(read_whole_line(f, &line, &capacity), 100001);
    EXPECT_EQ(std::string(line), long_line + "\n");
    EXPECT_EQ(read_whole_line(f, &line, &capacity), 6);
    EXPECT_EQ(read_whole_line(f, &line, &capacity), 4);
    EXPECT_STREQ(line, "last");
    EXPECT_EQ(read_whole_line(f, &line, &capacity), -1);
    std::free(line);
    std::fclose(f);
}

} // namespace
