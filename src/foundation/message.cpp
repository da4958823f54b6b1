#include "foundation/message.h"

// The least the text helpers need until the message line exists.
void show_message(const char*) {}
