// The one item factory: every new item of the game but quest items, applied
// effect copies and poison. The order of its rand() draws is part of the
// world: shops, loot and gear come out the same only when it stays put.
#include "worldgen/item_factory.h"

#include <cstdlib>
#include <string>

#include "model/item.h"
#include "model/level_curve.h"
#include "model/upcalls.h"

std::string stat_name[stat_name_count];
std::string s_pre_name[s_pre_name_count];

namespace {

// The 31 rolled bonuses, in the order they are rolled. `attack_range` is never
// rolled: only a ranged weapon's noun gives it one.
struct Bonus {
  float ITEM::*field;
  const char* word;  // the stat word when this is the strongest bonus
  float base;
  int spread;
};
const Bonus bonuses[] = {
    {&ITEM::hp, "HEALTH ", 5.0f, 30},
    {&ITEM::hp_recovery, "RECOVERY ", 0.1f, 30},
    {&ITEM::movement, "MOVEMENT ", 1.5f, 30},
    {&ITEM::attack_speed, "SPEED ", 1.5f, 30},
    {&ITEM::eyesight, "SIGHT ", 1.5f, 30},
    {&ITEM::damage, "DAMAGE ", 7.0f, 30},
    {&ITEM::fire_damage, "FLAME ", 7.0f, 30},
    {&ITEM::cold_damage, "ICE ", 7.0f, 30},
    {&ITEM::poison_damage, "TOXIC ", 7.0f, 30},
    {&ITEM::electrical_damage, "VOLTAIC ", 7.0f, 30},
    {&ITEM::ac, "PROTECTION ", 7.0f, 30},
    {&ITEM::fire_resistance, "FIRE ", 7.0f, 30},
    {&ITEM::cold_resistance, "COLD ", 7.0f, 30},
    {&ITEM::poison_resistance, "POISON ", 7.0f, 30},
    {&ITEM::electrical_resistance, "ELECTRIC ", 7.0f, 30},
    {&ITEM::computer_engineering, "CIRCUIT ", 1.75f, 30},
    {&ITEM::computer_programming, "CODE ", 1.75f, 30},
    {&ITEM::computer_hacking, "HACKING ", 1.75f, 30},
    {&ITEM::construction, "BUILDING ", 1.75f, 30},
    {&ITEM::hiding, "HIDING ", 3.0f, 30},
    {&ITEM::stealing, "THIEF ", 1.75f, 30},
    {&ITEM::lockpicking, "LOCKSMITH ", 1.75f, 30},
    {&ITEM::mining, "MINING ", 1.75f, 30},
    {&ITEM::night_vision, "NIGHT ", 1.5f, 20},
    {&ITEM::sneaking, "QUIET ", 3.0f, 30},
    {&ITEM::swimming, "FISH ", 2.0f, 20},
    {&ITEM::etu_operation, "TRANSFER ", 0.85f, 30},
    {&ITEM::dexterity, "AGILITY ", 2.0f, 30},
    {&ITEM::intelligence, "SMART ", 2.0f, 30},
    {&ITEM::strength, "STRONG ", 2.0f, 30},
    {&ITEM::stamina, "VIGOROUS ", 2.0f, 30},
};
const int bonus_count = sizeof bonuses / sizeof bonuses[0];
static_assert(bonus_count == 31, "31 rolled bonuses");
static_assert(bonus_count <= stat_name_count, "every rolled bonus can tie");

// Quality prefixes: by band of the quality (3..7, 8..12, 13..17), then the
// band's roll, then the alignment (normal, evil, mixed).
const int align_count = 3;
struct Band {
  int last_quality;
  int rolls;
  const char* prefix[3][align_count];
};
const Band bands[] = {
    {7, 2, {{"GREAT ", "DEMONIC ", "CHAOTIC "}, {"MAJOR ", "WICKED ", "HECTIC "}}},
    {12, 3,
     {{"NORMAL ", "EVIL ", "STRANGE "},
      {"COMMON ", "HATEFUL ", "TAINTED "},
      {"USUAL ", "VILE ", "CORRUPT "}}},
    {17, 2, {{"MINOR ", "CRUDE ", "MIXED "}, {"DAMAGED ", "CURSED ", "ODD "}}},
};

const char* const gem_names[] = {"DIAMOND", "RUBY", "SAPPHIRE", "PLATNUM", "EMERALD", "OPAL", "PEARL"};
const char* const junk_names[] = {"PAPER",        "ROCK",         "WIRES",        "SCRAP METAL",
                                  "BONE",         "BROKEN PARTS", "ROTTED WOOD",  "RUSTED ROD",
                                  "SPOILED FOOD", "DEAD BATTERY", "TORN CLOTHING"};

// Random equipment: J of 0..5 picks a wearable, anything else a device.
const int wearable_by_roll[] = {slot_weapon, slot_head, slot_body, slot_legs, slot_feet, slot_hands};
const int wearable_rolls = 6;
const int first_junk_roll = 11;

struct Nouns {
  int slot;
  int count;
  const char* noun[5];
};
const Nouns nouns_by_slot[] = {
    {slot_device, 3, {"DISK", "CHIP", "CARD"}},
    {slot_hands, 3, {"GLOVE", "MIT", "RING"}},
    {slot_feet, 4, {"BOOT", "SHOE", "SANDAL", "SNEAKER"}},
    {slot_legs, 2, {"PANTS", "LEGGINGS"}},
    {slot_body, 5, {"BODY ARMOR", "CHEST PLATE", "CLOAK", "T-SHIRT", "JACKET"}},
    {slot_head, 5, {"HELMET", "CAP", "HAT", "HOOD", "VISOR"}},
};
const Nouns melee_nouns = {slot_weapon, 5, {"LIGHTSABER", "STAFF", "SWORD", "BLADE", "MACE"}};
const Nouns ranged_nouns = {slot_weapon, 4, {"LASER", "RIFLE", "CANNON", "PISTOL"}};

const float curve_power = -0.5f;

// A row of the kind table: it matches when asked for by number, or, for a
// random kind, when its roll hits. The roll is drawn whenever the row is not
// asked for and its flag is clear, so a kind asked for further down still
// uses up the draws of the rows above it.
bool row_matches(int kind, int row_kind, bool off, int chance) {
  if (kind == row_kind) return true;
  if (off) return false;
  const bool hit = rand() % chance == 0;
  return hit && kind == kind_random;
}

void make_plain(ITEM* item, const char* name, int type) {
  item->plain = true;
  item->slot_letter = slot_device;
  item->name = name;
  item->type = type;
}

// Locktools and construction materials: a few uses, five seconds apart.
void give_uses(ITEM* item, int uses) {
  item->charges = item->max_charges = static_cast<float>(uses);
  item->effect_delay = 5;
  item->delay_left = 0;
}

// The ETU's charges and delays, after its effect has been made.
void give_etu_timers(ITEM* etu, int duration_span) {
  etu->is_etu = 1;
  etu->charges = etu->max_charges = static_cast<float>(rand() % 10 + 2);
  etu->effect_delay = rand() % 20 + 10;
  etu->delay_left = 0;
  etu->effect_duration = static_cast<float>(rand() % duration_span + 40);
}

void make_healing_etu(ITEM* etu, int level) {
  make_plain(etu, "HEALING E.T.U.", type_normal);
  ITEM* effect = new ITEM;
  effect->name = "HEALING EFFECT";
  effect->slot_letter = slot_effect;
  effect->level = level;
  effect->hp_recovery = lv_add(level, 0.4f, 30, curve_power);
  etu->effect = effect;
  give_etu_timers(etu, 20);
}

// The effect is a device of random alignment; the ETU takes its alignment and
// its prefix and stat word (GREAT HEALTH EFFECT in a GREAT HEALTH E.T.U.).
void make_random_etu(ITEM* etu, int level) {
  ITEM* effect = generate_item(level, kind_device, type_random, true, true, true, true, s_pre_name[0], false,
                               false, false, false, false, false, 0, false);
  effect->name = s_pre_name[0] + "EFFECT";
  make_plain(etu, "", effect->type);
  etu->name = s_pre_name[0] + "E.T.U.";
  etu->effect = effect;
  give_etu_timers(etu, 160);
}

void make_gem(ITEM* gem, int level) {
  make_plain(gem, "", type_normal);
  gem->value = lv_add(level, 20.0f, 50, curve_power);
  gem->name = gem_names[rand() % 7];
}

void make_keycard(ITEM* card, int keycard_id) {
  make_plain(card, "", type_normal);
  card->key_id = keycard_id != 0 ? keycard_id : rand() % 100;
  card->name = "KEYCARD ID" + std::to_string(card->key_id);
}

// Random equipment: a wearable, a device, or (without no_junk) junk, named
// later like every plain item still called DEFAULT.
void make_random_equipment(ITEM* item, bool no_junk, bool no_equipment) {
  const int j = no_junk ? rand() % 11 : rand() % 20;
  if (!no_equipment && j < wearable_rolls) {
    item->slot_letter = wearable_by_roll[j];
  } else {
    item->slot_letter = slot_device;
    if (j >= first_junk_roll) item->plain = true;
  }
}

const char* quality_prefix(int quality, int align) {
  for (const Band& band : bands) {
    if (quality <= band.last_quality) return band.prefix[rand() % band.rolls][align];
  }
  return "";  // quality never exceeds 17
}

bool is_forced(const Bonus& bonus, int slot) {
  if (bonus.field == &ITEM::damage) return slot == slot_weapon;
  if (bonus.field == &ITEM::ac) return slot == slot_head || slot == slot_legs || slot == slot_body;
  return false;
}

// Each bonus is rolled with chance 1 in `quality` at a level of its own; the
// words of the bonuses at the highest such level compete for the name. A
// forced bonus (a weapon's damage, an armour's protection) names nothing and
// keeps its sign, so evil gear still hits and protects.
void roll_bonuses(ITEM* item, int level, int align, int quality) {
  int tied = 0;
  int best = 0;
  for (const Bonus& bonus : bonuses) {
    const bool forced = is_forced(bonus, item->slot_letter);
    const bool rolled = rand() % quality == 0;
    if (!rolled && !forced) continue;
    const int l = rand() % level + 1;
    float value = lv_add(l, bonus.base, bonus.spread, curve_power);
    if (!forced) {
      if (l > best) {
        best = l;
        tied = 0;
      }
      if (l == best) stat_name[tied++] = bonus.word;
      if (align != type_normal && rand() % align == 0) value = -value;
    }
    item->*bonus.field = value;
  }
  if (tied > 0) item->name += stat_name[rand() % tied];
}

void add_noun(ITEM* item) {
  const Nouns* nouns = nullptr;
  if (item->slot_letter == slot_weapon) {
    const bool melee = rand() % 10 < 8;
    if (!melee) {
      item->attack_range = static_cast<float>(rand() % 5 + 7);
      item->damage = static_cast<float>(item->damage * 0.6);
    }
    nouns = melee ? &melee_nouns : &ranged_nouns;
  } else {
    for (const Nouns& n : nouns_by_slot) {
      if (n.slot == item->slot_letter) nouns = &n;
    }
  }
  if (nouns) item->name += nouns->noun[rand() % nouns->count];
}

}  // namespace

