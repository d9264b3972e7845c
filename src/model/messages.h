// The message ring: five rows of lines posted by the rules and commands, and
// the one call that posts them. The status bar draws and ages the rows.
#pragma once

#include <string>

const int message_rows = 5;
const int message_life = 220;  // frames a line stays on screen from its last posting

class MESSAGE {
 public:
  std::string text;
  int color = 0;
  int timer = 0;  // 0: not shown
};

extern MESSAGE msg[message_rows];
extern int current_message;      // row the next new text takes
extern std::string last_message; // text most recently posted as new
extern int last_message_number;  // row that holds last_message

// Posts a line. The same text as the last new one renews its row for
// another 220 frames and flips it between its bright and dark shade.
void add_message(const std::string& text, int colour);
