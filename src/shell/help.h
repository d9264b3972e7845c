// The help screens (F1): the menu with the two sound options, six pages of
// instructions and tips, and the player tracking statistics. While they are
// open the game stands still. Owns the record of the lines last printed.
#pragma once

#include <allegro.h>
#include <string>
#include <vector>

// One visit, opened by the main loop when F1 is down; returns into the same
// pass once X is pressed or the game is switched away (in_help cleared).
void help_screens();

// The pages: 0 the menu, then the menu's entries in order.
enum HelpPage {
  help_menu = 0,
  help_getting_started = 1,
  help_statistics_explained = 2,
  help_skills_explained = 3,
  help_questing = 4,
  help_grouping = 5,
  help_tips = 6,
  help_player_statistics = 7,
  help_page_count = 8
};

// The state of one visit. help_screens is open_help, then help_poll once per
// frame while in_help is set, then close_help; tests drive the steps headless.
struct HelpVisit {
  int page = help_menu;
  bool redraw = true;
  BITMAP* saved_screen = nullptr;  // what the screen showed before, put back on leaving
};

// Sets in_help, keeps the screen, shows the title, accounts the play time.
void open_help(HelpVisit& visit);
// One frame: draws the page when due, then takes the keys.
void help_poll(HelpVisit& visit);
// Puts the kept screen back and releases it.
void close_help(HelpVisit& visit);

// A line as it reached the screen, after its format was applied.
struct HelpText {
  int x = 0;
  int y = 0;
  bool centred = false;
  FONT* font = nullptr;
  int colour = 0;
  std::string text;
};
// The lines of the last page drawn, its footer included.
extern std::vector<HelpText> help_texts_drawn;
