// Drawing the play field: the dirty rectangle, single glyphs and the `past`
// cache, the sight diamond, unseen cells, night, hiding and unseen actors,
// items, the indicator outlines, the effect indicator, light, and the
// keyboard targeting search across two passes.
#include <allegro.h>
#include <cstdlib>
#include <cstring>

#include "model/actor.h"
#include "model/item.h"
#include "model/messages.h"
#include "model/zone.h"
#include "model/world.h"
#include "shell/game.h"
#include "media/input.h"
#include "shell/playfield.h"
#include "media/resources.h"
#include "media/sound.h"
#include "support/case_names.h"
#include "support/playfield_fixtures.h"

namespace {

// Drives the play-field drawing one pass at a time on a small prepared zone, with the player at
// cell (40, 25), and reads the results back as pixels and globals. A pass compares each cell with
// the `past` cache, paints the differences into the drawing region at x 640 and widens the
// rectangle UBX/UBY to LBX/LBY in slot 0. The same scan sets the `unseen` flags, draws outlines
// and answers a targeting request left in `targetting_what` through `set_target_to`. These are
// globals that outlive a pass, so the order of passes inside a test matters.
const int WHITE = 0xffff;
// Code 133 is also used as a wall's own model below, so the glyph alone does not prove a cell is
// unseen. The tests check for colour 0 as well.
const int GLYPH_UNSEEN = 133;
const int GLYPH_ITEM = 138;

// ---- check_bounds, draw_glyph, control_brightness --------------------------

TEST(CheckBounds, GrowsTheRectangleAndTakesMirrorCoordinatesBack) {
  // An inverted rectangle means nothing is dirty: the upper bounds shrink by minimum and the lower
  // ones grow by maximum. Because UBX starts at 640, a box starting at 700 leaves it at 640.
  UBX[0] = 640; UBY[0] = 480; LBX[0] = 0; LBY[0] = 0;  // as presentation resets it
  check_bounds(700, 16, 708, 24, 0);
  EXPECT_EQ(UBX[0], 640); EXPECT_EQ(UBY[0], 16); EXPECT_EQ(LBX[0], 708); EXPECT_EQ(LBY[0], 24);
  check_bounds(680, 40, 690, 48, 0);  // only grows
  EXPECT_EQ(UBX[0], 640); EXPECT_EQ(UBY[0], 16); EXPECT_EQ(LBX[0], 708); EXPECT_EQ(LBY[0], 48);
  // The last argument 1 marks mirror coordinates, which lie 640 further right and are shifted back
  // before comparing. The right edge 1285 + 480 becomes 645 + 480 = 1125, beyond the 708 held so
  // far, while the bottom 5 changes nothing against 48.
  check_bounds(1283 + 8 * 50, 3, 1285 + 8 * 60, 5, 1);  // an attack line in the mirror
  EXPECT_EQ(UBX[0], 640); EXPECT_EQ(UBY[0], 3); EXPECT_EQ(LBX[0], 645 + 8 * 60); EXPECT_EQ(LBY[0], 48);
  check_bounds(-20, -5, 3000, 900, 0);  // no clipping
  EXPECT_EQ(UBX[0], -20); EXPECT_EQ(UBY[0], -5); EXPECT_EQ(LBX[0], 3000); EXPECT_EQ(LBY[0], 900);
  // With UBX at 640 the shifted left edge would be hidden by the minimum. Raising it to 1000 lets
  // 1290 - 640 = 650 show.
  UBX[0] = 1000;
  check_bounds(1290, 0, 1300, 8, 1);
  EXPECT_EQ(UBX[0], 650);
  // The bounds are globals and this test has no fixture, so it puts the empty rectangle back
  // itself for whatever runs next.
  UBX[0] = 640; UBY[0] = 480; LBX[0] = 0; LBY[0] = 0;
}

class DrawGlyph : public PlayfieldTest {};

// Cell (3, 7) covers x 664 to 671 and y 56 to 63. The lower bounds are exclusive, hence 672 and
// 64, and the two yellow pixels checked are those just left and right of the cell.
TEST_F(DrawGlyph, PrintsAnOpaqueCellMarksItAndRemembersIt) {
  clear_to_color(bmp, C_Yellow);  // whatever was there is replaced
  draw_glyph(bmp, 3, 7, C_Green, 'A');
  EXPECT_TRUE(cell_shows(bmp, 3, 7, 'A', C_Green));
  EXPECT_EQ(getpixel(bmp, 640 + 24 - 1, 56), C_Yellow);  // the neighbours are untouched
  EXPECT_EQ(getpixel(bmp, 640 + 32, 56), C_Yellow);
  EXPECT_EQ(past[3][7].glyph, 'A');
  EXPECT_EQ(past[3][7].color, C_Green);
  // The rectangle always starts at the field's left edge, where presentation resets it.
  EXPECT_EQ(UBX[0], 640); EXPECT_EQ(UBY[0], 56); EXPECT_EQ(LBX[0], 672); EXPECT_EQ(LBY[0], 64);
}

// Codes the game's font has art for (ground, wall, item, person): each draws
// its own glyph, neither the one 128 below it nor the font's stand-in for a
// code it lacks (what code 255 draws).
TEST_F(DrawGlyph, GlyphsFromCode128UpAreTheFontsOwn) {
  ASSERT_TRUE(datafile_loaded());
  draw_glyph(bmp, 1, 0, WHITE, 255);
  for (int code : {130, 133, 138, 139}) {
    SCOPED_TRACE(code);
    draw_glyph(bmp, 0, 0, WHITE, code);
    EXPECT_TRUE(cell_shows(bmp, 0, 0, code, WHITE));
    EXPECT_FALSE(cell_shows(bmp, 0, 0, code - 128, WHITE));
    EXPECT_FALSE(same_pixels(bmp, DRAW_X, 0, bmp, DRAW_X + CELL_PX, 0, CELL_PX, CELL_PX));
    EXPECT_EQ(past[0][0].glyph, code);
  }
}

struct LightCase {
  int night_timer;
  int zone_z;
  float brightness;
};

class Brightness : public PlayfieldTest, public ::testing::WithParamInterface<LightCase> {};

// Night starts at timer 0, not 1, and depth counts below 50000, not at it. Either condition alone
// gives 0.6. Both together give 0.3, which is a value of its own and not the product 0.36.
TEST_P(Brightness, FollowsTheClockAndTheDepth) {
  zone->zone_z = GetParam().zone_z;
  hero->zone = zone.get();
  night_timer = GetParam().night_timer;
  control_brightness();
  EXPECT_FLOAT_EQ(BRIGHTNESS, GetParam().brightness);
}

INSTANTIATE_TEST_SUITE_P(Cases, Brightness,
                         ::testing::Values(LightCase{350, 50000, 1.0f}, LightCase{1, 50001, 1.0f},
                                           LightCase{1, 49999, 0.6f}, LightCase{0, 50000, 0.6f},
                                           LightCase{-250, 50001, 0.6f}, LightCase{0, 49000, 0.3f},
                                           LightCase{-100, 49999, 0.3f}),
                         [](const ::testing::TestParamInfo<LightCase>& i) {
                           // Test names may hold only letters, digits and underscores, so a
                           // negative timer cannot go through std::to_string as the depth does.
                           return "timer" + number_name(i.param.night_timer) + "_z" +
                                  std::to_string(i.param.zone_z);
                         });

// ---- The sight diamond and what a cell shows -------------------------------

class PlayfieldDrawing : public PlayfieldTest {};

// Sight is measured as column distance plus row distance and must be less than the eyesight of 14.
// Cell (45, 30) is 5 + 5 = 10 away and shows its gravel; a cell exactly 14 away is already black.
TEST_F(PlayfieldDrawing, CellsInsideTheDiamondShowThemselvesTheRestIsBlack) {
  zone->pos[45][30].model = 141;  // gravel, distance 10
  zone->pos[45][30].color = C_Grey;
  pass(1);
  EXPECT_EQ(eyesight_check, 14);
  EXPECT_EQ(zone->redraw, 2);  // the first frame's eyesight differs from none
  for (int c = 0; c < 80; c++)
    for (int r = 0; r < 50; r++) {
      int d = std::abs(c - 40) + std::abs(r - 25);
      // The player's cell is left out because it caches his glyph and colour, not those of the
      // ground.
      if (c == 40 && r == 25) continue;
      if (d < 14) {
        ASSERT_EQ(past[c][r].glyph, zone->pos[c][r].model) << c << "," << r;
        ASSERT_EQ(past[c][r].color, zone->pos[c][r].color) << c << "," << r;
      } else {
        ASSERT_EQ(past[c][r].glyph, GLYPH_UNSEEN) << c << "," << r;
        ASSERT_EQ(past[c][r].color, 0) << c << "," << r;
      }
    }
  EXPECT_TRUE(cell_shows(bmp, 45, 30, 141, C_Grey));
  EXPECT_TRUE(cell_shows(bmp, 40 + 13, 25, 130, WHITE));  // distance 13: inside
  EXPECT_TRUE(cell_shows(bmp, 40 + 14, 25, GLYPH_UNSEEN, 0));
  BITMAP* black = create_bitmap(8, 8);
  clear_to_color(black, 0);
  // Compares with a plain black bitmap, so the check on column 54, the first one out of sight in
  // this row, does not depend on how cell_shows draws its expectation.
  EXPECT_TRUE(same_pixels(bmp, 640 + 8 * 54, 8 * 25, black, 0, 0, 8, 8));
  EXPECT_TRUE(same_pixels(bmp, 640, 0, black, 0, 0, 8, 8));
  destroy_bitmap(black);
  EXPECT_TRUE(cell_shows_outlined(bmp, 40, 25, hero->model, hero->color, C_Dark_Blue));
}

TEST_F(PlayfieldDrawing, SightFollowsTheViewersEyesightAndAChangeRedrawsAll) {
  settled_pass(1);
  // With eyesight 6, cell (45, 25) at distance 5 stays visible and (46, 25) at distance 6 goes
  // black. The change alone must raise `redraw`, and the rectangle then spans the whole field, 80
  // * 8 = 640 wide and 50 * 8 = 400 high.
  hero->eyesight = 6;
  pass(2);
  EXPECT_EQ(eyesight_check, 6);
  EXPECT_EQ(zone->redraw, 2);
  EXPECT_EQ(past[45][25].glyph, 130);
  EXPECT_EQ(past[46][25].glyph, GLYPH_UNSEEN);
  EXPECT_EQ(UBX[0], 640);  // everything drawn again
  EXPECT_EQ(LBX[0], 1280);
  EXPECT_EQ(LBY[0], 400);
}

// A pass that owes no redraw must leave matching cells alone. The rectangle is still not empty,
// since the outline is drawn regardless of the cache: y 200 to 208, with the right edge at 648 +
// 320 = 968.
TEST_F(PlayfieldDrawing, AnUnchangedFieldDrawsNothingAChangedCellOnlyItself) {
  // Only the player's outline, drawn every frame, marks his cell (40, 25).
  settled_pass(1);
  settled_pass(2);
  pass(3);
  EXPECT_EQ(UBX[0], 640); EXPECT_EQ(UBY[0], 8 * 25);
  EXPECT_EQ(LBX[0], 648 + 8 * 40); EXPECT_EQ(LBY[0], 8 * 26);
  settled_pass(4);
  // The rectangle becomes the union of this cell and the player's outline: top 160 and right edge
  // 984 from the cell, bottom 208 from the outline.
  zone->pos[42][20].color = C_Red;
  clear_to_color(bmp, C_Yellow);
  pass(5);
  EXPECT_EQ(UBX[0], 640); EXPECT_EQ(UBY[0], 8 * 20);
  EXPECT_EQ(LBX[0], 648 + 8 * 42); EXPECT_EQ(LBY[0], 8 * 26);
  EXPECT_TRUE(cell_shows(bmp, 42, 20, 130, C_Red));
  // Cell (41, 20) lies inside the dirty rectangle yet keeps the yellow. The rectangle says what to
  // present, not what to repaint.
  EXPECT_EQ(getpixel(bmp, 640 + 8 * 41 + 3, 8 * 20 + 3), C_Yellow);  // not repainted
}

TEST_F(PlayfieldDrawing, AFullRedrawRepaintsEveryCellWhileRedrawIsOwed) {
  settled_pass(1);
  clear_to_color(bmp, C_Yellow);
  // The cache still matches every cell, so without the owed redraw the yellow would survive almost
  // everywhere.
  zone->redraw = 1;
  pass(2);
  EXPECT_TRUE(cell_shows(bmp, 0, 0, GLYPH_UNSEEN, 0));
  EXPECT_TRUE(cell_shows(bmp, 79, 49, GLYPH_UNSEEN, 0));
  EXPECT_TRUE(cell_shows(bmp, 41, 25, 130, WHITE));
  EXPECT_EQ(zone->redraw, 1);  // lowering it is the presentation's business
  EXPECT_EQ(UBX[0], 640); EXPECT_EQ(UBY[0], 0); EXPECT_EQ(LBX[0], 1280); EXPECT_EQ(LBY[0], 400);
}

// Night replaces the colour of actors, items and ground alike, but an unseen cell keeps colour 0.
// If it took the night colour, the edge of sight would no longer be black.
TEST_F(PlayfieldDrawing, AtNightEverythingInSightIsNightColouredOutOfSightStaysBlack) {
  ACTOR* npc = put_actor(zone.get(), 43, 25);
  npc->model = 139;
  npc->color = C_Red;
  put_ground_item(zone.get(), 40, 28);
  zone->pos[38][24].color = C_Yellow;
  night_timer = 0;
  pass(1);
  EXPECT_TRUE(cell_shows(bmp, 43, 25, 139, C_Night));
  EXPECT_TRUE(cell_shows(bmp, 40, 28, GLYPH_ITEM, C_Night));
  EXPECT_TRUE(cell_shows(bmp, 38, 24, 130, C_Night));
  EXPECT_EQ(past[40][25].color, C_Night);  // the player too (his outline lies over it)
  EXPECT_TRUE(cell_shows(bmp, 60, 25, GLYPH_UNSEEN, 0));
}

TEST_F(PlayfieldDrawing, AHidingActorInSightShowsItsGlyphInTheCellsColour) {
  zone->pos[41][25].color = C_Dark_Grey;
  ACTOR* hider = put_actor(zone.get(), 41, 25);  // beside the player: always seen
  hider->model = 152;
  hider->color = C_Red;
  // Hiding changes only the colour: the glyph 152 stays and the red gives way to the cell's dark
  // grey. The actor still counts as seen, so its flag stays clear; the mouse tests show that a
  // click passes over an actor whose flag is set.
  hider->visibility = 5;
  pass(1);
  EXPECT_TRUE(cell_shows(bmp, 41, 25, 152, C_Dark_Grey));
  EXPECT_FALSE(zone->pos[41][25].things[0].unseen);
}

// The wall at column 43 stands between the player and column 44. An actor hidden behind it makes
// the cell fall back to its own glyph, and the item in slot 1 is not tried as a substitute, so its
// flag keeps its value.
TEST_F(PlayfieldDrawing, AnActorOutOfLineOfSightShowsTheCellNotTheItemUnderIt) {
  put_wall(zone.get(), 43, 25);
  zone->pos[43][25].model = 133;
  zone->pos[44][25].model = 141;
  ACTOR* npc = put_actor(zone.get(), 44, 25);
  npc->model = 139;
  put_ground_item(zone.get(), 44, 25);
  pass(1);
  EXPECT_TRUE(zone->pos[44][25].things[0].unseen);
  EXPECT_FALSE(zone->pos[44][25].things[1].unseen);  // not looked at
  EXPECT_EQ(past[44][25].glyph, 141);
  EXPECT_TRUE(cell_shows(bmp, 44, 25, 141, WHITE));
}

TEST_F(PlayfieldDrawing, ItemsShowAsTheItemGlyphInWhiteOnlyInLineOfSight) {
  // Both items are 5 cells away, well inside the diamond, so the wall at (40, 29) alone makes the
  // difference for the second one.
  put_ground_item(zone.get(), 40, 20);
  put_wall(zone.get(), 40, 29);
  put_ground_item(zone.get(), 40, 30);
  zone->pos[40][30].model = 141;
  pass(1);
  EXPECT_TRUE(cell_shows(bmp, 40, 20, GLYPH_ITEM, WHITE));
  EXPECT_FALSE(zone->pos[40][20].things[1].unseen);
  EXPECT_TRUE(zone->pos[40][30].things[1].unseen);
  EXPECT_EQ(past[40][30].glyph, 141);
  // Out of sight the flags are left as they were.
  put_ground_item(zone.get(), 70, 25);
  // This item is 30 cells away. Line of sight is worked out only inside the diamond, so a flag
  // outside it keeps its last value and says nothing about the present.
  zone->pos[70][25].things[1].unseen = false;
  pass(2);
  EXPECT_FALSE(zone->pos[70][25].things[1].unseen);
}

TEST_F(PlayfieldDrawing, AnUnseenActorBecomesSeenAgainWhenTheWallGoes) {
  put_wall(zone.get(), 43, 25);
  ACTOR* npc = put_actor(zone.get(), 44, 25);
  npc->model = 139;
  settled_pass(1);
  EXPECT_TRUE(zone->pos[44][25].things[0].unseen);
  // Neither the actor nor its cell changes here, only the wall beside it. The sight check
  // therefore has to run on each pass for actors in range, not just for cells that differ from the
  // cache.
  zone->pos[43][25].land = land_floor;
  pass(2);
  EXPECT_FALSE(zone->pos[44][25].things[0].unseen);
  EXPECT_TRUE(cell_shows(bmp, 44, 25, 139, WHITE));
}

// ---- Indicators -------------------------------------------------------------

class Indicators : public PlayfieldTest {};

// The blink follows the frame number handed to the pass, not the number of passes: frames 1, 29,
// 30 and 31 are only four passes, and the flip comes at 30. The calm actor shows that an outline
// needs a reason.
TEST_F(Indicators, PlayerHostileAndGroupMemberOutlinesBlinkEveryThirtyFrames) {
  ACTOR* foe = put_actor(zone.get(), 42, 25);
  foe->model = 139;
  foe->attacking = true;
  foe->target.set_actor(hero);
  ACTOR* friend_ = put_actor(zone.get(), 38, 25);
  friend_->home_zone_x = 50000;
  friend_->attitude = attitude_group_stand(0);
  ACTOR* calm = put_actor(zone.get(), 40, 22);
  pass(1);  // ind_cnt 0: the dark colours
  EXPECT_TRUE(cell_shows_outlined(bmp, 40, 25, hero->model, hero->color, C_Dark_Blue));
  EXPECT_TRUE(cell_shows_outlined(bmp, 42, 25, 139, WHITE, C_Dark_Red));
  EXPECT_TRUE(cell_shows_outlined(bmp, 38, 25, friend_->model, WHITE, C_Dark_Green));
  EXPECT_TRUE(cell_shows(bmp, 40, 22, calm->model, WHITE));
  pass(29);
  EXPECT_EQ(ind_cnt, 0);
  pass(30);  // flips to the bright colours
  EXPECT_EQ(ind_cnt, 1);
  EXPECT_TRUE(cell_shows_outlined(bmp, 40, 25, hero->model, hero->color, C_Blue));
  EXPECT_TRUE(cell_shows_outlined(bmp, 42, 25, 139, WHITE, C_Red));
  EXPECT_TRUE(cell_shows_outlined(bmp, 38, 25, friend_->model, WHITE, C_Green));
  pass(31);
  EXPECT_EQ(ind_cnt, 1);
}

// The cell matches the cache here, but the outline is drawn afresh and must be marked, or a blink
// would never be carried to the screen.
TEST_F(Indicators, AnOutlineMarksItsCellDirtyEveryFrame) {
  settled_pass(1);
  pass(2);
  EXPECT_EQ(UBX[0], 640); EXPECT_EQ(UBY[0], 8 * 25);
  EXPECT_EQ(LBX[0], 648 + 8 * 40); EXPECT_EQ(LBY[0], 8 * 26);
}

// The glyphs and colours of both actors stay the same, so `past` sees no change. The cells are
// repainted because the outline wanted now differs from the one remembered, and the opaque glyph
// wipes the old frame.
TEST_F(Indicators, AnOutlineNoLongerWantedIsWipedFromTheCell) {
  ACTOR* foe = put_actor(zone.get(), 42, 25);
  foe->model = 139;
  foe->attacking = true;
  foe->target.set_actor(hero);
  ACTOR* member = put_actor(zone.get(), 38, 25);
  member->home_zone_x = 50000;
  member->attitude = attitude_group_stand(0);
  settled_pass(1);
  ASSERT_TRUE(cell_shows_outlined(bmp, 42, 25, 139, WHITE, C_Dark_Red));
  foe->attacking = false;                 // it stops attacking
  member->home_zone_x = -1;               // and the member is disbanded
  member->attitude = 0;
  pass(2);
  EXPECT_TRUE(cell_shows(bmp, 42, 25, 139, WHITE));
  EXPECT_TRUE(cell_shows(bmp, 38, 25, member->model, WHITE));
}

TEST_F(Indicators, ABlinkAloneDoesNotRepaintTheCell) {
  ACTOR* foe = put_actor(zone.get(), 42, 25);
  foe->attacking = true;
  foe->target.set_actor(hero);
  settled_pass(1);
  // Offset (3, 3) lies inside the outline, while the corners (0, 0) and (7, 7) checked below lie
  // on it. Repainting the cell would destroy this pixel; drawing the frame alone does not.
  putpixel(bmp, 640 + 8 * 42 + 3, 8 * 25 + 3, C_Yellow);  // survives unless repainted
  pass(30);
  EXPECT_EQ(getpixel(bmp, 640 + 8 * 42, 8 * 25), C_Red);
  EXPECT_EQ(getpixel(bmp, 640 + 8 * 42 + 7, 8 * 25 + 7), C_Red);
  EXPECT_EQ(getpixel(bmp, 640 + 8 * 42 + 3, 8 * 25 + 3), C_Yellow);
  // The memory holds the dark shade even while the bright one is on screen. It identifies the kind
  // of outline, so a blink does not look like a change that needs a repaint.
  EXPECT_EQ(past_indicator[42][25], C_Dark_Red);
}

// ---- The effect indicator ---------------------------------------------------

struct EffectCase {
  int types[2];  // item types in effect slots 18 and 19, -99 for empty
  bool good, bad;
  const char* text;
  // A pointer, because the parameters are built when the tests are registered and the colour
  // variables may be filled in later. The value is read when the test runs.
  int* colour;
};

class EffectIndicator : public PlayfieldTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectIndicator, IsDrawnOnScreenAndInTheDrawingRegionWhenItChanges) {
  const EffectCase& e = GetParam();
  for (int i = 0; i < 2; i++) {
    if (e.types[i] == -99) continue;
    ITEM* effect = give_item(hero, 18 + i, true, "EFFECT");
    effect->type = e.types[i];
  }
  good_etu = !e.good;  // as last drawn: the opposite, so the marks change
  bad_etu = !e.bad;
  // The marks are looked at on a beat of the player's age, not on every pass. The test uses 59
  // here and 119 below, 60 ticks apart.
  hero->age_ticks = 59;
  pass(1);
  EXPECT_EQ(good_etu, e.good);
  EXPECT_EQ(bad_etu, e.bad);
  BITMAP* expected = create_bitmap(40, 8);
  clear_to_color(expected, 0);
  textout_ex(expected, smallfont, e.text, 0, 0, *e.colour, 0);
  // The width includes trailing blanks, as in "BAD  ". They are drawn with an opaque background
  // and so erase the rest of a longer word.
  int w = text_length(smallfont, e.text);
  // The text goes straight to the screen because incremental frames do not refresh the label strip
  // from x 120 to 215. The copy at 640 + 193 = 833 in the drawing region keeps the label there as
  // well.
  EXPECT_TRUE(same_pixels(screen, 193, 445, expected, 0, 0, w, text_height(smallfont)));
  EXPECT_TRUE(same_pixels(bmp, 833, 445, expected, 0, 0, w, text_height(smallfont)));
  destroy_bitmap(expected);
  // Unchanged at the next beat: not drawn again.
  clear_to_color(screen, 0);
  hero->age_ticks = 119;
  pass(3);
  for (int x = 193; x < 193 + w; x++)
    for (int y = 445; y < 445 + text_height(smallfont); y++) ASSERT_EQ(getpixel(screen, x, y), 0);
}

