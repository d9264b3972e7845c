// Walking, moving, path following, chasing, roaming and teleporting: the
// ACTOR methods (declared with the actor) live in movement.cpp, which owns the
// group members being carried over a zone edge and the last walk's scratch.
#pragma once

class ACTOR;
class ZONE;

// The following group members carried across one zone edge, by their row
// (crossing west or east) or column (north or south); empty otherwise.
extern ACTOR* carry_mob[80];

// The target cell and the walking delay of the last ACTOR::walk.
extern int walk_t_x, walk_t_y;
extern float walk_t0;

// A zone coordinate after a step off the grid: above 99999 becomes 2, 1 or
// less becomes 99999.
int wrap_zone_coordinate(int v);

// Puts `actor` on cell (x, y) of its zone (slot 0, its x and y). Another
// actor standing there is moved aside to the nearest cell (Manhattan) that
// is walkable (land 0 or more) and free, never dropped from the zone.
void place_actor(ACTOR* actor, int x, int y);
