/*
 * Sorts a rating into one of five bands and posts that band's message.
 */
#include "model/faction.h"

#include "media/resources.h"
#include "model/messages.h"

void report_faction_rating(int rating) {
  // The outer bound comes first because 70 also exceeds 15; exactly 60 is still only welcome.
  if (rating > 60) add_message("YOU ARE LIKED HERE", C_Green);
  else if (rating > 15) add_message("YOU FEEL WELCOME HERE", C_Green);
  else if (rating < -60) add_message("YOU ARE HATED HERE", C_Red);
  else if (rating < -15) add_message("YOU FEEL UNWELCOME HERE", C_Red);
  else add_message("INDIFFERENT AREA", 0xffff);
}