// One mixed item gives the same mark as a normal and an evil item together, since only the two
// flags decide the text. No effects at all gives neither flag and "NONE".
INSTANTIATE_TEST_SUITE_P(Marks, EffectIndicator,
                         ::testing::Values(EffectCase{{0, -99}, true, false, "GOOD", &C_Green},
                                           EffectCase{{1, -99}, false, true, "BAD  ", &C_Red},
                                           EffectCase{{0, 1}, true, true, "MIX ", &C_Yellow},
                                           EffectCase{{2, -99}, true, true, "MIX ", &C_Yellow},
                                           EffectCase{{-99, -99}, false, false, "NONE", &C_Grey}),
                         [](const ::testing::TestParamInfo<EffectCase>& i) {
                           auto type = [](int t) {
                             return t == -99 ? "empty" : t == 0 ? "normal" : t == 1 ? "evil" : "mixed";
                           };
                           return std::string(type(i.param.types[0])) + "_" + type(i.param.types[1]);
                         });

class EffectSlots : public PlayfieldTest {};

// Slots 18 to 35 form the effect list, the same slots the status-bar clicks reach at range 38.
// Slot 3 lies before it and 36 is the first one after it, so evil items there must not raise a
// mark even on a beat.
TEST_F(EffectSlots, OnlyTheEffectListCountsForTheIndicator) {
  ITEM* carried = give_item(hero, 3, true, "CARRIED");
  carried->type = type_evil;
  ITEM* poison = give_item(hero, 36, true, "POISON");
  poison->type = type_evil;
  hero->age_ticks = 59;
  pass(1);
  EXPECT_FALSE(bad_etu);
  EXPECT_FALSE(good_etu);
}

