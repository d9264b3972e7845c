// Walking, moving, chasing and roaming: how actors get from cell to cell.
// Until the rules land each only calls its hook, which tests set to watch
// the calls (and to act out a step); the hooks are null in the game.
#pragma once

class ACTOR;

// One frame of walking by (dx, dy): 1 stepped, 0 still waiting for the
// walking delay, -1 the step was refused.
int walk(ACTOR* actor, int dx, int dy);

// One frame of pursuit of cell (tx, ty); -1 for tx or ty means the current x
// or y of the actor's target. Stops within Manhattan distance `dist`;
// `remember` makes (tx, ty) the goal and switches off the sighting roll.
void chase_target(ACTOR* actor, int tx, int ty, int dist, bool remember);

// One frame of wandering.
void roam(ACTOR* actor, bool force);

extern int (*walk_hook)(ACTOR* actor, int dx, int dy);
extern void (*chase_target_hook)(ACTOR* actor, int tx, int ty, int dist, bool remember);
extern void (*roam_hook)(ACTOR* actor, bool force);
