/*
 * Points generation's clock, load and save hooks at functions that work on the living sandbox's
 * map. The hooks are plain function pointers and carry no object, so they reach the sandbox
 * through `active`; for that reason one sandbox may live at a time. What a save stores under an
 * address, later peeks and loads of that address find again.
 */
#include "support/generation_fixtures.h"

#include <cstdlib>

#include "model/actor.h"
#include "model/item.h"
#include "worldgen/terrain.h"

namespace {
GenerationSandbox* active = nullptr;

// From the default start, calls return 1000, 1001, 1002 and so on, so no two reseeds share a
// value.
std::time_t counting_clock() { return active->next_clock++; }

int load_from_memory(ZONE& zone, int x, int y, int z, bool peek, bool) {
  const StoredZone* stored = active->file(x, y, z);
  // Counted before the missing-file check, so attempts on addresses without a file count too.
  if (peek) {
    active->peeks++;
  } else {
    active->full_loads++;
  }
  if (!stored) return load_missing;
  const int tag = stored->stub ? load_stub : load_complete;
  // A peek returns before anything is written to the zone; it reports the tag alone.
  if (peek) return tag;
  zone.zone_x = x;
  zone.zone_y = y;
  zone.zone_z = z;
  zone.zone_type = stored->zone_type;
  // Only stored cells are written; the others keep what the zone held before the load.
  for (const POSITION& cell : stored->cells) zone.pos[cell.x][cell.y].set_land(cell, false, false);
  if (active->loads_bring_things) {
    POSITION& cell = zone.pos[1][1];
    ACTOR* actor = new ACTOR;
    actor->zone = &zone;
    actor->x = actor->y = 1;
    cell.things[0].set_actor(actor);
    cell.things[1].set_item(new ITEM);
    cell.things[2].set_item(new ITEM);
  }
  return tag;
}

void save_to_memory(ZONE& zone, bool stub, bool keep_time) {
  active->saves.push_back({zone.zone_x, zone.zone_y, zone.zone_z, stub, keep_time});
  // A second save to an address replaces its stored zone, while `saves` keeps an entry for both.
  StoredZone& stored = active->files[ZoneAddress(zone.zone_x, zone.zone_y, zone.zone_z)];
  stored.stub = stub;
  stored.zone_type = zone.zone_type;
  stored.cells.clear();
  for (auto& column : zone.pos)
    for (const POSITION& cell : column) {
      if (cell.land == land_unset) continue;
      POSITION copy;
      copy.set_land(cell, false, true);
      // The load above finds the target cell by these two values, so they must be right in the
      // copy.
      copy.x = cell.x;
      copy.y = cell.y;
      stored.cells.push_back(copy);
    }
}
}  // namespace

GenerationSandbox::GenerationSandbox()
    : game_clock(generation_clock), game_load(generation_load_zone), game_save(generation_save_zone) {
  active = this;
  generation_clock = counting_clock;
  generation_load_zone = load_from_memory;
  generation_save_zone = save_to_memory;
}

GenerationSandbox::~GenerationSandbox() {
  generation_clock = game_clock;
  generation_load_zone = game_load;
  generation_save_zone = game_save;
  active = nullptr;
}

void GenerationSandbox::put_file(int x, int y, int z, bool stub, int zone_type) {
  StoredZone& stored = files[ZoneAddress(x, y, z)];
  stored.stub = stub;
  stored.zone_type = zone_type;
  stored.cells.clear();
}

const StoredZone* GenerationSandbox::file(int x, int y, int z) const {
  auto found = files.find(ZoneAddress(x, y, z));
  return found == files.end() ? nullptr : &found->second;
}

std::unique_ptr<ZONE> GenerationSandbox::generate(unsigned pre_seed, int flora, int biome, int x, int y,
                                                  int z, bool keep_files) {
  // The load counters and the clock are not reset here; they run on over several calls.
  if (!keep_files) {
    files.clear();
    saves.clear();
  }
  std::unique_ptr<ZONE> zone(new ZONE);
  zone->reset();
  // Seeding after the reset makes create_zone start at the first value of the sequence, whatever
  // was drawn before.
  srand(pre_seed);
  zone->create_zone(flora, biome, x, y, z, false);
  return zone;
}
