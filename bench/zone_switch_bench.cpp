// The zone switch: into a never-visited zone (its files removed before every
// switch, so generation, stubs and saves are all in it) and into a zone just
// visited (back and forth between two neighbours), on the surface, in a cave
// and in space, at zone levels near 1, 1,000 and 100,000; and, beside them,
// one save and one load of the zone entered, the packer's share of a switch.
// Each runs with our own packer (packer 0) and with the library's (packer 1),
// under a world key as the game has one.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdlib>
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
#include "persist/file_password.h"
#include "persist/safe_write.h"

namespace {

void start_library() {
  start_headless_library();
  option_music = false;
  set_file_password("q7;Zr2@x#Lm0v&Tp9!Kd4^Wb6*Hs1");
  use_private_gamedata("zone-switch-bench");
}


// Zone addresses by depth (0 surface, 1 cave, 2 space) and level (0: the
// start zone, level 1 or 2 below and above it; 1: level 1,000; 2: the
// farthest zone, level 99,998 on the surface and 100,000 below and above).
struct Address {
  int x, y, z;
};
Address address(int depth, int level) {
  const int z = depth == 0 ? 50000 : depth == 1 ? 49999 : 50001;
  const int step = depth == 0 ? 1000 : 998;
  if (level == 0) return {50000, 50000, z};
  if (level == 1) return {50000 + step, 50000, z};
  return {99999, 99999, z};
}

struct Live {
  ZONE* zone = new ZONE;
  explicit Live(const benchmark::State& state) {
    start_library();
    pack_with_library = state.range(2) == 1;
    player = new ACTOR;
    player->zone = zone;
  }
  ~Live() {
    pack_with_library = false;
    delete zone;
    delete player;  // never put into a cell here
    player = nullptr;
  }
};

void BM_SwitchIntoNewZone(benchmark::State& state) {
  Live live(state);
  const Address a = address(state.range(0), state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    forget_world();
    // The zone left is saved first: elsewhere, or the zone to enter would
    // be found on the disk.
    live.zone->zone_x = a.x == 99999 ? 2 : a.x + 1;
    state.ResumeTiming();
    live.zone->request_zone(player, a.x, a.y, a.z, false, false);
  }
  state.counters["level"] = live.zone->level;
}

void BM_SwitchIntoVisitedZone(benchmark::State& state) {
  Live live(state);
  forget_world();
  const Address a = address(state.range(0), state.range(1));
  const int other_x = a.x == 99999 ? 2 : a.x + 1;
  live.zone->request_zone(player, a.x, a.y, a.z, false, false);
  live.zone->request_zone(player, other_x, a.y, a.z, false, false);
  bool here = false;
  for (auto _ : state) {
    live.zone->request_zone(player, here ? other_x : a.x, a.y, a.z, false, false);
    here = !here;
  }
  state.counters["level"] = live.zone->level;
}

// One save and one load of the zone just entered: the packer's part of a switch.
void BM_SaveAndLoadTheEnteredZone(benchmark::State& state) {
  Live live(state);
  forget_world();
  const Address a = address(state.range(0), state.range(1));
  live.zone->request_zone(player, a.x, a.y, a.z, false, false);
  for (auto _ : state) {
    live.zone->save_zone(false, false);
    live.zone->reset();
    benchmark::DoNotOptimize(live.zone->load_zone(a.x, a.y, a.z, false, false));
  }
}

void depths_and_levels(benchmark::internal::Benchmark* b) {
  b->ArgNames({"depth", "level", "packer"});
  for (int depth = 0; depth < 3; depth++)
    for (int level = 0; level < 3; level++)
      for (int packer = 0; packer < 2; packer++) b->Args({depth, level, packer});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_SwitchIntoNewZone)->Apply(depths_and_levels);
BENCHMARK(BM_SwitchIntoVisitedZone)->Apply(depths_and_levels);
BENCHMARK(BM_SaveAndLoadTheEnteredZone)->Apply(depths_and_levels);

}  // namespace

BENCHMARK_MAIN();
