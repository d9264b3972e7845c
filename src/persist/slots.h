// Save slots and the world-wide waypoint file: which slot is played, the last
// town generated. Saving and loading a slot's files arrive with the title
// screen; the waypoint file is read here at start-up.
#pragma once

extern int Playing_Slot;                          // the save slot being played, 0..9
extern int last_town_zone_x, last_town_zone_y;    // the most recently generated town

// Reads gamedata/waypoints.dat (two int fields) under the password in force;
// a missing file means the last town is zone 50000, 50000.
void load_waypoint_file();

// Writes the slot's files and the waypoint file.
void save_player_slot(int slot);
