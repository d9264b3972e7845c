/*
 * Checks how an item is built, copied and assigned, and how slot letters map to worn flags.
 * Construction takes one number from the C library generator for the item's value, so the tests
 * that check draws reseed it and compare the number that comes next. The copy tests expect an item
 * to own its effect: copying or assigning makes a second effect object with the same contents.
 */
#include "model/item.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

TEST(Item, ConstructedWithTheDefaults) {
  // The value field is left out of these checks because construction draws it at random; the next
  // test covers it.
  ITEM item;
  EXPECT_FALSE(item.active);
  EXPECT_EQ(item.name, "DEFAULT");
  EXPECT_EQ(item.slot_letter, 0);
  EXPECT_EQ(item.max_charges, 999999.0f);
  EXPECT_EQ(item.charges, -1.0f);
  EXPECT_EQ(item.effect_duration, 0.0f);
  EXPECT_EQ(item.charge_rate, 0.0f);
  EXPECT_EQ(item.effect_delay, 0);
  EXPECT_EQ(item.delay_left, 0);
  EXPECT_EQ(item.type, type_normal);
  EXPECT_EQ(item.effect, nullptr);
  EXPECT_EQ(item.effect_range, 5);
  EXPECT_EQ(item.is_etu, 0);
  EXPECT_EQ(item.level, 1);
  EXPECT_FALSE(item.plain);
  EXPECT_EQ(item.x, 0);
  EXPECT_EQ(item.y, 0);
  EXPECT_EQ(item.quest_id, item_quest_id_none);
  // Checking both the named constant and the number makes the test fail if either the default or
  // the constant changes.
  EXPECT_EQ(item.quest_id, -2);
  EXPECT_EQ(item.key_id, no_key);
  EXPECT_EQ(item.key_id, -1);
  const float bonuses[] = {item.hp, item.hp_recovery, item.movement, item.attack_speed,
                           item.attack_range, item.eyesight, item.damage, item.ac,
                           item.etu_operation, item.hiding, item.sneaking, item.swimming,
                           item.night_vision, item.strength, item.stamina};
  for (float b : bonuses) EXPECT_EQ(b, 0.0f);
}

TEST(Item, ValueIsOneDrawOfOneToFour) {
  std::set<float> seen;
  for (unsigned seed = 1; seed <= 200; seed++) {
    srand(seed);
    int expected = rand() % 4 + 1;
    // This is the second number of the seed's sequence. After reseeding, it comes up again only if
    // construction used up just the first.
    int next = rand();
    srand(seed);
    ITEM item;
    ASSERT_EQ(item.value, static_cast<float>(expected));
    ASSERT_EQ(rand(), next);  // exactly one draw
    seen.insert(item.value);
  }
  // The set equality shows two things at once: no value falls outside 1 to 4, and 200 seeds reach
  // all four.
  EXPECT_EQ(seen, (std::set<float>{1.0f, 2.0f, 3.0f, 4.0f}));
}

TEST(Item, ACopyHasItsOwnEffectAndDrawsNothing) {
  ITEM etu;
  etu.name = "HEALING ETU";
  etu.is_etu = 1;
  etu.quest_id = 7;
  etu.value = 3.0f;
  etu.stamina = 2.5f;
  // Building the effect draws a number too, so it has to happen before the generator is seeded
  // below.
  etu.effect = new ITEM;
  etu.effect->name = "HEALING";
  srand(5);
  int next = rand();
  srand(5);
  ITEM copy(etu);
  EXPECT_EQ(rand(), next);
  EXPECT_EQ(copy.name, "HEALING ETU");
  EXPECT_EQ(copy.quest_id, 7);
  EXPECT_EQ(copy.value, 3.0f);
  EXPECT_EQ(copy.stamina, 2.5f);
  ASSERT_NE(copy.effect, nullptr);
  // The pointers must differ while the names match, otherwise two items would own one effect.
  EXPECT_NE(copy.effect, etu.effect);
  EXPECT_EQ(copy.effect->name, "HEALING");

  ITEM other;
  other.effect = new ITEM;  // released by the assignment
  other = etu;
  EXPECT_NE(other.effect, etu.effect);
  EXPECT_EQ(other.effect->name, "HEALING");
  // Assigning an item to itself must keep the effect; releasing the old one before copying would
  // read freed memory.
  other = other;
  EXPECT_EQ(other.effect->name, "HEALING");
}

