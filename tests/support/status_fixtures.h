// A status-bar scene for headless tests: the play-field scene (an open zone,
// the player at its centre) with the back buffer pointed at the scene's
// bitmap, the status bar's state at its start values, and scripted passes of
// display_status with chosen keys and double clicks; plus pixel checks of
// texts in the mirror region and look-ups in the message ring.
#pragma once

#include <allegro.h>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/playfield_fixtures.h"

// The status bar's state as at program start: the Target panel, the
// Inventory range, no selection, no trading, no quest handed out yet, the
// readouts at 0, every latch clear, no double click, no key down, black text
// background; no device switched on, no quick ETU bound, no Shift.
void reset_status_state();

class StatusBarTest : public PlayfieldTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One pass of display_status at the next frame (frames count from 1, so a
  // half-second sample comes only at frames 30, 60, ...) with exactly these
  // keys down; the keys are released afterwards.
  void frame(std::initializer_list<int> keys = {});
  // The same with the play field's double click of the last pass raised.
  void double_click_frame(std::initializer_list<int> keys = {});
  // The pass at this frame count.
  void frame_at(unsigned int count, std::initializer_list<int> keys = {});

  // The text printed at (x, y) of the back buffer in this font and colour on
  // black, pixel for pixel.
  bool shows(int x, int y, FONT* font, int colour, const std::string& text) const;
  // Nothing but black in the box (x, y, w, h) of the back buffer.
  bool blank(int x, int y, int w, int h) const;
  // Clears the back buffer's status area (both regions) to black.
  void wipe_status_area();

  // The texts of the ring rows being shown (timer above 0), in ring order,
  // and the colour of a shown row holding `text` (-1 when none).
  std::vector<std::string> shown_messages() const;
  int colour_of(const std::string& text) const;
  bool posted(const std::string& text) const { return colour_of(text) != -1; }
  // Forgets every message (so that the next posting of any text is new).
  void clear_messages();

  // A person standing at (x, y), calm (attitude 15), not targeting anyone;
  // the zone owns it. `target_it` makes it the player's target.
  ACTOR* put_person(int x, int y, bool target_it = true);

  unsigned int frame_no = 0;
  BITMAP* previous_buffer = nullptr;
};
