// The game's resources that live for the whole run: the datafile and the
// fonts, tunes and samples it holds, the fourteen colours and the back buffer.
// Owns those globals.
#pragma once

#include <allegro.h>

// Object indices of the game datafile.
enum DatafileIndex {
  DAT_FONT2871 = 0,
  DAT_MUSIC_FIGHT = 1,            // 1, 2
  DAT_MUSIC_FRIENDLY_TOWN = 3,    // 3, 4
  DAT_MUSIC_NEUTRAL = 5,          // 5, 6, 7
  DAT_MUSIC_UNFRIENDLY = 8,       // 8, 9
  DAT_MOUSE_CURSOR = 10,
  DAT_SMALLFONT = 11,
  DAT_SND_ATTACK = 12,            // 12, 13, 14
  DAT_SND_CLICK = 15,
  DAT_SND_DEATH = 16,             // 16, 17
  DAT_SND_ETU = 18,
  DAT_SND_FAIL = 19,
  DAT_SND_HIDE = 20,
  DAT_SND_PICKUP = 21,
  DAT_SND_STEP = 22,
  DAT_SND_SUCCEED = 23,
  DAT_OBJECT_COUNT = 24
};

extern DATAFILE* data;
extern FONT* font2871;
extern FONT* smallfont;
extern MIDI* music_fight[2];
extern MIDI* music_friendly_town[2];
extern MIDI* music_neutral[3];
extern MIDI* music_unfriendly[2];
extern SAMPLE* snd_attack[3];
extern SAMPLE* snd_click;
extern SAMPLE* snd_death[2];
extern SAMPLE* snd_etu;
extern SAMPLE* snd_fail;
extern SAMPLE* snd_hide;
extern SAMPLE* snd_pickup;
extern SAMPLE* snd_step;
extern SAMPLE* snd_succeed;

// The 2040 by 480 back buffer: margin 0..639, drawing region 640..1279,
// mirror region 1280..1919 (what the screen shows), locator map cache 1920..2039.
extern BITMAP* buffer;
const int BUFFER_W = 2040;
const int BUFFER_H = 480;
const int DRAW_X = 640;
const int MIRROR_X = 1280;
const int MAP_CACHE_X = 1920;

// Background of text output: -1 transparent (start-up and the front-end
// screens), 0 black once play begins.
extern int text_background;

extern int C_Red, C_Dark_Red, C_Blue, C_Dark_Blue, C_Night, C_Green, C_Dark_Green;
extern int C_Mask, C_Grey, C_Light_Grey, C_Dark_Grey, C_Darker_Grey, C_Darkest_Grey, C_Yellow;

// A 16-bit colour from 5-6-5 components, packed with the library's shifts.
int colour565(int r, int g, int b);

// Makes the fourteen colours; call after the graphics mode is set.
void make_colours();

// Loads the datafile under the datafile password and fills the globals.
// Returns false (and leaves the globals empty) when it is missing, unreadable
// or does not hold the expected objects.
bool load_game_datafile(const char* path);

// Makes the back buffer (a video bitmap where the platform has one, else a
// memory bitmap) cleared to 0. Returns false when neither can be made.
bool create_back_buffer();
