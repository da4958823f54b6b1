// The top message line and the message log.
#pragma once

void show_message(const char* text);
