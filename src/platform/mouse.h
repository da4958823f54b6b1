// The mouse in a window's client area, in client pixels.
#pragma once

enum mouse_action : int {
    mouse_left_down,
    mouse_move, // reported while a button is held
    mouse_left_up,
};
