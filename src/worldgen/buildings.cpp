// Buildings: ZONE::place_building draws one rectangular building into the
// zone being generated: outer walls, floor, corner signs, an outer door, and
// either a shop (a partition in which the bot is the counter, a locked inner
// door, a back room stocked with wares) or a lone building with chance locks
// and a chance partition; a Terminal and a Workbench on request.
#include <cstdio>
#include <cstdlib>

#include "media/resources.h"
#include "model/ground_and_doors.h"
#include "model/position.h"
#include "model/world.h"
#include "model/zone.h"
#include "persist/zone_file.h"

namespace {

const int min_side = 7;     // the smallest w and h whose random ranges are all non-empty
const int lock_keys = 100;  // a building's locks take key numbers 0 to 99

// Corner signs: the letter is the glyph; six letters also name the sign.
struct SignName {
  int letter;
  const char* name;
};
const SignName sign_names[] = {
    {'A', "Apparel Sign"},  {'E', "Equipment Sign"}, {'H', "Hospital Sign"},
    {'K', "Workshop Sign"}, {'Q', "Quest Sign"},     {'W', "Wielding Sign"},
};
const int sign_r = 2, sign_g = 22, sign_b = 15;

// The two objects of a building's front room, set on a floor cell.
struct Fixture {
  int model;
  int function;
  const char* name;
};
const Fixture terminal = {135, function_terminal, "Terminal"};
const Fixture workbench = {136, function_workbench, "Workbench"};
const int fixture_r = 15, fixture_g = 30, fixture_b = 15;

// The side of the outer door, drawn 0 top, 1 bottom, 2 left, 3 right, fixes
// the rest. The partition runs along the door's wall: "along" is the axis of
// that wall (columns for a top or bottom door), "across" the other. The
// partition line P = the across origin + p_offset + rand() % (across extent
// - 6); the stock cell is the bot's neighbour one step across, away from the
// door. The ranges leave the front room at least 3 lines deep on the near
// side and 4 on the far side, the back room at least 2 and 1.
struct DoorSide {
  bool rows;      // the partition is a row (a top or bottom door)
  bool far_wall;  // the door stands on row y+h or column x+w
  int p_offset;
  int stock_step;
};
const DoorSide door_sides[4] = {
    {true, false, 4, 1},   // top
    {true, true, 2, -1},   // bottom
    {false, false, 4, 1},  // left
    {false, true, 2, -1},  // right
};

// The caller's mistake ends the program at once: a side below 7 would take a
// remainder by zero or less.
[[noreturn]] void broken_contract(const char* what) {
  std::fprintf(stderr, "place_building: %s\n", what);
  std::abort();
}

// A building is drawn before anything else paints the zone, so its cells are
// unset but for what a stub brought along; it overwrites whatever they hold
// (and its own cells: a door in its wall, a bot in its partition). Writes are
// clipped to the grid, and a travel link is never built over: a cave's way up
// must still arrive somewhere and lead back down from where it stands. The
// cell a building may write at (i, j), or null.
POSITION* building_cell(ZONE& zone, int i, int j) {
  if (i < 0 || i >= zone_width || j < 0 || j >= zone_height) return nullptr;
  POSITION* c = &zone.pos[i][j];
  return c->land == land_link ? nullptr : c;
}

POSITION* paint(POSITION* c, const POSITION& from) {
  if (c) c->set_land(from, false, false);
  return c;
}

// A forced lock with a new number; the number is drawn even when the door
// could not be built, so the draws after it stay where they were.
void lock(POSITION* door) {
  const int key = rand() % lock_keys;
  if (door) door->door_action(player, door_lock, key, true);
}

// The building's rectangle by the axes of its door side.
struct Axes {
  ZONE& zone;
  const DoorSide& side;
  int along0, across0, along_extent, across_extent;

  Axes(ZONE& zone, const DoorSide& side, int x, int y, int w, int h)
      : zone(zone),
        side(side),
        along0(side.rows ? x : y),
        across0(side.rows ? y : x),
        along_extent(side.rows ? w : h),
        across_extent(side.rows ? h : w) {}

