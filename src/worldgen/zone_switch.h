// Moving the player from zone to zone: ZONE::request_zone (declared with the
// zone) and the steps it takes after loading, which tests also run on
// hand-made zones; and the respawn zone that friendly towns set.
#pragma once

#include "model/upcalls.h"  // player_spawn_x, player_spawn_y: the respawn zone on the surface

class ACTOR;
class POSITION;
class ZONE;

const int frames_per_returning_mob = 1200;    // absence that brings one native back
const int rejections_per_population_drop = 51;
const int respawn_time_jump = 2000;           // frames add_time puts on the player's clock
// Draws before a cell search that the game lets repeat without limit (ruins
// and space leaders, quest targets) falls back to scanning the interior in order.
const int bounded_cell_draws = 10000;

// The last request made, with its flags, for tests that watch who asks for
// which zone (every request is also carried out).
struct ZoneRequest {
  int x = 0, y = 0, z = 0;
  bool no_save = false, add_time = false;
};
extern ZoneRequest last_zone_request;
extern int zone_requests;

// A friendly town: rating above 15 and a town. Sets the respawn point and
// picks the music.
bool friendly_town(const ZONE* zone);

// Whether and how the zone just read is generated, from what load_zone
// returned (rc) and its depth z; kept_flora and kept_biome are what the zone
// holds after the reset and the load. Draws rand() as the table of the
// switch has it (biome before flora).
struct GenerationChoice {
  bool generate = false;
  int flora = 0;
  int biome = 0;
  bool keep = false;
};
GenerationChoice choose_generation(int rc, int z, int kept_flora, int kept_biome);

// The player's absence from a zone in units of 1200 frames, truncated toward
// zero: (age_ticks - last_visit) x 1/1200 in single precision. Negative when
// the zone was stamped later than the player's age.
int absence_units(int age_ticks, float last_visit);

// The cell draw of the population: x = rand() % 78 + 1, then
// y = rand() % 48 + 1 (never a border cell).
POSITION& draw_interior_cell(ZONE* zone);

// Brings the natives back after an absence of m units (nothing when m is 0 or
// less): `population` grows by m up to `max_population`, then mobs are
// spawned on drawn cells of open ground (no building floor, nobody there, no
// hazard) until that many stand; every 51 rejected draws lower `population`
// by one. In ruins three leaders of rank 1 follow. Returns the mobs spawned,
// leaders included.
int repopulate(ZONE* zone, int m);

// The leader of a newly generated space zone, rank 2, on the asteroid (any
// cell of land 0 or above, unset included, with nobody and no hazard). False
// when no cell fits.
bool spawn_space_leader(ZONE* zone);

// A quest person's colour: each of red, green and blue read on the 0..255
// scale, raised by 25 up to 255, and packed again in 5-6-5.
int brightened_colour(int colour);

// Puts who's pending quest target into the zone just entered (x, y, z), when
// that is the quest zone: possibly one level down instead, else the target
// person, the lost item or the structure, with the locator pointing at it.
// A target for which no cell fits stays unplaced for a later entry.
void place_quest_target(ZONE* zone, ACTOR* who, int x, int y, int z);

// The entry message by the zone's faction rating.
void announce_zone(const ZONE* zone);

// The zone's tune (friendly town, unfriendly or neutral), kept in
// `previous_music` and played looped; the caller checks option_music.
void play_zone_music(const ZONE* zone);
