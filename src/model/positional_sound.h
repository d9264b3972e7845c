// Sounds that come from a place in the zone (steps, doors, blows, deaths, ETU
// use): they fade with the Manhattan distance from the player.
#pragma once

#include <allegro.h>

// Frequency bands of the sounds that come from a place in the zone: the
// lowest frequency of each; both are 300 wide.
enum SoundBand {
  BAND_DOOR = 250,    // doors: 250 to 549
  BAND_ACTION = 850,  // steps, blows, deaths, ETUs: 850 to 1149
};

// 250 - 15 x the Manhattan distance from the player to cell (x, y).
int positional_volume(int x, int y);

// A sound from cell (x, y): only with `option_sndfx`, only when
// positional_volume is above 0, pan 128, not looped. The frequency is drawn
// from the band first (rand() % 300); when more than one sample is offered,
// the one played is drawn next (rand() % count). Nothing is drawn when the
// sound does not play.
void play_positional(SAMPLE* const* samples, int count, int x, int y, SoundBand band);
void play_positional(SAMPLE* sample, int x, int y, SoundBand band);

