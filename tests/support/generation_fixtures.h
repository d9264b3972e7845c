// Zone generation in memory: a counting clock in place of the time of day and
// zone files held in memory in place of gamedata/, so that tests generate many
// zones with distinct seeds quickly and see what generation wrote into the
// zones around the one it made.
#pragma once

#include <ctime>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "model/zone.h"

// What a zone file holds for these tests: its tag, the header fields
// generation reads, and its set cells' terrain (with their x and y).
struct StoredZone {
  bool stub = true;
  int zone_type = zone_normal;
  std::vector<POSITION> cells;
};

// One save generation made.
struct StubSave {
  int x, y, z;
  bool stub, keep_time;
};

using ZoneAddress = std::tuple<int, int, int>;

// While it lives, generation's clock and zone-file calls go to this object;
// the destructor puts the game's own back.
class GenerationSandbox {
 public:
  GenerationSandbox();
  ~GenerationSandbox();
  GenerationSandbox(const GenerationSandbox&) = delete;
  GenerationSandbox& operator=(const GenerationSandbox&) = delete;

  std::map<ZoneAddress, StoredZone> files;
  std::vector<StubSave> saves;
  int full_loads = 0;
  int peeks = 0;
  std::time_t next_clock = 1000;  // each reseed takes this and counts it up
  // Every full load also hands back an actor and two items on cell (1, 1),
  // as a damaged or hand-edited stub might, to show they are released.
  bool loads_bring_things = false;

  // Puts a file of this tag and zone type at (x, y, z), with no set cells.
  void put_file(int x, int y, int z, bool stub, int zone_type = zone_normal);
  const StoredZone* file(int x, int y, int z) const;

  // srand(pre_seed), then a fresh heap zone (as the zone switch leaves it)
  // generated at (x, y, z); the zone files and saves of earlier calls are
  // forgotten first unless `keep_files`.
  std::unique_ptr<ZONE> generate(unsigned pre_seed, int flora, int biome, int x, int y, int z,
                                 bool keep_files = false);

 private:
  std::time_t (*game_clock)();
  int (*game_load)(ZONE&, int, int, int, bool, bool);
  void (*game_save)(ZONE&, bool, bool);
};
