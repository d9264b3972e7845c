// The zone switch: its steps on hand-made zones (generation choice, absence,
// population, leaders, quest placement, message, music) and whole switches
// on the live zone (loading box, saving the zone left, handles, time).
#include "worldgen/zone_switch.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "media/resources.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/messages.h"
#include "model/movement.h"
#include "model/world.h"
#include "model/zone.h"
#include "shell/playfield.h"
#include "statusbar/locator_quest.h"
#include "statusbar/status.h"
#include "support/builders.h"
#include "support/headless.h"
#include "support/playfield_fixtures.h"
#include "support/random_draws.h"

namespace {

// Packs red and blue of 0 to 31 and green of 0 to 63. Nothing is masked, so a green of 64 would
// set the lowest bit of red.
int c565(int r, int g, int b) { return (r << 11) | (g << 5) | b; }

// Walks the cells, so an actor held only by a pointer, as the hero is here, is not in the result.
// The order is by column, then by row.
std::vector<ACTOR*> actors_in(ZONE* zone) {
  std::vector<ACTOR*> found;
  for (auto& column : zone->pos)
    for (POSITION& cell : column)
      if (cell.things[slot_actor].actor) found.push_back(cell.things[slot_actor].actor);
  return found;
}

bool on_border(const ACTOR* a) { return a->x == 0 || a->x == 79 || a->y == 0 || a->y == 49; }

// Every cell solid: nothing can be placed anywhere.
void fill_solid(ZONE* zone) {
  for (int x = 0; x < zone_width; x++)
    for (int y = 0; y < zone_height; y++) put_wall(zone, x, y);
}

// The interior cells the first `draws` cell draws after srand(seed) reach.
std::set<std::pair<int, int>> cells_drawn(unsigned seed, ZONE* zone, int draws) {
  // A set, since two draws may reach the same cell. The calls leave rand() advanced, so a test
  // that wants to replay these draws has to call srand(seed) again before the code it checks.
  std::set<std::pair<int, int>> drawn;
  srand(seed);
  for (int n = 0; n < draws; n++) {
    POSITION& c = draw_interior_cell(zone);
    drawn.insert({c.x, c.y});
  }
  return drawn;
}

// A seed and the first interior cell, in scan order, that the first `draws`
// cell draws after srand(seed) miss.
struct MissedCell {
  unsigned seed = 0;
  // An x of -1 means that no seed left a cell unreached; the tests assert against it before they
  // index the zone.
  int x = -1, y = -1;
};
// The interior is 78 by 48, or 3744 cells, so fewer draws than that must leave at least one out.
// With that cell as the sole open one, and rand() seeded the same way, a random search of this
// length fails and only a full scan can succeed.
MissedCell cell_the_draws_miss(int draws, ZONE* zone) {
  for (unsigned seed = 1; seed < 200; seed++) {
    std::set<std::pair<int, int>> drawn = cells_drawn(seed, zone, draws);
    for (int x = 1; x < 79; x++)
      for (int y = 1; y < 49; y++)
        if (!drawn.count({x, y})) return {seed, x, y};
  }
  return {};
}

// Gives each test an open zone of level 7 and a player who stands outside its cells. The steps are
// called directly on this zone, while whole switches replace its contents in place: after
// request_zone the same pointer describes the zone entered.
class ZoneSwitchTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    reset_playfield_state();
    mkdir("gamedata", 0755);  // where the switch saves
    zone = make_open_zone();
    zone->level = 7;
    hero = new ACTOR;
    hero->zone = zone.get();
    player = hero;
    quest_limit = true;
    // Tests compare with these starting values. "N/A" still standing means that no target was
    // shown, 40 and 25 must survive when a target goes under ground, and a spawn of 50000 means
    // that leaving the zone did not set it.
    locator_zone_x = locator_zone_y = locator_zone_z = 50000;
    locator_x = 40;
    locator_y = 25;
    locator_string = "N/A";
    player_spawn_x = player_spawn_y = 50000;
    // The slots are global and outlive a test, so they are emptied before a switch can find a
    // pointer from an earlier one.
    for (ACTOR*& m : carry_mob) m = nullptr;
  }
  void TearDown() override {
    // The global is cleared first, so nothing later in the teardown can reach the deleted hero
    // through it.
    player = nullptr;
    delete hero;  // never in a cell of the zone
    zone.reset();
    HeadlessTest::TearDown();
  }

  // A quest of `kind` into zone (qx, qy, qz) about `name` (empty: no person).
  void give_quest(int kind, const std::string& name, int qx = 50000, int qy = 50000, int qz = 50000) {
    // Neither quest.placed nor quest.target is touched here. A test that gives a second quest in a
    // loop has to reset placed itself, or the placement is skipped.
    hero->quest.kind = kind;
    hero->quest.id = 4242;
    hero->quest.zone_x = qx;
    hero->quest.zone_y = qy;
    hero->quest.zone_z = qz;
    hero->quest.target_name = name;
  }
  // Makes the original that the quest points to and returns it, so that a test can tell it from
  // the copy put into the zone.
  ITEM* quest_item() {
    ITEM* item = new ITEM;
    item->name = "URANIUM CORE";
    item->type = type_quest_item;
    item->plain = true;
    hero->quest.target.set_item(item);
    return item;
  }

  std::unique_ptr<ZONE> zone;
  ACTOR* hero = nullptr;  // the player, out of every cell as the switch needs
};

// ---- Generation choice ----------------------------------------------------

struct GenerationCase {
  const char* name;
  int rc, z;
  bool generate, keep;
  // The exact number of rand() calls, or -1 where it depends on the first value drawn and is
  // checked case by case in the test.
  int draws;
};
// GoogleTest finds this overload by the argument's type and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const GenerationCase& c, std::ostream* os) { *os << c.name; }


class GenerationChoiceTest : public ::testing::TestWithParam<GenerationCase> {};

