// Picking up an object from the floor.
#pragma once

// Carries the floor object into the pack, says where it went, completes a
// taken quest that asks for this artifact, and removes the object from the
// floor. The caller makes sure the pack has room.
void pick_up_object(int index);
