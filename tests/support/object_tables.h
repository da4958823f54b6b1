// Small kind, artifact, ego and race tables that an object test fills, in
// place of the loaded ones, which return when the test ends.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/info_records.h"
#include "data/maxima.h"
#include "objects/object_flags.h"
#include "support/saved_globals.h"

struct object_tables {
    saved_globals kept{kind_info_array, kind_info_count, kind_info_names, artifact_info_array, artifact_info_count,
                       ego_info_array, ego_info_count, race_info_array, race_info_count};
    // Record 0 of every table is never used.
    std::vector<kind_info> kinds = std::vector<kind_info>(1);
    std::vector<artifact_info> artifacts = std::vector<artifact_info>(1);
    std::vector<ego_info> egos = std::vector<ego_info>(1);
    std::vector<race_info> races = std::vector<race_info>(1);
    std::vector<char> names = std::vector<char>(1, '\0');

    object_tables() { publish(); }

    // A named kind of that class and cost; its index.
    int add_kind(int tval, int sval, int32_t cost = 100) {
        kind_info kind{};
        kind.name = add_name("kind");
        kind.tval = static_cast<uint8_t>(tval);
        kind.sval = static_cast<uint8_t>(sval);
        kind.cost = cost;
        kinds.push_back(kind);
        publish();
        return static_cast<int>(kinds.size()) - 1;
    }
    // As add_kind, with a flavour text.
    int add_flavoured_kind(int tval, int sval, const char* flavour) {
        const int k = add_kind(tval, sval);
        kinds[k].flavour_text = add_name(flavour);
        return k;
    }
    int add_artifact(int32_t cost) {
        artifact_info artifact{};
        artifact.cost = cost;
        artifacts.push_back(artifact);
        publish();
        return static_cast<int>(artifacts.size()) - 1;
    }
    int add_ego(int32_t cost) {
        ego_info ego{};
        ego.cost = cost;
        egos.push_back(ego);
        publish();
        return static_cast<int>(egos.size()) - 1;
    }
    int add_race(int level) {
        race_info race{};
        race.level = static_cast<uint8_t>(level);
        races.push_back(race);
        publish();
        return static_cast<int>(races.size()) - 1;
    }

    uint32_t add_name(const char* text) {
        const uint32_t offset = static_cast<uint32_t>(names.size());
        names.insert(names.end(), text, text + std::char_traits<char>::length(text) + 1);
        kind_info_names = names.data();
        return offset;
    }

    void publish() {
        kind_info_array = kinds.data();
        kind_info_count = static_cast<uint16_t>(kinds.size());
        artifact_info_array = artifacts.data();
        artifact_info_count = static_cast<uint16_t>(artifacts.size());
        ego_info_array = egos.data();
        ego_info_count = static_cast<uint16_t>(egos.size());
        race_info_array = races.data();
        race_info_count = static_cast<uint16_t>(races.size());
        kind_info_names = names.data();
    }
};

// Sets one named flag in flag words 1..3 given as an array.
constexpr void set_object_flag(uint32_t words[3], object_flag flag) { words[flag.word] |= flag.mask; }

// Sets a named flag in a kind's words 1..4.
inline void set_kind_flag(kind_info& kind, object_flag flag) {
    uint32_t* words[4] = {&kind.flags1, &kind.flags2, &kind.flags3, &kind.flags4};
    *words[flag.word] |= flag.mask;
}
