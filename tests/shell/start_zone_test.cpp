// Start-up's stand-in for the title screen: the player enters the start zone
// through the zone switch, as a new character does.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "model/actor.h"
#include "model/messages.h"
#include "model/world.h"
#include "model/zone.h"
#include "shell/game.h"
#include "support/headless.h"
#include "support/playfield_fixtures.h"
#include "worldgen/zone_switch.h"

namespace {

class StartZone : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    reset_playfield_state();
    mkdir("gamedata", 0755);  // where the switch saves
    player = new ACTOR;
  }
  void TearDown() override {
    // A zone never releases the player: the zone goes first, then he does.
    if (player) delete player->zone;
    delete player;
    player = nullptr;
    HeadlessTest::TearDown();
  }
};

TEST_F(StartZone, ANewPlayerEntersTheStartZoneWithoutSavingAndStandsInItsMiddle) {
  const int requests = zone_requests;
  player->age_ticks = 1234;
  enter_start_zone();
  ASSERT_NE(player->zone, nullptr);
  EXPECT_EQ(zone_requests, requests + 1);
  EXPECT_EQ(last_zone_request.x, 50000);
  EXPECT_EQ(last_zone_request.y, 50000);
  EXPECT_EQ(last_zone_request.z, 50000);
  EXPECT_TRUE(last_zone_request.no_save);
  EXPECT_FALSE(last_zone_request.add_time);
  EXPECT_EQ(player->age_ticks, 1234);
  EXPECT_EQ(player->level, 1);
  EXPECT_EQ(player->zone->zone_x, 50000);
  EXPECT_EQ(player->zone->zone_y, 50000);
  EXPECT_EQ(player->zone->zone_z, 50000);
  EXPECT_EQ(player->zone->redraw, 2);
  EXPECT_EQ(player->x, 40);
  EXPECT_EQ(player->y, 25);
  EXPECT_EQ(player->zone->pos[40][25].things[0].actor, player);
  EXPECT_FALSE(last_message.empty());  // the zone's rating was announced
}

}  // namespace