  POSITION* at(int along, int across) const {
    return side.rows ? building_cell(zone, along, across) : building_cell(zone, across, along);
  }
};

void put_sign(POSITION* c, int sign) {
  if (!c) return;
  c->model = sign;
  c->color = colour565(sign_r, sign_g, sign_b);
  for (const SignName& s : sign_names)
    if (s.letter == sign) c->name = s.name;
}

// A cell of the front room's inner area, column first, drawn until it is one
// the object may stand on; nothing when no cell of the area is.
struct Area {
  int x1, x2, y1, y2;
};
POSITION* draw_cell(ZONE& zone, const Area& a, bool over_solid) {
  auto fits = [&](POSITION* c) { return c && (over_solid || c->land != land_solid); };
  bool any = false;
  for (int i = a.x1; i <= a.x2 && !any; ++i)
    for (int j = a.y1; j <= a.y2 && !any; ++j) any = fits(building_cell(zone, i, j));
  if (!any) return nullptr;
  for (;;) {
    const int i = a.x1 + rand() % (a.x2 - a.x1 + 1);
    const int j = a.y1 + rand() % (a.y2 - a.y1 + 1);
    POSITION* c = building_cell(zone, i, j);
    if (fits(c)) return c;
  }
}

void put_fixture(POSITION* c, const Fixture& f, const ZONE& zone) {
  if (!c) return;
  c->land = land_solid;
  c->model = f.model;
  c->function = f.function;
  c->color = colour565(fixture_r, fixture_g, fixture_b);
  c->name = f.name;
  // A town's are as unbreakable as its floor; elsewhere they can be broken.
  if (zone.zone_type != zone_town) c->destroy_type = destroy_breakable;
}

}  // namespace

void ZONE::place_building(const POSITION* wall, const POSITION* floor, const POSITION* door, const POSITION* bot, int x,
                          int y, int w, int h, int sign, bool extras) {
  if (w < min_side || h < min_side) broken_contract("w and h must be at least 7");

  // Outer walls and the interior, corner signs included.
  for (int i = x; i <= x + w; ++i) {
    paint(building_cell(*this, i, y), *wall);
    paint(building_cell(*this, i, y + h), *wall);
  }
  for (int j = y + 1; j <= y + h - 1; ++j) {
    paint(building_cell(*this, x, j), *wall);
    paint(building_cell(*this, x + w, j), *wall);
  }
  for (int i = x + 1; i < x + w; ++i)
    for (int j = y + 1; j < y + h; ++j) {
      POSITION* c = paint(building_cell(*this, i, j), *floor);
      const bool corner = (i == x + 1 || i == x + w - 1) && (j == y + 1 || j == y + h - 1);
      if (sign >= 0 && corner) put_sign(c, sign);
    }

  // The outer door, never on a corner, and the partition line.
  const DoorSide& side = door_sides[rand() % 4];
  const Axes box(*this, side, x, y, w, h);
  const int door_along = box.along0 + 1 + rand() % (box.along_extent - 1);
  const int door_across = side.far_wall ? box.across0 + box.across_extent : box.across0;
  POSITION* outer_door = paint(box.at(door_along, door_across), *door);
  const int P = box.across0 + side.p_offset + rand() % (box.across_extent - 6);
  auto build_partition = [&] {
    for (int a = box.along0 + 1; a <= box.along0 + box.along_extent - 1; ++a) paint(box.at(a, P), *wall);
  };

  if (bot == floor) {
    if (rand() % 3 == 0) lock(outer_door);
    if (rand() % 3 == 0) {
      build_partition();
      // Any partition cell but the first.
      POSITION* inner = paint(box.at(box.along0 + 2 + rand() % (box.along_extent - 2), P), *door);
      if (rand() % 3 == 0) lock(inner);
    }
  } else {
    build_partition();
    const int bot_along = box.along0 + 2 + rand() % (box.along_extent - 2);
    POSITION* counter = paint(box.at(bot_along, P), *bot);
    // The inner door on the first partition cell, next to the side wall.
    lock(paint(box.at(box.along0 + 1, P), *door));
    // The wares lie behind the counter; where a link holds the bot's place
    // or the stock cell's, the shop has neither a stock link nor wares.
    POSITION* stock = box.at(bot_along, P + side.stock_step);
    if (counter && stock) {
      counter->stock = stock;
      stock->stock_kind = bot->function;
      restock_cell(*stock, bot->level);
    }
  }

  if (extras) {
    // The front room less its ring along the walls and the partition.
    const int near_line = side.far_wall ? P + 2 : box.across0 + 2;
    const int far_line = side.far_wall ? box.across0 + box.across_extent - 2 : P - 2;
    const int along1 = box.along0 + 2, along2 = box.along0 + box.along_extent - 2;
    const Area area = side.rows ? Area{along1, along2, near_line, far_line} : Area{near_line, far_line, along1, along2};
    put_fixture(draw_cell(*this, area, true), terminal, *this);
    put_fixture(draw_cell(*this, area, false), workbench, *this);
  }
}
