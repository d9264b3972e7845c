// Effect transfer units: ACTOR::use_etu (declared with the actor) puts a timed
// copy of the effect an ETU carries among a target's applied effects.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "media/resources.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/combat.h"
#include "model/item.h"
#include "model/level_curve.h"
#include "model/messages.h"
#include "model/perception.h"
#include "model/positional_sound.h"
#include "model/upcalls.h"
#include "model/world.h"
#include "model/zone.h"

namespace {

const int WHITE = 0xffff;
const int resist_levels = 3;        // the target resists at the unit's level + 3
const int rating_per_effect = 7;    // what an effect does to the zone's regard
const int attitude_per_kindness = 15;
const int highest_attitude = 100;   // an ordinary NPC's attitude; group codes lie above

int manhattan(int x1, int y1, int x2, int y2) { return std::abs(x1 - x2) + std::abs(y1 - y2); }

// The first free applied-effect slot of the target, or -1.
int free_effect_slot(const ACTOR* target) {
  for (int s = inv_effects; s < inv_effects + inv_effects_count; s++)
    if (!target->inventory[s]) return s;
  return -1;
}

// The applied copy counts its seconds down in its charges.
ITEM* applied_copy(const ITEM* etu) {
  ITEM* copy = new ITEM(*etu->effect);
  copy->active = true;
  copy->slot_letter = slot_effect;
  float seconds = std::trunc(etu->effect_duration);
  if (seconds != -1.0f) copy->charges = seconds;
  copy->charge_rate = -1.0f;
  return copy;
}

// The player's evil effect, applied or resisted, makes an enemy.
void hostile_reaction(ACTOR* target) {
  player->zone->faction_rating -= rating_per_effect;
  turn_hostile(target, attitude_engaged);
  if (target->attacking) return;
  target->attacking = true;
  target->target.set_actor(player);
  add_message("YOU ARE BEING ENGAGED", C_Red);
  set_fight_music(true);
}

// The player's kindness: the zone likes him better and so does the target,
// an ordinary NPC up to 100; a group member's code is left alone.
void kindness(ACTOR* target) {
  player->zone->faction_rating += rating_per_effect;
  if (target->home_zone_x != -1) return;
  if (target->attitude < highest_attitude)
    target->attitude = std::min(highest_attitude, target->attitude + attitude_per_kindness);
}

}  // namespace

int ACTOR::use_etu(int slot, ACTOR* receiver) {
  ITEM* etu = inventory[slot];
  const bool by_player = this == player;
  auto refuse = [&](const char* why) {
    if (by_player) add_message(why, WHITE);
    return 0;
  };
  if (!receiver) receiver = target.actor;
  if (etu->delay_left != 0) return refuse("UNIT NOT READY");
  if (!receiver) return refuse("SELECT A VALID TARGET");
  if (manhattan(x, y, receiver->x, receiver->y) > etu->effect_range)
    return refuse("YOU ARE TOO FAR AWAY");
  if (!los(zone, x, y, receiver->x, receiver->y, false)) return refuse("OBSTRUCTED TARGET");

  int result = 0;
  if (!skill_passes(this, skill_etu_operation, etu->level)) {
    if (by_player) {
      add_message("FAILED ETU APPLICATION", C_Red);
      play_fail_sound();
    }
    skill_gain(this, skill_etu_operation);
  } else {
    result = 1;
    const int resistance = skill_check_divisor(receiver, skill_etu_operation, etu->level + resist_levels);
    play_positional(snd_etu, x, y, BAND_ACTION);
    const int type = etu->effect->type;
    if (rand() % resistance == 0 && type == type_evil) {
      if (receiver == player) {
        add_message("RESISTED EVIL ETU", C_Green);
      } else if (by_player) {
        add_message("TARGET RESISTED EFFECT", C_Red);
        hostile_reaction(receiver);
      }
    } else {
      int free_slot = free_effect_slot(receiver);
      if (free_slot >= 0) receiver->inventory[free_slot] = applied_copy(etu);
      etu->delay_left = etu->effect_delay;
      draw_action_line(this, receiver, C_Blue);
      if (by_player) {
        // A target with every effect slot taken received nothing: say so.
        add_message(free_slot >= 0 ? "TRANSEFFECT APPLIED" : "TARGET CANNOT TAKE MORE EFFECTS",
                    WHITE);
        etus_used += 1;
        if (receiver != player) {
          if (type == type_evil) hostile_reaction(receiver);
          else if (type == type_normal && free_slot >= 0) kindness(receiver);
        }
      }
    }
  }

  etu->charges -= 1;
  if (etu->charges <= 0) {
    delete etu;
    inventory[slot] = nullptr;
    if (by_player) {
      add_message("UNIT DEPLETED", C_Red);
      selected_object = -1;
      object_view = -1;
    }
  }
  return result;
}
