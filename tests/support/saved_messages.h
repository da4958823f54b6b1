// The top message line and the message log, put back when the scope ends: for
// a test whose game code shows messages, so that the next test neither finds a
// message waiting for its more-prompt nor reads the messages of this one.
#pragma once
#include "foundation/message.h"
#include "support/saved_globals.h"

struct saved_messages {
    saved_globals kept{message_on_top_line, message_column,   message_log_offsets, message_log_text,
                       message_log_oldest,  message_log_next, message_log_head,    message_log_limit};
};
