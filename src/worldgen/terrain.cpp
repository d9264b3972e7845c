/*
 * Builds the contents of one zone when create_zone is called: its level, faction rating,
 * population and colours, then its terrain, loot and the stubs of its neighbours. GENERATION holds
 * template cells, and road_walk and blob_walk stamp them onto the grid through paint_diamond.
 * Painting mostly goes to cells that are still unset, so the order of steps decides who wins:
 * towns and buildings, then roads, pools and continued runs, and last cell_pass, which fills in
 * what is left. Nearly every choice is a rand() draw from one shared sequence, so adding, dropping
 * or reordering a draw changes everything that follows it.
 */
#include "worldgen/terrain.h"

#include <allegro.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "media/resources.h"
#include "model/actor.h"
#include "model/item.h"
#include "model/level_curve.h"
#include "model/perception.h"
#include "model/upcalls.h"
#include "model/world.h"
#include "model/zone.h"
#include "worldgen/item_factory.h"
#include "worldgen/terrain_tables.h"
#include "worldgen/towns.h"

namespace {

const int start_coordinate = 50000;
const int surface_z = 50000;
// cell_pass treats each layer below 50000 as cave, 50000 as surface and 50001 as space.
const int space_z = 50001;
const int white = 0xffff;

// Glyphs of the terrain generation paints.
const int model_space = 32;
const int model_star = 46;
const int model_liquid = 131;
const int model_rock = 132;
const int model_wall = 133;
const int model_door = 134;
const int model_road = 141;
const int model_bot = 151;
const int model_tree = 155;

// The unit step of a tunnel by heading: east, west, south, north.
const int heading_dx[4] = {1, -1, 0, 0};
const int heading_dy[4] = {0, 0, 1, -1};

std::time_t clock_now() { return std::time(nullptr); }

int load_through_zone(ZONE& zone, int x, int y, int z, bool peek, bool skip_rating) {
  return zone.load_zone(x, y, z, peek, skip_rating);
}

void save_through_zone(ZONE& zone, bool stub, bool keep_time) { zone.save_zone(stub, keep_time); }

bool is_start_zone(int x, int y, int z) {
  return x == start_coordinate && y == start_coordinate && z == start_coordinate;
}

// One channel: an 8-bit value reduced by dropping `drop` low bits, or a fixed
// 5-6-5 component.
int channel(const ColourPart& part, int drop) {
  // A fixed part takes no draw and is not shifted. With base 100, spread 50 and drop 3, the draw
  // gives 100 to 149 and the result is 12 to 18.
  if (part.spread == 0) return part.base;
  return (part.base + rand() % part.spread) >> drop;
}

int roll_colour(const ColourRoll& roll) {
  // Three statements, not three arguments of one call, because C++ leaves the order of argument
  // evaluation open and the draws must come red, green, blue.
  const int r = channel(roll.r, 3);
  const int g = channel(roll.g, 2);
  const int b = channel(roll.b, 3);
  return colour565(r, g, b);
}

// Takes an 8-bit grey: 100 becomes 12, 25, 12, since green has one bit more than red and blue.
int grey_colour(int value) { return colour565(value >> 3, value >> 2, value >> 3); }

void clear_hazards(POSITION& cell) {
  cell.damage = 0.0f;
  cell.fire_damage = 0.0f;
  cell.cold_damage = 0.0f;
  cell.poison_damage = 0.0f;
  cell.electrical_damage = 0.0f;
}

// Paints `templ` onto the grid cells closer than `radius` (Manhattan) to
// (cx, cy): the unset ones, or with `over_interior` every one off the border.
void paint_diamond(ZONE& zone, int cx, int cy, int radius, const POSITION& templ, bool over_interior) {
  if (radius <= 0) return;
  // Radius 3 covers distances 0 to 2, 13 cells in all. The bounds are clamped to the grid, so a
  // centre may lie outside it, as road_walk's often does; the loops then run over what overlaps,
  // or not at all.
  const int x0 = std::max(0, cx - radius + 1);
  const int x1 = std::min(zone_width - 1, cx + radius - 1);
  for (int x = x0; x <= x1; x++) {
    const int reach = radius - 1 - std::abs(x - cx);
    const int y0 = std::max(0, cy - reach);
    const int y1 = std::min(zone_height - 1, cy + reach);
    for (int y = y0; y <= y1; y++) {
      POSITION& cell = zone.pos[x][y];
      // By default the first paint on a cell stays, which is what lets later brushes run across
      // finished features without harming them.
      const bool paint = over_interior ? !is_edge(x, y) : cell.land == land_unset;
      if (paint) cell.set_land(templ, false, false);
    }
  }
}

// Faction rating, kind of zone and population, still on the random sequence
// that ran before the call.
void roll_attributes(ZONE& zone) {
  const int z = zone.zone_z;
  if (is_start_zone(zone.zone_x, zone.zone_y, z)) {
    zone.faction_rating = 75;
    zone.zone_type = zone_town;
  } else {
    // -50 to 49. The start zone takes no draw here.
    zone.faction_rating = rand() % 100 - 50;
  }
  if (z < surface_z) {
    zone.max_population = rand() % 15 + 5;
  } else if (z == space_z) {
    zone.max_population = 1;
  } else {
    zone.max_population = rand() % 50 + 20;
    if (rand() % 5 == 0) {
      // The draw comes before the town test, so the start zone takes it too but stays a town. For
      // a zone not yet a town the odds are 1 in 5 for town and 4/5 * 1/6, about 13%, for ruins.
      zone.zone_type = zone_town;
    } else if (rand() % 6 == 0 && zone.zone_type != zone_town) {
      zone.zone_type = zone_ruins;
      zone.max_population = rand() % 20 + 10;
    }
  }
  zone.population = zone.max_population;
}

// The space layer's one rock: floor blobbed out from the middle, never onto
// the border, over whatever lies there.
void make_asteroid(ZONE& zone, GENERATION& gen) {
  gen.floor.color = C_Grey;
  gen.floor.name = "Asteroid Dust";
  gen.floor.walk_cost = 1.0f;
  // Radius 5 to 8 over 12 to 20 steps. With dx and dy both 0 the blob stays on the middle until
  // blob_walk draws a new direction.
  const int radius = rand() % 4 + 5;
  const int length = rand() % 9 + 12;
  const int dx = rand() % 3 - 1;
  const int dy = rand() % 3 - 1;
  blob_walk(zone, 40, 25, gen.floor, length, dx, dy, radius, true);
}

// Sets the walking, sight and hazard values in full because the cell may have been liquid or
// gravel before, and their slower or dimmer values must not survive under the paving.
void make_asphalt(POSITION& cell) {
  cell.land = land_floor;
  cell.sight_factor = 1.0f;
  cell.walk_cost = 0.78f;
  cell.liquid = false;
  cell.model = model_ground;
  clear_hazards(cell);
  cell.color = roll_colour(asphalt_colour);
  cell.function = function_none;
  cell.name = "Asphalt";
}

void make_ruin_wall(POSITION& cell, int wall_colour) {
  cell.land = land_solid;
  cell.model = model_wall;
  cell.color = wall_colour;
  cell.liquid = false;
  cell.destroy_type = destroy_breakable;
  cell.name = "Ruins";
}

// Leaves walk cost, sight and hazards as they are: on the surface make_ground has already set
// them.
void make_rock(POSITION& cell, int colour) {
  cell.land = land_solid;
  cell.model = model_rock;
  cell.color = colour;
  cell.name = "Rock";
  cell.destroy_type = destroy_minable;
}

void make_ground(ZONE& zone, GENERATION& gen, POSITION& cell) {
  cell.land = land_floor;
  cell.walk_cost = 1.0f;
  cell.sight_factor = 1.0f;
  cell.liquid = false;
  cell.model = model_ground;
  cell.color = zone.ground_colors[rand() % 3];
  cell.function = function_none;
  clear_hazards(cell);
  cell.name = gen.ground_name;
}

// Ground, rocks, trees and Cave Entrances; the paving of towns and ruins.
void surface_cell(ZONE& zone, GENERATION& gen, POSITION& cell, int flora_range) {
  const int x = cell.x, y = cell.y;
  // Gravel and liquid count as paveable, so roads and pools vanish under a town's or ruin's
  // asphalt. Anything else already set there is kept.
  const bool paveable = cell.land == land_unset || cell.model == model_road || cell.model == model_liquid;
  if (zone.zone_type == zone_town && x > 4 && x < 76 && y > 3 && y < 47) {
    if (paveable) make_asphalt(cell);
    return;
  }
  if (zone.zone_type == zone_ruins && x > 19 && x < 61 && y > 10 && y < 40) {
    if (paveable) {
      // Row 25 and column 40 stay open: the ruins' cross-roads.
      if (rand() % 9 == 0 && x != 40 && y != 25) {
        make_ruin_wall(cell, gen.wall.color);
      } else {
        make_asphalt(cell);
      }
    }
    return;
  }
  // Keeps what the earlier steps painted. Cells of a town or ruin outside the paved rectangle also
  // come through here and get ordinary ground.
  if (cell.land != land_unset) return;
  if (blend_edge(zone, gen, cell)) return;
  // The cheap 1 in 3000 draw comes first, so the zone below is looked up for very few cells. No
  // entrance is made above a complete zone, on the border or in a town.
  if (rand() % 3000 == 0 && !is_edge(x, y) &&
      generation_load_zone(zone, zone.zone_x, zone.zone_y, zone.zone_z - 1, true, true) != load_complete &&
      zone.zone_type != zone_town) {
    cell.set_land(gen.cave_entrance, false, false);
    cell.link_x = x;  // straight down to the same cell
    cell.link_y = y;
    zone.has_cave = true;
    return;
  }
  make_ground(zone, gen, cell);
  // A flora without a density row, such as one outside the surface range, leaves bare ground and
  // takes no more draws.
  if (zone.flora < 0 || zone.flora >= surface_flora_count) return;
  const FloraDensity& density = flora_density[zone.flora];
  // The chance is density over flora_range: a density of 10 with a range of 100 gives 10%.
  if (rand() % flora_range < density.rock) make_rock(cell, zone.rock_colors[rand() % 3]);
  // Rolled after the rock, so a tree replaces a rock on the same cell. A negative density means no
  // trees and skips the draw.
  if (density.tree >= 0 && rand() % flora_range < density.tree) {
    cell.land = land_solid;
    cell.model = model_tree;
    cell.color = zone.tree_colors[rand() % 3];
    cell.name = "Tree";
    cell.destroy_type = destroy_breakable;
  }
}

// Empty space (or now and then a star) around the asteroid: deadly, and
// left unset so that nothing can be built there.
void space_cell(POSITION& cell) {
  if (cell.land != land_unset) return;
  // Four low bits all zero: one cell in 16 is a star.
  if ((rand() & 15) == 0) {
    cell.model = model_star;
    cell.color = white;
    cell.name = "Distant Star";
  } else {
    cell.model = model_space;
    cell.color = 0;
    cell.name = "Space";
  }
  cell.walk_cost = 1e14f;
  cell.damage = 1e11f;
  cell.fire_damage = 1e11f;
  cell.cold_damage = 1e11f;
  cell.electrical_damage = 1e14f;
}

// A way up from a cave: painted here, and written at the same cell of the
// zone above as a Cave Entrance leading back, unless that zone is complete
// or a town. The zone above lives only for this one cell.
void random_cave_exit(ZONE& zone, GENERATION& gen, POSITION& cell) {
  const int x = cell.x, y = cell.y;
  std::unique_ptr<ZONE> above(new ZONE);
  // Loaded with peek off, unlike the test in surface_cell, because this zone is changed and saved
  // below.
  const int found = generation_load_zone(*above, zone.zone_x, zone.zone_y, zone.zone_z + 1, false, true);
  if (found == load_complete || above->zone_type == zone_town) return;
  cell.set_land(gen.cave_exit, false, false);
  cell.link_x = x;
  cell.link_y = y;
  POSITION& entrance = above->pos[x][y];
  entrance.set_land(gen.cave_entrance, false, false);
  // The template was built with z - 1, counted from this zone. The entrance lies one layer higher,
  // so it must name this zone itself: for a cave at 49999 the template says 49998, the entrance in
  // 50000 needs 49999.
  entrance.link_zone_z = zone.zone_z;
  entrance.link_x = x;
  entrance.link_y = y;
  // Set whatever the load returned, so the saved zone carries its position even if nothing was
  // stored there.
  above->zone_x = zone.zone_x;
  above->zone_y = zone.zone_y;
  above->zone_z = zone.zone_z + 1;
  generation_save_zone(*above, true, false);
}

// Cave links, rocks and the tunnels that lead away from every Cave Exit.
void cave_cell(ZONE& zone, GENERATION& gen, POSITION& cell, int flora_range) {
  if (rand() % 3000 == 0 && !is_edge(cell.x, cell.y)) random_cave_exit(zone, gen, cell);
  // The draw is taken for each cell, but links and tunnels already painted are spared. The chance
  // runs from 10 in 75 down to 10 in 164.
  if (rand() % flora_range < 10 && cell.land == land_unset) make_rock(cell, gen.wall.color);
  // Holds for an exit made just above and for one that was in the cell before. The tunnel is 15 to
  // 64 steps of gravel on unset cells only, so rocks from columns already passed stay standing in
  // it.
  if (cell.land == land_link && cell.color == white) {
    const int radius = rand() % 4 + 2;
    const int heading = rand() % 4;
    const int length = rand() % 50 + 15;
    blob_walk(zone, cell.x, cell.y, gen.gravel, length, heading_dx[heading], heading_dy[heading], radius);
  }
}

// Every cell once, column by column, with the progress line growing from
// 280 to 319 on the screen.
void cell_pass(ZONE& zone, GENERATION& gen) {
  // Allegro's screen is null until a graphics mode is set; generation then runs without the
  // progress line.
  if (screen) hline(screen, 270, progress_row, 280, white);
  // One range of 75 to 164 for the whole zone, so its growth is evenly dense or sparse throughout.
  const int flora_range = rand() % 90 + 75;
  for (int x = 0; x < zone_width; x++) {
    if (screen) putpixel(screen, static_cast<int>(x * 0.5 + 280), progress_row, white);
    for (int y = 0; y < zone_height; y++) {
      POSITION& cell = zone.pos[x][y];
      cell.x = x;
      cell.y = y;
      // Position and level are set before the cell is painted, as surface_cell and cave_cell read
      // the position.
      cell.level = zone.level;
      if (zone.zone_z == surface_z) {
        surface_cell(zone, gen, cell, flora_range);
      } else if (zone.zone_z == space_z) {
        space_cell(cell);
      } else if (zone.zone_z < surface_z) {
        cave_cell(zone, gen, cell, flora_range);
      }
    }
  }
}

}  // namespace

