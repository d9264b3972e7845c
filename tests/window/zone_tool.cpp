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
//   zone_tool npc X Y Z x y ATTITUDE [harmless]
//                             puts a level 1 human, made as the game makes
//                             its people, on cell (x, y) (in place of whoever
//                             stands there) with that attitude
//                             towards the player (61 and more: friendly);
//                             a harmless one wears none of his gear (he still
//                             carries it) and does no damage, so that a
//                             script may provoke him and live
//   zone_tool cell X Y Z x y KIND [N [M]]
//                             makes cell (x, y) one of: wall, door (closed),
//                             locked N (a door locked for keycard N),
//                             terminal N (of level N), workbench, rock (to
//                             mine), questbot, equipbot (an Equipment Bot
//                             with no wares), link N M (a travel link to
//                             cell (N, M) of the same zone)
//   zone_tool ground X Y Z x y KIND [N]
//                             lays an item from the game's item factory on
//                             cell (x, y) (KIND as for give)
//   zone_tool give KIND [N]   puts an item from the game's item factory into
//                             slot 0's first free backpack slot: keycard N,
//                             locktool, materials, blank-ic, ic-kit, porter,
//                             crystal, etu, device, body (a body wearable) or
//                             gem; N is a keycard's number, else the level
//                             (default 2)
//   zone_tool quest-return X Y Z
//                             gives slot 0 a return quest with its item in
//                             the backpack, to be handed in and completed at
//                             a quest bot of zone (X, Y, Z); prints "item N",
//                             the backpack slot of the quest item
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

#include <algorithm>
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
#include "model/ground_and_doors.h"
#include "model/item.h"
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
#include "worldgen/item_factory.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: zone_tool open|terrain|shop|yard X Y Z | cells X Y Z x y... |"
               " fit-player CREDITS CONSTRUCTION | place-player X Y Z x y | player | check |"
               " npc X Y Z x y ATTITUDE | cell X Y Z x y KIND [N [M]] |"
               " ground X Y Z x y KIND [N] | give KIND [N] | quest-return X Y Z\n");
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


// ---- Fixtures laid beside the player ------------------------------------------

// An item of a named kind from the game's own factory; null for an unknown
// name. `n` is a keycard's number, else the item's level.
ITEM* make_item(const std::string& kind, int n) {
  struct Kind {
    const char* name;
    int code;
  };
  static const Kind kinds[] = {
      {"keycard", kind_keycard}, {"locktool", kind_locktool},   {"materials", kind_materials},
      {"blank-ic", kind_blank_ic}, {"ic-kit", kind_ic_kit},     {"porter", kind_asteroid_porter},
      {"crystal", kind_peace_crystal}, {"etu", kind_etu},       {"device", kind_device},
      {"body", slot_body},         {"gem", kind_gem},
  };
  for (const Kind& k : kinds) {
    if (kind != k.name) continue;
    const bool card = k.code == kind_keycard;
    const int level = card ? 1 : n;
    return generate_item(level, k.code, type_normal, true, !card, true, false, s_pre_name[0], true, false,
                         false, false, false, false, card ? n : 0, false);
  }
  return nullptr;
}

// The glyphs the town and building makers give these cells.
const int model_rock = 132, model_terminal = 135, model_workbench = 136, model_waypoint = 137;

// Turns a cell into a fixture of the named kind; false for an unknown one.
bool make_cell(POSITION& cell, const std::string& kind, int n, int m) {
  const Templates t = workshop_templates();
  const int x = cell.x, y = cell.y;
  auto solid = [&](int model, int function, const char* name) {
    cell.land = land_solid;
    cell.model = model;
    cell.function = function;
    cell.color = colour565(15, 30, 15);
    cell.name = name;
  };
  if (kind == "wall") {
    cell.set_land(t.wall, false, true);
  } else if (kind == "door") {
    cell.set_land(t.door, false, true);
  } else if (kind == "locked") {
    cell.set_land(t.door, false, true);
    cell.land = land_locked_door;
    cell.name = "Locked Door";
    cell.key_id = n;
  } else if (kind == "terminal") {
    solid(model_terminal, function_terminal, "Terminal");
    cell.level = std::max(1, n);
  } else if (kind == "workbench") {
    solid(model_workbench, function_workbench, "Workbench");
  } else if (kind == "rock") {
    solid(model_rock, function_none, "Rock");
    cell.destroy_type = destroy_minable;
  } else if (kind == "questbot") {
    solid(model_bot, function_quest_bot, "Quest Bot");
  } else if (kind == "equipbot") {
    solid(model_bot, function_equipment_bot, "Equipment Bot");
  } else if (kind == "link") {
    cell.land = land_link;
    cell.model = model_waypoint;
    cell.color = colour565(7, 17, 31);
    cell.name = "Teleporter";
    cell.link_x = n;
    cell.link_y = m;
  } else {
    return false;
  }
  cell.x = x;
  cell.y = y;
  return true;
}

bool on_grid(int x, int y) { return x >= 0 && x < zone_width && y >= 0 && y < zone_height; }

