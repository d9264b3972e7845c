// The front-end screens before play: the title screen with its ten save slots,
// the story screen and character creation. Each draws once and then polls the
// keys and the mouse once per frame; the draw and poll steps are declared here
// so that tests can run them poll by poll with key[] and the mouse written
// directly.
#pragma once

#include <string>

class ACTOR;

// Chooses Playing_Slot, replaces `player` by a new actor and either loads the
// slot into its zone or creates a character in the start zone.
void title_screen();
// The story screen, then character creation, whose result goes into `player`.
void grab_name();
// Shows the story and the quick tips until the player continues.
void story_screen();

// The wait between two polls of every front-end screen: sleeps until the
// frame after `count` (the main loop's throttle). Tests put their own in to
// change the input between polls.
extern void (*front_end_wait)(unsigned int count);

// ESC, or a quit signal, is down: the screens then call force_quit.
bool front_end_quit_requested();

// ---- Title screen ---------------------------------------------------------

// Draws the title, the credit line, the hints, the slot bands and the ten
// previews (which settle the world clock) into the drawing region, copies it
// to the screen and shows the pointer.
void draw_title_screen();
// The slot whose band holds screen point (x, y), or -1.
int title_slot_at(int x, int y);
// The first slot, 0 to 9, whose digit key is down or whose band holds the
// pointer with the left button down; -1 for none.
int title_slot_chosen();
// After the choice: the click, a new player actor, the slot loaded or a new
// character made and placed in the start zone; the back buffer cleared.
void begin_with_slot(int slot);

// ---- Story screen ---------------------------------------------------------

void draw_story_screen();
// One poll: true when the player continues (SPACE, or a new left click).
bool poll_story_screen();

// ---- Character creation ---------------------------------------------------

struct Appearance {
  int glyph;
  int r, g, b;  // 5-6-5 components
};
const int appearance_count = 9;
extern const Appearance appearances[appearance_count];
const int name_limit = 10;

struct Creation {
  std::string name;
  int appearance = 0;
  float dexterity = 1, strength = 1, intelligence = 1, stamina = 1;
  bool reroll = true;
  bool redraw = true;
  bool finished = false;
};
extern Creation creation;

// Starts creation afresh: its state, the static parts of the screen, the
// name-entry latch set and the pointer shown.
void start_creation();
// One frame of creation: keyboard, mouse, re-roll and redraw.
void poll_creation();
// Writes the created character into `actor` and points the locator at the
// middle of the start zone.
void finish_creation(ACTOR* actor);
