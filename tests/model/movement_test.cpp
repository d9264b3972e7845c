// Walking, moving, the zone edge with the carried group members, arrival on
// an occupied cell, the detour, chasing, roaming and teleporting, on
// hand-made zones.
#include "model/movement.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "media/sound.h"
#include "model/actor.h"
#include "model/arrival.h"
#include "model/item.h"
#include "model/messages.h"
#include "model/upcalls.h"
#include "model/world.h"
#include "model/zone.h"
#include "media/resources.h"
#include "support/playfield_fixtures.h"
#include "support/random_draws.h"
#include "worldgen/zone_switch.h"

namespace {

class Movement : public PlayfieldTest {
 protected:
  ACTOR* npc(int x, int y) { return put_actor(zone.get(), x, y); }
  // The value 50001 on all three home axes marks a group member, and the edge test later counts
  // members by home_zone_x alone. The attitude is built from Playing_Slot, so a member belongs to
  // the player's own group, and following or standing ground is the only difference between the
  // two kinds.
  ACTOR* member(int x, int y, bool following) {
    ACTOR* a = npc(x, y);
    a->home_zone_x = a->home_zone_y = a->home_zone_z = 50001;
    a->attitude = following ? attitude_group_follow(Playing_Slot) : attitude_group_stand(Playing_Slot);
    return a;
  }
  // Moves the player to (x, y) of the fixture's zone.
  void stand_player(int x, int y) {
    // The old cell is emptied first, while hero->x and hero->y still name it. After the arrival
    // they hold the new place, and the old cell would go on pointing at him.
    zone->pos[hero->x][hero->y].things[slot_actor].set_nothing();
    place_arrival(hero, zone.get(), x, y);
  }
};

// ---- The walking delay --------------------------------------------------------

struct DelayCase {
  const char* name;
  // Multiplies the delay on dry ground: a base of 20 at cost 2 gives 40.
  float walk_cost;
  bool liquid;
  // Counts only where the cell is liquid; the dry rows leave it at 1.
  float swimming;
  float movement;  // of an active item
  // Worn by a second item that is not active, so it must leave the result alone.
  float inactive_movement;
  float expected;
};

class WalkingDelay : public Movement, public ::testing::WithParamInterface<DelayCase> {};

// Each row sets up one actor with a base delay of 20 and changes the cell under it. The active
// item goes into slot 2 and the inactive one into slot 3, so both are carried at the same time and
// only the flag tells them apart.
TEST_P(WalkingDelay, FollowsTheCellTheSwimmingAndTheMovementBonuses) {
  const DelayCase& c = GetParam();
  ACTOR* a = npc(10, 10);
  a->walking_delay = 20;
  a->swimming = c.swimming;
  POSITION& cell = zone->pos[10][10];
  cell.walk_cost = c.walk_cost;
  cell.liquid = c.liquid;
  give_item(a, 2, true)->movement = c.movement;
  give_item(a, 3, false)->movement = c.inactive_movement;
  EXPECT_FLOAT_EQ(a->eff_speed_walking(), c.expected);
}

// On dry ground the active bonus is taken off the delay: 20 - 4 = 16, while 20 - 15 = 5 is held at
// 10. The liquid rows fit 80 less the swimming, whatever the base delay or the bonus: 80 - 1 = 79,
// 80 - 50 = 30. Swimming of 90 would go below zero and ends at 10, and -5 counts as 0, which
// leaves 80.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkingDelay,
    ::testing::Values(DelayCase{"Plain", 1, false, 1, 0, 0, 20},
                      DelayCase{"RoughGround", 2, false, 1, 0, 0, 40},
                      DelayCase{"MovementBonus", 1, false, 1, 4, 0, 16},
                      DelayCase{"NeverBelowTen", 1, false, 1, 15, 0, 10},
                      DelayCase{"InactiveItemsDoNotCount", 1, false, 1, 0, 8, 20},
                      DelayCase{"Liquid", 1, true, 1, 0, 0, 79},
                      DelayCase{"NoBonusInLiquid", 1, true, 1, 15, 0, 79},
                      DelayCase{"GoodSwimmer", 1, true, 50, 0, 0, 30},
                      DelayCase{"SwimmerAboveSixty", 1, true, 90, 0, 0, 10},
                      DelayCase{"NegativeSwimming", 1, true, -5, 0, 0, 80}),
    [](const ::testing::TestParamInfo<DelayCase>& i) { return std::string(i.param.name); });

