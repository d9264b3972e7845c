// Bearings, line of sight, hiding and spotting, eyesight and the faction roll.
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

#include "model/actor.h"
#include "model/perception.h"
#include "model/zone.h"
#include "model/world.h"
#include "support/builders.h"
#include "support/random_draws.h"

namespace {

// A zone of open ground, daylight, and no player unless a test makes one.
class Perception : public ::testing::Test {
 protected:
  // BRIGHTNESS is global, so each test sets full daylight for itself and does not rely on what ran
  // before.
  void SetUp() override {
    zone = make_open_zone();
    BRIGHTNESS = 1.0f;
  }
  // The eyesight test ends in the dark and the faction test points player at an actor of its own
  // zone. Both globals are reset so that the next test sees neither the darkness nor a pointer
  // into a zone that is gone.
  void TearDown() override {
    BRIGHTNESS = 1.0f;
    player = nullptr;
  }
  // Takes whole cells, while los() works on floats. Besides its answer, los() leaves its step in
  // los_x and los_y.
  bool clear(int x1, int y1, int x2, int y2, bool strict = false) {
    return los(zone.get(), static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
               static_cast<float>(y2), strict);
  }
  std::unique_ptr<ZONE> zone;
};

// Visibility checks take a pointer to a THING, so callers keep the returned copy in a local
// variable for as long as they use it.
THING naming(ACTOR* a) {
  THING t;
  t.set_actor(a);
  return t;
}

}  // namespace

// The angle starts in the south and grows through east, north and west, with y growing downwards.
// North and the same cell both give 180, so the angle alone cannot tell them apart.
TEST(Bearings, TheFourAxesAndADiagonal) {
  struct Case {
    int x2, y2;
    float degrees;
  };
  const Case cases[] = {
      {15, 10, 90.0f},   // east
      {10, 5, 180.0f},   // north
      {5, 10, 270.0f},   // west
      {10, 15, 360.0f},  // south: the zero angle comes out as 360
      {10, 10, 180.0f},  // the same cell
      {13, 13, 45.0f},   // south-east
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(PointAtValue(10, 10, c.x2, c.y2), c.degrees) << c.x2 << "," << c.y2;
  }
}

// The flag false asks for the x part and true for the y part. The sign runs against the heading:
// at 90, which is east, x is -1, and at 180, which is north, y is +1, so a walker has to subtract
// the step.
TEST(Bearings, StepsUseTheRoundedDegree) {
  // 1/57.3 instead of pi/180 leaves a small sideways component.
  EXPECT_NEAR(MoveToValue(90.0f, false), -1.0f, 1e-6);
  // The small values are about sin(180 / 57.3) = 2.314e-4 here and cos(90 / 57.3) = 1.157e-4 at
  // 360, so the tolerance of 1e-8 is tight enough to notice a more exact factor.
  EXPECT_NEAR(MoveToValue(90.0f, true), 2.31397e-4f, 1e-8);
  EXPECT_NEAR(MoveToValue(360.0f, true), -1.0f, 1e-6);
  EXPECT_NEAR(MoveToValue(360.0f, false), 1.15699e-4f, 1e-8);
  EXPECT_NEAR(MoveToValue(180.0f, true), 1.0f, 1e-6);
}

// The last column is 79 and the last row 49; (78, 48) lies one cell inside both.
TEST(Edges, OnlyTheBorderCells) {
  EXPECT_TRUE(is_edge(0, 20));
  EXPECT_TRUE(is_edge(79, 20));
  EXPECT_TRUE(is_edge(40, 0));
  EXPECT_TRUE(is_edge(40, 49));
  EXPECT_FALSE(is_edge(1, 1));
  EXPECT_FALSE(is_edge(78, 48));
}

