#include "model/zone.h"

#include <gtest/gtest.h>

#include "model/actor.h"
#include "model/world.h"
#include "support/builders.h"

TEST(Zone, ConstructedWithTheDefaultsAndPlacedCells) {
  std::unique_ptr<ZONE> z(new ZONE);
  EXPECT_EQ(z->level, 1);
  EXPECT_EQ(z->faction_rating, 0);
  EXPECT_EQ(z->zone_type, zone_normal);
  EXPECT_EQ(z->max_population, 60);
  EXPECT_EQ(z->population, 0);
  EXPECT_FALSE(z->has_cave);
  EXPECT_EQ(z->flora, 0);
  EXPECT_EQ(z->biome, 0);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(z->ground_colors[i], 0);
    EXPECT_EQ(z->rock_colors[i], 0);
    EXPECT_EQ(z->tree_colors[i], 0);
  }
  EXPECT_EQ(z->liquid_color, 0);
  EXPECT_EQ(z->statue_color, 0);
  EXPECT_FALSE(z->has_pool);
  EXPECT_FALSE(z->has_road);
  EXPECT_EQ(z->last_visit, -2000.0f);
  EXPECT_EQ(z->zone_x, 0);
  EXPECT_EQ(z->zone_y, 0);
  EXPECT_EQ(z->zone_z, 0);
  // Column-major: pos[x][y] is cell (x, y).
  EXPECT_EQ(z->pos[79][0].x, 79);
  EXPECT_EQ(z->pos[79][0].y, 0);
  EXPECT_EQ(z->pos[3][49].x, 3);
  EXPECT_EQ(z->pos[3][49].y, 49);
  EXPECT_EQ(z->pos[40][25].land, land_unset);
  EXPECT_EQ(z->pos[40][25].link_zone_x, 0);
}

TEST(Zone, ResetRestoresTheHeaderButKeepsPopulationAddressPaletteAndRedraw) {
  std::unique_ptr<ZONE> z = make_open_zone(50003, 49998, 49999);
  z->level = 12;
  z->faction_rating = -40;
  z->zone_type = zone_town;
  z->max_population = 20;
  z->population = 17;
  z->has_cave = true;
  z->flora = 3;
  z->biome = biome_oil;
  z->ground_colors[1] = 0x1234;
  z->liquid_color = 0x4444;
  z->has_pool = true;
  z->has_road = true;
  z->last_visit = 5000.0f;
  z->redraw = 2;
  z->reset();
  EXPECT_EQ(z->level, 1);
  EXPECT_EQ(z->faction_rating, 0);
  EXPECT_EQ(z->zone_type, zone_normal);
  EXPECT_EQ(z->max_population, 60);
  EXPECT_FALSE(z->has_cave);
  EXPECT_EQ(z->flora, 0);
  EXPECT_EQ(z->biome, 0);
  EXPECT_FALSE(z->has_pool);
  EXPECT_FALSE(z->has_road);
  EXPECT_EQ(z->last_visit, never_visited);
  EXPECT_EQ(z->population, 17);
  EXPECT_EQ(z->zone_x, 50003);
  EXPECT_EQ(z->zone_y, 49998);
  EXPECT_EQ(z->zone_z, 49999);
  EXPECT_EQ(z->ground_colors[1], 0x1234);
  EXPECT_EQ(z->liquid_color, 0x4444);
  EXPECT_EQ(z->redraw, 2);
}

TEST(Zone, ResetClearsEveryCellAndReleasesWhatTheyHeld) {
  std::unique_ptr<ZONE> z = make_open_zone();
  put_wall(z.get(), 10, 10);
  ACTOR* npc = put_actor(z.get(), 20, 20);
  give_item(npc, 0, true);  // released with its actor
  for (int i = 0; i < 19; i++) put_ground_item(z.get(), 30, 30);
  put_ground_item(z.get(), 0, 49);
  z->pos[5][5].stock = &z->pos[5][6];
  z->reset();
  // The leak check of the sanitizer build proves the release; here every
  // handle is empty, so nothing names a released object.
  for (int x = 0; x < zone_width; x++)
    for (int y = 0; y < zone_height; y++) {
      const POSITION& cell = z->pos[x][y];
      ASSERT_EQ(cell.land, land_unset);
      ASSERT_EQ(cell.x, x);
      ASSERT_EQ(cell.y, y);
      ASSERT_EQ(cell.link_zone_z, -1);
      ASSERT_EQ(cell.stock, nullptr);
      for (const THING& t : cell.things) ASSERT_FALSE(t.f_exists());
    }
}

