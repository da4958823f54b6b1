// Spoiler files: every object kind, artifact and monster race written out as
// plain Shift_JIS text in the user folder, and the artifact ability lists
// that the character dump shares.
#pragma once
#include <cstdint>
#include <cstdio>

#include "objects/object_record.h"

// The file a writer is filling, null between writers.
extern FILE* spoiler_file;

// The debug command's menu of spoiler files.
void spoiler_menu();

// Each writes its file ("obj-desc.spo", "artifact.spo", "mon-desc.spo",
// "mon-info.spo") and ends with one message: created, cannot create, or
// cannot close (a write error or a failed close).
void write_object_spoiler();
void write_artifact_spoiler();
void write_monster_table_spoiler();
void write_monster_info_spoiler();

// The ability lists of one object, from its own flags, into an open file.
void write_artifact_properties(FILE* file, const object_record* object);

// The colour's name, eight bytes wide with blanks in front.
const char* colour_name(uint8_t attr);

// The columns of a kind's line in the object spoiler: name (object_name_size
// bytes), damage or armour and weight (16 bytes each), level and value.
void kind_spoiler_strings(char* name, char* damage, char* weight, int* level, int32_t* value, int kind);

// What the artifact spoiler tells of one object, list by list.
constexpr int spoiler_list_capacity = 40;
struct spoiler_list {
    const char* items[spoiler_list_capacity];
    int count;
};
struct artifact_spoiler_record {
    char name[160];
    char pval_text[16]; // "+3"; empty for a pval of 0
    spoiler_list pval_abilities, slays, brands, immunities, resistances, sustains, others;
    const char* activation; // null: none
    char level_line[96];
};
void describe_artifact_for_spoiler(const object_record* object, artifact_spoiler_record* record);

// The text, a newline, a dash for each of its bytes and a newline.
void write_underlined(const char* text);
// The names after four blanks and the prefix, separated, wrapped at 75 bytes.
void write_wrapped_list(const char* prefix, const spoiler_list& list, const char* separator);
void write_artifact_entry(const artifact_spoiler_record& record);

// Adds text to the paragraph being written, wrapping at 75 bytes; null ends
// the paragraph with an empty line.
void spoiler_word_wrap(const char* text);
