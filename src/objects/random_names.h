// Names for random artifacts and named egos, drawn from the name files of the
// lib file folder and written as "『%s』".
#pragma once

// A line of section 1 of "aname_j.txt" and one of section 2, joined: for
// lights, amulets, rings and named egos.
void make_random_name_japanese(char* out, int out_size);
// A line of section 1 of "sname.txt" and one of section 2, joined and turned
// into katakana: for every other random artifact.
void make_random_name_syllables(char* out, int out_size);
// A line of section 1 of "nname.txt" in katakana: for the thrall ring.
void make_random_ring_name(char* out, int out_size);
