/*
 * Holds the building table and blanks its records on request.
 */
#include "data/buildings.h"

building_record building_list[building_count];

int reset_buildings() {
    for (building_record& b : building_list) b = building_record{};
    return 0;
}
