// Buildings on hand-made zones: the walls, door sides and partition ranges
// over many seeds, shop stock by kind, locks and key numbers, corner signs,
// the Terminal and the Workbench, what a building leaves alone (cells off its
// rectangle, off the grid, travel links) and the caller's contract.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "media/resources.h"
#include "model/actor.h"
#include "model/item.h"
#include "model/position.h"
#include "model/world.h"
#include "model/zone.h"
#include "support/builders.h"
#include "support/headless.h"
#include "worldgen/item_factory.h"

namespace {

// The generation templates a town hands its buildings.
struct Templates {
  // place_building takes these by address, so a Templates object has to outlive the call that
  // draws from it.
  POSITION wall, floor, door, bot;
};
// No destroy_type is set here; lone_templates adds it. Models 133, 134 and 151 differ so that the
// helpers below can recognise a drawn cell: read_layout looks for 134 and bot_of for 151, so a
// changed number must change there too.
Templates town_templates(int function = function_wielding_bot, int level = 9) {
  Templates t;
  t.wall.land = land_solid;
  t.wall.model = 133;
  t.wall.color = colour565(13, 27, 13);
  t.wall.name = "Solid Wall";
  t.floor.land = land_floor;
  t.floor.model = model_ground;
  t.floor.color = colour565(3, 7, 3);
  t.floor.name = "Floor";
  t.floor.walk_cost = 0.75f;
  t.door.land = land_closed_door;
  t.door.model = 134;
  t.door.color = colour565(17, 20, 2);
  t.door.name = "Closed Door";
  t.door.walk_cost = 0.8f;
  t.bot.land = land_solid;
  t.bot.model = 151;
  t.bot.color = colour565(10, 20, 10);
  t.bot.level = level;
  t.bot.function = function;
  t.bot.name = "Wielding Bot";
  return t;
}

// A lone building's templates: breakable, and the floor stands in for the bot.
Templates lone_templates() {
  Templates t = town_templates();
  t.wall.destroy_type = t.door.destroy_type = t.floor.destroy_type = destroy_breakable;
  return t;
}

// w and h are the distances from the first wall to the opposite one, and both ends belong to the
// building. A 7 by 7 rectangle at 10,10 therefore covers 8 by 8 cells, 10 to 17 each way, with 6
// by 6 cells inside its walls.
struct Rect {
  int x, y, w, h;
};

// One building drawn after srand(seed) into an open zone of ground.
struct Built {
  // The zone stays at one heap address when a Built is moved, so the POSITION pointers in a Layout
  // or Fixtures remain valid for as long as the Built that owns the zone lives.
  std::unique_ptr<ZONE> zone;
  Rect r;
  // There is no bounds check, so callers keep i and j on the grid.
  POSITION& at(int i, int j) { return zone->pos[i][j]; }
};
// Passing the floor template in the bot's place is what asks for a lone building instead of a
// shop. A sign of -1 means no sign, while 0 still counts as one, as the GlyphZero case shows.
Built build(Templates& t, bool shop, Rect r, unsigned seed, int sign = -1, bool extras = false,
            int zone_type = zone_town) {
  Built b{make_open_zone(), r};
  b.zone->zone_type = zone_type;
  // Seeding comes right before the draw, so the same seed, templates and rectangle give the same
  // building again. The link tests depend on this to predict where a part will fall.
  srand(seed);
  b.zone->place_building(&t.wall, &t.floor, &t.door, shop ? &t.bot : &t.floor, r.x, r.y, r.w, r.h, sign, extras);
  return b;
}

bool on_ring(const Rect& r, int i, int j) {
  const bool inside = i >= r.x && i <= r.x + r.w && j >= r.y && j <= r.y + r.h;
  return inside && (i == r.x || i == r.x + r.w || j == r.y || j == r.y + r.h);
}
// These are the cells diagonally inside the wall corners, at offsets 1 and extent - 1. The
// partition runs from offset 2 to extent - 3 at the widest, so it never takes one of them.
bool sign_corner(const Rect& r, int i, int j) {
  return (i == r.x + 1 || i == r.x + r.w - 1) && (j == r.y + 1 || j == r.y + r.h - 1);
}

// What a built building turned out to be, read off its cells.
struct Layout {
  // The numbering carries meaning: below 2 the door is in a horizontal wall, and an even side is
  // the one with the lower coordinate. rows() and the side % 2 tests rely on it.
  int side = -1;  // of the outer door: 0 top, 1 bottom, 2 left, 3 right
  int door_x = -1, door_y = -1;
  int P = -1;                        // the partition's row (sides 0, 1) or column (2, 3); -1 without one
  std::vector<POSITION*> partition;  // from its first cell, next to the side wall
};
bool rows(int side) { return side < 2; }

// Works only from what was drawn, with no knowledge of the random choices. The outer door is found
// by its model, which a locked and an unlocked door share, and the side it is on then decides
// whether rows or columns are searched for the partition.
Layout read_layout(Built& b) {
  Layout l;
  const Rect& r = b.r;
  for (int i = r.x; i <= r.x + r.w; ++i)
    for (int j = r.y; j <= r.y + r.h; ++j)
      if (on_ring(r, i, j) && b.at(i, j).model == 134) {
        l.door_x = i;
        l.door_y = j;
        // The rows are tested before the columns, so a door on a corner would count as top or
        // bottom. The layout test checks that doors keep off the corners.
        l.side = j == r.y ? 0 : j == r.y + r.h ? 1 : i == r.x ? 2 : 3;
      }
  // Without an outer door there is no direction to search in; P stays -1 and the partition stays
  // empty.
  if (l.side < 0) return l;
  // The partition is the one interior line with no open ground on it.
  const int first = rows(l.side) ? r.y + 1 : r.x + 1;
  const int last = rows(l.side) ? r.y + r.h - 1 : r.x + r.w - 1;
  // The walls at both ends are left out: a width of 7 gives 6 cells, numbered 1 to 6 in the loop
  // below.
  const int length = (rows(l.side) ? r.w : r.h) - 1;
  for (int line = first; line <= last; ++line) {
    std::vector<POSITION*> cells;
    for (int k = 1; k <= length; ++k) {
      // Since k rises from 1, partition.front() is the cell at the lowest coordinate. The shop
      // tests expect the inner door exactly there.
      POSITION& c = rows(l.side) ? b.at(r.x + k, line) : b.at(line, r.y + k);
      if (c.land != land_floor) cells.push_back(&c);
    }
    // Walls, doors and a bot all differ from land_floor, so a partition fills the whole line. A
    // Terminal and a Workbench on one line are solid too, but they account for only 2 cells of at
    // least 6 and cannot pass for a partition.
    if (static_cast<int>(cells.size()) == length) {
      l.P = line;
      l.partition = cells;
    }
  }
  return l;
}

// The range of the partition line that a door side leaves, in the building's
// own terms: at least 3 front-room lines by a top or left door, 4 by a bottom
// or right one.
void partition_range(const Rect& r, int side, int& lo, int& hi) {
  // With y = 30 and h = 12, a top door gives lo = 34 and hi = 39, leaving front rows 31 to 33 at
  // the least. A bottom door gives 32 to 37, leaving front rows 38 to 41 at the least. An extent
  // of 7 leaves one possible line: offset 4 for an even side, offset 2 for an odd one.
  const int origin = rows(side) ? r.y : r.x;
  const int extent = rows(side) ? r.h : r.w;
  lo = origin + (side % 2 == 0 ? 4 : 2);
  hi = lo + extent - 7;
}

// The first entry is the smallest size allowed, where each door side has a single partition line.
// The others are wider than tall or taller than wide, so a mix-up of w and h shows.
const Rect sizes[] = {{10, 10, 7, 7}, {54, 30, 15, 12}, {32, 10, 11, 8}, {3, 20, 8, 15}};

// Every cell of the zone off the rectangle is the open ground it was.
void expect_outside_untouched(Built& b) {
  // It walks the grid, not the rectangle, so it also works for a rectangle that lies partly off
  // the grid. A failed ASSERT leaves only this helper; the calling test goes on.
  for (int i = 0; i < zone_width; ++i)
    for (int j = 0; j < zone_height; ++j) {
      if (i >= b.r.x && i <= b.r.x + b.r.w && j >= b.r.y && j <= b.r.y + b.r.h) continue;
      ASSERT_EQ(b.at(i, j).name, "Ground") << i << "," << j;
    }
}

// Wares start at slot 1 and the count ends at the first empty slot, so a ware after a gap would
// not be counted. Testing n + 1 against things_per_cell first keeps the read inside the array.
int ware_count(const POSITION& c) {
  int n = 0;
  while (n + 1 < things_per_cell && c.things[n + 1].item) ++n;
  return n;
}

// The one bot of a shop's partition.
POSITION* bot_of(const Layout& l) {
  // An empty partition gives nullptr as well, so callers need no separate check that there is one.
  for (POSITION* c : l.partition)
    if (c->model == 151) return c;
  return nullptr;
}

// --- Layout --------------------------------------------------------------

TEST(Building, AShopHasItsWallsOneUnlockedOuterDoorAndAPartitionInItsRange) {
  for (const Rect& r : sizes) {
    std::set<int> sides;
    // The partition lines are kept apart by door side, because the allowed range differs from side
    // to side.
    std::set<int> lines[4];
    std::set<int> door_offsets;
    for (unsigned seed = 1; seed <= 300; ++seed) {
      Templates t = town_templates();
      Built b = build(t, true, r, seed);
      const Layout l = read_layout(b);
      // This has to stop the test, since l.side indexes the lines array just below and -1 would
      // fall outside it.
      ASSERT_GE(l.side, 0) << seed;
      sides.insert(l.side);
      lines[l.side].insert(l.P);
      door_offsets.insert(rows(l.side) ? l.door_x - r.x : l.door_y - r.y);
      for (int i = r.x; i <= r.x + r.w; ++i)
        for (int j = r.y; j <= r.y + r.h; ++j) {
          if (!on_ring(r, i, j) || (i == l.door_x && j == l.door_y)) continue;
          ASSERT_EQ(b.at(i, j).name, "Solid Wall") << seed << ": " << i << "," << j;
        }
      const POSITION& outer = b.at(l.door_x, l.door_y);
      EXPECT_EQ(outer.land, land_closed_door);
      EXPECT_EQ(outer.name, "Closed Door");
      EXPECT_EQ(outer.key_id, no_lock);
      int lo, hi;
      partition_range(r, l.side, lo, hi);
      ASSERT_GE(l.P, lo) << seed;
      ASSERT_LE(l.P, hi) << seed;
      expect_outside_untouched(b);
    }
    // Each single building stayed within its limits above; from here on the seeds together must
    // show that the whole range is really used.
    EXPECT_EQ(sides.size(), 4u);
    for (int s = 0; s < 4; ++s) {
      int lo, hi;
      partition_range(r, s, lo, hi);
      // A std::set is ordered, so begin() is the lowest line seen and rbegin() the highest. Both
      // ends of the range must have come up.
      EXPECT_EQ(*lines[s].begin(), lo) << s;
      EXPECT_EQ(*lines[s].rbegin(), hi) << s;
    }
    // Never on a corner of the walls, every other wall cell of the side possible.
    EXPECT_EQ(*door_offsets.begin(), 1);
    // Offsets from all four sides share one set, so the longer dimension sets the maximum. For 15
    // by 12 a top door can reach offset 14, while a left door stops at 11.
    EXPECT_EQ(*door_offsets.rbegin(), std::max(r.w, r.h) - 1);
  }
}

TEST(Building, TheInteriorIsFloorAndKeepsItsCellsLevelsAndPlaces) {
  Templates t = town_templates();
  const Rect r = {20, 15, 9, 8};
  auto zone = make_open_zone();
  // A cell well inside the walls gets a level of its own before the build. Drawing floor over it
  // may change its looks but not this level or its coordinates.
  zone->pos[22][17].level = 40;
  srand(5);
  zone->place_building(&t.wall, &t.floor, &t.door, &t.floor, r.x, r.y, r.w, r.h, -1, false);
  EXPECT_EQ(zone->pos[22][17].level, 40);
  EXPECT_EQ(zone->pos[22][17].x, 22);
  EXPECT_EQ(zone->pos[22][17].y, 17);
  int floors = 0;
  for (int i = r.x + 1; i < r.x + r.w; ++i)
    for (int j = r.y + 1; j < r.y + r.h; ++j)
      if (zone->pos[i][j].name == "Floor") {
        ++floors;
        EXPECT_EQ(zone->pos[i][j].walk_cost, 0.75f);
        EXPECT_EQ(zone->pos[i][j].color, colour565(3, 7, 3));
      }
  // A lone building's interior: floor, save a partition when it has one.
  EXPECT_GE(floors, (r.w - 1) * (r.h - 1) - (r.w - 1));
}

TEST(Building, OverwritesWhatItsRectangleHeldAndNothingBeyondIt) {
  Templates t = town_templates();
  const Rect r = {40, 20, 8, 9};
  auto zone = make_open_zone();
  for (int i = r.x; i <= r.x + r.w; ++i)
    for (int j = r.y; j <= r.y + r.h; ++j) {
      POSITION& c = zone->pos[i][j];
      // Two kinds of land alternate under the building, so the result cannot depend on one
      // particular kind having been there. The name marks cells that were not drawn over.
      c.land = (i + j) % 3 == 0 ? land_unset : land_solid;
      c.name = "Rock";
      c.destroy_type = destroy_minable;
    }
  srand(11);
  // Shop, sign and extras are all asked for, so each drawing step runs over the rock.
  zone->place_building(&t.wall, &t.floor, &t.door, &t.bot, r.x, r.y, r.w, r.h, 'W', true);
  for (int i = r.x; i <= r.x + r.w; ++i)
    for (int j = r.y; j <= r.y + r.h; ++j) {
      EXPECT_NE(zone->pos[i][j].name, "Rock") << i << "," << j;
      EXPECT_NE(zone->pos[i][j].land, land_unset) << i << "," << j;
    }
  // The helper takes a Built, so the zone is handed over; the local zone pointer is empty from
  // here on.
  Built b{std::move(zone), r};
  expect_outside_untouched(b);
}

// --- Shops ---------------------------------------------------------------

TEST(Shop, TheBotStandsInThePartitionWithItsStockBehindItAndTheInnerDoorLocked) {
  for (const Rect& r : sizes) {
    std::set<int> keys;
    for (unsigned seed = 1; seed <= 200; ++seed) {
      Templates t = town_templates(function_hospital_bot, 9);
      t.bot.name = "Hospital Bot";
      Built b = build(t, true, r, seed);
      const Layout l = read_layout(b);
      ASSERT_GE(l.P, 0) << seed;
      // The assertion on l.P must come first, because front() on an empty partition is undefined.
      POSITION& inner = *l.partition.front();
      EXPECT_EQ(inner.land, land_locked_door) << seed;
      ASSERT_GE(inner.key_id, 0);
      ASSERT_LT(inner.key_id, 100);
      keys.insert(inner.key_id);
      EXPECT_EQ(inner.name, "Locked Door ID" + std::to_string(inner.key_id));
      int bots = 0, walls = 0;
      for (size_t k = 1; k < l.partition.size(); ++k) {
        if (l.partition[k]->model == 151) ++bots;
        if (l.partition[k]->name == "Solid Wall") ++walls;
      }
      ASSERT_EQ(bots, 1) << seed;
      // One cell is the door and one the bot. On the 7 by 7 size that leaves 4 walls out of 6
      // cells.
      EXPECT_EQ(walls, static_cast<int>(l.partition.size()) - 2);
      POSITION* bot = bot_of(l);
      ASSERT_NE(bot, nullptr) << seed;
      EXPECT_EQ(bot->name, "Hospital Bot");
      EXPECT_EQ(bot->function, function_hospital_bot);
      EXPECT_EQ(bot->land, land_solid);
      // The stock cell: the bot's neighbour on the back room's side.
      const int away = l.side % 2 == 0 ? 1 : -1;
      const int sx = rows(l.side) ? bot->x : bot->x + away;
      const int sy = rows(l.side) ? bot->y + away : bot->y;
      // Comparing addresses proves that the link points into this zone's own grid and not at a
      // copy of the cell.
      ASSERT_EQ(bot->stock, &b.at(sx, sy)) << seed;
      EXPECT_EQ(bot->stock->stock_kind, function_hospital_bot);
      EXPECT_EQ(bot->stock_kind, 0);
      // Only the stock cell holds anything.
      for (int i = r.x; i <= r.x + r.w; ++i)
        for (int j = r.y; j <= r.y + r.h; ++j)
          if (&b.at(i, j) != bot->stock) {
            ASSERT_FALSE(b.at(i, j).things[1].f_exists());
          }
    }
    // If 200 draws spread evenly over 100 numbers, about 87 different ones would turn up, so 40 is
    // a loose bound that still catches a key that hardly varies.
    EXPECT_GT(keys.size(), 40u);
  }
}

struct WareCase {
  const char* name;
  int function;
};
// GoogleTest finds this by overload and prints the case's name instead of the struct's raw bytes.
void PrintTo(const WareCase& c, std::ostream* os) { *os << c.name; }
class ShopWares : public ::testing::TestWithParam<WareCase> {};

const WareCase ware_cases[] = {
    {"Wielding", function_wielding_bot}, {"Apparel", function_apparel_bot},   {"Equipment", function_equipment_bot},
    {"Hospital", function_hospital_bot}, {"Workshop", function_workshop_bot}, {"Quest", function_quest_bot},
};

// The workshop is not covered: its list is fixed and the caller skips this check for it. The quest
// bot has no wares to ask about, so false for other kinds never comes up there.
bool ware_fits(int function, const ITEM* item) {
  switch (function) {
    case function_wielding_bot:
      return item->slot_letter == slot_weapon && !item->plain;
    case function_apparel_bot:
      // The comparison relies on the worn slots lying next to each other, from slot_feet up to
      // slot_head.
      return item->slot_letter >= slot_feet && item->slot_letter <= slot_head && !item->plain;
    case function_equipment_bot:
      // An E.T.U., or a device with rolled stats: never junk.
      return item->effect ? item->name.find("E.T.U.") != std::string::npos
                          : item->slot_letter == slot_device && !item->plain;
    case function_hospital_bot:
      return item->name == "HEALING E.T.U.";
    default:
      return false;
  }
}

TEST_P(ShopWares, StocksItsKindAtTheBotsLevelOnTheStockCell) {
  const WareCase& c = GetParam();
  std::set<int> counts;
  for (unsigned seed = 1; seed <= 150; ++seed) {
    // Level 23 is not the default of town_templates, so wares at that level must have taken it
    // from the bot.
    Templates t = town_templates(c.function, 23);
    Built b = build(t, true, {32, 10, 12, 9}, seed);
    POSITION* bot = bot_of(read_layout(b));
    ASSERT_NE(bot, nullptr);
    ASSERT_NE(bot->stock, nullptr) << "the quest bot has its stock link too";
    const POSITION& stock = *bot->stock;
    EXPECT_EQ(stock.stock_kind, c.function);
    const int n = ware_count(stock);
    counts.insert(n);
    for (int k = 1; k <= n; ++k) {
      const ITEM* item = stock.things[k].item;
      EXPECT_EQ(item->level, 23) << seed;
      EXPECT_EQ(item->x, stock.x);
      EXPECT_EQ(item->y, stock.y);
      if (c.function != function_workshop_bot) {
        EXPECT_TRUE(ware_fits(c.function, item)) << item->name;
      }
    }
  }
  if (c.function == function_quest_bot) {
    EXPECT_EQ(counts, std::set<int>{0});
  } else if (c.function == function_workshop_bot) {
    // 17 is the sum of the fixed list, 2 + 4 + 5 + 6, and does not vary with the seed.
    EXPECT_EQ(counts, std::set<int>{17});
  } else {
    // The sets are compared as a whole, so over the 150 seeds every count from 7 to 13 must appear
    // and no other may.
    EXPECT_EQ(counts, (std::set<int>{7, 8, 9, 10, 11, 12, 13}));
  }
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(ByKind, ShopWares, ::testing::ValuesIn(ware_cases),
                         [](const ::testing::TestParamInfo<WareCase>& info) { return info.param.name; });

TEST(Shop, AWorkshopHoldsLocktoolsMaterialsBlankCircuitsAndKitsInThatOrder) {
  Templates t = town_templates(function_workshop_bot, 4);
  Built b = build(t, true, {10, 30, 9, 9}, 77, 'K', true);
  const POSITION* bot = bot_of(read_layout(b));
  ASSERT_TRUE(bot && bot->stock);
  const POSITION& stock = *bot->stock;
  const struct {
    int count;
    const char* name;
  } runs[] = {
      {2, "DISPOSABLE LOCKTOOL"}, {4, "CONSTRUCTION MATERIALS"}, {5, "BLANK I.C."}, {6, "I.C. ENGINEERING KIT"}};
  // k runs on across the runs and is not reset: locktools fill slots 1 and 2, materials 3 to 6,
  // circuits 7 to 11 and kits 12 to 17. The check on slot 18 then shows that the list ends there.
  int k = 1;
  for (const auto& run : runs)
    for (int n = 0; n < run.count; ++n, ++k) {
      ASSERT_NE(stock.things[k].item, nullptr) << k;
      EXPECT_EQ(stock.things[k].item->name, run.name) << k;
    }
  EXPECT_EQ(stock.things[18].item, nullptr);
}

// A bottom door with the partition on row y+2, or a right door with it on
// column x+2, leaves a back room one line deep: a bot at the far end of the
// partition has its stock on a sign corner, which stays a sign.
TEST(Shop, AStockCellOnASignCornerKeepsTheSignAndHoldsTheWares) {
  // At this size a bottom door puts the partition on row 12 and leaves only row 11 behind it. A
  // bot at 16,12 then has its stock at 16,11, which is the upper right sign corner.
  const Rect r = {10, 10, 7, 7};
  const struct {
    const char* name;
    int side, P, bot_x, bot_y, stock_x, stock_y;
  } cases[] = {
      {"bottom door", 1, r.y + 2, r.x + r.w - 1, r.y + 2, r.x + r.w - 1, r.y + 1},
      {"right door", 3, r.x + 2, r.x + 2, r.y + r.h - 1, r.x + 1, r.y + r.h - 1},
  };
  for (const auto& c : cases) {
    bool found = false;
    // The layout cannot be asked for, so seeds are tried until one produces it. The search ends at
    // the first match, and running through all 5000 without one fails the test.
    for (unsigned seed = 1; seed <= 5000 && !found; ++seed) {
      Templates t = town_templates(function_apparel_bot, 3);
      Built b = build(t, true, r, seed, 'A');
      const Layout l = read_layout(b);
      POSITION* bot = bot_of(l);
      ASSERT_NE(bot, nullptr);
      if (l.side != c.side || l.P != c.P || bot->x != c.bot_x || bot->y != c.bot_y) continue;
      found = true;
      ASSERT_EQ(bot->stock, &b.at(c.stock_x, c.stock_y)) << c.name;
      EXPECT_EQ(bot->stock->name, "Apparel Sign") << c.name;
      EXPECT_EQ(bot->stock->model, 'A') << c.name;
      EXPECT_EQ(bot->stock->color, colour565(2, 22, 15)) << c.name;
      EXPECT_EQ(bot->stock->stock_kind, function_apparel_bot) << c.name;
      // 7 is the smallest stock this kind of bot gets, so a sign on the cell must not reduce it.
      EXPECT_GE(ware_count(*bot->stock), 7) << c.name;
    }
    EXPECT_TRUE(found) << c.name;
  }
}

// --- Lone buildings --------------------------------------------------------

TEST(LoneBuilding, HasNoShopAndItsLocksAndPartitionComeByChance) {
  // bare_and_locked counts buildings with a locked outer door and no partition, to show that a
  // locked door does not require a partition.
  int locked_outer = 0, partitions = 0, locked_inner = 0, bare_and_locked = 0;
  const int runs = 900;
  const Rect r = {15, 12, 10, 9};
  for (unsigned seed = 1; seed <= runs; ++seed) {
    Templates t = lone_templates();
    Built b = build(t, false, r, seed, -1, false, zone_normal);
    const Layout l = read_layout(b);
    ASSERT_GE(l.side, 0);
    const POSITION& outer = b.at(l.door_x, l.door_y);
    const bool locked = outer.land == land_locked_door;
    if (locked) {
      ++locked_outer;
      EXPECT_LT(outer.key_id, 100);
      EXPECT_GE(outer.key_id, 0);
      EXPECT_EQ(outer.name, "Locked Door ID" + std::to_string(outer.key_id));
    } else {
      EXPECT_EQ(outer.land, land_closed_door);
    }
    for (int i = r.x; i <= r.x + r.w; ++i)
      for (int j = r.y; j <= r.y + r.h; ++j) {
        ASSERT_EQ(b.at(i, j).stock, nullptr);
        ASSERT_EQ(b.at(i, j).stock_kind, 0);
        ASSERT_FALSE(b.at(i, j).things[1].f_exists());
        ASSERT_NE(b.at(i, j).model, 151);
        // All three templates used here are breakable, so wall, door and floor cells must each
        // have kept the setting of their own template.
        ASSERT_EQ(b.at(i, j).destroy_type, destroy_breakable);
      }
    if (l.P < 0) {
      if (locked) ++bare_and_locked;
      continue;
    }
    ++partitions;
    int lo, hi;
    partition_range(r, l.side, lo, hi);
    EXPECT_GE(l.P, lo);
    EXPECT_LE(l.P, hi);
    // One door in it, never on its first cell.
    EXPECT_EQ(l.partition.front()->name, "Solid Wall");
    int doors = 0;
    for (POSITION* c : l.partition)
      if (c->model == 134) {
        ++doors;
        if (c->land == land_locked_door) ++locked_inner;
      }
    EXPECT_EQ(doors, 1);
  }
  // One in three each (the bounds are far outside chance).
  EXPECT_GT(locked_outer, runs / 4);
  // One in three of 900 is 300, and the bounds are 225 and 375. The standard deviation is about
  // 14, so each bound lies more than five of them away.
  EXPECT_LT(locked_outer, runs * 5 / 12);
  EXPECT_GT(partitions, runs / 4);
  EXPECT_LT(partitions, runs * 5 / 12);
  // Measured against the partitions found, not against the runs: with 300 of them the bounds are
  // 60 and 150 around an expected 100.
  EXPECT_GT(locked_inner, partitions / 5);
  EXPECT_LT(locked_inner, partitions / 2);
  EXPECT_GT(bare_and_locked, 0);
}

// --- Signs -----------------------------------------------------------------

struct SignCase {
  const char* name;
  int sign;
  // The name the cell should carry. A letter with no sign of its own still changes the model and
  // colour, but the cell keeps the floor's name.
  const char* shown;
};
void PrintTo(const SignCase& c, std::ostream* os) { *os << c.name; }
class CornerSigns : public ::testing::TestWithParam<SignCase> {};

const SignCase sign_cases[] = {
    {"Apparel", 'A', "Apparel Sign"},   {"Equipment", 'E', "Equipment Sign"},
    {"Hospital", 'H', "Hospital Sign"}, {"Workshop", 'K', "Workshop Sign"},
    {"Quest", 'Q', "Quest Sign"},       {"Wielding", 'W', "Wielding Sign"},
    {"OtherLetter", 'Z', "Floor"},      {"GlyphZero", 0, "Floor"},
};

TEST_P(CornerSigns, TheFourInnerCornersShowTheLetter) {
  const SignCase& c = GetParam();
  Templates t = town_templates();
  const Rect r = {30, 8, 12, 10};
  // Extras are off and the partition cannot reach the corners, so only the sign itself can alter
  // these four cells.
  Built b = build(t, false, r, 3, c.sign);
  const int corners[4][2] = {
      {r.x + 1, r.y + 1}, {r.x + r.w - 1, r.y + 1}, {r.x + 1, r.y + r.h - 1}, {r.x + r.w - 1, r.y + r.h - 1}};
  for (const auto& p : corners) {
    const POSITION& cell = b.at(p[0], p[1]);
    EXPECT_EQ(cell.model, c.sign);
    EXPECT_EQ(cell.color, colour565(2, 22, 15));
    EXPECT_EQ(cell.name, c.shown);
    EXPECT_EQ(cell.land, land_floor);
    EXPECT_EQ(cell.walk_cost, 0.75f);
  }
  int signs = 0;
  for (int i = r.x; i <= r.x + r.w; ++i)
    for (int j = r.y; j <= r.y + r.h; ++j) signs += b.at(i, j).model == c.sign;
  // The count covers the whole rectangle, walls included, so the letter may appear nowhere but in
  // the corners. In the case with 0, no other cell of the building may have model 0.
  EXPECT_EQ(signs, 4);
}

INSTANTIATE_TEST_SUITE_P(ByLetter, CornerSigns, ::testing::ValuesIn(sign_cases),
                         [](const ::testing::TestParamInfo<SignCase>& info) { return info.param.name; });

TEST(CornerSigns, NoSignLeavesTheCornersPlainFloor) {
  Templates t = town_templates();
  const Rect r = {30, 8, 12, 10};
  Built b = build(t, false, r, 3, -1);
  for (int i = r.x + 1; i < r.x + r.w; ++i)
    for (int j = r.y + 1; j < r.y + r.h; ++j)
      if (sign_corner(r, i, j)) {
        EXPECT_EQ(b.at(i, j).model, model_ground);
        EXPECT_EQ(b.at(i, j).name, "Floor");
        EXPECT_EQ(b.at(i, j).color, colour565(3, 7, 3));
      }
}

// --- Terminal and Workbench --------------------------------------------------

struct Fixtures {
  POSITION* terminal = nullptr;
  POSITION* workbench = nullptr;
  int terminals = 0, workbenches = 0;
};
// Searches the whole grid by function, so a fixture drawn outside the building would be counted
// too. With several of a kind the pointer holds the last one found, which is why tests check the
// count as well.
Fixtures find_fixtures(Built& b) {
  Fixtures f;
  for (int i = 0; i < zone_width; ++i)
    for (int j = 0; j < zone_height; ++j) {
      POSITION& c = b.at(i, j);
      if (c.function == function_terminal) f.terminal = &c, ++f.terminals;
      if (c.function == function_workbench) f.workbench = &c, ++f.workbenches;
    }
  return f;
}

// In the front room, off its ring along the walls and the partition line.
// Without a partition, its line is not seen: the farthest one it may take.
bool in_front_area(const Rect& r, const Layout& l, const POSITION& c) {
  // Offsets 0 and 1 and the last two are the wall and the ring along it. This also rules out the
  // sign corners.
  if (c.x < r.x + 2 || c.x > r.x + r.w - 2 || c.y < r.y + 2 || c.y > r.y + r.h - 2) return false;
  const int across = rows(l.side) ? c.y : c.x;
  int lo, hi;
  partition_range(r, l.side, lo, hi);
  const bool near_door = l.side % 2 == 0;
  // Example for a 7 by 7 building at 10,10 with a top door: P is 14, so a fixture may be on row 12
  // at most, and the line above already demands at least row 12. With x from 12 to 15 that leaves
  // four cells.
  const int P = l.P >= 0 ? l.P : near_door ? hi : lo;
  return near_door ? across <= P - 2 : across >= P + 2;
}

TEST(Extras, ATerminalAndAWorkbenchStandApartInTheFrontRoomsInnerArea) {
  for (const Rect& r : sizes)
    for (bool shop : {true, false})
      for (unsigned seed = 1; seed <= 150; ++seed) {
        Templates t = shop ? town_templates(function_workshop_bot, 5) : lone_templates();
        Built b = build(t, shop, r, seed, shop ? 'K' : -1, true, shop ? zone_town : zone_normal);
        const Layout l = read_layout(b);
        const Fixtures f = find_fixtures(b);
        ASSERT_EQ(f.terminals, 1) << seed;
        ASSERT_EQ(f.workbenches, 1) << seed;
        for (const POSITION* c : {f.terminal, f.workbench}) {
          ASSERT_TRUE(in_front_area(r, l, *c)) << seed << ": " << c->x << "," << c->y;
          EXPECT_FALSE(sign_corner(r, c->x, c->y));
          EXPECT_EQ(c->land, land_solid);
          EXPECT_EQ(c->color, colour565(15, 30, 15));
          // The fixture is solid, yet it keeps the walk cost of the floor cell it was made from.
          EXPECT_EQ(c->walk_cost, 0.75f) << "the floor's";
          // A town's floor is not breakable; a lone building stands outside a town.
          EXPECT_EQ(c->destroy_type, shop ? destroy_none : destroy_breakable);
        }
        EXPECT_EQ(f.terminal->model, 135);
        EXPECT_EQ(f.terminal->name, "Terminal");
        EXPECT_EQ(f.workbench->model, 136);
        EXPECT_EQ(f.workbench->name, "Workbench");
      }
}

TEST(Extras, ATownsAreAsUnbreakableAsItsFloorElsewhereTheyBreak) {
  for (int zone_type : {zone_town, zone_normal, zone_ruins}) {
    // The same templates, with no destroy_type set, go into each kind of zone. Breakable fixtures
    // outside a town therefore follow from the zone type, not from the floor.
    Templates t = town_templates(function_workshop_bot, 5);
    Built b = build(t, true, {54, 10, 10, 9}, 8, 'K', true, zone_type);
    const Fixtures f = find_fixtures(b);
    ASSERT_TRUE(f.terminal && f.workbench);
    const int expected = zone_type == zone_town ? destroy_none : destroy_breakable;
    EXPECT_EQ(f.terminal->destroy_type, expected) << zone_type;
    EXPECT_EQ(f.workbench->destroy_type, expected) << zone_type;
  }
}

TEST(Extras, ASevenBySevenBuildingPutsBothOnOneLineByATopOrLeftDoor) {
  const Rect r = {10, 10, 7, 7};
  std::set<int> sides;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    Templates t = town_templates(function_workshop_bot, 2);
    Built b = build(t, true, r, seed, 'K', true);
    const Layout l = read_layout(b);
    const Fixtures f = find_fixtures(b);
    ASSERT_TRUE(f.terminal && f.workbench);
    // Only the even sides are tested, because only they leave a single line. A bottom door has its
    // partition at offset 2 and fixtures may use offsets 4 and 5.
    if (l.side == 0) {
      EXPECT_EQ(l.P, r.y + 4);
      EXPECT_EQ(f.terminal->y, r.y + 2);
      EXPECT_EQ(f.workbench->y, r.y + 2);
    } else if (l.side == 2) {
      EXPECT_EQ(l.P, r.x + 4);
      EXPECT_EQ(f.terminal->x, r.x + 2);
      EXPECT_EQ(f.workbench->x, r.x + 2);
    }
    sides.insert(l.side);
  }
  EXPECT_TRUE(sides.count(0) && sides.count(2));
}

TEST(Extras, WithoutExtrasThereIsNeither) {
  Templates t = town_templates(function_workshop_bot, 2);
  Built b = build(t, true, {10, 10, 12, 12}, 4, 'K', false);
  const Fixtures f = find_fixtures(b);
  EXPECT_EQ(f.terminals + f.workbenches, 0);
}

// --- Travel links ------------------------------------------------------------

// A Cave Entrance that a cave's random exit wrote into the stub: it leads to
// the same cell one level down.
void put_cave_entrance(ZONE& zone, int i, int j) {
  // Must run before place_building, since the tests are about a building that meets a link already
  // in the zone.
  POSITION& c = zone.pos[i][j];
  c.land = land_link;
  c.model = 32;
  c.color = 0;
  c.name = "Cave Entrance";
  c.link_zone_x = zone.zone_x;
  c.link_zone_y = zone.zone_y;
  c.link_zone_z = zone.zone_z - 1;
  c.link_x = i;
  c.link_y = j;
}

// The zone numbers are those of make_open_zone's default place, one level down for z, so the zone
// under test must be there. The later checks cover what a building might have added: a function, a
// key, stock, wares or breakability.
void expect_same_link(const POSITION& c, int i, int j, const std::string& where) {
  EXPECT_EQ(c.land, land_link) << where;
  EXPECT_EQ(c.model, 32) << where;
  EXPECT_EQ(c.name, "Cave Entrance") << where;
  EXPECT_EQ(c.color, 0) << where;
  EXPECT_EQ(c.link_zone_x, 50000) << where;
  EXPECT_EQ(c.link_zone_y, 50000) << where;
  EXPECT_EQ(c.link_zone_z, 49999) << where;
  EXPECT_EQ(c.link_x, i) << where;
  EXPECT_EQ(c.link_y, j) << where;
  EXPECT_EQ(c.function, function_none) << where;
  EXPECT_EQ(c.key_id, no_lock) << where;
  EXPECT_EQ(c.stock_kind, 0) << where;
  EXPECT_EQ(c.stock, nullptr) << where;
  EXPECT_FALSE(c.things[1].f_exists()) << where;
  EXPECT_EQ(c.destroy_type, destroy_none) << where;
}

TEST(Links, ABuildingNeverCoversALinkWhereverItFalls) {
  const Rect r = {10, 10, 8, 7};
  // The rectangle has 9 by 8 cells, so each seed tries the link on all 72 of them: walls, corners,
  // partition and floor alike.
  for (unsigned seed : {1u, 2u, 3u, 4u})
    for (int i = r.x; i <= r.x + r.w; ++i)
      for (int j = r.y; j <= r.y + r.h; ++j) {
        Templates t = town_templates(function_workshop_bot, 6);
        auto zone = make_open_zone();
        put_cave_entrance(*zone, i, j);
        srand(seed);
        zone->place_building(&t.wall, &t.floor, &t.door, &t.bot, r.x, r.y, r.w, r.h, 'K', true);
        expect_same_link(zone->pos[i][j], i, j, std::to_string(i) + "," + std::to_string(j));
        // Walkable, and off it a step leads somewhere: the way up arrives and leads back down.
        const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        bool way_off = false;
        // Land values from land_floor up count as a way off, so this depends on the order of those
        // constants. The rectangle starts at 10,10, which keeps the four neighbours on the grid.
        for (const auto& d : step) way_off = way_off || zone->pos[i + d[0]][j + d[1]].land >= land_floor;
        EXPECT_TRUE(way_off);
      }
}

// The building is drawn once without a link to learn where its parts fall,
// then again from the same seed with a link on one of them.
struct Part {
  const char* name;
  // The lambdas in the table capture nothing, so they convert to this plain function pointer. The
  // cell returned belongs to the Built passed in and must not be used after that is gone.
  POSITION* (*find)(Built&, const Layout&);
};
const Part parts[] = {
    {"outer door", [](Built& b, const Layout& l) { return &b.at(l.door_x, l.door_y); }},
    {"inner door", [](Built&, const Layout& l) { return l.partition.front(); }},
    {"bot", [](Built&, const Layout& l) { return bot_of(l); }},
    {"stock cell",
     [](Built&, const Layout& l) {
       POSITION* bot = bot_of(l);
       // Gives nullptr when there is no bot, so the caller's assertion reports it instead of a
       // crash here.
       return bot ? bot->stock : nullptr;
     }},
    {"terminal", [](Built& b, const Layout&) { return find_fixtures(b).terminal; }},
    {"workbench", [](Built& b, const Layout&) { return find_fixtures(b).workbench; }},
};

TEST(Links, ALinkWhereAPartWouldStandKeepsItsPlaceAndTheShopItsSense) {
  const Rect r = {32, 30, 9, 8};
  for (const Part& part : parts)
    for (unsigned seed = 1; seed <= 20; ++seed) {
      Templates t = town_templates(function_workshop_bot, 6);
      Built plain = build(t, true, r, seed, 'K', true);
      const POSITION* spot = part.find(plain, read_layout(plain));
      ASSERT_NE(spot, nullptr) << part.name;
      const int i = spot->x, j = spot->y;

      auto zone = make_open_zone();
      put_cave_entrance(*zone, i, j);
      // The seed is the one plain was drawn with, so the part would land on i,j if the link were
      // not there.
      srand(seed);
      zone->place_building(&t.wall, &t.floor, &t.door, &t.bot, r.x, r.y, r.w, r.h, 'K', true);
      const std::string where = std::string(part.name) + " seed " + std::to_string(seed);
      expect_same_link(zone->pos[i][j], i, j, where);

      Built b{std::move(zone), r};
      const Fixtures f = find_fixtures(b);
      // The front room still gets both, elsewhere.
      EXPECT_EQ(f.terminals, 1) << where;
      EXPECT_EQ(f.workbenches, 1) << where;
      // A bot's stock never lies on a link, and no link is a stock cell.
      for (int x = r.x; x <= r.x + r.w; ++x)
        for (int y = r.y; y <= r.y + r.h; ++y) {
          const POSITION& c = b.at(x, y);
          if (c.stock) {
            EXPECT_NE(c.stock->land, land_link) << where;
            // A workshop that has a stock cell must hold its full list of 17, even when the link
            // has forced the cell or the bot to another place.
            EXPECT_EQ(ware_count(*c.stock), 17) << where;
          }
        }
    }
}

// The cave's way up, through the town's file as the zone switch reads it: the
// Cave Exit below leads to the town's cell, which still leads back down to it.
class LinkThroughFiles : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The result is ignored, so a directory that already exists does no harm.
    mkdir("gamedata", 0755);
    saved_player = player;
    hero = new ACTOR;
    player = hero;
  }
  void TearDown() override {
    // The global goes back to its old value before the hero is deleted, so it never points at a
    // freed actor.
    player = saved_player;
    delete hero;
    HeadlessTest::TearDown();
  }
  ACTOR* hero = nullptr;
  ACTOR* saved_player = nullptr;
};

