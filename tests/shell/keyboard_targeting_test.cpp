// Keyboard targeting ends trading, as a mouse selection does: a ware being
// browsed must not stay buyable once the target has moved elsewhere.
#include <allegro.h>

#include "shell/game.h"
#include "shell/playfield.h"
#include "statusbar/status.h"
#include "support/status_fixtures.h"

namespace {

class KeyboardTargeting : public StatusBarTest {
 protected:
  void SetUp() override {
    StatusBarTest::SetUp();
    ware = put_ground_item(zone.get(), 70, 5, "WARE");
    ware->value = 1.0f;
    hero->target.set_item(ware);
    player_trading = true;
    stack_object = 2;
    hero->credits = 1000.0f;
  }
  // One pass of the main loop's targeting step with this key down (or none).
  void targeting_pass(int k = -1) {
    if (k >= 0) key[k] = 1;
    handle_targeting_and_help();
    if (k >= 0) key[k] = 0;
  }
  ITEM* ware = nullptr;
};

TEST_F(KeyboardTargeting, EnterEndsTrading) {
  targeting_pass(KEY_ENTER);
  EXPECT_EQ(hero->target.actor, hero);
  EXPECT_FALSE(player_trading);
  EXPECT_EQ(stack_object, 1);
}

TEST_F(KeyboardTargeting, ANearestItemRequestEndsTradingWhenItIsAnswered) {
  ITEM* lying = put_ground_item(zone.get(), 60, 30, "FAR AWAY");
  targeting_pass(KEY_Y);
  EXPECT_TRUE(player_trading) << "the request alone changes no target";
  set_target_to.set_item(lying);  // the scan's answer
  targeting_pass();
  EXPECT_EQ(hero->target.item, lying);
  EXPECT_FALSE(player_trading);
  // P(U)rchase no longer buys the item now targeted.
  frame({KEY_U});
  EXPECT_EQ(hero->inventory[0], nullptr);
  EXPECT_FLOAT_EQ(hero->credits, 1000.0f);
}

TEST_F(KeyboardTargeting, ARequestWithoutAnswerEndsTradingToo) {
  for (int k : {KEY_J, KEY_K, KEY_W}) {
    player_trading = true;
    targeting_pass(k);
    targeting_pass();
    EXPECT_FALSE(hero->target.f_exists());
    EXPECT_FALSE(player_trading) << k;
    targeting_pass();  // releases the latch
  }
}

}  // namespace
