/*
 * Puts an actor on a cell and finds room for whoever stood there. place_arrival clears the slot,
 * asks nearest_free_cell for another cell and then writes the newcomer in. The target coordinates
 * are not range-checked, so they must lie inside the zone.
 */
#include "model/arrival.h"

#include <cstdlib>

#include "model/actor.h"
#include "model/zone.h"

namespace {

bool walkable_and_free(const POSITION& cell) {
  return cell.land >= land_floor && !cell.things[slot_actor].f_exists();
}

}  // namespace

POSITION* nearest_free_cell(ZONE* zone, int x, int y) {
  const int farthest = zone_width + zone_height;
  POSITION* fallback = nullptr;  // the nearest free cell with a hazard
  for (int d = 1; d <= farthest; d++) {
    for (int dx = -d; dx <= d; dx++) {
      // The rest of the distance goes to y: for d = 3 and dx = -1 it is 2, so the cells two above
      // and two below are tried. At rest 0 both are the same cell, which is tried once.
      const int rest = d - std::abs(dx);
      const int dys[2] = {-rest, rest};
      for (int k = 0; k < (rest == 0 ? 1 : 2); k++) {
        const int cx = x + dx, cy = y + dys[k];
        if (cx < 0 || cx >= zone_width || cy < 0 || cy >= zone_height) continue;
        POSITION& cell = zone->pos[cx][cy];
        if (!walkable_and_free(cell)) continue;
        if (!cell.has_hazard()) return &cell;
        // A hazardous cell is only remembered, since a farther one without hazards still wins.
        if (!fallback) fallback = &cell;
      }
    }
  }
  return fallback;
}

void place_arrival(ACTOR* actor, ZONE* zone, int x, int y) {
  POSITION& cell = zone->pos[x][y];
  ACTOR* occupant = cell.things[slot_actor].actor;
  // An actor already on this cell is not its own occupant, so it is neither moved nor deleted.
  if (occupant && occupant != actor) {
    cell.things[slot_actor].set_nothing();
    if (POSITION* aside = nearest_free_cell(zone, x, y)) {
      occupant->x = aside->x;
      occupant->y = aside->y;
      aside->things[slot_actor].set_actor(occupant);
    } else {
      // The occupant is gone after this, so a caller must not use a pointer it kept to it.
      delete occupant;
    }
  }
  actor->zone = zone;
  actor->x = x;
  actor->y = y;
  cell.things[slot_actor].set_actor(actor);
}
