// Presentation through the dirty rectangle and the mouse: what reaches the
// screen, where and how many passes after it was drawn; clicks, double clicks,
// the cycling of a cell's occupants and the status-bar areas.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cstring>
#include <string>

#include "model/actor.h"
#include "model/item.h"
#include "model/zone.h"
#include "model/world.h"
#include "shell/game.h"
#include "shell/help.h"
#include "shell/playfield.h"
#include "shell/present.h"
#include "media/resources.h"
#include "media/sound.h"
#include "statusbar/status.h"
#include "support/headless.h"

namespace {

struct Box {
  int x, y, w, h;
};

// Counts the pixels of `b` in the box (x, y, w, h) that differ from `colour`.
int pixels_not(BITMAP* b, int x, int y, int w, int h, int colour) {
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (getpixel(b, i, j) != colour) ++n;
  return n;
}

// The pixels of the screen that differ from `colour`, outside the boxes given.
int screen_pixels_not(int colour, std::initializer_list<Box> except) {
  int n = 0;
  for (int j = 0; j < 480; ++j) {
    for (int i = 0; i < 640; ++i) {
      bool skip = false;
      for (const Box& e : except)
        if (i >= e.x && i < e.x + e.w && j >= e.y && j < e.y + e.h) skip = true;
      if (!skip && getpixel(screen, i, j) != colour) ++n;
    }
  }
  return n;
}

bool same_bytes(BITMAP* a, int ax, int ay, BITMAP* b, int bx, int by, int w, int h) {
  for (int j = 0; j < h; ++j) {
    if (std::memcmp(a->line[ay + j] + 2 * ax, b->line[by + j] + 2 * bx, 2 * w) != 0) return false;
  }
  return true;
}

class PresentTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(datafile_loaded());
    if (!buffer) {
      ASSERT_TRUE(create_back_buffer());
    }

    zone = new ZONE();
    hero = new ACTOR();
    hero->zone = zone;
    hero->x = 40;
    hero->y = 25;
    zone->pos[40][25].things[0].set_actor(hero);
    player = hero;
    zone->redraw = 0;

    night_timer = 350;
    BRIGHTNESS = 1.0f;
    slow_motion = false;
    good_etu = bad_etu = false;
    option_sndfx = true;
    display_mode = 0;
    range = 20;
    object_view = -1;
    selected_object = -1;
    stack_object = 1;
    player_trading = false;
    reset_presentation();
    reset_mouse();
  }

  // Black back buffer and screen, nothing to present.
  void reset_presentation() {
    clear_to_color(buffer, 0);
    clear_to_color(screen, 0);
    draw_tick = false;
    for (int i = 0; i < 2; ++i) {
      UBX[i] = 640;
      UBY[i] = 480;
      LBX[i] = 0;
      LBY[i] = 0;
    }
    // The cursor boxes lie out of the way of the play-field tests.
    MBX[0] = MBX[1] = 600;
    MBY[0] = MBY[1] = 300;
    mouse_x = 600;
    mouse_y = 300;
  }

  // No button down and no double click pending.
  void reset_mouse() {
    mouse_down = false;
    mouse_dbt = NO_DOUBLE_CLICK;
    mouse_old_x = mouse_old_y = 0;
    double_click[0] = double_click[1] = false;
    object_type = OBJECT_ACTOR;
    mouse_b = 0;
  }

  void TearDown() override {
    zone->pos[hero->x][hero->y].things[0].set_nothing();
    delete zone;
    delete hero;
    player = nullptr;
    mouse_b = 0;
    HeadlessTest::TearDown();
  }

  // The state right after full frames: drawing region, mirror and screen all
  // show the same field (colour `c`).
  void settle(int c) {
    rectfill(buffer, DRAW_X, 0, DRAW_X + 639, 479, c);
    blit(buffer, buffer, DRAW_X, 0, MIRROR_X, 0, 640, 480);
    blit(buffer, screen, MIRROR_X, 0, 0, 0, 640, 480);
  }

  // Draws an 8 by 8 cell at screen position (x, y) into the drawing region
  // and marks it dirty, as the play field does.
  void draw_cell(int x, int y, int c) {
    rectfill(buffer, DRAW_X + x, y, DRAW_X + x + 7, y + 7, c);
    check_bounds(DRAW_X + x, y, DRAW_X + x + 8, y + 8, 0);
  }

  ZONE* zone = nullptr;
  ACTOR* hero = nullptr;
};

