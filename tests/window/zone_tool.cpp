// A helper of the windowed tests, run in the game's folder beside gamedata/:
//   zone_tool open X Y Z      writes zone (X, Y, Z) as a complete zone of open
//                             floor, so that a scripted walk cannot be blocked
//   zone_tool terrain X Y Z   prints one number made from every cell's land,
//                             glyph, colour and name, or fails when the zone
//                             has no complete file
//   zone_tool shop X Y Z      writes zone (X, Y, Z) as a town of open floor
//                             with one workshop west of the start cell: its
//                             door at (38, 25) faces east, and the bot stands
//                             on row 25 so that a run west from (40, 25)
//                             ends beside it; prints "bot X Y"
//   zone_tool yard X Y Z      open floor (no town) with one wall cell at
//                             (5, 25): a run east from the west edge ends
//                             at (4, 25)
//   zone_tool cells X Y Z x y [x y ...]
//                             prints "x y land name" for the given cells
//   zone_tool fit-player CREDITS CONSTRUCTION
//                             sets the credits and the building skill of
//                             the character in slot 0
//   zone_tool place-player X Y Z x y
//                             puts the character in slot 0 on cell (x, y)
//                             of zone (X, Y, Z)
//   zone_tool player          prints slot 0's credits and, one a line, the
//                             backpack slots that hold an item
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
#include "persist/safe_write.h"
#include "persist/slots.h"
#include "persist/world_key.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: zone_tool open|terrain|shop|yard X Y Z | cells X Y Z x y... |"
               " fit-player CREDITS CONSTRUCTION | place-player X Y Z x y | player | check\n");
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

// The workshop: its rectangle, and the cells the scripted walk relies on.
const int shop_x = 28, shop_y = 20, shop_side = 10;
const int shop_door_x = shop_x + shop_side, walk_row = 25;
const int model_bot = 151, model_built_door = 134;

struct Templates {
  POSITION wall, floor, door, bot;
};

Templates workshop_templates() {
  Templates t;
  t.wall.land = land_solid;
  t.wall.model = 133;
  t.wall.color = colour565(13, 27, 13);
  t.wall.name = "Solid Wall";
  t.floor.land = land_floor;
  t.floor.model = model_ground;
  t.floor.color = colour565(3, 7, 3);
  t.floor.name = "Floor";
  t.floor.walk_cost = 0.75f;
  t.door.land = land_closed_door;
  t.door.model = model_built_door;
  t.door.color = colour565(17, 20, 2);
  t.door.name = "Closed Door";
  t.door.walk_cost = 0.8f;
  t.bot.land = land_solid;
  t.bot.model = model_bot;
  t.bot.color = colour565(10, 20, 10);
  t.bot.level = 1;
  t.bot.function = function_workshop_bot;
  t.bot.name = "Workshop Bot";
  return t;
}

// The bot's column when the layout drawn suits the walk: the outer door on
// row 25 of the east wall and the bot the first thing a run west along row
// 25 meets; -1 otherwise.
int bot_on_walk_row(const ZONE& zone) {
  const POSITION& door = zone.pos[shop_door_x][walk_row];
  if (door.model != model_built_door || door.land != land_closed_door) return -1;
  for (int i = shop_door_x - 1; i > shop_x; --i) {
    const POSITION& c = zone.pos[i][walk_row];
    if (c.land == land_floor) continue;
    return c.model == model_bot && c.stock ? i : -1;
  }
  return -1;
}

// Draws the workshop with the first seed whose layout suits the walk; the
// building is the game's own, only the draw is chosen.
int lay_out_shop(ZONE& zone) {
  const Templates t = workshop_templates();
  for (unsigned seed = 1; seed < 100000; ++seed) {
    open_floor(zone);
    zone.zone_type = zone_town;
    srand(seed);
    zone.place_building(&t.wall, &t.floor, &t.door, &t.bot, shop_x, shop_y, shop_side, shop_side, 'K', false);
    const int bot_x = bot_on_walk_row(zone);
    if (bot_x >= 0) return bot_x;
    for (auto& column : zone.pos)
      for (POSITION& cell : column) {
        for (THING& thing : cell.things) delete thing.item;
        cell.clear_pos();
      }
  }
  return -1;
}

