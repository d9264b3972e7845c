// Attacks, damage and death on hand-made zones: the attack's conditions, the
// damage formula with armour, resistances, strength and dexterity, poisoning,
// learning, retaliation and the player turning a group member hostile, the
// attack line and sound, the order of the draws, and death with its drops,
// counters, corpse, quest hooks and the zone's list of the dead.
#include "model/combat.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "media/dirty_rect.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/item.h"
#include "model/messages.h"
#include "model/upcalls.h"
#include "model/world.h"
#include "model/zone.h"
#include "support/playfield_fixtures.h"
#include "support/random_draws.h"

namespace {

// Base of all the fixtures here. The tests work in the inherited zone with the inherited hero, who
// is the player and stands at (40, 25); most distances and volumes below are counted from that
// cell.
class Combat : public PlayfieldTest {
 protected:
  void SetUp() override {
    PlayfieldTest::SetUp();
    option_sndfx = false;  // most cases count no sound draws
  }
  // A sturdy actor: 100 stamina (428.57 health), so parts stay below 3 %.
  ACTOR* sturdy(int x, int y) {
    ACTOR* a = put_actor(zone.get(), x, y);
    // Three percent of 428.57 is about 12.86 points. A larger part would roll for learning, and
    // that extra rand() call would shift the seeded results and the draw counts.
    a->stamina = 100;
    a->hp = 400;
    return a;
  }
  bool buried(ACTOR* a) {
    for (ACTOR* d : zone->buried())
      if (d == a) return true;
    return false;
  }
};

// The loss the seed gives to a total, after `before` other draws.
float loss_for(unsigned int seed, int before, float total) {
  // Reseeds the shared generator, so a test has to call this before its own srand and hurt, never
  // between them.
  srand(seed);
  for (int i = 0; i < before; i++) rand();
  // rand() % 60 is 0 to 59, so the factor runs from 1.30 down to 0.71: a total of 10 costs between
  // 13 and 7.1 health.
  return total * (130 - rand() % 60) / 100.0f;
}

// ---- The damage formula -------------------------------------------------------

struct DamageCase {
  // Becomes the last part of the test's name, so it has to be unique in the table and made of
  // letters and digits.
  const char* name;
  float attacker_strength, attacker_dexterity;
  float damage, cold, electrical, fire, poison;
  float total;  // before the random loss
};

class Damage : public Combat, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(Damage, StrengthScalesThePhysicalPartDexterityTheWholeBlow) {
  const DamageCase& c = GetParam();
  ACTOR* victim = sturdy(41, 25);
  victim->ac = 2;
  victim->cold_resistance = 2;
  victim->electrical_resistance = 4;
  victim->fire_resistance = 5;
  ACTOR* attacker = sturdy(42, 25);
  attacker->strength = c.attacker_strength;
  attacker->dexterity = c.attacker_dexterity;
  // With 31 on the victim's side an attacker can be 30 points above (61) or 30 below (1), the
  // differences at which a part exactly doubles or halves.
  victim->strength = victim->dexterity = 31;
  // The draws: the weaker's strength roll, the new poison record's value,
  // the weaker's dexterity roll, then the loss.
  int before = 1 + (c.attacker_strength < 31) + (c.attacker_dexterity < 31);
  float expected = 400 - loss_for(5, before, c.total);
  srand(5);
  hurt(victim, c.damage, c.cold, c.electrical, c.fire, c.poison, attacker, C_Red, false);
  EXPECT_NEAR(victim->hp, expected, 1e-3);
}

// In the last case the physical 8 / 2 = 4 is doubled to 8 by strength and again to 16 by
// dexterity. In the second case only the physical part grows, giving 8 + 2 + 2 + 2 = 14.
INSTANTIATE_TEST_SUITE_P(
    Cases, Damage,
    ::testing::Values(
        // equal: 8/2 + 4/2 + 8/4 + 10/5 = 10
        DamageCase{"Equal", 31, 31, 8, 4, 8, 10, 0, 10},
        // 30 points stronger: the physical 4 doubles
        DamageCase{"StrongerDoublesPhysical", 61, 31, 8, 4, 8, 10, 0, 14},
        // 30 points more dexterous: all of it doubles
        DamageCase{"DexterousDoublesAll", 31, 61, 8, 4, 8, 10, 0, 20},
        // 30 weaker halves the physical part
        DamageCase{"WeakerHalvesPhysical", 1, 31, 8, 4, 8, 10, 0, 8},
        // poison is no part of the total
        DamageCase{"PoisonIsNotInTheTotal", 61, 61, 8, 0, 0, 0, 10, 16}),
    [](const ::testing::TestParamInfo<DamageCase>& i) { return std::string(i.param.name); });

TEST_F(Combat, ElementsMeetTheirOwnResistancesInTheArgumentOrder) {
  ACTOR* victim = sturdy(41, 25);
  victim->cold_resistance = 1;
  // If the 6 points met one of these resistances they would shrink to 0.006 and the health would
  // stay near 400, so a swapped argument shows at once.
  victim->electrical_resistance = 1000;
  victim->fire_resistance = 1000;
  // (victim, damage, cold, electrical, fire, ...): only the cold part counts.
  float expected = 400 - loss_for(3, 1, 6);
  // Without an attacker there are no strength or dexterity rolls, so only the poison record is
  // drawn before the loss, which is the 1 passed to loss_for.
  srand(3);
  hurt(victim, 0, 6, 0, 0, 0, nullptr, C_Red, false);
  EXPECT_NEAR(victim->hp, expected, 1e-3);
}

TEST_F(Combat, HazardsNeitherScaleNorDrawALineNorTurnTheVictim) {
  option_sndfx = true;
  ACTOR* victim = put_actor(zone.get(), 41, 25);
  victim->strength = 100;
  int calls = sample_calls;
  // The last argument puts off the death. With true the victim drops below zero and lives on,
  // while the same 100 points with false kill inside hurt, as TheDeadAreNotKilledTwice shows.
  hurt(victim, 100, 0, 0, 0, 0, nullptr, C_Red, true);
  EXPECT_LT(victim->hp, 0);             // below zero and alive: the tick kills
  EXPECT_NE(victim->goal_x, goal_dead);
  EXPECT_EQ(sample_calls, calls);
  EXPECT_FALSE(victim->attacking);
  EXPECT_EQ(LBX[0], 0);  // nothing marked for presentation
}

TEST_F(Combat, EveryBlowRestartsThePoisonAndOnlyAStrongerOneReplacesIt) {
  ACTOR* victim = sturdy(41, 25);
  hurt(victim, 0, 0, 0, 0, 0, nullptr, C_Red, true);
  // The pointer is taken once and used to the end: later blows change this record in place and do
  // not put a new item in the slot.
  ITEM* poison = victim->inventory[inv_poison];
  ASSERT_NE(poison, nullptr);  // a harmless record
  EXPECT_FLOAT_EQ(poison->hp_recovery, 0);
  EXPECT_FLOAT_EQ(poison->charges, 25);
  EXPECT_FLOAT_EQ(poison->charge_rate, -1);
  EXPECT_TRUE(poison->active);
  hurt(victim, 0, 0, 0, 0, 9, nullptr, C_Red, true);
  // The recovery is a third of the poison, negated: 9 gives -3. The later blow of 3 would give
  // only -1, so it leaves the -3 alone and just refills the charges.
  EXPECT_FLOAT_EQ(poison->hp_recovery, -3);
  // Stands for a poison that has nearly worn off, so that the return to 25 can be seen.
  poison->charges = 4;
  hurt(victim, 0, 0, 0, 0, 3, nullptr, C_Red, true);  // weaker
  EXPECT_EQ(victim->inventory[inv_poison], poison);
  EXPECT_FLOAT_EQ(poison->hp_recovery, -3);
  EXPECT_FLOAT_EQ(poison->charges, 25);
}

// ---- Learning ------------------------------------------------------------------

TEST_F(Combat, TheVictimLearnsFromAPartAboveThreePercent) {
  ACTOR* victim = put_actor(zone.get(), 41, 25);  // 4.2857 health
  // Far above the maximum of 4.2857, so that the blow, which can kill at once here, leaves the
  // victim alive to learn.
  victim->hp = 100;
  // A cold part of 1 is 23 % of it: one 1-in-10 roll for cold resistance
  // (drawn first), then the poison record, the loss and the stamina roll.
  unsigned int seed = 1;
  // Looks for a seed whose first and fourth draws are both 0, one chance in a hundred. The two
  // values thrown away are the poison record's and the loss, so any change to the draws in hurt
  // has to be repeated here.
  for (;; seed++) {
    srand(seed);
    int cold_roll = rand() % 10;
    rand();
    rand();
    int stamina_roll = rand() % 10;
    if (cold_roll == 0 && stamina_roll == 0) break;
  }
  srand(seed);
  hurt(victim, 0, 1, 0, 0, 0, nullptr, C_Red, false);
  // A lesson adds a whole point: both stats start at the default 1 and end at 2.
  EXPECT_FLOAT_EQ(victim->cold_resistance, 2);
  EXPECT_FLOAT_EQ(victim->stamina, 2);
  EXPECT_FALSE(message_shown("COLD RESIST INCREASES", C_Green));  // only the player is told

  player->hp = 100;
  // The same seed works for the player because he has no poison record yet either. With one in
  // place its draw would be missing and the stamina roll would read the wrong value.
  srand(seed);
  hurt(player, 0, 1, 0, 0, 0, nullptr, C_Red, false);
  EXPECT_TRUE(message_shown("COLD RESIST INCREASES", C_Green));
  EXPECT_TRUE(message_shown("YOUR STAMINA INCREASES", C_Green));
}

TEST_F(Combat, TheWeakerAttackerLearnsStrengthAndDexterity) {
  ACTOR* victim = sturdy(41, 25);
  victim->strength = victim->dexterity = 10;
  // The draws: strength, poison record, dexterity, loss.
  unsigned int seed = 1;
  // Both rolls are 1 in 15, so about one seed in 225 fits. The hero's default 1 is below the
  // victim's 10 in both stats, otherwise neither roll would take place.
  for (;; seed++) {
    srand(seed);
    int s = rand() % 15;
    rand();
    int d = rand() % 15;
    if (s == 0 && d == 0) break;
  }
  srand(seed);
  hurt(victim, 1, 0, 0, 0, 0, hero, C_Red, false);
  EXPECT_FLOAT_EQ(hero->strength, 2);
  EXPECT_FLOAT_EQ(hero->dexterity, 2);
  EXPECT_TRUE(message_shown("YOUR STRENGTH INCREASES", C_Green));
  EXPECT_TRUE(message_shown("YOUR DEXTERITY INCREASES", C_Green));
}

TEST_F(Combat, ABlowDrawsInTheGivenOrder) {
  struct Case { bool sound; float victims; bool poisoned; int draws; };
  // strength roll, frequency, sample, poison record, dexterity roll, loss
  const Case cases[] = {{true, 10, false, 6}, {false, 10, false, 4}, {false, 1, false, 2},
                        {false, 1, true, 1}};
  int x = 41;
  // Sound adds two draws, frequency and sample. A victim with 10 is above the hero's 1, which adds
  // the strength and dexterity rolls; at 1 against 1 they drop out and the poison record and the
  // loss remain. An existing record takes away one more, leaving 1.
  for (const Case& c : cases) {
    option_sndfx = c.sound;
    // Each case gets a new victim on the next cell, because a victim struck before would already
    // carry a poison record and draw once less.
    ACTOR* victim = sturdy(x++, 25);
    victim->strength = victim->dexterity = c.victims;
    if (c.poisoned) give_item(victim, inv_poison, true);
    // Set again for every case, since a lucky roll in an earlier blow may have raised either stat.
    hero->strength = hero->dexterity = 1;
    EXPECT_EQ(draws_made(7, [&] { hurt(victim, 1, 0, 0, 0, 0, hero, C_Red, false); }), c.draws)
        << c.sound << " " << c.victims << " " << c.poisoned;
  }
}

// ---- The attack line and sound --------------------------------------------------

TEST_F(Combat, ABlowDrawsItsLineInTheMirrorAndSoundsFromTheAttacker) {
  option_sndfx = true;
  ACTOR* victim = sturdy(43, 27);
  ACTOR* attacker = sturdy(41, 25);
  int calls = sample_calls;
  hurt(victim, 1, 0, 0, 0, 0, attacker, C_Red, false);
  // The box of the line with one pixel of margin, in the drawing region.
  EXPECT_LE(UBX[0], DRAW_X + 3 + 8 * 41);
  // Cells are 8 pixels wide and the line joins their centres, at offset 4. One pixel of margin
  // gives offset 3 on the upper left and 5 on the lower right, so the top edge is 3 + 8 * 25 =
  // 203.
  EXPECT_EQ(UBY[0], 3 + 8 * 25);
  EXPECT_EQ(LBX[0], DRAW_X + 5 + 8 * 43);
  EXPECT_EQ(LBY[0], 5 + 8 * 27);
  EXPECT_EQ(getpixel(buffer, MIRROR_X + 4 + 8 * 41, 4 + 8 * 25), C_Red);
  EXPECT_EQ(getpixel(buffer, MIRROR_X + 4 + 8 * 43, 4 + 8 * 27), C_Red);
  EXPECT_EQ(sample_calls, calls + 1);
  // The attacker is one step from the player, which gives 235. Measured from the victim at (43,
  // 27), five steps away, it would be 175.
  EXPECT_EQ(last_sample_call.volume, 250 - 15 * 1);
  bool attack_sample = false;
  for (SAMPLE* s : snd_attack) attack_sample |= last_sample_call.sample == s;
  EXPECT_TRUE(attack_sample);
}

// ---- The attack ---------------------------------------------------------------------

TEST_F(Combat, AnAttackWaitsForItsDelayRangeAndSight) {
  ACTOR* foe = sturdy(43, 25);
  hero->target.set_actor(foe);
  hero->damage = 5;
  hero->attack_timer = 119;  // the delay is 120
  hero->attack_target();
  EXPECT_FLOAT_EQ(foe->hp, 400);
  hero->attack_timer = 120;
  hero->attack_target();
  EXPECT_FLOAT_EQ(foe->hp, 400);  // 3 cells away, range 1
  // The item's 2 is added to the hero's own range of 1, which just reaches the foe 3 cells away.
  give_item(hero, 7, true)->attack_range = 2;
  put_wall(zone.get(), 42, 25);
  hero->attack_target();
  EXPECT_FLOAT_EQ(foe->hp, 400);  // in range but behind a wall
  zone->pos[42][25].land = land_floor;
  // The timer is not set again before this call, so it also shows that the refused attempts left
  // it at 120. Only a blow that is struck puts it back to 0.
  hero->attack_target();
  EXPECT_LT(foe->hp, 400);
  EXPECT_FLOAT_EQ(hero->attack_timer, 0);
  // A blow also holds up the next step: 1.75 times the walking delay of 20 puts the walk timer at
  // -35.
  EXPECT_FLOAT_EQ(hero->walk_timer, -1.75f * 20);
}

TEST_F(Combat, AttackSpeedShortensTheDelayToNoLessThanForty) {
  ACTOR* foe = sturdy(41, 25);
  hero->target.set_actor(foe);
  hero->damage = 5;
  // 120 - 500 would be negative; the delay stops at 40, so a timer of 39 is refused and 40
  // strikes.
  give_item(hero, 2, true)->attack_speed = 500;
  hero->attack_timer = 39;
  hero->attack_target();
  EXPECT_FLOAT_EQ(foe->hp, 400);
  hero->attack_timer = 40;
  hero->attack_target();
  EXPECT_LT(foe->hp, 400);
}

// ---- Retaliation ----------------------------------------------------------------------

struct TurnCase {
  const char* name;
  int current_x;     // where the victim's current target stands, -1 none
  int attitude;
  bool turns;
  int attitude_after;
};

class Retaliation : public Combat, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Retaliation, TheVictimTurnsOnItsFirstOrANearerFoe) {
  const TurnCase& c = GetParam();
  ACTOR* victim = sturdy(45, 25);  // the player stands 5 cells off
  victim->attitude = c.attitude;
  ACTOR* other = nullptr;
  if (c.current_x >= 0) {
    // Cell 40 is the hero's own, so he is the current target there and no second actor is put on
    // top of him.
    other = c.current_x == 40 ? hero : sturdy(c.current_x, 25);
    victim->target.set_actor(other);
  }
  hurt(victim, 1, 0, 0, 0, 0, hero, C_Red, false);
  // The striker is 5 cells from the victim. A current foe at 47 is 2 away and one at 50 is also 5
  // away, so both are kept; the one at 52 is 7 away and is dropped for the hero.
  EXPECT_EQ(victim->target.actor, c.turns ? hero : other);
  EXPECT_EQ(victim->attacking, c.turns);
  if (c.turns) {
    EXPECT_EQ(victim->goal_x, 40);
    EXPECT_EQ(victim->goal_y, 25);
  }
  // Turning on the player lowers the attitude to -30 but never raises it: 20 and 0 become -30
  // while -50 stays. A victim that does not turn keeps what it had.
  EXPECT_EQ(victim->attitude, c.attitude_after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Retaliation,
    ::testing::Values(TurnCase{"NoTargetTurnsAndAttitudeDrops", -1, 20, true, -30},
                      TurnCase{"NoTargetKeepsALowerAttitude", -1, -50, true, -50},
                      TurnCase{"NearerCurrentFoeIsKept", 47, 0, false, 0},
                      TurnCase{"AsFarIsKept", 50, 0, false, 0},
                      TurnCase{"FartherFoeIsDropped", 52, 0, true, -30},
                      TurnCase{"AlreadyOnThePlayerKeepsItsAttitude", 40, 5, false, 5}),
    [](const ::testing::TestParamInfo<TurnCase>& i) { return std::string(i.param.name); });

TEST_F(Combat, APlayerNeverRetaliatesByRule) {
  ACTOR* foe = sturdy(41, 25);
  hero->stamina = 100;
  hero->hp = 400;
  hurt(hero, 1, 0, 0, 0, 0, foe, C_Red, false);
  EXPECT_FALSE(hero->target.f_exists());
  EXPECT_FALSE(hero->attacking);
}

TEST_F(Combat, AGroupMemberThePlayerStrikesLeavesTheGroupAndFights) {
  ACTOR* m = sturdy(41, 25);
  // Any value but -1 will do here, so that the clearing of all three coordinates can be seen.
  m->home_zone_x = m->home_zone_y = m->home_zone_z = 50001;
  m->attitude = attitude_group_follow(Playing_Slot);
  hurt(m, 1, 0, 0, 0, 0, hero, C_Red, false);
  EXPECT_EQ(m->attitude, attitude_attacked);
  EXPECT_EQ(m->home_zone_x, -1);
  EXPECT_EQ(m->home_zone_y, -1);
  EXPECT_EQ(m->home_zone_z, -1);
  EXPECT_TRUE(m->attacking);
  EXPECT_EQ(m->target.actor, hero);
}

TEST_F(Combat, AGroupMemberStruckByAnotherStaysInTheGroup) {
  ACTOR* m = sturdy(41, 25);
  m->home_zone_x = 50001;
  m->attitude = attitude_group_follow(Playing_Slot);
  ACTOR* foe = sturdy(42, 25);
  hurt(m, 1, 0, 0, 0, 0, foe, C_Red, false);
  EXPECT_EQ(m->attitude, attitude_group_follow(Playing_Slot));
  EXPECT_EQ(m->home_zone_x, 50001);
  // Being struck still gives the member a foe to fight; only a blow from the player also costs him
  // the attitude and the home.
  EXPECT_EQ(m->target.actor, foe);
}

// ---- Death ---------------------------------------------------------------------------------

TEST_F(Combat, AKilledNpcDropsItsBelongingsLeavesTheMapAndStaysReadable) {
  option_sndfx = true;
  ACTOR* a = put_actor(zone.get(), 45, 25);
  a->model = 140;
  a->attacking = true;
  a->target.set_actor(hero);
  ITEM* sword = give_item(a, 0, true, "SWORD");
  a->worn[7] = true;
  sword->slot_letter = slot_weapon;
  ITEM* coin = give_item(a, 17, false, "COIN");
  give_item(a, 20, true, "EFFECT");
  give_item(a, inv_poison, true, "POISON");
  zone->population = 10;
  zone->faction_rating = 5;
  int calls = sample_calls;
  hurt(a, 100, 0, 0, 0, 0, hero, C_Red, false);
  EXPECT_EQ(a->goal_x, goal_dead);
  // The health is set to exactly 0, whatever the blow took beyond that.
  EXPECT_FLOAT_EQ(a->hp, 0);
  EXPECT_FALSE(a->target.f_exists());
  EXPECT_FALSE(a->attacking);
  EXPECT_EQ(a->attitude, 0);
  POSITION& cell = zone->pos[45][25];
  EXPECT_EQ(cell.things[slot_actor].actor, nullptr);
  // Belongings go to the ground slots from 1 upward in inventory order, so the sword from slot 0
  // lies before the coin from slot 17.
  EXPECT_EQ(cell.things[1].item, sword);
  EXPECT_EQ(cell.things[2].item, coin);
  EXPECT_FALSE(sword->active);
  for (ITEM* item : a->inventory) EXPECT_EQ(item, nullptr);
  EXPECT_EQ(cell.model, 140);  // the corpse shows its glyph
  EXPECT_EQ(hero->kills, 1);
  EXPECT_EQ(zone->population, 9);
  // A death costs the zone 17 points of rating: 5 - 17 = -12.
  EXPECT_EQ(zone->faction_rating, -12);
  EXPECT_GE(sample_calls, calls + 2);  // the blow, then the death
  // The last recorded sample is the death's, which shows that the blow sounded before the victim
  // was killed.
  EXPECT_TRUE(last_sample_call.sample == snd_death[0] || last_sample_call.sample == snd_death[1]);
  EXPECT_EQ(last_sample_call.volume, 250 - 15 * 5);
  EXPECT_TRUE(buried(a));
  // The zone's list has kept the dead actor until now, which is why he could be read above. The
  // reset empties it, and he is not touched again.
  zone->reset();
  EXPECT_TRUE(zone->buried().empty());
  // The reset let the player go; standing again, he is released with the zone.
  zone->pos[hero->x][hero->y].things[slot_actor].set_actor(hero);
}

TEST_F(Combat, TheDeadAreNotKilledTwice) {
  ACTOR* a = put_actor(zone.get(), 45, 25);
  a->hp = 1;
  hurt(a, 100, 0, 0, 0, 0, nullptr, C_Red, false);
  ASSERT_EQ(a->goal_x, goal_dead);
  hurt(a, 100, 0, 0, 0, 0, hero, C_Red, false);  // a blow on the body
  // The first blow had no attacker and still counted as the hero's kill; the second, his own, adds
  // nothing.
  EXPECT_EQ(hero->kills, 1);
  EXPECT_EQ(zone->buried().size(), 1u);
  EXPECT_EQ(a->goal_x, goal_dead);  // still marked dead
  EXPECT_FALSE(a->attacking);       // a body does not turn on anyone
}

TEST_F(Combat, AFullCellDestroysWhatFindsNoGroundSlot) {
  ACTOR* a = put_actor(zone.get(), 45, 25);
  // Fills ground slots 1 to 18 and leaves only 19 free. The first belonging takes it, the second
  // finds no place, and yet its inventory slot is emptied too.
  for (int i = 0; i < 18; i++) put_ground_item(zone.get(), 45, 25);
  give_item(a, 0, false, "FIRST");
  give_item(a, 1, false, "SECOND");
  a->kill();
  EXPECT_EQ(zone->pos[45][25].things[19].item->name, "FIRST");
  EXPECT_EQ(a->inventory[1], nullptr);
}

TEST_F(Combat, ADoorwayKeepsItsGlyphAndTheRatingStopsAtMinusAHundred) {
  put_door(zone.get(), 45, 25, land_open_door).model = 150;
  ACTOR* a = put_actor(zone.get(), 45, 25);
  a->model = 140;
  zone->faction_rating = -90;
  a->kill();
  EXPECT_EQ(zone->pos[45][25].model, 150);
  // -90 - 17 would be -107, so the rating stops at its lower limit of -100.
  EXPECT_EQ(zone->faction_rating, -100);
}

struct MemberDeathCase {
  const char* name;
  // A home of -1 in all three means none, and such a death counts. The test zone lies at 50000 on
  // each axis, and each away case differs on one axis only, so leaving out any of the three
  // comparisons fails a row.
  int home_x, home_y, home_z;
  bool counts;
};

class MemberDeath : public Combat, public ::testing::WithParamInterface<MemberDeathCase> {};

TEST_P(MemberDeath, CostsTheZoneOnlyAtHome) {
  const MemberDeathCase& c = GetParam();
  ACTOR* m = put_actor(zone.get(), 45, 25);
  m->home_zone_x = c.home_x;
  m->home_zone_y = c.home_y;
  m->home_zone_z = c.home_z;
  zone->population = 10;
  m->kill();
  EXPECT_EQ(zone->population, c.counts ? 9 : 10);
  EXPECT_EQ(zone->faction_rating, c.counts ? -17 : 0);
  EXPECT_EQ(hero->kills, 1);  // always his
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemberDeath,
    ::testing::Values(MemberDeathCase{"Ordinary", -1, -1, -1, true},
                      MemberDeathCase{"AtHome", 50000, 50000, 50000, true},
                      MemberDeathCase{"AwayInX", 50001, 50000, 50000, false},
                      MemberDeathCase{"AwayInY", 50000, 50001, 50000, false},
                      MemberDeathCase{"AwayInZ", 50000, 50000, 49999, false}),
    [](const ::testing::TestParamInfo<MemberDeathCase>& i) { return std::string(i.param.name); });

TEST_F(Combat, TheDeathSampleIsSilentSeventeenCellsAway) {
  option_sndfx = true;
  // 16 steps give 250 - 240 = 10, which is still heard; 17 give -5, and no sample is played.
  ACTOR* near_one = put_actor(zone.get(), 56, 25);  // 16
  ACTOR* far_one = put_actor(zone.get(), 57, 25);   // 17
  int calls = sample_calls;
  near_one->kill();
  EXPECT_EQ(sample_calls, calls + 1);
  EXPECT_EQ(last_sample_call.volume, 10);
  far_one->kill();
  EXPECT_EQ(sample_calls, calls + 1);
}

TEST_F(Combat, ADeadPlayerStaysOnHisCellUntilTheRespawn) {
  give_item(hero, 3, false, "KIT");
  // Both point at the slot that is about to be emptied, so the death has to set them back to -1.
  selected_object = object_view = 3;
  hero->kill();
  EXPECT_EQ(zone->pos[40][25].things[slot_actor].actor, hero);
  EXPECT_EQ(zone->pos[40][25].things[1].item->name, "KIT");
  EXPECT_TRUE(message_shown("YOU HAVE BEEN KILLED", C_Red));
  EXPECT_EQ(hero->deaths, 1);
  EXPECT_EQ(hero->kills, 0);
  EXPECT_EQ(selected_object, -1);
  EXPECT_EQ(object_view, -1);
  // The player still stands on his cell, so he must not be on the list of the dead as well.
  EXPECT_TRUE(zone->buried().empty());
}

// ---- Quest hooks ------------------------------------------------------------------------------

class QuestDeath : public Combat {
 protected:
  // The quest zone is the test zone itself, so deaths here count for the quest. The return zone
  // has three different coordinates, none of them that of the quest zone.
  void SetUp() override {
    Combat::SetUp();
    QUEST& q = hero->quest;
    q.kind = quest_destroy;
    q.id = 4;
    q.zone_x = q.zone_y = q.zone_z = 50000;
    q.return_zone_x = 11;
    q.return_zone_y = 12;
    q.return_zone_z = 13;
    q.goals_left = 1;
  }
};

TEST_F(QuestDeath, TheKillLimitIsUsedUpByOthersNotByTheTarget) {
  hero->quest.kill_limit = 1;
  // Two goals keep the quest open after the first target dies, so that the kill limit can still
  // fail it.
  hero->quest.goals_left = 2;
  ACTOR* target = put_actor(zone.get(), 45, 25);
  // Equal to the quest's id, which is what makes this actor a target and not just another kill.
  target->quest_id = 4;
  target->kill();
  EXPECT_EQ(hero->quest.kill_limit, 1);
  EXPECT_EQ(hero->quest.goals_left, 1);
  EXPECT_TRUE(message_shown("QUEST GOAL ACHIEVED", C_Green));
  // An actor without the quest's id uses up the one kill allowed, and that ends the quest at once.
  put_actor(zone.get(), 46, 25)->kill();
  EXPECT_TRUE(message_shown("ENOUGH KILLS! QUEST FAILED", C_Red));
  EXPECT_EQ(hero->failed_quests, 1);
  EXPECT_EQ(hero->quest.kind, quest_none);
  EXPECT_EQ(hero->quest.id, -1);
}

TEST_F(QuestDeath, TheLastGoalPointsTheLocatorAtTheReturnZone) {
  option_sndfx = true;
  ACTOR* target = put_actor(zone.get(), 45, 25);
  target->quest_id = 4;
  target->kill();
  EXPECT_EQ(hero->quest.goals_left, 0);
  EXPECT_EQ(hero->quest.variant, 3);
  EXPECT_TRUE(message_shown("RETURN ZONE IN LOCATOR", 0xffff));
  EXPECT_EQ(locator_string, "Quest Return Zone");
  // The death five cells away is loud enough to be heard too, so finding this sample last means it
  // was played after the death's.
  EXPECT_EQ(last_sample_call.sample, snd_succeed);
  EXPECT_EQ(last_sample_call.volume, 150);
}

TEST_F(QuestDeath, OutsideTheQuestZoneTheLimitStands) {
  hero->quest.kill_limit = 1;
  // One differing coordinate is enough to put the kill outside the quest zone.
  hero->quest.zone_x = 7;
  put_actor(zone.get(), 46, 25)->kill();
  EXPECT_EQ(hero->quest.kill_limit, 1);
  EXPECT_EQ(hero->quest.kind, quest_destroy);
}

}  // namespace
