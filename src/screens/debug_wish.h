// The wish: a typed name becomes an object (a kind, an ego of a kind, a fixed
// or random artifact), as the staff of wishing, a patron and the debug
// command grant it.
#pragma once

// A wish for an object (chance: percent that an artifact wish succeeds, and
// that plus 50 for an ego or excellent one; negative always succeeds, even
// for an artifact already made; confirm: a cancelled question asks whether
// to wish for nothing). The pack slot of the object received, 23 when the
// wish ended without an error (cancelled, vanished, artifact placed, object
// dropped), -1 after an error message.
int wish_for_object(int chance, bool confirm);

// Whether text ends with suffix, the suffix starting on a character of the
// text (never on the second byte of a pair). An empty suffix never matches.
bool text_ends_with(const char* text, const char* suffix);

// The first fixed artifact of the tval and sval, which an INSTA_ART kind is
// made as; 0 when none.
int first_artifact_of(int tval, int sval);