// Generation reaches the clock and zone storage only through these three pointers, so replacing
// one redirects every such call here.
std::time_t (*generation_clock)() = clock_now;
int (*generation_load_zone)(ZONE&, int, int, int, bool, bool) = load_through_zone;
void (*generation_save_zone)(ZONE&, bool, bool) = save_through_zone;

// Prepares the template cells for the zone at (x, y, z). The liquid gets its colour, name and
// hazard, and the wall its final colour and name, only in apply_biome, which needs to run before
// either is used as a brush.
GENERATION::GENERATION(int level, int x, int y, int z) {
  gravel.land = land_floor;
  gravel.model = model_road;
  gravel.color = colour565(2, 5, 2);
  gravel.name = "Gravel";
  gravel.walk_cost = 0.8f;
  gravel.liquid = false;

  liquid.land = land_floor;
  liquid.model = model_liquid;
  liquid.liquid = true;
  liquid.sight_factor = 0.5f;
  liquid.level = level;
  liquid.walk_cost = 2.0f;

  wall.land = land_solid;
  wall.model = model_wall;
  wall.color = colour565(13, 27, 13);
  wall.name = "Solid Wall";

  cave_exit.land = land_link;
  cave_exit.model = model_wall;
  // cave_cell tells an exit from an entrance by this white, so the two link colours must differ.
  cave_exit.color = white;
  cave_exit.name = "Cave Exit";
  cave_exit.link_zone_x = x;
  cave_exit.link_zone_y = y;
  cave_exit.link_zone_z = z + 1;

  cave_entrance.land = land_link;
  cave_entrance.model = model_space;
  cave_entrance.color = 0;
  cave_entrance.name = "Cave Entrance";
  cave_entrance.link_zone_x = x;
  cave_entrance.link_zone_y = y;
  cave_entrance.link_zone_z = z - 1;

  floor.land = land_floor;
  floor.model = model_ground;
  floor.color = colour565(3, 7, 3);
  floor.name = "Floor";
  floor.walk_cost = 0.75f;

  door.land = land_closed_door;
  door.model = model_door;
  door.color = colour565(17, 20, 2);
  door.name = "Closed Door";
  door.walk_cost = 0.8f;

  bot.land = land_solid;
  bot.model = model_bot;
  bot.color = colour565(10, 20, 10);
  bot.level = level;
}

