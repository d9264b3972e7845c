// The main loop's own keys: walking and autorun, quick ETUs, keyboard
// targeting, slow motion, death and respawn.
#include <sys/stat.h>
#include <allegro.h>
#include <cstring>
#include <utility>
#include <vector>

#include "model/actor.h"
#include "model/item.h"
#include "model/messages.h"
#include "model/zone.h"
#include "model/movement.h"
#include "model/world.h"
#include "shell/help.h"
#include "shell/game.h"
#include "media/input.h"
#include "shell/playfield.h"
#include "media/resources.h"
#include "statusbar/locator_quest.h"
#include "statusbar/status.h"
#include "worldgen/zone_switch.h"
#include "support/headless.h"
#include "support/playfield_fixtures.h"

namespace {

// The steps the player took, one per pass that moved him.
std::vector<std::pair<int, int>> walks;
int helps = 0;

void record_help() { ++helps; }

class MainLoopKeys : public HeadlessTest {
 protected:
  ZONE* zone = nullptr;

  void SetUp() override {
    HeadlessTest::SetUp();
    mkdir("gamedata", 0755);  // where the respawn's zone switch saves
    memset(const_cast<char*>(key), 0, KEY_MAX);
    zone = new ZONE();
    zone->zone_x = zone->zone_y = zone->zone_z = 50000;
    player = new ACTOR();
    player->zone = zone;
    player->x = 40;
    player->y = 25;
    zone->pos[40][25].things[0].set_actor(player);

    reset_playfield_state();  // messages, targeting, slow motion, rule hooks
    autorun_mode = 0;
    autorun_tap = false;
    for (int& t : autorun_timer) t = 0;
    for (int& q : quick_etu) q = no_shortcut;
    for (bool& d : downkey) d = false;

    walks.clear();
    helps = 0;
    help_hook = record_help;
    if (!buffer) {
      ASSERT_TRUE(create_back_buffer());
    }
  }

  void TearDown() override {
    memset(const_cast<char*>(key), 0, KEY_MAX);
    reset_playfield_state();
    help_hook = nullptr;
    delete zone;  // lets the player go: his one owner is `player`
    delete player;
    player = nullptr;
    HeadlessTest::TearDown();
  }

  // One pass of walking with exactly these arrows down, the step always due
  // (the tick that raises the timer does not run here).
  void walk_pass(std::initializer_list<int> arrows) {
    for (int k : {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT}) key[k] = 0;
    for (int k : arrows) key[k] = 1;
    player->walk_timer = 1000;
    int x = player->x, y = player->y;
    handle_walking();
    if (player->walk_timer == 0) walks.push_back({player->x - x, player->y - y});
  }

