#include "platform/program_path.h"

#include <unistd.h>

#include <vector>

bool link_target(const char* link, std::string& out) {
    out.clear();
    // readlink cuts a target that does not fit without saying so: grow the
    // buffer until the whole target and a byte more fit.
    for (size_t size = 256; size <= (size_t(1) << 20); size *= 2) {
        std::vector<char> buffer(size);
        ssize_t n = readlink(link, buffer.data(), size);
        if (n <= 0) return false;
        if (size_t(n) < size) {
            out.assign(buffer.data(), size_t(n));
            return true;
        }
    }
    return false;
}

bool program_path(std::string& out) { return link_target("/proc/self/exe", out); }
