/*
 * Puts an actor on a cell of an open zone with place_arrival and checks who stands where
 * afterwards. The comer always gets the cell, and an occupant is moved to the nearest free one.
 * The search goes outward by Manhattan distance, west to east and north before south, and takes a
 * hazardous cell only if no harmless one is free.
 */
#include "model/arrival.h"

#include <gtest/gtest.h>

#include "model/actor.h"
#include "support/builders.h"

namespace {

// The arriving actor, out of every cell as its callers leave it.
struct Arrival : ::testing::Test {
  std::unique_ptr<ZONE> zone = make_open_zone();
  ACTOR* comer = new ACTOR;
  // Runs while the zone member still exists, so the actor is freed once: here if he was never
  // placed, otherwise along with the zone.
  void TearDown() override {
    // The zone owns him once he stands in it.
    if (!comer->zone) delete comer;
  }
};

TEST_F(Arrival, OnAFreeCellTheActorJustStandsThere) {
  place_arrival(comer, zone.get(), 40, 25);
  EXPECT_EQ(comer->zone, zone.get());
  EXPECT_EQ(comer->x, 40);
  EXPECT_EQ(comer->y, 25);
  EXPECT_EQ(zone->pos[40][25].things[slot_actor].actor, comer);
}

TEST_F(Arrival, AnOccupantIsMovedAsideToTheNearestFreeWalkableCell) {
  ACTOR* occupant = put_actor(zone.get(), 40, 25, "Occupant");
  put_wall(zone.get(), 40, 24);         // north: solid
  put_actor(zone.get(), 39, 25, "West");  // west: taken
  place_arrival(comer, zone.get(), 40, 25);
  EXPECT_EQ(zone->pos[40][25].things[slot_actor].actor, comer);
  // Distance 1, west to east, north before south: (40, 26) is the first free one.
  EXPECT_EQ(occupant->x, 40);
  EXPECT_EQ(occupant->y, 26);
  EXPECT_EQ(zone->pos[40][26].things[slot_actor].actor, occupant);
  EXPECT_EQ(occupant->zone, zone.get());
}

TEST_F(Arrival, AHarmlessCellIsPreferredToANearerHazard) {
  ACTOR* occupant = put_actor(zone.get(), 1, 1, "Occupant");
  for (int x = 0; x < 6; x++)
    for (int y = 0; y < 6; y++)
      if (x != 1 || y != 1) zone->pos[x][y].fire_damage = 3.0f;
  place_arrival(comer, zone.get(), 1, 1);
  EXPECT_EQ(zone->pos[occupant->x][occupant->y].fire_damage, 0.0f);
  // At distance 5, x = 0 offers only (0, 5), which burns, and (0, -3), off the map; x = 1 then
  // offers (1, 6).
  EXPECT_EQ(occupant->x, 1);  // the first of ring 5, scanned west to east
  EXPECT_EQ(occupant->y, 6);
}

TEST_F(Arrival, AHazardIsTakenWhenNothingElseIsFree) {
  for (int x = 0; x < zone_width; x++)
    for (int y = 0; y < zone_height; y++) put_wall(zone.get(), x, y);
  zone->pos[5][5].land = land_floor;
  zone->pos[70][40].land = land_floor;
  zone->pos[70][40].poison_damage = 1.0f;
  ACTOR* occupant = put_actor(zone.get(), 5, 5, "Occupant");
  place_arrival(comer, zone.get(), 5, 5);
  // The only other floor cell is 100 steps away, so the search has to cover the whole zone.
  EXPECT_EQ(occupant->x, 70);
  EXPECT_EQ(occupant->y, 40);
}

TEST_F(Arrival, WithNoFreeCellLeftTheOccupantIsReleasedNotLeaked) {
  for (int x = 0; x < zone_width; x++)
    for (int y = 0; y < zone_height; y++) put_wall(zone.get(), x, y);
  zone->pos[5][5].land = land_floor;
  put_actor(zone.get(), 5, 5, "Occupant");
  place_arrival(comer, zone.get(), 5, 5);
  EXPECT_EQ(zone->pos[5][5].things[slot_actor].actor, comer);
}

TEST_F(Arrival, ArrivingOnOnesOwnCellChangesNothing) {
  place_arrival(comer, zone.get(), 3, 3);
  place_arrival(comer, zone.get(), 3, 3);
  EXPECT_EQ(zone->pos[3][3].things[slot_actor].actor, comer);
  EXPECT_EQ(nearest_free_cell(zone.get(), 3, 3), &zone->pos[2][3]);  // west first
}

}  // namespace
