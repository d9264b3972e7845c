// Who sees what: bearings and unit steps, the line of sight over a zone's
// cells, hiding and spotting, and the grid's border test. The actor methods
// eff_eyesight, see_thing, see_actor and check_faction live in perception.cpp.
// Owns the scratch globals of these routines (main thread only).
#pragma once

#include "model/thing.h"

class ACTOR;
class ZONE;

// The step vector of the last line of sight.
extern float los_x, los_y;
// The hiding amount the last visibility_check used.
extern float vis_amount;
// The divisor the last check_faction used.
extern int chance_to_target;
// The handle see_actor wraps an actor in; overwritten by every call.
extern THING temp_thing;

// Results of visibility_check (and of ACTOR::see_thing; 0 there also when out
// of range or behind something).
const int sight_none = 0;
const int sight_not_hiding = 1;
const int sight_adjacent = 2;
const int sight_spotted = 3;

// The bearing in degrees from (x1, y1) to (x2, y2), in (0, 360]: 90 east,
// 180 north (and the same cell), 270 west, 360 south.
float PointAtValue(int x1, int y1, int x2, int y2);

// One component of the unit step for a bearing: sin with flag set, cos
// without, of (270 - angle) / 57.3 radians. Stepping by minus both heads
// along the bearing.
float MoveToValue(float angle, bool flag);

// A cell on the grid's border.
bool is_edge(int x, int y);

// Whether the line from cell (x1, y1) to cell (x2, y2) is clear: cells with
// negative land block it, the target cell too; in strict mode so do cells
// with any hazard. Leaving the grid counts as clear.
bool los(ZONE* zone, float x1, float y1, float x2, float y2, bool strict);

// The hiding and spotting roll of a viewer against a thing: sight_none,
// sight_not_hiding, sight_adjacent or sight_spotted. Draws one rand() only
// for a hiding thing at a distance above 1.
int visibility_check(ACTOR* viewer, THING* thing);
