// A 64-bit fingerprint (FNV-1a) of values mixed in one by one, for tests
// that hold a large result (a whole level, a long run of turns) as one
// number taken before a change.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

struct fingerprint {
    uint64_t h = 14695981039346656037ull;

    void mix_bytes(const void* bytes, size_t size) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void mix(T value) {
        mix_bytes(&value, sizeof value);
    }
};

// The fingerprint as the tests write it down: 0x and sixteen hex digits.
inline std::string fingerprint_text(uint64_t h) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(h));
    return text;
}
