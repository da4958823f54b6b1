// The Shift_JIS lead-byte test, defined once for the whole program: the
// platform's text conversion and drawing use it, and the game's text helpers
// (foundation/sjis.h) take it from here. Standard headers only, so that any
// layer may include it without a link to the platform.
#pragma once
#include <cstdint>

// A lead byte starts a two-byte, double-width character.
constexpr bool is_sjis_lead(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