TEST_F(LinkThroughFiles, TheWayUpUnderABuildingStillLeadsBothWaysAfterAStaleLoad) {
  const Rect r = {10, 10, 9, 8};
  for (const Part& part : parts) {
    Templates t = town_templates(function_workshop_bot, 6);
    Built plain = build(t, true, r, 12, 'K', true);
    const POSITION* spot = part.find(plain, read_layout(plain));
    ASSERT_NE(spot, nullptr) << part.name;
    const int i = spot->x, j = spot->y;

    auto town = make_open_zone();
    town->zone_type = zone_town;
    put_cave_entrance(*town, i, j);
    // Must equal the seed given to build above, or the link would no longer lie where the part
    // falls.
    srand(12);
    town->place_building(&t.wall, &t.floor, &t.door, &t.bot, r.x, r.y, r.w, r.h, 'K', true);
    // The hero's age serves as the clock: the town is saved at 0 and loaded at 5000, and that gap
    // is what makes the file stale.
    hero->age_ticks = 0;
    town->save_zone(false, false);

    // The cave below, with its exit on the same cell.
    auto cave = make_open_zone(50000, 50000, 49999);
    POSITION& exit = cave->pos[i][j];
    exit.land = land_link;
    exit.name = "Cave Exit";
    exit.link_zone_x = 50000;
    exit.link_zone_y = 50000;
    exit.link_zone_z = 50000;
    exit.link_x = i;
    exit.link_y = j;

    std::unique_ptr<ZONE> back(new ZONE);
    hero->age_ticks = 5000;  // stale: restocked, town doors reset
    // The coordinates come from the cave's exit and not from the town object, so the test follows
    // the same link a player would.
    ASSERT_EQ(back->load_zone(exit.link_zone_x, exit.link_zone_y, exit.link_zone_z, false, false), load_complete);
    const POSITION& up = back->pos[exit.link_x][exit.link_y];
    expect_same_link(up, i, j, part.name);
    EXPECT_TRUE(back->has_cave) << part.name;
    EXPECT_EQ(up.link_zone_z, cave->zone_z);
    // Closes the loop: the entrance read back from the file must lead to the very cell the trip
    // began from.
    EXPECT_EQ(&cave->pos[up.link_x][up.link_y], &exit);
  }
}

