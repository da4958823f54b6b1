// Rules registered from the destroy command: appended to the rule file below
// a "?:$AUTOREGISTER" line, so that they hold only for the character that
// registered them, and cleared away when another character registers. The
// rule file is rewritten whole through a new file and a rename, so that a
// failed write leaves it as it was.
#pragma once

struct object_record;

// The three lines that open the block of registered rules.
constexpr const char* autoregister_marker = "?:$AUTOREGISTER";

// Makes a destroy rule from the object, adds it to the list and to the end
// of the rule file (after the block's opening lines when the file has none).
// False, with a message and nothing changed, when a rule already holds for
// the object, the object cannot be destroyed, an old block is kept, or the
// file cannot be written.
bool register_pickup_rule(const object_record* object);

// Removes the block another character left in the rule file, after asking
// when it holds rules. True when there is no block or it is gone; false when
// the player keeps it or the file cannot be rewritten.
bool strip_autoregister_block();
