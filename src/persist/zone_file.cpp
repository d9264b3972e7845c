#include "persist/zone_file.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sys/stat.h>

#include "model/actor.h"
#include "model/ground_and_doors.h"
#include "model/item.h"
#include "model/upcalls.h"
#include "model/world.h"
#include "model/zone.h"
#include "persist/file_password.h"
#include "persist/memory_file.h"
#include "persist/pack_decoder.h"
#include "persist/records.h"
#include "persist/safe_write.h"
#include "persist/set_aside.h"
#include "persist/slots.h"

namespace {

const int start_zone = 50000;
const int start_rating = 75;
const int no_stock_link = -1;
const int biome_last = biome_oil;
const int restock_slots_workshop = 17;
const int stamp_stub = -2000;

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

void write_bool(bool value, PACKFILE* file) { write_int(value ? 1 : 0, file); }

bool has_hazard(const POSITION& c) {
  return c.damage != 0.0f || c.fire_damage != 0.0f || c.cold_damage != 0.0f ||
         c.poison_damage != 0.0f || c.electrical_damage != 0.0f;
}

// The kind a shop asks the factory for, by its stock kind and the slot filled.
int stock_item_kind(int stock_kind, int slot) {
  static const int apparel[5] = {slot_head, slot_feet, slot_body, slot_hands, slot_legs};
  switch (stock_kind) {
    case function_wielding_bot: return slot_weapon;
    case function_apparel_bot: return apparel[rand() % 5];
    case function_equipment_bot: return -1;
    case function_hospital_bot: return 106;
    default:  // the workshop
      return slot <= 2 ? 109 : slot <= 6 ? 110 : slot <= 11 ? 108 : 107;
  }
}

ITEM* make_stock_item(int stock_kind, int slot, int level) {
  const int kind = stock_item_kind(stock_kind, slot);
  std::string prefix;  // the factory's prefix output; shops do not use it
  if (stock_kind == function_equipment_bot)
    return generate_item(level, kind, 0, true, true, true, false, prefix, true, true, true, true,
                         true, true, 0, false);
  return generate_item(level, kind, 0, false, true, false, false, prefix, false, false, false,
                       false, false, false, 0, false);
}

// A stale town's doors are closed, and locked again when they have a key.
void reset_door(POSITION& cell) {
  cell.door_action(player, door_close, cell.key_id, true);
  if (cell.key_id >= 0) cell.door_action(player, door_lock, cell.key_id, true);
}

// Releases what a cell holds and clears it: a cell read from a damaged file
// is undone so that the zone is left as it was given (cleared).
void undo_cell(POSITION& cell) {
  for (THING& t : cell.things) {
    delete t.item;
    t.item = nullptr;
  }
  cell.clear_pos();
}

// Step 1 of loading: the slot's rating of the zone, or its starting rating.
int load_rating(int x, int y, int z) {
  const std::string path = rating_file_name(Playing_Slot, x, y, z);
  PACKFILE* f = pack_fopen(path.c_str(), "rp");
  if (f) {
    FieldReader in(f);
    long rating = in.i();
    pack_fclose(f);
    if (in.whole) return static_cast<int>(rating < INT_MIN ? INT_MIN : rating > INT_MAX ? INT_MAX : rating);
  }
  if (exists(path)) set_aside_unreadable(path);
  if (x == start_zone && y == start_zone && z == start_zone) return start_rating;
  return rand() % 100 - 50;
}

// The header fields a load sets, kept to put back when the file is damaged.
struct Header {
  int zone_x, zone_y, zone_z, max_population, level, population, biome, zone_type;
  float last_visit;
  bool has_cave;
};

Header header_of(const ZONE& z) {
  return {z.zone_x,  z.zone_y, z.zone_z,    z.max_population, z.level,
          z.population, z.biome, z.zone_type, z.last_visit,     z.has_cave};
}

void put_header(ZONE& z, const Header& h) {
  z.zone_x = h.zone_x;
  z.zone_y = h.zone_y;
  z.zone_z = h.zone_z;
  z.max_population = h.max_population;
  z.level = h.level;
  z.population = h.population;
  z.biome = h.biome;
  z.zone_type = h.zone_type;
  z.last_visit = h.last_visit;
  z.has_cave = h.has_cave;
}

}  // namespace

std::string zone_file_name(int zone_x, int zone_y, int zone_z) {
  char name[64];
  std::snprintf(name, sizeof name, "gamedata/%05i%05i%05i.dat", zone_x, zone_y, zone_z);
  return name;
}

std::string rating_file_name(int slot, int zone_x, int zone_y, int zone_z) {
  char name[64];
  std::snprintf(name, sizeof name, "gamedata/p%iz%05i%05i%05i.dat", slot, zone_x, zone_y, zone_z);
  return name;
}

