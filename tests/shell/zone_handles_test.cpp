// Emptying every handle into the player's zone before it is reset or
// released, and keyboard targeting across a reset of the player's zone.
#include <allegro.h>
#include <cstring>

#include "model/actor.h"
#include "model/item.h"
#include "model/upcalls.h"
#include "model/zone.h"
#include "media/input.h"
#include "shell/game.h"
#include "shell/playfield.h"
#include "statusbar/status.h"
#include "support/playfield_fixtures.h"

namespace {

class ZoneHandles : public PlayfieldTest {
 protected:
  void SetUp() override {
    PlayfieldTest::SetUp();
    memset(const_cast<char*>(key), 0, KEY_MAX);
    for (bool& d : downkey) d = false;
    stack_object = 1;
    player_trading = false;
  }
  void TearDown() override {
    memset(const_cast<char*>(key), 0, KEY_MAX);
    for (bool& d : downkey) d = false;
    stack_object = 1;
    player_trading = false;
    PlayfieldTest::TearDown();
  }
  // What the zone switch does to the live zone: it resets it in place and
  // the caller puts the player back on a cell of what is now the new zone.
  void switch_zone() {
    zone->reset();
    zone->pos[hero->x][hero->y].things[slot_actor].set_actor(hero);
  }
};

TEST_F(ZoneHandles, EveryHandleIntoTheZoneIsEmptied) {
  ACTOR* npc = put_actor(zone.get(), 42, 25);
  ITEM* item = put_ground_item(zone.get(), 41, 25);
  hero->target.set_item(item);
  targetting_what = target_enemy;
  set_target_to.set_actor(npc);
  stack_object = 3;
  player_trading = true;
  forget_zone_handles();
  EXPECT_FALSE(hero->target.f_exists());
  EXPECT_EQ(targetting_what, target_none);
  EXPECT_FALSE(set_target_to.f_exists());
  EXPECT_EQ(stack_object, 1);
  EXPECT_FALSE(player_trading);
}

TEST_F(ZoneHandles, APlayerTargetingHimselfKeepsHisTarget) {
  hero->target.set_actor(hero);
  forget_zone_handles();
  EXPECT_EQ(hero->target.actor, hero);
}

TEST_F(ZoneHandles, ACellTargetIsEmptiedToo) {
  hero->target.set_position(&zone->pos[10][10]);
  switch_zone();
  EXPECT_FALSE(hero->target.f_exists());
}

// J, K or Y pressed, the next scan answers the request with a candidate of
// the old zone, and in that same pass the zone is reset (the player walks
// over its edge) before the loop applies the answer. The answer must not
// reach the player's target: the next scan would read a released actor.
TEST_F(ZoneHandles, KeyboardTargetingAnsweredInThePassTheZoneIsReset) {
  struct Case {
    const char* name;
    int key;
  };
  const Case cases[] = {{"J hostile", KEY_J}, {"K other person", KEY_K}, {"Y item", KEY_Y}};
  unsigned int frame = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ACTOR* foe = put_actor(zone.get(), 42, 25);
    foe->attacking = true;
    foe->target.set_actor(hero);
    put_actor(zone.get(), 40, 23);  // calm
    put_ground_item(zone.get(), 41, 26);
    hero->target.set_actor(hero);

    key[c.key] = 1;
    pass(frame++);
    handle_targeting_and_help();  // posts the request
    key[c.key] = 0;
    pass(frame++);                // the scan answers it
    ASSERT_TRUE(set_target_to.f_exists());
    switch_zone();
    handle_targeting_and_help();  // the loop applies the answer
    ASSERT_EQ(hero->target.actor, hero);
    ASSERT_EQ(hero->target.item, nullptr);
    pass(frame++);                // under the sanitizer: no read of a released actor
    handle_targeting_and_help();  // the key is up: the latch clears
    EXPECT_EQ(targetting_what, target_none);
  }
}

}  // namespace