// Runs the choice under fifty seeds, then draws the first three values of the same seed by hand.
// Results must match those values in the order a, b, d, so a draw added, dropped or swapped in
// choose_generation shows up here.
TEST_P(GenerationChoiceTest, GeneratesByWhatWasReadAndDepthWithItsDraws) {
  const GenerationCase& c = GetParam();
  for (unsigned seed = 1; seed <= 50; seed++) {
    GenerationChoice g;
    // The zone as read has flora 0 and biome 3, so a 3 in g.biome or a 0 in g.flora below is the
    // old value kept.
    const int n = draws_made(seed, [&] { g = choose_generation(c.rc, c.z, 0, 3); });
    EXPECT_EQ(g.generate, c.generate) << seed;
    EXPECT_EQ(g.keep, c.keep) << seed;
    if (c.draws >= 0) {
      EXPECT_EQ(n, c.draws) << seed;
    }
    srand(seed);
    const int a = rand(), b = rand(), d = rand();
    // Space is above 50000 and takes this branch with the surface: the biome comes from the first
    // draw, the flora from the second.
    if (c.rc == load_missing && c.z >= 50000) {
      EXPECT_EQ(g.biome, a % 5);
      EXPECT_EQ(g.flora, b % 4);
    } else if (c.rc == load_missing) {
      EXPECT_EQ(g.biome, a % 5);
      EXPECT_EQ(g.flora, flora_underground);
    } else if (c.rc == load_stub && c.z == 50000) {
      const int m = a % 15;
      // m 0 or 1 draws a new biome and then a new flora, three draws in all. m 2 to 4 keeps the
      // biome and draws the flora, so b is now the flora's value. m 5 to 14 keeps both after one
      // draw. For a first value of 18, m is 3: two draws, biome 3, flora b % 4.
      EXPECT_EQ(n, m <= 1 ? 3 : m <= 4 ? 2 : 1);
      EXPECT_EQ(g.biome, m <= 1 ? b % 5 : 3) << "m " << m;
      EXPECT_EQ(g.flora, m <= 1 ? d % 4 : m <= 4 ? b % 4 : 0) << "m " << m;
    } else if (c.rc == load_stub && c.z < 50000) {
      // A cave stub gets the underground flora without a draw. Its biome changes in two cases of
      // ten, which costs a second draw; otherwise the first is the only one.
      EXPECT_EQ(g.flora, flora_underground);
      EXPECT_EQ(g.biome, a % 10 < 2 ? b % 5 : 3);
      EXPECT_EQ(n, a % 10 < 2 ? 2 : 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    ZoneSwitch, GenerationChoiceTest,
    ::testing::Values(GenerationCase{"NewSurface", load_missing, 50000, true, false, 2},
                      GenerationCase{"NewCave", load_missing, 49990, true, false, 1},
                      GenerationCase{"NewSpace", load_missing, 50001, true, false, 2},
                      GenerationCase{"SurfaceStub", load_stub, 50000, true, true, -1},
                      GenerationCase{"CaveStub", load_stub, 49999, true, true, -1},
                      GenerationCase{"SpaceStubStaysAsRead", load_stub, 50001, false, false, 0},
                      GenerationCase{"CompleteSurface", load_complete, 50000, false, false, 0},
                      GenerationCase{"CompleteCave", load_complete, 49999, false, false, 0}),
    [](const ::testing::TestParamInfo<GenerationCase>& info) { return std::string(info.param.name); });

TEST(ZoneSwitchGeneration, ASurfaceStubKeepsItsBiomeInThirteenCasesOfFifteen) {
  int kept_both = 0, new_biome = 0, new_flora_only = 0;
  for (unsigned seed = 1; seed <= 3000; seed++) {
    srand(seed);
    const int m = rand() % 15;
    // Reading m used up the first draw, so the seed is set again to let choose_generation start
    // from the same value.
    srand(seed);
    choose_generation(load_stub, 50000, 0, 3);
    if (m >= 5) kept_both++;
    else if (m <= 1) new_biome++;
    else new_flora_only++;
  }
  // Thirteen of fifteen is the ten values of m from 5 to 14, which keep both, plus the three from
  // 2 to 4, which change just the flora. The tolerance of 0.03 lets a count stray by 90 of the
  // 3000 seeds.
  EXPECT_NEAR(kept_both / 3000.0, 10 / 15.0, 0.03);
  EXPECT_NEAR(new_biome / 3000.0, 2 / 15.0, 0.03);
  EXPECT_NEAR(new_flora_only / 3000.0, 3 / 15.0, 0.03);
}

// ---- Absence --------------------------------------------------------------

struct AbsenceCase {
  const char* name;
  int age;
  // A float holds whole numbers exactly up to 16777216, so the cases at 1000000 frames still tell
  // 1199 from 1200.
  float last_visit;
  int units;
};
void PrintTo(const AbsenceCase& c, std::ostream* os) { *os << c.name; }


class AbsenceTest : public ::testing::TestWithParam<AbsenceCase> {};

TEST_P(AbsenceTest, CountsWholeUnitsOf1200Frames) {
  EXPECT_EQ(absence_units(GetParam().age, GetParam().last_visit), GetParam().units);
}

// The result is cut toward zero: 2399 / 1200 gives 1, and (100 - 5000) / 1200 = -4.08 gives -4,
// not -5. A zone never visited has at least one unit even at age 0, which is what lets repopulate
// fill it on the first entry.
INSTANTIATE_TEST_SUITE_P(
    ZoneSwitch, AbsenceTest,
    ::testing::Values(AbsenceCase{"Back1199FramesLater", 1199, 0.0f, 0},
                      AbsenceCase{"Back1200FramesLater", 1200, 0.0f, 1},
                      AbsenceCase{"Back2399FramesLater", 2399, 0.0f, 1},
                      AbsenceCase{"Back6000FramesLater", 6000, 0.0f, 5},
                      AbsenceCase{"LateInLife1199", 1001199, 1000000.0f, 0},
                      AbsenceCase{"LateInLife1200", 1001200, 1000000.0f, 1},
                      AbsenceCase{"NeverVisitedAtAgeZero", 0, never_visited, 1},
                      AbsenceCase{"NeverVisitedAtAge400", 400, never_visited, 2},
                      AbsenceCase{"StampedInTheFuture", 100, 5000.0f, -4}),
    [](const ::testing::TestParamInfo<AbsenceCase>& info) { return std::string(info.param.name); });

// ---- Population -----------------------------------------------------------

TEST_F(ZoneSwitchTest, AReturnAfterAnAbsenceBringsPopulationPlusOneMobsOnOpenGroundOnly) {
  // Cells a native never takes: walls, building floor, hazards, someone there.
  for (int y = 0; y < 50; y++) put_wall(zone.get(), 20, y);
  // Each of these rows differs from open ground in one property, so a native found there points to
  // the one check that was lost.
  for (int x = 30; x < 40; x++) zone->pos[x][10].walk_cost = 0.75f;
  for (int x = 30; x < 40; x++) zone->pos[x][12].fire_damage = 2.0f;
  for (int x = 30; x < 40; x++) zone->pos[x][14].electrical_damage = 1.0f;
  ACTOR* resident = put_actor(zone.get(), 50, 20, "Resident");
  zone->population = 40;
  zone->max_population = 60;
  srand(11);
  // The whole population is spawned afresh, not just the growth: 40 and one unit of absence make
  // 41 natives. The resident is outside that count, hence 42 actors in the cells.
  EXPECT_EQ(repopulate(zone.get(), 1), 41);
  EXPECT_EQ(zone->population, 41);
  std::vector<ACTOR*> all = actors_in(zone.get());
  EXPECT_EQ(all.size(), 42u);
  for (ACTOR* a : all) {
    // The resident was put there by the test, so the rules for spawned natives do not apply to
    // him.
    if (a == resident) continue;
    const POSITION& cell = zone->pos[a->x][a->y];
    EXPECT_FALSE(on_border(a));
    EXPECT_EQ(cell.land, land_floor);
    EXPECT_NE(cell.walk_cost, 0.75f);
    EXPECT_EQ(cell.fire_damage + cell.electrical_damage, 0.0f);
    EXPECT_EQ(a->level, 7);
    EXPECT_EQ(a->zone, zone.get());
  }
}

struct GrowthCase {
  const char* name;
  int population, max_population, m, grown;
};
void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.name; }


class PopulationGrowthTest : public ZoneSwitchTest, public ::testing::WithParamInterface<GrowthCase> {};

// Checks the stored population, the number returned and the actors actually in cells, which can
// drift apart if a failed spawn is counted.
TEST_P(PopulationGrowthTest, GrowsByTheAbsenceUpToTheMaximumAndSpawnsThatMany) {
  const GrowthCase& c = GetParam();
  zone->population = c.population;
  zone->max_population = c.max_population;
  srand(5);
  const int spawned = repopulate(zone.get(), c.m);
  EXPECT_EQ(zone->population, c.grown);
  // With no absence, or a negative one, nobody is spawned and the population stays as it was.
  // Otherwise the grown number is spawned, and a number below zero spawns nobody.
  EXPECT_EQ(spawned, c.m > 0 ? std::max(0, c.grown) : 0);
  EXPECT_EQ(static_cast<int>(actors_in(zone.get()).size()), spawned);
}

// The growth is added first and then capped: 58 + 5 = 63 becomes 60, and 3 + 1 = 4 becomes -2
// under a negative maximum. -5 + 1 stays at -4. The last two must end the spawn loop at once, not
// count down from a negative number.
INSTANTIATE_TEST_SUITE_P(
    ZoneSwitch, PopulationGrowthTest,
    ::testing::Values(GrowthCase{"QuickReturnSpawnsNobody", 12, 60, 0, 12},
                      GrowthCase{"OneUnitAway", 12, 60, 1, 13},
                      GrowthCase{"SixThousandFramesAway", 10, 60, 5, 15},
                      GrowthCase{"CappedAtTheMaximum", 58, 60, 5, 60},
                      GrowthCase{"NewZoneFillsToTheMaximum", 60, 60, 2, 60},
                      GrowthCase{"StampedInTheFutureSpawnsNobody", 12, 60, -3, 12},
                      GrowthCase{"NegativePopulationEnds", -5, 60, 1, -4},
                      GrowthCase{"NegativeMaximumEnds", 3, -2, 1, -2}),
    [](const ::testing::TestParamInfo<GrowthCase>& info) { return std::string(info.param.name); });

TEST_F(ZoneSwitchTest, WhenFreeCellsAreScarceThePopulationSettlesForFewer) {
  for (unsigned seed = 1; seed <= 10; seed++) {
    zone = make_open_zone();
    // Assigning zone has destroyed the old one, so the hero's pointer has to follow before it is
    // used.
    hero->zone = zone.get();
    fill_solid(zone.get());
    // Two open cells among 3744 are seldom hit by a draw. An occupied cell is not taken again, so
    // two is the most that can be placed, and fewer is a valid result.
    zone->pos[10][10].land = land_floor;
    zone->pos[60][30].land = land_floor;
    zone->population = 0;
    srand(seed);
    const int spawned = repopulate(zone.get(), 10);
    EXPECT_LE(spawned, 2);
    // The stored population comes down to what was placed; otherwise the zone would claim natives
    // who stand in no cell.
    EXPECT_EQ(zone->population, spawned);  // one less per 51 rejected draws
    EXPECT_EQ(static_cast<int>(actors_in(zone.get()).size()), spawned);
  }
}

TEST_F(ZoneSwitchTest, RuinsGetThreeRankOneLeadersBeyondThePopulationOnlyWhenStale) {
  zone->zone_type = zone_ruins;
  zone->population = 4;
  srand(8);
  // 4 grows to 5 natives, and three leaders come on top: 8 are spawned, but the population counts
  // the 5 alone.
  EXPECT_EQ(repopulate(zone.get(), 1), 8);
  EXPECT_EQ(zone->population, 5);
  int leaders = 0;
  for (ACTOR* a : actors_in(zone.get())) {
    EXPECT_FALSE(on_border(a));
    // A rank-one leader is two levels above the zone, which tells him from the natives at level 7.
    if (a->level == 7 + 2) leaders++;
  }
  EXPECT_EQ(leaders, 3);
  // With no absence the leaders are not spawned again, so the same 8 actors remain.
  EXPECT_EQ(repopulate(zone.get(), 0), 0);  // a quick return
  EXPECT_EQ(actors_in(zone.get()).size(), 8u);
}

TEST_F(ZoneSwitchTest, ARuinsLeaderTheDrawsMissIsFoundByTheScanAndTheRestAreNotPlaced) {
  zone->zone_type = zone_ruins;
  // With a maximum of 0 no native is spawned, so none can use up draws before the leaders or take
  // the single open cell.
  zone->max_population = 0;
  // Missed by the draws of all three leaders.
  const MissedCell only = cell_the_draws_miss(3 * bounded_cell_draws, zone.get());
  ASSERT_NE(only.x, -1);
  fill_solid(zone.get());
  zone->pos[only.x][only.y].land = land_floor;
  // Looking for the seed has moved rand() on, so it is set back here to make the leaders' draws
  // the ones known to miss.
  srand(only.seed);
  // One leader gets the open cell. It is then occupied, so the others find nothing and are left
  // out, which must not hang the step.
  EXPECT_EQ(repopulate(zone.get(), 1), 1);
  std::vector<ACTOR*> all = actors_in(zone.get());
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]->x, only.x);
  EXPECT_EQ(all[0]->y, only.y);
  EXPECT_EQ(all[0]->level, 9);
}

