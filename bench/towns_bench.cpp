// Towns on the game's own zone files, in a scratch folder: generating a town
// zone with the five stubs of its neighbour pass (all five missing, or all
// five already stubs) and the rewrite of the town before it; completing a
// town from a stub; the same town without any file; and the whole switch into a new town, its natives (20
// to 69 of them) and saves included.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

#include "media/platform.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/actor.h"
#include "bench_support.h"
#include "model/world.h"
#include "model/zone.h"
#include "persist/slots.h"
#include "worldgen/terrain.h"

namespace {

const int town_x = 50010, town_y = 50020, surface = 50000;
const int previous_x = 50003, previous_y = 50003;


// A pre-seed whose attribute draws make (town_x, town_y) a town.
unsigned town_seed(unsigned from) {
  for (unsigned seed = from;; seed++) {
    srand(seed);
    rand();
    rand();
    if (rand() % 5 == 0) return seed;
  }
}

// A complete town at the previous address, for the waypoint rewrite.
void write_previous_town() {
  std::unique_ptr<ZONE> zone(new ZONE);
  zone->reset();
  srand(town_seed(1));
  zone->create_zone(1, 0, previous_x, previous_y, surface, false);
  zone->save_zone(false, false);
}

// Its five neighbours as stubs, as if generated neighbours had written them.
void write_neighbour_stubs_around_town() {
  const int around[5][3] = {{town_x - 1, town_y, surface},
                            {town_x, town_y - 1, surface},
                            {town_x + 1, town_y, surface},
                            {town_x, town_y + 1, surface},
                            {town_x, town_y, surface - 1}};
  for (const auto& a : around) {
    std::unique_ptr<ZONE> stub(new ZONE);
    stub->zone_x = a[0];
    stub->zone_y = a[1];
    stub->zone_z = a[2];
    stub->save_zone(true, false);
  }
}

void BM_GenerateTownWithItsStubs(benchmark::State& state) {
  const bool stubs_there = state.range(0) != 0;
  std::unique_ptr<ZONE> zone(new ZONE);
  unsigned seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    forget_world();
    write_previous_town();
    if (stubs_there) write_neighbour_stubs_around_town();
    last_town_zone_x = previous_x;
    last_town_zone_y = previous_y;
    zone->reset();
    seed = town_seed(seed + 1);
    srand(seed);
    state.ResumeTiming();
    zone->create_zone(seed % 4, seed % 5, town_x, town_y, surface, false);
    benchmark::DoNotOptimize(zone->pos[40][25].land);
  }
  state.SetLabel(zone->zone_type == zone_town ? "town" : "NOT A TOWN");
}
BENCHMARK(BM_GenerateTownWithItsStubs)->ArgName("stubs_there")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Keep mode: the town's file is a stub holding a west border with a road.
void BM_CompleteTownFromAStub(benchmark::State& state) {
  std::unique_ptr<ZONE> zone(new ZONE);
  unsigned seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    forget_world();
    {
      std::unique_ptr<ZONE> stub(new ZONE);
      stub->zone_x = town_x;
      stub->zone_y = town_y;
      stub->zone_z = surface;
      for (int y = 0; y < zone_height; y++) {
        POSITION& c = stub->pos[0][y];
        c.land = land_floor;
        c.model = y >= 20 && y < 25 ? 141 : model_ground;
        c.name = y >= 20 && y < 25 ? "Gravel" : "Grass";
      }
      stub->save_zone(true, false);
    }
    zone->reset();
    zone->load_zone(town_x, town_y, surface, false, true);
    seed = town_seed(seed + 1);
    srand(seed);
    state.ResumeTiming();
    zone->create_zone(seed % 4, zone->biome, town_x, town_y, surface, true);
    benchmark::DoNotOptimize(zone->pos[40][25].land);
  }
  state.SetLabel(zone->zone_type == zone_town ? "town" : "NOT A TOWN");
}
BENCHMARK(BM_CompleteTownFromAStub)->Unit(benchmark::kMicrosecond);

// The same town with every zone-file call of generation left out (every
// neighbour missing, nothing written): what the files cost is the difference.
void BM_GenerateTownWithoutFiles(benchmark::State& state) {
  auto game_load = generation_load_zone;
  auto game_save = generation_save_zone;
  generation_load_zone = [](ZONE&, int, int, int, bool, bool) { return load_missing; };
  generation_save_zone = [](ZONE&, bool, bool) {};
  std::unique_ptr<ZONE> zone(new ZONE);
  unsigned seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    zone->reset();
    seed = town_seed(seed + 1);
    srand(seed);
    state.ResumeTiming();
    zone->create_zone(seed % 4, seed % 5, town_x, town_y, surface, false);
    benchmark::DoNotOptimize(zone->pos[40][25].land);
  }
  generation_load_zone = game_load;
  generation_save_zone = game_save;
  state.SetLabel(zone->zone_type == zone_town ? "town" : "NOT A TOWN");
}
BENCHMARK(BM_GenerateTownWithoutFiles)->Unit(benchmark::kMicrosecond);

// The whole switch into a zone never visited that turns out a town: the
// zone left saved, the town generated with its stubs, its natives spawned,
// the town saved. The pre-seed is found once, outside the timing.
void BM_SwitchIntoNewTown(benchmark::State& state) {
  ZONE* live = new ZONE;
  player = new ACTOR;
  player->zone = live;
  unsigned seed = 0;
  for (unsigned s = 1; s < 500 && !seed; s++) {
    forget_world();
    srand(s);
    live->request_zone(player, town_x, town_y, surface, true, false);
    if (live->zone_type == zone_town) seed = s;
  }
  int natives = 0;
  for (auto _ : state) {
    state.PauseTiming();
    forget_world();
    srand(seed);
    state.ResumeTiming();
    live->request_zone(player, town_x, town_y, surface, true, false);
    state.PauseTiming();
    natives = 0;
    for (auto& column : live->pos)
      for (POSITION& c : column) natives += c.things[0].actor != nullptr;
    state.ResumeTiming();
  }
  state.counters["natives"] = natives;
  state.SetLabel(live->zone_type == zone_town ? "town" : "NOT A TOWN");
  delete live;
  delete player;
  player = nullptr;
}
BENCHMARK(BM_SwitchIntoNewTown)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  start_headless_library();
  option_music = false;
  use_private_gamedata("towns-bench");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
