/*
 * Handles an item's lifetime and maps slot letters to worn flags. Each item owns its effect,
 * itself an item, so copying and destroying recurse through it. The copy constructor hands its
 * work to the assignment operator, so both follow one field list.
 */
#include "model/item.h"

#include <cstdlib>

ITEM::ITEM() : value(static_cast<float>(rand() % 4 + 1)) {}

// Assignment deletes the old effect, which is safe here because the member initializer has already
// set it to null.
ITEM::ITEM(const ITEM& other) : value(other.value) { *this = other; }

ITEM& ITEM::operator=(const ITEM& other) {
  if (this == &other) return *this;
  // The copy gets an effect of its own: an ETU owns what it transfers.
  ITEM* own_effect = other.effect ? new ITEM(*other.effect) : nullptr;
  // The clone is made first, so if allocation throws, this item still has its old effect.
  delete effect;
  effect = own_effect;
  // Fields are copied by hand: one added to the class but not here would keep its default in a
  // copy.
  active = other.active;
  name = other.name;
  slot_letter = other.slot_letter;
  max_charges = other.max_charges;
  charges = other.charges;
  effect_duration = other.effect_duration;
  charge_rate = other.charge_rate;
  effect_delay = other.effect_delay;
  delay_left = other.delay_left;
  type = other.type;
  effect_range = other.effect_range;
  is_etu = other.is_etu;
  level = other.level;
  plain = other.plain;
  x = other.x;
  y = other.y;
  quest_id = other.quest_id;
  hp = other.hp;
  hp_recovery = other.hp_recovery;
  movement = other.movement;
  attack_speed = other.attack_speed;
  attack_range = other.attack_range;
  eyesight = other.eyesight;
  damage = other.damage;
  fire_damage = other.fire_damage;
  cold_damage = other.cold_damage;
  poison_damage = other.poison_damage;
  electrical_damage = other.electrical_damage;
  ac = other.ac;
  fire_resistance = other.fire_resistance;
  cold_resistance = other.cold_resistance;
  poison_resistance = other.poison_resistance;
  electrical_resistance = other.electrical_resistance;
  computer_engineering = other.computer_engineering;
  computer_programming = other.computer_programming;
  computer_hacking = other.computer_hacking;
  etu_operation = other.etu_operation;
  mining = other.mining;
  hiding = other.hiding;
  construction = other.construction;
  sneaking = other.sneaking;
  stealing = other.stealing;
  lockpicking = other.lockpicking;
  swimming = other.swimming;
  night_vision = other.night_vision;
  strength = other.strength;
  dexterity = other.dexterity;
  intelligence = other.intelligence;
  stamina = other.stamina;
  value = other.value;
  key_id = other.key_id;
  return *this;
}

ITEM::~ITEM() { delete effect; }

// Hands and feet have two places each; every other worn letter one.
int first_worn_flag(int slot_letter) {
  // Flags run without gaps, hands 0 and 1, feet 2 and 3, up to weapon 7.
  switch (slot_letter) {
    case slot_hands: return 0;
    case slot_feet: return 2;
    case slot_legs: return 4;
    case slot_body: return 5;
    case slot_head: return 6;
    case slot_weapon: return 7;
    default: return -1;
  }
}

// Must agree with first_worn_flag: a device gives -1 and 0, so a loop from first to first + count
// never runs.
int worn_flag_count(int slot_letter) {
  switch (slot_letter) {
    case slot_hands:
    case slot_feet: return 2;
    case slot_legs:
    case slot_body:
    case slot_head:
    case slot_weapon: return 1;
    default: return 0;
  }
}