TEST_F(ZoneSwitchTest, RuinsWithNoOpenGroundGetNoLeaderAndTheStepEnds) {
  zone->zone_type = zone_ruins;
  fill_solid(zone.get());
  zone->population = 6;
  srand(2);
  // Two searches have to give up here: the natives' loop lowers the population until none is
  // wanted, and the leaders' draws and scan find no cell. The result is 0, not the 7 that the
  // absence would have asked for.
  EXPECT_EQ(repopulate(zone.get(), 1), 0);
  EXPECT_EQ(zone->population, 0);
  EXPECT_TRUE(actors_in(zone.get()).empty());
}

// The asteroid: hazard-free cells in a void of unset cells that hurt.
void make_space(ZONE* zone) {
  for (int x = 0; x < zone_width; x++)
    for (int y = 0; y < zone_height; y++) {
      POSITION& c = zone->pos[x][y];
      c.land = land_unset;
      c.cold_damage = 5.0f;
    }
  for (int x = 35; x < 45; x++)
    for (int y = 20; y < 30; y++) {
      zone->pos[x][y].cold_damage = 0.0f;
      // A chequerboard: cells with an odd x + y are floor, the others unset like the void. The
      // kind of land therefore cannot tell the asteroid from the void; the missing cold damage
      // can.
      zone->pos[x][y].land = (x + y) % 2 ? land_floor : land_unset;
    }
}

