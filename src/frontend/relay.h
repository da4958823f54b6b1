// The network relay that broadcasts the screen or watches another game.
#pragma once

// send_queued_relay_bytes, which the key readers call, is declared with the
// other services for lower layers.
#include "frontend/front_end_services.h"
