// Towns and their waypoint chain, lone buildings, the completion of stubs
// (border scan, continued runs, edge blending) and the neighbour pass, on
// zones generated in memory; border continuity and cave links over many
// seeds and walks; and the zone files the neighbour pass writes on disk.
#include "worldgen/towns.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "media/resources.h"
#include "model/perception.h"
#include "model/zone.h"
#include "persist/slots.h"
#include "persist/zone_file.h"
#include "support/generation_fixtures.h"
#include "support/headless.h"
#include "support/random_draws.h"
#include "worldgen/terrain.h"

namespace {

// Zone heights differ by one per level: the cave lies one below the surface and space one above,
// so the zone under (x, y, 50000) is (x, y, 49999).
const int surface = 50000;
const int cave = 49999;
const int space = 50001;

// Labels a failed expectation with the cell it concerns, since most checks here run inside loops
// over many cells.
std::string at(int x, int y) {
  std::ostringstream s;
  s << "(" << x << ", " << y << ")";
  return s.str();
}

// Town waypoints are land_link cells too, with model 137, so the land kind alone doesn't identify
// a way between surface and cave. The exit also needs its colour to match; the entrance is told by
// its model alone.
bool is_cave_exit(const POSITION& c) { return c.land == land_link && c.model == 133 && c.color == 0xffff; }
bool is_cave_entrance(const POSITION& c) { return c.land == land_link && c.model == 32; }

// A cell of terrain only, as a stub file might hold it.
POSITION terrain(const char* name, int model = 130, int land = land_floor) {
  // Fields not set here stay at POSITION's defaults, and x and y must be filled in by the caller
  // before the cell goes into a stored zone. The border tests tell cells apart by model: 130
  // passes as ground, 141 as road, 131 as liquid.
  POSITION c;
  c.land = land;
  c.model = model;
  c.name = name;
  c.color = 1234;
  c.walk_cost = 0.9f;
  return c;
}

// Everything painting copies, side by side: "" when two cells agree.
std::string terrain_difference(const POSITION& a, const POSITION& b) {
  // Place and level are left out on purpose of the comparison: the two sides of a shared border
  // have different coordinates, and a stub's cells carry the stub's own level. Floats are compared
  // exactly, so a copied value must be unchanged to the last bit.
  std::ostringstream s;
  // Generic over the field type, so that strings, numbers and flags go through one test. Each
  // mismatch adds the field's name and both values, and the text returned doubles as the failure
  // message.
  auto field = [&](const char* name, auto x, auto y) {
    if (!(x == y)) s << name << " " << x << " / " << y << "; ";
  };
  field("land", a.land, b.land);
  field("liquid", a.liquid, b.liquid);
  field("name", a.name, b.name);
  field("walk_cost", a.walk_cost, b.walk_cost);
  field("sight_factor", a.sight_factor, b.sight_factor);
  field("damage", a.damage, b.damage);
  field("fire_damage", a.fire_damage, b.fire_damage);
  field("cold_damage", a.cold_damage, b.cold_damage);
  field("poison_damage", a.poison_damage, b.poison_damage);
  field("electrical_damage", a.electrical_damage, b.electrical_damage);
  field("model", a.model, b.model);
  field("color", a.color, b.color);
  field("link_zone_x", a.link_zone_x, b.link_zone_x);
  field("link_zone_y", a.link_zone_y, b.link_zone_y);
  field("link_zone_z", a.link_zone_z, b.link_zone_z);
  field("link_x", a.link_x, b.link_x);
  field("link_y", a.link_y, b.link_y);
  field("function", a.function, b.function);
  field("stock_kind", a.stock_kind, b.stock_kind);
  field("key_id", a.key_id, b.key_id);
  field("destroy_type", a.destroy_type, b.destroy_type);
  return s.str();
}

// A stored zone's cells by place.
std::map<std::pair<int, int>, POSITION> cells_of(const StoredZone& stored) {
  std::map<std::pair<int, int>, POSITION> cells;
  // If a zone stores the same place twice, the later cell replaces the earlier one here, so the
  // map's size counts distinct places.
  for (const POSITION& c : stored.cells) cells[{c.x, c.y}] = c;
  return cells;
}

// The cell is taken by value, so one template can be put at several places. Callers create the
// file with put_file first, because that call is what says whether it is a stub.
void put_cell(GenerationSandbox& disk, int zx, int zy, int zz, POSITION cell, int x, int y) {
  cell.x = x;
  cell.y = y;
  disk.files[ZoneAddress(zx, zy, zz)].cells.push_back(cell);
}

// A pre-seed whose attribute draws make a surface zone off the start zone a
// town (or, with `town` false, an ordinary zone: neither town nor ruins).
unsigned seed_for(bool town, unsigned from = 1) {
  // Repeats the first draws of generation in the same order and with the same divisors. If
  // generation drew anything more before these, the seeds found here would no longer give the kind
  // of zone asked for. The search has no upper limit; about one seed in five is a town and two in
  // three are ordinary.
  for (unsigned seed = from;; seed++) {
    srand(seed);
    rand();  // the faction rating
    rand();  // the population
    const bool is_town = rand() % 5 == 0;
    if (town && is_town) return seed;
    // The ruins draw is made only when the town draw has failed. With `town` false a seed must
    // therefore miss both: rand() % 5 is not 0, and then the next rand() % 6 is not 0 either.
    if (!town && !is_town && rand() % 6 != 0) return seed;
  }
}

// What one call of the building step asked for.
struct BuildingCall {
  // The templates are copied by value at the time of the call, so a later change to the caller's
  // templates can't alter what was recorded.
  POSITION wall, floor, door, bot;
  bool lone;  // the floor passed as the bot
  int x, y, w, h, sign;
  bool extras;
  int zone_x, zone_y, zone_z;
};
// The hook is a plain function pointer and can't carry an object along, so the recorder's list is
// reached through this pointer. It is null while no recorder lives, which also means that only one
// recorder may live at a time.
std::vector<BuildingCall>* recorded = nullptr;

// While it lives, every building generation asks for is recorded, and then
// drawn as the game draws it.
class BuildingRecorder {
 public:
  // The hook in place before is kept, then the list is made reachable before the new hook is
  // installed, so `record` can't run without a list.
  BuildingRecorder() : game_call(generation_place_building) {
    recorded = &calls;
    generation_place_building = record;
  }
  // The reverse order of the constructor: the former hook goes back first, and only then is the
  // list's pointer cleared.
  ~BuildingRecorder() {
    generation_place_building = game_call;
    recorded = nullptr;
  }
  std::vector<BuildingCall> calls;

 private:
  // Static, so that it has the plain function type of the hook.
  static void record(ZONE& zone, const POSITION* wall, const POSITION* floor, const POSITION* door,
                     const POSITION* bot, int x, int y, int w, int h, int sign, bool extras) {
    // Whether a building is lone shows only in the pointers: the caller passes the same address
    // for bot and floor. The test compares addresses here because the copies made beside it would
    // no longer tell.
    recorded->push_back({*wall, *floor, *door, *bot, bot == floor, x, y, w, h, sign, extras, zone.zone_x,
                         zone.zone_y, zone.zone_z});
    // Drawing the building keeps the zone's cells and the sequence of random draws going as
    // without the recorder, so tests can examine the finished town as well as the calls.
    zone.place_building(wall, floor, door, bot, x, y, w, h, sign, extras);
  }
  void (*game_call)(ZONE&, const POSITION*, const POSITION*, const POSITION*, const POSITION*, int, int, int,
                    int, int, bool);
};

// Base of the tests that need the waypoint chain and in-memory zone files. The last town's address
// is global state that generation reads and moves on, so it is saved before each test and put back
// after it.
class Towns : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    saved_x = last_town_zone_x;
    saved_y = last_town_zone_y;
    // (50000, 50000) is the start zone, so unless a test says otherwise the first town generated
    // links back to the start.
    last_town_zone_x = last_town_zone_y = 50000;
  }
  void TearDown() override {
    last_town_zone_x = saved_x;
    last_town_zone_y = saved_y;
    HeadlessTest::TearDown();
  }

  // Enters zone (x, y, z) as the zone switch does: a complete file is only
  // loaded; otherwise the zone is generated (completing the stub when there
  // is one) and saved as complete.
  std::unique_ptr<ZONE> enter(unsigned pre_seed, int flora, int biome, int x, int y, int z) {
    std::unique_ptr<ZONE> zone(new ZONE);
    zone->reset();
    // The last two arguments are peek and skip: the load is a full one, so a stub's cells are in
    // the zone before create_zone completes it.
    const int found = generation_load_zone(*zone, x, y, z, false, true);
    // Nothing is generated or saved for a complete file, so the seed, flora and biome given have
    // no effect on a second visit.
    if (found == load_complete) return zone;
    // Seeding comes after the load and directly before generation, so the pre-seed decides the
    // very first draw and the results of seed_for hold.
    srand(pre_seed);
    zone->create_zone(flora, biome, x, y, z, found == load_stub);
    // Both flags false: the zone is stored as complete, and its last visit is not kept. The second
    // flag is how the chain test tells this save from the rewriting of a previous town.
    generation_save_zone(*zone, false, false);
    return zone;
  }

  // A stub at (x, y, z) then completed: its cells from `stub`.
  std::unique_ptr<ZONE> complete(unsigned pre_seed, int flora, int biome, int x, int y, int z,
                                 const std::vector<POSITION>& stub) {
    // The file is made a stub first and then given the cells, each of which must already carry its
    // x and y. The following enter finds a stub and therefore generates over it instead of
    // returning it as loaded.
    disk.put_file(x, y, z, true);
    disk.files[ZoneAddress(x, y, z)].cells = stub;
    return enter(pre_seed, flora, biome, x, y, z);
  }

  GenerationSandbox disk;
  int saved_x = 50000, saved_y = 50000;
};

