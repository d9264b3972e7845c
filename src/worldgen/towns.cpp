#include "worldgen/towns.h"

#include <allegro.h>

#include <memory>

#include "media/resources.h"
#include "model/movement.h"
#include "model/perception.h"
#include "model/zone.h"
#include "persist/slots.h"
#include "worldgen/terrain.h"

namespace {

const int start_coordinate = 50000;
const int surface_z = 50000;
const int white = 0xffff;

const int model_statue = 38;  // '&'
const int model_liquid = 131;
const int model_waypoint = 137;
const int model_road = 141;

// The fixed cells of every town: the start zone's statue, the waypoint that
// leads back to the town generated before this one (A), and the one that
// stays disabled until the next town links to it (and then becomes B).
const int statue_x = 40, statue_y = 27;
const int waypoint_a_x = 37, waypoint_a_y = 25;
const int waypoint_b_x = 43, waypoint_b_y = 25;
// Colours go by the library's channel shifts, known only once it runs.
int active_waypoint_colour() { return colour565(7, 17, 31); }
int disabled_waypoint_colour() { return colour565(7, 17, 21); }

// The six shops every town holds once, by the kind a plot draws.
struct ShopKind {
  int function;
  const char* bot_name;
  int sign;
  bool extras;  // a Terminal and a Workbench
};
const int shop_kind_count = 6;
const ShopKind shop_kinds[shop_kind_count] = {
    {function_wielding_bot, "Wielding Bot", 'W', false},
    {function_equipment_bot, "Equipment Bot", 'E', false},
    {function_apparel_bot, "Apparel Bot", 'A', false},
    {function_hospital_bot, "Hospital Bot", 'H', false},
    {function_quest_bot, "Quest Bot", 'Q', false},
    {function_workshop_bot, "Workshop Bot", 'K', true},
};

// The top-left corners of the six shop plots.
const int plot_x[3] = {10, 32, 54};
const int plot_y[2] = {10, 30};

// The border a stub's runs are read along: rows 2..47 of a west or east
// border, columns 2..77 of a north or south one; the corners and their
// neighbours belong to two borders and are never read.
const int edge_west = 0, edge_east = 1, edge_north = 2, edge_south = 3;
const int border_first = 2;
const int border_end[4] = {zone_height - 2, zone_height - 2, zone_width - 2, zone_width - 2};

// The inward unit step from each border.
const int inward_dx[4] = {1, -1, 0, 0};
const int inward_dy[4] = {0, 0, 1, -1};

// The column of a west or east border, the row of a north or south one.
const int border_line[4] = {0, zone_width - 1, 0, zone_height - 1};

POSITION& border_cell(ZONE& zone, int edge, int along) {
  switch (edge) {
    case edge_west: return zone.pos[0][along];
    case edge_east: return zone.pos[zone_width - 1][along];
    case edge_north: return zone.pos[along][0];
    default: return zone.pos[along][zone_height - 1];
  }
}

// The terrain of `cell` as a template: what painting copies, and nothing it
// holds or points to.
POSITION terrain_of(const POSITION& cell) {
  POSITION copy;
  copy.set_land(cell, false, true);
  return copy;
}

void paint_if_unset(POSITION& cell, const POSITION& templ) {
  if (cell.land == land_unset) cell.set_land(templ, false, false);
}

void clear_hazards(POSITION& cell) {
  cell.damage = 0.0f;
  cell.fire_damage = 0.0f;
  cell.cold_damage = 0.0f;
  cell.poison_damage = 0.0f;
  cell.electrical_damage = 0.0f;
}

// The fields every fixed cell of a town sets; the rest it keeps.
void fixed_cell(POSITION& cell, int land, int model, int colour, const char* name) {
  cell.land = land;
  cell.model = model;
  cell.color = colour;
  cell.name = name;
  cell.sight_factor = 1.0f;
  cell.liquid = false;
  clear_hazards(cell);
  cell.function = function_none;
  cell.destroy_type = destroy_none;
}

void set_link(POSITION& cell, int zone_x, int zone_y, int zone_z, int x, int y) {
  cell.link_zone_x = zone_x;
  cell.link_zone_y = zone_y;
  cell.link_zone_z = zone_z;
  cell.link_x = x;
  cell.link_y = y;
}

// The previous town's disabled waypoint becomes waypoint B, leading to the
// new town's waypoint A. Only a complete town is rewritten: a stub saved as
// complete would never be generated and stay a zone of unset cells. The
// temporary zone goes with the scope, on every path.
void link_previous_town(const ZONE& zone) {
  std::unique_ptr<ZONE> previous(new ZONE);
  const int found =
      generation_load_zone(*previous, last_town_zone_x, last_town_zone_y, surface_z, false, false);
  if (found != load_complete) return;
  // Only the terrain of a waypoint and its link: the cell keeps the rest.
  POSITION& b = previous->pos[waypoint_b_x][waypoint_b_y];
  b.land = land_link;
  b.model = model_waypoint;
  b.color = active_waypoint_colour();
  b.name = "Active Waypoint B";
  set_link(b, zone.zone_x, zone.zone_y, zone.zone_z, waypoint_a_x, waypoint_a_y);
  generation_save_zone(*previous, false, true);
}

// Reads one kind of run (road or liquid, by glyph) off the four borders.
// Runs beyond the records' eight are passed over: they neither take a
// record nor touch one.
void scan_runs(ZONE& zone, int model, EdgeRun* runs, int& count) {
  for (int edge = edge_west; edge <= edge_south; edge++) {
    int start = -1;
    for (int along = border_first; along < border_end[edge]; along++) {
      const POSITION& cell = border_cell(zone, edge, along);
      if (cell.model == model) {
        if (start < 0) {
          start = along;
          if (count < max_edge_runs) runs[count].templ = terrain_of(cell);
        }
        continue;
      }
      if (start < 0) continue;
      if (count < max_edge_runs) {
        EdgeRun& run = runs[count];
        const int middle = (start + along) / 2;
        const bool upright = edge == edge_west || edge == edge_east;
        run.centre_x = upright ? border_line[edge] : middle;
        run.centre_y = upright ? middle : border_line[edge];
        run.half = (along - start) / 2;
        run.edge = edge;
        count++;
      }
      start = -1;
    }
  }
}

// One neighbour: the cells of this zone that it continues, painted where it
// is still unset.
void paint_neighbour(const ZONE& zone, const GENERATION& gen, ZONE& neighbour, int k) {
  const int last_x = zone_width - 1, last_y = zone_height - 1;
  const bool below = neighbour.zone_z < zone.zone_z;
  for (int cx = 0; cx < zone_width; cx++) {
    if (screen) putpixel(screen, static_cast<int>(cx * 0.1 + 8 * k + 320), progress_row, white);
    for (int cy = 0; cy < zone_height; cy++) {
      switch (k) {
        case 0:
          if (cx == 0) paint_if_unset(neighbour.pos[last_x][cy], zone.pos[0][cy]);
          break;
        case 1:
          if (cy == 0) paint_if_unset(neighbour.pos[cx][last_y], zone.pos[cx][0]);
          break;
        case 2:
          if (cx == last_x) paint_if_unset(neighbour.pos[0][cy], zone.pos[last_x][cy]);
          break;
        case 3:
          if (cy == last_y) paint_if_unset(neighbour.pos[cx][0], zone.pos[cx][last_y]);
          break;
        default: {
          const POSITION& link = zone.pos[cx][cy];
          POSITION& target = neighbour.pos[cx][cy];
          if (link.land != land_link || link.link_zone_z != neighbour.zone_z) break;
          if (target.land != land_unset) break;
          // Straight back to this very cell.
          target.set_land(below ? gen.cave_exit : gen.cave_entrance, false, false);
          target.link_x = cx;
          target.link_y = cy;
          target.link_zone_z = zone.zone_z;
        }
      }
    }
  }
}

void build_in_zone(ZONE& zone, const POSITION* wall, const POSITION* floor, const POSITION* door,
                   const POSITION* bot, int x, int y, int w, int h, int sign, bool extras) {
  zone.place_building(wall, floor, door, bot, x, y, w, h, sign, extras);
}

}  // namespace

