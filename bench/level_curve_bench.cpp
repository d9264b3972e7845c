// The level curve at low, middle and far zone levels, and the stat split of
// one NPC's points there (lv_add(L, 40.0, ..., -0.55) points, as NPC creation
// hands them out).
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "model/level_curve.h"

static void BM_lv_add(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  lv_add(level, 8.0f, 1, -0.5f);  // the running sums are remembered after the first call
  for (auto _ : state) {
    benchmark::DoNotOptimize(lv_add(level, 8.0f, 30, -0.5f));
  }
}
BENCHMARK(BM_lv_add)->Arg(1)->Arg(1000)->Arg(100000);

// The first call at a level nobody asked for yet, with a power of its own so
// that the running sums start empty: the one-off cost of filling them.
static void BM_lv_add_first_call(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  float power = -0.3f;
  for (auto _ : state) {
    power -= 1.0e-6f;  // a fresh power every time
    benchmark::DoNotOptimize(lv_add(level, 1.0f, 1, power));
  }
}
BENCHMARK(BM_lv_add_first_call)->Arg(1000)->Arg(100000)->Iterations(20)->Unit(benchmark::kMillisecond);

// Every level from 1 up to the argument asked in rising order, as a player
// descending level by level asks them, with a fresh power: the memo grows by
// one level per call.
static void BM_lv_add_rising_levels(benchmark::State& state) {
  const int top = static_cast<int>(state.range(0));
  float power = -0.7f;
  for (auto _ : state) {
    power -= 1.0e-6f;
    for (int level = 1; level <= top; ++level) benchmark::DoNotOptimize(lv_add(level, 1.0f, 1, power));
  }
}
BENCHMARK(BM_lv_add_rising_levels)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

static void BM_distribute_npc_points(benchmark::State& state) {
  const int zone_level = static_cast<int>(state.range(0));
  const float points = lv_add(zone_level, 40.0f, 1, -0.55f);
  state.counters["points"] = points;
  srand(1);
  float a, b, c, d;
  for (auto _ : state) {
    distribute(points, &a, &b, &c, &d);
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_distribute_npc_points)->Arg(1)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
