#include "platform/program_path.h"

#include <unistd.h>

bool program_path(char* out, int size) {
    if (size <= 0) return false;
    out[0] = 0;
    ssize_t n = readlink("/proc/self/exe", out, size_t(size));
    if (n <= 0 || n >= size) {
        out[0] = 0;
        return false;
    }
    out[n] = 0;
    return true;
}
