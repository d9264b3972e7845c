/*
 * Checks the values an actor and its quest start with, what an actor's destructor must release,
 * and how its effective values are worked out. An effective value is the actor's own field plus
 * the same field of the active items in its inventory, and eff_value then raises the sum to a
 * floor that depends on the stat. Attack delay and maximum health build on the same sums with a
 * formula of their own. The expected numbers are compared exactly, so they are either exact in
 * binary or computed with the rounding the code uses.
 */
#include "model/actor.h"

#include <gtest/gtest.h>

#include "support/builders.h"

TEST(Actor, ConstructedWithTheDefaults) {
  ACTOR a;
  EXPECT_EQ(a.visibility, 0);
  EXPECT_EQ(a.name, "DEFAULT");
  EXPECT_EQ(a.model, model_human1);
  EXPECT_EQ(a.color, 0xffff);
  EXPECT_EQ(a.hp, 1.0f);
  EXPECT_EQ(a.walking_delay, 20.0f);
  EXPECT_EQ(a.attack_delay, 120.0f);
  EXPECT_EQ(a.attack_range, 1.0f);
  EXPECT_EQ(a.eyesight, 14.0f);
  EXPECT_EQ(a.ac, 1.0f);
  EXPECT_EQ(a.electrical_resistance, 1.0f);
  EXPECT_EQ(a.etu_operation, 5.0f);
  EXPECT_EQ(a.hiding, 1.0f);
  EXPECT_EQ(a.sneaking, 1.0f);
  EXPECT_EQ(a.swimming, 1.0f);
  EXPECT_EQ(a.night_vision, 1.0f);
  EXPECT_EQ(a.mining, 0.0f);
  EXPECT_EQ(a.stamina, 1.0f);
  EXPECT_EQ(a.level, 1);
  EXPECT_EQ(a.quest_id, quest_id_none);
  EXPECT_EQ(a.attitude, attitude_reset);
  EXPECT_EQ(a.failed_quests, 0);
  for (ITEM* i : a.inventory) EXPECT_EQ(i, nullptr);
  for (bool w : a.worn) EXPECT_FALSE(w);
  EXPECT_EQ(a.zone, nullptr);
  EXPECT_FALSE(a.target.f_exists());
  EXPECT_EQ(a.goal_x, 0);
  EXPECT_FALSE(a.attacking);
  EXPECT_EQ(a.home_zone_x, -1);
  EXPECT_EQ(a.home_zone_y, -1);
  EXPECT_EQ(a.home_zone_z, -1);
  EXPECT_EQ(a.detections, 0);
}

TEST(Actor, ANewQuestHasDefaultNameAndEveryZoneAtMinusOne) {
  ACTOR a;
  const QUEST& q = a.quest;
  EXPECT_EQ(q.kind, quest_none);
  EXPECT_EQ(q.variant, 0);
  EXPECT_EQ(q.reward, nullptr);
  EXPECT_EQ(q.target_name, "DEFAULT");
  // The two limits and the id start at -1 like the zone coordinates, so 0 is never the default for
  // them.
  const int zones[] = {q.zone_x, q.zone_y, q.zone_z, q.return_zone_x, q.return_zone_y,
                       q.return_zone_z, q.detection_limit, q.kill_limit, q.id};
  for (int v : zones) EXPECT_EQ(v, -1);
  EXPECT_FALSE(q.target.f_exists());
  EXPECT_EQ(q.goals_left, 0);
  EXPECT_FALSE(q.stolen);
  EXPECT_FALSE(q.placed);
  EXPECT_FALSE(q.alien);
}

TEST(Actor, TheQuestReleasesItsRewardAndTargetItem) {
  // The sanitizer build's leak check fails this test if either is kept.
  ACTOR* a = new ACTOR;
  a->quest.reward = new ITEM;
  a->quest.target.set_item(new ITEM);
  give_item(a, 20, true);
  // The destructor has three items to free here: the reward, the target's item and the one in slot
  // 20. No assertion can see that, so the test only has to get to its end.
  delete a;
  SUCCEED();
}

