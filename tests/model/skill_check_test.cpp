// The skill check every skill-rolling command shares, its ETU and breaking
// variants, and learning by failure.
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "model/actor.h"
#include "model/level_curve.h"
#include "model/messages.h"
#include "model/world.h"
#include "media/resources.h"
#include "support/builders.h"
#include "support/random_draws.h"

namespace {

// The largest m a roll gives over many seeds: the divisor n is this plus 1.
template <class Roll>
int largest_roll(Roll roll) {
  // Starts below any roll, since rolls run from 0 to n - 1. For divisors of about 20, 3000 seeds
  // make it nearly certain that the top value turns up.
  int largest = -1;
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    srand(seed);
    largest = std::max(largest, roll());
  }
  return largest;
}

class SkillCheck : public ::testing::Test {
 protected:
  // Gives last_message a known text before each test.
  void SetUp() override { add_message("-- test start --", 0xffff); }
  // Tests point player at an ACTOR on their own stack, which is gone by now. Left set, it would
  // dangle into the next test.
  void TearDown() override { player = nullptr; }
  ACTOR actor;
};

}  // namespace

TEST(SkillDivisor, TruncatesAndFloorsAtOne) {
  struct Case {
    float curve, skill;
    int n;
  };
  // 11.5416 - 0.6 = 10.9416 truncates to 10, and 11.5416 - 10.54 = 1.0016 to 1. Skill 30 makes the
  // difference negative; the floor of 1 keeps a later rand() % n defined.
  const Case cases[] = {
      {11.5416f, 0.0f, 11}, {11.5416f, 0.6f, 10}, {11.5416f, 10.54f, 1},
      {11.5416f, 30.0f, 1}, {21.640f, 1.0f, 20},  {0.0f, 0.0f, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(skill_divisor(c.curve, c.skill), c.n) << c.curve << " - " << c.skill;
}

TEST_F(SkillCheck, AnUntrainedActorSucceedsOneTimeInEleven) {
  EXPECT_EQ(largest_roll([&] { return skill_roll(&actor, skill_stealing, 1); }), 10);
  int successes = 0;
  for (unsigned seed = 1; seed <= 1100; ++seed) {
    // Seeding twice with the same value replays one draw: first to work out the expected roll,
    // then inside the call under test.
    srand(seed);
    const int expected_m = rand() % 11;
    srand(seed);
    EXPECT_EQ(skill_passes(&actor, skill_mining, 1), expected_m == 0);
    if (expected_m == 0) ++successes;
  }
  // 1100 seeds at 1 in 11 give about 100 successes. The loose bound only makes sure that the
  // success branch was really exercised.
  EXPECT_GT(successes, 60);
  // Exactly one draw per check; the replay above depends on it, as it predicts the result from the
  // first rand() after seeding.
  EXPECT_EQ(draws_made(3, [&] { skill_roll(&actor, skill_lockpicking, 1); }), 1);
}

TEST_F(SkillCheck, UsesTheEffectiveSkillAtLeastZero) {
  actor.stealing = 2.0f;
  give_item(&actor, 3, true)->stealing = 3.0f;   // worn: counts
  give_item(&actor, 4, false)->stealing = 50.0f;  // carried: does not
  EXPECT_EQ(largest_roll([&] { return skill_roll(&actor, skill_stealing, 1); }), 5);  // 11.54 - 5 -> 6

  actor.lockpicking = -40.0f;  // a negative skill makes it no harder
  // Subtracting -40 would raise the divisor to 51. Counted as 0, the skill leaves it at 11, so the
  // largest roll stays 10.
  EXPECT_EQ(largest_roll([&] { return skill_roll(&actor, skill_lockpicking, 1); }), 10);

  actor.mining = 10.54f;  // enough to make success certain at level 1
  // 11.5416 - 10.54 truncates to a divisor of 1, and rand() % 1 is 0 whatever the seed.
  for (unsigned seed = 1; seed <= 50; ++seed) {
    srand(seed);
    EXPECT_TRUE(skill_passes(&actor, skill_mining, 1));
  }
}

TEST_F(SkillCheck, EtuRollTruncatesTheCurveFirst) {
  // Level 1 with K 4.5 gives 6.492: 6 - 0.4 -> 5, where the plain rule would give 6.
  actor.etu_operation = 0.4f;
  EXPECT_EQ(largest_roll([&] { return skill_roll(&actor, skill_etu_operation, 1); }), 4);
  actor.etu_operation = 5.0f;  // the default skill always succeeds at level 1
  // 6 - 5 leaves a divisor of 1, so the roll can only be 0.
  EXPECT_EQ(largest_roll([&] { return skill_roll(&actor, skill_etu_operation, 1); }), 0);
}

TEST_F(SkillCheck, BreakingTestsStrengthAtLeastOne) {
  struct Case {
    float strength;
    int largest_m;  // n - 1
  };
  // Strengths -6 and 0 count as 1: 21.64 - 1 = 20.64 gives n = 20 and a largest m of 19. Strength
  // 11 gives 10.64, so n = 10. Strength 25 goes below zero and is floored at n = 1, which passes
  // on every seed.
  const Case cases[] = {{1.0f, 19}, {-6.0f, 19}, {0.0f, 19}, {11.0f, 9}, {25.0f, 0}};  // 21.64 - max(1, s)
  for (const Case& c : cases) {
    actor.strength = c.strength;
    for (unsigned seed = 1; seed <= 3000; ++seed) {
      srand(seed);
      const int m = rand() % (c.largest_m + 1);
      srand(seed);
      EXPECT_EQ(break_passes(&actor, 1), m == 0) << "strength " << c.strength;
    }
  }
}

TEST_F(SkillCheck, MakingYieldsLevelLessTheRoll) {
  actor.construction = 1000.0f;
  // A skill this large brings the divisor down to 1, so the roll is 0 without seeding and the
  // level comes back whole.
  for (int level : {1, 5, 40}) EXPECT_EQ(skill_made_level(&actor, skill_construction, level), level);

  // Untrained at level 5: n = trunc(8 * 2.7286) = 21, results 5 - 20 .. 5.
  int lowest = 5, highest = -100;
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    srand(seed);
    int made = skill_made_level(&actor, skill_programming, 5);
    lowest = std::min(lowest, made);
    highest = std::max(highest, made);
  }
  // The result is not held at 0. Level 5 less the largest roll of 20 is -15, and less a roll of 0
  // is 5, so the two ends together pin the divisor at 21.
  EXPECT_EQ(lowest, -15);
  EXPECT_EQ(highest, 5);

  // Hacking is tested against the device's level - 1: a level-1 device
  // yields level 0, a failure.
  EXPECT_EQ(skill_made_level(&actor, skill_hacking, 1 - 1), 0);
}

TEST_F(SkillCheck, GainRaisesTheOwnSkillAndTellsOnlyThePlayer) {
  struct Case {
    Skill skill;
    float ACTOR::*field;
    const char* message;
  };
  const Case cases[] = {
      {skill_stealing, &ACTOR::stealing, "STEALING SKILL INCREASED"},
      {skill_mining, &ACTOR::mining, "MINING SKILL INCREASED"},
      {skill_lockpicking, &ACTOR::lockpicking, "LOCKPICKING SKILL INCREASED"},
      {skill_construction, &ACTOR::construction, "BUILDING SKILL INCREASED"},
      {skill_programming, &ACTOR::computer_programming, "PROGRAMMING INCREASED"},
      {skill_engineering, &ACTOR::computer_engineering, "ENGINEERING INCREASED"},
      {skill_hacking, &ACTOR::computer_hacking, "HACKING SKILL INCREASED"},
      {skill_etu_operation, &ACTOR::etu_operation, "ETU SKILL INCREASED"},
  };
  for (const Case& c : cases) {
    // Skill 0.5 is less than 1 above intelligence 1: it rises on every failure.
    ACTOR npc;
    npc.*c.field = 0.5f;
    // player is null here, so this actor is not the player, and the marker must still be the last
    // message after the gain.
    add_message("-- npc --", 0xffff);
    EXPECT_TRUE(skill_gain(&npc, c.skill));
    EXPECT_FLOAT_EQ(npc.*c.field, 1.5f);
    EXPECT_EQ(last_message, "-- npc --") << c.message;

    ACTOR me;
    player = &me;
    me.*c.field = 0.5f;
    EXPECT_TRUE(skill_gain(&me, c.skill));
    EXPECT_FLOAT_EQ(me.*c.field, 1.5f);
    EXPECT_EQ(last_message, c.message);
    EXPECT_EQ(msg[last_message_number].color, C_Green);
    // me dies at the end of this pass, so player must not keep pointing at it while the next npc
    // is checked.
    player = nullptr;
  }
}

TEST_F(SkillCheck, GainOddsFollowOwnSkillOverIntelligence) {
  // Own stealing 12 against intelligence 1 + 2 from a worn item: 1 in 9.
  actor.stealing = 12.0f;
  give_item(&actor, 5, true)->intelligence = 2.0f;
  give_item(&actor, 6, true)->stealing = 100.0f;  // the effective skill plays no part
  int rises = 0;
  for (unsigned seed = 1; seed <= 900; ++seed) {
    srand(seed);
    const bool expected = rand() % 9 == 0;
    srand(seed);
    const float before = actor.stealing;
    EXPECT_EQ(skill_gain(&actor, skill_stealing), expected);
    EXPECT_EQ(actor.stealing, expected ? before + 1.0f : before);
    if (expected) ++rises;
    // A rise leaves 13, which would change the odds to 1 in 10 for the next seed, so the skill
    // goes back to 12.
    actor.stealing = 12.0f;
  }
  EXPECT_GT(rises, 50);
  EXPECT_EQ(draws_made(8, [&] { skill_gain(&actor, skill_stealing); }), 1);

  actor.intelligence = -20.0f;  // intelligence counts at least 1: 12 - 1 -> 1 in 11
  actor.inventory[5]->intelligence = 0.0f;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    srand(seed);
    const bool expected = rand() % 11 == 0;
    srand(seed);
    actor.stealing = 12.0f;
    EXPECT_EQ(skill_gain(&actor, skill_stealing), expected);
  }
}

