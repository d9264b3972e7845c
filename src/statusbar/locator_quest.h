// The locator: the player's one marked place (a zone, a cell and its label),
// the bookmark, show_map with its map of the nine surrounding zones in the
// back buffer's map cache, and the Locator and Quest panels with their
// commands (the bookmark, the friendly town, the locator teleport).
#pragma once

#include <string>

#include "media/resources.h"  // MAP_CACHE_X
#include "model/upcalls.h"    // show_map, the locator's place and label, the bookmark

class POSITION;
class ZONE;

// The map cache: nine blocks of 40 by 25 pixels, three by three, in the back
// buffer at x 1920..2039, y 10..84; the centre block shows the locator zone.
const int MAP_CACHE_Y = 10;
const int MAP_CACHE_W = 120;
const int MAP_CACHE_H = 75;
const int MAP_BLOCK_W = 40;
const int MAP_BLOCK_H = 25;
const int MAP_CENTRE_X = MAP_CACHE_X + MAP_BLOCK_W;  // 1960
const int MAP_CENTRE_Y = MAP_CACHE_Y + MAP_BLOCK_H;  // 35

// Draws one zone into the block whose top left corner is (left, top) of the
// back buffer: pixel (c, r) takes the colour of cell (2c, 2r).
void draw_map_block(const ZONE& zone, int left, int top);

// Whether the locator teleport may put the player on this cell: walkable
// (land 0 or more: no wall, no closed or locked door) and without hazards.
bool teleport_destination_fits(const POSITION& cell);

// The Locator panel (mode 2) and the Quest panel (mode 5), each frame.
void locator_panel();
void quest_panel();
