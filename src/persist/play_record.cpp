#include "persist/play_record.h"

void log_play_event(const char*, char) {}
