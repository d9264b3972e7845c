#include "model/combat.h"

#include <algorithm>
#include <allegro.h>
#include <cstdlib>

#include "media/dirty_rect.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/messages.h"
#include "model/perception.h"
#include "model/positional_sound.h"
#include "model/upcalls.h"
#include "model/world.h"
#include "model/zone.h"

namespace {

const float steps_after_blow = 1.75f;   // a blow costs 1.75 walking delays more
const float learn_share = 0.03f;        // a part above 3 % of the maximum health teaches
const int resist_gain_chance = 10;
const int attacker_gain_chance = 15;
const float scale_points = 30.0f;       // 30 points more doubles, 30 less halves
const float poison_seconds = 25.0f;
const int rating_per_death = 17;
const int lowest_rating = -100;

int manhattan(int x1, int y1, int x2, int y2) { return std::abs(x1 - x2) + std::abs(y1 - y2); }

// The factor of a difference in strength or dexterity.
float advantage(float a, float v) {
  float d = (a - v) / scale_points;
  return d > 0 ? 1.0f + d : 1.0f / (1.0f - d);
}

void learn(ACTOR* who, float ACTOR::*field, int chance, const char* message) {
  if (rand() % chance != 0) return;
  who->*field += 1.0f;
  if (who == player) add_message(message, C_Green);
}

// The attacker learns from being the weaker.
void attacker_learns(ACTOR* attacker, float own, float victims, float ACTOR::*field,
                     const char* message) {
  if (own < victims) learn(attacker, field, attacker_gain_chance, message);
}

struct Element {
  float ACTOR::*resistance;
  ActorStat stat;
  const char* message;
};
const Element cold = {&ACTOR::cold_resistance, stat_cold_resistance, "COLD RESIST INCREASES"};
const Element electric = {&ACTOR::electrical_resistance, stat_electrical_resistance,
                          "ELECTRIC RESIST INCREASES"};
const Element fire = {&ACTOR::fire_resistance, stat_fire_resistance, "FIRE RESIST INCREASES"};
const Element poison = {&ACTOR::poison_resistance, stat_poison_resistance,
                        "POISON RESIST INCREASES"};

// One elemental part of a blow against its resistance; a part above 3 % of
// the maximum health may teach the victim that resistance.
float element_part(ACTOR* victim, float amount, const Element& e, float max_hp) {
  float part = amount / eff_value(victim, e.stat);
  if (part / max_hp > learn_share) learn(victim, e.resistance, resist_gain_chance, e.message);
  return part;
}

// Every blow or hazard second restarts the poison at 25 seconds; only a
// stronger poison replaces its strength.
void poison_victim(ACTOR* victim, float part) {
  ITEM*& record = victim->inventory[inv_poison];
  if (!record) record = new ITEM;
  record->hp_recovery = std::min(record->hp_recovery, -part / 3.0f);
  record->charges = poison_seconds;
  record->active = true;
  record->charge_rate = -1.0f;
}

// The victim turns on an attacker who is its first or a nearer foe.
void retaliate(ACTOR* victim, ACTOR* attacker) {
  if (victim == player) return;
  const THING& current = victim->target;
  if (current.f_exists() &&
      manhattan(attacker->x, attacker->y, victim->x, victim->y) >=
          manhattan(current.f_pos_x(), current.f_pos_y(), victim->x, victim->y))
    return;
  victim->target.set_actor(attacker);
  victim->attacking = true;
  victim->goal_x = attacker->x;
  victim->goal_y = attacker->y;
  if (attacker == player) turn_hostile(victim, attitude_attacked);
}

// The player's quest reacts to a death: a kill limit, or a goal reached.
void quest_hears_of_death(ACTOR* dead) {
  QUEST& q = player->quest;
  if (q.kind == quest_none) return;
  const ZONE* here = player->zone;
  bool in_quest_zone =
      here && here->zone_x == q.zone_x && here->zone_y == q.zone_y && here->zone_z == q.zone_z;
  if (q.kill_limit >= 0 && in_quest_zone && dead != player) {
    if (dead->quest_id != q.id) q.kill_limit -= 1;
    if (q.kill_limit == 0) {
      add_message("ENOUGH KILLS! QUEST FAILED", C_Red);
      play_fail_sound();
      player->failed_quests += 1;
      q.kind = quest_none;
      q.id = -1;
    }
  }
  if (q.kind == quest_destroy && dead->quest_id == q.id) {
    reach_quest_goal(q);
    play_succeed_sound();
  }
}

}  // namespace

void turn_hostile(ACTOR* target, int attitude) {
  if (target->attitude <= attitude) return;
  target->attitude = attitude;
  target->home_zone_x = target->home_zone_y = target->home_zone_z = -1;
}

