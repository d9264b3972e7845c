/*
 * Posts lines into a fixed ring of rows. New text takes the next row, pushing out the oldest; a
 * repeat of the latest text renews its own row instead.
 */
#include "model/messages.h"

#include "media/resources.h"

MESSAGE msg[message_rows];
int current_message = 0;
std::string last_message;
int last_message_number = 0;

namespace {

// A repeated line blinks between its bright and dark shade; other colours stay.
int flipped_colour(int colour) {
  if (colour == C_Green) return C_Dark_Green;
  if (colour == C_Dark_Green) return C_Green;
  if (colour == C_Red) return C_Dark_Red;
  if (colour == C_Dark_Red) return C_Red;
  if (colour == 0xffff) return C_Grey;
  if (colour == C_Grey) return 0xffff;
  return colour;
}

}  // namespace

void add_message(const std::string& text, int colour) {
  if (text != last_message) {
    last_message = text;
    // Taken before current_message moves on, so a repeat finds the row just written.
    last_message_number = current_message;
    msg[current_message].text = text;
    msg[current_message].color = colour;
    msg[current_message].timer = message_life;
    current_message = (current_message + 1) % message_rows;
    return;
  }
  // Only the latest text is compared: A, B, A fills three rows.
  MESSAGE& row = msg[last_message_number];
  row.timer = message_life;
  row.color = flipped_colour(row.color);
}
