#include "world/map_drawing.h"

void redraw_grid(int, int) {}