// ---- Incremental frames -------------------------------------------------------

TEST_F(PresentTest, ChangeReachesTheScreenTwoOrThreePassesAfterItWasDrawn) {
  // Drawn in a pass whose presentation rotates the rectangle (draw_tick clear)
  // it shows two passes later; drawn one pass later it waits for the next
  // rotation and shows three passes later.
  struct Case { int drawn_at_pass; int first_shown_at_pass; };
  const Case cases[] = {{0, 2}, {1, 4}, {2, 4}, {3, 6}};
  for (const Case& c : cases) {
    reset_presentation();
    int field = makecol(0, 0, 80), mark = makecol(255, 255, 0);
    settle(field);
    for (int pass = 0; pass <= 6; ++pass) {
      if (pass == c.drawn_at_pass) draw_cell(296, 200, mark);
      buffer_to_screen();
      bool shown = pixels_not(screen, 296, 200, 8, 8, mark) == 0;
      EXPECT_EQ(shown, pass >= c.first_shown_at_pass)
          << "drawn at pass " << c.drawn_at_pass << ", pass " << pass;
      // Nothing else of the screen changes.
      EXPECT_EQ(screen_pixels_not(field, {{296, 200, 8, 8}}), 0);
    }
  }
}

TEST_F(PresentTest, PresentedRectangleBeginsAtTheFieldsLeftEdge) {
  int field = makecol(0, 0, 80), mark = makecol(255, 255, 0), stale = makecol(0, 255, 255);
  settle(field);
  // Two changes the play field did not mark: one in the rows of the marked
  // change (it is carried along), one above them (it is not).
  rectfill(buffer, DRAW_X + 16, 200, DRAW_X + 23, 207, stale);
  rectfill(buffer, DRAW_X + 16, 100, DRAW_X + 23, 107, stale);
  draw_cell(296, 200, mark);
  for (int pass = 0; pass < 3; ++pass) buffer_to_screen();
  EXPECT_EQ(pixels_not(screen, 296, 200, 8, 8, mark), 0);
  EXPECT_EQ(pixels_not(screen, 16, 200, 8, 8, stale), 0);
  EXPECT_EQ(pixels_not(screen, 16, 100, 8, 8, field), 0);
  // Right of the rightmost change nothing is copied.
  EXPECT_EQ(pixels_not(screen, 304, 200, 336, 8, field), 0);
}

TEST_F(PresentTest, RectangleRotatesOnEverySecondIncrementalFrame) {
  draw_cell(80, 40, makecol(255, 0, 0));
  buffer_to_screen();
  EXPECT_TRUE(draw_tick);
  EXPECT_EQ(UBX[1], 640);
  EXPECT_EQ(UBY[1], 40);
  EXPECT_EQ(LBX[1], 728);
  EXPECT_EQ(LBY[1], 48);
  EXPECT_EQ(UBX[0], 640);
  EXPECT_EQ(UBY[0], 480);
  EXPECT_EQ(LBX[0], 0);
  EXPECT_EQ(LBY[0], 0);

  // The next frame keeps presenting it while [0] keeps collecting.
  draw_cell(160, 8, makecol(255, 0, 0));
  buffer_to_screen();
  EXPECT_FALSE(draw_tick);
  EXPECT_EQ(LBX[1], 728);
  EXPECT_EQ(UBY[0], 8);
  EXPECT_EQ(LBX[0], 808);

  buffer_to_screen();
  EXPECT_TRUE(draw_tick);
  EXPECT_EQ(UBY[1], 8);
  EXPECT_EQ(LBX[1], 808);
  EXPECT_EQ(LBY[1], 16);
}

TEST_F(PresentTest, NothingDrawnCopiesNoFieldButStatusAndCursorBoxes) {
  int field = makecol(0, 0, 80), drawn = makecol(90, 90, 90);
  settle(field);
  // The drawing region changes everywhere, unmarked; two passes present an
  // inverted rectangle.
  rectfill(buffer, DRAW_X, 0, DRAW_X + 639, 479, drawn);
  buffer_to_screen();
  buffer_to_screen();
  buffer_to_screen();
  EXPECT_EQ(pixels_not(screen, 0, 0, 640, 300, field), 0);
  // Status parts and the cursor box came through (one pass for the drawing
  // region to reach the mirror, one for the mirror to reach the screen).
  EXPECT_EQ(pixels_not(screen, 0, 400, 120, 80, drawn), 0);
  EXPECT_EQ(pixels_not(screen, 216, 400, 424, 80, drawn), 0);
  EXPECT_EQ(pixels_not(screen, 600, 300, 10, 10, drawn), 0);
  // The strip of the static mode labels is not refreshed.
  EXPECT_EQ(pixels_not(screen, 120, 400, 96, 80, field), 0);
}

