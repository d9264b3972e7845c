#include "model/etu.h"

int (*use_etu_hook)(ACTOR*, int, ACTOR*) = nullptr;

// The ETU rule lands with effect transfer units.
int use_etu(ACTOR* user, int slot, ACTOR* target) {
  return use_etu_hook ? use_etu_hook(user, slot, target) : 0;
}
