#include "model/zone.h"

#include "model/actor.h"
#include "model/item.h"
#include "model/upcalls.h"
#include "model/world.h"

ZONE::ZONE() {
  for (int x = 0; x < zone_width; x++)
    for (int y = 0; y < zone_height; y++) {
      pos[x][y].x = x;
      pos[x][y].y = y;
    }
}

ZONE::~ZONE() {
  // The player outlives every zone: he is let go, and what names this zone
  // from outside it is emptied first.
  if (player && player->zone == this) {
    forget_zone_handles();
    player->zone = nullptr;
  }
  for (auto& column : pos)
    for (POSITION& cell : column)
      for (THING& t : cell.things) {
        if (t.actor != player) delete t.actor;
        delete t.item;
        t.set_nothing();
      }
  release_dead();
}

void ZONE::reset() {
  level = 1;
  has_cave = false;
  faction_rating = 0;
  zone_type = zone_normal;
  max_population = 60;
  flora = flora_sparse;
  biome = biome_water;
  has_pool = false;
  has_road = false;
  last_visit = never_visited;
  if (player && player->zone == this) forget_zone_handles();
  for (auto& column : pos)
    for (POSITION& cell : column) {
      // The cell owns what lies on it; clearing it only lets go, so the
      // ground items are released here before the handles are emptied.
      for (THING& t : cell.things) {
        delete t.item;
        t.item = nullptr;
      }
      cell.clear_pos();
    }
  release_dead();
}

void ZONE::bury(ACTOR* body) { dead.push_back(body); }

void ZONE::release_dead() {
  for (ACTOR* body : dead) delete body;
  dead.clear();
}

bool zone_address_valid(long x, long y, long z) {
  return x >= zone_coordinate_min && x <= zone_coordinate_max && y >= zone_coordinate_min &&
         y <= zone_coordinate_max && z >= zone_coordinate_min && z <= zone_depth_max;
}

POSITION* cell_of(const ACTOR* actor) {
  if (!actor->zone) return nullptr;
  if (actor->x < 0 || actor->x >= zone_width || actor->y < 0 || actor->y >= zone_height)
    return nullptr;
  return &actor->zone->pos[actor->x][actor->y];
}