// ---- Keyboard targeting ------------------------------------------------------

class Targeting : public PlayfieldTest {
 protected:
  // It takes both parts to be hostile: the actor is attacking and its target is the player.
  ACTOR* hostile(int x, int y) {
    ACTOR* a = put_actor(zone.get(), x, y);
    a->attacking = true;
    a->target.set_actor(hero);
    return a;
  }
};

// The calm actor is nearest at distance 1 but of the wrong kind, so the foe at distance 3 beats
// the one at 5.
TEST_F(Targeting, TheNearestShownCandidateOfTheKindWinsAndStopsThePlayersAttack) {
  ACTOR* far_foe = hostile(45, 25);
  ACTOR* near_foe = hostile(40, 22);
  put_actor(zone.get(), 41, 25);  // calm: not a hostile candidate
  // Fighting a live foe: only the answer to the request stops the attack.
  hero->attacking = true;
  hero->target.set_actor(far_foe);
  targetting_what = target_enemy;
  pass(1);
  EXPECT_EQ(set_target_to.actor, near_foe);
  EXPECT_EQ(set_target_to.item, nullptr);
  EXPECT_FALSE(hero->attacking);
}

// All three foes are 3 cells away. The scan goes column by column from the west, so column 37
// comes first, and an equal distance does not replace a candidate already found. A row-by-row scan
// would have picked (40, 22).
TEST_F(Targeting, TiesKeepTheFirstInScanOrder) {
  ACTOR* west = hostile(37, 25);
  hostile(43, 25);
  hostile(40, 22);
  targetting_what = target_enemy;
  pass(1);
  EXPECT_EQ(set_target_to.actor, west);
}

