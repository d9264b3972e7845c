// Writing and reading a full town zone: 4,000 cells of mixed terrain with
// walls, six shops with their stock, 60 actors each carrying and wearing
// gear, a few items on the ground. The write is taken apart into its steps:
// gathering the fields in memory, the library's packer writing the file,
// reading the file back to check it, the same two steps by our own packer
// and reader, making the file durable, and the whole save (both files, the
// check, the flush to the disk and the rename); then the whole load.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "media/sound.h"
#include "persist/file_password.h"
#include "model/actor.h"
#include "model/item.h"
#include "model/world.h"
#include "model/zone.h"
#include "persist/fields.h"
#include "persist/memory_file.h"
#include "persist/pack_decoder.h"
#include "persist/pack_encoder.h"
#include "persist/zone_file.h"

namespace {

const char* const zone_path = "gamedata/500005000050000.dat";

char work_dir[] = "/tmp/zone-file-bench-XXXXXX";

void remove_work_dir() {
  std::string cmd = std::string("rm -rf '") + work_dir + "'";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", work_dir);
}

void start_library() {
  static bool started = false;
  if (started) return;
  started = true;
  install_allegro(SYSTEM_NONE, &errno, atexit);
  set_color_depth(16);
  _rgb_r_shift_16 = 11;
  _rgb_g_shift_16 = 5;
  _rgb_b_shift_16 = 0;
  option_sndfx = false;
  if (!mkdtemp(work_dir) || chdir(work_dir) != 0) std::abort();
  std::atexit(remove_work_dir);
  mkdir("gamedata", 0755);
  set_file_password("bench world key");
  player = new ACTOR;
}

ITEM* rolled_item(int level, int slot_letter) {
  ITEM* item = new ITEM;
  item->name = "Fine Plasteel Chestguard of Fire";
  item->slot_letter = slot_letter;
  item->level = level;
  item->damage = static_cast<float>(rand() % 1000) / 7.0f;
  item->ac = static_cast<float>(rand() % 1000) / 9.0f;
  item->fire_resistance = static_cast<float>(rand() % 100) / 3.0f;
  item->strength = static_cast<float>(rand() % 10);
  item->value = static_cast<float>(rand() % 5000);
  return item;
}

struct Town {
  std::unique_ptr<ZONE> zone{new ZONE};
  Town() {
    start_library();
    srand(2871);
    ZONE& z = *zone;
    z.zone_x = z.zone_y = z.zone_z = 50000;
    z.zone_type = zone_town;
    const char* grounds[] = {"Gravel", "Grass", "Asphalt", "Dirt Road"};
    for (int x = 0; x < zone_width; ++x)
      for (int y = 0; y < zone_height; ++y) {
        POSITION& c = z.pos[x][y];
        c.land = land_floor;
        c.name = grounds[rand() % 4];
        c.model = 130 + rand() % 3;
        c.color = rand() % 65536;
        c.walk_cost = 1.0f + static_cast<float>(rand() % 4) * 0.25f;
        if (rand() % 5 == 0) {
          c.land = land_solid;
          c.name = "Solid Wall";
          c.destroy_type = destroy_breakable;
          c.level = 14;
        }
      }
    // Six shops: a bot and its stock cell behind the counter.
    for (int s = 0; s < 6; ++s) {
      POSITION& bot = z.pos[10 + s * 10][10];
      POSITION& stock = z.pos[10 + s * 10][9];
      bot.land = land_solid;
      bot.function = s + 1;
      bot.name = "Shop Bot";
      bot.stock = &stock;
      stock.stock_kind = s + 1;
      stock.level = 12;
      const int wares = s == 4 ? 17 : 13;
      for (int k = 1; k <= wares; ++k) stock.things[k].set_item(rolled_item(12, 'f'));
    }
    // 60 actors with gear, scattered over free cells.
    for (int placed = 0; placed < 60;) {
      POSITION& c = z.pos[rand() % 78 + 1][rand() % 48 + 1];
      if (c.land != land_floor || c.things[0].actor) continue;
      ACTOR* a = new ACTOR;
      a->name = "Hasko Verrim";
      a->x = c.x;
      a->y = c.y;
      a->level = 12;
      a->hp = 55.5f;
      for (int k = 0; k < 6; ++k) a->inventory[k] = rolled_item(12, 'a' + k);
      for (int k = 0; k < 6; ++k) a->worn[k] = true;
      c.things[0].set_actor(a);
      ++placed;
    }
    for (int k = 0; k < 30; ++k) {
      POSITION& c = z.pos[rand() % 80][rand() % 50];
      if (c.land == land_floor && !c.things[1].item) c.things[1].set_item(rolled_item(5, '-'));
    }
    z.save_zone(false, false);
  }
};

Town& town() {
  static Town t;
  return t;
}

std::string zone_text() {
  std::string bytes;
  PACKFILE* f = open_memory_writer(bytes);
  for (int x = 0; x < zone_width; ++x)
    for (int y = 0; y < zone_height; ++y) write_position(town().zone->pos[x][y], f);
  pack_fclose(f);
  return bytes;
}

long file_size(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// Gathering every field of the zone in memory.
void BM_ZoneFieldsToMemory(benchmark::State& state) {
  town();
  for (auto _ : state) benchmark::DoNotOptimize(zone_text());
  state.counters["unpacked_bytes"] = static_cast<double>(zone_text().size());
}
BENCHMARK(BM_ZoneFieldsToMemory)->Unit(benchmark::kMillisecond);

// The library's packer (LZSS and the password) writing those bytes to a file.
void BM_LibraryPackerWrite(benchmark::State& state) {
  const std::string bytes = zone_text();
  for (auto _ : state) {
    PACKFILE* f = pack_fopen("gamedata/packed.tmp", "wp");
    pack_fwrite(bytes.data(), static_cast<long>(bytes.size()), f);
    pack_fclose(f);
  }
  state.counters["packed_bytes"] = static_cast<double>(file_size("gamedata/packed.tmp"));
}
BENCHMARK(BM_LibraryPackerWrite)->Unit(benchmark::kMillisecond);

// Reading the packed file back whole, as the save's check does.
void BM_LibraryReadBack(benchmark::State& state) {
  town();
  std::string back(4 << 20, '\0');
  for (auto _ : state) {
    PACKFILE* f = pack_fopen(zone_path, "rp");
    benchmark::DoNotOptimize(pack_fread(&back[0], static_cast<long>(back.size()), f));
    pack_fclose(f);
  }
}
BENCHMARK(BM_LibraryReadBack)->Unit(benchmark::kMillisecond);

// Our packer writing the same bytes to a file, without and with its fsync.
void BM_OurPackerWrite(benchmark::State& state) {
  const std::string bytes = zone_text();
  const bool sync = state.range(0) == 1;
  for (auto _ : state)
    benchmark::DoNotOptimize(write_packed_file("gamedata/packed.tmp", bytes, file_password(), sync));
  state.counters["packed_bytes"] = static_cast<double>(file_size("gamedata/packed.tmp"));
}
BENCHMARK(BM_OurPackerWrite)->ArgName("fsync")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Our reader unpacking the saved zone whole, as the save's check and the
// load do.
void BM_OurReadBack(benchmark::State& state) {
  town();
  std::string plain;
  for (auto _ : state) benchmark::DoNotOptimize(read_packed_file(zone_path, file_password(), plain));
  state.counters["unpacked_bytes"] = static_cast<double>(plain.size());
}
BENCHMARK(BM_OurReadBack)->Unit(benchmark::kMillisecond);

// Making the zone file durable once it is written: its fsync, the rename
// over the old file and the folder's fsync.
void BM_Durability(benchmark::State& state) {
  const std::string bytes = zone_text();
  for (auto _ : state) {
    state.PauseTiming();
    write_packed_file("gamedata/durable.tmp", bytes, file_password(), false);
    state.ResumeTiming();
    int fd = open("gamedata/durable.tmp", O_RDONLY);
    fsync(fd);
    close(fd);
    std::rename("gamedata/durable.tmp", "gamedata/durable.dat");
    fd = open("gamedata", O_RDONLY | O_DIRECTORY);
    fsync(fd);
    close(fd);
  }
}
BENCHMARK(BM_Durability)->Unit(benchmark::kMillisecond);

// The whole save: rating and zone file, each gathered, packed, read back,
// flushed to the disk and renamed.
void BM_SaveZone(benchmark::State& state) {
  town();
  for (auto _ : state) town().zone->save_zone(false, false);
  state.counters["file_bytes"] = static_cast<double>(file_size(zone_path));
}
BENCHMARK(BM_SaveZone)->Unit(benchmark::kMillisecond);

// The whole load into a reset zone, within 1200 frames (actors kept).
void BM_LoadZone(benchmark::State& state) {
  town();
  std::unique_ptr<ZONE> z(new ZONE);
  player->zone = z.get();
  for (auto _ : state) {
    z->reset();
    z->load_zone(50000, 50000, 50000, false, false);
  }
}
BENCHMARK(BM_LoadZone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