TEST_F(SkillCheck, AFailedBreakCostsHealthAndMayTeachStrength) {
  ACTOR me;
  player = &me;
  me.hp = 10.0f;
  me.strength = 4.0f;
  int rises = 0;
  // Health is put back to 10 for each seed, and a failure takes 0.8 of it. Strength is not put
  // back: it climbs with each rise while the odds stay 1 in 15, so they do not follow strength
  // here.
  for (unsigned seed = 1; seed <= 300; ++seed) {
    srand(seed);
    const bool expected = rand() % 15 == 0;
    srand(seed);
    me.hp = 10.0f;
    add_message("-- break --", 0xffff);
    const bool rose = break_failure_cost(&me);
    EXPECT_EQ(rose, expected);
    EXPECT_FLOAT_EQ(me.hp, 9.2f);
    if (rose) {
      ++rises;
      EXPECT_EQ(last_message, "YOUR STRENGTH INCREASES");
      EXPECT_EQ(msg[last_message_number].color, C_Green);
    } else {
      EXPECT_EQ(last_message, "-- break --");
    }
  }
  EXPECT_GT(rises, 5);
  // Holds each rise to exactly 1 point, summed over all the seeds.
  EXPECT_FLOAT_EQ(me.strength, 4.0f + rises);
  EXPECT_EQ(draws_made(2, [&] { break_failure_cost(&me); }), 1);
}