TEST_F(ZoneSwitchTest, TheSpaceLeaderStandsOnTheAsteroid) {
  make_space(zone.get());
  // The zone is not cleared between seeds, so the twenty leaders also have to avoid each other's
  // cells.
  for (unsigned seed = 1; seed <= 20; seed++) {
    srand(seed);
    ASSERT_TRUE(spawn_space_leader(zone.get()));
  }
  std::vector<ACTOR*> all = actors_in(zone.get());
  ASSERT_EQ(all.size(), 20u);
  int on_unset = 0;
  for (ACTOR* a : all) {
    EXPECT_EQ(zone->pos[a->x][a->y].cold_damage, 0.0f);
    // Rank two means four levels above the zone, twice what a rank-one leader gets.
    EXPECT_EQ(a->level, 7 + 4);
    // Adds 1 for a leader on an unset cell. Half of the asteroid is unset, so none in twenty would
    // mean that the search accepts floor alone.
    on_unset += zone->pos[a->x][a->y].land == land_unset;
  }
  EXPECT_GT(on_unset, 0);  // the asteroid's unset cells count
}

TEST_F(ZoneSwitchTest, NoSpaceLeaderWhenNothingFitsAndTheSearchEnds) {
  make_space(zone.get());
  for (int x = 35; x < 45; x++)
    for (int y = 20; y < 30; y++) zone->pos[x][y].land = land_solid;
  srand(4);
  // The void is refused for its cold damage and the asteroid for being solid, so the search runs
  // out and reports false without leaving an actor behind.
  EXPECT_FALSE(spawn_space_leader(zone.get()));
  EXPECT_TRUE(actors_in(zone.get()).empty());
}

// ---- Quest placement ------------------------------------------------------

TEST(ZoneSwitchQuest, BrightensEachComponentBy25OnTheFullScale) {
  // 25 of 255 is 3 steps in five-bit red and blue (25 / 8) and 6 steps in six-bit green (25 / 4),
  // so 17, 21, 1 becomes 20, 27, 4. The sums 33 and 66 stop at 31 and 63; without the cap they
  // would carry into the neighbouring component.
  EXPECT_EQ(brightened_colour(c565(0, 0, 0)), c565(3, 6, 3));
  EXPECT_EQ(brightened_colour(c565(17, 21, 1)), c565(20, 27, 4));
  EXPECT_EQ(brightened_colour(c565(30, 60, 30)), c565(31, 63, 31));
  EXPECT_EQ(brightened_colour(0xffff), 0xffff);
}

