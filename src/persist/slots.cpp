#include "persist/slots.h"

#include <allegro.h>

#include "persist/fields.h"

int Playing_Slot = 0;
int last_town_zone_x = 50000, last_town_zone_y = 50000;

void load_waypoint_file() {
  PACKFILE* f = pack_fopen("gamedata/waypoints.dat", "rp");
  if (!f) {
    last_town_zone_x = 50000;
    last_town_zone_y = 50000;
    return;
  }
  last_town_zone_x = read_int(f);
  last_town_zone_y = read_int(f);
  pack_fclose(f);
}

// The slot files arrive with the save slots.
void save_player_slot(int) {}