TEST(Item, SlotLettersAndTheirWornFlags) {
  struct Case { int letter; int code; int first; int count; };
  // The columns after the code are the first worn flag and how many follow on: feet start at 2
  // with a count of 2, so they use flags 2 and 3. Together the worn slots cover flags 0 to 7
  // without overlap, and -1 with a count of 0 means no worn flag.
  const Case cases[] = {
      {slot_device, 45, -1, 0}, {slot_effect, 69, -1, 0}, {slot_feet, 97, 2, 2},
      {slot_legs, 98, 4, 1},    {slot_body, 99, 5, 1},    {slot_hands, 100, 0, 2},
      {slot_head, 101, 6, 1},   {slot_weapon, 102, 7, 1}, {0, 0, -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.letter, c.code);
    EXPECT_EQ(first_worn_flag(c.letter), c.first) << c.code;
    EXPECT_EQ(worn_flag_count(c.letter), c.count) << c.code;
  }
}

// Every field of an item, each filled with a value of its own: a copy and an
// assignment carry them all.
TEST(Item, ACopyKeepsEveryField) {
  // Pointers to members let one loop visit many fields. A field added to the item is covered only
  // once it is listed here.
  bool ITEM::*const flags[] = {&ITEM::active, &ITEM::plain};
  int ITEM::*const ints[] = {&ITEM::slot_letter, &ITEM::effect_delay, &ITEM::delay_left,
                             &ITEM::type,        &ITEM::effect_range, &ITEM::is_etu,
                             &ITEM::level,       &ITEM::x,            &ITEM::y,
                             &ITEM::quest_id,    &ITEM::key_id};
  float ITEM::*const floats[] = {
      &ITEM::max_charges,       &ITEM::charges,
      &ITEM::effect_duration,   &ITEM::charge_rate,
      &ITEM::hp,                &ITEM::hp_recovery,
      &ITEM::movement,          &ITEM::attack_speed,
      &ITEM::attack_range,      &ITEM::eyesight,
      &ITEM::damage,            &ITEM::fire_damage,
      &ITEM::cold_damage,       &ITEM::poison_damage,
      &ITEM::electrical_damage, &ITEM::ac,
      &ITEM::fire_resistance,   &ITEM::cold_resistance,
      &ITEM::poison_resistance, &ITEM::electrical_resistance,
      &ITEM::computer_engineering, &ITEM::computer_programming,
      &ITEM::computer_hacking,  &ITEM::etu_operation,
      &ITEM::mining,            &ITEM::hiding,
      &ITEM::construction,      &ITEM::sneaking,
      &ITEM::stealing,          &ITEM::lockpicking,
      &ITEM::swimming,          &ITEM::night_vision,
      &ITEM::strength,          &ITEM::dexterity,
      &ITEM::intelligence,      &ITEM::stamina,
      &ITEM::value};
  ITEM original;
  ITEM defaults;
  for (auto f : flags) original.*f = !(defaults.*f);
  // The running number gives the integers 1001 to 1011 and the floats 1012.25 to 1048.25, so
  // swapped fields show up, and the quarter reveals a float that passed through an integer.
  int n = 1000;
  for (auto f : ints) original.*f = ++n;
  for (auto f : floats) original.*f = static_cast<float>(++n) + 0.25f;
  original.name = "EVERY FIELD";
  original.effect = new ITEM;
  original.effect->name = "ITS EFFECT";

  ITEM copy(original);
  ITEM assigned;
  assigned = original;
  for (const ITEM* made : {&copy, &assigned}) {
    for (size_t i = 0; i < sizeof flags / sizeof *flags; ++i)
      EXPECT_EQ(made->*flags[i], original.*flags[i]) << "flag " << i;
    for (size_t i = 0; i < sizeof ints / sizeof *ints; ++i)
      EXPECT_EQ(made->*ints[i], original.*ints[i]) << "int field " << i;
    for (size_t i = 0; i < sizeof floats / sizeof *floats; ++i)
      EXPECT_EQ(made->*floats[i], original.*floats[i]) << "float field " << i;
    EXPECT_EQ(made->name, "EVERY FIELD");
    ASSERT_NE(made->effect, nullptr);
    EXPECT_NE(made->effect, original.effect);
    EXPECT_EQ(made->effect->name, "ITS EFFECT");
  }
}
