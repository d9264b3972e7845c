#include "persist/records.h"

#include "model/actor.h"
#include "model/item.h"
#include "model/position.h"
#include "model/upcalls.h"
#include "model/world.h"
#include "model/zone.h"
#include "persist/slots.h"
#include "persist/zone_file.h"

int loaded_night_timer = 0;

namespace {

// What an NPC's record says about its target.
const int npc_other_target = -1;
inline int npc_attacking_player(int slot) { return slot; }
inline int npc_targeting_player(int slot) { return slot + 10; }

// What the quest block says its target is.
const int quest_target_none = 0;
const int quest_target_item = 1;
const int quest_target_cell = 2;

// The 32 bonuses in record order: the order of ITEM but for cold before fire
// damage, and stealing and lockpicking before construction and sneaking.
float ITEM::* const item_bonuses[] = {
    &ITEM::hp,
    &ITEM::hp_recovery,
    &ITEM::movement,
    &ITEM::attack_speed,
    &ITEM::attack_range,
    &ITEM::eyesight,
    &ITEM::damage,
    &ITEM::cold_damage,
    &ITEM::fire_damage,
    &ITEM::poison_damage,
    &ITEM::electrical_damage,
    &ITEM::ac,
    &ITEM::fire_resistance,
    &ITEM::cold_resistance,
    &ITEM::poison_resistance,
    &ITEM::electrical_resistance,
    &ITEM::computer_engineering,
    &ITEM::computer_programming,
    &ITEM::computer_hacking,
    &ITEM::etu_operation,
    &ITEM::mining,
    &ITEM::hiding,
    &ITEM::stealing,
    &ITEM::lockpicking,
    &ITEM::construction,
    &ITEM::sneaking,
    &ITEM::swimming,
    &ITEM::night_vision,
    &ITEM::strength,
    &ITEM::dexterity,
    &ITEM::intelligence,
    &ITEM::stamina,
};

// The floats of the actor record's common part, fields 8 to 38, in order
// (not the order of ACTOR: cold before fire damage, lockpicking before
// construction and sneaking, stealing after them).
float ACTOR::* const actor_floats[] = {
    &ACTOR::hp_recovery,
    &ACTOR::walking_delay,
    &ACTOR::attack_delay,
    &ACTOR::attack_range,
    &ACTOR::eyesight,
    &ACTOR::damage,
    &ACTOR::cold_damage,
    &ACTOR::fire_damage,
    &ACTOR::poison_damage,
    &ACTOR::electrical_damage,
    &ACTOR::ac,
    &ACTOR::fire_resistance,
    &ACTOR::cold_resistance,
    &ACTOR::poison_resistance,
    &ACTOR::electrical_resistance,
    &ACTOR::computer_engineering,
    &ACTOR::computer_programming,
    &ACTOR::computer_hacking,
    &ACTOR::etu_operation,
    &ACTOR::mining,
    &ACTOR::hiding,
    &ACTOR::lockpicking,
    &ACTOR::construction,
    &ACTOR::sneaking,
    &ACTOR::stealing,
    &ACTOR::swimming,
    &ACTOR::night_vision,
    &ACTOR::strength,
    &ACTOR::dexterity,
    &ACTOR::intelligence,
    &ACTOR::stamina,
};

// A pending teleporter or the locator may be unset (-1).
bool cell_or_unset(long x, long y) { return (x == -1 && y == -1) || cell_in_range(x, y); }

void write_bool(bool value, PACKFILE* file) { write_int(value ? 1 : 0, file); }

// The player's quest block, after his quest's kind.
void write_quest_block(const QUEST& q, PACKFILE* file) {
  write_bool(q.alien, file);
  write_string(q.target_name, file);
  write_bool(q.stolen, file);
  write_int(q.detection_limit, file);
  write_int(q.goals_left, file);
  write_int(q.kill_limit, file);
  write_int(q.zone_x, file);
  write_int(q.zone_y, file);
  write_int(q.zone_z, file);
  write_int(q.return_zone_x, file);
  write_int(q.return_zone_y, file);
  write_int(q.return_zone_z, file);
  write_int(q.id, file);
  write_int(q.variant, file);
  write_bool(q.placed, file);
  // A held quest always has its reward; an empty one stands in for a lost one
  // so that the record keeps its shape.
  if (q.reward) {
    q.reward->save_item(file);
  } else {
    ITEM none;
    none.save_item(file);
  }
  if (q.target.item) {
    write_int(quest_target_item, file);
    q.target.item->save_item(file);
  } else if (q.target.position) {
    write_int(quest_target_cell, file);
    write_position(*q.target.position, file);
  } else {
    write_int(quest_target_none, file);
  }
}

void read_quest_block(FieldReader& in, QUEST& q) {
  q.alien = in.b();
  q.target_name = in.s();
  q.stolen = in.b();
  q.detection_limit = in.i();
  q.goals_left = in.i();
  q.kill_limit = in.i();
  q.zone_x = in.i();
  q.zone_y = in.i();
  q.zone_z = in.i();
  q.return_zone_x = in.i();
  q.return_zone_y = in.i();
  q.return_zone_z = in.i();
  q.id = in.i();
  q.variant = in.i();
  q.placed = in.b();
  ITEM* reward = new ITEM;
  read_item_record(in, *reward);
  delete q.reward;
  q.reward = reward;
  const long code = in.i();
  if (code == quest_target_item) {
    ITEM* item = new ITEM;
    read_item_record(in, *item);
    q.release_target();
    q.target.set_item(item);
  } else if (code == quest_target_cell) {
    POSITION* cell = new POSITION;
    read_position_record(in, *cell, false, nullptr);
    q.release_target();
    q.target.set_position(cell);
  }
}

void write_player_part(const ACTOR& a, PACKFILE* file) {
  write_int(a.zone ? a.zone->zone_x : 0, file);
  write_int(a.zone ? a.zone->zone_y : 0, file);
  write_int(a.zone ? a.zone->zone_z : 0, file);
  write_int(a.play_ticks, file);
  write_int(locator_zone_x, file);
  write_int(locator_zone_y, file);
  write_int(locator_zone_z, file);
  write_int(locator_x, file);
  write_int(locator_y, file);
  write_string(locator_string, file);
  write_float(static_cast<float>(night_timer), file);
  write_int(player_spawn_x, file);
  write_int(player_spawn_y, file);
  write_int(tele_x, file);
  write_int(tele_y, file);
  write_int(tele_zone_x, file);
  write_int(tele_zone_y, file);
  write_int(tele_zone_z, file);
  write_int(a.quest.kind, file);
  if (a.quest.kind != quest_none) write_quest_block(a.quest, file);
}

void read_player_part(FieldReader& in, ACTOR& a, int* zx, int* zy, int* zz) {
  long zone_x = in.i(), zone_y = in.i(), zone_z = in.i();
  // A player whose zone the world cannot hold comes back in the start zone.
  if (!zone_address_valid(zone_x, zone_y, zone_z)) zone_x = zone_y = zone_z = start_zone_coordinate;
  if (zx) *zx = static_cast<int>(zone_x);
  if (zy) *zy = static_cast<int>(zone_y);
  if (zz) *zz = static_cast<int>(zone_z);
  a.play_ticks = in.i();
  const long lzx = in.i(), lzy = in.i(), lzz = in.i(), lx = in.i(), ly = in.i();
  const std::string label = in.s();
  const float night = in.f();
  const long spawn_x = in.i(), spawn_y = in.i();
  const long tx = in.i(), ty = in.i(), tzx = in.i(), tzy = in.i(), tzz = in.i();
  if (in.whole) {
    // The locator, the respawn point and the pending teleporter name zones
    // and cells the game goes to; one the world cannot hold is put back to
    // its start value and the character is kept.
    if (zone_address_valid(lzx, lzy, lzz) && cell_or_unset(lx, ly)) {
      locator_zone_x = lzx;
      locator_zone_y = lzy;
      locator_zone_z = lzz;
      locator_x = lx;
      locator_y = ly;
      locator_string = label;
    } else {
      reset_locator();
    }
    // A clock no int can hold (a damaged file) cannot be converted: it starts a new day.
    loaded_night_timer = night > -1e9f && night < 1e9f ? static_cast<int>(night) : 350;
    if (zone_address_valid(spawn_x, spawn_y, start_zone_coordinate)) {
      player_spawn_x = spawn_x;
      player_spawn_y = spawn_y;
    } else {
      reset_respawn_point();
    }
    const bool no_link = tx == -1 && ty == -1 && tzx == -1 && tzy == -1 && tzz == -1;
    if (!no_link && zone_address_valid(tzx, tzy, tzz) && cell_in_range(tx, ty)) {
      tele_x = tx;
      tele_y = ty;
      tele_zone_x = tzx;
      tele_zone_y = tzy;
      tele_zone_z = tzz;
    } else {
      reset_teleporter_link();
    }
  }
  a.quest.kind = in.i();
  if (a.quest.kind != quest_none) read_quest_block(in, a.quest);
}

int npc_target_code(const ACTOR& a) {
  if (!player || a.target.item || a.target.actor != player) return npc_other_target;
  return a.attacking ? npc_attacking_player(Playing_Slot) : npc_targeting_player(Playing_Slot);
}

void write_npc_part(const ACTOR& a, PACKFILE* file) {
  write_int(a.dir_x, file);
  write_int(a.dir_y, file);
  write_int(a.home_zone_x, file);
  if (a.home_zone_x != -1) {
    write_int(a.home_zone_y, file);
    write_int(a.home_zone_z, file);
  }
  write_int(npc_target_code(a), file);
}

void read_npc_part(FieldReader& in, ACTOR& a) {
  a.dir_x = in.i();
  a.dir_y = in.i();
  a.home_zone_x = in.i();
  if (a.home_zone_x == -1) {
    a.home_zone_y = -1;
    a.home_zone_z = -1;
  } else {
    a.home_zone_y = in.i();
    a.home_zone_z = in.i();
  }
  // An NPC after the player of one save slot is not after another slot's.
  const long code = in.i();
  if (code >= 0 && code <= 9) {
    if (code == npc_attacking_player(Playing_Slot) && player) {
      a.target.set_actor(player);
      a.attacking = true;
    }
  } else if (code >= 10) {
    if (code == npc_targeting_player(Playing_Slot) && player) a.target.set_actor(player);
  }
}

}  // namespace

