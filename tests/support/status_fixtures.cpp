/*
 * Puts the status bar's globals into a fixed start state around each test and drives
 * display_status one pass at a time with scripted keys. SetUp points the global back buffer at the
 * scene's bitmap, so a pass draws where the pixel checks can read it, and TearDown puts the old
 * pointer back. Frame and double_click_frame both end in frame_at, which does the pass and records
 * its frame number. Results are read from the buffer's pixels or from the message ring.
 */
#include "support/status_fixtures.h"

#include <cstring>

#include "media/input.h"
#include "media/platform.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/messages.h"
#include "model/world.h"
#include "shell/game.h"
#include "shell/present.h"
#include "statusbar/locator_quest.h"
#include "statusbar/status.h"

void reset_status_state() {
  display_mode = mode_target;
  range = range_inventory;
  object_view = -1;
  selected_object = -1;
  stack_object = 1;
  player_trading = false;
  quest_limit = false;
  health_bar = 0.0f;
  for (int i = 0; i < 2; i++) old_health[i] = old_health_diff[i] = old_health_clr[i] = 0.0f;
  t0 = 0.0f;
  for (bool& d : downkey) d = false;
  for (bool& d : double_click) d = false;
  mouse_dbt = NO_DOUBLE_CLICK;
  // Allegro declares key volatile, which memset does not take, hence the cast.
  memset(const_cast<char*>(key), 0, KEY_MAX);
  text_background = 0;
  locator_zone_x = locator_zone_y = locator_zone_z = 50000;
  locator_x = 40;
  locator_y = 25;
  locator_string = "N/A";
  bm_zone_x = bm_zone_y = bm_zone_z = 50000;
  bm_x = 40;
  bm_y = 25;
  last_sample_call = SampleCall();
  sample_calls = 0;
  player_devices_active = 0;
  for (int& q : quick_etu) q = no_shortcut;
  key_shifts = 0;
}

void StatusBarTest::SetUp() {
  PlayfieldTest::SetUp();
  reset_status_state();
  previous_buffer = buffer;
  buffer = bmp;
  frame_no = 0;
}

void StatusBarTest::TearDown() {
  // Comes before the base class's TearDown, so that the global no longer points at the scene's
  // bitmap while the scene is torn down.
  buffer = previous_buffer;
  reset_status_state();
  // Has to follow the reset, which sets this to 0.
  text_background = -1;
  PlayfieldTest::TearDown();
}

void StatusBarTest::frame_at(unsigned int count, std::initializer_list<int> keys) {
  memset(const_cast<char*>(key), 0, KEY_MAX);
  for (int k : keys) key[k] = 1;
  frame_counter = count;
  // Later calls of frame count on from here: after frame_at(30) the next pass is 31.
  frame_no = count;
  display_status();
  memset(const_cast<char*>(key), 0, KEY_MAX);
  // As place_mouse does later in every pass.
  double_click[0] = double_click[1] = false;
}

void StatusBarTest::frame(std::initializer_list<int> keys) {
  unsigned int next = frame_no + 1;
  // After frame 29 the next pass is 31, so frame 30 is reached by frame_at alone.
  if (next % 30 == 0) next += 1;  // keep clear of the half-second samples
  frame_at(next, keys);
}

void StatusBarTest::double_click_frame(std::initializer_list<int> keys) {
  double_click[0] = true;
  frame(keys);
}

bool StatusBarTest::shows(int x, int y, FONT* f, int colour, const std::string& text) const {
  int w = text_length(f, text.c_str()), h = text_height(f);
  BITMAP* expected = create_bitmap(w, h);
  clear_to_color(expected, 0);
  // The background is drawn too, so stray pixels between the letters fail the match. Pixels beyond
  // the text's own box are not compared.
  textout_ex(expected, f, text.c_str(), 0, 0, colour, 0);
  bool same = same_pixels(buffer, x, y, expected, 0, 0, w, h);
  destroy_bitmap(expected);
  return same;
}

bool StatusBarTest::blank(int x, int y, int w, int h) const {
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++)
      if (getpixel(buffer, x + i, y + j) != 0) return false;
  return true;
}

void StatusBarTest::wipe_status_area() { rectfill(buffer, 0, 400, BUFFER_W - 1, BUFFER_H - 1, 0); }

std::vector<std::string> StatusBarTest::shown_messages() const {
  std::vector<std::string> texts;
  for (const MESSAGE& m : msg)
    if (m.timer > 0) texts.push_back(m.text);
  return texts;
}

int StatusBarTest::colour_of(const std::string& text) const {
  for (const MESSAGE& m : msg)
    if (m.timer > 0 && m.text == text) return m.color;
  return -1;
}

void StatusBarTest::clear_messages() {
  for (MESSAGE& m : msg) m = MESSAGE();
  current_message = 0;
  last_message.clear();
  last_message_number = 0;
}

ACTOR* StatusBarTest::put_person(int x, int y, bool target_it) {
  ACTOR* person = put_actor(zone.get(), x, y, "PERSON");
  person->attitude = 15;
  // Without target_it the hero keeps whatever target was set before.
  if (target_it) hero->target.set_actor(person);
  return person;
}
