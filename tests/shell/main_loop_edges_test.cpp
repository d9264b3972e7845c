// Edges of the main loop's own rules: the count of active devices that play
// begins with, and the double-tap window of autorun at its last frame.
#include <allegro.h>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "media/input.h"
#include "media/resources.h"
#include "model/actor.h"
#include "model/item.h"
#include "model/world.h"
#include "shell/game.h"
#include "support/builders.h"
#include "support/headless.h"
#include "support/playfield_fixtures.h"

namespace {

class MainLoopEdges : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(datafile_loaded());
    if (!buffer) {
      ASSERT_TRUE(create_back_buffer());
    }
    reset_playfield_state();
    memset(const_cast<char*>(key), 0, KEY_MAX);
    for (bool& d : downkey) d = false;
    autorun_mode = 0;
    autorun_tap = false;
    for (int& t : autorun_timer) t = 0;
    player_devices_active = 0;
    zone = make_open_zone();
    player = new ACTOR();
    player->zone = zone.get();
    player->x = 40;
    player->y = 25;
    zone->pos[40][25].things[slot_actor].set_actor(player);
  }
  void TearDown() override {
    memset(const_cast<char*>(key), 0, KEY_MAX);
    zone.reset();  // lets the player go
    delete player;
    player = nullptr;
    game_playing = false;
    player_devices_active = 0;
    autorun_mode = 0;
    reset_playfield_state();
    HeadlessTest::TearDown();
  }
  void walk_pass(bool right_down) {
    key[KEY_RIGHT] = right_down ? 1 : 0;
    handle_walking();
  }
  std::unique_ptr<ZONE> zone;
};

// Once play has begun, a switch-out never ends the process itself, also not
// a second one that comes after the first has stopped the loop and before
// Quit saves: the save must still come.
TEST_F(MainLoopEdges, ASecondSwitchOutDuringPlayLeavesTheQuittingToQuit) {
  EXPECT_EXIT(
      {
        begin_play();
        force_quit();
        force_quit();
        std::exit(game_playing ? 5 : 7);
      },
      ::testing::ExitedWithCode(7), "");
}

// Only active devices that are not plain count, in the first eighteen slots.
TEST_F(MainLoopEdges, PlayBeginsCountingTheActiveDevicesWorn) {
  const struct {
    int slot;
    int letter;
    bool active, plain;
  } items[] = {
      {0, slot_device, true, false},   // counts
      {1, slot_device, true, true},    // plain: no
      {2, slot_device, false, false},  // inactive: no
      {3, slot_head, true, false},     // not a device
      {17, slot_device, true, false},  // counts: the last slot looked at
      {18, slot_device, true, false},  // an effect slot: no
  };
  for (const auto& i : items) {
    ITEM* it = give_item(player, i.slot, i.active);
    it->slot_letter = i.letter;
    it->plain = i.plain;
  }
  begin_play();
  EXPECT_EQ(player_devices_active, 2);
}

// The same arrow pressed again while its 30-frame window is open starts the
// run: the window closes at the pass 30 after the first press.
TEST_F(MainLoopEdges, TheDoubleTapWindowEndsThirtyPassesAfterTheFirstPress) {
  const struct {
    int passes_between;  // from the first press's pass to the second's
    bool runs;
  } cases[] = {{2, true}, {29, true}, {30, false}, {31, false}};
  for (const auto& c : cases) {
    autorun_mode = 0;
    autorun_tap = false;
    for (int& t : autorun_timer) t = 0;
    walk_pass(true);  // the first press
    for (int p = 1; p < c.passes_between; ++p) walk_pass(false);
    walk_pass(true);  // the second press
    EXPECT_EQ(autorun_mode == 4, c.runs) << c.passes_between << " passes between the presses";
  }
}

}  // namespace