// Distance from the start zone in steps, with height or depth counted double: (50003, 49998,
// 49999) gives 3 + 2 + 2 = 7. The minimum of 1 matters because scatter_loot takes a remainder by
// the cell level, which cell_pass copies from the zone.
int zone_level_at(int x, int y, int z) {
  const int level = std::abs(x - start_coordinate) + std::abs(y - start_coordinate) +
                    std::abs(2 * z - 2 * start_coordinate);
  return level < 1 ? 1 : level;
}

// `biome` indexes the table unchecked; create_zone brings it into range first.
void apply_biome(ZONE& zone, GENERATION& gen, int biome) {
  const BiomeTerrain& terrain = biome_terrain[biome];
  for (int i = 0; i < 3; i++) {
    if (terrain.shared_grey) {
      // One draw shared by ground, rock and tree keeps their brightness difference the same in
      // each of the three shades.
      const int m = rand() % 30;
      zone.ground_colors[i] = grey_colour(terrain.ground.r.base + m);
      zone.rock_colors[i] = grey_colour(terrain.rock.r.base + m);
      zone.tree_colors[i] = grey_colour(terrain.tree.r.base + m);
    } else {
      zone.ground_colors[i] = roll_colour(terrain.ground);
      zone.rock_colors[i] = roll_colour(terrain.rock);
      zone.tree_colors[i] = roll_colour(terrain.tree);
    }
  }
  zone.liquid_color = roll_colour(terrain.liquid);
  zone.statue_color = roll_colour(terrain.statue);

  gen.liquid.level = zone.level;
  gen.liquid.walk_cost = 2.0f;
  gen.liquid.color = zone.liquid_color;
  gen.liquid.name = terrain.liquid_name;
  // The table names the hazard field through a member pointer, null for a harmless liquid. Its
  // strength grows with the zone's level.
  if (terrain.liquid_hazard) gen.liquid.*terrain.liquid_hazard = lv_add(zone.level, 5.0f, 20, -0.5f);
  gen.wall.color = colour565(terrain.wall_r, terrain.wall_g, terrain.wall_b);
  gen.wall.name = terrain.wall_name;
  gen.ground_name = terrain.ground_name;
}