TEST_F(PresentTest, MirrorOverlaysShowWhenCoveredAndAreWipedFromTheMirror) {
  int field = makecol(0, 0, 80), line = makecol(255, 0, 255);
  settle(field);
  // An attack line in the mirror, marked as the play field's neighbours do.
  hline(buffer, MIRROR_X + 100, 150, MIRROR_X + 200, line);
  check_bounds(MIRROR_X + 100, 150, MIRROR_X + 201, 151, 1);
  buffer_to_screen();  // rotates: the next presented rectangle covers the line
  EXPECT_EQ(pixels_not(screen, 100, 150, 101, 1, field), 0);
  buffer_to_screen();
  EXPECT_EQ(pixels_not(screen, 100, 150, 101, 1, line), 0) << "shown";
  EXPECT_EQ(pixels_not(buffer, MIRROR_X + 100, 150, 101, 1, field), 0) << "wiped from the mirror";
  buffer_to_screen();
  EXPECT_EQ(pixels_not(screen, 100, 150, 101, 1, field), 0) << "gone with the next copy";
}

TEST_F(PresentTest, StatusTextsInTheMirrorShowInTheSamePass) {
  int field = makecol(0, 0, 0), text = makecol(255, 255, 255);
  settle(field);
  rectfill(buffer, MIRROR_X + 10, 450, MIRROR_X + 19, 459, text);     // left part
  rectfill(buffer, MIRROR_X + 300, 430, MIRROR_X + 309, 439, text);   // right part
  rectfill(buffer, MIRROR_X + 150, 430, MIRROR_X + 159, 439, text);   // label strip
  buffer_to_screen();
  EXPECT_EQ(pixels_not(screen, 10, 450, 10, 10, text), 0);
  EXPECT_EQ(pixels_not(screen, 300, 430, 10, 10, text), 0);
  EXPECT_EQ(pixels_not(screen, 150, 430, 10, 10, field), 0);
  // and the mirror is ready for the next pass's texts
  EXPECT_EQ(pixels_not(buffer, MIRROR_X + 10, 450, 10, 10, field), 0);
  EXPECT_EQ(pixels_not(buffer, MIRROR_X + 300, 430, 10, 10, field), 0);
}

TEST_F(PresentTest, DrawingRegionStatusPartsShowOnePassLater) {
  // The player's health bar is drawn into the drawing region.
  int field = makecol(0, 0, 0), bar = makecol(255, 0, 0);
  settle(field);
  rectfill(buffer, DRAW_X, 408, DRAW_X + 100, 412, bar);
  buffer_to_screen();
  EXPECT_EQ(pixels_not(screen, 0, 408, 101, 5, field), 0);
  buffer_to_screen();
  EXPECT_EQ(pixels_not(screen, 0, 408, 101, 5, bar), 0);
}

// ---- Full frames --------------------------------------------------------------

TEST_F(PresentTest, FullFramesCopyEverythingWithOnePassOfLag) {
  int field = makecol(0, 0, 80), mark = makecol(255, 255, 0), overlay = makecol(255, 0, 255);
  settle(field);
  zone->redraw = 2;
  draw_tick = true;
  UBX[1] = 700; UBY[1] = 10; LBX[1] = 710; LBY[1] = 20;
  MBX[1] = 33; MBY[1] = 44;

  // Pass 0: everything drawn this pass is in the drawing region, unmarked.
  rectfill(buffer, DRAW_X + 500, 50, DRAW_X + 507, 57, mark);
  rectfill(buffer, MIRROR_X + 10, 10, MIRROR_X + 17, 17, overlay);
  buffer_to_screen();
  EXPECT_EQ(zone->redraw, 1);
  EXPECT_EQ(pixels_not(screen, 10, 10, 8, 8, overlay), 0) << "the mirror is shown whole";
  EXPECT_EQ(pixels_not(screen, 500, 50, 8, 8, field), 0) << "the drawing region one pass later";
  EXPECT_TRUE(same_bytes(buffer, DRAW_X, 0, buffer, MIRROR_X, 0, 640, 480));

  buffer_to_screen();
  EXPECT_EQ(zone->redraw, 0);
  EXPECT_EQ(pixels_not(screen, 500, 50, 8, 8, mark), 0);
  EXPECT_EQ(pixels_not(screen, 10, 10, 8, 8, field), 0);
  EXPECT_TRUE(same_bytes(buffer, MIRROR_X, 0, screen, 0, 0, 640, 480));

  // [0] was reset on each; the rotation state and the old cursor box were not touched.
  EXPECT_EQ(UBX[0], 640);
  EXPECT_EQ(UBY[0], 480);
  EXPECT_EQ(LBX[0], 0);
  EXPECT_EQ(LBY[0], 0);
  EXPECT_TRUE(draw_tick);
  EXPECT_EQ(UBX[1], 700);
  EXPECT_EQ(LBY[1], 20);
  EXPECT_EQ(MBX[1], 33);
  EXPECT_EQ(MBY[1], 44);
}