void (*generation_place_building)(ZONE&, const POSITION*, const POSITION*, const POSITION*, const POSITION*,
                                  int, int, int, int, int, bool) = build_in_zone;

void scan_stub_borders(ZONE& zone, GENERATION& gen) {
  scan_runs(zone, model_road, gen.road_runs, gen.road_run_count);
  scan_runs(zone, model_liquid, gen.liquid_runs, gen.liquid_run_count);
  if (zone.zone_z != surface_z) return;
  for (int edge = edge_west; edge <= edge_south; edge++)
    for (int along = border_first; along < border_end[edge]; along++) {
      const POSITION& cell = border_cell(zone, edge, along);
      if (cell.model != model_ground) continue;
      gen.edge_floor[edge] = terrain_of(cell);
      break;
    }
}

void lay_out_town(ZONE& zone, GENERATION& gen) {
  const bool start = zone.zone_x == start_coordinate && zone.zone_y == start_coordinate;
  if (start) {
    fixed_cell(zone.pos[statue_x][statue_y], land_solid, model_statue, zone.statue_color, "Esperenza Statue");
  } else {
    POSITION& a = zone.pos[waypoint_a_x][waypoint_a_y];
    fixed_cell(a, land_link, model_waypoint, active_waypoint_colour(), "Active Waypoint A");
    set_link(a, last_town_zone_x, last_town_zone_y, surface_z, waypoint_b_x, waypoint_b_y);
  }
  fixed_cell(zone.pos[waypoint_b_x][waypoint_b_y], land_floor, model_waypoint, disabled_waypoint_colour(),
             "Disabled Waypoint");
  if (!start) link_previous_town(zone);
  last_town_zone_x = zone.zone_x;
  last_town_zone_y = zone.zone_y;

  bool built[shop_kind_count] = {};
  for (int px : plot_x)
    for (int py : plot_y) {
      int kind = rand() % shop_kind_count;
      while (built[kind]) kind = rand() % shop_kind_count;
      const ShopKind& shop = shop_kinds[kind];
      gen.bot.function = shop.function;
      gen.bot.name = shop.bot_name;
      const int h = rand() % 6 + 7;
      const int w = rand() % 9 + 7;
      generation_place_building(zone, &gen.wall, &gen.floor, &gen.door, &gen.bot, px, py, w, h, shop.sign,
                                shop.extras);
      built[kind] = true;
    }
}

