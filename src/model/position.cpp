#include "model/position.h"

#include "model/actor.h"
#include "model/world.h"

void POSITION::clear_pos() {
  land = land_unset;
  // An actor on the cell belongs to it and goes with it, except the player,
  // whose one owner is `player`; the items lying here are only dropped (the
  // zone's reset releases them).
  for (THING& t : things) {
    if (t.actor != player) delete t.actor;
    t.set_nothing();
  }
  color = 0xffff;
  damage = 0.0f;
  fire_damage = 0.0f;
  cold_damage = 0.0f;
  poison_damage = 0.0f;
  electrical_damage = 0.0f;
  destroy_type = destroy_none;
  stock = nullptr;
  sight_factor = 1.0f;
  function = function_none;
  key_id = no_lock;
  level = 1;
  liquid = false;
  name = "DEFAULT";
  walk_cost = 1.0f;
  stock_kind = 0;
  link_x = -1;
  link_y = -1;
  link_zone_x = -1;
  link_zone_y = -1;
  link_zone_z = -1;
  model = model_ground;
}

bool POSITION::has_hazard() const {
  return damage != 0.0f || fire_damage != 0.0f || cold_damage != 0.0f || poison_damage != 0.0f ||
         electrical_damage != 0.0f;
}
