// The game's sound: installing the drivers (with the MIDI synth pointed at
// Debian's freepats), the one door all music goes through, and the sound rules
// written once for every caller: the one door every sample goes through
// (observable by tests), positional samples that fade with the distance from
// the player, the interface samples, and the fight music.
// Owns the two sound options, `fight_music_playing`, `previous_music` and the
// records of the last sample and tune asked for. Sounds that come from a place
// in the zone are model/positional_sound.h.
#pragma once

#include <allegro.h>

// Sound effects and music during play. Both start on, are toggled on the help
// screen and are not saved.
extern bool option_sndfx;
extern bool option_music;

// ---- Installation ----------------------------------------------------------

// Installs sound at start-up, after the timer: automatic digital and MIDI
// drivers; when that fails (a MIDI patch set found but no digital voices for
// it), digital only; when that fails too, none, and the game plays on silent.
// Sets the volumes to 180 for samples and 170 for MIDI. The MIDI synth is
// pointed at freepats through in-memory settings (never a config file) unless
// the user's own settings name a patch set; without one there is no music.
void install_game_sound();

// True once install_game_sound has installed sound; the library may still
// have given it no digital voices or no MIDI, which the players check.
bool sound_installed();

// ---- Samples ---------------------------------------------------------------

// What the last sample call asked for. Every sample of the game passes through
// play_game_sample, which keeps this record whether or not a digital driver is
// installed, so tests can check volume, pan and frequency.
struct SampleCall {
  SAMPLE* sample = nullptr;
  int volume = 0;
  int pan = 0;
  int frequency = 0;
  bool loop = false;
};
extern SampleCall last_sample_call;
extern int sample_calls;  // how many samples have been asked for since the start

// Plays a sample (frequency in per mille of its own rate). Without a digital
// driver (no sound card, headless) only the record is kept.
void play_game_sample(SAMPLE* sample, int volume, int pan, int frequency, bool loop = false);

// Interface samples, only with `option_sndfx`, pan 128, not looped.
void play_succeed_sound();          // snd_succeed, volume 150, frequency 1000
void play_fail_sound();             // snd_fail, volume 150, frequency 1000
void play_hide_sound();             // snd_hide, volume 60, frequency 850 + rand() % 300
void play_pickup_sound();           // snd_pickup, volume 75, frequency 850 + rand() % 300
void play_click_sound(int frequency);  // snd_click, volume 200

// ---- Music -----------------------------------------------------------------

// The fight music plays (set when it starts, cleared when the zone's tune
// returns, on a zone switch and when music is switched off).
extern bool fight_music_playing;
// The zone's tune, resumed after a fight.
extern MIDI* previous_music;

// The one way the fight music starts and stops. fighting: when `option_music`
// is on and no fight music plays, starts music_fight[rand() % 2] looped.
// Not fighting: when fight music plays and `option_music` is on, returns to
// `previous_music` looped and clears `fight_music_playing`.
// Returns true when it changed the music.
bool set_fight_music(bool fighting);

// All music goes through these two. play_music plays a tune (nullptr stops
// the music); both keep `last_music_call` (nullptr after a stop) and reach the
// library only when install_game_sound installed a MIDI driver, so headless
// runs never start the player.
void play_music(MIDI* tune, bool loop);
void stop_music();
extern MIDI* last_music_call;
