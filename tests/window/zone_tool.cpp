// A helper of the windowed tests, run in the game's folder beside gamedata/:
//   zone_tool open X Y Z      writes zone (X, Y, Z) as a complete zone of open
//                             floor, so that a scripted walk cannot be blocked
//   zone_tool terrain X Y Z   prints one number made from every cell's land,
//                             glyph, colour and name, or fails when the zone
//                             has no complete file
// It reads the world key the game made, as the game does.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "media/platform.h"
#include "model/actor.h"
#include "model/world.h"
#include "model/zone.h"
#include "persist/file_password.h"
#include "persist/world_key.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: zone_tool open|terrain X Y Z\n");
  return 2;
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
