// Small builders for hand-made worlds: a heap zone of open ground, a wall or
// a door here, an NPC there, an item on the ground or in a slot. Everything
// they make is owned as in the game (cells own what stands and lies on them,
// actors own their items), so the zone's teardown releases it.
#pragma once

#include <memory>
#include <string>

#include "model/actor.h"
#include "model/item.h"
#include "model/zone.h"

// A zone on the heap at the given address, every cell open ground ("Ground",
// land 0, the cell defaults otherwise) with x and y set.
std::unique_ptr<ZONE> make_open_zone(int zone_x = 50000, int zone_y = 50000, int zone_z = 50000);

// A solid wall cell.
POSITION& put_wall(ZONE* zone, int x, int y);

// A door cell: land_closed_door, land_locked_door or land_open_door.
POSITION& put_door(ZONE* zone, int x, int y, int land, int key_id = no_lock);

// A new actor standing on (x, y) (slot 0), its `zone`, `x`, `y` set; the cell owns it.
ACTOR* put_actor(ZONE* zone, int x, int y, const std::string& name = "NPC");

// A new item lying on (x, y) in the first free ground slot; the cell owns it.
// Returns null when the cell's 19 ground slots are full (and makes nothing).
ITEM* put_ground_item(ZONE* zone, int x, int y, const std::string& name = "ITEM");

// A new item in the actor's inventory slot; the actor owns it.
ITEM* give_item(ACTOR* actor, int slot, bool active, const std::string& name = "ITEM");

// Lines of sight are not symmetric: the line from one cell may reach another
// while the line back is blocked. Finds an open cell at Manhattan distance 2
// to max_distance - 1 from the open cell (cx, cy) such that the line runs
// open one way only: from (cx, cy) to it when `from_centre`, else from it to
// (cx, cy). False when the zone holds no such cell.
// A few walls around (cx, cy), among which some lines reach one way only.
void scatter_walls(ZONE* zone, int cx, int cy);

struct OneWayLine {
  int from_x, from_y, to_x, to_y;
};
bool find_one_way_line(ZONE* zone, int cx, int cy, int max_distance, bool from_centre,
                       OneWayLine& found);
