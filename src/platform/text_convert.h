// Shift_JIS (code page 932) and UTF-8 at the edges: what the toolkit shows and
// what it hands back (typed text, chosen font names).
#pragma once
#include <string>

#include "platform/sjis_lead.h" // is_sjis_lead, for the callers' own walks

// Appends the UTF-8 form of length bytes of Shift_JIS to out. A byte or pair
// that has no Unicode form becomes '?'. Returns false when any did.
bool sjis_to_utf8(const char* text, int length, std::string& out);
// The UTF-8 form of a terminated Shift_JIS text.
std::string sjis_to_utf8(const char* text);
// Appends the Shift_JIS form of length bytes of UTF-8 to out. A character that
// has no Shift_JIS form, or a malformed byte, becomes '?'. Returns false when any did.
bool utf8_to_sjis(const char* text, int length, std::string& out);
