// Packing one zone's text (about 350 KB and 480 KB) into a file: the library's
// own packer against ours, with our encoder alone in memory; and, apart, what
// making a 60 KB file durable costs: its fsync, the rename over the old file
// and the folder's fsync, once per file or once after eight renames.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "../tests/support/zone_like_text.h"
#include "media/platform.h"
#include "persist/pack_encoder.h"

namespace {

const char* const key = "Qm\x05v~8\x7f""aT#0@";

// Files go to a fresh folder beside the benchmark, on the disk the game's
// gamedata/ would be on (never a memory file system).
const std::string& folder() {
  static std::string path;
  if (path.empty()) {
    use_8bit_text();
    install_allegro(SYSTEM_NONE, &errno, atexit);
    char name[] = "pack_bench_XXXXXX";
    if (!mkdtemp(name)) std::abort();
    path = name;
  }
  return path;
}

const std::string& zone_text(int size_kb) {
  static std::string text_350, text_480;
  std::string& text = size_kb == 350 ? text_350 : text_480;
  if (text.empty()) {
    folder();
    text = zone_like::zone_text(7, size_kb == 350 ? zone_like::item_permille_350k
                                                   : zone_like::item_permille_480k);
  }
  return text;
}

void report_sizes(benchmark::State& state, const std::string& plain, long packed) {
  state.counters["text_KB"] = static_cast<double>(plain.size()) / 1024.0;
  state.counters["packed_KB"] = static_cast<double>(packed) / 1024.0;
}

long file_size(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::fclose(f);
  return size;
}

void BM_library_packer(benchmark::State& state) {
  const std::string& plain = zone_text(static_cast<int>(state.range(0)));
  const std::string path = folder() + "/library.dat";
  for (auto _ : state) {
    packfile_password(key);
    PACKFILE* f = pack_fopen(path.c_str(), "wp");
    packfile_password(nullptr);
    pack_fwrite(plain.data(), static_cast<long>(plain.size()), f);
    pack_fclose(f);
  }
  report_sizes(state, plain, file_size(path));
  std::remove(path.c_str());
}
BENCHMARK(BM_library_packer)->Arg(350)->Arg(480)->Unit(benchmark::kMillisecond);

void BM_our_packer(benchmark::State& state) {
  const std::string& plain = zone_text(static_cast<int>(state.range(0)));
  const std::string path = folder() + "/ours.dat";
  for (auto _ : state) {
    if (!write_packed_file(path, plain, key, false)) state.SkipWithError("write failed");
  }
  report_sizes(state, plain, file_size(path));
  std::remove(path.c_str());
}
BENCHMARK(BM_our_packer)->Arg(350)->Arg(480)->Unit(benchmark::kMillisecond);

void BM_our_encoder_in_memory(benchmark::State& state) {
  const std::string& plain = zone_text(static_cast<int>(state.range(0)));
  long packed = 0;
  for (auto _ : state) {
    std::string bytes = pack_encode(plain, key);
    packed = static_cast<long>(bytes.size());
    benchmark::DoNotOptimize(bytes.data());
  }
  report_sizes(state, plain, packed);
}
BENCHMARK(BM_our_encoder_in_memory)->Arg(350)->Arg(480)->Unit(benchmark::kMillisecond);

bool put_bytes(const std::string& path, const std::string& bytes, bool sync) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  if (ok && sync) ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

bool sync_folder(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

// A 60 KB file already packed, written beside its target and put in place:
// 0 plain write, 1 with the file's fsync, 2 and the rename, 3 and the folder's
// fsync after each rename.
void BM_durability_60k(benchmark::State& state) {
  const int steps = static_cast<int>(state.range(0));
  const std::string bytes(60 * 1024, 'p');
  const std::string target = folder() + "/durable.dat", beside = target + ".tmp";
  for (auto _ : state) {
    bool ok = put_bytes(beside, bytes, steps >= 1);
    if (ok && steps >= 2) ok = std::rename(beside.c_str(), target.c_str()) == 0;
    if (ok && steps >= 3) ok = sync_folder(folder());
    if (!ok) state.SkipWithError("write failed");
  }
  std::remove(beside.c_str());
  std::remove(target.c_str());
}
BENCHMARK(BM_durability_60k)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Eight 60 KB files, each synced and renamed, and one folder fsync after the
// eighth rename, as a zone switch could do; the time is per file.
void BM_durability_60k_one_folder_sync_per_8(benchmark::State& state) {
  const std::string bytes(60 * 1024, 'p');
  for (auto _ : state) {
    bool ok = true;
    for (int i = 0; i < 8 && ok; ++i) {
      const std::string target = folder() + "/durable" + std::to_string(i) + ".dat";
      const std::string beside = target + ".tmp";
      ok = put_bytes(beside, bytes, true) && std::rename(beside.c_str(), target.c_str()) == 0;
    }
    if (ok) ok = sync_folder(folder());
    if (!ok) state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations() * 8);
  for (int i = 0; i < 8; ++i) std::remove((folder() + "/durable" + std::to_string(i) + ".dat").c_str());
}
BENCHMARK(BM_durability_60k_one_folder_sync_per_8)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!folder().empty()) rmdir(folder().c_str());
  return 0;
}
