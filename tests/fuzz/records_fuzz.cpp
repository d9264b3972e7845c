// Feeds arbitrary bytes through the readers of items, actors (NPC and player
// variants), cells and whole zone files. Built with clang's libFuzzer under
// AddressSanitizer and UndefinedBehaviorSanitizer (scripts/test).
//
// The first byte picks the reader; the rest is the record's unpacked text,
// or for the zone files the bytes on the disk, or a splice into a good
// zone file. RECORDS_FUZZ_WRITE_SEEDS=<dir> writes a seed corpus and exits.
#include <allegro.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "media/sound.h"
#include "model/actor.h"
#include "model/item.h"
#include "model/world.h"
#include "model/zone.h"
#include "persist/memory_file.h"
#include "persist/records.h"
#include "persist/zone_file.h"

namespace {

enum Reader { read_item, read_npc, read_player, read_cell, read_zone_text, read_zone_raw,
              read_zone_splice, reader_count };

const char* const zone_path = "gamedata/500005000050000.dat";
ZONE* zone = nullptr;
std::string good_zone;  // the unpacked text of a town-like zone

void write_bytes_file(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Unpacked behind the packfile header ("w!"): the reader takes the same
// path through pack_fopen, without the cost of compressing every input
// (the raw reader still feeds the decompressor).
void write_packed(const std::string& path, const std::string& bytes) {
  PACKFILE* f = pack_fopen(path.c_str(), "w!");
  if (!f) return;
  if (!bytes.empty()) pack_fwrite(bytes.data(), static_cast<long>(bytes.size()), f);
  pack_fclose(f);
}

std::string record_text(void (*write)(PACKFILE*)) {
  std::string bytes;
  PACKFILE* f = open_memory_writer(bytes);
  write(f);
  pack_fclose(f);
  return bytes;
}

void make_good_zone() {
  ZONE* z = new ZONE;
  z->zone_x = z->zone_y = z->zone_z = 50000;
  z->zone_type = zone_town;
  for (int x = 0; x < zone_width; ++x)
    for (int y = 0; y < zone_height; ++y) z->pos[x][y].land = land_floor;
  z->pos[5][5].land = land_open_door;
  z->pos[5][5].model = model_door;
  z->pos[5][5].key_id = 42;
  z->pos[6][5].land = land_link;
  z->pos[6][5].model = model_cave_entrance;
  z->pos[8][8].function = function_workshop_bot;
  z->pos[8][8].stock = &z->pos[8][9];
  z->pos[8][9].stock_kind = function_workshop_bot;
  for (int k = 1; k < 4; ++k) z->pos[8][9].things[k].set_item(new ITEM);
  ITEM* etu = new ITEM;
  etu->is_etu = 1;
  etu->effect = new ITEM;
  z->pos[9][9].things[1].set_item(etu);
  ACTOR* npc = new ACTOR;
  npc->x = npc->y = 10;
  npc->home_zone_x = 50000;
  npc->inventory[2] = new ITEM;
  z->pos[10][10].things[0].set_actor(npc);
  z->save_zone(false, false);
  delete z;
  PACKFILE* f = pack_fopen(zone_path, "rp");
  for (int c = pack_getc(f); c != EOF; c = pack_getc(f)) good_zone.push_back(static_cast<char>(c));
  pack_fclose(f);
}

void write_seeds(const char* dir) {
  auto seed = [&](const char* name, Reader r, const std::string& body) {
    write_bytes_file(std::string(dir) + "/" + name, std::string(1, static_cast<char>(r)) + body);
  };
  seed("item", read_item, record_text([](PACKFILE* f) {
         ITEM etu;
         etu.is_etu = 1;
         etu.effect = new ITEM;
         etu.save_item(f);
       }));
  seed("npc", read_npc, record_text([](PACKFILE* f) {
         ACTOR a;
         a.home_zone_x = 3;
         a.inventory[0] = new ITEM;
         a.save_actor(f);
       }));
  seed("player", read_player, record_text([](PACKFILE* f) {
         player->quest.kind = quest_destroy;
         player->quest.reward = new ITEM;
         player->quest.target.set_position(new POSITION);
         player->save_actor(f);
         player->quest.kind = quest_none;
         delete player->quest.reward;
         player->quest.reward = nullptr;
         player->quest.release_target();
       }));
  seed("cell", read_cell, record_text([](PACKFILE* f) {
         POSITION c;
         c.land = land_link;
         c.damage = 2.0f;
         write_position(c, f);
       }));
  seed("zone_text", read_zone_text, good_zone.substr(0, 3000));
  // Regression cases: ETUs nested beyond the limit, and a cell counting
  // twenty whole items (one more than its ground slots).
  // A plain item's record ends with is_etu 0 and type 0: cut before them.
  const std::string plain_item = record_text([](PACKFILE* f) {
    ITEM i;
    i.save_item(f);
  });
  const std::string opening = plain_item.substr(0, plain_item.size() - 4) + "1|";
  std::string deep;
  for (int k = 0; k < 20; ++k) deep += opening;
  seed("item_nested_20", read_item, deep);
  std::string cell = "0|1|0|1.000000|-1.000000|130|65535|0|1.000000|0|Floor|0|-2|-1|21|";
  for (int k = 0; k < 20; ++k) cell += plain_item;
  seed("cell_twenty_items", read_cell, cell + "0|");
  seed("zone_splice", read_zone_splice, std::string("\x10\x27", 2) + "|-3|7|");
}

// Clearing all 4000 cells costs more than most loads: a load that fails
// undoes the cells it read, so only a zone left loaded needs the reset.
bool zone_loaded = true;

void run_zone(bool stale) {
  if (zone_loaded) zone->reset();
  player->zone = zone;
  player->age_ticks = stale ? 100000 : 0;
  zone_loaded = zone->load_zone(50000, 50000, 50000, false, false) != load_missing;
  std::remove((std::string(zone_path) + ".bad").c_str());
  std::remove("gamedata/p0z500005000050000.dat.bad");
}

// In memory where the machine has /dev/shm: every zone input goes through a file.
char work_dir[] = "/dev/shm/records-fuzz-XXXXXX";
char work_dir_disk[] = "/tmp/records-fuzz-XXXXXX";

void remove_work_dir() {
  std::string cmd = std::string("rm -rf '") + work_dir + "'";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", work_dir);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  install_allegro(SYSTEM_NONE, &errno, atexit);
  set_color_depth(16);
  _rgb_r_shift_16 = 11;
  _rgb_g_shift_16 = 5;
  _rgb_b_shift_16 = 0;
  option_sndfx = false;
  if (!mkdtemp(work_dir)) {
    if (!mkdtemp(work_dir_disk)) std::abort();
    std::strcpy(work_dir, work_dir_disk);  // the same length
  }
  if (chdir(work_dir) != 0) std::abort();
  std::atexit(remove_work_dir);
  mkdir("gamedata", 0755);
  player = new ACTOR;
  zone = new ZONE;
  make_good_zone();
  if (const char* seeds = std::getenv("RECORDS_FUZZ_WRITE_SEEDS")) {
    write_seeds(seeds);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const Reader reader = static_cast<Reader>(data[0] % reader_count);
  const bool stale = data[0] & 0x80;
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  PACKFILE* f = open_memory_reader(body);
  switch (reader) {
    case read_item: {
      ITEM item;
      item.load_item(f);
      break;
    }
    case read_npc: {
      ACTOR a;
      a.load_actor(f, nullptr, nullptr, nullptr);
      break;
    }
    case read_player: {
      ACTOR* kept = player;
      ACTOR fresh;
      player = &fresh;
      int zx, zy, zz;
      fresh.load_actor(f, &zx, &zy, &zz);
      player = kept;
      break;
    }
    case read_cell: {
      // One cell is read; only it is cleared afterwards, not the zone.
      POSITION* cell = &zone->pos[3][4];
      cell->load_position(f, true, zone);
      for (THING& t : cell->things) {
        delete t.item;
        t.item = nullptr;
      }
      cell->clear_pos();
      break;
    }
    case read_zone_text:
      write_packed(zone_path, body);
      run_zone(stale);
      break;
    case read_zone_raw:
      write_bytes_file(zone_path, body);
      run_zone(stale);
      break;
    case read_zone_splice: {
      // Two bytes place the rest inside a good zone file.
      if (body.size() < 2) break;
      size_t at = (static_cast<unsigned char>(body[0]) | static_cast<unsigned char>(body[1]) << 8) *
                  good_zone.size() / 65536;
      std::string spliced = good_zone;
      spliced.replace(at, std::min(body.size() - 2, spliced.size() - at), body.substr(2));
      write_packed(zone_path, spliced);
      run_zone(stale);
      break;
    }
    default:
      break;
  }
  pack_fclose(f);
  return 0;
}