// ---- Walking and doors ----------------------------------------------------------

TEST_F(Movement, AClosedDoorOpensAtHalfTheDelayAndIsPassedAtTheFull) {
  // walk() answers 0 while the actor is still waiting, 1 when it has stepped and -1 when the way
  // is refused. With a delay of 20 the timer at 9 does nothing, at 10 it opens the door without a
  // step, and at 20 it carries the actor through and starts again from 0.
  ACTOR* a = npc(10, 10);
  put_door(zone.get(), 11, 10, land_closed_door);
  a->walk_timer = 9;
  EXPECT_EQ(a->walk(1, 0), 0);
  EXPECT_EQ(zone->pos[11][10].land, land_closed_door);
  // Opening the door still returns 0, since the actor has not left its cell.
  a->walk_timer = 10;
  EXPECT_EQ(a->walk(1, 0), 0);
  EXPECT_EQ(zone->pos[11][10].land, land_open_door);
  a->walk_timer = 20;
  EXPECT_EQ(a->walk(1, 0), 1);
  EXPECT_EQ(a->x, 11);
  EXPECT_FLOAT_EQ(a->walk_timer, 0);
}

// The timer of 25 is already past the full delay, so the -1 comes from the lock and not from
// waiting. A refusal must not spend the timer, which is why it is read again after three tries.
TEST_F(Movement, ALockedDoorRefusesEveryStepAndKeepsTheTimer) {
  ACTOR* a = npc(10, 10);
  put_door(zone.get(), 11, 10, land_locked_door, 5);
  a->walk_timer = 25;
  for (int i = 0; i < 3; i++) EXPECT_EQ(a->walk(1, 0), -1);
  EXPECT_EQ(zone->pos[11][10].land, land_locked_door);
  EXPECT_FLOAT_EQ(a->walk_timer, 25);
  EXPECT_EQ(a->x, 10);
}

TEST_F(Movement, AStepIsRefusedOntoWallsAndOthersAndBesideTheGridForNpcs) {
  // Column 0 is the west border, so one actor can try a wall, a neighbour and the outside of the
  // grid from the same cell.
  ACTOR* a = npc(0, 10);
  put_wall(zone.get(), 0, 9);
  npc(1, 10);
  EXPECT_FALSE(a->move(0, -1));
  EXPECT_FALSE(a->move(1, 0));
  EXPECT_FALSE(a->move(-1, 0));  // only the player leaves the zone
  EXPECT_FALSE(a->move(0, 0));   // its own cell
  EXPECT_EQ(zone_requests, 0);
  // A step that succeeds has to change two cells: the old one lets go of the actor and the new one
  // points at it. One without the other would leave the actor in two places or in none.
  EXPECT_TRUE(a->move(0, 1));
  EXPECT_EQ(zone->pos[0][10].things[slot_actor].actor, nullptr);
  EXPECT_EQ(zone->pos[0][11].things[slot_actor].actor, a);
}

struct HazardCase {
  const char* name;
  int who;  // 0 ordinary NPC, 1 group member, 2 the player
  bool laser_trap;
  bool steps;
};

class HarmfulCells : public Movement, public ::testing::WithParamInterface<HazardCase> {};

