// Making one NPC at a starting, a middle and a far zone level, as the zone
// switch does for every native it brings back, and rolling one quest.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "model/actor.h"
#include "model/level_curve.h"
#include "model/position.h"
#include "model/world.h"
#include "model/zone.h"

namespace {

// The curve's running sums are filled on first use of a level; warm them so
// that the figures are those of play, not of the first call.
void warm_curve(int level) {
  lv_add(level + 8, 1.0f, 1, -0.5f);
  lv_add(level + 8, 1.0f, 1, -0.55f);
}

}  // namespace

static void BM_spawn_npc(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  warm_curve(level);
  ZONE* zone = new ZONE;
  zone->biome = biome_lava;
  POSITION& cell = zone->pos[40][25];
  srand(1);
  for (auto _ : state) {
    cell.spawn_general_mob(zone, level, -1, 0);
    benchmark::DoNotOptimize(cell.things[slot_actor].actor->hp);
    cell.clear_pos();  // releases the mob and its gear
  }
  delete zone;
}
BENCHMARK(BM_spawn_npc)->Arg(1)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The space layer's leader: two more levels per rank and a peace crystal.
static void BM_spawn_leader(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  warm_curve(level);
  ZONE* zone = new ZONE;
  POSITION& cell = zone->pos[40][25];
  srand(1);
  for (auto _ : state) {
    cell.spawn_general_mob(zone, level, -1, 2);
    benchmark::DoNotOptimize(cell.things[slot_actor].actor->hp);
    cell.clear_pos();
  }
  delete zone;
}
BENCHMARK(BM_spawn_leader)->Arg(1)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

static void BM_generate_quest(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  warm_curve(level + 2 + level);
  ZONE* zone = new ZONE;
  zone->zone_x = zone->zone_y = zone->zone_z = 50000;
  ACTOR* me = new ACTOR;
  me->zone = zone;
  player = me;
  srand(1);
  for (auto _ : state) {
    me->quest.generate_quest(level, 50000, 50000);
    benchmark::DoNotOptimize(me->quest.id);
  }
  player = nullptr;
  delete me;
  delete zone;
}
BENCHMARK(BM_generate_quest)->Arg(1)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
