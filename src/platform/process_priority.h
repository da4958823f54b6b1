// How much of the processor the game asks for.
#pragma once

// Runs the game at the lowest priority, or at the normal one again; false when
// the desktop refused (the priority is then unchanged).
bool set_low_process_priority(bool low);