// A border of cells at `along` on `edge` (0 west, 1 east, 2 north, 3 south).
std::vector<POSITION> border_cells(int edge, int from, int to, const POSITION& templ) {
  std::vector<POSITION> cells;
  // Both ends are included: 10 to 14 gives five cells.
  for (int along = from; along <= to; along++) {
    POSITION c = templ;
    // A zone is 80 cells wide and 50 high, so its borders are columns 0 and 79 and rows 0 and 49.
    // On edge 1 an `along` of 20 is the cell (79, 20); on edge 3 it is (20, 49).
    c.x = edge == 0 ? 0 : edge == 1 ? 79 : along;
    c.y = edge == 2 ? 0 : edge == 3 ? 49 : along;
    if (edge < 2) c.y = along;
    cells.push_back(c);
  }
  return cells;
}

// --- The town layout -------------------------------------------------------------

TEST_F(Towns, TheStartZoneHasItsStatueAndADisabledWaypointAndNoWaypointA) {
  last_town_zone_x = 50123;  // whatever the file said, the chain starts over here
  last_town_zone_y = 49876;
  std::unique_ptr<ZONE> zone = disk.generate(5, 1, 2, 50000, 50000, surface);
  const POSITION& statue = zone->pos[40][27];
  EXPECT_EQ(statue.land, land_solid);
  EXPECT_EQ(statue.model, '&');
  EXPECT_EQ(statue.color, zone->statue_color);
  EXPECT_EQ(statue.name, "Esperenza Statue");
  EXPECT_EQ(statue.sight_factor, 1.0f);
  EXPECT_EQ(statue.destroy_type, destroy_none);
  const POSITION& disabled = zone->pos[43][25];
  EXPECT_EQ(disabled.land, land_floor);
  EXPECT_EQ(disabled.model, 137);
  // An active waypoint differs from this in the last colour component, 31 instead of 21, and in
  // being a link instead of a floor.
  EXPECT_EQ(disabled.color, colour565(7, 17, 21));
  EXPECT_EQ(disabled.name, "Disabled Waypoint");
  EXPECT_FALSE(disabled.liquid);
  EXPECT_EQ(disabled.function, function_none);
  // Cell (37, 25) is where other towns have waypoint A. The start zone has no town before it, so
  // plain ground must be there.
  EXPECT_NE(zone->pos[37][25].model, 137);
  EXPECT_EQ(zone->pos[37][25].name, "Asphalt");
  EXPECT_EQ(last_town_zone_x, 50000);
  EXPECT_EQ(last_town_zone_y, 50000);
  EXPECT_EQ(disk.full_loads, 5);  // the neighbours only: no town before it is loaded
}

TEST_F(Towns, EveryTownHoldsTheSixShopsOncePlotByPlot) {
  BuildingRecorder builds;
  // Counts how often the workshop falls on each of the six plots; a zero left at the end would
  // mean the arrangement is not really drawn.
  int towns = 0, workshops_by_plot[6] = {};
  std::set<int> widths, heights;
  for (unsigned seed = 1; towns < 60; seed++) {
    builds.calls.clear();
    // The search resumes at the loop's counter, which then steps past the seed found, so no town
    // is generated twice.
    seed = seed_for(true, seed);
    std::unique_ptr<ZONE> zone = disk.generate(seed, seed % 4, seed % 5, 50010, 49990, surface);
    ASSERT_EQ(zone->zone_type, zone_town);
    towns++;
    ASSERT_EQ(builds.calls.size(), 6u);
    std::set<int> functions;
    // The plots are filled column by column, 22 cells apart across and 20 down. The largest
    // building, 15 by 12, reaches from 10 to 24 and from 10 to 21, so it can't touch the next plot
    // at 32 or 30.
    const int plots[6][2] = {{10, 10}, {10, 30}, {32, 10}, {32, 30}, {54, 10}, {54, 30}};
    for (int i = 0; i < 6; i++) {
      const BuildingCall& b = builds.calls[i];
      EXPECT_EQ(b.x, plots[i][0]);
      EXPECT_EQ(b.y, plots[i][1]);
      EXPECT_GE(b.w, 7);
      EXPECT_LE(b.w, 15);
      EXPECT_GE(b.h, 7);
      EXPECT_LE(b.h, 12);
      widths.insert(b.w);
      heights.insert(b.h);
      EXPECT_FALSE(b.lone);
      functions.insert(b.bot.function);
      struct Shop {
        int function;
        const char* name;
        int sign;
      };
      // Ordered by function number, so that function 1 is at index 0. The two asserts that follow
      // keep a wrong number from reading outside the array.
      const Shop shops[6] = {{1, "Wielding Bot", 'W'}, {2, "Apparel Bot", 'A'},  {3, "Equipment Bot", 'E'},
                             {4, "Hospital Bot", 'H'}, {5, "Workshop Bot", 'K'}, {6, "Quest Bot", 'Q'}};
      ASSERT_GE(b.bot.function, 1);
      ASSERT_LE(b.bot.function, 6);
      const Shop& shop = shops[b.bot.function - 1];
      EXPECT_EQ(b.bot.name, shop.name);
      EXPECT_EQ(b.sign, shop.sign);
      // Only the workshop is built with the extras.
      EXPECT_EQ(b.extras, shop.function == function_workshop_bot);
      if (b.extras) workshops_by_plot[i]++;
      EXPECT_EQ(b.bot.land, land_solid);
      EXPECT_EQ(b.bot.model, 151);
      EXPECT_EQ(b.bot.level, zone->level);
      EXPECT_EQ(b.floor.name, "Floor");
      EXPECT_EQ(b.door.name, "Closed Door");
      EXPECT_EQ(b.wall.land, land_solid);
      EXPECT_EQ(b.wall.destroy_type, destroy_none);
      EXPECT_EQ(b.floor.destroy_type, destroy_none);
      EXPECT_EQ(b.door.destroy_type, destroy_none);
      EXPECT_EQ(b.zone_x, 50010);
    }
    // Six calls, with functions held to 1 to 6 and all different, leave one possibility: each shop
    // exactly once.
    EXPECT_EQ(functions.size(), 6u);
  }
  // The arrangement and the sizes are drawn: all of them occur.
  for (int n : workshops_by_plot) EXPECT_GT(n, 0);
  // Widths 7 to 15 are nine values and heights 7 to 12 are six. Sixty towns give 360 buildings,
  // enough for each value to turn up.
  EXPECT_EQ(widths.size(), 9u);
  EXPECT_EQ(heights.size(), 6u);
}