TEST_F(ZoneSwitchTest, AKillQuestPersonIsNamedMarkedAndShownInTheLocator) {
  give_quest(quest_destroy, "Zorak Agnar");
  // The locator starts at (40, 25). A wall there keeps the person off that cell, so a locator that
  // was not updated cannot match by chance.
  put_wall(zone.get(), 40, 25);
  srand(9);
  place_quest_target(zone.get(), hero, 50000, 50000, 50000);
  EXPECT_TRUE(hero->quest.placed);
  std::vector<ACTOR*> all = actors_in(zone.get());
  ASSERT_EQ(all.size(), 1u);
  ACTOR* p = all[0];
  EXPECT_EQ(p->name, "Zorak Agnar");
  EXPECT_EQ(p->quest_id, 4242);
  EXPECT_EQ(p->attitude, 0);
  EXPECT_EQ(p->inventory[inv_quest_item], nullptr);
  EXPECT_FALSE(on_border(p));
  EXPECT_EQ(locator_zone_x, 50000);
  EXPECT_EQ(locator_zone_z, 50000);
  EXPECT_EQ(locator_x, p->x);
  EXPECT_EQ(locator_y, p->y);
  EXPECT_EQ(q_target_x, p->x);
  EXPECT_EQ(q_target_y, p->y);
  EXPECT_EQ(locator_string, "Latest Target Location");
}

TEST_F(ZoneSwitchTest, ATalkQuestPersonWaitsToBeTalkedTo) {
  give_quest(quest_talk, "Emily Adams");
  srand(1);
  place_quest_target(zone.get(), hero, 50000, 50000, 50000);
  std::vector<ACTOR*> all = actors_in(zone.get());
  ASSERT_EQ(all.size(), 1u);
  // The attitude is what sets this person apart from a kill target, who has 0; both carry the
  // quest's id themselves.
  EXPECT_EQ(all[0]->attitude, attitude_talk_target);
  EXPECT_EQ(all[0]->quest_id, 4242);
}

TEST_F(ZoneSwitchTest, AReturnQuestPersonCarriesACopyOfTheQuestItem) {
  give_quest(quest_return, "Xan Budod");
  ITEM* own = quest_item();
  srand(2);
  place_quest_target(zone.get(), hero, 50000, 50000, 50000);
  std::vector<ACTOR*> all = actors_in(zone.get());
  ASSERT_EQ(all.size(), 1u);
  ITEM* carried = all[0]->inventory[inv_quest_item];
  ASSERT_NE(carried, nullptr);
  EXPECT_NE(carried, own);
  EXPECT_EQ(carried->name, "URANIUM CORE");
  EXPECT_EQ(carried->quest_id, 4242);
  EXPECT_EQ(own->quest_id, 4242);
  EXPECT_EQ(hero->quest.target.item, own);
  // Here the quest is recognised by the item: its id goes on the carried copy and on the original,
  // while the person has none.
  EXPECT_EQ(all[0]->quest_id, quest_id_none);
  EXPECT_TRUE(hero->quest.placed);
}

TEST_F(ZoneSwitchTest, ALostItemLiesAsACopyInGroundSlotOne) {
  give_quest(quest_destroy, "");
  ITEM* own = quest_item();
  // Cells whose first ground slot is taken are passed over.
  for (int x = 1; x < 79; x++)
    for (int y = 1; y < 49; y++)
      if ((x + y) % 3) put_ground_item(zone.get(), x, y, "Rock");
  srand(6);
  place_quest_target(zone.get(), hero, 50000, 50000, 50000);
  ASSERT_TRUE(hero->quest.placed);
  POSITION& cell = zone->pos[q_target_x][q_target_y];
  ITEM* lying = cell.things[first_ground_slot].item;
  ASSERT_NE(lying, nullptr);
  EXPECT_NE(lying, own);
  EXPECT_EQ(lying->name, "URANIUM CORE");
  EXPECT_EQ(lying->quest_id, 4242);
  // The copy is given the coordinates of the cell it lies in, which the original never had.
  EXPECT_EQ(lying->x, q_target_x);
  EXPECT_EQ(lying->y, q_target_y);
  EXPECT_EQ(own->quest_id, 4242);
  EXPECT_TRUE(actors_in(zone.get()).empty());
}

TEST_F(ZoneSwitchTest, AStructureIsPaintedOnAFreeCell) {
  give_quest(quest_destroy, "");
  POSITION structure;
  structure.name = "Fusion Reactor";
  structure.land = land_solid;
  structure.destroy_type = destroy_breakable;
  structure.model = 42;
  structure.function = 4242;
  structure.color = c565(13, 32, 13);
  hero->quest.target.set_position(&structure);
  srand(3);
  place_quest_target(zone.get(), hero, 50000, 50000, 50000);
  ASSERT_TRUE(hero->quest.placed);
  const POSITION& cell = zone->pos[q_target_x][q_target_y];
  EXPECT_EQ(cell.name, "Fusion Reactor");
  EXPECT_EQ(cell.land, land_solid);
  EXPECT_EQ(cell.model, 42);
  EXPECT_EQ(cell.function, 4242);
  // The look and function come from the structure, but the cell keeps its own coordinates; copying
  // them too would leave a cell that names the wrong place.
  EXPECT_EQ(cell.x, q_target_x);
  // The quest holds a pointer to a local variable. It is dropped before the variable goes out of
  // scope, because the hero lives on until TearDown.
  hero->quest.target.set_nothing();
}

TEST_F(ZoneSwitchTest, NoPlacementOutsideTheQuestZoneOrOnceItIsPlaced) {
  // The quest is one zone to the east, so entering (50000, 50000) is no match. The next call has x
  // and y right but is one level too deep, which is no match either.
  give_quest(quest_destroy, "Zorak Agnar", 50001, 50000, 50000);
  place_quest_target(zone.get(), hero, 50000, 50000, 50000);
  place_quest_target(zone.get(), hero, 50001, 50000, 49999);
  give_quest(quest_destroy, "Zorak Agnar");
  hero->quest.placed = true;
  place_quest_target(zone.get(), hero, 50000, 50000, 50000);
  give_quest(quest_none, "Zorak Agnar");
  place_quest_target(zone.get(), hero, 50000, 50000, 50000);
  EXPECT_TRUE(actors_in(zone.get()).empty());
  EXPECT_EQ(locator_string, "N/A");
}

