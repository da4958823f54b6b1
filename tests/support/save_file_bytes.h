// Save files as bytes for the tests and the fuzz harness: a body written to
// or read from memory through save_stream, the file's plain body taken out
// of its chain, and a plain body put back into a file with its header and
// correct sums, so that a test can change one field and the reader meets
// the change at that field rather than at the sums.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "persist/save_blocks.h"
#include "persist/save_stream.h"

using save_bytes = std::vector<uint8_t>;

// The bytes that write() puts into save_stream, a memory stream while it
// runs; empty when write() returns false.
template <class F>
save_bytes written_to_memory(F write) {
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    save_stream = stream;
    save_stream_path = "memory.sav";
    const bool ok = write();
    std::fclose(stream);
    save_stream = nullptr;
    save_bytes bytes(buffer, buffer + (ok ? size : 0));
    std::free(buffer);
    return bytes;
}

// What write_save_body puts into a memory stream; empty when it fails.
inline save_bytes write_save_to_memory() { return written_to_memory(write_save_body); }

// read_save_body over the bytes, the header taken first as the loader does.
inline int read_save_from_memory(const save_bytes& file, const char* shown_name = "memory.sav") {
    if (file.size() < 4) return -1;
    for (int i = 0; i < 3; ++i) save_version[i] = file[i];
    save_chain_seed = file[3];
    std::FILE* stream = fmemopen(const_cast<uint8_t*>(file.data()), file.size(), "rb");
    save_stream = stream;
    save_stream_path = shown_name;
    const int code = read_save_body();
    std::fclose(stream);
    save_stream = nullptr;
    return code;
}

// The plain bytes after the header, the two sums included.
inline save_bytes plain_save_body(const save_bytes& file) {
    save_bytes plain;
    if (file.size() < 4) return plain;
    uint8_t chain = file[3];
    for (size_t i = 4; i < file.size(); ++i) {
        plain.push_back(chain ^ file[i]);
        chain = file[i];
    }
    return plain;
}

// The file of a header (version and seed) and a plain body whose last 8
// bytes, the sums, are computed afresh.
inline save_bytes save_file_from_plain(const uint8_t header[4], save_bytes plain) {
    save_bytes file(header, header + 4);
    if (plain.size() < 8) plain.resize(8);
    uint8_t chain = header[3];
    uint32_t plain_total = 0, written_total = 0;
    auto put = [&](uint8_t b) {
        chain ^= b;
        file.push_back(chain);
        plain_total += b;
        written_total += chain;
    };
    const size_t body = plain.size() - 8;
    for (size_t i = 0; i < body; ++i) put(plain[i]);
    for (uint32_t* sum : {&plain_total, &written_total}) {
        const uint32_t value = *sum;
        for (int i = 0; i < 4; ++i) put(static_cast<uint8_t>(value >> (8 * i)));
    }
    return file;
}

// The offset of the first run of bytes equal to pattern in the plain body,
// or -1.
inline long find_in_plain(const save_bytes& plain, const save_bytes& pattern) {
    if (pattern.empty() || plain.size() < pattern.size()) return -1;
    for (size_t i = 0; i + pattern.size() <= plain.size(); ++i)
        if (std::equal(pattern.begin(), pattern.end(), plain.begin() + i)) return static_cast<long>(i);
    return -1;
}
