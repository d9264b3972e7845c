// show_map: the map of the nine zones around the locator, drawn into the back
// buffer's map cache. The player's own zone comes from memory, every other
// block is a whole zone file loaded into a temporary zone and released. Cases:
// the eight neighbours of the player's zone generated and saved (eight loads),
// the same with the player three zones away (nine loads), and a world with no
// files beside the player's zone (eight loads that find nothing).
// The counter `complete` says how many of the blocks' zones were read whole.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "bench_support.h"
#include "media/platform.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/world.h"
#include "model/zone.h"
#include "statusbar/locator_quest.h"

namespace {

const int centre = 50000;

void start_library() {
  start_headless_library();
  if (!buffer) buffer = create_bitmap(BUFFER_W, BUFFER_H);
  option_music = false;
  option_sndfx = false;
  use_private_gamedata("locator-map-bench");
}


// The player in the live zone; the world around (centre, centre) on the
// surface generated and saved by walking through it, or not at all.
struct World {
  ZONE* zone = new ZONE;
  World(bool generated, int player_x) {
    start_library();
    player = new ACTOR;
    player->zone = zone;
    forget_world();
    if (generated)
      for (int i = -1; i <= 1; i++)
        for (int j = -1; j <= 1; j++) zone->request_zone(player, centre + i, centre + j, centre, false, false);
    zone->request_zone(player, player_x, centre, centre, false, false);
  }
  ~World() {
    delete zone;
    delete player;  // never put into a cell here
    player = nullptr;
  }

  // How many of the nine zones around (centre, centre) are read whole.
  int complete_blocks() const {
    int n = 0;
    for (int i = -1; i <= 1; i++)
      for (int j = -1; j <= 1; j++) {
        const int x = centre + i, y = centre + j;
        if (x == zone->zone_x && y == zone->zone_y && centre == zone->zone_z) {
          n++;
          continue;
        }
        std::unique_ptr<ZONE> probe(new ZONE);
        if (probe->load_zone(x, y, centre, false, true) == load_complete) n++;
      }
    return n;
  }
};

void run(benchmark::State& state, World& world) {
  for (auto _ : state) show_map(centre, centre, centre, 40, 25);
  state.counters["complete"] = world.complete_blocks();
}

void BM_ShowMapAmongSavedNeighbours(benchmark::State& state) {
  World world(true, centre);
  run(state, world);
}

void BM_ShowMapFromThreeZonesAway(benchmark::State& state) {
  World world(true, centre + 3);
  run(state, world);
}

void BM_ShowMapWithNoFiles(benchmark::State& state) {
  World world(false, centre);
  forget_world();
  run(state, world);
}

BENCHMARK(BM_ShowMapAmongSavedNeighbours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowMapFromThreeZonesAway)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowMapWithNoFiles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
