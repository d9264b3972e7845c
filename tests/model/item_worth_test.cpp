// What an item is worth in credits, and what reloading an ETU costs.
#include <cmath>
#include <gtest/gtest.h>

#include "model/item.h"
#include "model/level_curve.h"

namespace {

// An item worth exactly `value` before its bonuses.
ITEM plain_item(float value, int level = 1) {
  // Construction leaves a random value of 1 to 4 here, so it is overwritten to make the expected
  // prices fixed.
  ITEM item;
  item.value = value;
  item.level = level;
  return item;
}

// This is the level curve at level 1, about 1.4427, because its single term is 1 / ln(1 + 1).
const double one_over_ln2 = 1.0 / std::log(2.0);

}  // namespace

TEST(ItemWorth, AQuestItemIsWorthNothing) {
  // Value, damage, charges and an effect are all set, so a zero result shows that the item type
  // overrides each of them, in a sale and in a reload.
  ITEM item = plain_item(50.0f, 30);
  item.type = type_quest_item;
  item.damage = 100.0f;
  item.charges = 5.0f;
  item.effect = new ITEM;
  EXPECT_EQ(value_item(&item, false), 0.0f);
  EXPECT_EQ(value_item(&item, true), 0.0f);
}

TEST(ItemWorth, ToolsAndSpecialsByLevel) {
  struct Case {
    int type, level;
    float charges;
    double worth;
  };
  // A locktool adds charges times level times 6: -1 * 4 * 6 = -24 and 3 * 2 * 6 = 36. The -1
  // charges are used as they stand, so the worth can go negative. The crystal, porter and IC rows
  // add a constant times the level curve instead, such as 20 * 4.0937 for a blank IC at level 10.
  const Case cases[] = {
      {type_locktool, 4, -1.0f, 3.0 - 24.0},  // no charges: below the base worth
      {type_locktool, 2, 3.0f, 3.0 + 36.0},
      {type_materials, 3, 5.0f, 3.0 + 30.0},
      {type_peace_crystal, 1, -1.0f, 3.0 + 100.0 * one_over_ln2},
      {type_asteroid_porter, 1, -1.0f, 3.0 + 30.0 * one_over_ln2},
      {type_ic_kit, 1, -1.0f, 3.0 + 5.0 * one_over_ln2},
      {type_blank_ic, 1, 7.0f, 3.0 + 20.0 * one_over_ln2},  // charges do not count here
      {type_blank_ic, 10, -1.0f, 3.0 + 20.0 * 4.0937},
  };
  for (const Case& c : cases) {
    ITEM item = plain_item(3.0f, c.level);
    item.type = c.type;
    item.charges = c.charges;
    item.damage = 40.0f;  // bonuses only price ordinary items
    // The level 10 factor is rounded to four decimals and then multiplied by 20, which can put the
    // expected worth off by 0.001, so the tolerance is wider than that.
    EXPECT_NEAR(value_item(&item, false), c.worth, 2e-3) << "type " << c.type << " level " << c.level;
  }
}

TEST(ItemWorth, EachBonusByItsWeightWhateverItsSign) {
  struct Case {
    float ITEM::*bonus;
    double weight;
  };
  const Case cases[] = {
      {&ITEM::ac, 1},           {&ITEM::damage, 1},
      {&ITEM::cold_damage, 1},  {&ITEM::fire_damage, 1},
      {&ITEM::poison_damage, 1}, {&ITEM::electrical_damage, 1},
      {&ITEM::hp, 1},           {&ITEM::cold_resistance, 1},
      {&ITEM::fire_resistance, 1}, {&ITEM::poison_resistance, 1},
      {&ITEM::electrical_resistance, 1}, {&ITEM::computer_engineering, 2},
      {&ITEM::computer_programming, 2}, {&ITEM::computer_hacking, 2},
      {&ITEM::construction, 2}, {&ITEM::hiding, 2},
      {&ITEM::lockpicking, 2},  {&ITEM::mining, 2},
      {&ITEM::sneaking, 2},     {&ITEM::stealing, 2},
      {&ITEM::dexterity, 3},    {&ITEM::intelligence, 3},
      {&ITEM::stamina, 3},      {&ITEM::strength, 3},
      {&ITEM::swimming, 10},    {&ITEM::etu_operation, 10},
      {&ITEM::eyesight, 15},    {&ITEM::night_vision, 15},
      {&ITEM::attack_speed, 15}, {&ITEM::movement, 15},
      {&ITEM::hp_recovery, 50},
  };
  int index = 0;
  for (const Case& c : cases) {
    for (float amount : {2.5f, -2.5f}) {
      // Level 7 appears nowhere in the expected sum, which shows that these weights do not grow
      // with level.
      ITEM item = plain_item(4.0f, 7);
      item.*c.bonus = amount;
      // The size of the bonus counts, not its sign: hp_recovery at 2.5 or -2.5 gives 4 + 50 * 2.5
      // = 129 both times.
      EXPECT_FLOAT_EQ(value_item(&item, false), static_cast<float>(4.0 + c.weight * 2.5)) << "case " << index;
    }
    ++index;
  }
}

