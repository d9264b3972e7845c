// The status bar's frame: the player's health bar and readout, the message
// rows, the mode keys and marker, leaving the Target panel, the Skills panel,
// and the tail's highlight and target health.
#include <allegro.h>

#include "media/dirty_rect.h"
#include "media/input.h"
#include "media/resources.h"
#include "model/messages.h"
#include "statusbar/status.h"
#include "support/status_fixtures.h"

namespace {

using StatusFrame = StatusBarTest;

// ---- Modes -------------------------------------------------------------------

struct ModeCase {
  // Names the case in the generated test name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  // Mode alone does not identify a panel: Inventory and Effects are both mode 1 and differ by
  // range, 20 against 38. That is why each case carries the pair.
  int mode, range;        // before
  std::vector<int> keys;  // pressed one after the other, each released after its pass
  int want_mode, want_range;
};

class ModeKeys : public StatusBarTest, public ::testing::WithParamInterface<ModeCase> {};

// Starts in the given mode and range, sends the keys through whole frames and compares only where
// they end up. The selection set here is not checked; TabActsOncePerPressAndClearsTheSelection
// covers that.
TEST_P(ModeKeys, LeadToTheirPanel) {
  const ModeCase& c = GetParam();
  display_mode = c.mode;
  range = c.range;
  object_view = selected_object = 3;
  for (int k : c.keys) {
    frame({k});
    // The empty frame lets the key go. Without it the six TABs of FullCycle would count as one
    // held key and take a single step.
    frame();
  }
  EXPECT_EQ(display_mode, c.want_mode);
  EXPECT_EQ(range, c.want_range);
}

// The TAB cases chain into one cycle: 0, then 1 with range 20, 2, 3, 1 with range 38, 5 and back
// to 0. In ETThenTabGoesToQuest, E sets range 38 and T changes the mode but leaves that range, so
// TAB steps on as if from Effects and ends in 5 rather than 1. L and S likewise leave the range
// alone, while I, E and Q set it.
INSTANTIATE_TEST_SUITE_P(
    StatusFrame, ModeKeys,
    ::testing::Values(
        ModeCase{"TabFromTargetToInventory", 0, 20, {KEY_TAB}, 1, 20},
        ModeCase{"TabFromInventoryToLocator", 1, 20, {KEY_TAB}, 2, 20},
        ModeCase{"TabFromSkillsToEffects", 3, 20, {KEY_TAB}, 1, 38},
        ModeCase{"TabFromEffectsToQuest", 1, 38, {KEY_TAB}, 5, 20},
        ModeCase{"TabFromQuestToTarget", 5, 20, {KEY_TAB}, 0, 20},
        ModeCase{"FullCycle", 0, 20, {KEY_TAB, KEY_TAB, KEY_TAB, KEY_TAB, KEY_TAB, KEY_TAB}, 0, 20},
        ModeCase{"ETThenTabGoesToQuest", 2, 20, {KEY_E, KEY_T, KEY_TAB}, 5, 20},
        ModeCase{"IGoesToInventory", 3, 38, {KEY_I}, 1, 20},
        ModeCase{"EGoesToEffects", 0, 20, {KEY_E}, 1, 38},
        ModeCase{"LKeepsTheRange", 0, 21, {KEY_L}, 2, 21},
        ModeCase{"SKeepsTheRange", 0, 38, {KEY_S}, 3, 38},
        ModeCase{"QGoesToQuest", 0, 20, {KEY_Q}, 5, 20}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(StatusFrame, TabActsOncePerPressAndClearsTheSelection) {
  object_view = selected_object = 4;
  frame({KEY_TAB});
  EXPECT_EQ(display_mode, 1);
  EXPECT_EQ(object_view, -1);
  EXPECT_EQ(selected_object, -1);
  // Two more frames with the key still down. One repeat could pass by luck if the code stepped on
  // alternate frames.
  frame({KEY_TAB});
  frame({KEY_TAB});
  EXPECT_EQ(display_mode, 1) << "a held TAB steps once";
  frame();
  frame({KEY_TAB});
  EXPECT_EQ(display_mode, 2);
}

TEST_F(StatusFrame, ADirectKeyHeldWithTabWins) {
  frame({KEY_T, KEY_TAB});
  EXPECT_EQ(display_mode, 0);
  // The first key down wins: I before E, T before everything.
  frame({KEY_E, KEY_I});
  EXPECT_EQ(display_mode, 1);
  EXPECT_EQ(range, 20);
  frame({KEY_Q, KEY_T});
  EXPECT_EQ(display_mode, 0);
}

struct MarkerCase {
  const char* name;
  // The row is the label's text position. Rows are 10 pixels apart, from 405 for mode 0 down to
  // 455 for mode 5.
  int mode, range, y;  // y -1: no marker
};

class ModeMarker : public StatusBarTest, public ::testing::WithParamInterface<MarkerCase> {};

// Looks at all six label rows, not just the expected one, so a second marker or one in the wrong
// row fails as well. With y at -1 no row matches and all six have to be blank.
TEST_P(ModeMarker, PointsAtTheModeLabel) {
  const MarkerCase& c = GetParam();
  display_mode = c.mode;
  range = c.range;
  frame();
  for (int y : {405, 415, 425, 435, 445, 455}) {
    if (y == c.y) EXPECT_TRUE(shows(1382, y, font2871, C_Green, "->")) << "at y " << y;
    else EXPECT_TRUE(blank(1382, y, 16, 8)) << "at y " << y;
  }
}

// Inventory, Effects and the ground item list share mode 1, and the range decides between rows
// 415, 445 and no marker. A new range in mode 1 needs a case of its own here.
INSTANTIATE_TEST_SUITE_P(StatusFrame, ModeMarker,
                         ::testing::Values(MarkerCase{"Target", 0, 20, 405},
                                           MarkerCase{"Inventory", 1, 20, 415},
                                           MarkerCase{"Locator", 2, 20, 425},
                                           MarkerCase{"Skills", 3, 20, 435},
                                           MarkerCase{"Effects", 1, 38, 445},
                                           MarkerCase{"Quest", 5, 20, 455},
                                           MarkerCase{"ItemListOfAGroundItem", 1, 21, -1}),
                         [](const ::testing::TestParamInfo<MarkerCase>& info) {
                           return std::string(info.param.name);
                         });

// The first frame runs in the Target panel and must change nothing. The second runs in mode 2,
// where trading stops, the stack position returns to 1 and the target is dropped. The unseen flag
// is set beforehand so that a reset which also cleared it would show.
TEST_F(StatusFrame, EveryPanelButTargetEndsTrading) {
  ITEM* ware = put_ground_item(zone.get(), 41, 25, "WARE");
  hero->target.set_item(ware);
  hero->target.unseen = true;
  player_trading = true;
  stack_object = 3;
  frame();
  EXPECT_TRUE(player_trading) << "the Target panel keeps trading";
  EXPECT_EQ(hero->target.item, ware);

  display_mode = 2;
  frame();
  EXPECT_FALSE(player_trading);
  EXPECT_EQ(stack_object, 1);
  EXPECT_FALSE(hero->target.f_exists());
  EXPECT_TRUE(hero->target.unseen) << "the unseen flag is left";
}

// The counterpart of the trading case: the target and stack position are reset only as part of
// ending a trade, so merely changing panels has to leave both as they were.
TEST_F(StatusFrame, LeavingTargetWithoutTradingKeepsTheTarget) {
  hero->target.set_actor(hero);
  stack_object = 2;
  display_mode = 3;
  frame();
  EXPECT_EQ(hero->target.actor, hero);
  EXPECT_EQ(stack_object, 2);
}

// ---- Health ------------------------------------------------------------------

TEST_F(StatusFrame, PlayerHealthBarInTheDrawingRegion) {
  hero->stamina = 10;  // maximum 42.857
  // Half health on a bar that runs from x 640 to 740: half of its 100 steps puts the last red
  // pixel at 690 and the first grey one at 691. Rows 407 and 413 stay black, so the bar lies
  // between them.
  hero->hp = 0.5f * 42.857f;
  frame();
  EXPECT_EQ(getpixel(bmp, 640, 410), C_Red);
  EXPECT_EQ(getpixel(bmp, 690, 410), C_Red);
  EXPECT_EQ(getpixel(bmp, 691, 410), C_Dark_Grey);
  EXPECT_EQ(getpixel(bmp, 740, 412), C_Dark_Grey);
  EXPECT_EQ(getpixel(bmp, 741, 410), 0);
  EXPECT_EQ(getpixel(bmp, 640, 407), 0);
  EXPECT_EQ(getpixel(bmp, 640, 413), 0);
}

// The sign of the item's recovery picks the colour. The same item stays in the same slot for both
// frames, so the change from green to red comes from the recovery value alone. It is given
// inactive and counts all the same.
TEST_F(StatusFrame, PoisonWithNegativeRecoveryDrawsTheBarGreen) {
  hero->hp = 1.0f;
  ITEM* poison = give_item(hero, 36, false, "POISON");
  poison->hp_recovery = -1.0f;
  frame();
  EXPECT_EQ(getpixel(bmp, 650, 410), C_Green);
  poison->hp_recovery = 0.5f;
  frame();
  EXPECT_EQ(getpixel(bmp, 650, 410), C_Red);
}

TEST_F(StatusFrame, ADeadPlayersBarStaysInsideItsBox) {
  // Health below zero gives a negative share. Used as a width without a limit, it would put the
  // end of the bar left of x 640.
  hero->hp = -30.0f;
  frame();
  EXPECT_EQ(getpixel(bmp, 639, 410), 0) << "nothing is drawn left of the bar";
  EXPECT_EQ(getpixel(bmp, 660, 410), C_Dark_Grey);
}

TEST_F(StatusFrame, HealthReadoutSamplesTwiceASecond) {
  hero->stamina = 10;
  hero->hp = 20.0f;
  // Samples fall on multiples of 30. Each one shows the health minus that of the sample before,
  // then becomes the value to compare with next. The remembered health starts at 0, hence the
  // +20.0 here.
  frame_at(30);  // sample: +20 from 0
  EXPECT_FLOAT_EQ(old_health_diff[0], 20.0f);
  EXPECT_EQ(static_cast<int>(old_health_clr[0]), C_Green);
  EXPECT_TRUE(shows(1280, 400, font2871, C_Green, "HP  +20.0"));
  // Changed between two samples, so frame 31 must still show the old text. Frame 60 then gives
  // 15.5 - 20 = -4.5 in red, and frame 90 gives 15.5 - 15.5, shown as +0.0 in white.
  hero->hp = 15.5f;
  frame_at(31);  // no sample: the readout stays
  EXPECT_TRUE(shows(1280, 400, font2871, C_Green, "HP  +20.0"));
  frame_at(60);
  EXPECT_TRUE(shows(1280, 400, font2871, C_Red, "HP  -4.5"));
  frame_at(90);
  EXPECT_TRUE(shows(1280, 400, font2871, 0xffff, "HP  +0.0"));
  EXPECT_FLOAT_EQ(old_health[0], 15.5f);
}

// ---- Messages ------------------------------------------------------------------

TEST_F(StatusFrame, MessageRowsFollowTheRingAndAge) {
  add_message("FIRST", C_Green);
  add_message("SECOND", C_Red);
  frame();  // posted during the tick: drawn in this frame
  EXPECT_TRUE(shows(1280, 430, smallfont, C_Green, "FIRST"));
  EXPECT_TRUE(shows(1280, 440, smallfont, C_Red, "SECOND"));
  // Drawing a row also ages it by one, in the same frame in which it is first shown.
  EXPECT_EQ(msg[0].timer, message_life - 1);
  // The row the next line takes is grey.
  EXPECT_EQ(getpixel(bmp, 1380, 450), C_Dark_Grey);
  EXPECT_EQ(getpixel(bmp, 1280, 458), C_Dark_Grey);
  EXPECT_EQ(getpixel(bmp, 1381, 450), 0);

  // A timer of 1 is the last value that is still drawn. The frame shows the row and takes the
  // timer to 0, and the next frame skips it. The wipes between frames matter, because text left
  // from an earlier frame would otherwise pass as newly drawn.
  msg[0].timer = 1;
  wipe_status_area();
  frame();
  EXPECT_TRUE(shows(1280, 430, smallfont, C_Green, "FIRST")) << "its last frame";
  EXPECT_EQ(msg[0].timer, 0);
  wipe_status_area();
  frame();
  EXPECT_TRUE(blank(1280, 430, 100, 8)) << "an expired row stays empty";
  EXPECT_TRUE(shows(1280, 440, smallfont, C_Red, "SECOND"));
}

TEST_F(StatusFrame, AMessageWithAPercentSignIsPrintedAsIs) {
  // Used as a printf format, this text would make the drawing call read arguments that were not
  // passed. It has to go through as plain data, from posting to drawing.
  add_message("100%s %d DONE", 0xffff);
  frame();
  EXPECT_TRUE(shows(1280, 430, smallfont, 0xffff, "100%s %d DONE"));
}

// ---- Skills ------------------------------------------------------------------

TEST_F(StatusFrame, SkillsPanelLinesAndColours) {
  display_mode = 3;
  hero->computer_hacking = 3;
  give_item(hero, 0, true, "DAMPER")->computer_hacking = -5;  // 3 - 5: shown 0.0, red
  hero->mining = 0;
  give_item(hero, 1, true, "DULL PICK")->mining = -2;  // 0 lowered: 0.0, white
  hero->stealing = 2;
  give_item(hero, 2, true, "GLOVES")->stealing = 1.5f;
  give_item(hero, 3, false, "IDLE")->stealing = 10;  // inactive: no part
  hero->swimming = 2.5f;
  frame();
  EXPECT_TRUE(shows(1550, 408, smallfont, 0xffff, "COMPUTER ENGINEERING: 0.0"));
  EXPECT_TRUE(shows(1550, 418, smallfont, C_Red, "COMPUTER HACKING: 0.0"));
  // This skill is not set above, so the value comes from the hero the fixture starts with.
  // Changing the fixture's hero changes this line and the others like it.
  EXPECT_TRUE(shows(1550, 448, smallfont, 0xffff, "HIDING: 1.0"));
  EXPECT_TRUE(shows(1750, 408, smallfont, 0xffff, "MINING: 0.0"));
  EXPECT_TRUE(shows(1750, 438, smallfont, C_Green, "STEALING: 3.5"));
  EXPECT_TRUE(shows(1750, 448, smallfont, 0xffff, "SWIMMING: 2.5%"));
  EXPECT_TRUE(shows(1750, 458, smallfont, 0xffff, "ETU OPERATION: 5.0%"));
  EXPECT_TRUE(shows(1750, 418, smallfont, 0xffff, "NIGHT VISION: 1.0%"));
  EXPECT_TRUE(shows(1550, 438, smallfont, 0xffff, "BUILDING: 0.0"));
}

// ---- The tail ------------------------------------------------------------------

struct HighlightCase {
  const char* name;
  int kind;  // 0 cell, 1 actor, 2 item
};

class TargetHighlight : public StatusBarTest, public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(TargetHighlight, CircleInTheKindsColourInAnyMode) {
  display_mode = 3;
  int c = 45, r = 20, colour = 0;
  switch (GetParam().kind) {
    case 0: hero->target.set_position(&zone->pos[c][r]); colour = C_Blue; break;
    // put_person also makes the person the target, which is why only the other two kinds set one
    // here.
    case 1: put_person(c, r); colour = C_Red; break;
    case 2: hero->target.set_item(put_ground_item(zone.get(), c, r)); colour = C_Green; break;
  }
  // Starts the marked rectangle inside out, with the upper corner at the far end and the lower one
  // at 0. The bounds checked below can then only come from what this frame marks.
  UBX[0] = DRAW_X; UBY[0] = BUFFER_H; LBX[0] = 0; LBY[0] = 0;
  frame_at(59);  // radius trunc(8 - 0.05 x 60) = 5
  // Cells are 8 pixels wide and the map's mirror begins at x 1280, so the extra 4 finds the middle
  // of the cell: 1644 and 164 for cell 45, 20. The marked box reaches 8 pixels to each side of
  // that point, enough for the largest circle.
  int cx = 8 * c + 1284, cy = 8 * r + 4;
  EXPECT_EQ(getpixel(bmp, cx + 5, cy), colour);
  EXPECT_EQ(getpixel(bmp, cx, cy - 5), colour);
  EXPECT_EQ(getpixel(bmp, cx + 6, cy), 0);
  EXPECT_LE(UBX[0], 8 * c + 1276 - DRAW_X);
  EXPECT_LE(UBY[0], 8 * r - 4);
  EXPECT_GE(LBX[0], 8 * c + 1292 - DRAW_X);
  wipe_status_area();
  rectfill(bmp, 1280, 0, 1919, 399, 0);
  // The count starts again at every multiple of 60, so the circle jumps from its smallest back to
  // its largest. The map part is cleared first, or the circle of radius 5 would still be there.
  frame_at(60);  // radius trunc(8 - 0.05) = 7
  EXPECT_EQ(getpixel(bmp, cx + 7, cy), colour);
  EXPECT_EQ(getpixel(bmp, cx + 5, cy), 0);
}

INSTANTIATE_TEST_SUITE_P(StatusFrame, TargetHighlight,
                         ::testing::Values(HighlightCase{"Cell", 0}, HighlightCase{"Actor", 1},
                                           HighlightCase{"Item", 2}),
                         [](const ::testing::TestParamInfo<HighlightCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(StatusFrame, TheCircleFollowsATargetOutOfSight) {
  ACTOR* person = put_person(45, 20);
  // The move is made by hand: the old cell's entry is emptied, the person's coordinates change and
  // the new cell's entry is filled. All three belong together, or the zone and the person would
  // disagree about where he is.
  zone->pos[45][20].things[0].set_nothing();
  person->x = 50;
  person->y = 30;
  zone->pos[50][30].things[0].set_actor(person);
  zone->pos[50][30].things[0].unseen = true;
  frame_at(59);
  EXPECT_EQ(getpixel(bmp, 8 * 50 + 1284 + 5, 8 * 30 + 4), C_Red);
}

TEST_F(StatusFrame, TargetHealthReadoutAndBar) {
  ACTOR* person = put_person(45, 20);
  person->stamina = 7;  // maximum 30.0
  person->hp = 30.0f * 0.25f;
  frame_at(30);
  EXPECT_TRUE(shows(1280, 414, font2871, C_Green, "THP +7.5"));
  EXPECT_EQ(getpixel(bmp, 1280, 424), C_Red);
  EXPECT_EQ(getpixel(bmp, 1305, 424), C_Red);
  EXPECT_EQ(getpixel(bmp, 1306, 424), C_Dark_Grey);
  EXPECT_EQ(getpixel(bmp, 1380, 426), C_Dark_Grey);
  // Targeting the player adds his own readout and bar.
  hero->target.set_actor(hero);
  hero->hp = max_health(hero);
  frame_at(60);
  EXPECT_TRUE(shows(1280, 414, font2871, C_Red, "THP -3.2")) << "the first sample of a new target";
  EXPECT_EQ(getpixel(bmp, 1380, 424), C_Red) << "full health fills the bar";
  EXPECT_EQ(getpixel(bmp, 1284 + 8 * 40 + 7, 8 * 25 + 4), C_Red);
}

TEST_F(StatusFrame, ATargetThatDiedThisFrameShowsAnEmptyBar) {
  ACTOR* person = put_person(45, 20);
  // The readout keeps the true negative difference, 0 to -12.0, while the bar below it stops at
  // empty.
  person->hp = -12.0f;
  frame_at(30);
  EXPECT_TRUE(shows(1280, 414, font2871, C_Red, "THP -12.0"));
  EXPECT_EQ(getpixel(bmp, 1279, 424), 0) << "nothing left of the bar";
  EXPECT_EQ(getpixel(bmp, 1290, 424), C_Dark_Grey);
}

TEST_F(StatusFrame, TargetHeadAndNoTarget) {
  frame();
  EXPECT_TRUE(shows(1530, 406, font2871, 0xffff, "No target selected."));
  ACTOR* person = put_person(45, 20);
  person->level = 7;
  person->model = 'P';
  person->color = C_Yellow;
  // Clears the earlier sentence, which would otherwise remain under the new head line at the same
  // place.
  wipe_status_area();
  frame();
  EXPECT_TRUE(shows(1510, 406, font2871, C_Yellow, "P"));
  EXPECT_TRUE(shows(1530, 406, font2871, 0xffff, "Designation: PERSON"));
  EXPECT_TRUE(shows(1530, 424, font2871, 0xffff, "Level: 7"));
}

TEST_F(StatusFrame, StatusTextsMarkTheMirrorRegion) {
  UBX[0] = DRAW_X; UBY[0] = BUFFER_H; LBX[0] = 0; LBY[0] = 0;
  frame();
  // "No target selected." at mirror (1530, 406) is drawing-region 890.
  EXPECT_LE(UBY[0], 400);
  // The marked area must reach the end of the text, not just its start, or the last letters would
  // not be copied to the screen.
  EXPECT_GE(LBX[0], 890 + text_length(font2871, "No target selected."));
}

}  // namespace