TEST_F(Towns, TheWaypointChainLinksEachTownWithTheOneBefore) {
  const int t1x = 50005, t1y = 50000, t2x = 50010, t2y = 50004;
  // The start zone is entered first so that its complete file exists; without it the first town
  // would have no waypoint B to switch on.
  enter(3, 1, 0, 50000, 50000, surface);
  // Taken while the waypoint is still disabled, to compare later with the same cell after the
  // first town has rewritten it.
  const POSITION start_b_before = cells_of(*disk.file(50000, 50000, surface))[{43, 25}];
  std::unique_ptr<ZONE> one = enter(seed_for(true), 1, 1, t1x, t1y, surface);
  ASSERT_EQ(one->zone_type, zone_town);
  EXPECT_EQ(last_town_zone_x, t1x);
  EXPECT_EQ(last_town_zone_y, t1y);
  // The search starts one past the first town's seed, so the two towns come from different seeds.
  std::unique_ptr<ZONE> two = enter(seed_for(true, seed_for(true) + 1), 2, 3, t2x, t2y, surface);
  ASSERT_EQ(two->zone_type, zone_town);
  EXPECT_EQ(last_town_zone_x, t2x);
  EXPECT_EQ(last_town_zone_y, t2y);

  // One waypoint as it should be stored: the zone and cell it stands in, its name, and the zone
  // and cell it leads to.
  struct End {
    const char* what;
    int zx, zy, x, y;
    const char* name;
    int to_x, to_y, to_cx, to_cy;
  };
  // Links come in pairs. B at (43, 25) leads to A at (37, 25) of the next town, and that A leads
  // back to the same B, so each two rows here mirror each other.
  const End ends[] = {
      {"start zone's B", 50000, 50000, 43, 25, "Active Waypoint B", t1x, t1y, 37, 25},
      {"first town's A", t1x, t1y, 37, 25, "Active Waypoint A", 50000, 50000, 43, 25},
      {"first town's B", t1x, t1y, 43, 25, "Active Waypoint B", t2x, t2y, 37, 25},
      {"second town's A", t2x, t2y, 37, 25, "Active Waypoint A", t1x, t1y, 43, 25},
  };
  for (const End& e : ends) {
    const POSITION c = cells_of(*disk.file(e.zx, e.zy, surface))[{e.x, e.y}];
    EXPECT_EQ(c.land, land_link) << e.what;
    EXPECT_EQ(c.model, 137) << e.what;
    EXPECT_EQ(c.color, colour565(7, 17, 31)) << e.what;
    EXPECT_EQ(c.name, e.name) << e.what;
    EXPECT_EQ(c.link_zone_x, e.to_x) << e.what;
    EXPECT_EQ(c.link_zone_y, e.to_y) << e.what;
    EXPECT_EQ(c.link_zone_z, surface) << e.what;
    EXPECT_EQ(c.link_x, e.to_cx) << e.what;
    EXPECT_EQ(c.link_y, e.to_cy) << e.what;
  }
  // The last town of the chain has nowhere to lead yet, so its B stays a disabled floor until
  // another town is generated.
  const POSITION newest = cells_of(*disk.file(t2x, t2y, surface))[{43, 25}];
  EXPECT_EQ(newest.name, "Disabled Waypoint");
  EXPECT_EQ(newest.land, land_floor);
  // B changes only the waypoint's terrain and link; the cell keeps the rest.
  const POSITION start_b = cells_of(*disk.file(50000, 50000, surface))[{43, 25}];
  EXPECT_EQ(start_b.sight_factor, start_b_before.sight_factor);
  EXPECT_EQ(start_b.walk_cost, start_b_before.walk_cost);
  EXPECT_EQ(start_b.level, start_b_before.level);
  // Each previous town is written back complete, keeping its last visit.
  int rewrites = 0;
  for (const StubSave& s : disk.saves)
    if (!s.stub && s.keep_time) {
      // A complete save that keeps the visit time can't come from entering a zone, which saves
      // without keeping it, so each one counted is a previous town written back.
      rewrites++;
      EXPECT_TRUE((s.x == 50000 && s.y == 50000) || (s.x == t1x && s.y == t1y));
    }
  // One for the start zone when the first town appears, one for the first town when the second
  // appears.
  EXPECT_EQ(rewrites, 2);
}

TEST_F(Towns, ThePreviousTownIsRewrittenOnlyWhenItsFileIsComplete) {
  enum Previous { missing, stub, complete_zone };
  for (Previous previous : {missing, stub, complete_zone}) {
    disk.files.clear();
    disk.saves.clear();
    // The previous town is far from the town generated at (50300, 50300), so the neighbour pass
    // can't create or change its file and only the waypoint code is measured.
    last_town_zone_x = 50200;
    last_town_zone_y = 50100;
    if (previous != missing) {
      disk.put_file(50200, 50100, surface, previous == stub);
      put_cell(disk, 50200, 50100, surface, terrain("Kept"), 43, 25);
    }
    std::unique_ptr<ZONE> town = enter(seed_for(true), 0, 0, 50300, 50300, surface);
    ASSERT_EQ(town->zone_type, zone_town);
    // The new town gets its A in all three cases, whatever became of the other end.
    const POSITION& a = town->pos[37][25];
    EXPECT_EQ(a.name, "Active Waypoint A");
    EXPECT_EQ(a.link_zone_x, 50200);
    EXPECT_EQ(a.link_zone_y, 50100);
    const StoredZone* file = disk.file(50200, 50100, surface);
    if (previous == missing) {
      // A missing file must stay missing; the waypoint code may not create one for a town that was
      // never generated.
      EXPECT_EQ(file, nullptr);
      continue;
    }
    ASSERT_NE(file, nullptr);
    // A stub saved as complete would never be generated: it stays a stub.
    EXPECT_EQ(file->stub, previous == stub);
    EXPECT_EQ(cells_of(*file)[std::make_pair(43, 25)].name, previous == stub ? "Kept" : "Active Waypoint B");
    // The chain moves on even when the previous town could not be rewritten.
    EXPECT_EQ(last_town_zone_x, 50300);
  }
}

TEST_F(Towns, TheTemporaryZonesAreReleasedWithWhateverTheirFilesBrought) {
  // Under the address sanitizer a temporary zone left behind, or an actor or
  // item its file brought, shows as a leak.
  disk.loads_bring_things = true;
  for (unsigned seed = 1; seed < 12; seed++) {
    disk.files.clear();
    last_town_zone_x = 50400;
    disk.put_file(50400, 50000, surface, false);
    // This is the zone north of the town generated below: a stub for even seeds and complete for
    // odd ones, so both ways through the neighbour pass are taken. The stub after it is the
    // eastern neighbour.
    disk.put_file(50400 + 1, 50000 + 1, surface, seed % 2 == 0);
    disk.put_file(50400 + 2, 50000 + 2, surface, true);
    enter(seed_for(true, seed), 0, 0, 50400 + 1, 50000 + 2, surface);
  }
  // Guards the test itself: with too few full loads there would be little brought in that could
  // leak.
  EXPECT_GT(disk.full_loads, 50);
}

// --- Lone buildings and separate templates -----------------------------------------

TEST_F(Towns, ALoneBuildingIsBreakableShoplessAndAppearsInOneOrdinarySurfaceZoneOfSixteen) {
  BuildingRecorder builds;
  int zones = 0, lone = 0, with_extras = 0;
  for (unsigned i = 0; i < 900; i++) {
    // One zone in eight is a cave, which must hold no building at all; the other 787 of the 900
    // are surface zones and enter the statistics.
    const int z = i % 8 == 0 ? cave : surface;
    builds.calls.clear();
    std::unique_ptr<ZONE> zone =
        disk.generate(seed_for(false, i * 7 + 1), z == cave ? flora_underground : 0, 0, 50020, 50020, z);
    if (z == cave) {
      EXPECT_TRUE(builds.calls.empty());
      continue;
    }
    ASSERT_NE(zone->zone_type, zone_town);
    zones++;
    // An ordinary zone has one building or none, so the first record is enough to examine.
    ASSERT_LE(builds.calls.size(), 1u);
    if (builds.calls.empty()) continue;
    const BuildingCall& b = builds.calls[0];
    lone++;
    with_extras += b.extras;
    EXPECT_TRUE(b.lone);
    // No shop letter is passed for a lone building; -1 stands in its place.
    EXPECT_EQ(b.sign, -1);
    EXPECT_GE(b.x, 10);
    // With the largest size the building ends at column 59 + 15 - 1 = 73 and row 29 + 12 - 1 = 40,
    // well off the zone's border, so it can't disturb the cells shared with a neighbour.
    EXPECT_LE(b.x, 59);
    EXPECT_GE(b.y, 10);
    EXPECT_LE(b.y, 29);
    EXPECT_GE(b.w, 7);
    EXPECT_LE(b.w, 15);
    EXPECT_GE(b.h, 7);
    EXPECT_LE(b.h, 12);
    // The opposite of a town, where all three templates are destroy_none.
    EXPECT_EQ(b.wall.destroy_type, destroy_breakable);
    EXPECT_EQ(b.floor.destroy_type, destroy_breakable);
    EXPECT_EQ(b.door.destroy_type, destroy_breakable);
    EXPECT_EQ(b.floor.name, "Floor");
  }
  // A wide band around one in sixteen. 787 / 16 is 49 in integers, so between 25 and 97 lone
  // buildings pass.
  EXPECT_GT(lone, zones / 16 / 2);
  EXPECT_LT(lone, zones / 16 * 2);
  // The extras are drawn for a lone building: some have them and some don't.
  EXPECT_GT(with_extras, 0);
  EXPECT_LT(with_extras, lone);
}

