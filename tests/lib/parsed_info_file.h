// An info file of lib/edit read through the real line reader and a table's
// line parser into a table of the parse-time buffer sizes, as start-up reads
// it before writing the cache. The result and line number say where a parse
// stopped, so a broken data line fails a test instead of quitting.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "data/info_reader.h"

template <class Record>
struct parsed_info_file {
    std::vector<Record> records;
    std::vector<char> names = std::vector<char>(info_name_room);
    std::vector<char> texts = std::vector<char>(info_text_room);
    info_file_header header{};
    int result = -1; // -1 when the file could not be opened
    int line = 0;

    parsed_info_file(const char* base_name, info_line_parser parser, int count)
        : records(count) {
        header.record_count = static_cast<uint16_t>(count);
        header.records = records.data();
        header.names = names.data();
        header.texts = texts.data();
        std::string path = std::string(QV_LIB_DIR) + "/edit/" + base_name + ".txt";
        FILE* file = std::fopen(path.c_str(), "r");
        if (file == nullptr) return;
        char buffer[info_line_size];
        info_last_record = -1;
        result = read_info_text_file(file, buffer, &header, parser);
        line = info_line_number;
        std::fclose(file);
    }

    const char* name(uint32_t offset) const { return names.data() + offset; }
    const char* text(uint32_t offset) const { return texts.data() + offset; }
};
