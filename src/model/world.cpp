/*
 * Defines the shared world state; BRIGHTNESS is derived, so it stays stale until
 * control_brightness runs again.
 */
#include "model/world.h"

#include "model/actor.h"
#include "model/zone.h"

ACTOR* player = nullptr;
int player_devices_active = 0;
int night_timer = 350;
float BRIGHTNESS = 1.0f;

namespace {
const int surface_z = 50000;
}

void control_brightness() {
  // Without a player or zone this counts as above ground.
  bool below_ground = player && player->zone && player->zone->zone_z < surface_z;
  if (night_timer > 0) BRIGHTNESS = below_ground ? 0.6f : 1.0f;
  else BRIGHTNESS = below_ground ? 0.3f : 0.6f;
}