TEST_F(PresentTest, FullFramesRepaintSlowMotionAndEffectLabelsInBothRegions) {
  struct Case {
    bool slow, good, bad;
    const char* slow_text;
    int* slow_colour;
    const char* effect_text;
    int* effect_colour;
  };
  const Case cases[] = {
      {true, false, false, "ON ", &C_Green, "NONE", &C_Grey},
      {false, true, false, "OFF", &C_Red, "GOOD", &C_Green},
      {false, false, true, "OFF", &C_Red, "BAD  ", &C_Red},
      {true, true, true, "ON ", &C_Green, "MIX ", &C_Yellow},
  };
  BITMAP* expect = create_bitmap(200, 20);
  int h = text_height(smallfont);
  for (const Case& c : cases) {
    slow_motion = c.slow;
    good_etu = c.good;
    bad_etu = c.bad;
    zone->redraw = 1;
    clear_to_color(buffer, makecol(40, 40, 40));
    buffer_to_screen();

    clear_to_color(expect, 0);
    textprintf_ex(expect, smallfont, 0, 0, *c.slow_colour, 0, "%s", c.slow_text);
    int w = text_length(smallfont, c.slow_text);
    for (int x : {DRAW_X + 198, MIRROR_X + 198})
      EXPECT_TRUE(same_bytes(buffer, x, 470, expect, 0, 0, w, h)) << c.slow_text << " at " << x;
    EXPECT_TRUE(same_bytes(screen, 198, 470, expect, 0, 0, w, h)) << c.slow_text;

    clear_to_color(expect, 0);
    textprintf_ex(expect, smallfont, 0, 0, *c.effect_colour, 0, "%s", c.effect_text);
    w = text_length(smallfont, c.effect_text);
    for (int x : {DRAW_X + 193, MIRROR_X + 193})
      EXPECT_TRUE(same_bytes(buffer, x, 445, expect, 0, 0, w, h)) << c.effect_text << " at " << x;
    EXPECT_TRUE(same_bytes(screen, 193, 445, expect, 0, 0, w, h)) << c.effect_text;
  }
  destroy_bitmap(expect);
}

// ---- Cursor -------------------------------------------------------------------

TEST_F(PresentTest, CursorShowsAtItsNewPlaceAndLeavesItsOldOne) {
  int field = makecol(0, 0, 80);
  settle(field);
  BITMAP* cursor = static_cast<BITMAP*>(data[DAT_MOUSE_CURSOR].dat);
  ASSERT_EQ(cursor->w, 10);
  ASSERT_EQ(cursor->h, 10);
  ASSERT_GT(pixels_not(cursor, 0, 0, 10, 10, bitmap_mask_color(cursor)), 0) << "visible pixels";

  mouse_x = 100;
  mouse_y = 100;
  place_mouse();
  buffer_to_screen();
  EXPECT_GT(pixels_not(screen, 100, 100, 10, 10, field), 0);
  EXPECT_EQ(screen_pixels_not(field, {{100, 100, 10, 10}}), 0);
  EXPECT_EQ(pixels_not(buffer, MIRROR_X + 100, 100, 10, 10, field), 0) << "wiped from the mirror";

  mouse_x = 300;
  mouse_y = 200;
  place_mouse();
  buffer_to_screen();
  EXPECT_GT(pixels_not(screen, 300, 200, 10, 10, field), 0);
  EXPECT_EQ(screen_pixels_not(field, {{300, 200, 10, 10}}), 0) << "the old place is restored";
}