void road_walk(ZONE& zone, int x, int y, const POSITION& templ, int h) {
  for (int step = 0; step < 90; step++) {
    // Drawn on each step, but it turns the road only when it is a multiple of 35 and the centre is
    // well inside the grid. The new heading may equal the old one.
    const int r = rand();
    if (r % 35 == 0 && x >= 6 && x <= 74 && y >= 6 && y <= 44) h = rand() % 4;
    int dx = 0, dy = 0;
    switch (h) {
      // Steps are 2 or 3 cells long, short enough for the radius 3 diamonds to join into an
      // unbroken road.
      case 0: dx = 3 - rand() % 2; break;
      case 1: dx = rand() % 2 - 3; break;
      case 2: dy = 3 - rand() % 2; break;
      case 3: dy = rand() % 2 - 3; break;
    }
    x += dx;
    y += dy;
    if (x > 85 || y > 55 || x < -5 || y < -5) h ^= 1;  // east and west, south and north swap
    paint_diamond(zone, x, y, 3, templ, false);
  }
}

void blob_walk(ZONE& zone, int x, int y, const POSITION& templ, int length, int dx, int dy, int radius,
               bool over_interior) {
  for (int step = 0; step < length; step++) {
    // Paints before it moves, so the start cell is covered and a length of 1 uses the caller's
    // radius unchanged.
    paint_diamond(zone, x, y, radius, templ, over_interior);
    if (rand() % 20 == 0) {
      dx = rand() % 3 - 1;
      dy = rand() % 3 - 1;
      // The 4 to 13 limit applies only at a change of direction: a tunnel started at radius 2
      // jumps to 4 at its first one.
      radius = std::min(13, std::max(4, radius + rand() % 3 - 1));
    }
    x += dx;
    y += dy;
  }
}