void draw_action_line(const ACTOR* from, const ACTOR* to, int colour) {
  int x1 = std::min(from->x, to->x), x2 = std::max(from->x, to->x);
  int y1 = std::min(from->y, to->y), y2 = std::max(from->y, to->y);
  check_bounds(MIRROR_X + 3 + 8 * x1, 3 + 8 * y1, MIRROR_X + 5 + 8 * x2, 5 + 8 * y2, 1);
  line(buffer, MIRROR_X + 4 + 8 * from->x, 4 + 8 * from->y, MIRROR_X + 4 + 8 * to->x,
       4 + 8 * to->y, colour);
}

void ACTOR::attack_target() {
  ACTOR* foe = target.actor;
  if (!foe) return;
  if (attack_timer < eff_attack_delay(this)) return;
  if (manhattan(foe->x, foe->y, x, y) > eff_value(this, stat_attack_range)) return;
  if (!los(zone, foe->x, foe->y, x, y, false) || visibility_check(this, &target) == sight_none)
    return;
  hurt(foe, eff_value(this, stat_damage), eff_value(this, stat_cold_damage),
       eff_value(this, stat_electrical_damage), eff_value(this, stat_fire_damage),
       eff_value(this, stat_poison_damage), this, C_Red, false);
  attack_timer = 0;
  walk_timer = -steps_after_blow * eff_speed_walking();
}

void hurt(ACTOR* victim, float damage, float cold_damage, float electrical_damage,
          float fire_damage, float poison_damage, ACTOR* attacker, int line_color, bool no_kill) {
  // A body takes no more blows: turning on its attacker would overwrite the
  // mark of the dead, and the death would run a second time.
  if (victim->goal_x == goal_dead) return;
  float total = damage / eff_value(victim, stat_ac);
  const float max_hp = max_health(victim);

  if (attacker) {
    float sa = eff_value(attacker, stat_strength), sv = eff_value(victim, stat_strength);
    total *= advantage(sa, sv);
    attacker_learns(attacker, sa, sv, &ACTOR::strength, "YOUR STRENGTH INCREASES");
    draw_action_line(attacker, victim, line_color);
    play_positional(snd_attack, 3, attacker->x, attacker->y, BAND_ACTION);
  }

  total += element_part(victim, cold_damage, cold, max_hp);
  total += element_part(victim, electrical_damage, electric, max_hp);
  total += element_part(victim, fire_damage, fire, max_hp);
  poison_victim(victim, element_part(victim, poison_damage, poison, max_hp));

  if (attacker) {
    float da = eff_value(attacker, stat_dexterity), dv = eff_value(victim, stat_dexterity);
    total *= advantage(da, dv);
    attacker_learns(attacker, da, dv, &ACTOR::dexterity, "YOUR DEXTERITY INCREASES");
    retaliate(victim, attacker);
  }

  victim->hp -= total * (130 - rand() % 60) / 100.0f;
  if (total / max_hp > learn_share)
    learn(victim, &ACTOR::stamina, resist_gain_chance, "YOUR STAMINA INCREASES");
  if (victim->hp <= 0 && !no_kill) victim->kill();
}

void ACTOR::kill() {
  hp = 0;
  target.set_nothing();
  attitude = attitude_reset;
  blocked_count = 0;
  goal_x = goal_dead;
  attacking = false;
  visibility = 0;

  // The belongings fall to the ground; what finds no ground slot is lost.
  for (int s = inv_backpack; s < inv_backpack + inv_backpack_count; s++) {
    drop_item(s);
    delete inventory[s];
    inventory[s] = nullptr;
  }
  for (int s = inv_effects; s < inventory_slots; s++) {
    delete inventory[s];
    inventory[s] = nullptr;
  }
  // Nothing is carried now: no place is worn and no device runs.
  for (bool& w : worn) w = false;
  if (this == player) player_devices_active = 0;

  play_positional(snd_death, 2, x, y, BAND_ACTION);

  POSITION* cell = cell_of(this);
  if (cell && cell->land == land_floor) cell->model = model;  // the corpse

  if (this == player) {
    add_message("YOU HAVE BEEN KILLED", C_Red);
    object_view = -1;
    selected_object = -1;
    deaths += 1;
  } else {
    player->kills += 1;
    const ZONE* here = player->zone;
    bool at_home = here && home_zone_x == here->zone_x && home_zone_y == here->zone_y &&
                   home_zone_z == here->zone_z;
    if (zone && (home_zone_x == -1 || at_home)) {
      zone->population -= 1;
      zone->faction_rating = std::max(lowest_rating, zone->faction_rating - rating_per_death);
    }
    // The body leaves the map; the zone keeps its record until no handle
    // can name it.
    if (cell && cell->things[slot_actor].actor == this) cell->things[slot_actor].set_nothing();
    if (zone) zone->bury(this);
  }
  quest_hears_of_death(this);
}
