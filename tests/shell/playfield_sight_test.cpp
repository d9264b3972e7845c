// What the play field shows of a cell in sight: the line of sight runs from
// the cell to the player, and a hidden actor further away is shown only when
// the frame's one spotting roll finds it.
#include <cstdlib>

#include "model/actor.h"
#include "model/item.h"
#include "model/perception.h"
#include "shell/playfield.h"
#include "support/builders.h"
#include "support/playfield_fixtures.h"

namespace {

using PlayfieldSight = PlayfieldTest;

TEST_F(PlayfieldSight, TheLineRunsFromTheCellToThePlayer) {
  scatter_walls(zone.get(), 40, 25);
  const struct {
    const char* name;
    bool from_player;  // the line open from the player's side only
    bool shown;
  } cases[] = {{"open from the cell", false, true}, {"open from the player only", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OneWayLine line;
    ASSERT_TRUE(find_one_way_line(zone.get(), 40, 25, hero->eff_eyesight(), c.from_player, line));
    int ix = c.from_player ? line.to_x : line.from_x;
    int iy = c.from_player ? line.to_y : line.from_y;
    ITEM* item = put_ground_item(zone.get(), ix, iy);
    pass(1);
    EXPECT_EQ(zone->pos[ix][iy].things[first_ground_slot].unseen, !c.shown);
    EXPECT_EQ(past[ix][iy].glyph, c.shown ? model_item : zone->pos[ix][iy].model);
    zone->pos[ix][iy].things[first_ground_slot].set_nothing();
    delete item;
  }
}

// Two or more cells away a hiding actor is spotted by one roll a frame: the
// frame shows it exactly when that roll, drawn first in the frame, succeeds;
// otherwise its cell shows itself.
TEST_F(PlayfieldSight, AHiderFurtherAwayIsShownByTheFramesOneRoll) {
  ACTOR* hider = put_actor(zone.get(), 34, 25);  // scanned before anyone else draws
  hider->visibility = 25;  // spotted about once in 40 frames
  hider->model = 139;
  THING t;
  t.set_actor(hider);
  int shown = 0, hidden = 0;
  for (unsigned seed = 1; seed <= 1000; ++seed) {
    // Back to its place, should its behaviour have moved it.
    zone->pos[hider->x][hider->y].things[slot_actor].set_nothing();
    hider->x = 34;
    hider->y = 25;
    zone->pos[34][25].things[slot_actor].set_actor(hider);
    srand(seed);
    const bool spotted = visibility_check(hero, &t) != sight_none;
    srand(seed);
    settled_pass(seed);
    const THING& stander = zone->pos[34][25].things[slot_actor];
    ASSERT_EQ(stander.unseen, !spotted) << "seed " << seed;
    ASSERT_EQ(past[34][25].glyph, spotted ? 139 : zone->pos[34][25].model) << "seed " << seed;
    (spotted ? shown : hidden) += 1;
  }
  EXPECT_GT(shown, 5);
  EXPECT_GT(hidden, 5);
}

}  // namespace
