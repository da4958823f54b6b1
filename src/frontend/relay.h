// The network relay that broadcasts the screen or watches another game.
#pragma once

// Sends as much of the queued relay output as the connection takes without
// waiting; nothing when nothing is queued or no connection exists.
void send_queued_relay_bytes();