TEST_F(PresentTest, CursorAtTheRightEdgeLeavesTheLocatorMapCacheAlone) {
  int field = makecol(0, 0, 80), map = makecol(0, 200, 0);
  settle(field);
  rectfill(buffer, MAP_CACHE_X, 0, BUFFER_W - 1, 479, map);
  for (int x : {630, 631, 635, 639}) {
    mouse_x = x;
    mouse_y = 470;
    for (int pass = 0; pass < 3; ++pass) {
      place_mouse();
      buffer_to_screen();
    }
  }
  EXPECT_EQ(pixels_not(buffer, MAP_CACHE_X, 0, BUFFER_W - MAP_CACHE_X, 480, map), 0);
  // The part of the cursor that fits is still drawn and shown.
  EXPECT_GT(pixels_not(screen, 639, 470, 1, 10, field), 0);
}

TEST_F(PresentTest, HighlightsAtTheFieldEdgesStayInsideTheirRegions) {
  // The target circle marks a box reaching 4 pixels past the field on both
  // sides; the presented rectangle must not carry the margin into the drawing
  // region nor the mirror into the locator map cache.
  int field = makecol(0, 0, 80), margin = makecol(200, 0, 0), map = makecol(0, 200, 0);
  settle(field);
  rectfill(buffer, 0, 0, DRAW_X - 1, 479, margin);
  rectfill(buffer, MAP_CACHE_X, 0, BUFFER_W - 1, 479, map);
  check_bounds(8 * 0 + 1276, 8 * 10 - 4, 8 * 0 + 1292, 8 * 10 + 12, 1);
  check_bounds(8 * 79 + 1276, 8 * 30 - 4, 8 * 79 + 1292, 8 * 30 + 12, 1);
  for (int pass = 0; pass < 4; ++pass) buffer_to_screen();
  EXPECT_EQ(pixels_not(buffer, DRAW_X, 0, 640, 480, field), 0);
  EXPECT_EQ(pixels_not(buffer, MAP_CACHE_X, 0, BUFFER_W - MAP_CACHE_X, 480, map), 0);
  EXPECT_EQ(pixels_not(screen, 0, 0, 640, 400, field), 0);
}

// ---- Clicks on the play field ---------------------------------------------------

class MouseTest : public PresentTest {
 protected:
  // One pass with the buttons as given.
  void pass(int x, int y, int buttons) {
    mouse_x = x;
    mouse_y = y;
    mouse_b = buttons;
    place_mouse();
  }
  // A press and its release; `idle` button-free passes follow.
  void click(int x, int y, int buttons = 1, int idle = 40) {
    pass(x, y, buttons);
    for (int i = 0; i < idle + 1; ++i) pass(x, y, 0);
  }
  // The centre of a cell, in screen pixels.
  static int px(int cell) { return 8 * cell + 3; }

  ACTOR* npc_at(int x, int y) {
    ACTOR* a = new ACTOR();
    a->zone = zone;
    a->x = x;
    a->y = y;
    zone->pos[x][y].things[0].set_actor(a);
    return a;
  }
  ITEM* item_at(int x, int y) {
    ITEM* i = new ITEM();
    i->x = x;
    i->y = y;
    zone->pos[x][y].things[1].set_item(i);
    return i;
  }
};

TEST_F(MouseTest, ClickSelectsAVisibleActorWithAClick) {
  ACTOR* npc = npc_at(42, 25);
  hero->attacking = true;
  player_trading = true;
  stack_object = 4;
  click(px(42), px(25));
  EXPECT_EQ(hero->target.actor, npc);
  EXPECT_EQ(hero->target.item, nullptr);
  EXPECT_EQ(hero->target.position, nullptr);
  EXPECT_FALSE(hero->attacking);
  EXPECT_FALSE(player_trading);
  EXPECT_EQ(stack_object, 1);
  EXPECT_EQ(object_type, OBJECT_ACTOR);
  EXPECT_EQ(last_sample_call.sample, snd_click);
  EXPECT_EQ(last_sample_call.volume, 200);
  EXPECT_EQ(last_sample_call.pan, 128);
  EXPECT_EQ(last_sample_call.frequency, 1000);
}

