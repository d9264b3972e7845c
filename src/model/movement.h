// Walking, moving, path following, chasing, roaming and teleporting: the
// ACTOR methods are declared with the actor and land with the movement rules.
// Until then they do nothing but call these hooks, which tests set to watch.
#pragma once

class ACTOR;

// The following group members being carried across a zone edge, by their row
// (crossing east or west) or column (north or south); empty between crossings.
const int carry_slots = 80;
extern ACTOR* carry_mob[carry_slots];

extern int (*walk_hook)(ACTOR* actor, int dx, int dy);
extern void (*chase_target_hook)(ACTOR* actor, int tx, int ty, int dist, bool remember);
extern void (*roam_hook)(ACTOR* actor, bool force);
extern void (*teleport_hook)(ACTOR* actor, int zone_x, int zone_y, int zone_z, int x, int y,
                             bool forced);
