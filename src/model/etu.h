// Effect transfer units: using an ETU on an actor. Until the rule lands it only
// calls its hook, which tests set to watch the calls; null in the game.
#pragma once

class ACTOR;

// Uses the ETU in the user's inventory `slot` on `target`, or, when target is
// null, on the actor the user's own target names. 1 when the skill roll
// succeeded, 0 when refused or failed.
int use_etu(ACTOR* user, int slot, ACTOR* target);

extern int (*use_etu_hook)(ACTOR* user, int slot, ACTOR* target);
