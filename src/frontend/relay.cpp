#include "frontend/relay.h"

// No relay connection exists yet: nothing is ever sent, broadcast or
// watched, and there are no hooks to install.
uint8_t relay_broadcasting = 0;
uint8_t relay_watching = 0;

void send_queued_relay_bytes() {}

void install_relay_term_hooks() {}
