// Effect transfer units on hand-made zones: the refusals in their order, the
// skill roll and its learning, resistance with its own divisor, the applied
// copy, the target that can take no more effects, the social effects with a
// group member's code kept, the hostile reaction, the transfer line, the
// charge and the order of the draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "media/dirty_rect.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/item.h"
#include "model/level_curve.h"
#include "model/messages.h"
#include "model/upcalls.h"
#include "model/world.h"
#include "model/zone.h"
#include "support/playfield_fixtures.h"
#include "support/random_draws.h"

namespace {

// Neutral reports and refusals appear in this colour. The tests expect failures, engagement and a
// resisting target in C_Red, and a gained skill or the player's own resistance in C_Green.
const int WHITE = 0xffff;

// Each test acts on a hero at (40,25) whose default target is other, three cells to the right in
// the same row. use_etu takes an inventory slot and a target; given nullptr it falls back on the
// user's own target, so tests steer it through target, while some NPC tests pass hero directly.
class Etu : public PlayfieldTest {
 protected:
  void SetUp() override {
    PlayfieldTest::SetUp();
    // With sound on, a successful use makes one more rand() call between the user's roll and the
    // resistance roll. With it off the resistance roll is the second draw, which the seed searches
    // below rely on.
    option_sndfx = false;
    other = put_actor(zone.get(), 43, 25, "OTHER");
    hero->target.set_actor(other);
  }
  // A unit in the player's slot 2: level 1, which his skill of 5 never fails.
  ITEM* unit(int effect_type, float charges = 5) {
    ITEM* etu = give_item(hero, 2, false, "ETU");
    etu->is_etu = 1;
    etu->charges = charges;
    etu->effect_delay = 12;
    // The fraction makes truncation visible: the applied copy must hold 30 charges, where rounding
    // would give 31.
    etu->effect_duration = 30.7f;
    // The unit keeps this effect as its template. A use gives the target a separate copy, so one
    // unit can be used several times in a test.
    etu->effect = new ITEM;
    etu->effect->type = effect_type;
    etu->effect->name = "BOOST";
    etu->effect->strength = 3;
    etu->effect->level = 6;
    return etu;
  }
  // Fills the whole effect range with items of the default name "ITEM", so a test can tell from
  // the names whether one was overwritten by "BOOST".
  void full_effects(ACTOR* a) {
    for (int s = inv_effects; s < inv_effects + inv_effects_count; s++) give_item(a, s, true);
  }
  ACTOR* other = nullptr;
};

// ---- Refusals ------------------------------------------------------------------

TEST_F(Etu, AUnitCoolingDownIsRefusedBeforeTheTargetIsLookedAt) {
  ITEM* etu = unit(type_normal);
  etu->delay_left = 3;
  // Two refusals now apply at once, cooldown and missing target, so the message that appears shows
  // which check comes first.
  hero->target.set_nothing();
  EXPECT_EQ(hero->use_etu(2, nullptr), 0);
  EXPECT_TRUE(message_shown("UNIT NOT READY", WHITE));
  EXPECT_FALSE(message_shown("SELECT A VALID TARGET", WHITE));
  EXPECT_FLOAT_EQ(etu->charges, 5);
  EXPECT_EQ(etu->delay_left, 3);
}

TEST_F(Etu, WithoutAnActorTargetThereIsNothingToApplyTo) {
  ITEM* etu = unit(type_normal);
  // The target is set, but to an item: having some target is not enough, it must be an actor.
  hero->target.set_item(put_ground_item(zone.get(), 41, 25));
  EXPECT_EQ(hero->use_etu(2, nullptr), 0);
  EXPECT_TRUE(message_shown("SELECT A VALID TARGET", WHITE));
  EXPECT_FLOAT_EQ(etu->charges, 5);
}

TEST_F(Etu, TheRangeIsManhattanAndInclusive) {
  ITEM* etu = unit(type_normal);
  // The distance is |43 - 40| + |25 - 25| = 3, so a range of 3 just reaches the target and a range
  // of 2 falls one short.
  etu->effect_range = 3;
  EXPECT_EQ(hero->use_etu(2, nullptr), 1);  // exactly 3 away
  // The first use started the cooldown. Without this reset the second use would be refused as not
  // ready before the range was checked.
  etu->delay_left = 0;
  etu->effect_range = 2;
  EXPECT_EQ(hero->use_etu(2, nullptr), 0);
  EXPECT_TRUE(message_shown("YOU ARE TOO FAR AWAY", WHITE));
  EXPECT_FLOAT_EQ(etu->charges, 4);  // the refusal cost nothing
}

TEST_F(Etu, AWallBetweenObstructs) {
  ITEM* etu = unit(type_normal);
  // The wall stands in the row between hero at x 40 and other at x 43, so the straight line to the
  // target crosses it.
  put_wall(zone.get(), 42, 25);
  EXPECT_EQ(hero->use_etu(2, nullptr), 0);
  EXPECT_TRUE(message_shown("OBSTRUCTED TARGET", WHITE));
  EXPECT_FLOAT_EQ(etu->charges, 5);
}

TEST_F(Etu, AnNpcsRefusalsAreSilent) {
  ITEM* etu = give_item(other, 0, false);
  etu->is_etu = 1;
  etu->effect = new ITEM;
  // The same cooldown that shows "UNIT NOT READY" to the player; for an NPC the use still returns
  // 0, but no message may appear.
  etu->delay_left = 1;
  EXPECT_EQ(other->use_etu(0, hero), 0);
  EXPECT_EQ(last_message, "");
}

// ---- Applying ----------------------------------------------------------------------

TEST_F(Etu, ABeneficialEffectIsCopiedIntoTheFirstFreeEffectSlot) {
  option_sndfx = true;
  ITEM* etu = unit(type_normal);
  // Takes the first effect slot, so the copy has to land in the one after it, inv_effects + 1.
  give_item(other, inv_effects, true, "OLD");
  other->attitude = 10;
  zone->faction_rating = 3;
  int calls = sample_calls;
  EXPECT_EQ(hero->use_etu(2, nullptr), 1);
  ITEM* copy = other->inventory[inv_effects + 1];
  ASSERT_NE(copy, nullptr);
  // The slot must hold a new item. If it pointed at the template, the unit and the target would
  // share one object, and the charges set for the target would change the unit's effect too.
  EXPECT_NE(copy, etu->effect);
  EXPECT_EQ(copy->name, "BOOST");
  EXPECT_FLOAT_EQ(copy->strength, 3);
  EXPECT_TRUE(copy->active);
  EXPECT_EQ(copy->slot_letter, slot_effect);
  EXPECT_EQ(copy->level, 6);
  EXPECT_FLOAT_EQ(copy->charges, 30);  // whole seconds of the duration
  EXPECT_FLOAT_EQ(copy->charge_rate, -1);
  EXPECT_EQ(etu->delay_left, 12);
  EXPECT_FLOAT_EQ(etu->charges, 4);
  EXPECT_TRUE(message_shown("TRANSEFFECT APPLIED", WHITE));
  EXPECT_EQ(hero->etus_used, 1);
  // A kind effect on someone else adds 7 to the zone's rating, 3 + 7 = 10, and 15 to the target's
  // attitude, 10 + 15 = 25.
  EXPECT_EQ(zone->faction_rating, 10);
  EXPECT_EQ(other->attitude, 25);
  EXPECT_EQ(sample_calls, calls + 1);
  EXPECT_EQ(last_sample_call.sample, snd_etu);
  EXPECT_EQ(last_sample_call.volume, 250);  // from the user
  // The transfer line, in blue, between the two cell centres of the mirror.
  EXPECT_EQ(getpixel(buffer, MIRROR_X + 4 + 8 * 40, 4 + 8 * 25), C_Blue);
  EXPECT_EQ(getpixel(buffer, MIRROR_X + 4 + 8 * 43, 4 + 8 * 25), C_Blue);
  // The centre of the target's cell is at offset 4 + 8 * 43 across and 4 + 8 * 25 down. These
  // bounds lie one pixel beyond it, to the right and above, so the end of the line falls inside
  // the area marked for redrawing.
  EXPECT_EQ(LBX[0], DRAW_X + 5 + 8 * 43);
  EXPECT_EQ(UBY[0], 3 + 8 * 25);
}

TEST_F(Etu, ADurationOfMinusOneIsLeftAsTheEffectHadIt) {
  ITEM* etu = unit(type_normal);
  // A duration of -1 means that the template's own charges are kept: the copy has 77. Any other
  // duration, such as the 30.7 of unit(), replaces them.
  etu->effect_duration = -1;
  etu->effect->charges = 77;
  hero->use_etu(2, nullptr);
  ASSERT_NE(other->inventory[inv_effects], nullptr);
  EXPECT_FLOAT_EQ(other->inventory[inv_effects]->charges, 77);
}

TEST_F(Etu, OnHimselfTheRatingAndAttitudeStay) {
  unit(type_normal);
  // The effect is applied as usual, but kindness to oneself earns nothing: the rating stays 3
  // instead of rising to 10.
  hero->target.set_actor(hero);
  zone->faction_rating = 3;
  EXPECT_EQ(hero->use_etu(2, nullptr), 1);
  EXPECT_NE(hero->inventory[inv_effects], nullptr);
  EXPECT_EQ(zone->faction_rating, 3);
  EXPECT_EQ(hero->attitude, 0);
}

TEST_F(Etu, AMixedEffectChangesNoRegard) {
  // Mixed effects count as neither kind nor hostile, so the copy arrives while the rating stays 3
  // and the attitude 0.
  unit(type_mixed);
  zone->faction_rating = 3;
  hero->use_etu(2, nullptr);
  EXPECT_NE(other->inventory[inv_effects], nullptr);
  EXPECT_EQ(zone->faction_rating, 3);
  EXPECT_EQ(other->attitude, 0);
}

TEST_F(Etu, KindnessRaisesAnOrdinaryNpcToAHundredAtMost) {
  ITEM* etu = unit(type_normal);
  // Starting at 90, the gain of 15 would give 105 and is cut to 100; the second use finds 100 and
  // leaves it there. The rating takes 7 each time, 0 + 7 + 7 = 14.
  other->attitude = 90;
  hero->use_etu(2, nullptr);
  EXPECT_EQ(other->attitude, 100);
  etu->delay_left = 0;
  hero->use_etu(2, nullptr);
  EXPECT_EQ(other->attitude, 100);
  EXPECT_EQ(zone->faction_rating, 14);  // the zone's regard is not capped
}

TEST_F(Etu, KindnessLeavesAGroupMembersCodeAlone) {
  unit(type_normal);
  other->home_zone_x = other->home_zone_y = other->home_zone_z = 50001;
  // For a group member attitude holds a code, not a degree of regard. Adding the usual 15 would
  // turn it into another number and lose the membership.
  other->attitude = attitude_group_follow(Playing_Slot);
  hero->use_etu(2, nullptr);
  EXPECT_NE(other->inventory[inv_effects], nullptr);
  EXPECT_EQ(other->attitude, attitude_group_follow(Playing_Slot));
  EXPECT_EQ(other->home_zone_x, 50001);
}

// ---- A target that can take no more --------------------------------------------------

TEST_F(Etu, ATargetWithEveryEffectSlotTakenReceivesNothingAndIsNotToldOtherwise) {
  ITEM* etu = unit(type_normal);
  full_effects(other);
  other->attitude = 10;
  zone->faction_rating = 3;
  // A full target still counts as a use: the result is 1, and both the charge and the cooldown are
  // spent. What falls away is the copy, the success message and the gain in regard.
  EXPECT_EQ(hero->use_etu(2, nullptr), 1);
  for (int s = inv_effects; s < inv_effects + inv_effects_count; s++)
    EXPECT_EQ(other->inventory[s]->name, "ITEM");
  EXPECT_FALSE(message_shown("TRANSEFFECT APPLIED", WHITE));
  EXPECT_TRUE(message_shown("TARGET CANNOT TAKE MORE EFFECTS", WHITE));
  EXPECT_EQ(etu->delay_left, 12);   // the cooldown as for any application
  EXPECT_FLOAT_EQ(etu->charges, 4);
  EXPECT_EQ(zone->faction_rating, 3);  // no kindness that never arrived
  EXPECT_EQ(other->attitude, 10);
}

TEST_F(Etu, AnEvilEffectThatFindsNoSlotStillMakesAnEnemy) {
  unit(type_evil);
  full_effects(other);
  option_music = true;
  other->etu_operation = 0;  // a seed whose resistance roll is not 0
  // Plays the two draws of a use in advance. A remainder of 0 in the second means resistance, so
  // the loop stops at the first seed without it and seeds again, leaving use_etu to see the same
  // two numbers.
  for (unsigned int seed = 1;; seed++) {
    srand(seed);
    rand();  // the user's roll
    if (rand() % skill_check_divisor(other, skill_etu_operation, 4) != 0) {
      srand(seed);
      break;
    }
  }
  zone->faction_rating = 3;
  hero->use_etu(2, nullptr);
  EXPECT_TRUE(message_shown("TARGET CANNOT TAKE MORE EFFECTS", WHITE));
  // Hostility counts even though no copy was placed: 3 - 7 = -4, and the target engages the user.
  EXPECT_EQ(zone->faction_rating, -4);
  EXPECT_EQ(other->attitude, attitude_engaged);
  EXPECT_TRUE(other->attacking);
  EXPECT_EQ(other->target.actor, hero);
  EXPECT_TRUE(message_shown("YOU ARE BEING ENGAGED", C_Red));
}

// ---- Evil effects and resistance ---------------------------------------------------------

// Seeds for the resistance roll (the second draw with the sound off).
unsigned int seed_whose_second_draw(int n, bool zero, int m = 0, bool m_zero = false) {
  // Returns a seed whose second draw is divisible by n or not, as zero says, and likewise for m;
  // an m of 0 drops the second condition. The caller must seed again with the result, since the
  // search has used up draws. A condition that cannot be met loops forever, for instance n = 1
  // with zero false, as every number is divisible by 1.
  for (unsigned int seed = 1;; seed++) {
    srand(seed);
    rand();
    int r = rand();
    if ((r % n == 0) == zero && (m == 0 || (r % m == 0) == m_zero)) return seed;
  }
}

TEST_F(Etu, AnEvilEffectOnAnNpcMakesAnEnemyOfIt) {
  option_music = true;
  unit(type_evil);
  // A skill of 0 keeps the divisor above 1. At a divisor of 1 each roll would be a resistance, and
  // the seed search would not end.
  other->etu_operation = 0;
  int t = skill_check_divisor(other, skill_etu_operation, 4);
  zone->faction_rating = 20;
  srand(seed_whose_second_draw(t, false));
  EXPECT_EQ(hero->use_etu(2, nullptr), 1);
  EXPECT_NE(other->inventory[inv_effects], nullptr);
  EXPECT_TRUE(message_shown("TRANSEFFECT APPLIED", WHITE));
  EXPECT_TRUE(message_shown("YOU ARE BEING ENGAGED", C_Red));
  EXPECT_EQ(last_message, "YOU ARE BEING ENGAGED");  // after the report
  // An evil effect on an NPC costs 7 points of the zone's rating: 20 - 7 = 13.
  EXPECT_EQ(zone->faction_rating, 13);
  EXPECT_EQ(other->attitude, attitude_engaged);
  EXPECT_TRUE(other->attacking);
  EXPECT_EQ(other->target.actor, hero);
  // Engagement starts the fight music, which is why this test switches option_music on first.
  EXPECT_TRUE(fight_music_playing);
}

TEST_F(Etu, AnEvilEffectTurnsAGroupMemberIntoAnOrdinaryEnemy) {
  unit(type_evil);
  other->home_zone_x = other->home_zone_y = other->home_zone_z = 50001;
  other->attitude = attitude_group_follow(Playing_Slot);
  other->etu_operation = 0;
  srand(seed_whose_second_draw(skill_check_divisor(other, skill_etu_operation, 4), false));
  hero->use_etu(2, nullptr);
  EXPECT_EQ(other->attitude, attitude_engaged);
  // The member loses both marks of the group, the code in attitude and the home zone, whose three
  // coordinates go back to -1.
  EXPECT_EQ(other->home_zone_x, -1);
  EXPECT_EQ(other->home_zone_y, -1);
  EXPECT_EQ(other->home_zone_z, -1);
  EXPECT_TRUE(other->attacking);
}

TEST_F(Etu, AnAttackingTargetIsNotEngagedAgain) {
  unit(type_evil);
  other->attacking = true;
  // Targeting itself is a marker that engagement would overwrite with hero. Together with the
  // attitude of -50 it shows that a target already attacking is left as it is, although the rating
  // still drops by 7.
  other->target.set_actor(other);
  other->attitude = -50;
  other->etu_operation = 0;
  srand(seed_whose_second_draw(skill_check_divisor(other, skill_etu_operation, 4), false));
  hero->use_etu(2, nullptr);
  EXPECT_EQ(other->attitude, -50);
  EXPECT_EQ(other->target.actor, other);
  EXPECT_FALSE(message_shown("YOU ARE BEING ENGAGED", C_Red));
  EXPECT_EQ(zone->faction_rating, -7);
}

TEST_F(Etu, AResistedEffectCostsAChargeButStartsNoCooldown) {
  ITEM* etu = unit(type_evil);
  other->etu_operation = 100;  // a divisor of 1: always resisted
  // Resistance counts as a completed use, so the result is 1 and the target still turns hostile.
  // With delay_left at 0 the unit can be tried again at once.
  EXPECT_EQ(hero->use_etu(2, nullptr), 1);
  EXPECT_EQ(other->inventory[inv_effects], nullptr);
  EXPECT_TRUE(message_shown("TARGET RESISTED EFFECT", C_Red));
  EXPECT_TRUE(message_shown("YOU ARE BEING ENGAGED", C_Red));
  EXPECT_EQ(etu->delay_left, 0);
  EXPECT_FLOAT_EQ(etu->charges, 4);
  EXPECT_EQ(zone->faction_rating, -7);
}

TEST_F(Etu, ThePlayerResistsAnNpcsEvilEffect) {
  ITEM* etu = give_item(other, 0, false);
  etu->is_etu = 1;
  etu->charges = 3;
  etu->effect = new ITEM;
  etu->effect->type = type_evil;
  hero->etu_operation = 100;
  // The second argument of use_etu is null here, so the NPC's own target decides whom the unit
  // hits.
  other->target.set_actor(hero);
  EXPECT_EQ(other->use_etu(0, nullptr), 1);
  EXPECT_TRUE(message_shown("RESISTED EVIL ETU", C_Green));
  EXPECT_EQ(hero->inventory[inv_effects], nullptr);
}

TEST_F(Etu, GoodEffectsAreNeverResisted) {
  for (int type : {type_normal, type_mixed}) {
    ITEM* etu = unit(type);
    // This skill made resistance certain for an evil effect in the tests above, so a copy that
    // arrives here shows that the type decides before the roll does.
    other->etu_operation = 100;
    EXPECT_EQ(hero->use_etu(2, nullptr), 1);
    EXPECT_NE(other->inventory[inv_effects], nullptr) << type;
    // The next pass expects its copy in the same slot. The item is deleted before the pointer is
    // cleared, as nothing else in the test holds it.
    delete other->inventory[inv_effects];
    other->inventory[inv_effects] = nullptr;
    EXPECT_FLOAT_EQ(etu->charges, 4);
  }
}

// The resistance divisor is the general check's: trunc(curve - skill), not
// trunc(trunc(curve) - skill) as for applying. A skill just below the
// curve's fraction tells the two apart.
TEST_F(Etu, TheResistanceRollUsesTheGeneralSkillDivisor) {
  float curve = lv_add(4, 4.5f, 1, -0.5f);
  float fraction = curve - std::floor(curve);
  // If the curve were a whole number, both ways of rounding would give the same divisor and the
  // test would prove nothing.
  ASSERT_GT(fraction, 0.0f);
  // Take a curve of 20.6: the skill becomes 0.3, the general divisor trunc(20.6 - 0.3) = 20, and
  // the other order trunc(20 - 0.3) = 19.
  other->etu_operation = fraction / 2;
  const int general = skill_check_divisor(other, skill_etu_operation, 4);
  ASSERT_EQ(general, static_cast<int>(std::floor(curve)));
  const int truncated_first = general - 1;
  // A draw that only the general divisor calls a resistance ...
  ITEM* etu = unit(type_evil);
  srand(seed_whose_second_draw(general, true, truncated_first, false));
  hero->use_etu(2, nullptr);
  EXPECT_TRUE(message_shown("TARGET RESISTED EFFECT", C_Red));
  EXPECT_EQ(other->inventory[inv_effects], nullptr);
  // ... and one that only the other would.
  etu->delay_left = 0;
  // message_shown looks through the stored messages, so the resistance reported in the first half
  // has to be wiped before its absence can be checked.
  for (MESSAGE& m : msg) m = MESSAGE();
  last_message.clear();
  srand(seed_whose_second_draw(general, false, truncated_first, true));
  hero->use_etu(2, nullptr);
  EXPECT_FALSE(message_shown("TARGET RESISTED EFFECT", C_Red));
  EXPECT_NE(other->inventory[inv_effects], nullptr);
}

// ---- A failed roll ------------------------------------------------------------------------

TEST_F(Etu, AFailedRollCostsAChargeMayTeachAndTheLastChargeDepletes) {
  option_sndfx = true;
  ITEM* etu = unit(type_normal, 1);
  etu->level = 40;  // far above his skill
  hero->intelligence = 1;
  // The unit's slot is both selected and on view, so its removal has to reset both to -1.
  selected_object = object_view = 2;
  // The roll fails (not 0), then the gain roll, 1 in trunc(5 - 1), succeeds.
  const int o = static_cast<int>(std::trunc(lv_add(40, 4.5f, 1, -0.5f)) - 5);
  // With a divisor of 1 the roll could not fail, and the search for a seed below would run
  // forever.
  ASSERT_GT(o, 1);
  unsigned int seed = 1;
  for (;; seed++) {
    srand(seed);
    int roll = rand();
    int gain = rand();
    // Finds two draws in a row: the first not divisible by o, so the use fails, the second
    // divisible by 4, so the skill rises from 5 to 6.
    if (roll % o != 0 && gain % 4 == 0) break;
  }
  srand(seed);
  int calls = sample_calls;
  EXPECT_EQ(hero->use_etu(2, nullptr), 0);
  EXPECT_TRUE(message_shown("FAILED ETU APPLICATION", C_Red));
  EXPECT_TRUE(message_shown("ETU SKILL INCREASED", C_Green));
  EXPECT_FLOAT_EQ(hero->etu_operation, 6);
  EXPECT_EQ(sample_calls, calls + 1);
  EXPECT_EQ(last_sample_call.sample, snd_fail);
  // The last charge is spent by a failure too, and the empty unit leaves the inventory. From here
  // on etu must not be read.
  EXPECT_EQ(hero->inventory[2], nullptr);
  EXPECT_TRUE(message_shown("UNIT DEPLETED", C_Red));
  EXPECT_EQ(last_message, "UNIT DEPLETED");  // last of all
  EXPECT_EQ(selected_object, -1);
  EXPECT_EQ(object_view, -1);
  EXPECT_EQ(other->inventory[inv_effects], nullptr);
}

TEST_F(Etu, AnNpcsFailureShowsNothingButMayTeachIt) {
  ITEM* etu = give_item(other, 0, false);
  etu->is_etu = 1;
  etu->charges = 3;
  etu->level = 40;
  etu->effect = new ITEM;
  other->etu_operation = 5;
  bool learned = false;
  // Failing and learning depend on the draws, so up to 199 seeds are tried until the skill rises.
  // Charges and cooldown are restored after each try, or the unit would run out or be refused.
  for (unsigned int seed = 1; seed < 200 && !learned; seed++) {
    srand(seed);
    other->use_etu(0, hero);
    learned = other->etu_operation > 5;
    etu->charges = 3;
    etu->delay_left = 0;
  }
  EXPECT_TRUE(learned);
  EXPECT_EQ(last_message, "");
}

// ---- The order of the draws ------------------------------------------------------------------

TEST_F(Etu, ASuccessfulUseDrawsTheRollTheSoundAndTheResistance) {
  unit(type_normal, 50);
  option_sndfx = true;
  // The resistance number is drawn even for a kind effect that cannot be resisted. Dropping that
  // draw would shift the random sequence for whatever comes after.
  EXPECT_EQ(draws_made(3, [&] { hero->use_etu(2, nullptr); }), 3);
  hero->inventory[2]->delay_left = 0;
  option_sndfx = false;
  EXPECT_EQ(draws_made(3, [&] { hero->use_etu(2, nullptr); }), 2);
  // A refusal happens before any draw, so a cooling unit leaves the random sequence untouched.
  hero->inventory[2]->delay_left = 5;
  EXPECT_EQ(draws_made(3, [&] { hero->use_etu(2, nullptr); }), 0);
}

}  // namespace
