// The game's entry point.
#include "frontend/program_start.h"

int main(int argc, char** argv) { return front_end_main(argc, argv); }
