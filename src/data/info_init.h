// Set-up of each info table: fills its header and loads it from the raw cache
// or the text file (load_info_file). Each returns 0, or quits on failure.
#pragma once

int init_feature_info();
int init_object_kind_info();
int init_artifact_info();
int init_ego_info();
int init_monster_race_info();
// Called at the start of every play session; the others once at start-up.
int init_vault_info();
int init_class_magic_info();
