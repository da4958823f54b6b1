// Where the running program lives.
#pragma once

// Writes the absolute path of the running executable into out (at most size - 1
// bytes); returns false, with out empty, when it cannot be found or does not fit.
bool program_path(char* out, int size);
