// Attacking, damage and death. Until the rules land each
// only calls its hook, which tests set to watch the calls; null in the game.
#pragma once

class ACTOR;

// One attack attempt on the actor's target, which names an actor.
void attack_target(ACTOR* actor);

// The damage of a blow (attacker given) or of a cell's hazards (no attacker;
// `no_kill` leaves a victim at or below 0 health alive for the tick to kill).
void hurt(ACTOR* victim, float damage, float cold_damage, float electrical_damage,
          float fire_damage, float poison_damage, ACTOR* attacker, int line_color, bool no_kill);

// The actor dies.
void kill_actor(ACTOR* actor);

extern void (*attack_target_hook)(ACTOR* actor);
extern void (*hurt_hook)(ACTOR* victim, float damage, float cold_damage, float electrical_damage,
                         float fire_damage, float poison_damage, ACTOR* attacker, int line_color,
                         bool no_kill);
extern void (*kill_hook)(ACTOR* actor);
