// The two directions of a save-file record as one walk over its fields: a
// record's walk names each field in file order, and the writer and the
// reader both follow it, so that the two cannot drift apart. A field is
// stored at its own width unless the walk says otherwise.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "persist/save_stream.h"

struct save_field_writer {
    template <class T>
    void operator()(T& value) {
        if constexpr (std::is_array_v<T>) {
            for (auto& element : value) (*this)(element);
        } else {
            static_assert(std::is_integral_v<T>, "an integer field");
            const auto bits = static_cast<std::make_unsigned_t<T>>(value);
            if constexpr (sizeof(T) == 1) save_put_u8(bits);
            else if constexpr (sizeof(T) == 2) save_put_u16(bits);
            else save_put_u32(bits);
        }
    }
    // A field kept wider in memory than its one byte in the file.
    template <class T>
    void byte(T& value) {
        save_put_u8(static_cast<uint8_t>(value));
    }
    // Bytes the file holds as 0 and the reader skips.
    void spare(int bytes) {
        for (int i = 0; i < bytes; ++i) save_put_u8(0);
    }
    // A text of a buffer of size bytes: at most size - 1 of them, so that
    // a buffer without its terminator is not read past.
    void text(char* buffer, int size) {
        for (int i = 0; i < size - 1 && buffer[i]; ++i) save_put_u8(static_cast<uint8_t>(buffer[i]));
        save_put_u8(0);
    }
};

struct save_field_reader {
    template <class T>
    void operator()(T& value) {
        if constexpr (std::is_array_v<T>) {
            for (auto& element : value) (*this)(element);
        } else {
            static_assert(std::is_integral_v<T>, "an integer field");
            if constexpr (sizeof(T) == 1) {
                value = static_cast<T>(save_get_u8());
            } else if constexpr (sizeof(T) == 2) {
                uint16_t bits;
                save_get_u16(&bits);
                value = static_cast<T>(bits);
            } else {
                uint32_t bits;
                save_get_u32(&bits);
                value = static_cast<T>(bits);
            }
        }
    }
    template <class T>
    void byte(T& value) {
        value = static_cast<T>(save_get_u8());
    }
    void spare(int bytes) { save_skip_bytes(static_cast<uint32_t>(bytes)); }
    void text(char* buffer, int size) { save_get_string(buffer, size); }
};
