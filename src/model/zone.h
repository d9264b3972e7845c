// One zone: its header and its 80 by 50 cells; resetting the live zone in
// place for the next one, the teardown that releases what its cells own, and
// the list of its dead, whose records outlive the handles that may name them.
#pragma once

#include <climits>
#include <vector>

#include "model/position.h"

struct BITMAP;
class ACTOR;

const int zone_width = 80;
const int zone_height = 50;

const int zone_normal = 0;
const int zone_town = -1;
const int zone_ruins = -2;

const int flora_sparse = 0;
const int flora_underground = 4;

const int biome_water = 0;
const int biome_lava = 1;
const int biome_ice = 2;
const int biome_poison = 3;
const int biome_oil = 4;

// What ZONE::load_zone found.
const int load_missing = -1;
const int load_complete = 0;
const int load_stub = 1;

const float never_visited = -2000.0f;  // `last_visit` of a zone never left or saved

// The cell an actor stands on, or null when it is in no zone or off the grid.
POSITION* cell_of(const ACTOR* actor);

// A zone address the world can hold: X and Y 2..99999, Z from 2 up to 50001
// (caves below the surface 50000, space 50001).
const int zone_coordinate_min = 2;
const int zone_coordinate_max = 99999;
const int zone_depth_max = 50001;
bool zone_address_valid(long x, long y, long z);

// A zone's level is its distance from the start zone (50000, 50000, 50000),
// the depth counted twice: the farthest address, a corner of the deepest
// cave level, has this one. Nothing in the world is made above it: its
// cells, people and wares take their zone's level, and the player rises at
// most to the level of the zone he stands in.
const int highest_zone_level =
    (zone_coordinate_max - 50000) + (zone_coordinate_max - 50000) + 2 * (50000 - zone_coordinate_min);

// A level read from a file: one above the highest the world makes comes
// only from a damaged file, and is read as the highest, so that the level
// curve (which sums one term per level) never runs for billions of terms.
// One below the ints reads as the lowest int: a plain cast would wrap it
// round to a level of hundreds of millions, past the bound above.
inline int level_from_file(long level) {
  if (level > highest_zone_level) return highest_zone_level;
  return level < INT_MIN ? INT_MIN : static_cast<int>(level);
}

// Several MB: always made on the heap (`new ZONE`), never copied or moved.
class ZONE {
 public:
  int level = 1;
  int faction_rating = 0;
  int zone_type = zone_normal;
  int max_population = 60;
  int population = 0;
  bool has_cave = false;
  int flora = flora_sparse;
  int biome = biome_water;
  int ground_colors[3] = {0, 0, 0};
  int rock_colors[3] = {0, 0, 0};
  int tree_colors[3] = {0, 0, 0};
  int liquid_color = 0;
  int statue_color = 0;
  bool has_pool = false;
  bool has_road = false;
  float last_visit = never_visited;
  int zone_x = 0;
  int zone_y = 0;
  int zone_z = 0;
  int redraw = 0;  // the zone switch sets it before the zone is first drawn
  POSITION pos[zone_width][zone_height];  // pos[x][y]

  // Every cell with the cell defaults; each cell's x and y set to its place.
  ZONE();
  // Releases every actor and item the cells hold, the player excepted; when
  // he stands in this zone, first empties every handle into it
  // (forget_zone_handles) and leaves his `zone` null.
  ~ZONE();
  ZONE(const ZONE&) = delete;
  ZONE& operator=(const ZONE&) = delete;

  // Resets the live zone in place for the next one: the header fields the
  // zone switch restores, then every cell cleared, x outer, y inner. The items
  // lying on the cells are released here (clearing a cell only drops them);
  // `population`, the palette, the address and `redraw` keep their values.
  // The player is never released, only taken off his cell; when he stands in
  // this zone every handle into it is emptied first (forget_zone_handles).
  // The caller takes whoever travels with him off their cells first; the dead
  // are released last.
  void reset();

  // A dead NPC leaves the map but not memory: another actor's target or the
  // player's target panel may still name it in the frame it died. The zone
  // owns it from its death until release_dead.
  void bury(ACTOR* dead);
  const std::vector<ACTOR*>& buried() const { return dead; }
  // Releases every buried record; only once no handle can name them.
  void release_dead();

  // Writes this zone's file and, unless a stub, its rating file for the slot
  // played (the zone files, in persist/zone_file.cpp).
  void save_zone(bool stub, bool keep_time);

  // Reads zone (x, y, z) into this object (with `peek` only its tag; with
  // `skip_rating` leaving faction_rating as it was). Returns load_missing,
  // load_stub or load_complete (persist/zone_file.cpp).
  int load_zone(int x, int y, int z, bool peek, bool skip_rating);

  // Leaves this, the live zone, for zone (x, y, z): saves it (unless no_save),
  // fills it with the target zone from its file or by generation and saves
  // that at once. The caller places `who` afterwards (worldgen/zone_switch.cpp).
  void request_zone(ACTOR* who, int x, int y, int z, bool no_save, bool add_time);

  // Turns this, the live zone (reset by the caller, a stub loaded into it
  // first when `keep`), into a newly generated zone at (x, y, z)
  // (worldgen/terrain.cpp).
  void create_zone(int flora, int biome, int x, int y, int z, bool keep);

  // Draws one building from the four templates, its outer walls on columns x
  // and x+w and rows y and y+h: a shop when `bot` is not `floor` itself (the
  // bot's function is the shop's kind, its level the wares'), else a lone
  // building; `sign` the corner signs' letter or -1; `extras` a Terminal and a
  // Workbench. Cells off the grid and travel links are left as they are. w and
  // h below 7 end the program (worldgen/buildings.cpp).
  void place_building(const POSITION* wall, const POSITION* floor, const POSITION* door,
                      const POSITION* bot, int x, int y, int w, int h, int sign, bool extras);

  // One frame of the play field: draws the cells in sight into the drawing
  // region of `bitmap` and ticks every actor, in one scan, at the pass's
  // `frame` count (shell/playfield.cpp).
  void draw_zone(BITMAP* bitmap, ACTOR* viewer, unsigned int frame);

 private:
  std::vector<ACTOR*> dead;  // owning
};
