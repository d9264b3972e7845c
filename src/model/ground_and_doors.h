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

class ITEM;

// Takes an item off the actor that carries it, as dropping and stealing do:
// an active item frees the worn flag of its slot letter (of a pair, the first
// one set) or, for the player's device, the device count; then it is inactive.
// The item stays in its slot: the caller moves it.
void take_off(ACTOR* actor, ITEM* item);


// ACTOR::drop_item and ACTOR::get_item (declared with the actor) live in
// ground_and_doors.cpp too.
