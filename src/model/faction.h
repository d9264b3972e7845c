// The words a zone's faction rating is told in: the same line on entering the
// zone and on the status bar's faction request.
#pragma once

// Posts the standing for `rating`: above 60 "YOU ARE LIKED HERE", above 15
// "YOU FEEL WELCOME HERE" (both green), below -60 "YOU ARE HATED HERE", below
// -15 "YOU FEEL UNWELCOME HERE" (both red), else "INDIFFERENT AREA" (white).
void report_faction_rating(int rating);
