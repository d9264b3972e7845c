#include "statusbar/locator_quest.h"

int locator_zone_x = 50000, locator_zone_y = 50000, locator_zone_z = 50000;
int locator_x = 40, locator_y = 25;
std::string locator_string = "N/A";
int bm_zone_x = 50000, bm_zone_y = 50000, bm_zone_z = 50000;
int bm_x = 40, bm_y = 25;

// The map rendering arrives with the locator panel; the marked place is kept now.
void show_map(int zone_x, int zone_y, int zone_z, int x, int y) {
  locator_zone_x = zone_x;
  locator_zone_y = zone_y;
  locator_zone_z = zone_z;
  locator_x = x;
  locator_y = y;
}

// The map and the locator commands arrive later.
void locator_panel() {}

// The quest text and its commands arrive later.
void quest_panel() {}
