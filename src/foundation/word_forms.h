// Japanese word forms for generated text: romanised names in katakana and
// three conjugated forms of a verb phrase. Every output is bounded by out_size
// and never ends inside a Shift_JIS pair.
#pragma once

// The name in katakana (letters are folded to lower case first).
void transliterate_romanised_name(char* out, int out_size, const char* name);

// The phrase with its last verb in the continuative form (読む -> 読み); a phrase
// not ending in a verb gets "そして".
void conjugate_verb_stem(char* out, int out_size, const char* phrase);
// The te-form (飲む -> 飲んで); otherwise "ことにより" is appended.
void conjugate_verb_te(char* out, int out_size, const char* phrase);
// The past form (斬る -> 斬った); otherwise "ことや" is appended.
void conjugate_verb_other(char* out, int out_size, const char* phrase);
