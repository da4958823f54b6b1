#include "objects/fixed_artifacts.h"

void place_fixed_artifact(int, int, int) {}
