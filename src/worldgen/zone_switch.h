// Moving the player from zone to zone, and where a dead player comes back.
#pragma once

#include "model/upcalls.h"  // player_spawn_x, player_spawn_y: the respawn zone on the surface

// Until zone switching lands, request_zone only records where it was asked
// to go (already wrapped by its caller) and with which flags.
struct ZoneRequest {
  int x = 0, y = 0, z = 0;
  bool no_save = false, add_time = false;
};
extern ZoneRequest last_zone_request;
extern int zone_requests;
