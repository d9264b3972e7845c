// Walking, moving, path following, chasing, roaming and teleporting: the
// ACTOR methods (declared with the actor) live in movement.cpp, which owns the
// group members being carried over a zone edge and the last walk's scratch.
#pragma once

class ACTOR;
class ZONE;

// The following group members carried across one zone edge, by their row
// (crossing west or east) or column (north or south); empty otherwise.
const int carry_slots = 80;
extern ACTOR* carry_mob[carry_slots];

// The target cell and the walking delay of the last ACTOR::walk.
extern int walk_t_x, walk_t_y;
extern float walk_t0;

// A zone coordinate after a step off the grid: above 99999 becomes 2, 1 or
// less becomes 99999.
int wrap_zone_coordinate(int v);