TEST_F(MouseTest, RepeatedClicksStepActorItemCellAndBack) {
  ITEM* item = item_at(40, 25);
  POSITION* cell = &zone->pos[40][25];
  npc_at(44, 25);
  click(px(44), px(25));  // the target lies elsewhere

  struct Step { ACTOR* actor; ITEM* item; POSITION* cell; int type; int frequency; };
  const Step steps[] = {
      {hero, nullptr, nullptr, OBJECT_ACTOR, 1000},
      {nullptr, item, nullptr, OBJECT_ITEM, 1250},
      {nullptr, nullptr, cell, OBJECT_CELL, 750},
      {hero, nullptr, nullptr, OBJECT_ACTOR, 1000},
      {nullptr, item, nullptr, OBJECT_ITEM, 1250},
  };
  for (const Step& s : steps) {
    click(px(40), px(25));
    EXPECT_EQ(hero->target.actor, s.actor);
    EXPECT_EQ(hero->target.item, s.item);
    EXPECT_EQ(hero->target.position, s.cell);
    EXPECT_EQ(object_type, s.type);
    EXPECT_EQ(last_sample_call.frequency, s.frequency);
  }
}

TEST_F(MouseTest, AbsentOrUnseenKindsArePassedOver) {
  ACTOR* npc = npc_at(42, 25);
  ITEM* item = item_at(43, 25);
  POSITION* npc_cell = &zone->pos[42][25];

  // No item: actor, cell, actor.
  click(px(42), px(25));
  EXPECT_EQ(hero->target.actor, npc);
  click(px(42), px(25));
  EXPECT_EQ(hero->target.position, npc_cell);
  click(px(42), px(25));
  EXPECT_EQ(hero->target.actor, npc);

  // An unseen actor cannot be selected; an unseen item neither.
  zone->pos[42][25].things[0].unseen = true;
  click(px(30), px(25));
  click(px(42), px(25));
  EXPECT_EQ(hero->target.position, npc_cell);
  zone->pos[43][25].things[1].unseen = true;
  click(px(43), px(25));
  EXPECT_EQ(hero->target.position, &zone->pos[43][25]);
  zone->pos[43][25].things[1].unseen = false;
  click(px(30), px(25));
  click(px(43), px(25));
  EXPECT_EQ(hero->target.item, item);
}

TEST_F(MouseTest, AnEmptyTargetLiesNowhereNotOnTheCornerCell) {
  // An empty target answers position (0, 0); a first click on that cell must
  // still start with the actor standing there.
  zone->pos[40][25].things[0].set_nothing();
  hero->x = 1;
  hero->y = 0;
  zone->pos[1][0].things[0].set_actor(hero);
  ACTOR* npc = npc_at(0, 0);
  ASSERT_FALSE(hero->target.f_exists());
  click(px(0), px(0));
  EXPECT_EQ(hero->target.actor, npc);
  EXPECT_EQ(object_type, OBJECT_ACTOR);
}

TEST_F(MouseTest, ClickBeyondEyesightEmptiesTheTarget) {
  npc_at(42, 25);
  click(px(42), px(25));
  player_trading = true;
  stack_object = 3;
  int calls = sample_calls;
  click(px(79), px(49));  // 39 + 24 cells away
  EXPECT_FALSE(hero->target.f_exists());
  EXPECT_FALSE(player_trading);
  EXPECT_EQ(stack_object, 1);
  EXPECT_EQ(sample_calls, calls);
}

TEST_F(MouseTest, DoubleClickSelectsOnceAndRaisesTheFlag) {
  ACTOR* npc = npc_at(42, 25);
  int calls = sample_calls;
  pass(px(42), px(25), 1);
  EXPECT_EQ(hero->target.actor, npc);
  hero->attacking = true;
  pass(px(42), px(25), 0);
  pass(px(42) + 2, px(25) + 1, 1);
  EXPECT_TRUE(double_click[0]);
  EXPECT_EQ(hero->target.actor, npc) << "the second press of a pair does not cycle";
  EXPECT_TRUE(hero->attacking) << "the target was already chosen: nothing more";
  EXPECT_EQ(object_type, OBJECT_ACTOR);
  EXPECT_EQ(sample_calls, calls + 1);
}

TEST_F(MouseTest, ClickSoundFollowsTheSoundOption) {
  npc_at(42, 25);
  option_sndfx = false;
  int calls = sample_calls;
  click(px(42), px(25));
  click(px(42), px(25));
  EXPECT_EQ(sample_calls, calls);
  EXPECT_TRUE(hero->target.f_exists());
}

// ---- Double clicks and presses --------------------------------------------------

