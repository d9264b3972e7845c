// One map cell: its terrain, the object built on it, an optional travel link
// and the twenty slots of what stands and lies on it; the land, function and
// destroy codes; clearing a cell for reuse.
#pragma once

#include <string>

#include "model/thing.h"

class ZONE;
struct PACKFILE;

// Land codes: every negative code blocks movement and line of sight.
const int land_solid = -3;
const int land_locked_door = -2;
const int land_closed_door = -1;
const int land_floor = 0;
const int land_open_door = 1;
const int land_link = 2;     // only here are the five link fields meaningful
const int land_device = 3;
const int land_unset = 998;  // not yet painted: painters write only unset cells

// What a cell's object does (`function`).
const int function_none = 0;
const int function_wielding_bot = 1;
const int function_apparel_bot = 2;
const int function_equipment_bot = 3;
const int function_hospital_bot = 4;
const int function_workshop_bot = 5;
const int function_quest_bot = 6;
const int function_terminal = 7;
const int function_workbench = 8;

// The five merchant bots sell; the quest bot, terminal and workbench do not.
inline bool is_merchant_function(int function) {
  return function >= function_wielding_bot && function <= function_workshop_bot;
}

// `destroy_type`: any value of 2 or more counts as minable.
const int destroy_none = 0;
const int destroy_breakable = 1;
const int destroy_minable = 2;

const int no_lock = -2;        // `key_id` of a door without a lock
const int model_ground = 130;  // the ground glyph

// The twenty handles of a cell: slot 0 the actor standing here, 1..19 the
// items lying here, packed from slot 1 with no gaps.
const int things_per_cell = 20;
const int slot_actor = 0;
const int first_ground_slot = 1;

class POSITION {
 public:
  int land = land_unset;
  int level = 1;
  bool liquid = false;
  std::string name = "DEFAULT";
  float walk_cost = 1.0f;
  float sight_factor = 1.0f;
  float damage = 0.0f;
  float fire_damage = 0.0f;
  float cold_damage = 0.0f;
  float poison_damage = 0.0f;
  float electrical_damage = 0.0f;
  int model = model_ground;
  int color = 0xffff;
  int link_zone_x = 0;
  int link_zone_y = 0;
  int link_zone_z = 0;
  int link_x = -1;
  int link_y = -1;
  int x = 0;  // set when the cell is placed; 0 until then
  int y = 0;
  int function = function_none;
  THING things[things_per_cell];
  POSITION* stock = nullptr;  // not owning: a merchant bot's wares cell
  int stock_kind = 0;
  int key_id = no_lock;
  int destroy_type = destroy_none;

  // Empties the cell for reuse: releases any actor on it, drops (does not
  // release) its items, restores the defaults except `x` and `y`, and sets
  // the three link zone fields to -1.
  void clear_pos();

  // Any of the five hazards is not 0.
  bool has_hazard() const;

  // Doors and painting (model/ground_and_doors.cpp, which also names the
  // door actions). door_action: 1 when the door changed, 0 otherwise.
  int door_action(ACTOR* actor, int action, int key, bool force);
  // Takes the terrain of `source`; keeps x, y, things and stock.
  void set_land(const POSITION& source, bool keep_model, bool copy_level);

  // NPC creation (worldgen/npcs.cpp): a new person or creature of `level`
  // (+ 2 per leader rank) in this cell's slot 0, which must be empty; the
  // cell owns it. race -1 decides by the zone, 0 human, 1 alien;
  // leader_rank 0 ordinary, 1 or 2 a leader.
  void spawn_general_mob(ZONE* zone, int level, int race, int leader_rank);

  // Reads one cell record into this cell (persist/zone_file.cpp): `zone`
  // (may be null) resolves the stock link, `attach` puts an actor found in
  // the record into slot 0 at this cell's x and y (else it is released).
  // False when the record is cut short or holds a value out of range.
  bool load_position(PACKFILE* file, bool attach, ZONE* zone);
};