// Walls, closed doors and locked doors block, and an open door does not. The cell looked from is
// left out, the cell looked at is tested like those between, and a line to the same cell is clear
// before anything is tested.
TEST_F(Perception, LineOfSightPastWallsAndDoors) {
  put_wall(zone.get(), 15, 10);  // on the line east of (10, 10)
  put_wall(zone.get(), 15, 12);  // beside it
  put_door(zone.get(), 20, 20, land_closed_door);
  put_door(zone.get(), 21, 21, land_locked_door);
  put_door(zone.get(), 22, 22, land_open_door);
  put_wall(zone.get(), 30, 30);

  struct Case {
    int x1, y1, x2, y2;
    bool clear;
    const char* what;
  };
  // A direct neighbour gets no exception: from (29, 30) the wall at (30, 30) still blocks. The
  // last diagonal passes (29, 30) and (30, 31), on either side of that wall, and stays clear.
  const Case cases[] = {
      {10, 10, 14, 10, true, "short of the wall"},
      {10, 10, 20, 10, false, "through the wall"},
      {10, 12, 14, 12, true, "short of the other wall"},
      {10, 11, 20, 11, true, "between the two walls"},
      {10, 10, 15, 10, false, "the target is the wall"},
      {20, 15, 20, 20, false, "the target is a closed door"},
      {21, 15, 21, 21, false, "the target is a locked door"},
      {22, 15, 22, 22, true, "the target is an open door"},
      {20, 25, 20, 15, false, "through a closed door"},
      {22, 25, 22, 15, true, "through an open door"},
      {30, 30, 31, 30, true, "from inside a wall: the source is never tested"},
      {29, 30, 30, 30, false, "the neighbour is a wall"},
      {30, 30, 30, 30, true, "the same cell, even a wall"},
      {26, 26, 34, 34, false, "a diagonal through the wall"},
      {26, 27, 33, 34, true, "a diagonal beside it"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clear(c.x1, c.y1, c.x2, c.y2), c.clear) << c.what;
  }
}

// The strict line stops at fire, electrical and plain damage, on the way or on the target cell
// itself. The test is for non-zero and not for positive, so -1 blocks as well.
TEST_F(Perception, HazardsBlockOnlyTheStrictLine) {
  zone->pos[15][10].fire_damage = 3.0f;        // lava between
  zone->pos[12][20].electrical_damage = 8.0f;  // a laser trap as target
  zone->pos[12][30].damage = -1.0f;            // any non-zero hazard
  EXPECT_TRUE(clear(10, 10, 20, 10, false));
  EXPECT_FALSE(clear(10, 10, 20, 10, true));
  EXPECT_TRUE(clear(10, 20, 12, 20, false));
  EXPECT_FALSE(clear(10, 20, 12, 20, true));
  EXPECT_FALSE(clear(10, 30, 14, 30, true));
  EXPECT_TRUE(clear(10, 40, 20, 40, true));  // nothing on this row
}

// The targets at columns 85 and -3 lie outside the grid of 80 columns. The line is followed cell
// by cell and ends as clear once it leaves, but the border cell is still tested before that, so a
// wall there blocks.
TEST_F(Perception, LeavingTheGridCountsAsClear) {
  EXPECT_TRUE(clear(78, 10, 85, 10));
  EXPECT_TRUE(clear(1, 10, -3, 10));
  put_wall(zone.get(), 79, 10);
  put_wall(zone.get(), 0, 10);
  EXPECT_FALSE(clear(78, 10, 85, 10));  // the wall comes before the grid ends
  EXPECT_FALSE(clear(1, 10, -3, 10));
}

// The answer is ignored; the call is made for los_x and los_y. An eastward line has bearing 90, so
// the values are those of MoveToValue() at 90.
TEST_F(Perception, TheLineLeavesItsStepBehind) {
  clear(10, 10, 20, 10);
  EXPECT_NEAR(los_x, -1.0f, 1e-6);
  EXPECT_NEAR(los_y, 2.31397e-4f, 1e-8);
}

// The cell at (45, 45) is 70 steps away, far beyond eyesight, and is still reported as seen:
// visibility_check() judges hiding only, and range and line are left to see_thing(). Nothing here
// hides, so no random number is drawn.
TEST_F(Perception, ItemsCellsAndOpenActorsAreAlwaysSeen) {
  ACTOR* viewer = put_actor(zone.get(), 10, 10);
  ACTOR* other = put_actor(zone.get(), 30, 30);
  ITEM* item = put_ground_item(zone.get(), 40, 40);
  THING t_actor = naming(other), t_item, t_cell;
  t_item.set_item(item);
  t_cell.set_position(&zone->pos[45][45]);
  for (THING* t : {&t_actor, &t_item, &t_cell}) {
    EXPECT_EQ(draws_made(4, [&] { EXPECT_EQ(visibility_check(viewer, t), sight_not_hiding); }), 0);
  }
}

