#include "model/zone.h"

// Until buildings land, a building leaves the zone as it was.
void ZONE::place_building(const POSITION*, const POSITION*, const POSITION*, const POSITION*, int, int,
                          int, int, int, bool) {}
