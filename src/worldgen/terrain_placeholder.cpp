#include "model/zone.h"

// Until terrain generation lands: the zone keeps its address and stays unset.
void ZONE::create_zone(int, int, int x, int y, int z, bool) {
  zone_x = x;
  zone_y = y;
  zone_z = z;
}