TEST(EffectiveValue, WithoutActiveItemsItIsTheOwnField) {
  ACTOR a;
  a.strength = 12.0f;
  a.mining = 3.5f;
  a.eyesight = 9.0f;
  give_item(&a, 0, false)->strength = 100.0f;  // carried, not worn
  EXPECT_EQ(eff_value(&a, stat_strength), 12.0f);
  EXPECT_EQ(eff_value(&a, stat_mining), 3.5f);
  EXPECT_EQ(eff_unfloored(&a, stat_eyesight), 9.0f);
  // The 5 comes from the constructor, as neither the test nor an item sets this stat.
  EXPECT_EQ(eff_value(&a, stat_etu_operation), 5.0f);
}

TEST(EffectiveValue, EveryActiveItemInAnySlotAdds) {
  ACTOR a;
  a.dexterity = 4.0f;
  give_item(&a, 3, true)->dexterity = 2.0f;              // an active carried item, worn or not
  give_item(&a, inv_effects + 5, true)->dexterity = 1.5f;  // an applied effect
  give_item(&a, inv_poison, true)->hp_recovery = -0.25f;   // the poison record
  give_item(&a, 39, true)->dexterity = 0.25f;
  give_item(&a, 17, false)->dexterity = 50.0f;
  // 4 + 2 + 1.5 + 0.25 = 7.75. The 50 in slot 17 is left out because that item is not active, and
  // the poison record adds nothing to dexterity.
  EXPECT_EQ(eff_value(&a, stat_dexterity), 7.75f);
  EXPECT_EQ(eff_value(&a, stat_hp_recovery), -0.25f);  // no floor
}

TEST(EffectiveValue, EachUseAppliesItsFloor) {
  // The two member pointers name the same stat in the actor and in the item, so one loop can cover
  // the whole table. A new stat needs a row here with its own floor.
  struct Case { ActorStat stat; float ACTOR::*own; float ITEM::*bonus; float floor; };
  const Case cases[] = {
      {stat_strength, &ACTOR::strength, &ITEM::strength, 1.0f},
      {stat_dexterity, &ACTOR::dexterity, &ITEM::dexterity, 1.0f},
      {stat_stamina, &ACTOR::stamina, &ITEM::stamina, 1.0f},
      {stat_intelligence, &ACTOR::intelligence, &ITEM::intelligence, 1.0f},
      {stat_ac, &ACTOR::ac, &ITEM::ac, 1.0f},
      {stat_fire_resistance, &ACTOR::fire_resistance, &ITEM::fire_resistance, 1.0f},
      {stat_cold_resistance, &ACTOR::cold_resistance, &ITEM::cold_resistance, 1.0f},
      {stat_poison_resistance, &ACTOR::poison_resistance, &ITEM::poison_resistance, 1.0f},
      {stat_electrical_resistance, &ACTOR::electrical_resistance, &ITEM::electrical_resistance, 1.0f},
      {stat_damage, &ACTOR::damage, &ITEM::damage, 0.0f},
      {stat_fire_damage, &ACTOR::fire_damage, &ITEM::fire_damage, 0.0f},
      {stat_cold_damage, &ACTOR::cold_damage, &ITEM::cold_damage, 0.0f},
      {stat_poison_damage, &ACTOR::poison_damage, &ITEM::poison_damage, 0.0f},
      {stat_electrical_damage, &ACTOR::electrical_damage, &ITEM::electrical_damage, 0.0f},
      {stat_attack_range, &ACTOR::attack_range, &ITEM::attack_range, 1.0f},
      {stat_computer_engineering, &ACTOR::computer_engineering, &ITEM::computer_engineering, 0.0f},
      {stat_computer_programming, &ACTOR::computer_programming, &ITEM::computer_programming, 0.0f},
      {stat_computer_hacking, &ACTOR::computer_hacking, &ITEM::computer_hacking, 0.0f},
      {stat_etu_operation, &ACTOR::etu_operation, &ITEM::etu_operation, 0.0f},
      {stat_mining, &ACTOR::mining, &ITEM::mining, 0.0f},
      {stat_construction, &ACTOR::construction, &ITEM::construction, 0.0f},
      {stat_stealing, &ACTOR::stealing, &ITEM::stealing, 0.0f},
      {stat_lockpicking, &ACTOR::lockpicking, &ITEM::lockpicking, 0.0f},
      {stat_hiding, &ACTOR::hiding, &ITEM::hiding, 0.0f},
      {stat_sneaking, &ACTOR::sneaking, &ITEM::sneaking, 0.0f},
      {stat_swimming, &ACTOR::swimming, &ITEM::swimming, 0.0f},
      {stat_night_vision, &ACTOR::night_vision, &ITEM::night_vision, 0.0f},
  };
  for (const Case& c : cases) {
    ACTOR a;
    a.*c.own = 2.0f;
    ITEM* curse = give_item(&a, 5, true);
    curse->*c.bonus = -7.0f;
    // 2 - 7 = -5 is what the unfloored sum gives; eff_value lifts the same sum to 1 or 0,
    // depending on the row.
    EXPECT_EQ(eff_unfloored(&a, c.stat), -5.0f) << c.stat;
    EXPECT_EQ(eff_value(&a, c.stat), c.floor) << c.stat;
    curse->*c.bonus = 0.5f;
    // 2 + 0.5 = 2.5 lies above both floors, so it must come back unchanged.
    EXPECT_EQ(eff_value(&a, c.stat), 2.5f) << c.stat;
  }
}