// The harm lies on the cell to the east and the actor tries to step onto it. A laser trap is a
// harmful cell with model 64: an ordinary NPC refuses the plain harm but walks into the trap, a
// group member refuses both, and the player is stopped by neither.
TEST_P(HarmfulCells, StopNpcsButLaserTrapsOnlyGroupMembers) {
  const HazardCase& c = GetParam();
  // The player already exists in the fixture, so he is moved to (30, 30) instead of being created
  // there.
  ACTOR* a = c.who == 2 ? hero : c.who == 1 ? member(30, 30, true) : npc(30, 30);
  if (c.who == 2) stand_player(30, 30);
  POSITION& cell = zone->pos[31][30];
  cell.electrical_damage = 3;
  if (c.laser_trap) cell.model = 64;
  EXPECT_EQ(a->move(1, 0), c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HarmfulCells,
    ::testing::Values(HazardCase{"NpcAvoidsHarm", 0, false, false},
                      HazardCase{"NpcWalksIntoLaserTrap", 0, true, true},
                      HazardCase{"MemberAvoidsHarm", 1, false, false},
                      HazardCase{"MemberAvoidsLaserTrap", 1, true, false},
                      HazardCase{"PlayerWalksIntoHarm", 2, false, true},
                      HazardCase{"PlayerWalksIntoLaserTrap", 2, true, true}),
    [](const ::testing::TestParamInfo<HazardCase>& i) { return std::string(i.param.name); });

// The counter is compared with a saved value because the fixture may have counted samples before.
// The hero ends his first step on (11, 10), and the distances of the other two walkers are
// measured from there.
TEST_F(Movement, StepsSoundFromTheirCellAndNotInLiquids) {
  int calls = sample_calls;
  stand_player(10, 10);
  ASSERT_TRUE(hero->move(1, 0));
  EXPECT_EQ(sample_calls, calls + 1);
  EXPECT_EQ(last_sample_call.sample, snd_step);
  EXPECT_EQ(last_sample_call.volume, 250);  // his own step
  EXPECT_EQ(last_sample_call.pan, 128);
  // The pitch varies from step to step, so only its range is fixed: 850 up to but not including
  // 1150.
  EXPECT_GE(last_sample_call.frequency, 850);
  EXPECT_LT(last_sample_call.frequency, 1150);

  // The volumes fit 250 less 15 for each cell of distance: 250 - 15 * 15 = 25. At 17 cells that
  // would be -5, so no sample is started at all.
  ACTOR* near_one = npc(11, 26);  // the step lands 15 cells away: 25
  ASSERT_TRUE(near_one->move(0, -1));
  EXPECT_EQ(last_sample_call.volume, 25);
  ACTOR* far_one = npc(11, 28);  // 17 cells away: silent
  // Saved again because the near walker has just sounded. The same value serves for the liquid
  // step below, as the far walker adds nothing to it.
  calls = sample_calls;
  ASSERT_TRUE(far_one->move(0, -1));
  EXPECT_EQ(sample_calls, calls);
  zone->pos[12][10].liquid = true;
  ASSERT_TRUE(hero->move(1, 0));
  EXPECT_EQ(sample_calls, calls);
}

// Trading needs both the flag and the keeper as target, so the step has to drop both. The keeper
// stands five cells off and does not block the way.
TEST_F(Movement, APlayersStepEndsHisTrading) {
  ACTOR* bot_keeper = npc(45, 25);
  hero->target.set_actor(bot_keeper);
  player_trading = true;
  hero->move(1, 0);
  EXPECT_FALSE(player_trading);
  EXPECT_FALSE(hero->target.f_exists());
}

// ---- Over the zone edge ----------------------------------------------------------

struct EdgeCase {
  const char* name;
  int zx, zy;      // the zone left
  int px, py;      // where the player stands
  int dx, dy;
  int nzx, nzy;    // the zone asked for
  int ax, ay;      // where he arrives
};

class ZoneEdge : public Movement, public ::testing::WithParamInterface<EdgeCase> {};

// The zone coordinates are overwritten before the step so that each row can start anywhere in the
// world. The depth of 777 must come through unchanged, and the autorun mode starts at a non-zero
// value so that the 0 afterwards proves a reset.
TEST_P(ZoneEdge, WrapsTheZoneAndEntersAtTheOppositeEdge) {
  const EdgeCase& c = GetParam();
  zone->zone_x = c.zx;
  zone->zone_y = c.zy;
  zone->zone_z = 777;
  stand_player(c.px, c.py);
  autorun_mode = 4;
  EXPECT_TRUE(hero->move(c.dx, c.dy));
  EXPECT_EQ(zone_requests, 1);
  EXPECT_EQ(last_zone_request.x, c.nzx);
  EXPECT_EQ(last_zone_request.y, c.nzy);
  EXPECT_EQ(last_zone_request.z, 777);
  EXPECT_FALSE(last_zone_request.no_save);
  EXPECT_FALSE(last_zone_request.add_time);
  EXPECT_EQ(autorun_mode, 0);
  EXPECT_EQ(hero->x, c.ax);
  EXPECT_EQ(hero->y, c.ay);
  // Both cells are read from the same zone object, which serves as the zone left and as the zone
  // entered.
  EXPECT_EQ(zone->pos[c.ax][c.ay].things[slot_actor].actor, hero);
  EXPECT_EQ(zone->pos[c.px][c.py].things[slot_actor].actor, nullptr);
}

// The grid is 80 by 50, so the edges are columns 0 and 79 and rows 0 and 49; the coordinate along
// the edge is kept. Zone numbers run from 2 to 99999 and wrap: east of 99999 comes 2, and west of
// 2 comes 99999.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoneEdge,
    ::testing::Values(EdgeCase{"East", 500, 600, 79, 20, 1, 0, 501, 600, 0, 20},
                      EdgeCase{"West", 500, 600, 0, 20, -1, 0, 499, 600, 79, 20},
                      EdgeCase{"North", 500, 600, 30, 0, 0, -1, 500, 599, 30, 49},
                      EdgeCase{"South", 500, 600, 30, 49, 0, 1, 500, 601, 30, 0},
                      EdgeCase{"EastWrapsToTwo", 99999, 600, 79, 5, 1, 0, 2, 600, 0, 5},
                      EdgeCase{"WestWrapsToTheLast", 2, 600, 0, 5, -1, 0, 99999, 600, 79, 5},
                      EdgeCase{"SouthWraps", 500, 99999, 7, 49, 0, 1, 500, 2, 7, 0},
                      EdgeCase{"NorthWraps", 500, 2, 7, 0, 0, -1, 500, 99999, 7, 49}),
    [](const ::testing::TestParamInfo<EdgeCase>& i) { return std::string(i.param.name); });