  // The rows of the ring that hold `text`, with their colours.
  std::vector<int> colours_of(const std::string& text) {
    std::vector<int> c;
    for (const MESSAGE& m : msg)
      if (m.text == text && m.timer > 0) c.push_back(m.color);
    return c;
  }
};

const std::pair<int, int> up{0, -1}, left{-1, 0};

TEST_F(MainLoopKeys, DoubleTapRunsAndAnotherArrowStopsTheRunButStillSteps) {
  walk_pass({KEY_UP});
  EXPECT_EQ(autorun_mode, 0);
  EXPECT_EQ(autorun_timer[0], 30);
  for (int i = 0; i < 3; ++i) walk_pass({KEY_UP});  // held: steps, no run
  walk_pass({});
  walk_pass({KEY_UP});  // second press within 30 frames
  EXPECT_EQ(autorun_mode, 1);
  walk_pass({});
  walk_pass({});
  EXPECT_EQ(autorun_mode, 1);
  walks.clear();
  walk_pass({KEY_LEFT});  // pressing an arrow stops the run ...
  EXPECT_EQ(autorun_mode, 0);
  ASSERT_EQ(walks.size(), 1u);
  EXPECT_EQ(walks[0], up);  // ... and this pass still steps the run's way
  walk_pass({KEY_LEFT});    // then left counts as a first press
  EXPECT_EQ(walks.back(), left);
  EXPECT_EQ(autorun_mode, 0);
  EXPECT_EQ(autorun_timer[2], 30);
}

TEST_F(MainLoopKeys, HoldingAnArrowStepsEveryPassAndNeverRuns) {
  for (int i = 0; i < 20; ++i) walk_pass({KEY_UP});  // within the zone
  EXPECT_EQ(walks.size(), 20u);
  EXPECT_EQ(autorun_mode, 0);
  for (int i = 0; i < 31; ++i) walk_pass({});
  walk_pass({KEY_UP});  // more than 30 frames later: a new first press
  EXPECT_EQ(autorun_mode, 0);
  EXPECT_EQ(autorun_timer[0], 30);
  EXPECT_EQ(walks.size(), 21u);
}

TEST_F(MainLoopKeys, ABlockedStepEndsTheRunButSetsTheDirection) {
  autorun_mode = 4;
  zone->pos[41][25].land = land_solid;
  walk_pass({});
  EXPECT_EQ(autorun_mode, 0);
  EXPECT_EQ(player->dir_x, 1);
  EXPECT_EQ(player->dir_y, 0);
  EXPECT_EQ(player->x, 40);
  walk_pass({});
  EXPECT_EQ(player->dir_x, 0);
  EXPECT_TRUE(walks.empty());
}

TEST_F(MainLoopKeys, AnArrowWaitsForTheWalkingDelay) {
  key[KEY_RIGHT] = 1;
  player->walk_timer = 19;  // the delay is 20
  handle_walking();
  EXPECT_EQ(player->x, 40);
  player->walk_timer = 20;
  handle_walking();
  EXPECT_EQ(player->x, 41);
  EXPECT_FLOAT_EQ(player->walk_timer, 0);
}

TEST_F(MainLoopKeys, HidingStrengthFollowsSneakingWhenWalkingAndHidingWhenStill) {
  player->visibility = 9;
  player->sneaking = 3.7f;
  player->hiding = 0.2f;
  walk_pass({KEY_DOWN});
  EXPECT_EQ(player->visibility, 3);
  walk_pass({});
  EXPECT_EQ(player->visibility, 1);  // never below 1 while hiding
  player->visibility = 0;
  walk_pass({KEY_DOWN});
  EXPECT_EQ(player->visibility, 0);  // not hiding stays so
}

TEST_F(MainLoopKeys, UnboundQuickEtuComplainsOncePerPress) {
  key[KEY_F2] = 1;
  for (int i = 0; i < 5; ++i) handle_quick_etus();
  EXPECT_EQ(colours_of("ETU SHORTCUT NOT ASSIGNED"), std::vector<int>{0xffff});
  key[KEY_F2] = 0;
  handle_quick_etus();
  key[KEY_F2] = 1;
  handle_quick_etus();  // a second press renews the line, flipping it to grey
  EXPECT_EQ(colours_of("ETU SHORTCUT NOT ASSIGNED"), std::vector<int>{C_Grey});
}

TEST_F(MainLoopKeys, ShiftWithAFunctionKeyDoesNothingHere) {
  key[KEY_LSHIFT] = 1;
  key[KEY_F2] = 1;
  handle_quick_etus();
  EXPECT_TRUE(colours_of("ETU SHORTCUT NOT ASSIGNED").empty());
  EXPECT_FALSE(downkey[33]);
}

TEST_F(MainLoopKeys, QuickEtuUsesABoundEtuAndUnbindsAnythingElse) {
  ITEM* etu = new ITEM();
  etu->effect = new ITEM();
  etu->is_etu = 1;
  etu->charges = 5;
  player->inventory[3] = etu;
  player->target.set_actor(player);  // on himself: a skill of 5 never fails a level 1 unit
  player->inventory[4] = new ITEM();  // not an ETU
  quick_etu[0] = 3;   // F2
  quick_etu[10] = 4;  // F12
  quick_etu[5] = 7;   // F7: an empty slot

  key[KEY_F2] = 1;
  handle_quick_etus();
  handle_quick_etus();  // held: once per press
  EXPECT_FLOAT_EQ(etu->charges, 4);
  EXPECT_NE(player->inventory[inv_effects], nullptr);
  EXPECT_FALSE(colours_of("TRANSEFFECT APPLIED").empty());
  key[KEY_F2] = 0;
  handle_quick_etus();

  for (int k : {KEY_F12, KEY_F7}) {
    key[k] = 1;
    handle_quick_etus();
    key[k] = 0;
    handle_quick_etus();
  }
  EXPECT_EQ(quick_etu[10], no_shortcut);
  EXPECT_EQ(quick_etu[5], no_shortcut);
  EXPECT_EQ(quick_etu[0], 3);
  EXPECT_FLOAT_EQ(etu->charges, 4);
  EXPECT_FALSE(colours_of("ETU SHORTCUT NOT ASSIGNED").empty());
}

TEST_F(MainLoopKeys, KeyboardTargetingTakesTwoPassesAndDoesNotRepeat) {
  ACTOR* other = new ACTOR();
  zone->pos[42][25].things[0].set_actor(other);

  key[KEY_J] = 1;
  handle_targeting_and_help();
  EXPECT_EQ(targetting_what, 1);
  set_target_to.set_actor(other);  // what the next scan finds
  handle_targeting_and_help();
  EXPECT_EQ(player->target.actor, other);
  EXPECT_EQ(targetting_what, 0);
  handle_targeting_and_help();  // J still held: no new request
  EXPECT_EQ(targetting_what, 0);

  key[KEY_J] = 0;
  handle_targeting_and_help();
  EXPECT_FALSE(downkey[30]);
  key[KEY_J] = 1;
  handle_targeting_and_help();
  EXPECT_EQ(targetting_what, 1);
  EXPECT_FALSE(set_target_to.f_exists());
  handle_targeting_and_help();  // the scan found nobody: the target clears
  EXPECT_FALSE(player->target.f_exists());
}

TEST_F(MainLoopKeys, TargetingKeysInTheirOrder) {
  struct Case { int k; int what; };
  for (Case c : {Case{KEY_K, 2}, Case{KEY_W, 4}, Case{KEY_Y, 3}}) {
    memset(const_cast<char*>(key), 0, KEY_MAX);
    handle_targeting_and_help();  // keys up: latch clears
    stack_object = 5;
    key[c.k] = 1;
    handle_targeting_and_help();
    EXPECT_EQ(targetting_what, c.what) << c.k;
    EXPECT_EQ(stack_object, c.what == 3 ? 1 : 5);
    targetting_what = 0;
  }
  memset(const_cast<char*>(key), 0, KEY_MAX);
  handle_targeting_and_help();
  key[KEY_ENTER] = 1;
  key[KEY_J] = 1;  // ENTER comes first
  handle_targeting_and_help();
  EXPECT_EQ(player->target.actor, player);
  EXPECT_EQ(targetting_what, 0);
}

TEST_F(MainLoopKeys, F1OpensHelpOnlyWhenNoTargetingKeyIsDown) {
  key[KEY_F1] = 1;
  handle_targeting_and_help();
  EXPECT_EQ(helps, 1);
  key[KEY_K] = 1;
  handle_targeting_and_help();
  EXPECT_EQ(helps, 1);
}

TEST_F(MainLoopKeys, DeathRevivesWithFifteenPercentAndPointsTheLocatorAtTheCorpse) {
  struct Case { float stamina; float hp; };
  for (Case c : {Case{10.0f, 0.15f * 42.857f}, Case{1.0f, 1.0f}}) {
    player->stamina = c.stamina;
    player->goal_x = goal_dead;
    player->x = 12;
    player->y = 34;
    player->target.set_actor(player);
    autorun_mode = 2;
    zone->pos[40][25].things[0].set_nothing();
    zone->pos[12][34].things[0].set_actor(player);
    handle_death();
    EXPECT_NEAR(player->hp, c.hp, 1e-4);
    EXPECT_EQ(player->goal_x, 0);
    EXPECT_FALSE(player->target.f_exists());
    EXPECT_EQ(autorun_mode, 0);
    EXPECT_EQ(locator_string, "Corpse Location");
    EXPECT_EQ(locator_x, 12);
    EXPECT_EQ(locator_y, 34);
    EXPECT_EQ(locator_zone_z, 50000);
    // Sent to the middle of the respawn zone, which is reloaded with the
    // clock moved on.
    EXPECT_EQ(last_zone_request.x, 50000);
    EXPECT_EQ(last_zone_request.y, 50000);
    EXPECT_EQ(last_zone_request.z, 50000);
    EXPECT_TRUE(last_zone_request.add_time);
    EXPECT_FALSE(last_zone_request.no_save);
    EXPECT_EQ(player->x, 40);
    EXPECT_EQ(player->y, 25);
    EXPECT_EQ(zone->pos[40][25].things[0].actor, player);
    EXPECT_EQ(zone->pos[12][34].things[0].actor, nullptr);
  }
  EXPECT_EQ(zone_requests, 2);
  EXPECT_FALSE(colours_of("CORPSE SHOWN IN LOCATOR").empty());
  handle_death();  // alive: nothing happens
  EXPECT_EQ(zone_requests, 2);
}


TEST_F(MainLoopKeys, SlowMotionTogglesOncePerPressAndShowsItsState) {
  ASSERT_TRUE(datafile_loaded());
  clear_to_color(buffer, 0);
  key[KEY_Z] = 1;
  handle_slow_motion();
  handle_slow_motion();
  EXPECT_TRUE(slow_motion);
  bool green = false;
  for (int x = 838; x < 850; ++x)
    for (int y = 470; y < 478; ++y) green |= getpixel(buffer, x, y) == C_Green;
  EXPECT_TRUE(green);
  key[KEY_Z] = 0;
  handle_slow_motion();
  key[KEY_Z] = 1;
  handle_slow_motion();
  EXPECT_FALSE(slow_motion);
}

// A whole pass: the tick kills the player, the frame showing it is presented,
// and only then, in the same pass, he is revived and sent home.
TEST_F(MainLoopKeys, APlayerKilledInAPassIsRevivedAtItsEndAfterThePresentation) {
  ASSERT_TRUE(datafile_loaded());
  clear_to_color(screen, 0);
  clear_to_color(buffer, 0);
  zone->pos[40][25].things[0].set_nothing();
  player->x = 12;
  player->y = 34;
  zone->pos[12][34].things[0].set_actor(player);
  zone->redraw = 2;
  player->hp = 0;
  main_loop_pass();
  EXPECT_TRUE(colours_of("YOU HAVE BEEN KILLED") == std::vector<int>{C_Red});
  EXPECT_EQ(player->deaths, 1);
  // The presented frame (the mirror, which the screen shows from the next
  // presentation on) holds him where he died; the respawn came after it.
  bool frame_shows_player = false;
  for (int x = 8 * 12; x < 8 * 12 + 8; ++x)
    for (int y = 8 * 34; y < 8 * 34 + 8; ++y)
      frame_shows_player |= getpixel(buffer, MIRROR_X + x, y) != 0;
  EXPECT_TRUE(frame_shows_player);
  EXPECT_EQ(zone->redraw, 3) << "the teleport asks for full frames after the presentation";
  EXPECT_EQ(player->x, 40);
  EXPECT_EQ(player->y, 25);
  EXPECT_EQ(player->goal_x, 0);
  EXPECT_EQ(player->hp, 1.0f);  // 15 % of 4.2857, at least 1
  EXPECT_EQ(locator_string, "Corpse Location");
}

}  // namespace
