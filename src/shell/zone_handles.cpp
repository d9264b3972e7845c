// The one place that empties every handle into the player's zone before the
// zone is reset or released; declared with the other upward calls in
// model/upcalls.h.
#include "model/upcalls.h"

#include "model/actor.h"
#include "model/world.h"
#include "shell/playfield.h"
#include "statusbar/status.h"

void forget_zone_handles() {
  // A target naming the player himself survives the switch.
  if (player && player->target.actor != player) player->target.set_nothing();
  // A pending keyboard request would be answered with a released candidate.
  targetting_what = target_none;
  set_target_to.set_nothing();
  // The status bar looks into the target's cell and trades with its bot.
  stack_object = 1;
  player_trading = false;
}
