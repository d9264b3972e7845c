#include "model/movement.h"

int (*walk_hook)(ACTOR*, int, int) = nullptr;
void (*chase_target_hook)(ACTOR*, int, int, int, bool) = nullptr;
void (*roam_hook)(ACTOR*, bool) = nullptr;

// The walking rule lands with movement; until then nobody moves.
int walk(ACTOR* actor, int dx, int dy) { return walk_hook ? walk_hook(actor, dx, dy) : 0; }

// The pursuit rule lands with movement.
void chase_target(ACTOR* actor, int tx, int ty, int dist, bool remember) {
  if (chase_target_hook) chase_target_hook(actor, tx, ty, dist, remember);
}

// The wandering rule lands with movement.
void roam(ACTOR* actor, bool force) {
  if (roam_hook) roam_hook(actor, force);
}