TEST_F(Towns, TemplatesStaySeparateFromOneZoneToTheNext) {
  BuildingRecorder builds;
  // Space first, then a lone building, then a town, all in one process: if the earlier zones'
  // changes to the templates stayed behind, they would show in the town's six buildings.
  disk.generate(1, 0, 0, 50000, 50000, space);
  EXPECT_TRUE(builds.calls.empty());
  // Ordinary surface zones until one holds a lone building.
  for (unsigned i = 0; builds.calls.empty() && i < 500; i++)
    disk.generate(seed_for(false, i + 1), 0, 0, 50030, 50030, surface);
  ASSERT_EQ(builds.calls.size(), 1u);
  ASSERT_TRUE(builds.calls[0].lone);
  std::unique_ptr<ZONE> town = disk.generate(seed_for(true), 0, 0, 50031, 50030, surface);
  // The records are not cleared here: the lone building is at index 0 and the town's six follow at
  // 1 to 6.
  ASSERT_EQ(builds.calls.size(), 7u);
  for (size_t i = 1; i < 7; i++) {
    const BuildingCall& b = builds.calls[i];
    EXPECT_EQ(b.floor.name, "Floor");
    // The colour and walk cost are checked as well as the name, because a template with the right
    // name could still carry values left by another zone.
    EXPECT_EQ(b.floor.color, colour565(3, 7, 3));
    EXPECT_EQ(b.floor.walk_cost, 0.75f);
    EXPECT_EQ(b.floor.destroy_type, destroy_none);
    EXPECT_EQ(b.wall.destroy_type, destroy_none);
    EXPECT_EQ(b.door.destroy_type, destroy_none);
  }
  // Whatever the town's buildings painted, no floor of it is Asteroid Dust
  // and no wall of it breakable.
  for (auto& column : town->pos)
    for (const POSITION& c : column) {
      EXPECT_NE(c.name, "Asteroid Dust");
      if (c.name == "Floor" || c.name == "Solid Wall") {
        EXPECT_EQ(c.destroy_type, destroy_none) << c.name;
      }
    }
}

TEST_F(Towns, ACaveEntranceInAStubThatBecomesATownKeepsLeadingDownAndBack) {
  // A cave's random exit wrote this entrance into the stub; the stub then
  // turns out to be a town, with a shop plot over the entrance.
  for (int x : {12, 35, 56})
    for (int y : {12, 32}) {
      disk.files.clear();
      // The columns 12, 35 and 56 and rows 12 and 32 lie two or three cells inside the plots, and
      // even the smallest building, 7 by 7, covers them: the plot at (32, 10) reaches column 38.
      POSITION entrance = terrain("Cave Entrance", 32, land_link);
      entrance.color = 0;
      entrance.link_zone_x = 50040;
      entrance.link_zone_y = 50040;
      entrance.link_zone_z = cave;
      entrance.link_x = x;
      entrance.link_y = y;
      // The cell's own place equals the place it leads to, since a cave link joins the same x and
      // y on both levels.
      entrance.x = x;
      entrance.y = y;
      std::unique_ptr<ZONE> town = complete(seed_for(true), 0, 0, 50040, 50040, surface, {entrance});
      ASSERT_EQ(town->zone_type, zone_town);
      const POSITION& c = town->pos[x][y];
      // The shop was painted over this plot, and the entrance must still be there with its link
      // unchanged.
      EXPECT_TRUE(is_cave_entrance(c)) << at(x, y) << " " << c.name;
      EXPECT_EQ(c.link_zone_z, cave);
      EXPECT_EQ(c.link_x, x);
      EXPECT_EQ(c.link_y, y);
      // And the cave below gets its way back up at the same cell.
      const POSITION exit = cells_of(*disk.file(50040, 50040, cave))[{x, y}];
      // This exit was not in any file beforehand; the neighbour pass derived it from the surviving
      // entrance when it wrote the cave's stub.
      EXPECT_TRUE(is_cave_exit(exit)) << at(x, y);
      EXPECT_EQ(exit.link_zone_z, surface);
      EXPECT_EQ(exit.link_x, x);
      EXPECT_EQ(exit.link_y, y);
    }
}

// --- The border scan -----------------------------------------------------------------

struct ScanCase {
  const char* name;
  int edge, from, to;  // road cells on that border, from..to along it
  // When false, no record is expected and the three numbers after it are not looked at.
  bool recorded;
  int centre_x, centre_y, half;
};
// Makes the test framework print the case's name in its messages instead of the raw bytes of the
// struct.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

// Half is the number of cells read divided by two, rounded down, and the centre is the first cell
// read plus half. Rows 20 to 23 are four cells: half 2, centre 22. Rows 0 to 5 are read from 2,
// leaving four cells and centre 4. A run still open at the last place read, row 47 or column 77,
// is not recorded.
const ScanCase scan_cases[] = {
    {"WestRows10To14", 0, 10, 14, true, 0, 12, 2},
    {"EastRows20To23", 1, 20, 23, true, 79, 22, 2},
    {"NorthColumns30To40", 2, 30, 40, true, 35, 0, 5},
    {"SouthColumns2To3", 3, 2, 3, true, 3, 49, 1},
    {"SingleCell", 0, 30, 30, true, 0, 30, 0},
    {"FromTheCornerItIsReadFromRowTwo", 0, 0, 5, true, 0, 4, 2},
    {"ReachingTheLastRowRead", 0, 40, 47, false, 0, 0, 0},
    {"ReachingTheLastColumnRead", 2, 70, 79, false, 0, 0, 0},
    {"EndingOneBeforeTheLastRowRead", 1, 40, 46, true, 79, 43, 3},
};

class BorderScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(BorderScan, RecordsARunByItsCentreHalfEdgeAndFirstCell) {
  const ScanCase& c = GetParam();
  // The same run is tried once as road (141) and once as liquid (131), because the two kinds are
  // kept in separate lists.
  for (int model : {141, 131}) {
    std::unique_ptr<ZONE> zone(new ZONE);
    zone->zone_z = surface;
    POSITION run = terrain("Neighbour Run", model);
    POSITION first = run;
    first.name = "First Cell";
    bool is_first = true;
    for (const POSITION& cell : border_cells(c.edge, c.from, c.to, run)) {
      // Rows 2 to 47 and columns 2 to 77 are read. The first cell inside that range gets its own
      // name, so the test can tell that the template came from it and not from the border's first
      // cell.
      const bool read = c.edge < 2 ? cell.y >= 2 && cell.y <= 47 : cell.x >= 2 && cell.x <= 77;
      zone->pos[cell.x][cell.y].set_land(read && is_first ? first : run, false, false);
      if (read) is_first = false;
    }
    GENERATION gen(1, 50000, 50001, surface);
    scan_stub_borders(*zone, gen);
    const bool road = model == 141;
    const int count = road ? gen.road_run_count : gen.liquid_run_count;
    // A run of one kind must leave the other kind's list empty.
    EXPECT_EQ(road ? gen.liquid_run_count : gen.road_run_count, 0);
    ASSERT_EQ(count, c.recorded ? 1 : 0);
    // Without a record, entry 0 holds nothing worth comparing.
    if (!c.recorded) continue;
    const EdgeRun& r = road ? gen.road_runs[0] : gen.liquid_runs[0];
    EXPECT_EQ(r.centre_x, c.centre_x);
    EXPECT_EQ(r.centre_y, c.centre_y);
    EXPECT_EQ(r.half, c.half);
    EXPECT_EQ(r.edge, c.edge);
    EXPECT_EQ(r.templ.name, "First Cell");
    EXPECT_EQ(r.templ.model, model);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, BorderScan, ::testing::ValuesIn(scan_cases),
                         [](const ::testing::TestParamInfo<ScanCase>& info) {
                           // The framework builds the test's name from this, so case names must be
                           // unique and made of letters and digits.
                           return std::string(info.param.name);
                         });

TEST(BorderScanRecords, HoldEightOfEachKindAndANinthRunDisturbsNothing) {
  // Ten road runs and ten liquid runs over the four borders.
  std::unique_ptr<ZONE> zone(new ZONE);
  zone->zone_z = surface;
  std::vector<std::string> road_names, liquid_names;
  for (int i = 0; i < 10; i++) {
    // Runs are dealt round the borders in turn, each further one on the same border 12 cells
    // along: starts are 4, 16 and 28. A road takes four cells, then two are left free, then a
    // liquid takes three, so no two runs join.
    const int edge = i % 4, from = 4 + (i / 4) * 12;
    road_names.push_back("Road " + std::to_string(i));
    liquid_names.push_back("Liquid " + std::to_string(i));
    for (const POSITION& c : border_cells(edge, from, from + 3, terrain(road_names.back().c_str(), 141)))
      zone->pos[c.x][c.y].set_land(c, false, false);
    for (const POSITION& c :
         border_cells(edge, from + 6, from + 8, terrain(liquid_names.back().c_str(), 131)))
      zone->pos[c.x][c.y].set_land(c, false, false);
  }
  GENERATION gen(3, 50000, 50001, surface);
  // Built with the same arguments and not scanned, it shows what the fields beside the run lists
  // should still hold afterwards.
  const GENERATION fresh(3, 50000, 50001, surface);
  scan_stub_borders(*zone, gen);
  // Ten runs of each kind were laid down and both lists stop at eight.
  ASSERT_EQ(gen.road_run_count, 8);
  ASSERT_EQ(gen.liquid_run_count, 8);
  // Read border by border: west, east, north, south.
  const int order[8] = {0, 4, 8, 1, 5, 9, 2, 6};
  for (int k = 0; k < 8; k++) {
    EXPECT_EQ(gen.road_runs[k].templ.name, road_names[order[k]]) << k;
    EXPECT_EQ(gen.liquid_runs[k].templ.name, liquid_names[order[k]]) << k;
    EXPECT_EQ(gen.road_runs[k].half, 2);
    EXPECT_EQ(gen.liquid_runs[k].half, 1);
  }
  // Writing past the end of a full list would spill into other fields of the generation, so its
  // templates and ground name are compared with the unscanned one.
  EXPECT_EQ(terrain_difference(gen.gravel, fresh.gravel), "");
  EXPECT_EQ(terrain_difference(gen.liquid, fresh.liquid), "");
  EXPECT_EQ(terrain_difference(gen.wall, fresh.wall), "");
  EXPECT_EQ(gen.ground_name, fresh.ground_name);
  // And the zone completes with the eight, nothing more.
  srand(4);
  continue_road_runs(*zone, gen);
  continue_liquid_runs(*zone, gen);
  std::set<std::string> names;
  // The border is left out because the stub's own cells, including those of the runs dropped,
  // still lie there.
  for (auto& column : zone->pos)
    for (const POSITION& c : column)
      if (c.x > 0 && c.x < 79 && c.y > 0 && c.y < 49) names.insert(c.name);
  EXPECT_EQ(names.count("Road 3"), 0u);
  EXPECT_EQ(names.count("Liquid 7"), 0u);
  EXPECT_EQ(names.count("Road 0"), 1u);
}

TEST(BorderScanFloors, TakeTheFirstGroundCellOfEachBorderOnTheSurfaceOnly) {
  for (int z : {surface, cave}) {
    std::unique_ptr<ZONE> zone(new ZONE);
    zone->zone_z = z;
    // The west border starts with nine cells that are not ground, so the scan has to pass over
    // them to reach the grass at row 9.
    for (int y = 0; y < 50; y++)
      zone->pos[0][y].set_land(terrain(y < 9 ? "Rock" : "West Grass", y < 9 ? 132 : 130), false, false);
    // A second ground further along, which must not replace the first one found.
    zone->pos[0][20].name = "Later Grass";
    for (int x = 0; x < 80; x++) zone->pos[x][49].set_land(terrain("South Sand"), false, false);
    zone->pos[1][49].name = "Corner Sand";  // next to the corner: never read
    GENERATION gen(1, 50000, 50001, z);
    scan_stub_borders(*zone, gen);
    if (z != surface) {
      // Below the surface no ground is taken over from a border, although the same cells are
      // there.
      for (const POSITION& f : gen.edge_floor) EXPECT_EQ(f.land, land_unset);
      continue;
    }
    EXPECT_EQ(gen.edge_floor[0].name, "West Grass");
    // The south row also fills the corner (79, 49), but that lies outside the rows read on the
    // east border, so east has no ground. North likewise has only a corner cell.
    EXPECT_EQ(gen.edge_floor[1].land, land_unset);
    EXPECT_EQ(gen.edge_floor[2].land, land_unset);
    EXPECT_EQ(gen.edge_floor[3].name, "South Sand");
  }
}

// --- Completing a stub -------------------------------------------------------------------

// The cells named `name` in the zone, off its border.
int inside_named(const ZONE& zone, const std::string& name) {
  // The border must be left out, since the stub's own cells there bear the same name and would be
  // counted as if generation had painted them.
  int n = 0;
  for (int x = 1; x < 79; x++)
    for (int y = 1; y < 49; y++) n += zone.pos[x][y].name == name;
  return n;
}

TEST_F(Towns, AStubsRoadRunGoesOnInwardsInPlaceOfAFreshRoad) {
  for (unsigned i = 0; i < 20; i++) {
    const POSITION road = terrain("Neighbour Road", 141);
    std::unique_ptr<ZONE> zone =
        complete(seed_for(false, i * 5 + 1), 0, 0, 50050, 50050, surface, border_cells(0, 10, 14, road));
    // The first step goes 2 or 3 cells east of (0, 12) and paints around it.
    EXPECT_EQ(zone->pos[1][12].name, "Neighbour Road") << i;
    // The stub's five cells are not counted, so all of these were painted by continuing the run.
    EXPECT_GT(inside_named(*zone, "Neighbour Road"), 30);
    // The zone's own road would be named Gravel; finding none shows that the continued run took
    // its place.
    EXPECT_EQ(inside_named(*zone, "Gravel"), 0);
  }
}

TEST_F(Towns, RunsOfOneCellOrReachingTheEndOfTheBorderAreNotContinued) {
  for (unsigned i = 0; i < 20; i++) {
    // The two long runs reach the last place read and are not recorded at all. The two single
    // cells are recorded, but with half 0, and it is the continuation that passes them over. Both
    // reasons must give the same result.
    std::vector<POSITION> stub = border_cells(0, 40, 47, terrain("Long Road", 141));
    stub.push_back(border_cells(1, 20, 20, terrain("Short Road", 141))[0]);
    for (const POSITION& c : border_cells(2, 70, 77, terrain("Long Pool", 131))) stub.push_back(c);
    stub.push_back(border_cells(3, 30, 30, terrain("Short Pool", 131))[0]);
    std::unique_ptr<ZONE> zone = complete(seed_for(false, i * 5 + 1), 0, 0, 50052, 50050, surface, stub);
    for (const char* name : {"Long Road", "Short Road", "Long Pool", "Short Pool"})
      EXPECT_EQ(inside_named(*zone, name), 0) << name;
  }
}

TEST_F(Towns, ALavaBorderRunsOnAsLavaIntoAWaterZone) {
  POSITION lava = terrain("Lava", 131);
  // Values that a water zone's own liquid would not show together, so a cell named Lava proves
  // that the whole template was copied and not just its name.
  lava.liquid = true;
  lava.fire_damage = 12.5f;
  lava.color = 4321;
  int lava_cells = 0;
  for (unsigned i = 0; i < 20; i++) {
    std::unique_ptr<ZONE> zone = complete(seed_for(false, i * 5 + 1), 0, biome_water, 50054, 50050, surface,
                                          border_cells(3, 30, 39, lava));
    // A blob of radius 5 from (35, 49) northwards, where a pool or a road
    // did not come first.
    const int before = lava_cells;
    for (int x = 1; x < 79; x++)
      for (int y = 1; y < 49; y++) {
        const POSITION& c = zone->pos[x][y];
        if (c.name != "Lava") continue;
        lava_cells++;
        EXPECT_EQ(c.fire_damage, 12.5f);
        EXPECT_EQ(c.color, 4321);
        EXPECT_TRUE(c.liquid);
      }
    EXPECT_GT(lava_cells, before) << i;
  }
  // An average of more than 20 cells a zone, so the pools are real ones and not a stray cell or
  // two.
  EXPECT_GT(lava_cells, 20 * 20);
}

TEST_F(Towns, ACaveStubsTunnelRunGoesOnAsATunnel) {
  for (unsigned i = 0; i < 20; i++) {
    POSITION tunnel = terrain("Gravel", 141);
    // Renamed so that the continued tunnel can be told from gravel the cave lays down by itself.
    tunnel.name = "Neighbour Gravel";
    std::unique_ptr<ZONE> zone =
        complete(i + 1, flora_underground, 0, 50056, 50050, cave, border_cells(1, 20, 27, tunnel));
    // Eight cells from row 20 give half 4 and centre 24, and (78, 24) is the first cell inwards
    // from there.
    EXPECT_EQ(zone->pos[78][24].name, "Neighbour Gravel") << i;
    EXPECT_GT(inside_named(*zone, "Neighbour Gravel"), 20);
  }
}

TEST_F(Towns, TheGroundOfABorderBlendsIntoTheCellsNearIt) {
  for (unsigned i = 0; i < 10; i++) {
    std::unique_ptr<ZONE> zone = complete(seed_for(false, i * 5 + 1), 3, 0, 50058, 50050, surface,
                                          border_cells(0, 0, 49, terrain("West Grass")));
    int column14 = 0;
    for (int y = 1; y < 49; y++) {
      // Certain in the second column, wherever nothing was painted before.
      const POSITION& c = zone->pos[1][y];
      // Roads, liquids and cave entrances are painted before the blending and keep their terrain,
      // so they are excused from the check.
      if (c.model != 141 && c.model != 131 && !is_cave_entrance(c)) {
        EXPECT_EQ(c.name, "West Grass") << y;
      }
      column14 += zone->pos[14][y].name == "West Grass";
    }
    // In the fourteenth column the blending must have become a matter of chance: at least one of
    // its 48 inner cells keeps its own ground.
    EXPECT_LT(column14, 48);
    // Beyond column 14 the west border has no influence at all.
    for (int x = 15; x < 80; x++)
      for (int y = 0; y < 50; y++) EXPECT_NE(zone->pos[x][y].name, "West Grass") << at(x, y);
  }
}

// Which of the four tests draw for a cell, and which border paints it.
struct BlendCase {
  const char* name;
  // What is tested depends on the distance of this cell from each border.
  int x, y;
  bool west, east, north, south;  // the borders whose ground was found
  // A missing ground still costs its draw, so the number of random draws depends on these flags
  // only where a painted cell ends the tests early.
  int draws;
  int painted_by;  // -1: none
};
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }
// The borders are tried west, east, north, south, and painting stops the rest. At (1, 1) with no
// west ground, the west test draws in vain and the north test draws and paints: two draws. At (1,
// 48) with no ground anywhere, west and south both draw and nothing is painted. On the border
// itself a draw is made but the cell stays.
const BlendCase blend_cases[] = {
    {"FarFromEveryBorderNothingIsDrawn", 30, 25, true, true, true, true, 0, -1},
    {"SecondColumnTakesTheWest", 1, 25, true, true, true, true, 1, 0},
    {"WithoutAWestGroundTheNorthTestDrawsToo", 1, 1, false, true, true, true, 2, 2},
    {"NoGroundAnywhereDrawsAllTheSame", 1, 48, false, false, false, false, 2, -1},
    {"TheBorderItselfIsNeverPainted", 0, 25, true, true, true, true, 1, -1},
    {"SecondRowFromTheSouth", 40, 48, true, true, true, true, 1, 3},
    {"SecondColumnFromTheEast", 78, 20, true, true, true, true, 1, 1},
};

