// Stat colours: a value against the actor's own value.
#include "media/resources.h"
#include "statusbar/item_panel.h"
#include "support/headless.h"

namespace {

TEST(StatColor, GreenAboveWhiteEqualRedBelowAndTheValuePassedOut) {
  float shown = -1;
  EXPECT_EQ(stat_color(10, 10, &shown), 0xffff);
  EXPECT_FLOAT_EQ(shown, 10);
  EXPECT_EQ(stat_color(10, 9.5f, &shown), C_Red);
  EXPECT_FLOAT_EQ(shown, 9.5f);
  EXPECT_EQ(stat_color(10, 10.25f, &shown), C_Green);
  EXPECT_FLOAT_EQ(shown, 10.25f);
  EXPECT_EQ(stat_color(0, 0, &shown), 0xffff) << "a floored skill at 0 is white";
}

}  // namespace
