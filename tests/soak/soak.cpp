// The soak: plays the real main loop headless (no system driver, memory
// bitmaps) for many scripted frames, the frame counter written once a pass,
// random keys held in key[] and random clicks in mouse_*, with a zone switch
// every few frames among a small patch of the world (so that zones are both
// generated and read back). Built normally it also checks that the resident
// set stays flat over the zone switches; under the sanitizers any report
// ends the process. Reports the frame-time percentiles of the passes.
//
//   soak [frames] [switch every N frames] [seed]
//
// Exit code 0 when the run ends and the resident set of the second half of
// the switches grew by at most 5 % (checked once there are 200 switches, and
// not under AddressSanitizer, whose quarantine holds on to freed memory).
#include <allegro.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "media/resources.h"
#include "persist/slots.h"
#include "support/headless.h"
#include "soak/soak_script.h"
#include "support/playfield_fixtures.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
const bool under_address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const bool under_address_sanitizer = true;
#else
const bool under_address_sanitizer = false;
#endif
#else
const bool under_address_sanitizer = false;
#endif

long resident_kb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void on_alarm(int) {
  static const char text[] = "soak: a pass has not returned in 30 seconds\n";
  if (write(2, text, sizeof text - 1) < 0) {}
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::atol(argv[1]) : 100000;
  const long switch_every = argc > 2 ? std::max(1L, std::atol(argv[2])) : 100;
  const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atol(argv[3])) : 2871;

  start_headless_allegro();
  if (!datafile_loaded()) {
    std::fprintf(stderr, "soak: the datafile did not load\n");
    return 2;
  }
  char dir[] = "/tmp/game2871-soak-XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) return 2;
  mkdir("gamedata", 0755);
  if (!create_back_buffer()) return 2;
  reset_playfield_state();
  srand(seed);
  begin_soak_play();
  std::signal(SIGALRM, on_alarm);

  const std::vector<int> keys = soak_keys();
  std::vector<double> pass_us;
  pass_us.reserve(frames);
  std::vector<long> rss_after_switch;
  unsigned int count = 0;
  for (long f = 0; f < frames; ++f) {
    script_soak_input(keys, count);
    alarm(30);
    const auto t0 = std::chrono::steady_clock::now();
    soak_pass();
    const auto t1 = std::chrono::steady_clock::now();
    pass_us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    if ((f + 1) % switch_every == 0) {
      soak_switch_zone();
      rss_after_switch.push_back(resident_kb());
    }
  }
  alarm(0);

  std::vector<double> sorted = pass_us;
  std::sort(sorted.begin(), sorted.end());
  auto at = [&](double q) { return sorted.empty() ? 0.0 : sorted[static_cast<size_t>(q * (sorted.size() - 1))]; };
  std::printf("soak: %ld frames, %zu zone switches\n", frames, rss_after_switch.size());
  std::printf("frame time: median %.0f us, 99th %.0f us, worst %.0f us\n", at(0.5), at(0.99),
              sorted.empty() ? 0.0 : sorted.back());
  int status = 0;
  if (rss_after_switch.size() >= 200) {
    // The first half visits the patch's zones for the first time; from its
    // end on every zone is read back and the resident set must stay flat.
    const long middle = rss_after_switch[rss_after_switch.size() / 2];
    const long last = rss_after_switch.back();
    const long first = rss_after_switch.front();
    const long tenth = rss_after_switch[rss_after_switch.size() / 10];
    std::printf("resident set: %ld kB after the first switch, %ld kB after a tenth, %ld kB at the middle, "
                "%ld kB at the end (%+.1f %% over the second half)\n",
                first, tenth, middle, last, 100.0 * (last - middle) / middle);
    if (under_address_sanitizer) {
      std::printf("(not judged under AddressSanitizer: its quarantine keeps freed memory)\n");
    } else if (last > middle + middle / 20) {
      std::printf("soak: the resident set grew by more than 5 %% over the second half\n");
      status = 1;
    }
  }
  std::string cmd = std::string("rm -rf '") + dir + "'";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir);
  std::fflush(stdout);
  std::_Exit(status);  // the world stays as played: nothing to tear down
}
