#include "model/ground_and_doors.h"

#include <cstdio>
#include <string>

#include "model/actor.h"
#include "model/item.h"
#include "model/messages.h"
#include "model/position.h"
#include "model/zone.h"
#include "model/world.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/positional_sound.h"

namespace {

// Refuse aloud (to the player) whatever the cell is.
const int any_land = 999;

// What each door action needs, what it makes of the cell, and what the
// player hears when it is refused. Colours are 5-6-5 components, packed when
// used (the packing is only known once the graphics mode is set).
struct DoorRule {
  int action;
  int needs_land;          // the door's state before
  bool needs_clear_doorway;  // nobody standing and nothing lying in it
  bool needs_key;          // the key offered must be the door's own
  int becomes_land;
  bool takes_key;          // the door's key number becomes the key offered
  const char* name;
  bool id_always;          // the key number follows even without a lock
  bool recolours;
  int r, g, b;
  bool sounds;
  const char* refusal;     // for the player only; null: refused silently
  int refusal_land;        // the refusal is spoken only on this land (or any_land)
};

const DoorRule door_rules[] = {
    {door_open, land_closed_door, false, false, land_open_door, false, "Open Door", false,
     true, 3, 7, 3, true, "THE DOOR IS LOCKED", land_locked_door},
    {door_close, land_open_door, true, false, land_closed_door, false, "Closed Door", false,
     true, 17, 20, 2, true, "THE DOOR IS BLOCKED", any_land},
    {door_lock, land_closed_door, false, true, land_locked_door, true, "Locked Door", true,
     false, 0, 0, 0, false, nullptr, any_land},
    {door_unlock, land_locked_door, false, true, land_closed_door, false, "Closed Door", true,
     false, 0, 0, 0, false, nullptr, any_land},
};

const int refusal_colour = 0xffff;

const DoorRule* door_rule(int action) {
  for (const DoorRule& rule : door_rules)
    if (rule.action == action) return &rule;
  return nullptr;
}

// "Open Door", "Open Door ID42", "Locked Door ID7": the number in decimal
// with no blank before it.
std::string door_name(const char* base, int key_id, bool id_always) {
  std::string name = base;
  if (id_always || key_id >= 0) {
    char number[16];
    std::snprintf(number, sizeof number, "%i", key_id);
    name += " ID";
    name += number;
  }
  return name;
}

// Frees the place a worn item held: of a pair, the first flag that is set.
void free_worn_place(ACTOR* actor, int slot_letter) {
  int first = first_worn_flag(slot_letter);
  int count = worn_flag_count(slot_letter);
  for (int f = first; f < first + count; f++) {
    if (actor->worn[f]) {
      actor->worn[f] = false;
      return;
    }
  }
}

}  // namespace

void take_off(ACTOR* actor, ITEM* item) {
  if (item->active) {
    if (item->slot_letter == slot_device) {
      if (actor == player) player_devices_active--;
    } else {
      free_worn_place(actor, item->slot_letter);
    }
  }
  item->active = false;
}

int ACTOR::drop_item(int slot) {
  if (slot < inv_backpack || slot >= inv_backpack + inv_backpack_count) return 0;
  ITEM* item = inventory[slot];
  if (!item) return 0;

  POSITION* cell = cell_of(this);
  if (!cell) return -1;
  int ground = -1;
  for (int k = first_ground_slot; k < things_per_cell; k++) {
    if (!cell->things[k].f_exists()) {
      ground = k;
      break;
    }
  }
  if (ground < 0) return -1;

  take_off(this, item);
  cell->things[ground].set_item(item);
  item->x = x;
  item->y = y;
  inventory[slot] = nullptr;
  return 1;
}

int first_free_backpack_slot(const ACTOR* actor) {
  for (int s = inv_backpack; s < inv_backpack + inv_backpack_count; s++)
    if (!actor->inventory[s]) return s;
  return -1;
}

int ACTOR::get_item(POSITION* cell, int k) {
  if (!cell || k < first_ground_slot || k >= things_per_cell) return 0;
  ITEM* item = cell->things[k].item;
  if (!item) return 0;

  int free_slot = first_free_backpack_slot(this);
  if (free_slot < 0) return -1;

  inventory[free_slot] = item;
  for (int j = k; j < things_per_cell - 1; j++) {
    ITEM* next = cell->things[j + 1].item;
    if (next) cell->things[j].set_item(next);
    else cell->things[j].set_nothing();
  }
  cell->things[things_per_cell - 1].set_nothing();
  return 1;
}

int POSITION::door_action(ACTOR* actor, int action, int key, bool force) {
  const DoorRule* rule = door_rule(action);
  if (!rule) return 0;

  if (!force) {
    bool allowed = land == rule->needs_land;
    if (rule->needs_clear_doorway)
      allowed = allowed && !things[slot_actor].f_exists() && !things[first_ground_slot].f_exists();
    if (rule->needs_key) allowed = allowed && key_id == key;
    if (!allowed) {
      if (rule->refusal && actor == player &&
          (rule->refusal_land == any_land || land == rule->refusal_land))
        add_message(rule->refusal, refusal_colour);
      return 0;
    }
  }

  land = rule->becomes_land;
  if (rule->takes_key) key_id = key;
  name = door_name(rule->name, key_id, rule->id_always);
  if (rule->recolours) color = colour565(rule->r, rule->g, rule->b);
  if (rule->sounds) play_positional(snd_step, x, y, BAND_DOOR);
  return 1;
}

void POSITION::set_land(const POSITION& source, bool keep_model, bool copy_level) {
  land = source.land;
  destroy_type = source.destroy_type;
  color = source.color;
  damage = source.damage;
  fire_damage = source.fire_damage;
  cold_damage = source.cold_damage;
  poison_damage = source.poison_damage;
  electrical_damage = source.electrical_damage;
  function = source.function;
  key_id = source.key_id;
  stock_kind = source.stock_kind;
  if (copy_level) level = source.level;
  liquid = source.liquid;
  walk_cost = source.walk_cost;
  link_zone_x = source.link_zone_x;
  link_zone_y = source.link_zone_y;
  link_zone_z = source.link_zone_z;
  link_x = source.link_x;
  link_y = source.link_y;
  sight_factor = source.sight_factor;
  name = source.name;
  if (!keep_model) model = source.model;
}
