// A play-field scene for tests of the scan and the rules it runs: an open zone
// with the player at its centre, a 2040 by 480 memory bitmap to draw the field
// into, the game's back buffer (the rules' lines go there), the play field's
// and the rules' globals at their start values, and the means to compare
// drawn cells byte for byte with a glyph drawn on its own.
#pragma once

#include <allegro.h>
#include <memory>
#include <string>

#include "model/actor.h"
#include "model/zone.h"
#include "support/builders.h"
#include "support/headless.h"

// The play field's globals as at program start (past empty, no outlines, the
// dirty rectangles reset, day 350, full light, no targeting request), slow
// motion off, 60 passes a second, sound options on and no fight music, an
// empty message ring, no selected slot, no trading, no autorun, nobody being
// carried over an edge and no zone request recorded.
void reset_playfield_state();

// The 8 by 8 pixels of a cell at drawing-region cell (c, r) of `bitmap` equal
// `glyph` printed in `colour` on black with the game font.
bool cell_shows(BITMAP* bitmap, int c, int r, int glyph, int colour);

// The 8 by 8 pixels of a cell, with its outline (the border pixels) in `colour`
// over the glyph.
bool cell_shows_outlined(BITMAP* bitmap, int c, int r, int glyph, int colour, int outline);

// A line of the message ring holds `text` in `colour` and is still shown.
bool message_shown(const std::string& text, int colour);
// How many rows of the ring hold `text` while shown.
int message_rows_with(const std::string& text);

// The same pixels in two bitmaps over a rectangle.
bool same_pixels(BITMAP* a, int ax, int ay, BITMAP* b, int bx, int by, int w, int h);

class PlayfieldTest : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One scan of the zone at this frame count, with the player as viewer.
  void pass(unsigned int frame);
  // One scan, then the presentation's part: redraw lowered to 0 and the
  // dirty rectangle [0] reset, so the next scan is incremental.
  void settled_pass(unsigned int frame);
  // A dirty rectangle [0] that nothing has grown.
  bool nothing_drawn() const;

  std::unique_ptr<ZONE> zone;
  BITMAP* bmp = nullptr;
  ACTOR* hero = nullptr;  // the player, standing at (40, 25); the zone owns him
};
