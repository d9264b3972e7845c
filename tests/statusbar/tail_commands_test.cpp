// The commands of the status bar's tail, which answer in every mode: doors,
// travel links, getting and buying ground items.
#include <allegro.h>

#include "media/input.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/level_curve.h"
#include "model/messages.h"
#include "shell/present.h"
#include "statusbar/command_rules.h"
#include "statusbar/locator_quest.h"
#include "statusbar/status.h"
#include "support/status_fixtures.h"

namespace {

using TailCommands = StatusBarTest;

// ---- Doors -------------------------------------------------------------------

TEST_F(TailCommands, ABracketOpensAClosedDoorOncePerPress) {
  // The player stands at 40, 25, so this door is directly beside him and within reach.
  POSITION& door = put_door(zone.get(), 41, 25, land_closed_door);
  hero->target.set_position(&door);
  frame();
  EXPECT_TRUE(shows(1530, 454, font2871, C_Dark_Green, "([)Open"));
  frame({KEY_OPENBRACE});
  EXPECT_EQ(door.land, land_open_door);
  EXPECT_TRUE(downkey[latch_open]);
  EXPECT_EQ(mouse_dbt, NO_DOUBLE_CLICK);

  wipe_status_area();
  frame({KEY_CLOSEBRACE});
  EXPECT_EQ(door.land, land_closed_door);
  EXPECT_TRUE(downkey[latch_close]);
  // Open was not offered while the door stood open, so the frame with only ] down could not
  // release its latch. Here the door is closed and Open is offered again, but [ is down with the
  // latch still set, and nothing happens. The empty frame after this one releases it.
  frame({KEY_CLOSEBRACE, KEY_OPENBRACE});
  EXPECT_EQ(door.land, land_closed_door) << "[ is still latched from the first press";
  frame();
  EXPECT_FALSE(downkey[latch_open]);
  frame({KEY_OPENBRACE});
  EXPECT_EQ(door.land, land_open_door);
  wipe_status_area();
  frame();
  EXPECT_TRUE(shows(1530, 454, font2871, C_Dark_Green, "(])Close"));
}

TEST_F(TailCommands, ADiagonalDoorIsOutOfReachAndTheDoubleClickIsTaken) {
  POSITION& door = put_door(zone.get(), 41, 26, land_closed_door);
  hero->target.set_position(&door);
  // A pending double click. The refusal has to use it up as a success does, or the same click
  // would still be there for later frames.
  mouse_dbt = 12;
  double_click_frame();
  EXPECT_EQ(door.land, land_closed_door);
  EXPECT_TRUE(posted("YOU ARE TOO FAR AWAY"));
  EXPECT_EQ(colour_of("YOU ARE TOO FAR AWAY"), 0xffff);
  EXPECT_EQ(mouse_dbt, NO_DOUBLE_CLICK);
}

// The door at 40, 24 is within reach, so the mode alone explains why the key is ignored. The
// double click then closes the same door without leaving mode 2.
TEST_F(TailCommands, OutsideTheTargetPanelOnlyADoubleClickWorksADoor) {
  POSITION& door = put_door(zone.get(), 40, 24, land_open_door);
  hero->target.set_position(&door);
  display_mode = 2;
  frame({KEY_CLOSEBRACE});
  EXPECT_EQ(door.land, land_open_door);
  EXPECT_TRUE(blank(1530, 454, 64, 8)) << "no label outside the Target panel";
  double_click_frame();
  EXPECT_EQ(door.land, land_closed_door);
}

TEST_F(TailCommands, ABlockedDoorSaysSo) {
  POSITION& door = put_door(zone.get(), 41, 25, land_open_door);
  // Any reachable open door would close here; the item lying in its cell is the only thing that
  // prevents it.
  put_ground_item(zone.get(), 41, 25);
  hero->target.set_position(&door);
  frame({KEY_CLOSEBRACE});
  EXPECT_EQ(door.land, land_open_door);
  EXPECT_TRUE(posted("THE DOOR IS BLOCKED"));
}

TEST_F(TailCommands, ALatchLeftSetStaysUntilItsCommandIsOfferedWithTheKeyUp) {
  POSITION& first = put_door(zone.get(), 41, 25, land_closed_door);
  POSITION& second = put_door(zone.get(), 39, 25, land_closed_door);
  hero->target.set_position(&first);
  frame({KEY_OPENBRACE});
  EXPECT_EQ(first.land, land_open_door);
  // The target changes to a plain cell: nobody offers Open, the latch stays.
  hero->target.set_position(&zone->pos[30][30]);
  frame();
  EXPECT_TRUE(downkey[latch_open]);
  hero->target.set_position(&second);
  frame({KEY_OPENBRACE});
  EXPECT_EQ(second.land, land_closed_door) << "the key has not been released where Open is offered";
  // Open is offered for the second door and the key is up, the two conditions for releasing the
  // latch. Only then does the next press count as a new one.
  frame();
  frame({KEY_OPENBRACE});
  EXPECT_EQ(second.land, land_open_door);
}

// ---- Travel links --------------------------------------------------------------

POSITION& put_link(ZONE* zone, int x, int y) {
  POSITION& cell = zone->pos[x][y];
  cell.land = land_link;
  cell.name = "Waypoint";
  cell.link_zone_x = 123;
  cell.link_zone_y = 456;
  cell.link_zone_z = 50000;
  cell.link_x = 7;
  cell.link_y = 8;
  return cell;
}

TEST_F(TailCommands, DShowsALinksDestinationInAnyMode) {
  POSITION& link = put_link(zone.get(), 41, 25);
  hero->target.set_position(&link);
  frame();
  EXPECT_TRUE(shows(1530, 454, font2871, C_Dark_Green, "E(N)ter"));
  EXPECT_TRUE(shows(1530, 462, font2871, C_Dark_Green, "(D)estination"));

  // The labels were checked in the Target panel; the key is now tried in another mode. Unlike N
  // and the door keys, D answers there too.
  display_mode = 1;
  frame({KEY_D});
  EXPECT_TRUE(posted("DESTINATION IN LOCATOR"));
  EXPECT_EQ(locator_string, "Teleport Destination");
  EXPECT_EQ(locator_zone_x, 123);
  EXPECT_EQ(locator_zone_y, 456);
  EXPECT_EQ(locator_zone_z, 50000);
  EXPECT_EQ(locator_x, 7);
  EXPECT_EQ(locator_y, 8);
  // Entering a link sets this same latch, as NOutsideTheTargetPanelDoesNothing shows, so D and
  // entering share one press state.
  EXPECT_TRUE(downkey[latch_teleporter]);
}

TEST_F(TailCommands, NOutsideTheTargetPanelDoesNothing) {
  POSITION& link = put_link(zone.get(), 45, 25);  // out of reach: entering would only refuse
  hero->target.set_position(&link);
  display_mode = 1;
  // An ignored key has to leave no trace: no message and no latch. The double click that follows
  // does try to enter, and the refusal shows that it got that far.
  frame({KEY_N});
  EXPECT_TRUE(shown_messages().empty());
  EXPECT_FALSE(downkey[latch_teleporter]);
  double_click_frame();
  EXPECT_TRUE(posted("YOU ARE TOO FAR AWAY"));
  EXPECT_TRUE(downkey[latch_teleporter]);
}

TEST_F(TailCommands, ADestinationOutOfReachIsRefused) {
  // Diagonal to the player, which is out of reach for a link as it is for a door. The locator
  // keeps its starting values, so a refusal must come before any of them is written.
  POSITION& link = put_link(zone.get(), 41, 24);
  hero->target.set_position(&link);
  frame({KEY_D});
  EXPECT_TRUE(posted("YOU ARE TOO FAR AWAY"));
  EXPECT_EQ(locator_string, "N/A");
  EXPECT_EQ(locator_zone_x, 50000);
  // Emptied so that the next check sees only what the second frame posts while D is still held.
  clear_messages();
  frame({KEY_D});
  EXPECT_TRUE(shown_messages().empty()) << "once per press";
}

// ---- Getting ground items --------------------------------------------------------

TEST_F(TailCommands, GettingTheOnlyItemLeavesNoTarget) {
  ITEM* item = put_ground_item(zone.get(), 41, 25, "ROCK");
  hero->target.set_item(item);
  // Set to a pending click, so that the last check proves a get by key uses it up too.
  mouse_dbt = 5;
  frame({KEY_G});
  EXPECT_EQ(hero->inventory[0], item);
  EXPECT_FALSE(hero->target.f_exists());
  EXPECT_TRUE(posted("YOU PICKED UP THE ITEM"));
  EXPECT_EQ(last_sample_call.sample, snd_pickup);
  EXPECT_EQ(last_sample_call.volume, 75);
  EXPECT_EQ(mouse_dbt, NO_DOUBLE_CLICK);
}

TEST_F(TailCommands, GettingTheThirdOfThreeMakesTheSecondTheTarget) {
  put_ground_item(zone.get(), 40, 25, "ONE");
  ITEM* two = put_ground_item(zone.get(), 40, 25, "TWO");
  ITEM* three = put_ground_item(zone.get(), 40, 25, "THREE");
  hero->target.set_item(three);
  // Stack positions count from 1, so 3 means the item put down last. Taking it leaves two, the
  // position drops to 2 and the target has to follow to that item.
  stack_object = 3;
  display_mode = 2;
  double_click_frame();  // a double click gets in any mode
  EXPECT_EQ(hero->inventory[0], three);
  EXPECT_EQ(stack_object, 2);
  EXPECT_EQ(hero->target.item, two);
}

TEST_F(TailCommands, GetRefusals) {
  ITEM* far = put_ground_item(zone.get(), 42, 25, "FAR");
  hero->target.set_item(far);
  frame({KEY_G});
  EXPECT_TRUE(posted("YOU ARE TOO FAR AWAY"));
  EXPECT_EQ(hero->inventory[0], nullptr);

  ITEM* near = put_ground_item(zone.get(), 40, 26, "NEAR");
  // Fills slots 0 to 17. A get needs a free one among them, and the refusal must leave both the
  // item in its cell and the target as they were.
  for (int s = 0; s < 18; s++) give_item(hero, s, false);
  hero->target.set_item(near);
  // Releases G after the first refusal. Without this frame the next press would count as held and
  // post nothing.
  frame();
  frame({KEY_G});
  EXPECT_TRUE(posted("YOUR INVENTORY IS FULL"));
  EXPECT_EQ(zone->pos[40][26].things[1].item, near);
  EXPECT_EQ(hero->target.item, near);

  // G outside the Target panel does nothing.
  display_mode = 3;
  clear_messages();
  frame();
  frame({KEY_G});
  EXPECT_TRUE(shown_messages().empty());
}

// The item is looked up by its stack position, not through the target pointer. Position 4 in a
// cell with one item finds nothing, so the message, the sound and the change of target must all
// depend on the get having succeeded.
TEST_F(TailCommands, AGetThatFindsNothingPostsNothing) {
  ITEM* item = put_ground_item(zone.get(), 41, 25, "ROCK");
  hero->target.set_item(item);
  stack_object = 4;  // the stack shown has moved past the last item
  frame({KEY_G});
  EXPECT_TRUE(shown_messages().empty());
  EXPECT_EQ(sample_calls, 0);
  EXPECT_EQ(hero->inventory[0], nullptr);
  EXPECT_EQ(hero->target.item, item);
  EXPECT_EQ(stack_object, 4);
}

TEST_F(TailCommands, NoGetWhileTrading) {
  ITEM* ware = put_ground_item(zone.get(), 41, 25, "WARE");
  hero->target.set_item(ware);
  player_trading = true;
  frame({KEY_G});
  EXPECT_EQ(hero->inventory[0], nullptr);
  // The latch stays clear because Get is not offered at all during a trade, rather than being
  // offered and refused.
  EXPECT_FALSE(downkey[latch_get]);
}

// ---- Buying ------------------------------------------------------------------------

class Purchase : public StatusBarTest {
 protected:
  // Two wares on a stock cell out of reach (the browsing checked the reach).
  void SetUp() override {
    // The base class has to run first, since the lines below use its zone and hero.
    StatusBarTest::SetUp();
    first = put_ground_item(zone.get(), 60, 10, "FIRST");
    second = put_ground_item(zone.get(), 60, 10, "SECOND");
    first->value = 2.0f;
    second->value = 3.0f;
    // Asked from the pricing function instead of written as a number, so these cases hold when the
    // price rules change. It is the price of the second ware, the one in view.
    price = value_item(second, false);
    hero->target.set_item(second);
    // Has to agree with the target: the second ware put down is position 2.
    stack_object = 2;
    player_trading = true;
    hero->credits = 100.0f;
  }
  ITEM* first = nullptr;
  ITEM* second = nullptr;
  float price = 0;
};

TEST_F(Purchase, BuysTheWareInViewOncePerPress) {
  frame({KEY_U});
  EXPECT_EQ(hero->inventory[0], second);
  EXPECT_FLOAT_EQ(hero->credits, 100.0f - price);
  EXPECT_FLOAT_EQ(hero->credits_spent, price);
  EXPECT_EQ(hero->target.item, first);
  EXPECT_EQ(stack_object, 1);
  EXPECT_TRUE(player_trading);
  EXPECT_TRUE(posted("YOU PURCHASED THE ITEM"));
  EXPECT_EQ(last_sample_call.sample, snd_pickup);
  // U has not been released since the purchase, and the first ware is now in view and affordable.
  // Only the latch keeps it from being bought as well.
  frame({KEY_U});
  EXPECT_EQ(hero->inventory[1], nullptr) << "U held buys once";
}

TEST_F(Purchase, TheLastWareEndsTrading) {
  frame({KEY_U});
  // Lets U go, so that the second press buys the remaining ware. With the cell then empty there is
  // no next target, and trading ends with it.
  frame();
  frame({KEY_U});
  EXPECT_EQ(hero->inventory[1], first);
  EXPECT_FALSE(hero->target.f_exists());
  EXPECT_FALSE(player_trading);
}

TEST_F(Purchase, Refusals) {
  // Half a credit short, so the refusal can only come from the price.
  hero->credits = price - 0.5f;
  frame({KEY_U});
  EXPECT_TRUE(posted("NOT ENOUGH CREDITS"));
  EXPECT_EQ(hero->inventory[0], nullptr);

  hero->credits = 100.0f;
  // Each refusal is followed by a frame without keys. Otherwise the latch would block the next
  // attempt and hide the rule it is meant to reach.
  frame();
  frame({KEY_U, KEY_D});
  EXPECT_EQ(hero->inventory[0], nullptr) << "U with D held is not a purchase";

  // Filled only now, because the two checks above rely on slot 0 being empty. The credits are
  // ample here, so the full inventory is what stops the purchase, and nothing may be charged.
  for (int s = 0; s < 18; s++) give_item(hero, s, false);
  frame();
  frame({KEY_U});
  EXPECT_TRUE(posted("YOUR INVENTORY IS FULL"));
  EXPECT_FLOAT_EQ(hero->credits, 100.0f);
}

TEST_F(Purchase, APurchaseThatFindsNothingTakesNoCredits) {
  // Past the end of the two wares. Credits may only be taken once a ware has really been moved, so
  // neither the balance nor the amount spent changes, and the trade goes on.
  stack_object = 5;
  frame({KEY_U});
  EXPECT_FLOAT_EQ(hero->credits, 100.0f);
  EXPECT_FLOAT_EQ(hero->credits_spent, 0.0f);
  EXPECT_TRUE(shown_messages().empty());
  EXPECT_EQ(sample_calls, 0);
  EXPECT_TRUE(player_trading);
}

}  // namespace
