// The locator: the player's one marked place (a zone, a cell and its label)
// and the bookmark, and the Locator and Quest panels. show_map() also renders
// the map of the nine surrounding zones; until the locator panel lands it only
// records the place.
#pragma once

#include <string>

#include "model/upcalls.h"  // show_map and locator_string

extern int locator_zone_x, locator_zone_y, locator_zone_z;
extern int locator_x, locator_y;
extern int bm_zone_x, bm_zone_y, bm_zone_z;
extern int bm_x, bm_y;

// The Locator panel (mode 2) and the Quest panel (mode 5); they arrive later
// and until then show only the frame.
void locator_panel();
void quest_panel();
