/*
 * Checks the state of a POSITION after construction and after clear_pos, what a copy shares with
 * its source, and which fields count as a hazard. One helper moves fields off their defaults and
 * another asserts the defaults, so the same expectations serve a new cell and a cleared one. The
 * link zone fields are asserted in each test instead, because construction leaves them 0 while
 * clearing sets them to -1.
 */
#include "model/position.h"

#include <gtest/gtest.h>

#include "model/actor.h"
#include "model/item.h"

namespace {

// Every field clear_pos restores, except the three link zone fields and x, y.
void expect_cleared_fields(const POSITION& p) {
  EXPECT_EQ(p.land, land_unset);
  EXPECT_EQ(p.level, 1);
  EXPECT_FALSE(p.liquid);
  EXPECT_EQ(p.name, "DEFAULT");
  EXPECT_EQ(p.walk_cost, 1.0f);
  EXPECT_EQ(p.sight_factor, 1.0f);
  EXPECT_EQ(p.damage, 0.0f);
  EXPECT_EQ(p.fire_damage, 0.0f);
  EXPECT_EQ(p.cold_damage, 0.0f);
  EXPECT_EQ(p.poison_damage, 0.0f);
  EXPECT_EQ(p.electrical_damage, 0.0f);
  EXPECT_EQ(p.model, model_ground);
  EXPECT_EQ(p.color, 0xffff);
  EXPECT_EQ(p.link_x, -1);
  EXPECT_EQ(p.link_y, -1);
  EXPECT_EQ(p.function, function_none);
  for (const THING& t : p.things) EXPECT_FALSE(t.f_exists());
  EXPECT_EQ(p.stock, nullptr);
  EXPECT_EQ(p.stock_kind, 0);
  EXPECT_EQ(p.key_id, no_lock);
  EXPECT_EQ(p.destroy_type, destroy_none);
}

// A cell with every field away from its default.
void scribble(POSITION& p, POSITION* other) {
  // Each value must differ from what expect_cleared_fields wants, or a field that clear_pos
  // skipped would still pass. The things slots are left alone here.
  p.land = land_link;
  p.level = 9;
  p.liquid = true;
  p.name = "Teleporter";
  p.walk_cost = 0.5f;
  p.sight_factor = 0.3f;
  p.damage = 1.0f;
  p.fire_damage = 2.0f;
  p.cold_damage = 3.0f;
  p.poison_damage = 4.0f;
  p.electrical_damage = 5.0f;
  p.model = 7;
  p.color = 0x1111;
  p.link_zone_x = 50001;
  p.link_zone_y = 50002;
  p.link_zone_z = 50000;
  p.link_x = 10;
  p.link_y = 20;
  p.function = function_terminal;
  p.stock = other;
  p.stock_kind = 3;
  p.key_id = 17;
  p.destroy_type = destroy_minable;
}

}  // namespace

TEST(Position, ConstructedWithTheDefaults) {
  POSITION p;
  expect_cleared_fields(p);
  EXPECT_EQ(p.link_zone_x, 0);
  EXPECT_EQ(p.link_zone_y, 0);
  EXPECT_EQ(p.link_zone_z, 0);
}

TEST(Position, ClearingKeepsPlaceAndSetsLinkZonesToMinusOne) {
  POSITION other;
  POSITION p;
  p.x = 33;
  p.y = 44;
  scribble(p, &other);
  p.clear_pos();
  expect_cleared_fields(p);
  EXPECT_EQ(p.link_zone_x, -1);
  EXPECT_EQ(p.link_zone_y, -1);
  EXPECT_EQ(p.link_zone_z, -1);
  EXPECT_EQ(p.x, 33);
  EXPECT_EQ(p.y, 44);
}

TEST(Position, ClearingReleasesTheActorAndOnlyDropsTheItems) {
  POSITION p;
  p.things[slot_actor].set_actor(new ACTOR);  // released by clear_pos (the leak check sees it)
  ITEM* lying = new ITEM;
  p.things[first_ground_slot].set_item(lying);
  p.clear_pos();
  EXPECT_EQ(p.things[first_ground_slot].item, nullptr);
  // Dropped, not released: the item is still whole and its own.
  lying->name = "STILL HERE";
  EXPECT_EQ(lying->name, "STILL HERE");
  // The test still owns the item after clear_pos, so it has to delete it.
  delete lying;
}

TEST(Position, ACopyNamesTheSameOccupants) {
  POSITION p;
  ACTOR actor;
  ITEM item;
  POSITION stock;
  p.x = 5;
  p.y = 6;
  p.things[slot_actor].set_actor(&actor);
  p.things[first_ground_slot].set_item(&item);
  p.stock = &stock;
  // The copy is shallow: it holds the same pointers. The occupants live on the stack, so the test
  // also relies on neither cell's destructor releasing them.
  POSITION copy = p;
  EXPECT_EQ(copy.x, 5);
  EXPECT_EQ(copy.y, 6);
  EXPECT_EQ(copy.things[slot_actor].actor, &actor);
  EXPECT_EQ(copy.things[first_ground_slot].item, &item);
  EXPECT_EQ(copy.stock, &stock);
}

TEST(Position, AnyOfTheFiveHazardsMakesAHazard) {
  float POSITION::*const hazards[] = {&POSITION::damage, &POSITION::fire_damage, &POSITION::cold_damage,
                                      &POSITION::poison_damage, &POSITION::electrical_damage};
  EXPECT_FALSE(POSITION().has_hazard());
  // A fresh cell for each member pointer leaves exactly one hazard above 0, so no field can pass
  // on the strength of another.
  for (float POSITION::*h : hazards) {
    POSITION p;
    p.*h = 0.5f;
    EXPECT_TRUE(p.has_hazard());
  }
}