// npc, cell and ground: the zone is read whole, changed and written back
// with the last-visit time it had.
int zone_fixture(ZONE& zone, int argc, char** argv) {
  const std::string command = argv[1];
  if (argc < 7) return usage();
  const int i = std::atoi(argv[5]), j = std::atoi(argv[6]);
  if (!on_grid(i, j)) return usage();
  if (zone.load_zone(zone.zone_x, zone.zone_y, zone.zone_z, false, true) != load_complete) {
    std::fprintf(stderr, "zone_tool: no complete zone file to change\n");
    return 1;
  }
  POSITION& cell = zone.pos[i][j];
  if (command == "npc") {
    const bool harmless = argc == 9 && std::string(argv[8]) == "harmless";
    if (argc != 8 && !harmless) return usage();
    if (ACTOR* old = cell.things[slot_actor].actor) {
      cell.things[slot_actor].set_nothing();
      delete old;
    }
    cell.spawn_general_mob(&zone, 1, 0, 0);
    ACTOR* person = cell.things[slot_actor].actor;
    person->attitude = std::atoi(argv[7]);
    if (harmless) {
      for (ITEM* item : person->inventory)
        if (item && item->active && item->slot_letter != slot_effect) take_off(person, item);
      person->damage = person->fire_damage = person->cold_damage = person->poison_damage =
          person->electrical_damage = 0.0f;
    }
  } else if (command == "cell") {
    const int n = argc > 8 ? std::atoi(argv[8]) : 0, m = argc > 9 ? std::atoi(argv[9]) : 0;
    if (argc > 10 || !make_cell(cell, argv[7], n, m)) return usage();
    if (cell.land == land_link) {
      cell.link_zone_x = zone.zone_x;
      cell.link_zone_y = zone.zone_y;
      cell.link_zone_z = zone.zone_z;
    }
  } else {
    if (argc > 9) return usage();
    ITEM* item = make_item(argv[7], argc > 8 ? std::atoi(argv[8]) : 2);
    if (!item) return usage();
    int slot = first_ground_slot;
    while (slot < things_per_cell && cell.things[slot].item) ++slot;
    if (slot == things_per_cell) {
      delete item;
      std::fprintf(stderr, "zone_tool: the cell is full\n");
      return 1;
    }
    item->x = i;
    item->y = j;
    cell.things[slot].set_item(item);
  }
  zone.save_zone(false, true);
  return 0;
}

// Writes `player` back as slot 0's record of zone (zx, zy, zz).
bool write_slot_player(ZONE& zone, int zx, int zy, int zz) {
  zone.zone_x = zx;
  zone.zone_y = zy;
  zone.zone_z = zz;
  player->zone = &zone;  // the record names its zone through the actor's zone
  const bool ok = safe_write(slot_file_name("player", 0), [](PACKFILE* f) {
    player->save_actor(f);
    return true;
  });
  player->zone = nullptr;
  return ok;
}

// A number no quest of the game draws, so the quest item is known as ours.
const int fixture_quest_id = 4242;

// give and quest-return: the player in slot 0 gains an item (and a quest).
int player_fixture(ZONE& zone, int argc, char** argv) {
  const std::string command = argv[1];
  int zx, zy, zz;
  if (!read_slot_player(zx, zy, zz)) {
    std::fprintf(stderr, "zone_tool: no readable player in slot 0\n");
    return 1;
  }
  const int slot = first_empty_backpack_slot(player);
  if (slot < 0) {
    std::fprintf(stderr, "zone_tool: the backpack is full\n");
    return 1;
  }
  ITEM* item = nullptr;
  if (command == "give") {
    if (argc < 3 || argc > 4) return usage();
    item = make_item(argv[2], argc == 4 ? std::atoi(argv[3]) : 2);
    if (!item) return usage();
  } else {
    if (argc != 5) return usage();
    QUEST& quest = player->quest;
    quest.release_target();
    delete quest.reward;
    quest.kind = quest_return;
    quest.variant = 0;
    quest.id = fixture_quest_id;
    quest.goals_left = 1;
    quest.zone_x = quest.return_zone_x = std::atoi(argv[2]);
    quest.zone_y = quest.return_zone_y = std::atoi(argv[3]);
    quest.zone_z = quest.return_zone_z = std::atoi(argv[4]);
    quest.placed = true;
    quest.reward = make_item("body", 2);
    item = make_item("gem", 1);
    item->quest_id = fixture_quest_id;
    quest.target_name = "";
    quest.target.set_item(make_item("gem", 1));
    quest.target.item->quest_id = fixture_quest_id;
  }
  player->inventory[slot] = item;
  if (!write_slot_player(zone, zx, zy, zz)) return 1;
  if (command == "quest-return") std::printf("item %d\n", slot);
  return 0;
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
  const bool fixture = command == "npc" || command == "cell" || command == "ground";
  const bool gift = command == "give" || command == "quest-return";
  if (!zone_command && !fixture && !gift && command != "fit-player" && command != "place-player" &&
      command != "player")
    return usage();
  if (fixture && argc < 5) return usage();
  const int x = zone_command || fixture ? std::atoi(argv[2]) : 0;
  const int y = zone_command || fixture ? std::atoi(argv[3]) : 0;
  const int z = zone_command || fixture ? std::atoi(argv[4]) : 0;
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
  if (fixture) {
    rc = zone_fixture(*zone, argc, argv);
  } else if (gift) {
    rc = player_fixture(*zone, argc, argv);
  } else if (command == "open") {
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
