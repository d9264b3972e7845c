// The rules every status-bar command follows, written once: printing labels
// and lines into the mirror region (marking what they cover), the one-shot
// latch edge and the latch names, the reach test, the bots' blacklist, and the
// end of trading.
#pragma once

#include <string>

struct FONT;
class ACTOR;
class ITEM;
class POSITION;

// `downkey` entries of the status bar's one-shot commands.
enum StatusLatch {
  latch_get = 0,
  latch_next_item = 1,
  latch_previous_item = 2,
  latch_open = 3,
  latch_close = 4,
  latch_drop = 5,
  latch_remove = 6,
  latch_object = 7,
  latch_buy = 8,
  latch_key = 9,
  latch_use = 10,
  latch_sell = 11,
  latch_hail = 12,
  latch_hide = 13,
  latch_teleporter = 14,
  latch_set_lock = 15,
  latch_faction = 16,
  latch_steal = 17,
  latch_hack = 18,
  latch_cancel_quest = 19,
  latch_return_item = 20,
  latch_group = 21,
  latch_follow = 22,
  latch_reload = 23,
  latch_quest_locator = 24,
  latch_locator = 27,
  latch_tab = 32,
  latch_wear = 34,
};

// White: refusals and neutral information.
const int C_White = 0xffff;

// The latch edge of a one-shot command, called by the code that offers it in
// every pass it runs: without its trigger the latch is cleared and nothing
// fires; with it, it fires only in the first pass (and sets the latch).
bool latch_fires(int latch, bool trigger);

// A line of text built from a format and values; printed with print_text, so
// a '%' in the values is never read as a format.
std::string text_of(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Prints `text` into the back buffer at (x, y) (mirror-region coordinates) on
// the text background in force, and marks the box it covers.
void print_text(FONT* font, int x, int y, int colour, const std::string& text);

// The same, centred on x as the library centres text (x - length / 2).
void print_centred(FONT* font, int x, int y, int colour, const std::string& text);

// A command label: C_Dark_Green, the key in brackets inside the word.
void print_label(FONT* font, int x, int y, const std::string& text);

// A filled rectangle in the mirror region, both corners included, marked.
void fill_mirror(int x1, int y1, int x2, int y2, int colour);

// The reach of commands on a neighbour: Manhattan distance from the player
// below 2 (diagonal neighbours are out of reach).
bool within_reach(int x, int y);

// The reach test with its refusal: out of reach posts "YOU ARE TOO FAR AWAY"
// in white and answers false.
bool check_reach(int x, int y);

// The cell of the player's zone that a ground item lies on, by its x and y
// (an ordinary cell, or a merchant bot's stock cell while trading); null when
// they lie outside the zone.
POSITION* ground_cell_of(const ITEM* item);

// Merchant and quest bots serve nobody the zone hates: with the player's zone
// rated below -14 this posts "YOU ARE BLACKLISTED" in red and answers false.
bool check_not_blacklisted();

// The bar colour of an actor's health: poisoned (slot 36) with negative
// recovery green, else red.
int health_bar_colour(const ACTOR* actor);

// Ends trading as leaving the Target panel does: trading off, the stack back
// at its first item, the player's target empty (its `unseen` flag left).
void end_trading();
