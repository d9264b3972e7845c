// The world state that the rules read: the player's actor, the active devices
// he wears, and the day/night clock with the light factor of eyesight. The
// shell starts, ticks and ends them; the rules only read and change them.
#pragma once

class ACTOR;

// The player's actor. Its one owner is this handle: made at start-up,
// replaced by the title screen; no zone ever releases it.
extern ACTOR* player;

// Active devices ('-') the player has switched on; at most four at a time.
extern int player_devices_active;

// The day/night clock in seconds: day from 350 down to 1, night from 0 down to
// -250. Runs on the player's once-per-second beat.
extern int night_timer;

// Light factor of eyesight: 1.0 by day on or above the surface, 0.6 by night
// there or by day below ground, 0.3 by night below ground.
extern float BRIGHTNESS;

// Sets BRIGHTNESS from night_timer and the depth of the player's zone.
void control_brightness();
