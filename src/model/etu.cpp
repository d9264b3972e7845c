#include "model/etu.h"

#include "model/actor.h"

int (*use_etu_hook)(ACTOR*, int, ACTOR*) = nullptr;

// The ETU rule lands with effect transfer units.
int ACTOR::use_etu(int slot, ACTOR* target) {
  return use_etu_hook ? use_etu_hook(this, slot, target) : 0;
}
