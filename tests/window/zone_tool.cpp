// A helper of the windowed tests, run in the game's folder beside gamedata/:
//   zone_tool open X Y Z      writes zone (X, Y, Z) as a complete zone of open
//                             floor, so that a scripted walk cannot be blocked
//   zone_tool terrain X Y Z   prints one number made from every cell's land,
//                             glyph, colour and name, or fails when the zone
//                             has no complete file
//   zone_tool check           loads every file under gamedata/ with the
//                             game's readers: the world key, zones and stubs,
//                             ratings, the waypoint file and each slot's
//                             player, statistics, quick-key and bookmark files;
//                             prints one line per slot ("slot N age A play P
//                             at zone X Y Z cell x y")
//                             and a summary, and fails on any file that does
//                             not read whole, or any file set aside as
//                             unreadable (*.bad*). A "<file>.tmp" left by a
//                             write cut short is counted but allowed: the
//                             file it was to replace is checked on its own.
// It reads the world key the game made, as the game does.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "media/platform.h"
#include "model/actor.h"
#include "model/world.h"
#include "model/zone.h"
#include "media/resources.h"
#include "model/upcalls.h"
#include "persist/fields.h"
#include "persist/file_password.h"
#include "persist/records.h"
#include "persist/slots.h"
#include "persist/world_key.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: zone_tool open|terrain X Y Z | zone_tool check\n");
  return 2;
}

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::vector<std::string> gamedata_files() {
  std::vector<std::string> names;
  if (DIR* d = opendir("gamedata")) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

bool all_digits(const std::string& s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

// Reads `ints` fields (after `floats` real fields) as the slot readers do:
// true when the file opens under the world's password and every field is
// there.
bool fields_read_whole(const std::string& path, int floats, int ints) {
  PACKFILE* f = pack_fopen(path.c_str(), "rp");
  if (!f) return false;
  FieldReader in(f);
  for (int k = 0; k < floats; ++k) in.f();
  for (int k = 0; k < ints; ++k) in.i();
  pack_fclose(f);
  return in.whole;
}

// "zone X Y Z cell x y" of a slot's player file, for the harness's log.
std::string where_saved(const std::string& path) {
  PACKFILE* f = pack_fopen(path.c_str(), "rp");
  if (!f) return "?";
  FieldReader in(f);
  ACTOR* keep = player;
  ACTOR* a = new ACTOR;
  player = a;
  int zx = 0, zy = 0, zz = 0;
  read_actor_record(in, *a, &zx, &zy, &zz);
  pack_fclose(f);
  char text[80];
  std::snprintf(text, sizeof text, "zone %d %d %d cell %d %d", zx, zy, zz, a->x, a->y);
  player = keep;
  delete a;
  return text;
}

// The sizes of the slot readers' files: statistics are two reals and 24
// counters, the bookmark five numbers, the waypoint file two.
const int statistics_ints = 24;
const int bookmark_fields = 5;
const int waypoint_fields = 2;

int check_gamedata() {
  int checked = 0, bad = 0, temporaries = 0, zones = 0, stubs = 0, ratings = 0, slots = 0;
  auto failed = [&](const std::string& name, const char* why) {
    std::printf("UNREADABLE gamedata/%s: %s\n", name.c_str(), why);
    ++bad;
  };
  const std::vector<std::string> before = gamedata_files();
  for (const std::string& name : before)
    if (name.find(".bad") != std::string::npos) failed(name, "set aside as unreadable");
  std::string key;
  if (exists(WORLD_KEY_FILE)) {
    ++checked;
    if (load_or_create_world_key(key) != WorldKeyStatus::loaded) {
      failed("worldinfo.dat", "the world key does not read");
      std::printf("checked %d files: %d unreadable\n", checked, bad);
      return 1;
    }
  } else if (!before.empty()) {
    failed("worldinfo.dat", "missing while other files exist");
  }
  set_file_password(key.c_str());
  // The slot previews draw into the back buffer.
  buffer = create_bitmap(640, 480);
  font2871 = smallfont = font;
  for (const std::string& name : before) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) {
      ++temporaries;
      continue;
    }
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".dat") != 0) continue;
    const std::string stem = name.substr(0, name.size() - 4);
    const std::string path = "gamedata/" + name;
    int x, y, z, slot;
    char tail;
    if (stem.size() == 15 && all_digits(stem)) {
      ++checked;
      x = std::atoi(stem.substr(0, 5).c_str());
      y = std::atoi(stem.substr(5, 5).c_str());
      z = std::atoi(stem.substr(10, 5).c_str());
      ZONE* zone = new ZONE;
      const int found = zone->load_zone(x, y, z, false, true);
      if (found == load_missing) failed(name, "zone file does not load");
      (found == load_stub ? stubs : zones) += found != load_missing;
      delete zone;
    } else if (std::sscanf(stem.c_str(), "p%dz%5d%5d%5d%c", &slot, &x, &y, &z, &tail) == 4) {
      ++checked;
      ++ratings;
      if (!fields_read_whole(path, 0, 1)) failed(name, "rating does not read");
    } else if (stem == "worldinfo") {
    } else if (stem == "waypoints") {
      ++checked;
      if (!fields_read_whole(path, 0, waypoint_fields)) failed(name, "waypoints do not read");
    } else if (std::sscanf(stem.c_str(), "player%d%c", &slot, &tail) == 1) {
      ++checked;
      ++slots;
      ACTOR* saved = new ACTOR;
      ACTOR* keep = player;
      player = saved;
      if (!load_player_slot(slot, true, 0, 0))
        failed(name, "player does not read");
      else
        std::printf("slot %d age %d play %d at %s\n", slot, saved->age_ticks, saved->play_ticks,
                    where_saved(path).c_str());
      player = keep;
      delete saved;
    } else if (std::sscanf(stem.c_str(), "pstat%d%c", &slot, &tail) == 1) {
      ++checked;
      if (!fields_read_whole(path, 2, statistics_ints)) failed(name, "statistics do not read");
    } else if (std::sscanf(stem.c_str(), "keycuts%d%c", &slot, &tail) == 1) {
      ++checked;
      if (!fields_read_whole(path, 0, quick_etu_keys)) failed(name, "quick keys do not read");
    } else if (std::sscanf(stem.c_str(), "pbm%d%c", &slot, &tail) == 1) {
      ++checked;
      if (!fields_read_whole(path, 0, bookmark_fields)) failed(name, "bookmark does not read");
    }
  }
  // A reader moves an unreadable file aside: any new *.bad is a failure the
  // reader's own result may not have shown.
  for (const std::string& name : gamedata_files())
    if (name.find(".bad") != std::string::npos) {
      bool old = false;
      for (const std::string& b : before) old |= b == name;
      if (!old) failed(name, "set aside while checking");
    }
  std::printf("checked %d files (%d zones, %d stubs, %d ratings, %d slots, %d temporaries): %d unreadable\n",
              checked, zones, stubs, ratings, slots, temporaries, bad);
  destroy_bitmap(buffer);
  buffer = nullptr;
  return bad ? 1 : 0;
}

