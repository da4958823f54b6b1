// The byte order of every file the game writes, the raw cache and the save
// file alike: a value's bytes low byte first, at its own width; signed values
// as their two's-complement bits.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

template <class T>
inline void put_little_endian(uint8_t* p, T value) {
    static_assert(std::is_integral_v<T>, "an integer field");
    auto u = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

template <class T>
inline T get_little_endian(const uint8_t* p) {
    static_assert(std::is_integral_v<T>, "an integer field");
    std::make_unsigned_t<T> u = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) u |= static_cast<std::make_unsigned_t<T>>(p[i]) << (8 * i);
    return static_cast<T>(u);
}
