// Frame times over the soak's script: the real main loop headless, random
// keys and clicks, a zone switch every 100 frames among the patch around the
// start. One iteration plays 20,000 frames; the counters are the pass
// times' median, 99th percentile and worst in microseconds, and the same of
// the zone switches in milliseconds (outside the passes' figures).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_support.h"
#include "soak/soak_script.h"

namespace {

const long soak_frames = 20000;
const long switch_every = 100;

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * (v.size() - 1))];
}

void BM_SoakFrameTimes(benchmark::State& state) {
  start_headless_library();
  use_private_gamedata("soak-bench");
  if (!create_back_buffer()) {
    state.SkipWithError("no back buffer");
    return;
  }
  std::vector<double> pass_us, switch_ms;
  for (auto _ : state) {
    forget_world();
    srand(2871);
    begin_soak_play();
    const std::vector<int> keys = soak_keys();
    unsigned int count = 0;
    for (long f = 0; f < soak_frames; ++f) {
      script_soak_input(keys, count);
      const auto t0 = std::chrono::steady_clock::now();
      soak_pass();
      const auto t1 = std::chrono::steady_clock::now();
      pass_us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      if ((f + 1) % switch_every == 0) {
        const auto s0 = std::chrono::steady_clock::now();
        soak_switch_zone();
        const auto s1 = std::chrono::steady_clock::now();
        switch_ms.push_back(std::chrono::duration<double, std::milli>(s1 - s0).count());
      }
    }
    // The zone and the player stay: the next iteration's world is new, and
    // a benchmark process ends after its runs.
  }
  state.counters["frame_median_us"] = percentile(pass_us, 0.5);
  state.counters["frame_p99_us"] = percentile(pass_us, 0.99);
  state.counters["frame_worst_us"] = percentile(pass_us, 1.0);
  state.counters["switch_median_ms"] = percentile(switch_ms, 0.5);
  state.counters["switch_p99_ms"] = percentile(switch_ms, 0.99);
  state.counters["switch_worst_ms"] = percentile(switch_ms, 1.0);
}
BENCHMARK(BM_SoakFrameTimes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
