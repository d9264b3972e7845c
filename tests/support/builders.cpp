/*
 * Builds small worlds by writing straight into a zone's grid: a zone starts as floor everywhere,
 * then walls, doors, actors and items are put on single cells. The placing functions do not check
 * coordinates, so x and y must lie within zone_width by zone_height. The line search at the end
 * only reads the zone, so walls must be placed before it runs.
 */
#include "support/builders.h"

#include <cstdlib>

#include "model/perception.h"

std::unique_ptr<ZONE> make_open_zone(int zone_x, int zone_y, int zone_z) {
  std::unique_ptr<ZONE> zone(new ZONE);
  zone->zone_x = zone_x;
  zone->zone_y = zone_y;
  zone->zone_z = zone_z;
  for (int x = 0; x < zone_width; x++)
    for (int y = 0; y < zone_height; y++) {
      POSITION& cell = zone->pos[x][y];
      cell.land = land_floor;
      cell.name = "Ground";
    }
  return zone;
}

POSITION& put_wall(ZONE* zone, int x, int y) {
  POSITION& cell = zone->pos[x][y];
  cell.land = land_solid;
  cell.name = "Wall";
  return cell;
}

POSITION& put_door(ZONE* zone, int x, int y, int land, int key_id) {
  POSITION& cell = zone->pos[x][y];
  cell.land = land;
  cell.key_id = key_id;
  // Any land other than the open and locked door values gets the name "Closed Door".
  cell.name = land == land_open_door ? "Open Door" : land == land_locked_door ? "Locked Door" : "Closed Door";
  return cell;
}

ACTOR* put_actor(ZONE* zone, int x, int y, const std::string& name) {
  ACTOR* actor = new ACTOR;
  actor->name = name;
  actor->zone = zone;
  actor->x = x;
  actor->y = y;
  zone->pos[x][y].things[slot_actor].set_actor(actor);
  return actor;
}

ITEM* put_ground_item(ZONE* zone, int x, int y, const std::string& name) {
  POSITION& cell = zone->pos[x][y];
  for (int slot = first_ground_slot; slot < things_per_cell; slot++) {
    if (cell.things[slot].item) continue;
    ITEM* item = new ITEM;
    item->name = name;
    item->x = x;
    item->y = y;
    cell.things[slot].set_item(item);
    return item;
  }
  return nullptr;
}

ITEM* give_item(ACTOR* actor, int slot, bool active, const std::string& name) {
  ITEM* item = new ITEM;
  item->name = name;
  item->active = active;
  // The item held before is freed first, so pointers a test kept to it dangle; on an empty slot
  // the delete does nothing.
  delete actor->inventory[slot];
  actor->inventory[slot] = item;
  return item;
}

bool find_one_way_line(ZONE* zone, int cx, int cy, int max_distance, bool from_centre,
                       OneWayLine& found) {
  auto open = [&](int x, int y) {
    return x >= 0 && x < zone_width && y >= 0 && y < zone_height && zone->pos[x][y].land >= 0;
  };
  for (int dx = -max_distance; dx <= max_distance; ++dx)
    for (int dy = -max_distance; dy <= max_distance; ++dy) {
      int d = std::abs(dx) + std::abs(dy);
      int tx = cx + dx, ty = cy + dy;
      // The loops cover a square, but the distance |dx| + |dy| cuts it to a diamond: with
      // max_distance 5, offset (2, 2) gives 4 and is tried, (3, 2) gives 5 and is skipped.
      if (d < 2 || d >= max_distance || !open(cx, cy) || !open(tx, ty)) continue;
      bool there = los(zone, cx, cy, tx, ty, false);
      bool back = los(zone, tx, ty, cx, cy, false);
      if (from_centre && there && !back) {
        found = OneWayLine{cx, cy, tx, ty};
        return true;
      }
      // The ends are swapped here, so that `found` runs in the direction that is open. When no
      // pair fits, `found` keeps its old value.
      if (!from_centre && back && !there) {
        found = OneWayLine{tx, ty, cx, cy};
        return true;
      }
    }
  return false;
}

void scatter_walls(ZONE* zone, int cx, int cy) {
  // Offsets reach from -3 to 4 in x and from -3 to 3 in y, so the centre needs that much room to
  // every edge of the zone.
  const int walls[][2] = {{2, 1}, {-1, 3}, {-3, -2}, {1, -3}, {4, -1}, {-2, 2}, {3, 3}};
  for (const auto& w : walls) put_wall(zone, cx + w[0], cy + w[1]);
}