TEST_F(ZoneSwitchTest, WithACaveEntranceTheTargetGoesUnderGroundInHalfTheCases) {
  int under = 0;
  for (unsigned seed = 1; seed <= 40; seed++) {
    zone = make_open_zone();
    hero->zone = zone.get();
    zone->has_cave = true;
    give_quest(quest_destroy, "Zorak Agnar");
    hero->quest.placed = false;
    for (MESSAGE& m : msg) m = MESSAGE();
    last_message.clear();
    // The side is decided by the lowest bit of the first draw: even sends the target under ground.
    // The test reads that bit and then sets the seed again, so the placement sees the same draw.
    srand(seed);
    const bool expected_under = (rand() & 1) == 0;
    srand(seed);
    place_quest_target(zone.get(), hero, 50000, 50000, 50000);
    if (expected_under) {
      under++;
      // Going under ground moves the quest zone's z from 50000 to 49999 and leaves the quest
      // unplaced. The locator then names the zone, but keeps its old 40 and 25, as there is no
      // position yet.
      EXPECT_FALSE(hero->quest.placed);
      EXPECT_EQ(hero->quest.zone_z, 49999);
      EXPECT_EQ(last_message, "TARGET UNDERGROUND");
      EXPECT_EQ(msg[last_message_number].color, 0xffff);
      EXPECT_EQ(locator_zone_z, 49999);
      EXPECT_EQ(locator_x, 40);
      EXPECT_EQ(locator_y, 25);
      EXPECT_EQ(locator_string, "Quest Zone");
      EXPECT_TRUE(actors_in(zone.get()).empty());
      // Entering the cave below places it there and never moves it again.
      zone->zone_z = 49999;
      place_quest_target(zone.get(), hero, 50000, 50000, 49999);
      EXPECT_TRUE(hero->quest.placed);
      EXPECT_EQ(hero->quest.zone_z, 49999);
    } else {
      EXPECT_TRUE(hero->quest.placed);
      EXPECT_EQ(hero->quest.zone_z, 50000);
    }
    // Both ways end with one person: placed at once, or on the second entry.
    EXPECT_EQ(actors_in(zone.get()).size(), 1u);
  }
  // About 20 of the 40 seeds are expected to go under; 11 to 29 are accepted.
  EXPECT_GT(under, 10);
  EXPECT_LT(under, 30);
}

TEST_F(ZoneSwitchTest, ACaveQuestZoneNeverMovesFurtherDown) {
  give_quest(quest_destroy, "Zorak Agnar", 50000, 50000, 49999);
  zone->has_cave = true;
  for (unsigned seed = 1; seed <= 10; seed++) {
    // The previous round has placed the quest, and a placed quest is passed over, so the flag is
    // taken back for the next seed.
    hero->quest.placed = false;
    srand(seed);
    place_quest_target(zone.get(), hero, 50000, 50000, 49999);
    EXPECT_TRUE(hero->quest.placed);
    EXPECT_EQ(hero->quest.zone_z, 49999);
  }
}

TEST_F(ZoneSwitchTest, ATargetWithNowhereToGoStaysUnplacedUntilALaterEntry) {
  give_quest(quest_return, "Xan Budod");
  ITEM* own = quest_item();
  fill_solid(zone.get());
  srand(12);
  place_quest_target(zone.get(), hero, 50000, 50000, 50000);
  EXPECT_FALSE(hero->quest.placed);
  EXPECT_EQ(locator_string, "N/A");
  // The id is put on the item only when a place was found. Marking it earlier would leave an item
  // that claims a quest target nobody can find.
  EXPECT_EQ(own->quest_id, item_quest_id_none);
  EXPECT_TRUE(actors_in(zone.get()).empty());
  zone = make_open_zone();
  hero->zone = zone.get();
  // The quest itself is unchanged since the failed try; a zone with room is all that the second
  // call needs.
  place_quest_target(zone.get(), hero, 50000, 50000, 50000);
  EXPECT_TRUE(hero->quest.placed);
  EXPECT_EQ(actors_in(zone.get()).size(), 1u);
}

TEST_F(ZoneSwitchTest, AQuestTargetTheDrawsMissIsFoundByTheScan) {
  give_quest(quest_destroy, "");
  quest_item();
  const MissedCell only = cell_the_draws_miss(bounded_cell_draws, zone.get());
  ASSERT_NE(only.x, -1);
  fill_solid(zone.get());
  zone->pos[only.x][only.y].land = land_floor;
  // This relies on the cell draws being the first draws of the placement. A draw added ahead of
  // them would shift the sequence, and the chosen cell might be hit without the scan.
  srand(only.seed);
  place_quest_target(zone.get(), hero, 50000, 50000, 50000);
  EXPECT_TRUE(hero->quest.placed);
  EXPECT_EQ(q_target_x, only.x);
  EXPECT_EQ(q_target_y, only.y);
  EXPECT_NE(zone->pos[only.x][only.y].things[first_ground_slot].item, nullptr);
}

// ---- Message and music ----------------------------------------------------

struct RatingCase {
  const char* name;
  int rating, zone_type;
  const char* message;
  int colour_kind;  // 0 white, 1 green, 2 red
  int tunes;        // 0 friendly town, 1 unfriendly, 2 neutral
};
void PrintTo(const RatingCase& c, std::ostream* os) { *os << c.name; }


class RatingTest : public ZoneSwitchTest, public ::testing::WithParamInterface<RatingCase> {};