TEST_F(Targeting, EachKindFindsItsOwnCandidates) {
  hostile(44, 25);
  ACTOR* calm = put_actor(zone.get(), 46, 25);
  ACTOR* member = put_actor(zone.get(), 47, 25);
  member->home_zone_x = 50000;
  member->attitude = attitude_group_stand(0);  // standing ground still counts
  ITEM* item = put_ground_item(zone.get(), 40, 31);
  struct { int kind; ACTOR* actor; ITEM* item; } cases[] = {
      {target_non_enemy, calm, nullptr}, {target_group_member, member, nullptr}, {target_item, nullptr, item}};
  for (auto& k : cases) {
    // Empties the last answer so that one left over from the previous kind cannot satisfy the
    // checks.
    set_target_to.set_nothing();
    targetting_what = k.kind;
    pass(1);
    EXPECT_EQ(set_target_to.actor, k.actor) << k.kind;
    EXPECT_EQ(set_target_to.item, k.item) << k.kind;
  }
}

TEST_F(Targeting, UnshownCandidatesAndThePlayerAreNeverChosen) {
  put_wall(zone.get(), 43, 25);
  hostile(44, 25);             // behind the wall
  hostile(70, 25);             // out of sight
  put_wall(zone.get(), 40, 29);
  put_ground_item(zone.get(), 40, 30);
  targetting_what = target_enemy;
  pass(1);
  EXPECT_FALSE(set_target_to.f_exists());
  targetting_what = target_item;
  pass(2);
  EXPECT_FALSE(set_target_to.f_exists());
  // The other actors here are hostile, so the player is the only non-enemy in the scan. At
  // distance 0 he would win if he were not excluded.
  targetting_what = target_non_enemy;
  pass(3);
  EXPECT_FALSE(set_target_to.f_exists());  // the player is nobody's candidate
}

