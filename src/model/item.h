// Items, from a sword to an applied effect: their fields, the constructor,
// slot letters, item types, and which worn flags a slot letter takes.
#pragma once

#include <string>

struct PACKFILE;

// Where an item goes (`slot_letter`); 0 on a new item until its maker sets one.
const int slot_device = '-';
const int slot_effect = 'E';
const int slot_feet = 'a';
const int slot_legs = 'b';
const int slot_body = 'c';
const int slot_hands = 'd';
const int slot_head = 'e';
const int slot_weapon = 'f';

// `type`. The item factory also takes type_random as an argument and never stores it.
const int type_normal = 0;
const int type_evil = 1;
const int type_mixed = 2;
const int type_random = 3;
const int type_locktool = -1;
const int type_materials = -2;
const int type_blank_ic = -3;
const int type_ic_kit = -4;
const int type_asteroid_porter = -5;
const int type_peace_crystal = -6;
const int type_quest_item = -20;

const int item_quest_id_none = -2;  // `quest_id` of an item of no quest
const int no_key = -1;              // `key_id` of an item that is not a keycard
const int model_item = 138;         // every item looks alike on the map

class ITEM {
 public:
  bool active = false;
  std::string name = "DEFAULT";
  int slot_letter = 0;
  float max_charges = 999999.0f;
  float charges = -1.0f;
  float effect_duration = 0.0f;
  float charge_rate = 0.0f;
  int effect_delay = 0;
  int delay_left = 0;
  int type = type_normal;
  ITEM* effect = nullptr;  // owning: the effect an ETU transfers
  int effect_range = 5;
  int is_etu = 0;
  int level = 1;
  bool plain = false;
  int x = 0;
  int y = 0;
  int quest_id = item_quest_id_none;
  float hp = 0.0f;
  float hp_recovery = 0.0f;
  float movement = 0.0f;
  float attack_speed = 0.0f;
  float attack_range = 0.0f;
  float eyesight = 0.0f;
  float damage = 0.0f;
  float fire_damage = 0.0f;
  float cold_damage = 0.0f;
  float poison_damage = 0.0f;
  float electrical_damage = 0.0f;
  float ac = 0.0f;
  float fire_resistance = 0.0f;
  float cold_resistance = 0.0f;
  float poison_resistance = 0.0f;
  float electrical_resistance = 0.0f;
  float computer_engineering = 0.0f;
  float computer_programming = 0.0f;
  float computer_hacking = 0.0f;
  float etu_operation = 0.0f;
  float mining = 0.0f;
  float hiding = 0.0f;
  float construction = 0.0f;
  float sneaking = 0.0f;
  float stealing = 0.0f;
  float lockpicking = 0.0f;
  float swimming = 0.0f;
  float night_vision = 0.0f;
  float strength = 0.0f;
  float dexterity = 0.0f;
  float intelligence = 0.0f;
  float stamina = 0.0f;
  float value;             // rand() % 4 + 1, drawn by the constructor
  int key_id = no_key;

  // The defaults; draws one rand() for `value`.
  ITEM();
  // A copy is a separate item with its own copy of the effect; copying draws nothing.
  ITEM(const ITEM& other);
  ITEM& operator=(const ITEM& other);
  ~ITEM();  // releases the effect

  // The ITEM record (persist/records.cpp). load_item fills this item, made
  // with the defaults, and makes its effect when the record holds one; false
  // when the record is cut short or holds a value out of range.
  void save_item(PACKFILE* file) const;
  bool load_item(PACKFILE* file);
};

// The worn flags an item of this slot letter takes: the first flag and how
// many (hands and feet two, legs, body, head and weapon one, others none).
int first_worn_flag(int slot_letter);
int worn_flag_count(int slot_letter);