void open_floor(ZONE& zone) {
  for (auto& column : zone.pos)
    for (POSITION& cell : column) {
      cell.land = land_floor;
      cell.level = 1;
      cell.model = '.';
      cell.color = 0x8410;
      cell.name = "Floor";
      cell.walk_cost = 1.0f;
      cell.sight_factor = 1.0f;
    }
  zone.level = 1;
  zone.population = 0;
  zone.max_population = 0;
}

unsigned long long terrain_hash(const ZONE& zone) {
  unsigned long long h = 1469598103934665603ull;
  auto mix = [&](unsigned long long v) { h = (h ^ v) * 1099511628211ull; };
  for (const auto& column : zone.pos)
    for (const POSITION& cell : column) {
      mix(static_cast<unsigned>(cell.land));
      mix(static_cast<unsigned>(cell.model));
      mix(static_cast<unsigned>(cell.color));
      for (char c : cell.name) mix(static_cast<unsigned char>(c));
    }
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "check") {
    use_8bit_text();
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    player = new ACTOR;  // zone loads read the clock for staleness
    const int rc = check_gamedata();
    delete player;
    player = nullptr;
    return rc;
  }
  if (argc != 5) return usage();
  const std::string command = argv[1];
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), z = std::atoi(argv[4]);
  use_8bit_text();
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
  std::string key;
  if (load_or_create_world_key(key) != WorldKeyStatus::loaded) {
    std::fprintf(stderr, "zone_tool: no readable world key in gamedata/\n");
    return 1;
  }
  set_file_password(key.c_str());
  player = new ACTOR;  // the saver stamps the zone with the player's clock
  ZONE* zone = new ZONE;
  int rc = 0;
  if (command == "open") {
    zone->zone_x = x;
    zone->zone_y = y;
    zone->zone_z = z;
    open_floor(*zone);
    zone->save_zone(false, false);
  } else if (command == "terrain") {
    if (zone->load_zone(x, y, z, false, true) == load_complete)
      std::printf("%llu\n", terrain_hash(*zone));
    else
      rc = 1;
  } else {
    rc = usage();
  }
  delete zone;
  delete player;
  player = nullptr;
  return rc;
}
