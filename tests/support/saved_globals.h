// Puts globals back as they were when the scope ends: the save-and-restore
// that a test or fixture would otherwise write by hand for each global it
// changes. Each global is copied byte for byte (pointers, numbers, plain
// records and arrays of them) and restored in the reverse order of keeping.
//
//   saved_globals kept{edit_dir, feature_info_count, colour_table};
//   edit_dir = tree.path("edit").data(); // the old values return at the end
//
// As a fixture member it keeps the values the globals had before SetUp.
#pragma once
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

class saved_globals {
public:
    saved_globals() = default;
    template <class... T>
    explicit saved_globals(T&... globals) {
        (keep(globals), ...);
    }
    ~saved_globals() {
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
            std::memcpy(it->place, it->bytes.data(), it->bytes.size());
        }
    }
    saved_globals(const saved_globals&) = delete;
    saved_globals& operator=(const saved_globals&) = delete;

    // Keeps one more global, as it is now.
    template <class T>
    void keep(T& global) {
        static_assert(std::is_trivially_copyable_v<T>, "a global kept by its bytes");
        const auto* bytes = reinterpret_cast<const unsigned char*>(&global);
        kept_.push_back({&global, std::vector<unsigned char>(bytes, bytes + sizeof(T))});
    }

    // Keeps the count records at records, as they are now: for a table the
    // test changes in place (keep the global that points at it too when the
    // test points it elsewhere).
    template <class T>
    void keep_records(T* records, size_t count) {
        static_assert(std::is_trivially_copyable_v<T>, "records kept by their bytes");
        if (!records || count == 0) return;
        const auto* bytes = reinterpret_cast<const unsigned char*>(records);
        kept_.push_back({records, std::vector<unsigned char>(bytes, bytes + sizeof(T) * count)});
    }

private:
    struct kept_global {
        void* place;
        std::vector<unsigned char> bytes;
    };
    std::vector<kept_global> kept_;
};

// One global (a number, a pointer, an array of them) kept by value in the
// object itself and zeroed, put back when the scope ends: for state a test
// sets aside to start from nothing (the caller releases what was made in its
// place first). Nothing on the heap, so that a fuzz harness may do this for
// every input.
template <class T>
struct zeroed_for_scope {
    T& global;
    T kept;
    explicit zeroed_for_scope(T& table) : global(table) {
        static_assert(std::is_trivially_copyable_v<T>, "a global kept by its bytes");
        std::memcpy(&kept, &global, sizeof kept);
        std::memset(&global, 0, sizeof global);
    }
    ~zeroed_for_scope() { std::memcpy(&global, &kept, sizeof kept); }
    zeroed_for_scope(const zeroed_for_scope&) = delete;
    zeroed_for_scope& operator=(const zeroed_for_scope&) = delete;
};
