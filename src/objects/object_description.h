// The full description of an object: its name, its descriptive text and one
// sentence per ability, shown page by page over the saved screen.
#pragma once

#include "objects/object_record.h"

// The screen holds at most this many lines, and the descriptive text at most
// this many bytes once wrapped.
constexpr int full_description_line_limit = 128;
constexpr int full_description_text_size = 1400;

// Shows every ability the object has, known or not, and waits for a key
// after each page; the screen is given back as it was. With real_object the
// name is the object's own (an object held or examined); without, it is the
// kind's as the knowledge screens show it. False, leaving the screen alone,
// when there is nothing to tell.
bool describe_object_fully(const object_record* object, bool real_object);
