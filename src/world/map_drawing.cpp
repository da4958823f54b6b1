#include "world/map_drawing.h"

void redraw_grid(int, int) {}
void redraw_map() {}