bool cell_in_range(long x, long y) {
  return x >= 0 && x < zone_width && y >= 0 && y < zone_height;
}

void ITEM::save_item(PACKFILE* file) const {
  write_string(name, file);
  write_int(slot_letter, file);
  write_float(max_charges, file);
  write_float(charges, file);
  write_float(effect_duration, file);
  write_float(charge_rate, file);
  write_int(level, file);
  write_int(x, file);
  write_int(y, file);
  write_int(quest_id, file);
  for (float ITEM::*bonus : item_bonuses) write_float(this->*bonus, file);
  write_bool(plain, file);
  write_bool(active, file);
  write_float(value, file);
  write_int(key_id, file);
  write_int(effect_delay, file);
  write_int(delay_left, file);
  write_int(effect_range, file);
  write_int(is_etu, file);
  if (is_etu != 0) {
    // An ETU always carries its effect; a missing one is written as a
    // default item so that the record keeps its shape.
    if (effect) {
      effect->save_item(file);
    } else {
      ITEM none;
      none.save_item(file);
    }
  }
  write_int(type, file);
}

void read_item_record(FieldReader& in, ITEM& item, int depth) {
  item.name = in.s();
  item.slot_letter = in.i();
  item.max_charges = in.f();
  item.charges = in.f();
  item.effect_duration = in.f();
  item.charge_rate = in.f();
  item.level = level_from_file(in.i());
  const long x = in.i(), y = in.i();
  if (!cell_in_range(x, y)) in.reject();
  item.x = x;
  item.y = y;
  item.quest_id = in.i();
  for (float ITEM::*bonus : item_bonuses) item.*bonus = in.f();
  item.plain = in.b();
  item.active = in.b();
  item.value = in.f();
  item.key_id = in.i();
  item.effect_delay = in.i();
  item.delay_left = in.i();
  item.effect_range = in.i();
  item.is_etu = in.i();
  if (item.is_etu != 0 && in.whole) {
    if (depth >= item_nesting_limit) {
      in.reject();
    } else {
      ITEM* effect = new ITEM;
      read_item_record(in, *effect, depth + 1);
      delete item.effect;
      item.effect = effect;
    }
  }
  // A damaged record stops here: the fields after it mean nothing.
  if (in.whole) item.type = in.i();
}