bool zone_is_stale(int zone_z, float last_visit, int age) {
  if (zone_z == 50001) return false;  // space keeps its actors
  return (static_cast<float>(age) - last_visit) * stale_per_frame >= 1.0f;
}

void write_position(const POSITION& c, PACKFILE* file) {
  write_int(c.land, file);
  write_int(c.level, file);
  write_bool(c.liquid, file);
  write_float(c.walk_cost, file);
  if (has_hazard(c)) {
    write_float(c.damage, file);
    write_float(c.fire_damage, file);
    write_float(c.cold_damage, file);
    write_float(c.poison_damage, file);
    write_float(c.electrical_damage, file);
  } else {
    write_float(-1.0f, file);
  }
  write_int(c.model, file);
  write_int(c.color, file);
  write_int(c.destroy_type, file);
  if (c.land == land_link) {
    write_int(c.link_zone_x, file);
    write_int(c.link_zone_y, file);
    write_int(c.link_zone_z, file);
    write_int(c.link_x, file);
    write_int(c.link_y, file);
  }
  write_float(c.sight_factor, file);
  write_int(c.function, file);
  write_string(c.name, file);
  write_int(c.stock_kind, file);
  write_int(c.key_id, file);
  if (c.stock) {
    write_int(c.stock->x, file);
    write_int(c.stock->y, file);
  } else {
    write_int(no_stock_link, file);
  }
  int run = 0;
  while (first_ground_slot + run < things_per_cell && c.things[first_ground_slot + run].item) ++run;
  write_int(1 + run, file);
  for (int k = 0; k < run; ++k) c.things[first_ground_slot + k].item->save_item(file);
  const ACTOR* a = c.things[slot_actor].actor;
  if (a && !c.things[slot_actor].item && a != player) {
    write_int(1, file);
    a->save_actor(file);
  } else {
    write_int(0, file);
  }
}

void read_position_record(FieldReader& in, POSITION& c, bool attach, ZONE* zone) {
  c.land = in.i();
  c.level = level_from_file(in.i());
  c.liquid = in.b();
  c.walk_cost = in.f();
  // One value of -1 or below stands for five hazards of 0: the cell keeps its own.
  const float first = in.f();
  if (first > -1.0f) {
    c.damage = first;
    c.fire_damage = in.f();
    c.cold_damage = in.f();
    c.poison_damage = in.f();
    c.electrical_damage = in.f();
  }
  c.model = in.i();
  c.color = in.i();
  c.destroy_type = in.i();
  if (c.land == land_link) {
    c.link_zone_x = in.i();
    c.link_zone_y = in.i();
    c.link_zone_z = in.i();
    c.link_x = in.i();
    c.link_y = in.i();
  }
  c.sight_factor = in.f();
  c.function = in.i();
  c.name = in.s();
  c.stock_kind = in.i();
  c.key_id = in.i();
  const long stock_x = in.i();
  if (stock_x != no_stock_link) {
    const long stock_y = in.i();
    if (!cell_in_range(stock_x, stock_y)) {
      in.reject();
    } else if (zone) {
      c.stock = &zone->pos[stock_x][stock_y];
    }
  }
  const long n = in.i();
  if (n < 1 || n > things_per_cell) in.reject();
  if (!in.whole) return;
  for (int k = first_ground_slot; k < n && in.whole; ++k) {
    ITEM* item = new ITEM;
    c.things[k].set_item(item);
    read_item_record(in, *item);
  }
  if (!in.whole || in.i() == 0 || !in.whole) return;
  ACTOR* a = new ACTOR;
  read_actor_record(in, *a, nullptr, nullptr, nullptr);
  if (!attach || !in.whole) {
    delete a;
    return;
  }
  // Standing here, it is here, whatever its record says: one cell names it.
  c.things[slot_actor].set_actor(a);
  a->zone = player ? player->zone : nullptr;
  a->x = c.x;
  a->y = c.y;
  // A group member of another save slot is an ordinary actor in this one.
  if (a->home_zone_x != -1 && a->attitude != attitude_group_follow(Playing_Slot) &&
      a->attitude != attitude_group_stand(Playing_Slot)) {
    a->home_zone_x = -1;
    a->home_zone_y = -1;
    a->home_zone_z = -1;
    a->attitude = attitude_reset;
  }
}

bool POSITION::load_position(PACKFILE* file, bool attach, ZONE* zone) {
  FieldReader in(file);
  read_position_record(in, *this, attach, zone);
  return in.whole;
}