TEST(EffectiveValue, AttackDelayLessAttackSpeedIsAtLeastForty) {
  ACTOR a;
  EXPECT_EQ(eff_attack_delay(&a), 120.0f);
  give_item(&a, 0, true)->attack_speed = 30.0f;
  give_item(&a, 1, false)->attack_speed = 30.0f;
  EXPECT_EQ(eff_attack_delay(&a), 90.0f);
  give_item(&a, 2, true)->attack_speed = 70.0f;
  // 120 - 30 - 70 = 20, which is raised to 40.
  EXPECT_EQ(eff_attack_delay(&a), 40.0f);
  // The floor belongs to the delay and not to the bonus, so the summed attack speed is still the
  // full 100.
  EXPECT_EQ(active_bonus(&a, &ITEM::attack_speed), 100.0f);
}

TEST(MaxHealth, FromStaminaAndTheItemsHp) {
  ACTOR a;
  EXPECT_EQ(max_health(&a), 4.2857f);
  a.stamina = 0.2f;  // stamina below 1 counts as 1
  EXPECT_EQ(max_health(&a), 4.2857f);
  a.stamina = 10.0f;
  // The product is formed in double and narrowed once. EXPECT_EQ compares floats exactly, and a
  // product of two floats could differ in the last bit.
  EXPECT_EQ(max_health(&a), static_cast<float>(10.0 * 4.2857));
  give_item(&a, 0, true)->stamina = 5.0f;
  EXPECT_EQ(max_health(&a), static_cast<float>(15.0 * 4.2857));
  give_item(&a, 1, true)->hp = 7.0f;
  give_item(&a, 2, false)->hp = 1000.0f;
  // Item hp is added after stamina is multiplied, so 7 hp is worth 7 points and not 7 * 4.2857.
  // The inactive 1000 does not count.
  EXPECT_EQ(max_health(&a), static_cast<float>(15.0 * 4.2857) + 7.0f);
  give_item(&a, inv_effects, true)->hp = -500.0f;
  // About 64.29 + 7 - 500 is far below zero, and the maximum health stops at 1.
  EXPECT_EQ(max_health(&a), 1.0f);
}
