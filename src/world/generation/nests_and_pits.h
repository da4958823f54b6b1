// Monster rooms: nests packed with a mix of one theme's races, and pits
// ranked from the weakest at the walls to the strongest in the middle. So
// far each builds a plain room in their place.
#pragma once

bool build_nest();
bool build_pit();