TEST(ItemWorth, AttackRangeCountsSignedByLevel) {
  ITEM item = plain_item(2.0f, 3);
  item.attack_range = -2.0f;
  // Range adds range * level * 1.5, here -2 * 3 * 1.5 = -9. The result of -7 also shows that worth
  // is not held at zero.
  EXPECT_FLOAT_EQ(value_item(&item, false), 2.0f - 9.0f);
  item.attack_range = 4.0f;
  EXPECT_FLOAT_EQ(value_item(&item, false), 2.0f + 18.0f);
}

TEST(ItemWorth, ChargesMultiplyTheSaleWorthOnly) {
  ITEM item = plain_item(1.0f, 2);
  item.damage = 9.0f;  // worth 10 before charges
  // Four charges give 10 * 4 * 0.135 = 5.4 and one gives 1.35, so an item with a single charge
  // sells for less than one with none.
  const struct {
    float charges;
    double worth;
  } cases[] = {
      {4.0f, 10.0 * 4.0 * 0.135},
      {1.0f, 10.0 * 0.135},  // exactly one charge already multiplies
      {0.999f, 10.0},        // below one charge: no multiplier
      {0.5f, 10.0},
      {-1.0f, 10.0},
  };
  for (const auto& c : cases) {
    item.charges = c.charges;
    EXPECT_FLOAT_EQ(value_item(&item, false), static_cast<float>(c.worth)) << c.charges << " charges";
  }
  item.charges = 4.0f;  // no effect: a reload price is just the worth
  EXPECT_FLOAT_EQ(value_item(&item, true), 10.0f);
}

TEST(ItemWorth, AnEtuAddsItsEffectAndItsDuration) {
  ITEM etu = plain_item(2.0f, 3);
  etu.is_etu = 1;
  etu.effect_duration = 30.0f;
  etu.charges = 5.0f;
  etu.effect = new ITEM;
  etu.effect->value = 1.0f;
  etu.effect->fire_damage = 6.0f;  // the effect is worth 7
  etu.effect->charges = 2.0f;      // an effect's own charges count in a sale

  // In a sale the effect brings 7 * 2 * 0.135 = 1.89 and the duration 0.135 * 3 * 20 = 8.1. With
  // the base of 2 that makes 11.99, and the ETU's own five charges turn it into about 8.093. A
  // reload takes the effect at its plain 7, giving 17.1 * 0.135, about 2.309.
  const double effect_sale = 7.0 * 2.0 * 0.135;
  const double duration = 0.135 * 3 * (30.0 - 10.0);
  EXPECT_NEAR(value_item(&etu, false), (2.0 + effect_sale + duration) * 5.0 * 0.135, 1e-4);
  // Reloading one charge: charges ignored throughout, then the 0.135 share.
  EXPECT_NEAR(value_item(&etu, true), (2.0 + 7.0 + duration) * 0.135, 1e-4);
}

TEST(ItemWorth, AReloadOfASpecialWithAnEffectTakesTheShareToo) {
  ITEM porter = plain_item(10.0f, 1);
  porter.type = type_asteroid_porter;
  // The effect alone brings in the 0.135 share, since is_etu stays 0. Its own value, drawn at
  // random, is not part of the expected price.
  porter.effect = new ITEM;
  EXPECT_NEAR(value_item(&porter, true), (10.0 + 30.0 * one_over_ln2) * 0.135, 1e-4);
}