// The hero crosses the east edge at row 20. A member is carried only if it follows and stands in
// column 79 itself; it then arrives in column 0 on its own row, so (79, 10) becomes (0, 10),
// however far that is from the hero.
TEST_F(Movement, FollowingMembersOnTheCrossedEdgeAreCarriedToTheirOwnRow) {
  stand_player(79, 20);
  ACTOR* foe = npc(70, 30);
  ACTOR* carried = member(79, 10, true);
  carried->target.set_actor(foe);  // of the old zone, which the switch releases
  carried->attacking = true;
  ACTOR* also = member(79, 21, true);
  member(79, 30, false);  // told to stand ground: stays behind
  member(78, 11, true);   // not on the crossed edge: stays behind
  ASSERT_TRUE(hero->move(1, 0));
  EXPECT_EQ(carried->x, 0);
  EXPECT_EQ(carried->y, 10);
  EXPECT_EQ(zone->pos[0][10].things[slot_actor].actor, carried);
  EXPECT_FALSE(carried->target.f_exists());
  EXPECT_FALSE(carried->attacking);
  EXPECT_EQ(also->x, 0);
  EXPECT_EQ(also->y, 21);
  // Of the group only the two carried members came along.
  int members = 0;
  // The whole grid is searched, so a member that was left behind but still stood in some cell
  // would raise the count above 2. The home zone set by member() keeps the hero and the foe out of
  // it.
  for (int x = 0; x < zone_width; x++)
    for (int y = 0; y < zone_height; y++)
      if (ACTOR* a = zone->pos[x][y].things[slot_actor].actor; a && a->home_zone_x == 50001) ++members;
  EXPECT_EQ(members, 2);
  // Once the carried members stand in the zone, their slots must be empty again.
  for (ACTOR* m : carry_mob) EXPECT_EQ(m, nullptr);
}

// ---- The detour -------------------------------------------------------------------

struct TurnCase {
  const char* name;
  // The heading before the block, the number of blocks so far, and the cell aimed at; the actor
  // itself starts at (20, 20).
  int dir_x, dir_y, blocked, tx, ty;
  int new_dx, new_dy;
};

class DetourTurn : public Movement, public ::testing::WithParamInterface<TurnCase> {};

// The wall stands in the cell straight ahead. The timer of 100 makes a step due, so the -1 means
// blocked and not waiting. The actor stays where it is, turns at a right angle and counts the
// block.
TEST_P(DetourTurn, TheFirstTurnHeadsForTheAimOrNorthOrWest) {
  const TurnCase& c = GetParam();
  ACTOR* a = npc(20, 20);
  put_wall(zone.get(), 20 + c.dir_x, 20 + c.dir_y);
  a->dir_x = c.dir_x;
  a->dir_y = c.dir_y;
  a->blocked_count = c.blocked;
  a->walk_timer = 100;
  EXPECT_EQ(a->pathfind(c.tx, c.ty), -1);
  EXPECT_EQ(a->dir_x, c.new_dx);
  EXPECT_EQ(a->dir_y, c.new_dy);
  EXPECT_EQ(a->blocked_count, c.blocked + 1);
}

