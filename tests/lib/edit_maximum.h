// One table maximum of lib/edit/misc.txt ("M:key:value"), read by hand so
// that a data test needs no map-file reader: the value, or -1 when the key is
// missing.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/files.h"

inline long edit_maximum(const char* key) {
    std::string path = std::string(QV_LIB_DIR) + "/edit/misc.txt";
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return -1;
    std::string prefix = std::string("M:") + key + ":";
    char buffer[1024];
    long value = -1;
    while (read_text_line(file, buffer, sizeof buffer) != text_line_end) {
        if (std::strncmp(buffer, prefix.c_str(), prefix.size()) == 0)
            value = std::strtol(buffer + prefix.size(), nullptr, 10);
    }
    std::fclose(file);
    return value;
}