class EdgeBlending : public ::testing::TestWithParam<BlendCase> {};

TEST_P(EdgeBlending, DrawsOnlyWhereItsPositionHoldsAndPaintsFromThatBorder) {
  const BlendCase& c = GetParam();
  GENERATION gen(1, 50000, 50001, surface);
  const bool found[4] = {c.west, c.east, c.north, c.south};
  const char* names[4] = {"West Ground", "East Ground", "North Ground", "South Ground"};
  // Borders without ground keep the unset floor of a new GENERATION, which is what the code under
  // test has to recognise.
  for (int edge = 0; edge < 4; edge++)
    if (found[edge]) gen.edge_floor[edge] = terrain(names[edge]);
  std::unique_ptr<ZONE> zone(new ZONE);
  bool painted = false;
  // The second column or row from a border: its draw always holds.
  EXPECT_EQ(draws_made(1, [&] { painted = blend_edge(*zone, gen, zone->pos[c.x][c.y]); }), c.draws);
  EXPECT_EQ(painted, c.painted_by >= 0);
  // DEFAULT is the name a cell of a new zone has, so it shows that the cell was not touched.
  EXPECT_EQ(zone->pos[c.x][c.y].name, c.painted_by >= 0 ? names[c.painted_by] : "DEFAULT");
}

INSTANTIATE_TEST_SUITE_P(Cells, EdgeBlending, ::testing::ValuesIn(blend_cases),
                         [](const ::testing::TestParamInfo<BlendCase>& info) {
                           return std::string(info.param.name);
                         });

// --- The neighbour pass -------------------------------------------------------------------

TEST_F(Towns, MissingNeighboursBecomeStubsHoldingExactlyTheBorderTheyContinue) {
  for (int z : {surface, cave}) {
    std::unique_ptr<ZONE> zone = disk.generate(7, z == surface ? 1 : flora_underground, 2, 50060, 50060, z);
    struct Side {
      int zx, zy, zz;
      int count;
    };
    const int vertical = z == surface ? cave : surface;
    // In the order west, north, east, south, then the level above or below. A side neighbour
    // shares a column of 50 cells or a row of 80. The vertical one depends on the cave links drawn
    // and has a test of its own, hence the -1.
    const Side sides[5] = {{50059, 50060, z, 50},
                           {50060, 50059, z, 80},
                           {50061, 50060, z, 50},
                           {50060, 50061, z, 80},
                           {50060, 50060, vertical, -1}};
    for (int k = 0; k < 5; k++) {
      const StoredZone* stub = disk.file(sides[k].zx, sides[k].zy, sides[k].zz);
      ASSERT_NE(stub, nullptr) << k;
      EXPECT_TRUE(stub->stub);
      if (k == 4) continue;
      EXPECT_EQ(static_cast<int>(stub->cells.size()), sides[k].count) << k;
      for (const POSITION& c : stub->cells) {
        // Maps a stub's cell to the one it must copy: the western stub's column 79 comes from this
        // zone's column 0, the northern stub's row 49 from its row 0, and the other way round for
        // east and south.
        const int sx = k == 0 ? 0 : k == 2 ? 79 : c.x, sy = k == 1 ? 0 : k == 3 ? 49 : c.y;
        const bool far_side =
            (k == 0 && c.x == 79) || (k == 1 && c.y == 49) || (k == 2 && c.x == 0) || (k == 3 && c.y == 0);
        EXPECT_TRUE(far_side) << k << " " << at(c.x, c.y);
        EXPECT_EQ(terrain_difference(c, zone->pos[sx][sy]), "") << k << " " << at(c.x, c.y);
        EXPECT_EQ(c.level, 1);  // the stub's own, never the neighbour's
      }
    }
    // The pass may write its neighbours only as stubs; one stored as complete would later be
    // loaded as it is and not generated.
    for (const StubSave& s : disk.saves) {
      EXPECT_TRUE(s.stub);
      EXPECT_FALSE(s.keep_time);
    }
  }
}