void restock_cell(POSITION& cell, int level) {
  if (cell.stock_kind == 0) return;
  // Only a damaged file gives a level below 1; the item rolls divide by it.
  if (level < 1) level = 1;
  const int n = rand() % 7 + 8;
  if (cell.stock_kind < function_wielding_bot || cell.stock_kind > function_workshop_bot) return;
  const int last = cell.stock_kind == function_workshop_bot ? restock_slots_workshop : n - 1;
  for (int slot = first_ground_slot; slot <= last; ++slot) {
    ITEM* item = make_stock_item(cell.stock_kind, slot, level);
    item->x = cell.x;
    item->y = cell.y;
    delete cell.things[slot].item;
    cell.things[slot].set_item(item);
  }
}

void ZONE::save_zone(bool stub, bool keep_time) {
  if (!stub) {
    safe_write(rating_file_name(Playing_Slot, zone_x, zone_y, zone_z), [this](PACKFILE* f) {
      write_int(faction_rating, f);
      return true;
    });
  }
  const int stamp = keep_time ? static_cast<int>(last_visit)
                    : stub    ? stamp_stub
                              : (player ? player->age_ticks : 0);
  safe_write(zone_file_name(zone_x, zone_y, zone_z), [this, stub, stamp](PACKFILE* f) {
    write_string(stub ? tag_stub : tag_complete, f);
    write_int(max_population, f);
    write_int(level, f);
    write_int(population, f);
    write_int(stamp, f);
    write_int(biome, f);
    write_int(zone_type, f);
    for (int x = 0; x < zone_width; ++x)
      for (int y = 0; y < zone_height; ++y) write_position(pos[x][y], f);
    return true;
  });
}

int ZONE::load_zone(int x, int y, int z, bool peek, bool skip_rating) {
  if (!skip_rating) faction_rating = load_rating(x, y, z);
  const std::string path = zone_file_name(x, y, z);
  // The thousands of fields are taken from memory: the file unpacked whole
  // by our reader when it can, else by the library's after the tag.
  std::string plain;
  const bool in_memory = !peek && !pack_with_library && read_packed_file(path, file_password(), plain);
  PACKFILE* f = in_memory ? open_memory_reader(plain) : pack_fopen(path.c_str(), "rp");
  if (!f && in_memory) throw std::bad_alloc();
  if (!f) {
    // Not a packfile, or not this world's: as good as missing, but kept.
    if (exists(path)) set_aside_unreadable(path);
    return load_missing;
  }
  FieldReader in(f);
  const std::string tag = in.s();
  if (peek || !in.whole) {
    pack_fclose(f);
    if (!in.whole) {
      set_aside_unreadable(path);
      return load_missing;
    }
    return tag == tag_stub ? load_stub : load_complete;
  }
  if (!in_memory) {
    f = read_rest_into_memory(f, plain);
    in.file = f;
  }

  const Header before = header_of(*this);
  zone_x = x;
  zone_y = y;
  zone_z = z;
  const long most = in.i();
  // No zone is below level 1 (the start zone's): the people and wares made
  // for it on a zone switch take their level from it, and the item rolls
  // divide by it.
  level = std::max(1, level_from_file(in.i()));
  const long count = in.i();
  last_visit = static_cast<float>(in.i());
  if (faction_rating < -100) faction_rating = -100;
  if (faction_rating > 100) faction_rating = 100;
  const long biome_read = in.i();
  zone_type = in.i();
  // Counts the zone switch spawns by (killing may take them below 0), and
  // the biome that generation picks its tables by when it completes a stub.
  if (most > zone_cells || count > zone_cells || most < INT_MIN || count < INT_MIN ||
      biome_read < 0 || biome_read > biome_last)
    in.reject();
  max_population = static_cast<int>(most);
  population = static_cast<int>(count);
  biome = static_cast<int>(biome_read);

  const bool stale = zone_is_stale(z, last_visit, player ? player->age_ticks : 0);
  int cells_read = 0;
  for (int cx = 0; cx < zone_width && in.whole; ++cx)
    for (int cy = 0; cy < zone_height && in.whole; ++cy) {
      POSITION& cell = pos[cx][cy];
      cell.x = cx;
      cell.y = cy;
      ++cells_read;
      read_position_record(in, cell, !stale, this);
      if (!in.whole) break;
      if (stale) {
        restock_cell(cell, cell.level);
        if (zone_type == zone_town && cell.model == model_door) reset_door(cell);
      }
      if (cell.model == model_cave_entrance && cell.land == land_link) has_cave = true;
    }
  pack_fclose(f);

  if (!in.whole) {
    for (int k = 0; k < cells_read; ++k) undo_cell(pos[k / zone_height][k % zone_height]);
    put_header(*this, before);
    set_aside_unreadable(path);
    return load_missing;
  }
  return tag == tag_stub ? load_stub : load_complete;
}
