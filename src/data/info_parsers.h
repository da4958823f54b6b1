// The line parsers of the seven info files, one per file, each plugged into
// its table's header by the set-up routines (data/info_init.h), and the flag
// grabbers they use. A parser takes one line ("X:data" in the reader's line
// buffer) and the header, and returns 0 or an info error code
// (data/info_reader.h). During the parse the records are header->records, and
// the names and texts go in through add_info_name and add_info_text. The
// current record is the one the latest N: line named (info_last_record).
#pragma once
#include <cstdint>

struct info_file_header;

int parse_feature_line(char* line, info_file_header* header);
int parse_object_kind_line(char* line, info_file_header* header);
int parse_artifact_line(char* line, info_file_header* header);
int parse_ego_line(char* line, info_file_header* header);
int parse_monster_race_line(char* line, info_file_header* header);
int parse_vault_line(char* line, info_file_header* header);
// The end of v_info: the last vault's map must have the rows its X line gives.
int finish_vault_record(info_file_header* header);
int parse_class_magic_line(char* line, info_file_header* header);

// Set the named object flag in the current record of the header's table and
// return 0, or show the unknown-flag message with the token and return 1.
int grab_object_flag(const char* token, info_file_header* header);
int grab_artifact_flag(const char* token, info_file_header* header);
int grab_ego_flag(const char* token, info_file_header* header);

// Likewise for the race flag words and the spell words of the current race.
int grab_monster_flag(const char* token, info_file_header* header);
int grab_monster_spell_flag(const char* token, info_file_header* header);

// The activation code that a U: line names: the code of the activation_table
// row of that name, else the token as a positive decimal number, else 0 after
// the unknown-activation message.
int32_t activation_index_by_name(const char* token);

// The last message a parser showed about a name or value it refused, kept for
// the start-up error report; empty when none.
inline constexpr int info_parse_message_size = 1100;
extern char info_parse_message[info_parse_message_size];
