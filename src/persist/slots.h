// The ten save slots and the world-wide waypoint file: the slot played, a
// slot's four files (player, statistics, quick-ETU keys, bookmark) and its
// preview, the world clock the previews settle, the start values of the
// per-character globals, and the last town generated.
#pragma once

#include <string>

#include "model/upcalls.h"  // Playing_Slot: the save slot being played, 0..9

extern int last_town_zone_x, last_town_zone_y;    // the most recently generated town

// The world clock: the highest age among the slots previewed (every
// character starts play with it), and the player's age when his play time
// was last accounted.
extern int top_age_ticks;
extern int begin_age_ticks;

const int slot_count = 10;
const int start_zone_coordinate = 50000;  // the start zone is (50000, 50000, 50000)
const int start_cell_x = 40, start_cell_y = 25;

// "gamedata/player" + N + ".dat" and its siblings "pstat", "keycuts", "pbm".
std::string slot_file_name(const char* kind, int slot);

// The start values of what a character carries beside his actor: the
// locator ("N/A" at the start zone's middle), the bookmark, the respawn
// zone, no pending teleporter, no quick-ETU binding. A new character starts
// with all of them; the record reader puts back one it cannot use.
void reset_character_globals();
void reset_locator();
void reset_respawn_point();
void reset_teleporter_link();
void reset_bookmark();

// The three files a slot keeps beside its player file, read into `player`
// and the character globals when whole: the statistics, the quick-ETU
// bindings (one naming no backpack slot is unbound) and the bookmark (one
// outside the world is put back to its start). A missing file changes
// nothing; an unreadable one is moved aside and changes nothing.
void read_slot_statistics(int slot);
void read_slot_quick_keys(int slot);
void read_slot_bookmark(int slot);

// Reads gamedata/waypoints.dat (two int fields) under the password in force;
// a missing file means the last town is zone 50000, 50000. An unreadable one
// is moved aside and counts as missing; a zone the world cannot hold is read
// as 50000 too.
void load_waypoint_file();

// Accounts the play time, then writes the slot's player, statistics and
// quick-key files, the waypoint file and the bookmark file, each through
// safe_write; a quit from another thread waits until the last is in place.
// False when one of them could not be written (the old one is kept).
bool save_player_slot(int slot);

// With `preview`: reads the slot's player file into `player`, draws its
// summary (or the empty-slot line) into `buffer` at (px, py) and raises the
// world clock. Without: reads the slot for play into `player` (with its
// statistics, quick keys and bookmark when present), takes him into his zone
// on a new zone object and puts him on his cell. False when the slot has no
// readable player file (an unreadable one is moved aside first).
bool load_player_slot(int slot, bool preview, int px, int py);
