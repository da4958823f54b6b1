// Vault templates copied onto plain levels of rock: the terrain of each
// character, the eight transforms, and the choice of template and turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/info_reader.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/message.h"
#include "foundation/shared_flags.h"
#include "generation_fixture.h"
#include "world/generation/vaults.h"

namespace {

// One character per grid of the rectangle: what the copy made of it.
char terrain_char(const grid_cell& g) {
    // Rock outside the vault reads as a blank, just like a blank in a template. Anything else
    // without the vault bit becomes '?', so a grid changed by mistake shows up in the picture.
    if (!(g.cell_info & grid_in_vault)) return g.cell_feature == feature_granite ? ' ' : '?';
    switch (g.cell_feature) {
    case feature_inner_wall: return '#';
    case feature_outer_wall: return '%';
    case 61: return 'X';
    case feature_secret_door: return '+';
    case feature_floor: return '.';
    case feature_hidden_trap: return '^';
    case 65: return 'p';
    case 72: return 'B';
    default: return '?';
    }
}

// Rows are split by a newline with none after the last, and (top, left) is the upper left corner
// in level coordinates.
std::string picture(int top, int left, int rows, int columns) {
    std::string out;
    for (int y = top; y < top + rows; ++y) {
        if (y != top) out += '\n';
        for (int x = left; x < left + columns; ++x) out += terrain_char(cave_rows[y][x]);
    }
    return out;
}

// Turns clockwise: the character at (i, j) goes to (j, h - 1 - i), so the first row becomes the
// last column. A 3 x 5 template comes out 5 x 3, and the small template's first column, read
// upwards, gives the new first row ".^#". The rows must be of equal length, with at least one row.
std::vector<std::string> quarter_turn(const std::vector<std::string>& rows) {
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    std::vector<std::string> out(w, std::string(h, ' '));
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) out[j][h - 1 - i] = rows[i][j];
    return out;
}

// Takes its rows by value, so the caller's template keeps its order: "#%X+." comes back as
// ".+X%#".
std::vector<std::string> mirrored(std::vector<std::string> rows) {
    for (std::string& row : rows) row.assign(row.rbegin(), row.rend());
    return rows;
}

// No separators go in, since height and width alone tell where a row ends.
std::string joined(const std::vector<std::string>& rows) {
    std::string out;
    for (const std::string& row : rows) out += row;
    return out;
}

struct Vaults : GenerationTest {
    // The tables are pointed into this fixture's own vector and string, which die with the test,
    // so the former values are kept here.
    saved_globals vault_tables{vault_info_array, vault_info_count, vault_info_texts, vault_info_names,
                               vault_info_header, game_under_way};
    std::vector<vault_info> vaults;
    std::string texts;

    void fresh_level() {
        state = generation_state{};
        make_rock_level(44, 132);
    }
    // A vault table of templates of the given types and rows.
    void use_templates(const std::vector<std::pair<int, std::vector<std::string>>>& templates) {
        vaults.clear();
        // The leading zero byte makes offset 0 an empty string. For the small template the text
        // then takes bytes 1 to 15, its end is byte 16, and a second template would start at 17.
        texts.assign(1, '\0');
        for (const auto& [type, rows] : templates) {
            vault_info v{};
            v.type = static_cast<uint8_t>(type);
            v.height = static_cast<uint8_t>(rows.size());
            v.width = static_cast<uint8_t>(rows[0].size());
            v.text = static_cast<uint32_t>(texts.size());
            texts += joined(rows);
            texts += '\0';
            vaults.push_back(v);
        }
        // The pointers are taken only after the loop, because growing the vector or the string can
        // move its storage.
        vault_info_array = vaults.data();
        vault_info_count = static_cast<uint16_t>(vaults.size());
        vault_info_texts = texts.data();
        vault_info_names = texts.data();
        vault_info_header.text_bytes = static_cast<uint32_t>(texts.size());
    }
    // The rows and columns the vault bit covers.
    static void vault_box(int* rows, int* columns) {
        // The starting values lie beyond the level on the wrong side, so the first vault grid
        // replaces all four. With no vault grid the sizes come out negative and match no
        // expectation.
        int top = 99, bottom = -1, left = 999, right = -1;
        for (int y = 0; y < level_height; ++y)
            for (int x = 0; x < level_width; ++x)
                if (cave_rows[y][x].cell_info & grid_in_vault) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        *rows = bottom - top + 1;
        *columns = right - left + 1;
    }
};

// The sides differ and B stands in just one corner, so all eight transforms give different
// pictures. The blank checks that such a grid stays plain rock without the vault bit.
const std::vector<std::string> small_template = {
    "#%X+.",
    "^.. p",
    "...#B",
};

