// Terrain generation: what one call of ZONE::create_zone keeps beside the
// zone (its template cells and the runs of a stub's borders), the two painting
// walks, and the clock and zone-file calls generation goes through, each one
// replaceable so that tests can generate many zones quickly and in memory.
#pragma once

#include <ctime>
#include <string>

#include "model/position.h"

class ZONE;

const int max_edge_runs = 8;  // road runs and liquid runs a stub's borders may give, each

// One run of road or liquid cells on a border of a stub being completed.
struct EdgeRun {
  int centre_x = 0;
  int centre_y = 0;
  int half = 0;  // half the run's length, rounded towards zero
  int edge = 0;  // 0 west, 1 east, 2 north, 3 south; also the inward heading
  POSITION templ;  // a copy of the run's first cell
};

// The cells one generation paints from. Made afresh by every call, so a
// change to a template (the asteroid's floor, a lone building's breakable
// walls) never reaches the next zone.
class GENERATION {
 public:
  POSITION gravel;
  POSITION liquid;
  POSITION wall;
  POSITION cave_exit;
  POSITION cave_entrance;
  POSITION floor;
  POSITION door;
  POSITION bot;
  std::string ground_name = "DEFAULT_GROUND";

  // Keep mode: what the border scan found on the loaded stub.
  EdgeRun road_runs[max_edge_runs];
  int road_run_count = 0;
  EdgeRun liquid_runs[max_edge_runs];
  int liquid_run_count = 0;
  POSITION edge_floor[4];  // per border; unset when the border holds no ground

  // The templates of a zone of this level at (x, y, z), before the biome.
  GENERATION(int level, int x, int y, int z);
};

// The zone level of address (x, y, z): one per zone step on the surface, two
// per cave level, at least 1.
int zone_level_at(int x, int y, int z);

// Gives the zone its palette and the templates their biome: the liquid's
// name, colour and hazard, the wall's colour (and name), the ground's name.
void apply_biome(ZONE& zone, GENERATION& gen, int biome);

// A road: 90 steps of 2 or 3 cells from (x, y) along heading h (0 east,
// 1 west, 2 south, 3 north), turning now and then, painting a diamond of
// radius 2 around each new position with `templ`. It may wander up to five
// cells off the grid before turning back; only unset cells on the grid are
// painted.
void road_walk(ZONE& zone, int x, int y, const POSITION& templ, int h);

// A blob: `length` paints of the cells closer than `radius` (Manhattan) to
// (x, y), moving by (dx, dy) after each and now and then changing step and
// radius (then kept within 4..13). Only cells on the grid are painted: unset
// ones, or with `over_interior` every cell off the border whatever it holds.
void blob_walk(ZONE& zone, int x, int y, const POSITION& templ, int length, int dx, int dy,
               int radius, bool over_interior = false);

// Loot: up to 4 tries on the surface, up to 19 in caves, each on a random
// cell; an item lands only on plain floor, and a second item on one cell
// takes the place (and ends the life) of the first.
void scatter_loot(ZONE& zone);

// The clock generation reseeds the C generator from; by default time(0).
extern std::time_t (*generation_clock)();

// The zone-file calls generation makes (the zone below peeked, the zone above
// a Cave Exit loaded and written as a stub); by default ZONE::load_zone and
// ZONE::save_zone on the zone given.
extern int (*generation_load_zone)(ZONE& zone, int x, int y, int z, bool peek, bool skip_rating);
extern void (*generation_save_zone)(ZONE& zone, bool stub, bool keep_time);

// The progress line inside the loading box, straight onto the screen.
const int progress_row = 250;