TEST_F(MouseTest, DoubleClickNeedsThirtyButtonFreePassesAndFivePixels) {
  // `idle` button-free passes between the presses, the last of them already
  // at the second press's place.
  struct Case { int idle; int dx, dy; int held; bool double_click; };
  const Case cases[] = {
      {1, 0, 0, 1, true},    {29, 0, 0, 1, true},  {30, 0, 0, 1, true},
      {31, 0, 0, 1, false},  {5, 3, 2, 1, true},   {5, 3, 3, 1, false},
      {5, -5, 0, 1, true},   {5, 0, -6, 1, false},
      // A long first press does not count against the window.
      {20, 0, 0, 200, true},
  };
  for (const Case& c : cases) {
    reset_mouse();
    for (int i = 0; i < c.held; ++i) pass(200, 200, 1);
    for (int i = 1; i < c.idle; ++i) pass(200, 200, 0);
    pass(200 + c.dx, 200 + c.dy, 0);
    pass(200 + c.dx, 200 + c.dy, 1);
    EXPECT_EQ(double_click[0], c.double_click)
        << "idle " << c.idle << " offset " << c.dx << "," << c.dy << " held " << c.held;
    EXPECT_FALSE(double_click[1]);
    EXPECT_EQ(mouse_dbt, c.double_click ? NO_DOUBLE_CLICK : 0);
    pass(200, 200, 0);
  }
}

TEST_F(MouseTest, ThirdPressRightAfterADoubleClickIsANewFirstClick) {
  pass(200, 200, 1);
  pass(200, 200, 0);
  pass(200, 200, 1);
  EXPECT_TRUE(double_click[0]);
  pass(200, 200, 0);
  EXPECT_FALSE(double_click[0]) << "a double click lives one pass";
  pass(200, 200, 1);
  EXPECT_FALSE(double_click[0]);
  pass(200, 200, 0);
  pass(200, 200, 1);
  EXPECT_TRUE(double_click[0]);
}

TEST_F(MouseTest, DoubleClickFlagTellsPlayFieldFromStatusBar) {
  struct Case { int y; bool field, status; };
  const Case cases[] = {{399, true, false}, {400, true, false}, {401, false, true}, {470, false, true}};
  for (const Case& c : cases) {
    reset_mouse();
    pass(500, c.y, 1);
    pass(500, c.y, 0);
    pass(500, c.y, 1);
    EXPECT_EQ(double_click[0], c.field) << c.y;
    EXPECT_EQ(double_click[1], c.status) << c.y;
    pass(500, c.y, 0);
  }
}

TEST_F(MouseTest, HeldButtonActsOnceAndTheOtherButtonDoesNothing) {
  ITEM* item = item_at(40, 25);
  npc_at(44, 25);
  click(px(44), px(25));
  for (int i = 0; i < 100; ++i) pass(px(40), px(25), 1);
  EXPECT_EQ(hero->target.actor, hero) << "held for 100 passes: one selection, no cycling";
  for (int i = 0; i < 5; ++i) pass(px(40), px(25), 3);
  EXPECT_EQ(hero->target.actor, hero) << "the right button while the left is held";
  pass(px(40), px(25), 0);
  for (int i = 0; i < 40; ++i) pass(px(40), px(25), 0);
  pass(px(40), px(25), 1);
  EXPECT_EQ(hero->target.item, item);
}

TEST_F(MouseTest, ButtonFreePassesAreCountedUpTo300) {
  pass(10, 10, 1);
  EXPECT_EQ(mouse_dbt, 0);
  for (int i = 0; i < 10; ++i) pass(10, 10, 1);
  EXPECT_EQ(mouse_dbt, 0);
  for (int i = 0; i < 25; ++i) pass(10, 10, 0);
  EXPECT_EQ(mouse_dbt, 25);
  for (int i = 0; i < 400; ++i) pass(10, 10, 0);
  EXPECT_EQ(mouse_dbt, 300);
}

TEST_F(MouseTest, RightClickOnTheFieldEmptiesTheTargetButLeavesTheAttack) {
  ACTOR* npc = npc_at(42, 25);
  click(px(42), px(25));
  ASSERT_EQ(hero->target.actor, npc);
  pass(px(42), px(25), 1);  // starts a pair
  pass(px(42), px(25), 0);
  hero->attacking = true;
  player_trading = true;
  stack_object = 5;
  pass(px(42), px(25), 2);
  EXPECT_FALSE(hero->target.f_exists());
  EXPECT_TRUE(hero->attacking);
  EXPECT_FALSE(player_trading);
  EXPECT_EQ(stack_object, 1);
  EXPECT_EQ(mouse_dbt, NO_DOUBLE_CLICK);
  pass(px(42), px(25), 0);
  pass(px(42), px(25), 1);
  EXPECT_FALSE(double_click[0]) << "a right click ends any pending double click";
}

