// Generating one zone (terrain, caves, space, loot, towns and the neighbour
// pass) on the surface, in a cave and in space, near zone levels 1, 1,000 and
// 100,000. The zone-file calls go to the game's own files in a scratch folder
// without gamedata/: every stub is formatted and packed, none is kept.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "media/platform.h"
#include "media/resources.h"
#include "model/zone.h"
#include "worldgen/terrain.h"

namespace {

struct Place {
  int x, y, z, flora;
};

// [kind][level]: the surface has no zone of level 100,000 (its far corner is
// 99,998), caves and space none of level 1 (they start at 2).
const Place places[3][3] = {
    {{50000, 50000, 50000, 1}, {51000, 50000, 50000, 1}, {99999, 99999, 50000, 1}},
    {{50000, 50000, 49999, 4}, {50000, 50000, 49500, 4}, {50000, 50000, 0, 4}},
    {{50000, 50000, 50001, 0}, {50998, 50000, 50001, 0}, {99999, 99999, 50001, 0}},
};
const char* kind_names[3] = {"surface", "cave", "space"};

std::time_t clock_value = 1;
std::time_t counting_clock() { return clock_value++; }

void BM_create_zone(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const Place& p = places[kind][state.range(1)];
  generation_clock = counting_clock;
  std::unique_ptr<ZONE> zone(new ZONE);
  unsigned seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    zone->reset();
    srand(seed++);
    state.ResumeTiming();
    zone->create_zone(p.flora, seed % 5, p.x, p.y, p.z, false);
    benchmark::DoNotOptimize(zone->pos[40][25].land);
  }
  state.counters["level"] = zone->level;
  state.SetLabel(kind_names[kind]);
}
BENCHMARK(BM_create_zone)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->ArgNames({"kind", "level_step"})
    ->Unit(benchmark::kMicrosecond);

// What each random Cave Exit costs besides its cells: a temporary zone
// made and released (about 1.2 per cave zone).
void BM_temporary_zone(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<ZONE> zone(new ZONE);
    benchmark::DoNotOptimize(zone->pos[40][25].land);
  }
}
BENCHMARK(BM_temporary_zone)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  use_8bit_text();
  install_allegro(SYSTEM_NONE, &errno, atexit);
  set_color_depth(16);
  screen = create_bitmap(640, 480);
  make_colours();
  // Whatever generation writes lands in a scratch folder.
  char dir[] = "/tmp/terrain-bench-XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::system((std::string("rm -rf '") + dir + "'").c_str());
  return 0;
}