bool ITEM::load_item(PACKFILE* file) {
  FieldReader in(file);
  read_item_record(in, *this);
  return in.whole;
}

void ACTOR::save_actor(PACKFILE* file) const {
  write_int(visibility, file);
  write_string(name, file);
  write_int(model, file);
  write_int(color, file);
  write_int(level, file);
  write_int(x, file);
  write_int(y, file);
  for (float ACTOR::*f : actor_floats) write_float(this->*f, file);
  write_float(credits, file);
  write_int(attitude, file);
  write_int(age_ticks, file);
  write_float(hp, file);
  write_int(quest_id, file);
  write_int(detections, file);
  if (this == player)
    write_player_part(*this, file);
  else
    write_npc_part(*this, file);
  for (int slot = 0; slot < inventory_slots; ++slot) {
    if (inventory[slot]) {
      write_int(1, file);
      inventory[slot]->save_item(file);
    } else {
      write_int(0, file);
    }
    if (slot < worn_slots) write_bool(worn[slot], file);
  }
}

void read_actor_record(FieldReader& in, ACTOR& a, int* zx, int* zy, int* zz) {
  a.visibility = in.i();
  a.name = in.s();
  a.model = in.i();
  a.color = in.i();
  a.level = level_from_file(in.i());
  long x = in.i(), y = in.i();
  if (!cell_in_range(x, y)) {
    // The player is kept and comes back at the middle of his zone.
    if (&a == player) {
      x = start_cell_x;
      y = start_cell_y;
    } else {
      in.reject();
    }
  }
  a.x = x;
  a.y = y;
  for (float ACTOR::*f : actor_floats) a.*f = in.f();
  a.credits = in.f();
  a.attitude = in.i();
  a.age_ticks = in.i();
  a.hp = in.f();
  a.quest_id = in.i();
  a.detections = in.i();
  if (!in.whole) return;
  if (&a == player)
    read_player_part(in, a, zx, zy, zz);
  else
    read_npc_part(in, a);
  for (int slot = 0; slot < inventory_slots && in.whole; ++slot) {
    ITEM* item = nullptr;
    if (in.i() == 1) {
      item = new ITEM;
      read_item_record(in, *item);
    }
    delete a.inventory[slot];
    a.inventory[slot] = item;
    if (slot < worn_slots) a.worn[slot] = in.b();
  }
}

bool ACTOR::load_actor(PACKFILE* file, int* zone_x_out, int* zone_y_out, int* zone_z_out) {
  FieldReader in(file);
  read_actor_record(in, *this, zone_x_out, zone_y_out, zone_z_out);
  return in.whole;
}
