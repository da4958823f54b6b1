// The shipped help tree: every link of every menu page opens a file.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/files.h"
#include "foundation/message.h"
#include "foundation/paths.h"
#include "foundation/shared_flags.h"
#include "screens/text_viewer.h"
#include "support/headless_term.h"
#include "support/saved_globals.h"
#include "support/saved_messages.h"
#include "support/saved_paths.h"

namespace {

// The keys the menu page links, in file order.
std::string menu_keys(const std::string& path) {
    std::string keys;
    FILE* f = open_file_stream(path.c_str());
    if (!f) return keys;
    char line[1024];
    while (read_text_line(f, line, sizeof line) != text_line_end)
        if (std::string(line).rfind("***** [", 0) == 0 && line[8] == ']') keys += line[7];
    close_stream(f);
    return keys;
}

TEST(HelpTree, EveryLinkOpensAndLeadsBack) {
    saved_globals kept{game_under_way};
    saved_messages messages;
    saved_paths paths;
    init_directory_paths(QV_LIB_DIR);
    headless_scope screen{80, 24};
    game_under_way = 1;
    clear_message_log();
    char top[1024];
    ASSERT_EQ(join_path(top, sizeof top, help_dir, "jhelp.hlp"), 0);
    const std::string keys = menu_keys(top);
    ASSERT_FALSE(keys.empty());
    // Each link, a page down and back up, then ESC back to the menu; last ESC leaves.
    std::string script;
    for (char k : keys) script += std::string(1, k) + " -\x1b";
    script += "\x1b";
    headless_type(screen, script);
    EXPECT_TRUE(view_text_file("jhelp.hlp", nullptr, 0, 0));
    for (int age = 0; age < message_log_count(); ++age)
        EXPECT_EQ(std::string(message_text_by_age(age)).find("オープンできません"), std::string::npos)
            << message_text_by_age(age);
    // Each link showed its own file's caption, then the menu came back.
    std::set<std::string> captions;
    for (const std::string& s : screen->screens_at_waits) captions.insert(s.substr(0, s.find('\n')));
    EXPECT_GE(captions.size(), keys.size() + 1);
    EXPECT_EQ(screen->starved_waits_total, 0);
}

} // namespace
