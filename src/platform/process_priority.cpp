#include "platform/process_priority.h"

#include <sys/resource.h>

// The nice value of the game's thread: 19 is the lowest priority. Going back
// to 0 needs the right to raise a priority, which an ordinary user may lack.
bool set_low_process_priority(bool low) {
    return setpriority(PRIO_PROCESS, 0, low ? 19 : 0) == 0;
}