TEST(Zone, TeardownReleasesActorsAndItems) {
  // Nothing to assert without the sanitizer: its leak check fails this test
  // if the zone keeps anything.
  std::unique_ptr<ZONE> z = make_open_zone();
  ACTOR* npc = put_actor(z.get(), 1, 1);
  ITEM* etu = give_item(npc, 3, false);
  etu->effect = new ITEM;
  put_ground_item(z.get(), 2, 2)->effect = new ITEM;
  z.reset();
  SUCCEED();
}

// The player's one owner is `player`: none of the three ways a zone lets go
// of what stands on its cells releases him. He lives on the stack here, so a
// release would be a bad free in any build.
TEST(Zone, NeverReleasesThePlayer) {
  enum Release { clear_his_cell, reset_zone, destroy_zone };
  const struct {
    const char* name;
    Release how;
  } cases[] = {{"clear_pos", clear_his_cell}, {"reset", reset_zone}, {"destructor", destroy_zone}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ACTOR hero;
    hero.name = "HERO";
    std::unique_ptr<ZONE> z = make_open_zone();
    hero.zone = z.get();
    hero.x = 40;
    hero.y = 25;
    z->pos[40][25].things[slot_actor].set_actor(&hero);
    ACTOR* npc = put_actor(z.get(), 41, 25);
    hero.target.set_actor(npc);
    player = &hero;
    if (c.how == clear_his_cell) z->pos[40][25].clear_pos();
    if (c.how == reset_zone) z->reset();
    if (c.how == destroy_zone) z.reset();
    EXPECT_EQ(hero.name, "HERO");
    if (z) {
      EXPECT_EQ(z->pos[40][25].things[slot_actor].actor, nullptr);
      EXPECT_EQ(hero.zone, z.get());
    } else {
      EXPECT_EQ(hero.zone, nullptr);  // his zone is gone; nothing dangles
    }
    // Resetting or releasing his zone empties his target into it.
    if (c.how != clear_his_cell) {
      EXPECT_FALSE(hero.target.f_exists());
    }
    player = nullptr;
  }
}

TEST(Zone, ResettingHisZoneKeepsAPlayerTargetingHimself) {
  ACTOR hero;
  std::unique_ptr<ZONE> z = make_open_zone();
  hero.zone = z.get();
  hero.x = 40;
  hero.y = 25;
  z->pos[40][25].things[slot_actor].set_actor(&hero);
  hero.target.set_actor(&hero);
  player = &hero;
  z->reset();
  EXPECT_EQ(hero.target.actor, &hero);
  player = nullptr;
}

TEST(Zone, ReleasingAnotherZoneLeavesThePlayersHandlesAlone) {
  ACTOR hero;
  std::unique_ptr<ZONE> his = make_open_zone();
  hero.zone = his.get();
  ACTOR* npc = put_actor(his.get(), 41, 25);
  hero.target.set_actor(npc);
  player = &hero;
  {
    std::unique_ptr<ZONE> other = make_open_zone(50001);
    other->reset();
  }
  EXPECT_EQ(hero.target.actor, npc);
  EXPECT_EQ(hero.zone, his.get());
  player = nullptr;
}

// A level from a file is held between the lowest int and the highest zone
// level; one the ints cannot hold must not wrap round into range (a level
// of -3990000000 cast to an int is 304967296, and the level curve summed
// that many terms while a stale shop restocked: found by fuzzing).
TEST(ZoneLevelFromFile, IsKeptBetweenTheLowestIntAndTheHighestLevel) {
  struct Case { long level; int read_as; };
  const Case cases[] = {{-3990000000L, INT_MIN},
                        {static_cast<long>(INT_MIN) - 1, INT_MIN},
                        {INT_MIN, INT_MIN},
                        {-5, -5},
                        {0, 0},
                        {1, 1},
                        {highest_zone_level, highest_zone_level},
                        {highest_zone_level + 1L, highest_zone_level},
                        {4294967301L, highest_zone_level}};
  for (const Case& c : cases) EXPECT_EQ(level_from_file(c.level), c.read_as) << c.level;
}