// Foe a is 2 cells away and b is 5, so choosing the nearest alone would give a each time. The
// alternation shows that the current target is passed over while another candidate exists.
TEST_F(Targeting, PressingJAgainAcrossPassesAlternatesBetweenTwoHostiles) {
  ACTOR* a = hostile(42, 25);
  ACTOR* b = hostile(40, 20);
  // Allegro declares `key` volatile, which memset does not accept, hence the cast. The `downkey`
  // latches are cleared too, since a latch left set would swallow the first press.
  memset(const_cast<char*>(key), 0, KEY_MAX);
  for (bool& d : downkey) d = false;
  hero->target.set_actor(hero);
  ACTOR* chosen[4] = {};
  unsigned int frame = 1;
  for (ACTOR*& c : chosen) {
    // Each press takes three passes. The request is posted after the first pass has scanned, so
    // only the second can answer it, and the third lets the released key be noticed before the
    // next press.
    key[KEY_J] = 1;
    pass(frame++);
    handle_targeting_and_help();  // posts the request
    EXPECT_EQ(targetting_what, target_enemy);
    key[KEY_J] = 0;
    pass(frame++);                // the scan answers it
    handle_targeting_and_help();  // and the loop applies it
    EXPECT_EQ(targetting_what, 0);
    c = hero->target.actor;
    pass(frame++);
    handle_targeting_and_help();  // J is up: the latch clears
  }
  EXPECT_EQ(chosen[0], a);
  EXPECT_EQ(chosen[1], b);
  EXPECT_EQ(chosen[2], a);
  EXPECT_EQ(chosen[3], b);
}

TEST_F(Targeting, NoCandidateLeavesThePlayerWithoutATarget) {
  memset(const_cast<char*>(key), 0, KEY_MAX);
  for (bool& d : downkey) d = false;
  // The player starts with himself as target, so the empty target at the end must come from the
  // failed search: an empty answer is applied, not ignored.
  hero->target.set_actor(hero);
  key[KEY_J] = 1;
  pass(1);
  handle_targeting_and_help();
  key[KEY_J] = 0;
  pass(2);
  handle_targeting_and_help();
  EXPECT_FALSE(hero->target.f_exists());
}

}  // namespace
