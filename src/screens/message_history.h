// The last message again and the browsable message history.
#pragma once

// The newest message on the top line after "> " (nothing after it when the
// log is empty).
void show_last_message();

// The message history, newest at the bottom, paged and searched; the newest
// new_count messages are drawn in white, older ones in grey. Ctrl-P.
void message_log_command(int new_count);
