#include "model/actor.h"
#include "model/position.h"
#include "model/zone.h"

// Until NPC creation lands: a plain actor of the level asked for, regarding
// the player as the zone does, owned by the cell.
void POSITION::spawn_general_mob(ZONE* zone, int level, int, int leader_rank) {
  ACTOR* mob = new ACTOR;
  mob->level = level + 2 * leader_rank;
  mob->attitude = zone->faction_rating;
  mob->zone = zone;
  mob->x = x;
  mob->y = y;
  things[slot_actor].set_actor(mob);
}
