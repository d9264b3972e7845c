// The ITEM and ACTOR records (with the player's quest block) in their text
// fields: ITEM::save_item/load_item and ACTOR::save_actor/load_actor, and the
// checked readers the cell records of persist/zone_file.cpp share with them.
#pragma once

#include "persist/fields.h"

class ITEM;
class ACTOR;

// The night timer read from the player's record; only a slot preview copies
// it into night_timer.
extern int loaded_night_timer;

// An effect inside an effect inside ... : the game makes one level (an ETU
// and its effect); a record nested deeper than this is damaged.
const int item_nesting_limit = 8;

// Cell coordinates as records carry them.
bool cell_in_range(long x, long y);

// The readers behind the methods, on a reader shared with the enclosing
// record; each marks `in` when something is cut short or out of range.
void read_item_record(FieldReader& in, ITEM& item, int depth = 0);
void read_actor_record(FieldReader& in, ACTOR& actor, int* zone_x_out, int* zone_y_out,
                       int* zone_z_out);
