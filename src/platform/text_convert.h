// Shift_JIS (code page 932) to UTF-8 at the edges: what the toolkit shows.
#pragma once
#include <string>

// Appends the UTF-8 form of length bytes of Shift_JIS to out. A byte or pair
// that has no Unicode form becomes '?'. Returns false when any did.
bool sjis_to_utf8(const char* text, int length, std::string& out);
// The UTF-8 form of a terminated Shift_JIS text.
std::string sjis_to_utf8(const char* text);