void scatter_loot(ZONE& zone) {
  int count = rand() % 5;
  // Caves make up to 19 tries instead of 4; the first draw is taken all the same. A try that hits
  // a wall, a link or liquid is lost, not repeated.
  if (zone.zone_z < surface_z) count = rand() % 20;
  for (int i = 0; i < count; i++) {
    const int x = rand() % zone_width;
    const int y = rand() % zone_height;
    POSITION& cell = zone.pos[x][y];
    if (cell.land != land_floor || cell.liquid) continue;
    // 1 up to the cell's level.
    const int item_level = 1 + rand() % cell.level;
    ITEM* item = generate_item(item_level, kind_random, 3, false, false, false, false, s_pre_name[0], false,
                               false, false, false, false, false, 0, false);
    if (!item) continue;
    // The cell owns its ground item, and two tries can hit the same cell, so the earlier item is
    // freed before its pointer is overwritten.
    delete cell.things[first_ground_slot].item;
    cell.things[first_ground_slot].set_item(item);
    item->x = x;
    item->y = y;
  }
}


void ZONE::create_zone(int flora_in, int biome_in, int x, int y, int z, bool keep) {
  if (player) player->explored++;
  zone_x = x;
  zone_y = y;
  zone_z = z;

  level = zone_level_at(x, y, z);
  GENERATION gen(level, x, y, z);

  roll_attributes(*this);

  // Reads the stub's cells before anything is painted over them.
  if (keep) scan_stub_borders(*this, gen);

  // From here on every draw comes from the clock, so zones generated within
  // one second of it share their sequence.
  srand(static_cast<unsigned>(generation_clock()));

  flora = flora_in;
  // A biome read from a damaged stub would index past the tables.
  biome = biome_in >= 0 && biome_in < biome_count ? biome_in : biome_water;
  if (z <= surface_z) {
    has_pool = (rand() & 1) == 0;
    // Drawn before the town test, so towns and other zones use the same number of draws here.
    const bool road_drawn = rand() % 5 == 0;
    has_road = road_drawn || zone_type == zone_town;
  } else {
    has_pool = false;
    has_road = false;
  }

  apply_biome(*this, gen, biome);

  if (zone_type == zone_town) {
    lay_out_town(*this, gen);
  } else if ((rand() & 3) == 0 && z == surface_z) {
    if ((rand() & 3) == 0) place_lone_building(*this, gen);
  }

  if (z == surface_z) {
    // Roads arriving from neighbours take the place of a fresh one, even when has_road is set.
    if (keep && gen.road_run_count > 0) {
      continue_road_runs(*this, gen);
    } else if (has_road || is_start_zone(x, y, z)) {
      const int start_x = rand() % 60 + 10;
      const int start_y = rand() % 30 + 10;
      const int heading = rand() % 4;
      road_walk(*this, start_x, start_y, gen.gravel, heading);
    }
  }
  if (keep && gen.road_run_count > 0 && z < surface_z) continue_tunnel_runs(*this, gen);

  // Comes after the roads, so a pool flows around a road and never cuts it.
  if (has_pool) {
    const int start_x = rand() % 60 + 10;
    const int start_y = rand() % 30 + 10;
    const int length = rand() % 70 + 10;
    const int dx = rand() % 3 - 1;
    const int dy = rand() % 3 - 1;
    const int radius = rand() % 10 + 4;
    blob_walk(*this, start_x, start_y, gen.liquid, length, dx, dy, radius);
  }

  if (z == space_z) make_asteroid(*this, gen);

  if (keep && gen.liquid_run_count > 0) continue_liquid_runs(*this, gen);

  // Has to follow all the brushes, since it gives every unset surface or space cell its final
  // terrain.
  cell_pass(*this, gen);

  if (flora == flora_underground) {
    // One paint of radius 80 reaches every cell: what is still unset becomes
    // breakable wall.
    POSITION fill = gen.wall;
    fill.destroy_type = destroy_breakable;
    blob_walk(*this, 40, 25, fill, 1, 0, 0, 80);
  }

  // Space zones get neither loot nor stubs. Loot waits until here because it needs the finished
  // floor and the levels set by cell_pass.
  if (z <= surface_z) {
    if (zone_type != zone_town) scatter_loot(*this);
    write_neighbour_stubs(*this, gen);
  }
}