TEST_F(Perception, AHiderBesideTheViewerIsAlwaysSeen) {
  ACTOR* viewer = put_actor(zone.get(), 10, 10);
  ACTOR* hider = put_actor(zone.get(), 11, 10);
  // A strength far above the others used here, so that being seen can only come from standing
  // beside the viewer.
  hider->visibility = 500;
  THING t = naming(hider);
  EXPECT_EQ(draws_made(4, [&] { EXPECT_EQ(visibility_check(viewer, &t), sight_adjacent); }), 0);
  EXPECT_EQ(vis_amount, 500.0f);
  // Only the actor's coordinates change, not the cells of the zone, because the distance is taken
  // from the coordinates.
  hider->x = 10;  // on the viewer's own cell
  EXPECT_EQ(visibility_check(viewer, &t), sight_adjacent);
  hider->x = 11;
  hider->y = 11;  // diagonal: distance 2, a roll
  EXPECT_EQ(draws_made(4, [&] { visibility_check(viewer, &t); }), 1);
}

TEST_F(Perception, SpottingAHiderFurtherAway) {
  // Strength 40 at distance 10 against a level-1 viewer:
  // trunc(20 * 4.0937 + 40 - 20 * 1.4427) = 93.
  ACTOR* viewer = put_actor(zone.get(), 10, 10);
  // The offsets 6 and 4 add up to the distance of 10 in the formula.
  ACTOR* hider = put_actor(zone.get(), 16, 14);
  hider->visibility = 40;
  THING t = naming(hider);
  int spotted = 0;
  for (unsigned seed = 1; seed <= 2000; ++seed) {
    srand(seed);
    // The hider is spotted when a draw out of 93 gives 0. The seed is set again afterwards so that
    // the check makes this same draw, which has to be its first.
    const bool expected = rand() % 93 == 0;
    srand(seed);
    const int seen = visibility_check(viewer, &t);
    EXPECT_EQ(seen, expected ? sight_spotted : sight_none);
    if (expected) ++spotted;
  }
  // About 2000 / 93 = 21 hits are to be expected. The bound makes sure that the loop has met both
  // outcomes.
  EXPECT_GT(spotted, 5);

  // A weak hider against a stronger viewer: the odds drop to 1 and it is
  // always spotted.
  hider->visibility = 3;
  viewer->level = 5;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    // With odds of 1 the remainder is 0 for every draw, so the result does not depend on the seed.
    srand(seed);
    EXPECT_EQ(visibility_check(viewer, &t), sight_spotted);
  }
}

// The viewer's level lowers the odds: a level-2 viewer against strength 40 at
// distance 10: trunc(20 * 4.0937 + 40 - 20 * 1.8472) = 84.
TEST_F(Perception, AHigherViewerSpotsMoreOften) {
  ACTOR* viewer = put_actor(zone.get(), 10, 10);
  ACTOR* hider = put_actor(zone.get(), 16, 14);
  hider->visibility = 40;
  viewer->level = 2;
  THING t = naming(hider);
  int spotted = 0;
  for (unsigned seed = 1; seed <= 2000; ++seed) {
    srand(seed);
    // Nine fewer than at level 1, so about 23 hits in 2000 draws where level 1 gets about 21.
    const bool expected = rand() % 84 == 0;
    srand(seed);
    EXPECT_EQ(visibility_check(viewer, &t), expected ? sight_spotted : sight_none) << seed;
    if (expected) ++spotted;
  }
  EXPECT_GT(spotted, 5);
}

// An actor looks along the line from itself to the thing, not back.
TEST_F(Perception, SeeingFollowsTheLineFromTheViewer) {
  scatter_walls(zone.get(), 20, 20);  // lines that reach one way only
  OneWayLine line;
  // Has to stop the test when no such line is found, since line would then hold no usable cells
  // for the two actors.
  ASSERT_TRUE(find_one_way_line(zone.get(), 20, 20, 12, true, line));
  ACTOR* at_from = put_actor(zone.get(), line.from_x, line.from_y);
  ACTOR* at_to = put_actor(zone.get(), line.to_x, line.to_y);
  const struct {
    const char* name;
    ACTOR* viewer;
    ACTOR* seen;
    bool sees;
  } cases[] = {{"along the open line", at_from, at_to, true},
               {"against it", at_to, at_from, false}};
  // Neither actor hides, and the distance is the same both ways, so a difference between the two
  // answers can only come from the line.
  for (const auto& c : cases) {
    THING t = naming(c.seen);
    EXPECT_EQ(c.viewer->see_thing(&t) != sight_none, c.sees) << c.name;
  }
}

