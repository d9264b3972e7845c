/*
 * Plays samples and tunes, writing down what was asked for before looking for a driver, so the
 * records hold requests and not what was heard. The interface sounds check option_sndfx before
 * they call play_game_sample, so a muted one leaves no record. set_fight_music switches between a
 * fight tune and previous_music through play_music, with fight_music_playing as its memory;
 * play_music itself does not look at option_music.
 */
#include "media/sound.h"

#include <cstdlib>

#include "media/resources.h"

SampleCall last_sample_call;
int sample_calls = 0;
bool option_sndfx = true;
bool option_music = true;
bool fight_music_playing = false;
MIDI* previous_music = nullptr;
MIDI* last_music_call = nullptr;

namespace {

const int PAN_CENTRE = 128;
const int BAND_WIDTH = 300;  // the frequency band of a drawn pitch

// Headless, the library's driver pointers hold its "none" drivers; asking
// our own flag first keeps them from mattering.
bool digital_driver_installed() {
  return sound_installed() && digi_driver && digi_driver->id != DIGI_NONE;
}
bool midi_driver_installed() {
  return sound_installed() && midi_driver && midi_driver->id != MIDI_NONE;
}

}  // namespace

void play_game_sample(SAMPLE* sample, int volume, int pan, int frequency, bool loop) {
  last_sample_call = SampleCall{sample, volume, pan, frequency, loop};
  ++sample_calls;
  if (sample && digital_driver_installed()) play_sample(sample, volume, pan, frequency, loop ? 1 : 0);
}

void play_succeed_sound() {
  if (option_sndfx) play_game_sample(snd_succeed, 150, PAN_CENTRE, 1000);
}

void play_fail_sound() {
  if (option_sndfx) play_game_sample(snd_fail, 150, PAN_CENTRE, 1000);
}

void play_hide_sound() {
  // The remainder is 0..299, so the frequency runs from 850 to 1149; a remainder of 150 gives the
  // sample's own rate.
  if (option_sndfx) play_game_sample(snd_hide, 60, PAN_CENTRE, 850 + rand() % BAND_WIDTH);
}

void play_pickup_sound() {
  if (option_sndfx) play_game_sample(snd_pickup, 75, PAN_CENTRE, 850 + rand() % BAND_WIDTH);
}

void play_click_sound(int frequency) {
  if (option_sndfx) play_game_sample(snd_click, 200, PAN_CENTRE, frequency);
}

bool set_fight_music(bool fighting) {
  // With music off the flag stays as it is, even for a call that ends the fight.
  if (!option_music) return false;
  if (fighting) {
    if (fight_music_playing) return false;
    play_music(music_fight[rand() % 2], true);
    fight_music_playing = true;
    return true;
  }
  if (!fight_music_playing) return false;
  // A null previous_music makes play_music stop the fight tune, and the call still returns true.
  play_music(previous_music, true);
  fight_music_playing = false;
  return true;
}

void play_music(MIDI* tune, bool loop) {
  if (!tune) {
    stop_music();
    return;
  }
  last_music_call = tune;
  if (midi_driver_installed()) play_midi(tune, loop ? 1 : 0);
}

void stop_music() {
  last_music_call = nullptr;
  if (midi_driver_installed()) stop_midi();
}
