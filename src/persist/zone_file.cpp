#include "model/zone.h"

// The zone and rating file formats arrive with the zone files; until then
// leaving or quitting writes no zone.
void ZONE::save_zone(bool, bool) {}
