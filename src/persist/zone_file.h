// Zone files and the per-slot rating files: ZONE::save_zone and
// ZONE::load_zone (declared with the zone), staleness, restocking and the
// reset of town doors on a stale load, and the one cell record that the zone
// file and the quest structure of the player's record both use.
#pragma once

#include <string>

#include "persist/fields.h"

class POSITION;
class ZONE;

// The zone file's tag (`zone_file_tag`).
constexpr const char* tag_stub = "t";
constexpr const char* tag_complete = "c";

const int model_door = 134;               // the door glyph, whatever the door's state
const int model_cave_entrance = 32;       // with land 2: a Cave Entrance
const float stale_per_frame = 0.00083333335f;  // 1/1200 in single precision
const int zone_cells = 80 * 50;           // no count of actors can exceed the cells

// "gamedata/%05i%05i%05i.dat" and "gamedata/p%iz%05i%05i%05i.dat".
std::string zone_file_name(int zone_x, int zone_y, int zone_z);
std::string rating_file_name(int slot, int zone_x, int zone_y, int zone_z);

// True when a zone last visited at `last_visit` is stale for a player of
// age `age`: 1200 frames or more away, never in space.
bool zone_is_stale(int zone_z, float last_visit, int age);

// Writes one cell record: terrain, object, link, stock link, the unbroken
// run of ground items from slot 1 and the actor of slot 0 unless it is the player.
void write_position(const POSITION& cell, PACKFILE* file);

// Reads one cell record into `cell`, marking `in` when something is cut
// short or out of range (see POSITION::load_position).
void read_position_record(FieldReader& in, POSITION& cell, bool attach, ZONE* zone);

// Makes a shop's wares of `level` anew on its stock cell (stock_kind 1 to
// 5): the count is drawn for every stock cell (stock_kind not 0), the quest
// building's too, so the draws stay in step. A stale load passes the cell's
// own level; a new building, its bot's (the first stocking is the same rule).
void restock_cell(POSITION& cell, int level);
