#include "data/info_init.h"

#include "data/info_parsers.h"
#include "data/info_reader.h"
#include "data/info_records.h"
#include "data/maxima.h"

int init_feature_info() {
    prepare_info_header(&feature_info_header, feature_info_count, &feature_info_codec,
                        parse_feature_line);
    void* records = nullptr;
    int result = load_info_file("f_info", &feature_info_header, &records, &feature_info_names,
                                nullptr);
    feature_info_array = static_cast<feature_info*>(records);
    return result;
}

int init_object_kind_info() {
    prepare_info_header(&kind_info_header, kind_info_count, &kind_info_codec,
                        parse_object_kind_line);
    void* records = nullptr;
    int result = load_info_file("k_info", &kind_info_header, &records, &kind_info_names,
                                &kind_info_texts);
    kind_info_array = static_cast<kind_info*>(records);
    return result;
}

int init_artifact_info() {
    prepare_info_header(&artifact_info_header, artifact_info_count, &artifact_info_codec,
                        parse_artifact_line);
    void* records = nullptr;
    int result = load_info_file("a_info", &artifact_info_header, &records, &artifact_info_names,
                                &artifact_info_texts);
    artifact_info_array = static_cast<artifact_info*>(records);
    return result;
}

int init_ego_info() {
    prepare_info_header(&ego_info_header, ego_info_count, &ego_info_codec, parse_ego_line);
    void* records = nullptr;
    int result = load_info_file("e_info", &ego_info_header, &records, &ego_info_names,
                                &ego_info_texts);
    ego_info_array = static_cast<ego_info*>(records);
    return result;
}

int init_monster_race_info() {
    prepare_info_header(&race_info_header, race_info_count, &race_info_codec,
                        parse_monster_race_line);
    void* records = nullptr;
    int result = load_info_file("r_info", &race_info_header, &records, &race_info_names,
                                &race_info_texts);
    race_info_array = static_cast<race_info*>(records);
    return result;
}

int init_vault_info() {
    prepare_info_header(&vault_info_header, vault_info_count, &vault_info_codec,
                        parse_vault_line);
    void* records = nullptr;
    int result = load_info_file("v_info", &vault_info_header, &records, &vault_info_names,
                                &vault_info_texts);
    vault_info_array = static_cast<vault_info*>(records);
    return result;
}

int init_class_magic_info() {
    prepare_info_header(&magic_info_header, magic_info_count, &magic_info_codec,
                        parse_class_magic_line);
    void* records = nullptr;
    int result = load_info_file("m_info", &magic_info_header, &records, nullptr, nullptr);
    magic_info_array = static_cast<magic_info*>(records);
    return result;
}
