// The locator: the player's one marked place (a zone, a cell and its label)
// and the bookmark, and the Locator and Quest panels. show_map() also renders
// the map of the nine surrounding zones; until the locator panel lands it only
// records the place.
#pragma once

#include <string>

#include "model/upcalls.h"  // show_map, the locator's place and label, the bookmark

// The Locator panel (mode 2) and the Quest panel (mode 5); they arrive later
// and until then show only the frame.
void locator_panel();
void quest_panel();
