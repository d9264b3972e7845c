/*
 * Computes an actor's effective values from its own fields and its active items, and frees what
 * actors and quests own. A stat number picks a row of stat_fields, which names the actor field,
 * the item field and the floor; add_active_bonus does the summing for the stats, the attack delay
 * and the maximum health alike. The destructors and release_target delete through owning pointers,
 * so an item must sit in one owner's place at a time.
 */
#include "model/actor.h"

#include <algorithm>
#include <limits>

#include "media/resources.h"
#include "model/messages.h"
#include "model/position.h"
#include "model/upcalls.h"

namespace {

// Pointers to members let one function serve every stat. The rows must stay in the order of
// ActorStat, since the enum value is the index.
struct StatFields {
  float ACTOR::*own;
  float ITEM::*bonus;
  float floor;  // the floor of the value's use
};

// Minus infinity loses every std::max, so eff_value needs no special case for a stat without a
// floor.
const float no_floor = -std::numeric_limits<float>::infinity();

// Indexed by ActorStat.
const StatFields stat_fields[stat_count] = {
    {&ACTOR::hp_recovery, &ITEM::hp_recovery, no_floor},
    {&ACTOR::attack_range, &ITEM::attack_range, 1.0f},
    {&ACTOR::eyesight, &ITEM::eyesight, no_floor},
    {&ACTOR::damage, &ITEM::damage, 0.0f},
    {&ACTOR::fire_damage, &ITEM::fire_damage, 0.0f},
    {&ACTOR::cold_damage, &ITEM::cold_damage, 0.0f},
    {&ACTOR::poison_damage, &ITEM::poison_damage, 0.0f},
    {&ACTOR::electrical_damage, &ITEM::electrical_damage, 0.0f},
    {&ACTOR::ac, &ITEM::ac, 1.0f},
    {&ACTOR::fire_resistance, &ITEM::fire_resistance, 1.0f},
    {&ACTOR::cold_resistance, &ITEM::cold_resistance, 1.0f},
    {&ACTOR::poison_resistance, &ITEM::poison_resistance, 1.0f},
    {&ACTOR::electrical_resistance, &ITEM::electrical_resistance, 1.0f},
    {&ACTOR::computer_engineering, &ITEM::computer_engineering, 0.0f},
    {&ACTOR::computer_programming, &ITEM::computer_programming, 0.0f},
    {&ACTOR::computer_hacking, &ITEM::computer_hacking, 0.0f},
    {&ACTOR::etu_operation, &ITEM::etu_operation, 0.0f},
    {&ACTOR::mining, &ITEM::mining, 0.0f},
    {&ACTOR::hiding, &ITEM::hiding, 0.0f},
    {&ACTOR::construction, &ITEM::construction, 0.0f},
    {&ACTOR::sneaking, &ITEM::sneaking, 0.0f},
    {&ACTOR::stealing, &ITEM::stealing, 0.0f},
    {&ACTOR::lockpicking, &ITEM::lockpicking, 0.0f},
    {&ACTOR::swimming, &ITEM::swimming, 0.0f},
    {&ACTOR::night_vision, &ITEM::night_vision, 0.0f},
    {&ACTOR::strength, &ITEM::strength, 1.0f},
    {&ACTOR::dexterity, &ITEM::dexterity, 1.0f},
    {&ACTOR::intelligence, &ITEM::intelligence, 1.0f},
    {&ACTOR::stamina, &ITEM::stamina, 1.0f},
};

const double health_per_stamina = 4.2857;
const float shortest_attack_delay = 40.0f;

// start plus the bonus of every active item, added in slot order.
float add_active_bonus(const ACTOR* actor, float start, float ITEM::*bonus) {
  float sum = start;
  for (const ITEM* item : actor->inventory)
    if (item && item->active) sum += item->*bonus;
  return sum;
}

}  // namespace

QUEST::~QUEST() {
  delete reward;
  release_target();
}

void QUEST::release_target() {
  // Both pointers are copied out before the target is cleared, because the deletes below still
  // need them.
  ITEM* item = target.item;
  // The quest structure is a cell of no zone; placing it paints a copy.
  POSITION* structure = target.position;
  target.set_nothing();
  delete item;
  if (structure) {
    // What lies on the structure goes first, while its slots can still be read.
    for (THING& t : structure->things) {
      delete t.actor;
      delete t.item;
    }
    delete structure;
  }
}

ACTOR::~ACTOR() {
  for (ITEM*& item : inventory) {
    delete item;
    item = nullptr;
  }
}

float active_bonus(const ACTOR* actor, float ITEM::*bonus) {
  return add_active_bonus(actor, 0.0f, bonus);
}

float eff_unfloored(const ACTOR* actor, ActorStat stat) {
  const StatFields& f = stat_fields[stat];
  return add_active_bonus(actor, actor->*f.own, f.bonus);
}

float eff_value(const ACTOR* actor, ActorStat stat) {
  // The floor applies to the finished sum, not to each item: own stamina 3 with bonuses -5 and +1
  // gives -1, which is raised to 1.
  return std::max(stat_fields[stat].floor, eff_unfloored(actor, stat));
}

float eff_attack_delay(const ACTOR* actor) {
  // A delay of 120 with attack_speed bonuses of 30 gives 90; with bonuses of 100 it would be 20
  // and is held at 40.
  return std::max(shortest_attack_delay, actor->attack_delay - active_bonus(actor, &ITEM::attack_speed));
}

float max_health(const ACTOR* actor) {
  float stamina = eff_value(actor, stat_stamina);
  float health = static_cast<float>(stamina * health_per_stamina);
  // Item hp is added after the scaling, so it counts point for point: stamina 10 gives 42.857, and
  // an item with hp -50 takes that to -7.143, which the last line lifts to 1.
  health = add_active_bonus(actor, health, &ITEM::hp);
  return std::max(1.0f, health);
}

float own_health(const ACTOR* actor) { return static_cast<float>(actor->stamina * health_per_stamina); }

int first_empty_backpack_slot(const ACTOR* actor) {
  // The search ends before slot 18, so an item is never put among the applied effects.
  for (int s = inv_backpack; s < inv_backpack + inv_backpack_count; s++)
    if (!actor->inventory[s]) return s;
  return -1;
}

void reach_quest_goal(QUEST& quest) {
  add_message("QUEST GOAL ACHIEVED", C_Green);
  quest.goals_left -= 1;
  // Only the call that brings the count to exactly 0 goes on; a further call makes it -1 and
  // leaves the variant and the locator alone.
  if (quest.goals_left != 0) return;
  quest.variant = variant_goal_achieved;
  add_message("RETURN ZONE IN LOCATOR", 0xffff);
  show_map(quest.return_zone_x, quest.return_zone_y, quest.return_zone_z, 40, 25);
  locator_string = "Quest Return Zone";
}
