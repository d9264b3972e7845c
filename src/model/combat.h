// Attacking, damage and death. `hurt` is the shared damage rule; the attack
// and death rules are ACTOR methods declared with the actor. All land with the
// combat rules; until then they only call these hooks, which tests set.
#pragma once

class ACTOR;

void hurt(ACTOR* victim, float damage, float cold_damage, float electrical_damage,
          float fire_damage, float poison_damage, ACTOR* attacker, int line_color, bool no_kill);

extern void (*attack_target_hook)(ACTOR* actor);
extern void (*hurt_hook)(ACTOR* victim, float damage, float cold_damage, float electrical_damage,
                         float fire_damage, float poison_damage, ACTOR* attacker, int line_color,
                         bool no_kill);
extern void (*kill_hook)(ACTOR* actor);