TEST_F(Towns, TheVerticalNeighbourGetsAWayBackAtEveryCaveLink) {
  int links = 0;
  for (int z : {surface, cave})
    for (unsigned seed = 1; seed < 40; seed++) {
      std::unique_ptr<ZONE> zone =
          disk.generate(seed, z == surface ? seed % 4 : flora_underground, 0, 50062, 50062, z);
      const int vertical = z == surface ? cave : surface;
      const auto other = cells_of(*disk.file(50062, 50062, vertical));
      size_t expected = 0;
      for (int x = 0; x < 80; x++)
        for (int y = 0; y < 50; y++) {
          const POSITION& c = zone->pos[x][y];
          // Only links to the other level count. A town's waypoint is a link as well, but leads to
          // another zone of the surface.
          if (c.land != land_link || c.link_zone_z != vertical) continue;
          expected++;
          links++;
          auto found = other.find({x, y});
          ASSERT_NE(found, other.end()) << at(x, y);
          const POSITION& back = found->second;
          // The kind of way back depends on the side: a surface entrance needs an exit below, and
          // a cave exit needs an entrance above.
          EXPECT_TRUE(z == surface ? is_cave_exit(back) : is_cave_entrance(back)) << at(x, y);
          EXPECT_EQ(back.link_zone_x, 50062);
          EXPECT_EQ(back.link_zone_y, 50062);
          EXPECT_EQ(back.link_zone_z, z);
          EXPECT_EQ(back.link_x, x);
          EXPECT_EQ(back.link_y, y);
        }
      // Equal sizes rule out extra cells: the vertical stub holds the ways back and nothing else.
      EXPECT_EQ(other.size(), expected);
    }
  EXPECT_GT(links, 10);
}

TEST_F(Towns, ATownsWaypointGivesTheZoneBelowNoCaveExit) {
  // Puts the previous town at (50001, 50000), so this one gets a real waypoint A leading elsewhere
  // on the surface.
  last_town_zone_x = 50001;
  std::unique_ptr<ZONE> town = disk.generate(seed_for(true), 0, 0, 50064, 50064, surface);
  ASSERT_EQ(town->zone_type, zone_town);
  EXPECT_EQ(town->pos[37][25].land, land_link);
  // Were the neighbour pass to look only for land_link, this stub would hold a cave exit under the
  // waypoint.
  EXPECT_TRUE(disk.file(50064, 50064, cave)->cells.empty());
}

TEST_F(Towns, AStubKeepsItsCellsAndACompleteNeighbourIsLeftAlone) {
  disk.files.clear();
  disk.put_file(50069, 50070, surface, true);  // west: a stub
  // This cell lies on the very border the pass fills in, the next one away from it; both must
  // survive, each for its own reason.
  put_cell(disk, 50069, 50070, surface, terrain("Kept Border"), 79, 10);
  put_cell(disk, 50069, 50070, surface, terrain("Kept Inside"), 5, 5);
  disk.put_file(50070, 50069, surface, false);  // north: complete
  put_cell(disk, 50070, 50069, surface, terrain("Complete"), 3, 49);
  std::unique_ptr<ZONE> zone = disk.generate(3, 0, 0, 50070, 50070, surface, true);
  const auto west = cells_of(*disk.file(50069, 50070, surface));
  EXPECT_EQ(west.at({79, 10}).name, "Kept Border");
  EXPECT_EQ(west.at({5, 5}).name, "Kept Inside");
  // The 50 border cells plus the one inside. The cell at row 10 was already there and must not be
  // stored a second time.
  EXPECT_EQ(west.size(), 51u);
  // The border cells the stub did not yet have are still taken from this zone.
  EXPECT_EQ(terrain_difference(west.at({79, 11}), zone->pos[0][11]), "");
  const StoredZone* north = disk.file(50070, 50069, surface);
  EXPECT_FALSE(north->stub);
  ASSERT_EQ(north->cells.size(), 1u);
  EXPECT_EQ(north->cells[0].name, "Complete");
  for (const StubSave& s : disk.saves) EXPECT_FALSE(s.x == 50070 && s.y == 50069 && s.z == surface);
}

struct WrapCase {
  const char* name;
  int x, y;
  int nx, ny;  // the neighbour past the wrap
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }
// Zone coordinates run from 2 to 99999 and then start again at 2, so the values 0 and 1 must not
// appear in any address.
const WrapCase wrap_cases[] = {
    {"WestOfTwoIs99999", 2, 50000, 99999, 50000},
    {"EastOf99999IsTwo", 99999, 50000, 2, 50000},
    {"NorthOfTwoIs99999", 50000, 2, 50000, 99999},
    {"SouthOf99999IsTwo", 50000, 99999, 50000, 2},
};

