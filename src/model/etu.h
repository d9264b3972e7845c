// Effect transfer units: ACTOR::use_etu, declared with the actor, lands with
// the ETU rules; until then it only calls this hook, which tests set.
#pragma once

class ACTOR;

extern int (*use_etu_hook)(ACTOR* user, int slot, ACTOR* target);
