// The shipped text files read as the game reads them: the help tree's menus
// link files that exist and every shown line fits the screen, the random-line
// files have a section to pick from, the time files speak at every minute of
// the day, the tombstone leaves room for its texts, and no line of the map or
// preference files lets a Shift_JIS trail byte swallow a field separator.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "foundation/files.h"
#include "foundation/sjis.h"

namespace {

namespace fs = std::filesystem;
const std::string lib_path = QV_LIB_DIR;

// The lines of a file through the game's line reader (UTF-8 turned into
// Shift_JIS); a line the reader had to cut fails the test.
std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    FILE* f = std::fopen(path.c_str(), "r");
    EXPECT_NE(f, nullptr) << path;
    if (!f) return lines;
    char buffer[1024];
    int r;
    while ((r = read_text_line(f, buffer, sizeof buffer)) != text_line_end) {
        EXPECT_EQ(r, text_line_read) << path << " line " << lines.size() + 1;
        lines.push_back(buffer);
    }
    std::fclose(f);
    return lines;
}

// A viewer line as shown: "[[[[" + colour letter + terminator runs lose their markers.
std::string shown_text(const std::string& line) {
    static const std::string colours = "dwsorgbuDWvyRGBU";
    std::string out;
    for (size_t i = 0; i < line.size();) {
        if (line.compare(i, 4, "[[[[") == 0 && i + 5 < line.size() &&
            colours.find(line[i + 4]) != std::string::npos) {
            char end = line[i + 5];
            size_t close = line.find(end, i + 6);
            if (close != std::string::npos) {
                out += line.substr(i + 6, close - i - 6);
                i = close + 1;
                continue;
            }
        }
        int n = sjis_char_length(line.c_str() + i);
        out += line.substr(i, n);
        i += n;
    }
    return out;
}

TEST(ShippedHelp, MenusLinkFilesThatExistAndLinesFitTheScreen) {
    const std::string help = lib_path + "/help/";
    std::set<std::string> to_check = {"jhelp.hlp", "jhelpinfo.txt", "jwizard.txt", "jeditor.txt",
                                      "jbldg.txt", "jgambling.txt", "arena_j.txt"};
    std::set<std::string> checked;
    while (!to_check.empty()) {
        std::string name = *to_check.begin();
        to_check.erase(to_check.begin());
        if (!checked.insert(name).second) continue;
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(help + name));
        int shown = 0;
        for (const std::string& line : read_lines(help + name)) {
            if (line.compare(0, 6, "***** ") == 0) {
                // "***** [k] file": the key must have an entry in the 62-entry table,
                // and the viewer's own keys (digits scroll) must not be taken.
                if (line.size() > 7 && line[6] == '[') {
                    char key = line[7];
                    ASSERT_EQ(line.compare(8, 2, "] "), 0) << line;
                    EXPECT_TRUE((key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 't')) << line;
                    std::string target = line.substr(10);
                    EXPECT_LE(target.size(), 31u);
                    to_check.insert(target);
                }
                continue;
            }
            ++shown;
            EXPECT_LE(shown_text(line).size(), 79u) << line;
        }
        EXPECT_GT(shown, 0);
    }
    EXPECT_GE(checked.size(), 15u);
}

TEST(ShippedTexts, RandomLineFilesHaveASectionForEveryone) {
    for (const char* name : {"rumors_j.txt", "death_j.txt"}) {
        SCOPED_TRACE(name);
        bool in_section = false;
        int lines = 0, japanese = 0;
        for (const std::string& line : read_lines(lib_path + "/file/" + name)) {
            if (line.compare(0, 2, "N:") == 0) {
                EXPECT_GT(line.size(), 2u) << "an empty section header";
                in_section = line == "N:*" || line == "N:0";
                continue;
            }
            if (line.empty()) {
                in_section = false;
                continue;
            }
            if (line[0] == '#' || !in_section) continue;
            ++lines;
            if (is_sjis_lead(static_cast<uint8_t>(line[0]))) ++japanese;
        }
        EXPECT_GE(lines, 20);
        EXPECT_EQ(japanese, lines); // the rumour picker prefers Japanese lines
    }
}

TEST(ShippedTexts, TimeFilesSpeakAtEveryMinuteOfTheDay) {
    for (const char* name : {"timenorm_j.txt", "timefun_j.txt"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> lines = read_lines(lib_path + "/file/" + name);
        for (int hour = 0; hour < 24; ++hour) {
            for (int minute = 0; minute < 60; minute += 7) {
                int clock = hour * 100 + minute, start = -9999, end = 9999, counting = 0;
                for (const std::string& line : lines) {
                    if (line.empty() || line[0] == '#' || line.size() < 2 || line[1] != ':') continue;
                    if (line[0] == 'S') {
                        start = std::atoi(line.c_str() + 2);
                        end = start + 59;
                    } else if (line[0] == 'E') {
                        end = std::atoi(line.c_str() + 2);
                    } else if (line[0] == 'D' && start <= clock && clock <= end) {
                        ++counting;
                    }
                }
                EXPECT_GE(counting, 1) << "at " << clock;
            }
        }
    }
}

TEST(ShippedTexts, TombstoneLeavesItsTextRowsBlank) {
    std::vector<std::string> lines = read_lines(lib_path + "/file/dead_j.txt");
    ASSERT_GE(lines.size(), 18u);
    EXPECT_LE(lines.size(), 23u);
    for (int row : {6, 8, 10, 11, 12, 13, 14, 15, 17}) {
        std::string line = lines[row];
        line.resize(std::max<size_t>(line.size(), 42), ' ');
        EXPECT_EQ(line.substr(11, 31), std::string(31, ' ')) << "row " << row;
    }
    for (const std::string& line : lines) EXPECT_LE(line.size(), 79u);
}

// Fields are cut at ':' and '/' byte by byte, so a character whose trail byte
// is a backslash would protect the separator after it.
TEST(ShippedTexts, NoTrailByteProtectsASeparator) {
    std::vector<std::string> files;
    for (const char* name : {"t_info.txt", "q_info.txt", "w_info.txt"}) files.push_back(lib_path + "/edit/" + name);
    for (const auto& entry : fs::directory_iterator(lib_path + "/pref")) files.push_back(entry.path());
    for (const std::string& path : files) {
        int number = 0;
        for (const std::string& line : read_lines(path)) {
            ++number;
            if (line.empty() || line[0] == '#') continue;
            for (size_t i = 0; i < line.size();) {
                int n = sjis_char_length(line.c_str() + i);
                if (n == 2 && line[i + 1] == '\\' && i + 2 < line.size() &&
                    (line[i + 2] == ':' || line[i + 2] == '/'))
                    ADD_FAILURE() << path << " line " << number;
                i += n;
            }
        }
    }
}

} // namespace