// The parameter comes in through the interface class because Towns is already a test fixture;
// TestWithParam would bring in a second one.
class NeighbourWrap : public Towns, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(NeighbourWrap, NamesTheStubAcrossTheWrap) {
  const WrapCase& c = GetParam();
  disk.generate(3, 0, 0, c.x, c.y, surface);
  const StoredZone* stub = disk.file(c.nx, c.ny, surface);
  ASSERT_NE(stub, nullptr);
  EXPECT_TRUE(stub->stub);
  // Across a wrap in x the shared border is a column of 50 cells, across one in y a row of 80.
  EXPECT_EQ(stub->cells.size(), c.nx != c.x ? 50u : 80u);
  for (const StubSave& s : disk.saves) {
    EXPECT_GE(s.x, 2);
    EXPECT_LE(s.x, 99999);
    EXPECT_GE(s.y, 2);
    EXPECT_LE(s.y, 99999);
  }
  // Four sides and the cave below: the wrap neither drops a neighbour nor writes one twice.
  EXPECT_EQ(disk.saves.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Edges, NeighbourWrap, ::testing::ValuesIn(wrap_cases),
                         [](const ::testing::TestParamInfo<WrapCase>& info) {
                           return std::string(info.param.name);
                         });

// Space has neither side stubs nor a level linked to it, so nothing may be saved or even loaded in
// full.
TEST_F(Towns, SpaceHasNoNeighbourPass) {
  disk.generate(3, 0, 0, 50000, 50000, space);
  EXPECT_TRUE(disk.saves.empty());
  EXPECT_EQ(disk.full_loads, 0);
}

// --- Over many seeds and walks -----------------------------------------------------------

// Walks of single zone steps from a start, entering each zone as the zone
// switch does; every zone entered is complete afterwards.
class Walks : public Towns {
 protected:
  // Returns the addresses in the order entered. A walk may cross its own path or another's, so an
  // address can appear more than once; entering it again only loads it.
  std::vector<ZoneAddress> walk(int z, int walks, int steps, unsigned seed) {
    std::vector<ZoneAddress> entered;
    srand(seed);
    for (int w = 0; w < walks; w++) {
      // Starts lie between 49980 and 50019 on both axes, close enough for different walks to meet,
      // which gives borders completed from several sides.
      int x = 50000 + rand() % 40 - 20, y = 50000 + rand() % 40 - 20;
      for (int s = 0; s < steps; s++) {
        // Each draw has a statement of its own, since the order in which function arguments are
        // evaluated is not fixed and the walk would differ between compilers.
        const int flora = z == surface ? rand() % 4 : flora_underground;
        const int biome = rand() % 5;
        const unsigned pre_seed = static_cast<unsigned>(rand());
        const int heading = rand() % 4;
        enter(pre_seed, flora, biome, x, y, z);
        entered.push_back(ZoneAddress(x, y, z));
        srand(pre_seed + 1);  // the walk's own sequence, past the reseed of generation
        x += heading == 0 ? 1 : heading == 1 ? -1 : 0;
        y += heading == 2 ? 1 : heading == 3 ? -1 : 0;
      }
    }
    return entered;
  }
};

TEST_F(Walks, AdjacentCompleteZonesCarryOneBorderOnTheSurfaceAndBelow) {
  for (int z : {surface, cave}) {
    disk.files.clear();
    // 150 steps on each level, seeded with the level's own number so that the two levels take
    // different walks.
    walk(z, 6, 25, z);
    int pairs = 0, failures = 0;
    for (const auto& [address, stored] : disk.files) {
      const auto [x, y, zz] = address;
      if (zz != z || stored.stub) continue;
      // Its east and south neighbours, when complete.
      for (int k = 0; k < 2 && failures < 10; k++) {
        const StoredZone* other = disk.file(x + (k == 0), y + (k == 1), z);
        if (!other || other->stub) continue;
        pairs++;
        const auto mine = cells_of(stored), theirs = cells_of(*other);
        const int length = k == 0 ? 50 : 80;
        // Corners are left out, as a corner cell belongs to two borders at once and so faces two
        // different neighbours.
        for (int i = 1; i < length - 1; i++) {
          const std::pair<int, int> here = k == 0 ? std::make_pair(79, i) : std::make_pair(i, 49);
          const std::pair<int, int> there = k == 0 ? std::make_pair(0, i) : std::make_pair(i, 0);
          // The lookup uses at, so a complete zone that lacks one of its border cells fails loudly
          // instead of comparing a default cell.
          const std::string diff = terrain_difference(mine.at(here), theirs.at(there));
          if (diff.empty()) continue;
          ADD_FAILURE() << "(" << x << ", " << y << ", " << z << ") " << (k == 0 ? "east" : "south")
                        << " border at " << i << ": " << diff;
          failures++;
        }
      }
    }
    // Guards against a walk that yields too few adjoining zones to prove anything.
    EXPECT_GT(pairs, 40) << z;
  }
}

TEST_F(Walks, EveryCaveEntranceLeadsToACaveExitBelowAndBack) {
  // Surface first and then the caves below it, and the other way round.
  for (bool surface_first : {true, false}) {
    disk.files.clear();
    const std::vector<ZoneAddress> first =
        walk(surface_first ? surface : cave, 4, 25, surface_first ? 11 : 12);
    for (const ZoneAddress& a : first) {
      const auto [x, y, z] = a;
      // Enters the same addresses on the other level, where the first walk has left stubs with the
      // ways back in them. Complete files are not touched again, so repeated addresses do no harm.
      enter(static_cast<unsigned>(x * 7 + y), surface_first ? flora_underground : 1, 0, x, y,
            surface_first ? cave : surface);
    }
    int entrances = 0;
    for (const auto& [address, stored] : disk.files) {
      const auto [x, y, z] = address;
      if (z != surface || stored.stub) continue;
      const StoredZone* below = disk.file(x, y, cave);
      for (const POSITION& c : stored.cells) {
        if (!is_cave_entrance(c)) continue;
        entrances++;
        EXPECT_EQ(c.link_zone_x, x);
        EXPECT_EQ(c.link_zone_y, y);
        EXPECT_EQ(c.link_zone_z, cave);
        EXPECT_EQ(c.link_x, c.x);
        EXPECT_EQ(c.link_y, c.y);
        ASSERT_NE(below, nullptr);
        // Both levels were entered, so the zone below must be complete; a stub here would mean
        // that its completion was not saved.
        ASSERT_FALSE(below->stub);
        const auto cells = cells_of(*below);
        const POSITION& exit = cells.at({c.x, c.y});
        EXPECT_TRUE(is_cave_exit(exit)) << at(c.x, c.y) << " " << exit.name;
        EXPECT_EQ(exit.link_zone_x, x);
        EXPECT_EQ(exit.link_zone_y, y);
        EXPECT_EQ(exit.link_zone_z, surface);
        EXPECT_EQ(exit.link_x, c.x);
        EXPECT_EQ(exit.link_y, c.y);
      }
    }
    // The loop above passes trivially without entrances, so a fair number must have been found in
    // either order.
    EXPECT_GT(entrances, 15) << surface_first;
  }
}

// --- The files on disk ------------------------------------------------------------------

class NeighbourFiles : public Towns {
 protected:
  void SetUp() override {
    // The sandbox's setup comes first, because the two hooks set below have to replace the ones it
    // uses.
    Towns::SetUp();
    // The result is ignored, since the directory may already be there from an earlier test.
    mkdir("gamedata", 0755);
    // The game's own zone files from here on, not the sandbox's.
    generation_load_zone = [](ZONE& zone, int x, int y, int z, bool peek, bool skip) {
      return zone.load_zone(x, y, z, peek, skip);
    };
    generation_save_zone = [](ZONE& zone, bool stub, bool keep_time) { zone.save_zone(stub, keep_time); };
  }
  // Generates without saving the zone itself, so the files that appear are the ones the neighbour
  // pass wrote.
  std::unique_ptr<ZONE> generate(int biome, int x, int y, int z) {
    std::unique_ptr<ZONE> zone(new ZONE);
    zone->reset();
    srand(3);
    zone->create_zone(z == surface ? 1 : flora_underground, biome, x, y, z, false);
    return zone;
  }
};

TEST_F(NeighbourFiles, StubsAreTaggedAndCarryThisZonesBiome) {
  // One neighbour already a stub of another biome, holding a cell.
  {
    // The block ends before the zone under test is generated, so this stub reaches it only through
    // its file.
    std::unique_ptr<ZONE> old(new ZONE);
    old->zone_x = 50079;
    old->zone_y = 50080;
    old->zone_z = surface;
    old->biome = biome_lava;
    old->pos[5][5].set_land(terrain("Old Cell"), false, false);
    old->save_zone(true, false);
  }
  std::unique_ptr<ZONE> zone = generate(biome_poison, 50080, 50080, surface);
  const int addresses[5][3] = {{50079, 50080, surface},
                               {50080, 50079, surface},
                               {50081, 50080, surface},
                               {50080, 50081, surface},
                               {50080, 50080, cave}};
  for (const auto& a : addresses) {
    std::unique_ptr<ZONE> stub(new ZONE);
    // Loaded twice, once as a peek and once in full, because both ways must recognise the stub
    // tag.
    EXPECT_EQ(stub->load_zone(a[0], a[1], a[2], true, true), load_stub);
    EXPECT_EQ(stub->load_zone(a[0], a[1], a[2], false, true), load_stub);
    // This includes the neighbour stored with biome_lava: the pass overwrites the biome of an
    // existing stub although it keeps its cells.
    EXPECT_EQ(stub->biome, biome_poison);
  }
  std::unique_ptr<ZONE> west(new ZONE);
  west->load_zone(50079, 50080, surface, false, true);
  EXPECT_EQ(west->pos[5][5].name, "Old Cell");
  // The west neighbour's column 79 continues this zone's column 0.
  EXPECT_EQ(west->pos[79][20].name, zone->pos[0][20].name);
  EXPECT_EQ(west->pos[79][20].color, zone->pos[0][20].color);
  // Writing a stub must not leave a rating file behind for it.
  EXPECT_FALSE(file_exists(rating_file_name(Playing_Slot, 50079, 50080, surface)));
}

TEST_F(NeighbourFiles, StubFilesAreNamedAcrossTheWrap) {
  generate(0, 2, 99999, surface);
  // A name is x, y and z, five digits each with leading zeros. From (2, 99999): north is 00002
  // 99998 50000, south wraps to 00002 00002 50000, and the cave below is 00002 99999 49999.
  for (const char* name :
       {"gamedata/999999999950000.dat", "gamedata/000029999850000.dat", "gamedata/000039999950000.dat",
        "gamedata/000020000250000.dat", "gamedata/000029999949999.dat"})
    EXPECT_TRUE(file_exists(name)) << name;
}

TEST_F(NeighbourFiles, ACompleteNeighboursFileIsLeftByteForByte) {
  {
    std::unique_ptr<ZONE> done(new ZONE);
    done->zone_x = 50081;
    done->zone_y = 50090;
    done->zone_z = surface;
    for (auto& column : done->pos)
      for (POSITION& c : column) c.set_land(terrain("Done"), false, false);
    done->save_zone(false, false);
  }
  const std::string path = zone_file_name(50081, 50090, surface);
  const std::string before = read_file(path);
  // Two failed reads would both be empty and compare equal, so the file must have content to begin
  // with.
  ASSERT_FALSE(before.empty());
  struct stat st_before;
  stat(path.c_str(), &st_before);
  // The complete zone is the eastern neighbour here. Three biomes are tried, as a stub in its
  // place would have taken on each of them.
  for (unsigned i = 0; i < 3; i++) generate(i, 50080, 50090, surface);
  EXPECT_EQ(read_file(path), before);
  struct stat st_after;
  stat(path.c_str(), &st_after);
  // Equal bytes alone would also result from writing the same content to a new file and renaming
  // it over the old one; the inode number would then differ.
  EXPECT_EQ(st_after.st_ino, st_before.st_ino);  // not even written again
}

}  // namespace
