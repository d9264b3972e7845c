// NPC creation: one person or creature made on a cell with level-scaled
// combat values, split stats, a name, the zone's elemental tint, gear worn
// where it fits, and full health. The order of the rand() draws is part of
// the world: a zone's population comes out the same only while it stays put.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "media/resources.h"
#include "model/actor.h"
#include "model/item.h"
#include "model/level_curve.h"
#include "model/position.h"
#include "model/upcalls.h"
#include "model/zone.h"
#include "worldgen/item_factory.h"
#include "worldgen/names_quests.h"

namespace {

// Every level-scaled value but ETU operation climbs at this power.
const float mob_power = -0.55f;
const float etu_power = -0.5f;

const int model_leader = 156;
const int human_glyphs[4] = {128, 129, 151, 152};
const int alien_glyphs[4] = {139, 140, 153, 154};

// A zone's biome tints its natives and gives them its element: the element's
// damage and a resistance that replaces the base one. Water adds to plain
// damage instead. Colours in 5-6-5 units.
struct BiomeTint {
  int r, g, b;
  float ACTOR::*element_damage;  // null: water's extra plain damage
  float ACTOR::*element_resistance;
};
const BiomeTint biome_tints[] = {
    {17, 21, 1, nullptr, nullptr},                                          // biome_water
    {31, 25, 2, &ACTOR::fire_damage, &ACTOR::fire_resistance},              // biome_lava
    {18, 43, 31, &ACTOR::cold_damage, &ACTOR::cold_resistance},             // biome_ice
    {1, 62, 12, &ACTOR::poison_damage, &ACTOR::poison_resistance},          // biome_poison
    {22, 45, 22, &ACTOR::electrical_damage, &ACTOR::electrical_resistance}  // biome_oil
};
const int tinted_biomes = sizeof biome_tints / sizeof biome_tints[0];

// Where worn gear goes: the worn flags a slot letter may take, in order.
struct WornPlace {
  int slot_letter;
  int first, second;  // -1: a single place
};
const WornPlace worn_places[] = {
    {slot_hands, 0, 1}, {slot_feet, 2, 3},  {slot_legs, 4, -1},
    {slot_body, 5, -1}, {slot_head, 6, -1}, {slot_weapon, 7, -1},
};

// The caller's mistake ends the program at once: a mob written over another
// would leave that one owned by nobody, named by its attackers.
[[noreturn]] void broken_contract(const char* what) {
  std::fprintf(stderr, "spawn_general_mob: %s\n", what);
  std::abort();
}

void set_combat_values(ACTOR* mob, int L, int faction_rating) {
  mob->level = L;
  mob->ac = lv_add(L, 11.0f, 30, mob_power);
  mob->damage = lv_add(L, 11.0f, 30, mob_power);
  mob->cold_resistance = lv_add(L, 3.0f, 20, mob_power);
  mob->fire_resistance = lv_add(L, 3.0f, 20, mob_power);
  mob->electrical_resistance = lv_add(L, 3.0f, 20, mob_power);
  mob->poison_resistance = lv_add(L, 3.0f, 20, mob_power);
  mob->eyesight = 20.0f;
  mob->walking_delay = 20.0f;
  mob->attack_delay = 120.0f;
  mob->attack_range = 1.0f;
  mob->etu_operation = lv_add(L, 4.5f, 30, etu_power);
  mob->attitude = faction_rating;
  distribute(lv_add(L, 40.0f, 30, mob_power), &mob->dexterity, &mob->intelligence, &mob->stamina, &mob->strength);
}

// An alien leader's special item, carried and not switched on.
ITEM* make_leader_item(int kind, int L) {
  return generate_item(L, kind, 0, false, true, false, false, s_pre_name[0], false, false, false, false, false, false,
                       0, false);
}

void give_leader_item(ACTOR* mob, int leader_rank, int L) {
  const int r = rand();
  int kind = 0;
  if (r % 3 == 0 && leader_rank == 1) {
    kind = kind_asteroid_porter;
  } else if (leader_rank == 2) {
    kind = kind_peace_crystal;
  } else {
    return;  // a rank-1 leader out of luck, and every rank above 2
  }
  mob->inventory[inv_leader_item] = make_leader_item(kind, L);
}

void apply_biome(ACTOR* mob, int biome, int L) {
  if (biome < 0 || biome >= tinted_biomes) return;
  const BiomeTint& t = biome_tints[biome];
  mob->color = colour565(t.r, t.g, t.b);
  if (!t.element_damage) {
    mob->damage += lv_add(L, 12.0f, 15, mob_power);
    return;
  }
  mob->*t.element_damage = lv_add(L, 8.0f, 15, mob_power);
  mob->*t.element_resistance = lv_add(L, 8.0f, 15, mob_power);
}

// First fit: a device is always switched on, a wearable takes the first free
// place of its letter; anything plain, anything without a free place and any
// other letter stays in the backpack, inactive.
void wear(ACTOR* mob, ITEM* item) {
  if (item->plain) return;
  if (item->slot_letter == slot_device) {
    item->active = true;
    return;
  }
  for (const WornPlace& p : worn_places) {
    if (p.slot_letter != item->slot_letter) continue;
    for (int place : {p.first, p.second}) {
      if (place >= 0 && !mob->worn[place]) {
        mob->worn[place] = true;
        item->active = true;
        return;
      }
    }
    return;
  }
}

void give_gear(ACTOR* mob, int leader_rank, int L) {
  // High ranks would run past the backpack; gear never leaves it.
  int n = rand() % 5 + leader_rank + 2;
  if (n > inv_backpack_count) n = inv_backpack_count;
  for (int i = 0; i < n; i++) {
    ITEM* item = generate_item(L, kind_random, 0, false, false, false, false, s_pre_name[0], false, false, false,
                               false, false, false, 0, false);
    mob->inventory[inv_backpack + i] = item;
    wear(mob, item);
  }
}

}  // namespace

void POSITION::spawn_general_mob(ZONE* zone, int level, int race, int leader_rank) {
  if (things[slot_actor].f_exists()) broken_contract("slot 0 of the cell is taken");
  if (leader_rank < 0) broken_contract("a leader rank below 0");
  if (!zone) broken_contract("no zone");

  const int L = level + 2 * leader_rank;
  ACTOR* mob = new ACTOR;
  set_combat_values(mob, L, zone->faction_rating);

  const bool alien = race == 1 || (race == -1 && zone->zone_type != zone_town);
  mob->name = create_name(alien);
  if (!alien) {
    mob->model = human_glyphs[rand() % 4];
  } else if (leader_rank == 0) {
    mob->model = alien_glyphs[rand() % 4];
  } else {
    mob->model = model_leader;
    give_leader_item(mob, leader_rank, L);
  }

  apply_biome(mob, zone->biome, L);
  mob->zone = zone;
  mob->x = x;
  mob->y = y;
  give_gear(mob, leader_rank, L);
  mob->hp = max_health(mob);
  things[slot_actor].set_actor(mob);
}