// With one block already counted the turn goes to the side of the aim: heading east from row 20
// towards row 25 turns south, towards row 15 north. With a count of 0 the same aim at row 25 is
// ignored and the turn goes north.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetourTurn,
    ::testing::Values(TurnCase{"AlongXAimBelow", 1, 0, 1, 30, 25, 0, 1},
                      TurnCase{"AlongXAimAbove", 1, 0, 1, 30, 15, 0, -1},
                      TurnCase{"AlongXFreshRun", 1, 0, 0, 30, 25, 0, -1},
                      TurnCase{"AlongYAimEast", 0, 1, 1, 30, 25, 1, 0},
                      TurnCase{"AlongYAimWest", 0, 1, 1, 10, 25, -1, 0}),
    [](const ::testing::TestParamInfo<TurnCase>& i) { return std::string(i.param.name); });

// From the second block on, the side is drawn and no longer taken from the aim. The seed is set
// twice: once to learn the draw here, and once so that pathfind() makes the same draw. It must
// therefore be the first draw pathfind() makes.
TEST_F(Movement, RepeatedBlocksTurnByTheParityOfADraw) {
  for (unsigned int seed = 1; seed <= 6; seed++) {
    ACTOR* a = npc(20, 20);
    put_wall(zone.get(), 21, 20);
    a->dir_x = 1;
    a->blocked_count = 2;
    a->walk_timer = 100;
    srand(seed);
    int expected = rand() % 2 == 1 ? -1 : 1;
    srand(seed);
    a->pathfind(30, 25);
    EXPECT_EQ(a->dir_y, expected);
    // The blocked actor is still on (20, 20), so that cell is emptied and made floor again before
    // the next round puts a new actor there.
    zone->pos[20][20].clear_pos();
    zone->pos[20][20].land = land_floor;
  }
}

// The aim is to the south-east, yet the actor goes on north, because a count above 0 keeps the
// detour heading. The count drops from 4 to 1 and not to 0, and 1 is the value at which the next
// block turns towards the aim.
TEST_F(Movement, ASuccessfulDetourStepCountsOne) {
  ACTOR* a = npc(20, 20);
  a->dir_y = -1;
  a->blocked_count = 4;
  a->walk_timer = 100;
  EXPECT_EQ(a->pathfind(30, 25), 1);
  EXPECT_EQ(a->blocked_count, 1);
  EXPECT_EQ(a->y, 19);
}

// ---- Chasing -------------------------------------------------------------------------

TEST_F(Movement, AChaseStopsAtTheGivenDistanceButApproachesADiagonal) {
  // The hero stands at (40, 25), and distance is the sum of both offsets, so the diagonal counts 1
  // + 1 = 2 and is still too far for a limit of 1.
  ACTOR* a = npc(41, 26);  // a diagonal neighbour: distance 2
  a->target.set_actor(hero);
  a->goal_x = 40;
  a->goal_y = 25;
  a->walk_timer = 100;
  // The chase starts with a draw out of 40 for a sighting; this seed makes it fail, so only the
  // walking is tested.
  srand(seed_whose_first_draw(40, false));
  a->chase_target(-1, -1, 1, false);
  EXPECT_EQ(std::abs(a->x - 40) + std::abs(a->y - 25), 1);
  // The timer is filled again so that standing still can only come from the distance being
  // reached.
  a->walk_timer = 100;
  int x = a->x, y = a->y;
  a->chase_target(-1, -1, 1, false);
  EXPECT_EQ(a->x, x);
  EXPECT_EQ(a->y, y);
}

