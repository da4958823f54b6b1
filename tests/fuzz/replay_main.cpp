// Runs a harness over files and the files of folders given on the command
// line, in name order: the corpus replay that CTest runs in every build, and
// a way to try one input by hand. Then it runs them all again in the reverse
// order, so that each comes after every other input and after itself, and
// checks that each comes to the outcome it had the first time: what one input
// leaves behind must not change what the next reads. Exits 0 when every input
// ran and came to the same outcome both times.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; i++) {
        fs::path p = argv[i];
        if (fs::is_directory(p)) {
            for (const fs::directory_entry& e : fs::directory_iterator(p))
                if (e.is_regular_file()) inputs.push_back(e.path());
        } else {
            inputs.push_back(p);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "%s: no inputs\n", argv[0]);
        return 1;
    }
    fuzz_outcomes_kept = true;
    auto run = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fuzz_clear_outcome();
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        return std::string(fuzz_outcome());
    };
    std::vector<std::string> first;
    for (const fs::path& p : inputs) first.push_back(run(p));
    int changed = 0;
    for (size_t i = inputs.size(); i-- > 0;) {
        const std::string again = run(inputs[i]);
        if (again == first[i]) continue;
        std::fprintf(stderr, "%s: another outcome after the other inputs\n  first: %s\n  again: %s\n",
                     inputs[i].c_str(), first[i].c_str(), again.c_str());
        ++changed;
    }
    std::printf("%zu inputs ran twice, %d with another outcome the second time\n", inputs.size(), changed);
    return changed == 0 ? 0 : 1;
}
