#include "persist/play_record.h"

void log_play_event(const char*, char) {}

void log_session_event(int) {}

void append_play_record(const char*) {}
