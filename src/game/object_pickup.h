// Picking up an object from the floor. Only the carrying and its message so
// far: the quest that asks for the object's artifact is not yet completed.
#pragma once

// Carries the floor object into the pack, says where it went, and removes it
// from the floor. The caller makes sure the pack has room.
void pick_up_object(int index);