// Reads slot 0's player file into `player`; false when there is none.
bool read_slot_player(int& zx, int& zy, int& zz) {
  PACKFILE* f = pack_fopen(slot_file_name("player", 0).c_str(), "rp");
  if (!f) return false;
  FieldReader in(f);
  read_actor_record(in, *player, &zx, &zy, &zz);
  pack_fclose(f);
  return in.whole;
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
  if (argc < 2) return usage();
  const std::string command = argv[1];
  const bool zone_command = command == "open" || command == "terrain" || command == "shop" ||
                            command == "yard" || command == "cells";
  if (zone_command && (argc < 5 || (command == "cells" ? (argc - 5) % 2 != 0 : argc != 5))) return usage();
  if (command == "fit-player" && argc != 4) return usage();
  if (command == "place-player" && argc != 7) return usage();
  if (command == "player" && argc != 2) return usage();
  if (!zone_command && command != "fit-player" && command != "place-player" && command != "player")
    return usage();
  const int x = zone_command ? std::atoi(argv[2]) : 0;
  const int y = zone_command ? std::atoi(argv[3]) : 0;
  const int z = zone_command ? std::atoi(argv[4]) : 0;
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
  zone->zone_x = x;
  zone->zone_y = y;
  zone->zone_z = z;
  int rc = 0;
  if (command == "open") {
    open_floor(*zone);
    zone->save_zone(false, false);
  } else if (command == "yard") {
    open_floor(*zone);
    POSITION& stop = zone->pos[5][25];
    stop.land = land_solid;
    stop.model = 133;
    stop.name = "Solid Wall";
    zone->save_zone(false, false);
  } else if (command == "shop") {
    // The zone is stamped with the saved character's clock, so that his
    // next visit does not find it stale and restock it.
    int zx, zy, zz;
    read_slot_player(zx, zy, zz);
    const int bot_x = lay_out_shop(*zone);
    if (bot_x < 0) {
      std::fprintf(stderr, "zone_tool: no draw puts the workshop where the walk needs it\n");
      rc = 1;
    } else {
      zone->save_zone(false, false);
      std::printf("bot %d %d\n", bot_x, walk_row);
    }
  } else if (command == "terrain") {
    if (zone->load_zone(x, y, z, false, true) == load_complete)
      std::printf("%llu\n", terrain_hash(*zone));
    else
      rc = 1;
  } else if (command == "cells") {
    if (zone->load_zone(x, y, z, false, true) != load_complete) {
      rc = 1;
    } else {
      for (int k = 5; k + 1 < argc; k += 2) {
        const int i = std::atoi(argv[k]), j = std::atoi(argv[k + 1]);
        if (i < 0 || i >= zone_width || j < 0 || j >= zone_height) {
          rc = usage();
          break;
        }
        const POSITION& c = zone->pos[i][j];
        std::printf("%d %d %d %s\n", i, j, c.land, c.name.c_str());
      }
    }
  } else {
    int zx, zy, zz;
    if (!read_slot_player(zx, zy, zz)) {
      std::fprintf(stderr, "zone_tool: no readable player in slot 0\n");
      rc = 1;
    } else if (command == "player") {
      std::printf("credits %.1f\n", player->credits);
      for (int slot = inv_backpack; slot < inv_backpack + inv_backpack_count; ++slot)
        if (ITEM* item = player->inventory[slot]) std::printf("slot %d %s\n", slot, item->name.c_str());
    } else {
      if (command == "fit-player") {
        player->credits = static_cast<float>(std::atof(argv[2]));
        player->construction = static_cast<float>(std::atof(argv[3]));
      } else {
        zx = std::atoi(argv[2]);
        zy = std::atoi(argv[3]);
        zz = std::atoi(argv[4]);
        player->x = std::atoi(argv[5]);
        player->y = std::atoi(argv[6]);
      }
      // The record names its zone through the actor's zone.
      zone->zone_x = zx;
      zone->zone_y = zy;
      zone->zone_z = zz;
      player->zone = zone;
      if (!safe_write(slot_file_name("player", 0), [](PACKFILE* f) {
            player->save_actor(f);
            return true;
          }))
        rc = 1;
      player->zone = nullptr;
    }
  }
  delete zone;
  delete player;
  player = nullptr;
  return rc;
}
