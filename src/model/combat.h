// Attacking, damage and death: `hurt`, the one damage rule for blows and the
// ground's hazards, and the rule by which someone the player attacks turns
// hostile. The attack and death rules are ACTOR methods declared with the
// actor; all live in combat.cpp.
#pragma once

class ACTOR;

// Damage of a blow (attacker given) or of a cell's hazards (no attacker)
// against one victim: armour and resistances, strength and dexterity,
// learning, poisoning, retaliation, the attack line and sound. The argument
// order differs from the field order. With no_kill a victim at or below 0
// health is left for the tick to kill. A victim already dead (goal_dead) is
// left as it is: it is never killed twice.
void hurt(ACTOR* victim, float damage, float cold_damage, float electrical_damage,
          float fire_damage, float poison_damage, ACTOR* attacker, int line_color, bool no_kill);

// The player made `target` hostile: its attitude drops to `attitude` when it
// stood above it, and a group member doing so leaves the group for good
// (home zone -1), so that it fights as an ordinary NPC instead of standing
// frozen.
void turn_hostile(ACTOR* target, int attitude);

// The attack line of a blow or an ETU: from the centre of `from`'s cell to
// `to`'s in the mirror region of the back buffer, its box marked changed.
void draw_action_line(const ACTOR* from, const ACTOR* to, int colour);