// In liquid the strength is multiplied by the swimming of the actor plus that of its active items:
// 4 * (2 + 1.5) = 14. A negative sum, as -3 + 1, counts as 0. Below a strength of 1 the swimmer no
// longer hides and is plainly seen.
TEST_F(Perception, ASwimmerHidesByItsSwimming) {
  ACTOR* viewer = put_actor(zone.get(), 10, 10);
  ACTOR* swimmer = put_actor(zone.get(), 20, 10);
  zone->pos[20][10].liquid = true;
  swimmer->visibility = 4;
  THING t = naming(swimmer);

  struct Case {
    float own, item;
    float amount;
  };
  const Case cases[] = {{1.0f, 0.0f, 4.0f}, {2.0f, 1.5f, 14.0f}, {0.0f, 0.0f, 0.0f}, {-3.0f, 1.0f, 0.0f}};
  for (const Case& c : cases) {
    swimmer->swimming = c.own;
    // The item of the previous row is freed and its slot emptied, so that no swimming is carried
    // over and no freed item stays in the inventory.
    delete swimmer->inventory[0];
    swimmer->inventory[0] = nullptr;
    if (c.item != 0.0f) give_item(swimmer, 0, true)->swimming = c.item;
    const int seen = visibility_check(viewer, &t);
    EXPECT_EQ(vis_amount, c.amount) << "swimming " << c.own << " + " << c.item;
    if (c.amount < 1.0f) {
      EXPECT_EQ(seen, sight_not_hiding);
    }
  }

  zone->pos[20][10].liquid = false;  // on dry land swimming plays no part
  swimmer->swimming = 0.0f;
  visibility_check(viewer, &t);
  EXPECT_EQ(vis_amount, 4.0f);
}

// The rows fit 14 times brightness times sight factor, plus night vision when it is dark, plus
// eyesight gear, cut to a whole number. With night vision gear at 0.6 that is 8.4 + 1 + 3 = 12.4,
// so 12. The night vision sum counts as 0 when negative, so -5 leaves 8.4, which gives 8.
TEST_F(Perception, EyesightByDayNightAndLiquid) {
  ACTOR* a = put_actor(zone.get(), 10, 10);
  struct Case {
    float brightness, sight_factor, night_vision, item_night_vision, item_eyesight;
    int eyesight;
    const char* what;
  };
  const Case cases[] = {
      {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 14, "day"},
      {1.0f, 0.5f, 1.0f, 0.0f, 0.0f, 7, "day in liquid"},
      {0.6f, 1.0f, 1.0f, 0.0f, 0.0f, 9, "night: 8.4 + 1"},
      {0.3f, 1.0f, 1.0f, 0.0f, 0.0f, 5, "night below ground: 4.2 + 1"},
      {0.6f, 0.5f, 1.0f, 0.0f, 0.0f, 5, "night in liquid: 4.2 + 1"},
      {0.6f, 1.0f, 1.0f, 3.0f, 0.0f, 12, "night with night vision gear"},
      {1.0f, 1.0f, 1.0f, 3.0f, 0.0f, 14, "night vision is no use by day"},
      {0.6f, 1.0f, -5.0f, 0.0f, 0.0f, 8, "poor night vision takes nothing away"},
      {0.6f, 1.0f, 1.0f, 0.0f, 2.0f, 11, "eyesight gear is added unscaled"},
      {0.6f, 0.5f, 1.0f, 0.0f, -20.0f, 2, "never below 2"},
  };
  for (const Case& c : cases) {
    BRIGHTNESS = c.brightness;
    zone->pos[10][10].sight_factor = c.sight_factor;
    a->night_vision = c.night_vision;
    delete a->inventory[20];
    a->inventory[20] = nullptr;
    // Rows without gear leave slot 20 empty, so an empty slot is covered too.
    if (c.item_night_vision != 0.0f || c.item_eyesight != 0.0f) {
      ITEM* gear = give_item(a, 20, true);
      gear->night_vision = c.item_night_vision;
      gear->eyesight = c.item_eyesight;
    }
    EXPECT_EQ(a->eff_eyesight(), c.eyesight) << c.what;
  }
}

