// The table maxima of lib/edit/misc.txt ("M:key:value") as the game reads
// them, through the map-file reader, for the data tests to check their tables
// against. The maxima globals are put back afterwards.
#pragma once
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/map_file.h"
#include "data/maxima.h"
#include "data/quests.h"
#include "data/towns.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "monsters/monster_record.h"
#include "objects/object_record.h"
#include "support/saved_globals.h"
#include "world/wilderness.h"

// The maxima misc.txt sets, by the key of their line.
struct misc_maximum {
    const char* key;
    uint16_t* count; // a table or list size,
    int32_t* size;   // or a wilderness side
    long value() const { return count ? long(*count) : long(*size); }
    void set(long v) const {
        if (count) *count = uint16_t(v);
        else *size = int32_t(v);
    }
};
inline const misc_maximum misc_maxima[] = {
    {"T", &town_count, nullptr},           {"Q", &quest_count, nullptr},
    {"R", &race_info_count, nullptr},      {"K", &kind_info_count, nullptr},
    {"V", &vault_info_count, nullptr},     {"F", &feature_info_count, nullptr},
    {"A", &artifact_info_count, nullptr},  {"E", &ego_info_count, nullptr},
    {"O", &object_list_capacity, nullptr}, {"M", &monster_list_capacity, nullptr},
    {"WX", nullptr, &wilderness_width},    {"WY", nullptr, &wilderness_height},
};

// Keeps every maximum and edit_dir, and points edit_dir at lib/edit. The
// tables are set aside while the file is read, as before start-up made them:
// the reader refuses to change the maximum of a table already made, and the
// shipped lib may have been started by a test before.
struct misc_reading {
    saved_globals kept{edit_dir, map_file_mode, town_count, quest_count, race_info_count,
                       kind_info_count, vault_info_count, feature_info_count,
                       artifact_info_count, ego_info_count, object_list_capacity,
                       monster_list_capacity, wilderness_width, wilderness_height};
    saved_globals tables{town_list, quest_list, race_info_array, kind_info_array, vault_info_array,
                         feature_info_array, artifact_info_array, ego_info_array, object_list,
                         monster_list, wilderness_map};
    std::string edit = QV_LIB_DIR "/edit";
    misc_reading() {
        edit_dir = edit.data();
        map_file_mode = 0;
        town_list = nullptr;
        quest_list = nullptr;
        race_info_array = nullptr;
        kind_info_array = nullptr;
        vault_info_array = nullptr;
        feature_info_array = nullptr;
        artifact_info_array = nullptr;
        ego_info_array = nullptr;
        object_list = nullptr;
        monster_list = nullptr;
        wilderness_map = nullptr;
    }
    static void set_all(long v) {
        for (const misc_maximum& m : misc_maxima) m.set(v);
    }
};

// One maximum ("F", "WX"...) after the reader has read misc.txt whole: the
// value it set, 0 when no line sets it, -1 when the file fails to read.
inline long edit_maximum(const std::string& key) {
    misc_reading reading;
    misc_reading::set_all(0);
    if (process_map_file("misc.txt", 0, 0, 0, 0) != 0) return -1;
    for (const misc_maximum& m : misc_maxima) {
        if (key == m.key) return m.value();
    }
    return -1;
}

// One line of misc.txt that the reader does not pass over, and what it made
// of the line alone.
struct misc_line {
    std::string text;
    int result = 0;                // the line's error code, 0 when read
    std::vector<std::string> keys; // the maxima it set: one for a good line
    long value = 0;                // the value it set
};

// Each line of misc.txt through the reader's line routine, as the reader
// takes the file, with every maximum first 0 and then 1, so that even a line
// that sets one to the value it had is seen to set it.
inline std::vector<misc_line> read_misc_lines() {
    misc_reading reading;
    std::vector<misc_line> lines;
    FILE* file = std::fopen((reading.edit + "/misc.txt").c_str(), "r");
    if (!file) return lines;
    char buffer[1024];
    int read;
    while ((read = read_text_line(file, buffer, sizeof buffer)) != text_line_end) {
        // Passed over as the reader passes them: empty, led by white space, comments.
        const unsigned char first = static_cast<unsigned char>(buffer[0]);
        if (read == text_line_read && (!first || std::isspace(first) || first == '#')) continue;
        misc_line line;
        line.text = buffer;
        for (long before : {0L, 1L}) {
            misc_reading::set_all(before);
            std::string copy = line.text;
            int row = 0, col = 0;
            const int result = read == text_line_read
                                   ? process_map_file_line(copy.data(), 0, 0, 0, 0, &row, &col)
                                   : -1; // cut short: the reader stops with a syntax error
            if (result != 0) line.result = result;
            for (const misc_maximum& m : misc_maxima) {
                if (m.value() == before) continue;
                if (std::find(line.keys.begin(), line.keys.end(), m.key) == line.keys.end()) {
                    line.keys.push_back(m.key);
                }
                line.value = m.value();
            }
        }
        lines.push_back(line);
    }
    std::fclose(file);
    return lines;
}
