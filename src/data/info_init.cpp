/*
 * Loads the info tables through one routine driven by rows of settings. Each public function
 * passes its row number to init_info_table, which prepares the header, has the file loaded and
 * hands the record array to that table's global. The counts are read at that moment, so they must
 * be set before the call.
 */
#include "data/info_init.h"

#include "data/info_parsers.h"
#include "data/info_reader.h"
#include "data/info_records.h"
#include "data/maxima.h"

namespace {

// One info table: its file, its header and reader, and the globals that hand it out.
struct info_table_setup {
    const char* base_name;
    info_file_header* header;
    const uint16_t* count;
    const info_record_codec* codec;
    info_line_parser parser;
    // The loader returns an untyped pointer; this casts it to the record type of the table and
    // stores it in the matching global.
    void (*keep_records)(void* records);
    char** names; // null: the table has none
    char** texts; // null: the table has none
    info_end_check end_check; // null: none
};

// These values index info_tables, so both must keep the same order. The assertion below the table
// compares the number of rows and would not notice two rows swapped.
enum : int { feature_table, kind_table, artifact_table, ego_table, race_table, vault_table, magic_table };

constexpr info_table_setup info_tables[] = {
    {"f_info", &feature_info_header, &feature_info_count, &feature_info_codec, parse_feature_line,
     [](void* r) { feature_info_array = static_cast<feature_info*>(r); }, &feature_info_names,
     nullptr, nullptr},
    {"k_info", &kind_info_header, &kind_info_count, &kind_info_codec, parse_object_kind_line,
     [](void* r) { kind_info_array = static_cast<kind_info*>(r); }, &kind_info_names,
     &kind_info_texts, nullptr},
    {"a_info", &artifact_info_header, &artifact_info_count, &artifact_info_codec,
     parse_artifact_line, [](void* r) { artifact_info_array = static_cast<artifact_info*>(r); },
     &artifact_info_names, &artifact_info_texts, nullptr},
    {"e_info", &ego_info_header, &ego_info_count, &ego_info_codec, parse_ego_line,
     [](void* r) { ego_info_array = static_cast<ego_info*>(r); }, &ego_info_names,
     &ego_info_texts, nullptr},
    {"r_info", &race_info_header, &race_info_count, &race_info_codec, parse_monster_race_line,
     [](void* r) { race_info_array = static_cast<race_info*>(r); }, &race_info_names,
     &race_info_texts, nullptr},
    {"v_info", &vault_info_header, &vault_info_count, &vault_info_codec, parse_vault_line,
     [](void* r) { vault_info_array = static_cast<vault_info*>(r); }, &vault_info_names,
     &vault_info_texts, finish_vault_record},
    {"m_info", &magic_info_header, &magic_info_count, &magic_info_codec, parse_class_magic_line,
     [](void* r) { magic_info_array = static_cast<magic_info*>(r); }, nullptr, nullptr, nullptr},
};
static_assert(sizeof info_tables / sizeof info_tables[0] == magic_table + 1);

int init_info_table(int table) {
    const info_table_setup& t = info_tables[table];
    prepare_info_header(t.header, *t.count, t.codec, t.parser);
    // Set apart because prepare_info_header does not take it. Vaults need it: a vault is checked
    // when the next N: line arrives, and the last one has no such line.
    t.header->end_check = t.end_check;
    // Starts null, so that the global gets a definite value even if the load sets nothing.
    void* records = nullptr;
    const int result = load_info_file(t.base_name, t.header, &records, t.names, t.texts);
    t.keep_records(records);
    return result;
}

} // namespace

int init_feature_info() { return init_info_table(feature_table); }
int init_object_kind_info() { return init_info_table(kind_table); }
int init_artifact_info() { return init_info_table(artifact_table); }
int init_ego_info() { return init_info_table(ego_table); }
int init_monster_race_info() { return init_info_table(race_table); }
int init_vault_info() { return init_info_table(vault_table); }
int init_class_magic_info() { return init_info_table(magic_table); }