TEST_F(Vaults, TheFirstTransformsCopyTurnAndMirror) {
    struct {
        int transform;
        std::vector<std::string> expected;
    } cases[] = {
        {0, {"#%X+.", "^.. p", "...#B"}},
        {2, {"B#...", "p ..^", ".+X%#"}},
        {4, {".+X%#", "p ..^", "B#..."}},
    };
    for (const auto& c : cases) {
        fresh_level();
        const vault_turn turn = turn_vault_size(3, 5, c.transform);
        EXPECT_EQ(turn.rows, 3);
        EXPECT_EQ(turn.columns, 5);
        // The copy is given the template's own height and width, not the turned ones; the offsets
        // and the transform do the turning.
        copy_vault_template(20, 60, 3, 5, joined(small_template).c_str(), turn.column_offset, turn.row_offset,
                            c.transform);
        // Centred on the centre: rows 19..21, columns 58..62.
        EXPECT_EQ(picture(19, 58, 3, 5), fixture_text(c.expected)) << c.transform;
        // One grid more on every side, to catch anything written just past the rectangle.
        EXPECT_EQ(picture(18, 57, 5, 7).find('?'), std::string::npos);
    }
}

TEST_F(Vaults, EveryTransformIsTheTemplateTurnedAndMirrored) {
    for (int t = 0; t < 8; ++t) {
        std::vector<std::string> expected = small_template;
        // The turns come before the mirroring, and the order matters. Transform 6 is two quarter
        // turns and then a mirror, which leaves the rows upside down: "...#B", "^.. p", "#%X+.".
        for (int k = 0; k < t % 4; ++k) expected = quarter_turn(expected);
        if (t >= 4) expected = mirrored(expected);
        fresh_level();
        const vault_turn turn = turn_vault_size(3, 5, t);
        copy_vault_template(20, 60, 3, 5, joined(small_template).c_str(), turn.column_offset, turn.row_offset, t);
        const int rows = static_cast<int>(expected.size()), columns = static_cast<int>(expected[0].size());
        EXPECT_EQ(turn.rows, rows) << t;
        EXPECT_EQ(turn.columns, columns) << t;
        // The turned text copied as it stands lands on the same grids.
        const std::string got = picture(20 - rows / 2, 60 - columns / 2, rows, columns);
        // The first picture is already taken, and leftover grids would hide a wrong second copy.
        fresh_level();
        copy_vault_template(20, 60, rows, columns, joined(expected).c_str(), 0, 0, 0);
        EXPECT_EQ(got, picture(20 - rows / 2, 60 - columns / 2, rows, columns)) << t;
        EXPECT_EQ(got, fixture_text(expected)) << t;
    }
}

TEST_F(Vaults, NoTemplateOfTheTypeMeansNoVaultRoom) {
    game_under_way = 1;
    cheat_room = 1;
    use_templates({{vault_type_large, small_template}});
    fresh_level();
    clear_message_log();
    EXPECT_FALSE(build_small_vault());
    ASSERT_GE(message_log_count(), 1);
    EXPECT_STREQ(message_text_by_age(0), "警告！小さな地下室を配置できません！");
    EXPECT_EQ(state.centre_count, 0);
    // No templates at all.
    vault_info_count = 0;
    EXPECT_FALSE(build_large_vault());
    EXPECT_STREQ(message_text_by_age(0), "警告！巨大な地下室を配置できません！");
    // A template whose text is shorter than its size is refused.
    use_templates({{vault_type_small, small_template}});
    // The text needs bytes 1 to 15, so a table of 10 bytes cuts it short.
    vault_info_header.text_bytes = 10;
    EXPECT_FALSE(build_small_vault());
    // The refusal must come before any copying: the whole inside of the 44 x 132 level, less a
    // border of one grid, is still granite.
    EXPECT_EQ(count_feature(feature_granite), 42 * 130);
    // With its whole text it builds, and says which.
    use_templates({{vault_type_small, small_template}});
    EXPECT_TRUE(build_small_vault());
    // The brackets are empty because the names share the text table, whose offset 0 is the empty
    // string.
    EXPECT_STREQ(message_text_by_age(0), "小さな地下室()");
}

TEST_F(Vaults, ATemplateWiderThanTheLevelIsTallIsNeverTurnedAQuarter) {
    // 41 + 2 > 44 - 2: never quarter turns.
    const std::vector<std::string> wide = {std::string(41, '#'), std::string(41, '.'), std::string(41, '#')};
    // The template has no blanks, so the box of the vault bit is exactly as large as the template.
    use_templates({{vault_type_small, wide}});
    for (int i = 0; i < 40; ++i) {
        fresh_level();
        ASSERT_TRUE(build_small_vault());
        int rows, columns;
        vault_box(&rows, &columns);
        EXPECT_EQ(rows, 3);
        EXPECT_EQ(columns, 41);
    }
    // 40 + 2 fits: some builds stand it on end.
    const std::vector<std::string> fitting = {std::string(20, '#'), std::string(20, '.'), std::string(20, '#')};
    use_templates({{vault_type_small, fitting}});
    int upright = 0;
    for (int i = 0; i < 40; ++i) {
        fresh_level();
        ASSERT_TRUE(build_small_vault());
        int rows, columns;
        vault_box(&rows, &columns);
        // A quarter turn makes the 3 x 20 template 20 rows high; otherwise it has 3.
        upright += rows == 20;
    }
    // Both shapes must turn up in the 40 builds: 0 would mean it is never turned, 40 that it never
    // lies flat.
    EXPECT_GT(upright, 0);
    EXPECT_LT(upright, 40);
}

} // namespace