TEST_F(Movement, AChaserWalksAroundAWallToItsTarget) {
  ACTOR* a = npc(30, 25);
  // Seven wall cells across the straight line, so the way leads through row 21 or row 29. The
  // shortest one takes 17 straight steps to a neighbour of the hero, far below the limit of 400
  // frames.
  for (int y = 22; y <= 28; y++) put_wall(zone.get(), 33, y);
  a->target.set_actor(hero);
  a->goal_x = 40;
  a->goal_y = 25;
  // The draws along the way depend on the seed; a fixed one makes each run take the same path.
  srand(2871);
  int frames = 0;
  while (std::abs(a->x - 40) + std::abs(a->y - 25) > 1 && frames < 400) {
    // Keeps a step due in every frame, so the count measures the path and not the waiting.
    a->walk_timer += 100;
    a->chase_target(-1, -1, 1, false);
    frames++;
  }
  EXPECT_LT(frames, 400);
  EXPECT_LE(std::abs(a->x - 40) + std::abs(a->y - 25), 1);
}

// The member stands on the straight line to the hero, and walls close both sides, so the first try
// to walk is blocked by someone who can be attacked. The actor is already attacking, and its
// target changes from the distant hero to the member beside it.
TEST_F(Movement, ABlockedAttackerTurnsOnTheGroupMemberInItsWay) {
  ACTOR* a = npc(30, 25);
  ACTOR* m = member(31, 25, true);
  put_wall(zone.get(), 30, 24);
  put_wall(zone.get(), 30, 26);
  a->target.set_actor(hero);
  a->attacking = true;
  a->goal_x = 40;
  a->goal_y = 25;
  a->walk_timer = 100;
  srand(seed_whose_first_draw(40, false));
  a->chase_target(-1, -1, 1, false);
  EXPECT_EQ(a->target.actor, m);
  EXPECT_GE(a->blocked_count, 1);
}

// The goal is the actor's own cell, so the trail ends there. The goal is then pushed one cell
// along the last known heading of the target: (30, 25) plus (0, 1) gives (30, 26).
TEST_F(Movement, ArrivingOnTheGoalFollowsTheTargetsLastDirection) {
  ACTOR* a = npc(30, 25);
  a->target.set_actor(hero);
  a->goal_x = 30;
  a->goal_y = 25;
  a->target_dir_x = 0;
  a->target_dir_y = 1;
  srand(seed_whose_first_draw(3, false));  // keeps the direction
  a->chase_target(-1, -1, 1, false);
  EXPECT_EQ(a->goal_x, 30);
  EXPECT_EQ(a->goal_y, 26);
  EXPECT_EQ(a->target_dir_y, 1);
}

// The quest lies in the fixture's zone and allows no detection, so the first one already goes over
// the limit. The same call records the hero's heading for the chase, fails the quest and clears
// it.
TEST_F(Movement, ASightingInTheQuestZoneCountsAgainstTheDetectionLimit) {
  ACTOR* a = npc(45, 25);
  a->target.set_actor(hero);
  a->goal_x = 40;
  a->goal_y = 25;
  hero->quest.kind = quest_destroy;
  hero->quest.id = 9;
  hero->quest.detection_limit = 0;
  hero->quest.zone_x = hero->quest.zone_y = hero->quest.zone_z = 50000;
  hero->dir_x = -1;
  int calls = sample_calls;
  srand(seed_whose_first_draw(40, true));  // the sighting roll succeeds
  a->chase_target(-1, -1, 1, false);
  EXPECT_EQ(a->detections, 1);
  EXPECT_EQ(a->target_dir_x, -1);
  EXPECT_TRUE(message_shown("DETECTED! QUEST FAILED", C_Red));
  EXPECT_EQ(hero->failed_quests, 1);
  EXPECT_EQ(hero->quest.kind, quest_none);
  EXPECT_EQ(hero->quest.id, -1);
  // Exactly one sample is added, the failure sound; the chaser's walk adds none.
  EXPECT_EQ(sample_calls, calls + 1);
  EXPECT_EQ(last_sample_call.sample, snd_fail);
}

// ---- Roaming ---------------------------------------------------------------------------

