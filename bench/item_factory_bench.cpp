// Making items at a starting, a middle and a far level: random loot (any kind,
// as terrain and NPC gear ask for it) and one device with its 31 rolls.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

#include "model/item.h"
#include "model/level_curve.h"
#include "model/upcalls.h"
#include "worldgen/item_factory.h"

namespace {

// The curve's running sums are filled on first use of a level; warm them so
// that the figures are those of play, not of the first call.
void warm_curve(int level) { lv_add(level, 1.0f, 1, -0.5f); }

ITEM* make(int level, int kind) {
  return generate_item(level, kind, type_random, false, false, false, false, s_pre_name[0], false, false, false,
                       false, false, false, 0, false);
}

}  // namespace

static void BM_random_item(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  warm_curve(level);
  srand(1);
  for (auto _ : state) {
    ITEM* item = make(level, kind_random);
    benchmark::DoNotOptimize(item->name.data());
    delete item;
  }
}
BENCHMARK(BM_random_item)->Arg(1)->Arg(1000)->Arg(100000);

static void BM_device(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  warm_curve(level);
  srand(1);
  for (auto _ : state) {
    ITEM* item = make(level, kind_device);
    benchmark::DoNotOptimize(item->name.data());
    delete item;
  }
}
BENCHMARK(BM_device)->Arg(1)->Arg(1000)->Arg(100000);

// A restock's worth of wares: five stock cells of 8 to 14 items each, random
// kinds standing in for the shops' own.
static void BM_restock_town(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  warm_curve(level);
  srand(1);
  for (auto _ : state) {
    for (int cell = 0; cell < 5; cell++) {
      const int n = rand() % 7 + 8;
      for (int i = 0; i < n; i++) delete make(level, kind_random);
    }
  }
}
BENCHMARK(BM_restock_town)->Arg(1)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
