// The frame count of a pass: read once by the main loop, the scan runs at it
// whatever the counter does meanwhile.
#include "media/platform.h"
#include "model/actor.h"
#include "shell/game.h"
#include "support/playfield_fixtures.h"

namespace {

using FrameCount = PlayfieldTest;

// In slow motion odd frames stand still. The counter has moved on to an odd
// value since the pass read it even (or the other way round): the scan
// follows the pass's value.
TEST_F(FrameCount, TheScanRunsAtThePassesCountNotTheCounters) {
  slow_motion = true;
  const struct {
    unsigned int counter, pass;
    int ages;
  } cases[] = {{5, 4, 1}, {4, 5, 0}};
  for (const auto& c : cases) {
    hero->age_ticks = 0;
    frame_counter = c.counter;
    zone->draw_zone(bmp, hero, c.pass);
    EXPECT_EQ(hero->age_ticks, c.ages) << "counter " << c.counter << ", pass " << c.pass;
  }
}

}  // namespace