ITEM* generate_item(int level, int kind, int align, bool no_junk, bool no_keycard, bool no_gem,
                    bool no_etu, std::string& prefix_out, bool no_healing_etu, bool no_equipment,
                    bool no_ic_kit, bool no_blank_ic, bool /*reserved*/, bool no_materials,
                    int keycard_id, bool hacked) {
  if (align == type_random) align = rand() % 3;
  ITEM* item = new ITEM;
  item->level = level;
  item->type = align;

  // The kind table, first matching row wins.
  if (kind == kind_locktool) {
    make_plain(item, "DISPOSABLE LOCKTOOL", type_locktool);
    give_uses(item, rand() % 10 + 2);
  } else if (row_matches(kind, kind_materials, no_materials, 25)) {
    make_plain(item, "CONSTRUCTION MATERIALS", type_materials);
    give_uses(item, rand() % 13 + 5);
  } else if (row_matches(kind, kind_blank_ic, no_blank_ic, 25)) {
    make_plain(item, "BLANK I.C.", type_blank_ic);
  } else if (row_matches(kind, kind_ic_kit, no_ic_kit, 25)) {
    make_plain(item, "I.C. ENGINEERING KIT", type_ic_kit);
  } else if (row_matches(kind, kind_healing_etu, no_healing_etu, 16)) {
    make_healing_etu(item, level);
  } else if (row_matches(kind, kind_gem, no_gem, 22)) {
    make_gem(item, level);
  } else if (row_matches(kind, kind_keycard, no_keycard, 17)) {
    make_keycard(item, keycard_id);
  } else if (row_matches(kind, kind_etu, no_etu, 4)) {
    make_random_etu(item, level);
  } else if (kind == kind_random) {
    make_random_equipment(item, no_junk, no_equipment);
  } else if (kind == kind_asteroid_porter) {
    make_plain(item, "ASTERIOD PORTER", type_asteroid_porter);
  } else if (kind == kind_peace_crystal) {
    make_plain(item, "PEACE CRYSTAL", type_peace_crystal);
  } else {
    item->slot_letter = kind;
  }

  if (item->plain) {
    if (item->name == "DEFAULT") {  // junk
      item->type = type_normal;
      item->name = junk_names[rand() % 11];
    }
    return item;
  }

  int quality = rand() % 15 + 3;  // low is good
  if (hacked) {
    quality = 3;
    item->name = "HACKED ";
  } else {
    item->name = quality_prefix(quality, align);
  }
  roll_bonuses(item, level, align, quality);
  prefix_out = item->name;
  add_noun(item);
  return item;
}