// Takes the message and the tune from one rating, since the two use the same limits but the tune
// also depends on the zone type.
TEST_P(RatingTest, TheEntryMessageAndTheTuneFollowTheRating) {
  const RatingCase& c = GetParam();
  zone->faction_rating = c.rating;
  zone->zone_type = c.zone_type;
  announce_zone(zone.get());
  EXPECT_EQ(last_message, c.message);
  const int colour[3] = {0xffff, C_Green, C_Red};
  EXPECT_EQ(msg[last_message_number].color, colour[c.colour_kind]);

  MIDI* const* lists[3] = {music_friendly_town, music_unfriendly, music_neutral};
  const int sizes[3] = {2, 2, 3};
  for (unsigned seed = 1; seed <= 6; seed++) {
    srand(seed);
    // The tune is the first draw modulo the length of its list: for a draw of 7, entry 1 of the
    // three neutral tunes and entry 1 of a list of two. Changing a list's length means changing
    // sizes as well.
    const int r = rand();
    srand(seed);
    play_zone_music(zone.get());
    MIDI* expected = lists[c.tunes][r % sizes[c.tunes]];
    // The tune is both played and remembered, and the two must agree.
    EXPECT_EQ(previous_music, expected);
    EXPECT_EQ(last_music_call, expected);
  }
}

// The cases sit on both sides of the limits: above 60 is liked, 16 to 60 welcome, -15 to 15
// indifferent, -16 to -60 unwelcome, below -60 hated. The friendly tunes need a town and a rating
// above 15, so a liked normal zone stays neutral; the unfriendly ones need just a rating below
// -15, in a town or not.
INSTANTIATE_TEST_SUITE_P(
    ZoneSwitch, RatingTest,
    ::testing::Values(RatingCase{"Liked", 61, zone_normal, "YOU ARE LIKED HERE", 1, 2},
                      RatingCase{"Welcome60", 60, zone_normal, "YOU FEEL WELCOME HERE", 1, 2},
                      RatingCase{"Welcome16", 16, zone_normal, "YOU FEEL WELCOME HERE", 1, 2},
                      RatingCase{"FriendlyTown", 16, zone_town, "YOU FEEL WELCOME HERE", 1, 0},
                      RatingCase{"LikedTown", 90, zone_town, "YOU ARE LIKED HERE", 1, 0},
                      RatingCase{"Indifferent15Town", 15, zone_town, "INDIFFERENT AREA", 0, 2},
                      RatingCase{"IndifferentMinus15", -15, zone_normal, "INDIFFERENT AREA", 0, 2},
                      RatingCase{"Unwelcome16", -16, zone_normal, "YOU FEEL UNWELCOME HERE", 2, 1},
                      RatingCase{"Unwelcome60", -60, zone_town, "YOU FEEL UNWELCOME HERE", 2, 1},
                      RatingCase{"Hated", -61, zone_ruins, "YOU ARE HATED HERE", 2, 1}),
    [](const ::testing::TestParamInfo<RatingCase>& info) { return std::string(info.param.name); });

// ---- Whole switches -------------------------------------------------------

TEST_F(ZoneSwitchTest, TheLoadingBoxAndItsProgressLineAreDrawnOnTheScreen) {
  // A colour the box does not use: pixels that still have it at x 259 and 381 show that nothing
  // was drawn outside the frame.
  clear_to_color(screen, 0x1234);
  zone->request_zone(hero, 50001, 50000, 50000, false, false);
  const int w = 0xffff;
  EXPECT_EQ(getpixel(screen, 260, 220), w);
  EXPECT_EQ(getpixel(screen, 380, 260), w);
  EXPECT_EQ(getpixel(screen, 320, 220), w);
  EXPECT_EQ(getpixel(screen, 260, 240), w);
  EXPECT_EQ(getpixel(screen, 259, 240), 0x1234);
  EXPECT_EQ(getpixel(screen, 381, 240), 0x1234);
  EXPECT_EQ(getpixel(screen, 265, 225), 0);
  EXPECT_EQ(getpixel(screen, 375, 255), 0);
  // The line ends up full, 96 pixels from 270 to 365, with the black of the box on either side. It
  // can be read after the switch because the new zone is so far just flagged for drawing.
  for (int x = 270; x <= 365; x++) EXPECT_EQ(getpixel(screen, x, 250), w) << x;
  EXPECT_EQ(getpixel(screen, 269, 250), 0);
  EXPECT_EQ(getpixel(screen, 366, 250), 0);
  int text = 0;
  // Counts white pixels inside the frame and above the progress line at y 250, so what is counted
  // is the text. The threshold asks for some text without fixing the font.
  for (int y = 230; y < 247; y++)
    for (int x = 262; x < 379; x++) text += getpixel(screen, x, y) == w;
  EXPECT_GT(text, 20);
}

TEST_F(ZoneSwitchTest, TheEnteredZoneIsReadyToDrawAndAnnounced) {
  quest_limit = true;
  // Both flags start as true, so finding them false proves that the switch cleared them.
  fight_music_playing = true;
  zone->request_zone(hero, 50001, 50000, 50000, false, false);
  EXPECT_FALSE(quest_limit);
  EXPECT_FALSE(fight_music_playing);
  EXPECT_EQ(zone->redraw, 2);
  EXPECT_EQ(zone->zone_x, 50001);
  EXPECT_EQ(zone->zone_y, 50000);
  EXPECT_EQ(zone->zone_z, 50000);
  EXPECT_NE(last_music_call, nullptr);
  EXPECT_EQ(previous_music, last_music_call);
  // The rating comes with the zone that was entered, so the expected text is worked out from it
  // with the limits of announce_zone.
  const int r = zone->faction_rating;
  const char* expected = r > 60    ? "YOU ARE LIKED HERE"
                         : r > 15  ? "YOU FEEL WELCOME HERE"
                         : r < -60 ? "YOU ARE HATED HERE"
                         : r < -15 ? "YOU FEEL UNWELCOME HERE"
                                   : "INDIFFERENT AREA";
  EXPECT_EQ(last_message, expected);
  EXPECT_EQ(zone_requests > 0, true);
  EXPECT_EQ(last_zone_request.x, 50001);
  EXPECT_FALSE(last_zone_request.no_save);
}