TEST_F(MouseTest, RightClickOnTheStatusBarClosesThePanelAndKeepsTheTarget) {
  ACTOR* npc = npc_at(42, 25);
  click(px(42), px(25));
  object_view = 4;
  selected_object = 4;
  player_trading = true;
  click(300, 450, 2);
  EXPECT_EQ(object_view, -1);
  EXPECT_EQ(selected_object, -1);
  EXPECT_EQ(hero->target.actor, npc);
  EXPECT_TRUE(player_trading);

  // At y 400 a right click counts as the field's.
  click(300, 400, 2);
  EXPECT_FALSE(hero->target.f_exists());
}

// ---- Clicks on the status bar ---------------------------------------------------

TEST_F(MouseTest, ModeLabelsChooseThePanel) {
  struct Case { int x, y; int mode, range; bool resets; };
  const Case cases[] = {
      {113, 405, 0, 30, false}, {209, 416, 0, 30, false},
      {150, 417, 1, 20, true},  {150, 424, 1, 20, true},
      {150, 425, 2, 30, false}, {150, 434, 2, 30, false},
      {150, 435, 3, 30, false}, {150, 444, 3, 30, false},
      {150, 445, 1, 38, true},  {150, 454, 1, 38, true},
      {150, 455, 5, 30, false}, {150, 464, 5, 30, false},
      // Other rows and columns: nothing.
      {150, 404, 9, 30, false}, {150, 465, 9, 30, false},
      {112, 420, 9, 30, false}, {210, 420, 9, 30, false},
  };
  for (const Case& c : cases) {
    display_mode = 9;
    range = 30;
    object_view = 7;
    selected_object = 7;
    int calls = sample_calls;
    click(c.x, c.y);
    EXPECT_EQ(display_mode, c.mode) << c.x << "," << c.y;
    EXPECT_EQ(range, c.range) << c.x << "," << c.y;
    EXPECT_EQ(object_view, c.resets ? -1 : 7) << c.x << "," << c.y;
    EXPECT_EQ(selected_object, c.resets ? -1 : 7) << c.x << "," << c.y;
    EXPECT_EQ(sample_calls, calls) << "no sound";
  }
}

TEST_F(MouseTest, ListColumnsSelectASlotWithAnItem) {
  for (int s = 0; s < inventory_slots; ++s) hero->inventory[s] = new ITEM();
  delete hero->inventory[3];
  hero->inventory[3] = nullptr;
  struct Case { int range; int x, y; int selected; };
  const Case cases[] = {
      {20, 211, 405, 0},  {20, 399, 412, 0},  {20, 300, 413, 1},  {20, 300, 469, 8},
      {20, 300, 479, 8},  {20, 401, 405, 9},  {20, 639, 477, 17}, {38, 250, 405, 18},
      {38, 250, 479, 26}, {38, 500, 421, 29}, {38, 500, 479, 35}, {20, 300, 429, -1},
  };
  for (const Case& c : cases) {
    range = c.range;
    selected_object = 12;
    click(c.x, c.y);
    EXPECT_EQ(selected_object, c.selected) << "range " << c.range << " at " << c.x << "," << c.y;
  }
  // A slot with an item clicks; an empty one clears the selection silently.
  range = 20;
  click(300, 421);
  EXPECT_EQ(last_sample_call.sample, snd_click);
  EXPECT_EQ(last_sample_call.frequency, 1000);
  int calls = sample_calls;
  click(300, 429);
  EXPECT_EQ(sample_calls, calls);
}

TEST_F(MouseTest, ListClicksWaitWhileAnItemPanelIsOpenAndOutsideTheRows) {
  for (int s = 0; s < inventory_slots; ++s) hero->inventory[s] = new ITEM();
  struct Case { int object_view; int x, y; };
  const Case cases[] = {
      {5, 300, 420}, {5, 500, 420},        // the item panel is open
      {-1, 210, 420}, {-1, 400, 420},      // between the columns
      {-1, 300, 400}, {-1, 500, 404},      // above the first row
  };
  for (const Case& c : cases) {
    object_view = c.object_view;
    selected_object = 12;
    click(c.x, c.y);
    EXPECT_EQ(selected_object, 12) << c.x << "," << c.y;
  }
}

}  // namespace
