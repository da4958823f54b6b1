#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/info_parsers.h"
#include "data/info_records.h"
#include "lib/parsed_info_file.h"

namespace {

// Every character the vault builder gives a meaning, and '.' for plain floor.
constexpr char template_characters[] = " #%X+*^.&@98,ApabcdPB";
constexpr int small_vault = 7;
constexpr int large_vault = 8;

// A dungeon level: 44 x 132 grids in blocks of 11.
constexpr int level_height = 44;
constexpr int level_width = 132;
constexpr int block_size = 11;

struct vault {
    int index;
    const vault_info* info;
    std::string map;
    char at(int row, int column) const { return map[row * info->width + column]; }
};

const parsed_info_file<vault_info>& vault_file() {
    static const parsed_info_file<vault_info> file("v_info", parse_vault_line, 1000);
    return file;
}

std::vector<vault> named_vaults() {
    const auto& file = vault_file();
    std::vector<vault> vaults;
    for (int i = 0; i < static_cast<int>(file.records.size()); i++) {
        const vault_info& v = file.records[i];
        if (v.name != 0) vaults.push_back({i, &v, file.text(v.text)});
    }
    return vaults;
}

TEST(VaultInfo, ParsesWithTwentyOfEachKind) {
    const auto& file = vault_file();
    ASSERT_EQ(file.result, 0) << "v_info.txt line " << file.line;
    int small = 0, large = 0;
    for (const vault& v : named_vaults()) {
        SCOPED_TRACE(v.index);
        EXPECT_NE(*vault_file().name(v.info->name), '\0');
        EXPECT_TRUE(v.info->type == small_vault || v.info->type == large_vault)
            << "type " << int(v.info->type);
        EXPECT_GT(v.info->rating, 0);
        small += v.info->type == small_vault;
        large += v.info->type == large_vault;
    }
    EXPECT_GE(small, 20);
    EXPECT_GE(large, 20);
}

// The builder reads exactly height x width bytes of the joined rows: a short
// map would be over-read, a long one shifts every row after the first.
TEST(VaultInfo, MapIsExactlyHeightByWidth) {
    ASSERT_EQ(vault_file().result, 0);
    for (const vault& v : named_vaults()) {
        SCOPED_TRACE(v.index);
        EXPECT_GT(v.info->height, 0);
        EXPECT_GT(v.info->width, 0);
        EXPECT_EQ(v.map.size(), size_t{v.info->height} * v.info->width);
    }
}

// No stray letters (they would silently be floor), and each kind of vault
// shows every feature and stocking the builder offers somewhere.
TEST(VaultInfo, EachKindUsesEveryTemplateCharacterAndNoOther) {
    ASSERT_EQ(vault_file().result, 0);
    std::set<char> all(std::begin(template_characters), std::end(template_characters) - 1);
    std::set<char> used[2];
    for (const vault& v : named_vaults()) {
        for (char c : v.map) {
            EXPECT_TRUE(all.count(c)) << "vault " << v.index << " has '" << c << "'";
            used[v.info->type == large_vault].insert(c);
        }
    }
    EXPECT_EQ(used[0], all);
    EXPECT_EQ(used[1], all);
}

// Where the copy puts template grid (row, column) relative to the room
// centre under transform t: t % 4 quarter turns, a mirror from 4 on, then
// shifted back into the turned rectangle and centred on it.
std::pair<int, int> placed_offset(int row, int column, int height, int width, int t) {
    int dx = column, dy = row, x = width, y = height;
    for (int k = 0; k < t % 4; k++) {
        int turned = -dy;
        dy = dx;
        dx = turned;
        turned = -y;
        y = x;
        x = turned;
    }
    if (t >= 4) {
        dx = -dx;
        x = -x;
    }
    if (x < 0) dx += -x - 1;
    if (y < 0) dy += -y - 1;
    if (t % 2 == 0) {
        dx -= width / 2;
        dy -= height / 2;
    } else {
        dx -= height / 2;
        dy -= width / 2;
    }
    return {dy, dx};
}

// Under every transform the builder may choose, at the corner positions of
// the block grid, each drawn grid lands inside the blocks the vault claimed
// and off the level's outer ring (which the builder turns to permanent rock
// afterwards).
TEST(VaultInfo, EveryTransformStaysInsideItsBlocksAndOffTheBorder) {
    ASSERT_EQ(vault_file().result, 0);
    for (const vault& v : named_vaults()) {
        SCOPED_TRACE(v.index);
        int height = v.info->height, width = v.info->width;
        int margin = v.info->type == large_vault ? 2 : 0;
        bool quarter_turns = width + 2 <= level_height - 2;
        for (int t = 0; t < 8; t++) {
            if (t % 2 == 1 && !quarter_turns) continue;
            SCOPED_TRACE(t);
            int rows = (t % 2 ? width : height) + margin;
            int columns = (t % 2 ? height : width) + margin;
            int block_rows = (rows - 1) / block_size + 1;
            int block_columns = (columns - 1) / block_size + 1;
            ASSERT_LE(block_rows, level_height / block_size);
            ASSERT_LE(block_columns, level_width / block_size);
            for (int br : {0, level_height / block_size - block_rows}) {
                for (int bc : {0, level_width / block_size - block_columns}) {
                    int centre_row = (2 * br + block_rows) * block_size / 2;
                    int centre_column = (2 * bc + block_columns) * block_size / 2;
                    int top = std::max(br * block_size, 1);
                    int bottom = std::min((br + block_rows) * block_size, level_height - 1) - 1;
                    int left = std::max(bc * block_size, 1);
                    int right = std::min((bc + block_columns) * block_size, level_width - 1) - 1;
                    for (int i = 0; i < height; i++) {
                        for (int j = 0; j < width; j++) {
                            if (v.at(i, j) == ' ') continue;
                            auto [dy, dx] = placed_offset(i, j, height, width, t);
                            int r = centre_row + dy, c = centre_column + dx;
                            ASSERT_TRUE(r >= top && r <= bottom && c >= left && c <= right)
                                << "template grid (" << i << ", " << j << ") at (" << r << ", "
                                << c << ") with blocks from (" << br << ", " << bc << ")";
                        }
                    }
                }
            }
        }
    }
}

// Permanent walls cannot be dug: every other grid must be reachable from
// outside the template through grids that are not permanent.
TEST(VaultInfo, NoPartIsSealedByPermanentWalls) {
    ASSERT_EQ(vault_file().result, 0);
    for (const vault& v : named_vaults()) {
        int height = v.info->height, width = v.info->width;
        std::vector<char> reached(v.map.size(), 0);
        std::vector<std::pair<int, int>> todo;
        for (int i = 0; i < height; i++)
            for (int j = 0; j < width; j++)
                if ((i == 0 || j == 0 || i == height - 1 || j == width - 1) && v.at(i, j) != 'X') {
                    reached[i * width + j] = 1;
                    todo.push_back({i, j});
                }
        while (!todo.empty()) {
            auto [i, j] = todo.back();
            todo.pop_back();
            for (int di = -1; di <= 1; di++)
                for (int dj = -1; dj <= 1; dj++) {
                    int ni = i + di, nj = j + dj;
                    if (ni < 0 || nj < 0 || ni >= height || nj >= width) continue;
                    if (reached[ni * width + nj] || v.at(ni, nj) == 'X') continue;
                    reached[ni * width + nj] = 1;
                    todo.push_back({ni, nj});
                }
        }
        for (int i = 0; i < height; i++)
            for (int j = 0; j < width; j++)
                EXPECT_TRUE(v.at(i, j) == 'X' || reached[i * width + j])
                    << "vault " << v.index << " grid (" << i << ", " << j << ") is sealed";
    }
}

bool is_sigil(char c) { return std::strchr("pabcdPB", c) != nullptr && c != '\0'; }

// The walk rules between sigil grids: from the start anywhere; the end and
// the exit may always be entered; a step a..d only to itself or the next.
bool sigil_step_allowed(char from, char to) {
    if (to == 'p' || to == 'P' || to == 'B') return true;
    if (from == 'p' || from == 'P' || from == 'B') return true;
    const char* order = "abcd";
    int i = static_cast<int>(std::strchr(order, from) - order);
    return to == from || to == order[(i + 1) % 4];
}

// A sigil is one start, one end and an exit; walking by the rules from the
// start reaches every sigil grid, the start can be stepped onto from open
// floor, and the exit leads off the sigil again.
TEST(VaultInfo, SigilsCanBeWalkedFromStartToEnd) {
    ASSERT_EQ(vault_file().result, 0);
    int sigils = 0;
    for (const vault& v : named_vaults()) {
        int height = v.info->height, width = v.info->width;
        std::vector<std::pair<int, int>> starts, ends, exits, all;
        for (int i = 0; i < height; i++)
            for (int j = 0; j < width; j++) {
                char c = v.at(i, j);
                if (!is_sigil(c)) continue;
                all.push_back({i, j});
                if (c == 'p') starts.push_back({i, j});
                if (c == 'P') ends.push_back({i, j});
                if (c == 'B') exits.push_back({i, j});
            }
        if (all.empty()) continue;
        sigils++;
        SCOPED_TRACE(v.index);
        ASSERT_EQ(starts.size(), 1u);
        ASSERT_EQ(ends.size(), 1u);
        ASSERT_GE(exits.size(), 1u);

        auto next_to_floor = [&](std::pair<int, int> at) {
            for (int di = -1; di <= 1; di++)
                for (int dj = -1; dj <= 1; dj++) {
                    int ni = at.first + di, nj = at.second + dj;
                    if (ni < 0 || nj < 0 || ni >= height || nj >= width) continue;
                    if (std::strchr("#%X+ ", v.at(ni, nj)) == nullptr && !is_sigil(v.at(ni, nj)))
                        return true;
                }
            return false;
        };
        EXPECT_TRUE(next_to_floor(starts[0]));
        for (auto exit : exits) EXPECT_TRUE(next_to_floor(exit));

        // The end and the exit may be entered from any sigil grid, so only
        // the last step (and the end, for the exit) may touch them.
        auto sigil_neighbours = [&](std::pair<int, int> at, const char* kinds) {
            int n = 0;
            for (int di = -1; di <= 1; di++)
                for (int dj = -1; dj <= 1; dj++) {
                    int ni = at.first + di, nj = at.second + dj;
                    if ((di || dj) && ni >= 0 && nj >= 0 && ni < height && nj < width &&
                        std::strchr(kinds, v.at(ni, nj)) && v.at(ni, nj) != '\0')
                        n++;
                }
            return n;
        };
        EXPECT_EQ(sigil_neighbours(ends[0], "pabcd"), 1);
        for (auto exit : exits) EXPECT_EQ(sigil_neighbours(exit, "pabcd"), 0);

        std::vector<char> reached(v.map.size(), 0);
        std::vector<std::pair<int, int>> todo{starts[0]};
        reached[starts[0].first * width + starts[0].second] = 1;
        while (!todo.empty()) {
            auto [i, j] = todo.back();
            todo.pop_back();
            for (int di = -1; di <= 1; di++)
                for (int dj = -1; dj <= 1; dj++) {
                    int ni = i + di, nj = j + dj;
                    if (ni < 0 || nj < 0 || ni >= height || nj >= width) continue;
                    if (reached[ni * width + nj] || !is_sigil(v.at(ni, nj))) continue;
                    if (!sigil_step_allowed(v.at(i, j), v.at(ni, nj))) continue;
                    reached[ni * width + nj] = 1;
                    todo.push_back({ni, nj});
                }
        }
        for (auto [i, j] : all)
            EXPECT_TRUE(reached[i * width + j]) << "sigil grid (" << i << ", " << j << ")";
    }
    EXPECT_GE(sigils, 2);
}

} // namespace