TEST_F(Movement, RoamingDrawsItsDirectionFromSevenOfWhichThreeStandStill) {
  // The two tables are read with the same index: 1 to 4 are west, east, north and south, while 0,
  // 5 and 6 stand still.
  const int way_x[7] = {0, -1, 1, 0, 0, 0, 0};
  const int way_y[7] = {0, 0, 0, -1, 1, 0, 0};
  ACTOR* a = npc(20, 20);
  bool seen[7] = {};
  for (unsigned int seed = 1; seed < 200; seed++) {
    srand(seed);
    int k = rand() % 7;
    // Records which directions came up, so the test cannot pass with one of the seven never tried.
    seen[k] = true;
    srand(seed);
    a->roam(true);
    EXPECT_EQ(a->dir_x, way_x[k]);
    EXPECT_EQ(a->dir_y, way_y[k]);
  }
  for (bool s : seen) EXPECT_TRUE(s);
}

// The draw out of 200 fails for this seed, so the heading east is kept. With the timer at 100 the
// same call also takes the step, from column 20 to 21.
TEST_F(Movement, RoamingKeepsItsWayUnlessOneInTwoHundredAndWalksIt) {
  ACTOR* a = npc(20, 20);
  a->dir_x = 1;
  a->walk_timer = 100;
  srand(seed_whose_first_draw(200, false));
  a->roam(false);
  EXPECT_EQ(a->dir_x, 1);
  EXPECT_EQ(a->x, 21);
}

// ---- Teleporting -----------------------------------------------------------------------

TEST_F(Movement, ATeleportWithinTheZoneNeitherSavesNorReloads) {
  // Like a step, a teleport ends the trading, even when the zone stays the same.
  player_trading = true;
  hero->teleport(50000, 50000, 50000, 10, -1, false);
  EXPECT_EQ(zone_requests, 0);
  EXPECT_EQ(hero->x, 10);
  EXPECT_EQ(hero->y, 25);  // a negative y keeps his row
  EXPECT_EQ(zone->pos[10][25].things[slot_actor].actor, hero);
  EXPECT_EQ(zone->pos[40][25].things[slot_actor].actor, nullptr);
  EXPECT_EQ(zone->redraw, 3);
  EXPECT_FALSE(player_trading);
}

// The first call names the zone the hero is already in, and only the last argument sends it
// through the switch; it also shows up as add_time. The second call is not forced and is sent
// because the coordinates differ, so add_time is false.
TEST_F(Movement, AForcedOrDistantTeleportGoesThroughTheZoneSwitch) {
  autorun_mode = 2;
  hero->teleport(50000, 50000, 50000, 5, 6, true);
  EXPECT_EQ(zone_requests, 1);
  EXPECT_TRUE(last_zone_request.add_time);
  EXPECT_EQ(autorun_mode, 0);
  hero->teleport(123, 456, 49999, 7, 8, false);
  EXPECT_EQ(zone_requests, 2);
  EXPECT_EQ(last_zone_request.x, 123);
  EXPECT_EQ(last_zone_request.y, 456);
  EXPECT_EQ(last_zone_request.z, 49999);
  EXPECT_FALSE(last_zone_request.add_time);
  EXPECT_EQ(hero->x, 7);
  EXPECT_EQ(hero->y, 8);
  EXPECT_EQ(zone->pos[7][8].things[slot_actor].actor, hero);
}

// The one who stood there ends on a direct neighbour, never a diagonal, since the offsets must add
// up to 1. His own coordinates and the cell that points at him have to agree.
TEST_F(Movement, ATeleportOntoSomeoneMovesThemAside) {
  ACTOR* there = npc(10, 10);
  hero->teleport(50000, 50000, 50000, 10, 10, false);
  EXPECT_EQ(zone->pos[10][10].things[slot_actor].actor, hero);
  EXPECT_EQ(std::abs(there->x - 10) + std::abs(there->y - 10), 1);
  EXPECT_EQ(zone->pos[there->x][there->y].things[slot_actor].actor, there);
}

// A teleport to other coordinates is dropped as a whole: the NPC is not moved to (20, 20) of its
// present zone either. The second call names the present zone and does move it.
TEST_F(Movement, AnNpcIsNeverSentToAnotherZone) {
  ACTOR* a = npc(10, 10);
  a->teleport(1, 2, 3, 20, 20, false);
  EXPECT_EQ(zone_requests, 0);
  EXPECT_EQ(a->x, 10);
  EXPECT_EQ(zone->pos[10][10].things[slot_actor].actor, a);
  a->teleport(50000, 50000, 50000, 20, 20, false);
  EXPECT_EQ(zone->pos[20][20].things[slot_actor].actor, a);
}

}  // namespace
