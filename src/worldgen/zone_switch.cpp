#include "worldgen/zone_switch.h"

#include "model/zone.h"

int player_spawn_x = 50000, player_spawn_y = 50000;
ZoneRequest last_zone_request;
int zone_requests = 0;

void ZONE::request_zone(ACTOR*, int x, int y, int z, bool no_save, bool add_time) {
  last_zone_request = ZoneRequest{x, y, z, no_save, add_time};
  ++zone_requests;
}