void place_lone_building(ZONE& zone, GENERATION& gen) {
  gen.wall.destroy_type = destroy_breakable;
  gen.door.destroy_type = destroy_breakable;
  gen.floor.destroy_type = destroy_breakable;
  const bool extras = (rand() & 1) != 0;
  const int h = rand() % 6 + 7;
  const int w = rand() % 9 + 7;
  const int y = rand() % 20 + 10;
  const int x = rand() % 50 + 10;
  // The floor as the bot: a building without a shop.
  generation_place_building(zone, &gen.wall, &gen.floor, &gen.door, &gen.floor, x, y, w, h, -1, extras);
}

void continue_road_runs(ZONE& zone, GENERATION& gen) {
  for (int i = 0; i < gen.road_run_count; i++) {
    const EdgeRun& run = gen.road_runs[i];
    if (run.half >= 1) road_walk(zone, run.centre_x, run.centre_y, run.templ, run.edge);
  }
}

void continue_tunnel_runs(ZONE& zone, GENERATION& gen) {
  for (int i = 0; i < gen.road_run_count; i++) {
    const EdgeRun& run = gen.road_runs[i];
    if (run.half < 1) continue;
    const int length = rand() % 50 + 15;
    blob_walk(zone, run.centre_x, run.centre_y, run.templ, length, inward_dx[run.edge], inward_dy[run.edge],
              run.half);
  }
}

void continue_liquid_runs(ZONE& zone, GENERATION& gen) {
  for (int i = 0; i < gen.liquid_run_count; i++) {
    const EdgeRun& run = gen.liquid_runs[i];
    if (run.half < 1) continue;
    const int length = rand() % 70 + 10;
    blob_walk(zone, run.centre_x, run.centre_y, run.templ, length, inward_dx[run.edge], inward_dy[run.edge],
              run.half);
  }
}

bool blend_edge(ZONE&, GENERATION& gen, POSITION& cell) {
  const int x = cell.x, y = cell.y;
  const bool border = is_edge(x, y);
  // Each test draws only when its position holds; the template and the
  // border are looked at after the draw.
  int edge = -1;
  if (x < 15 && rand() % (x + 1) < 2 && gen.edge_floor[edge_west].land != land_unset && !border) {
    edge = edge_west;
  } else if (x >= 66 && rand() % (80 - x) < 2 && gen.edge_floor[edge_east].land != land_unset && !border) {
    edge = edge_east;
  } else if (y < 10 && rand() % (y + 1) < 2 && gen.edge_floor[edge_north].land != land_unset && !border) {
    edge = edge_north;
  } else if (y >= 41 && rand() % (50 - y) < 2 && gen.edge_floor[edge_south].land != land_unset && !border) {
    edge = edge_south;
  }
  if (edge < 0) return false;
  cell.set_land(gen.edge_floor[edge], false, false);
  return true;
}

void write_neighbour_stubs(ZONE& zone, GENERATION& gen) {
  const int x = zone.zone_x, y = zone.zone_y, z = zone.zone_z;
  const int vertical = z == surface_z ? z - 1 : z + 1;
  const int neighbour[5][3] = {
      {x - 1, y, z}, {x, y - 1, z}, {x + 1, y, z}, {x, y + 1, z}, {x, y, vertical},
  };
  for (int k = 0; k < 5; k++) {
    const int nx = wrap_zone_coordinate(neighbour[k][0]);
    const int ny = wrap_zone_coordinate(neighbour[k][1]);
    const int nz = neighbour[k][2];
    std::unique_ptr<ZONE> stub(new ZONE);
    // A complete zone is never written here, whatever this zone's borders hold.
    if (generation_load_zone(*stub, nx, ny, nz, false, true) == load_complete) continue;
    stub->zone_x = nx;
    stub->zone_y = ny;
    stub->zone_z = nz;
    paint_neighbour(zone, gen, *stub, k);
    stub->biome = zone.biome;
    stub->flora = zone.flora;
    generation_save_zone(*stub, true, false);
  }
}
