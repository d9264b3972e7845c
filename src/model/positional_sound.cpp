/*
 * Turns a place on the map into a volume and a random pitch for a sample, staying silent when
 * sound is off or the place is too far away.
 */
#include "model/positional_sound.h"

#include <cstdlib>

#include "media/sound.h"
#include "model/actor.h"
#include "model/world.h"

namespace {
const int PAN_CENTRE = 128;
const int BAND_WIDTH = 300;
}  // namespace

int positional_volume(int x, int y) {
  if (!player) return 0;  // no listener yet: silent
  // 16 cells away gives 10; 17 gives -5, which play_positional treats as silence.
  return 250 - 15 * (std::abs(player->x - x) + std::abs(player->y - y));
}

void play_positional(SAMPLE* const* samples, int count, int x, int y, SoundBand band) {
  if (!option_sndfx) return;
  int volume = positional_volume(x, y);
  if (volume <= 0) return;
  int frequency = band + rand() % BAND_WIDTH;
  int which = count > 1 ? rand() % count : 0;
  play_game_sample(samples[which], volume, PAN_CENTRE, frequency);
}

void play_positional(SAMPLE* sample, int x, int y, SoundBand band) {
  play_positional(&sample, 1, x, y, band);
}

