#include "model/combat.h"

#include "model/actor.h"

void (*attack_target_hook)(ACTOR*) = nullptr;
void (*hurt_hook)(ACTOR*, float, float, float, float, float, ACTOR*, int, bool) = nullptr;
void (*kill_hook)(ACTOR*) = nullptr;

// The attack rule lands with combat.
void ACTOR::attack_target() {
  if (attack_target_hook) attack_target_hook(this);
}

// The damage rule lands with combat.
void hurt(ACTOR* victim, float damage, float cold_damage, float electrical_damage,
          float fire_damage, float poison_damage, ACTOR* attacker, int line_color, bool no_kill) {
  if (hurt_hook)
    hurt_hook(victim, damage, cold_damage, electrical_damage, fire_damage, poison_damage, attacker,
              line_color, no_kill);
}

// The death rule lands with combat.
void ACTOR::kill() {
  if (kill_hook) kill_hook(this);
}
