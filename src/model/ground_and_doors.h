// Items between an actor and the ground it stands on, and cells changed in
// place: dropping and taking items, opening, closing, locking and unlocking
// doors (POSITION::door_action) and painting a cell from a template
// (POSITION::set_land). None of these checks reach or sight: callers do.
#pragma once

class ACTOR;
class POSITION;

// The `action` of POSITION::door_action; any other value changes nothing.
const int door_open = 1;
const int door_close = 2;
const int door_lock = 3;
const int door_unlock = 4;

// The key callers pass when they only open or close.
const int door_no_key = -2;

// Puts the item of backpack slot `slot` (0..17) on the actor's cell, in the
// first empty ground slot, inactive, freeing the worn flag or device count it
// held. 1 dropped; 0 the slot is empty (or not a backpack slot); -1 the cell's
// nineteen ground slots are all taken, or the actor stands on no cell: then
// nothing changes.
int drop_item(ACTOR* actor, int slot);

// Takes the item of ground slot `k` (1..19) of `cell` into the actor's first
// free backpack slot and closes the gap behind it. 1 taken; 0 ground slot k
// holds no item (or is not a ground slot); -1 backpack slots 0..17 are all
// taken: then nothing changes.
int get_item(ACTOR* actor, POSITION* cell, int k);