// The distance must be below the eyesight and not equal to it: 13 is seen and 14 is not. A blocked
// line gives the same sight_none as a target out of range.
TEST_F(Perception, SeeingNeedsRangeAndALine) {
  ACTOR* viewer = put_actor(zone.get(), 10, 10);  // eyesight 14 by day
  ACTOR* other = put_actor(zone.get(), 10, 23);   // distance 13
  THING t = naming(other);
  EXPECT_EQ(viewer->see_thing(&t), sight_not_hiding);
  other->y = 24;  // distance 14: out of range
  EXPECT_EQ(viewer->see_thing(&t), sight_none);
  other->y = 20;
  put_wall(zone.get(), 10, 15);
  EXPECT_EQ(viewer->see_thing(&t), sight_none);
  EXPECT_EQ(viewer->see_actor(other), sight_none);
  zone->pos[10][15].land = land_floor;
  EXPECT_EQ(viewer->see_actor(other), sight_not_hiding);
  // see_actor() wraps the actor in the global temp_thing, so each call overwrites what was there.
  // The item pointer must be null, or the thing would name two objects.
  EXPECT_EQ(temp_thing.actor, other);
  EXPECT_EQ(temp_thing.item, nullptr);

  ITEM* item = put_ground_item(zone.get(), 5, 5);
  THING ti;
  ti.set_item(item);
  EXPECT_EQ(viewer->see_thing(&ti), sight_not_hiding);
}

// For a calm player the divisor is 100 plus the attitude, so -50 gives 50. A fight with someone
// else takes off 60: at attitude 60 that is 160 - 60 = 100. A result of 1 or less is always
// noticed and 100 or more never, both without a draw.
TEST_F(Perception, FactionRollByAttitudeAndFighting) {
  ACTOR* npc = put_actor(zone.get(), 10, 10);
  player = put_actor(zone.get(), 10, 15);
  ACTOR* someone_else = put_actor(zone.get(), 30, 30);

  struct Case {
    int attitude;
    int fighting;  // 0 calm, 1 fighting this NPC, 2 fighting someone else
    int divisor;
    int draws;     // 0 decided without a roll
    bool always;   // noticed whenever in sight
  };
  const Case cases[] = {
      {0, 0, 100, 0, false},   {-99, 0, 1, 0, true},  {-100, 0, 0, 0, true},
      {-50, 0, 50, 1, false},  {80, 1, 40, 1, false}, {0, 2, 40, 1, false},
      {60, 2, 100, 0, false},  {-39, 2, 1, 0, true},  {110, 0, 210, 0, false},
  };
  for (const Case& c : cases) {
    npc->attitude = c.attitude;
    player->attacking = c.fighting != 0;
    // The target of the previous row is dropped first, so a calm row does not keep an old
    // opponent.
    player->target.set_nothing();
    if (c.fighting == 1) player->target.set_actor(npc);
    if (c.fighting == 2) player->target.set_actor(someone_else);

    EXPECT_EQ(draws_made(6, [&] { npc->check_faction(); }), c.draws) << "attitude " << c.attitude;
    // chance_to_target is a global that the call just made has left behind, so it is read before
    // the next call.
    EXPECT_EQ(chance_to_target, c.divisor) << "attitude " << c.attitude;
    if (c.always) {
      EXPECT_TRUE(npc->check_faction());
    }
    if (c.draws == 0 && !c.always) {
      EXPECT_FALSE(npc->check_faction());
    }
    // Only rows with a divisor of 40 or 50 get here. The row with a divisor of 0 must stay out, as
    // the remainder below would divide by zero.
    if (c.draws == 1) {
      for (unsigned seed = 1; seed <= 300; ++seed) {
        srand(seed);
        const bool expected = rand() % c.divisor == 0;
        srand(seed);
        EXPECT_EQ(npc->check_faction(), expected) << "attitude " << c.attitude;
      }
    }
  }

  // Out of sight nobody notices, however hostile.
  npc->attitude = -100;
  player->attacking = false;
  // The wall stands between the NPC at row 10 and the player at row 15. At attitude -100 he would
  // be noticed without a draw, so the refusal comes from the line alone.
  put_wall(zone.get(), 10, 12);
  EXPECT_FALSE(npc->check_faction());
}
