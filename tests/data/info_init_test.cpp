/*
 * Writes small f_info and m_info texts into a temporary tree and runs both set-up routines twice
 * over them. The results are read through the globals and compared with the headers that own the
 * tables. Cache file sizes are checked last, while the headers still hold their byte counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/info_init.h"
#include "data/info_reader.h"
#include "data/info_records.h"
#include "data/maxima.h"
#include "foundation/paths.h"
#include "support/saved_globals.h"
#include "support/temp_tree.h"

namespace {

// The set-up routines fill their header, load through the cache and hand the
// table out through its globals: once parsed, once from the cache.
TEST(InfoInit, SetUpHandsOutTablesAndWritesTheirCaches) {
    temp_tree tree;
    tree.use_folder(edit_dir, "edit");
    const std::string data = tree.use_folder(data_dir, "data");
    tree.write("edit/f_info.txt", "N:0:なにもない\nN:2:床\n");
    tree.write("edit/m_info.txt", "N:0\nN:5\n");
    saved_globals kept{feature_info_count};
    feature_info_count = 4;

    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(init_feature_info(), 0);
        EXPECT_EQ(feature_info_array, feature_info_header.records);
        EXPECT_EQ(feature_info_names, feature_info_header.names);
        EXPECT_EQ(feature_info_header.record_count, 4);
        EXPECT_EQ(feature_info_header.record_size, 24);
        EXPECT_EQ(feature_info_header.texts, nullptr);
        EXPECT_STREQ(feature_info_names + feature_info_array[2].name, "床");
        // No M: line was given for record 2, so mimic falls back to the record's own number.
        EXPECT_EQ(feature_info_array[2].mimic, 2);

        ASSERT_EQ(init_class_magic_info(), 0);
        EXPECT_EQ(magic_info_array, magic_info_header.records);
        EXPECT_EQ(magic_info_header.record_count, 6);
        EXPECT_EQ(magic_info_header.names, nullptr);
    }
    // A 40-byte header, four 24-byte records and the names; this table has no text part.
    EXPECT_EQ(std::filesystem::file_size(data + "/f_info.raw"),
              40u + 4 * 24 + feature_info_header.name_bytes);
    EXPECT_EQ(std::filesystem::file_size(data + "/m_info.raw"), 40u + 6 * 148);

    // The globals point into the headers' tables, so they are cleared once those are released.
    release_info_tables(&feature_info_header);
    release_info_tables(&magic_info_header);
    feature_info_array = nullptr;
    feature_info_names = nullptr;
    magic_info_array = nullptr;
}

} // namespace
