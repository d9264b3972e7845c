#include "model/zone.h"

// The zone and rating file formats arrive with the zone files; until then
// leaving or quitting writes no zone and every zone is missing.
void ZONE::save_zone(bool, bool) {}
int ZONE::load_zone(int, int, int, bool, bool) { return load_missing; }