TEST_F(ZoneSwitchTest, WithMusicOffNoTuneChangesButTheFightMusicFlagIsCleared) {
  option_music = false;
  fight_music_playing = true;
  // Taken before the switch: with music off the remembered tune must stay as well, or it would
  // name a tune that was not played.
  MIDI* before = previous_music;
  zone->request_zone(hero, 50001, 50000, 50000, false, false);
  EXPECT_EQ(last_music_call, nullptr);
  EXPECT_EQ(previous_music, before);
  EXPECT_FALSE(fight_music_playing);
}

TEST_F(ZoneSwitchTest, NoHandleNamesAnActorOfTheZoneLeft) {
  ACTOR* npc = put_actor(zone.get(), 10, 10, "Gone");
  ACTOR* member = new ACTOR;  // carried across: in no cell while the switch runs
  member->attitude = attitude_group_follow(0);
  // Hero and member both target an actor who stays behind. His zone's contents are replaced, so a
  // handle that was kept would point to a freed actor.
  member->target.set_actor(npc);
  carry_mob[25] = member;
  hero->target.set_actor(npc);
  zone->request_zone(hero, 50001, 50000, 50000, false, false);
  EXPECT_FALSE(hero->target.f_exists());
  EXPECT_FALSE(member->target.f_exists());
  // The slot is emptied before the member is deleted, so the global does not keep a dangling
  // pointer.
  carry_mob[25] = nullptr;
  delete member;
}

TEST_F(ZoneSwitchTest, APlayerWhoTargetsHimselfKeepsHisTarget) {
  hero->target.set_actor(hero);
  zone->request_zone(hero, 50001, 50000, 50000, false, false);
  // The player crosses with the switch, so a handle to himself stays valid and is the exception to
  // the clearing.
  EXPECT_EQ(hero->target.actor, hero);
  ITEM* held = give_item(hero, 3, false);
  hero->target.set_item(held);
  zone->request_zone(hero, 50002, 50000, 50000, false, false);
  // An item he holds is dropped as a target, although it crosses with him: the exception covers
  // the player himself, not his belongings.
  EXPECT_FALSE(hero->target.f_exists());
}

TEST_F(ZoneSwitchTest, AddTimeMovesTheClockBy2000BeforeTheZoneIsRead) {
  hero->age_ticks = 5000;
  // The last argument adds 2000 frames, here 5000 to 7000, and the next switch without it adds
  // none. Since 2000 is more than 1200, the jump alone counts as one unit of absence.
  zone->request_zone(hero, 50001, 50000, 50000, false, true);
  EXPECT_EQ(hero->age_ticks, 7000);
  zone->request_zone(hero, 50002, 50000, 50000, false, false);
  EXPECT_EQ(hero->age_ticks, 7000);
}

struct SpawnPointCase {
  const char* name;
  int rating, zone_type;
  bool no_save;
  bool sets_spawn;
};
void PrintTo(const SpawnPointCase& c, std::ostream* os) { *os << c.name; }


class SpawnPointTest : public ZoneSwitchTest, public ::testing::WithParamInterface<SpawnPointCase> {};

TEST_P(SpawnPointTest, LeavingAFriendlyTownMakesItTheRespawnZone) {
  const SpawnPointCase& c = GetParam();
  zone->zone_x = 50010;
  zone->zone_y = 50020;
  zone->faction_rating = c.rating;
  zone->zone_type = c.zone_type;
  zone->request_zone(hero, 50011, 50020, 50000, c.no_save, false);
  // After the switch zone describes the zone entered, whose type and rating are generated. If it
  // is a friendly town as well, it becomes the respawn zone itself and the case of the zone left
  // can no longer be seen.
  if (friendly_town(zone.get())) {  // the zone entered is one itself
    EXPECT_EQ(player_spawn_x, 50011);
  } else {
    // 50000 is the value from SetUp, so it means that leaving the zone did not touch the respawn
    // point.
    EXPECT_EQ(player_spawn_x, c.sets_spawn ? 50010 : 50000);
    EXPECT_EQ(player_spawn_y, c.sets_spawn ? 50020 : 50000);
  }
}

// A town counts from rating 16, the limit of the welcome message. A zone left without saving does
// not count even at 90.
INSTANTIATE_TEST_SUITE_P(
    ZoneSwitch, SpawnPointTest,
    ::testing::Values(SpawnPointCase{"Town16", 16, zone_town, false, true},
                      SpawnPointCase{"Town15", 15, zone_town, false, false},
                      SpawnPointCase{"NormalZone90", 90, zone_normal, false, false},
                      SpawnPointCase{"NotSavedTown90", 90, zone_town, true, false}),
    [](const ::testing::TestParamInfo<SpawnPointCase>& info) { return std::string(info.param.name); });

TEST_F(ZoneSwitchTest, AFirstVisitToSpaceBringsExactlyOneRankTwoLeader) {
  zone->request_zone(hero, 50000, 50000, 50001, false, false);
  std::vector<ACTOR*> all = actors_in(zone.get());
  // A first visit counts as an absence, which elsewhere spawns natives; in space the leader is the
  // one actor.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]->level, zone->level + 4);
}

TEST_F(ZoneSwitchTest, AQuestStepThatPlacesNothingDoesNotEndTheSwitch) {
  // The quest zone holds no free cell in this build's terrain, or it sends
  // the target under ground: either way the switch finishes.
  give_quest(quest_destroy, "Zorak Agnar", 50001, 50000, 50000);
  fight_music_playing = true;
  zone->request_zone(hero, 50001, 50000, 50000, false, false);
  // Redraw, message and tune belong to the rest of the switch, so finding them set shows that it
  // went on after the quest step.
  EXPECT_EQ(zone->redraw, 2);
  EXPECT_FALSE(fight_music_playing);
  EXPECT_FALSE(last_message.empty());
  EXPECT_NE(previous_music, nullptr);
}

}  // namespace
