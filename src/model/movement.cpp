#include "model/movement.h"

#include "model/actor.h"

int (*walk_hook)(ACTOR*, int, int) = nullptr;
void (*chase_target_hook)(ACTOR*, int, int, int, bool) = nullptr;
void (*roam_hook)(ACTOR*, bool) = nullptr;
void (*teleport_hook)(ACTOR*, int, int, int, int, int, bool) = nullptr;

// The walking rule lands with movement; until then nobody moves.
int ACTOR::walk(int dx, int dy) { return walk_hook ? walk_hook(this, dx, dy) : 0; }

// The pursuit rule lands with movement.
void ACTOR::chase_target(int tx, int ty, int dist, bool remember) {
  if (chase_target_hook) chase_target_hook(this, tx, ty, dist, remember);
}

// The wandering rule lands with movement.
void ACTOR::roam(bool force) {
  if (roam_hook) roam_hook(this, force);
}

// Moving to another zone lands with the zone switch.
void ACTOR::teleport(int zone_x, int zone_y, int zone_z, int x, int y, bool forced) {
  if (teleport_hook) teleport_hook(this, zone_x, zone_y, zone_z, x, y, forced);
}
