#include "frontend/relay.h"

// No relay connection exists yet, so there is never anything to send.
void send_queued_relay_bytes() {}