// --- Grid and contract ---------------------------------------------------------

TEST(Building, IsClippedToTheGrid) {
  // The first rectangle hangs off the high end, the second off the low end with its lower right
  // corner at 4,4 still inside. The third ends at x = -25 and the fourth starts past the grid, so
  // neither has a cell on it.
  const Rect off[] = {{75, 45, 10, 10}, {-5, -4, 9, 8}, {-40, 10, 15, 12}, {100, 200, 7, 7}};
  for (const Rect& r : off) {
    Templates t = town_templates(function_workshop_bot, 3);
    Built b = build(t, true, r, 9, 'K', true);
    int painted = 0;
    for (int i = 0; i < zone_width; ++i)
      for (int j = 0; j < zone_height; ++j) {
        const bool in_rect = i >= r.x && i <= r.x + r.w && j >= r.y && j <= r.y + r.h;
        if (!in_rect) {
          ASSERT_EQ(b.at(i, j).name, "Ground") << r.x << "," << r.y;
        }
        // This counts the grid cells that the rectangle covers, whatever was drawn on them.
        painted += in_rect;
      }
    if (r.x == 75) {
      // This is the building's own top left corner, where no door can be, so it must be wall even
      // though the rest is cut off.
      EXPECT_EQ(b.at(75, 45).name, "Solid Wall");
    }
    if (r.x == 100) {
      EXPECT_EQ(painted, 0);
    }
  }
}

TEST(BuildingDeathTest, ASideBelowSevenEndsTheProgram) {
  Templates t = town_templates();
  auto zone = make_open_zone();
  // The statement runs in a child process, so zone is unchanged here and can be used for all three
  // calls. They try a width just below the limit, a height of zero and a negative width, and each
  // must end with the quoted text in its error output.
  EXPECT_DEATH(zone->place_building(&t.wall, &t.floor, &t.door, &t.bot, 10, 10, 6, 9, 'W', false), "at least 7");
  EXPECT_DEATH(zone->place_building(&t.wall, &t.floor, &t.door, &t.floor, 10, 10, 9, 0, -1, true), "at least 7");
  EXPECT_DEATH(zone->place_building(&t.wall, &t.floor, &t.door, &t.floor, 10, 10, -3, 9, -1, false), "at least 7");
}

}  // namespace
