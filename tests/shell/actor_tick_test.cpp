// The actor tick inside the play-field scan: scan order and the double tick,
// slow motion, the once-per-second work, the day and night clock, NPC ETU use,
// attacks, death, engagement and fight music, group members and the quest
// mark, observed through the real rules on hand-made zones.
#include <allegro.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/actor.h"
#include "model/combat.h"
#include "model/item.h"
#include "model/messages.h"
#include "model/movement.h"
#include "model/zone.h"
#include "model/world.h"
#include "persist/slots.h"
#include "shell/game.h"
#include "shell/help.h"
#include "media/platform.h"
#include "shell/playfield.h"
#include "media/resources.h"
#include "media/sound.h"
#include "statusbar/status.h"
#include "support/case_names.h"
#include "support/playfield_fixtures.h"
#include "support/random_draws.h"

namespace {

const int WHITE = 0xffff;

void move_actor(ACTOR* actor, int x, int y) {
  ZONE* zone = actor->zone;
  zone->pos[actor->x][actor->y].things[slot_actor].set_nothing();
  zone->pos[x][y].things[slot_actor].set_actor(actor);
  actor->x = x;
  actor->y = y;
}

bool buried(ZONE* zone, ACTOR* a) {
  for (ACTOR* d : zone->buried())
    if (d == a) return true;
  return false;
}

// True when nothing drew from rand() since srand(seed).
bool no_draws_since(unsigned int seed) {
  int next = rand();
  srand(seed);
  return next == rand();
}

class Tick : public PlayfieldTest {
 protected:
  ACTOR* npc(int x, int y) { return put_actor(zone.get(), x, y); }

  ACTOR* member(int x, int y, bool following) {
    ACTOR* a = npc(x, y);
    a->home_zone_x = 50001;  // from another zone than this one
    a->home_zone_y = 50000;
    a->home_zone_z = 50000;
    a->attitude = following ? attitude_group_follow(Playing_Slot) : attitude_group_stand(Playing_Slot);
    return a;
  }
};

// ---- Scan order -------------------------------------------------------------

struct StepCase {
  int dx, dy;
  int ticks;
};

class ScanOrder : public Tick, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ScanOrder, AStepAheadOfTheScanIsTickedAndDrawnAgain) {
  ACTOR* a = npc(36, 25);
  a->model = 139;
  const int step_dx = GetParam().dx, step_dy = GetParam().dy;
  a->dir_x = step_dx;  // roaming that way, its step due
  a->dir_y = step_dy;
  a->walk_timer = 100;
  srand(seed_whose_first_draw(200, false));  // keeps its direction
  pass(1);
  EXPECT_EQ(a->x, 36 + step_dx);
  EXPECT_EQ(a->y, 25 + step_dy);
  EXPECT_EQ(a->age_ticks, GetParam().ticks);
  EXPECT_FLOAT_EQ(a->walk_timer, GetParam().ticks - 1);  // the step reset it
  // Its old cell was drawn before it moved; the new one only if still ahead.
  EXPECT_EQ(past[36][25].glyph, 139);
  EXPECT_EQ(past[36 + step_dx][25 + step_dy].glyph, GetParam().ticks == 2 ? 139 : 130);
}

INSTANTIATE_TEST_SUITE_P(Steps, ScanOrder,
                         ::testing::Values(StepCase{1, 0, 2}, StepCase{0, 1, 2}, StepCase{-1, 0, 1},
                                           StepCase{0, -1, 1}),
                         [](const ::testing::TestParamInfo<StepCase>& i) -> std::string {
                           const StepCase& c = i.param;
                           return c.dx > 0 ? "east" : c.dx < 0 ? "west" : c.dy > 0 ? "south" : "north";
                         });

TEST_F(Tick, EveryActorIsTickedInSightOrNot) {
  ACTOR* near_one = npc(41, 26);
  ACTOR* far_one = npc(2, 3);
  pass(1);
  EXPECT_EQ(near_one->age_ticks, 1);
  EXPECT_EQ(far_one->age_ticks, 1);
  EXPECT_EQ(hero->age_ticks, 1);
  far_one->walk_timer = 100;
  far_one->dir_x = 1;
  hero->walk_timer = 100;
  hero->dir_x = 1;
  srand(seed_whose_first_draw(200, false));
  pass(2);
  EXPECT_EQ(far_one->x, 3);  // it roamed on
  EXPECT_EQ(hero->x, 40);    // the player has no behaviour here
}

// ---- Slow motion --------------------------------------------------------------

struct SlowCase {
  bool slow;
  unsigned int frame;
  bool advances;
};

class SlowMotion : public Tick, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(SlowMotion, OddFramesFreezeClocksTimersAndTheBeatButNotBehaviour) {
  slow_motion = GetParam().slow;
  ACTOR* a = npc(45, 25);
  a->age_ticks = 59;
  a->hp_recovery = 1;
  a->hp = 100;                  // above its maximum: clamped every frame
  ACTOR* dying = npc(46, 20);
  dying->hp = 0;
  hero->age_ticks = 59;
  pass(GetParam().frame);
  int d = GetParam().advances ? 1 : 0;
  EXPECT_EQ(a->age_ticks, 59 + d);
  EXPECT_FLOAT_EQ(a->walk_timer, d);
  EXPECT_FLOAT_EQ(a->attack_timer, d);
  EXPECT_EQ(night_timer, 350 - d);        // the player's beat
  EXPECT_FLOAT_EQ(a->hp, max_health(a));  // clamped, frozen or not
  EXPECT_EQ(dying->goal_x, goal_dead);    // death is not frozen
  EXPECT_TRUE(buried(zone.get(), dying));
}

INSTANTIATE_TEST_SUITE_P(Frames, SlowMotion,
                         ::testing::Values(SlowCase{false, 1, true}, SlowCase{false, 2, true},
                                           SlowCase{true, 1, false}, SlowCase{true, 2, true},
                                           SlowCase{true, 7, false}),
                         [](const ::testing::TestParamInfo<SlowCase>& i) {
                           return std::string(i.param.slow ? "slow" : "normal") + "_frame" +
                                  std::to_string(i.param.frame);
                         });

TEST_F(Tick, AHidingActorAdvancesItsTimersOnEvenDraws) {
  ACTOR* hider = member(5, 5, false);  // out of sight, and standing ground: no other roll
  hider->visibility = 4;
  for (unsigned int seed = 1; seed <= 12; seed++) {
    srand(seed);
    bool even = rand() % 2 == 0;
    srand(seed);
    float before = hider->walk_timer;
    int age = hider->age_ticks;
    pass(1);
    EXPECT_EQ(hider->age_ticks, age + 1);
    EXPECT_FLOAT_EQ(hider->walk_timer, before + (even ? 1 : 0)) << seed;
    EXPECT_FLOAT_EQ(hider->attack_timer, hider->walk_timer);
  }
  slow_motion = true;
  srand(99);
  pass(3);
  EXPECT_TRUE(no_draws_since(99));  // frozen: no roll
}

// ---- Once per second ------------------------------------------------------------

TEST_F(Tick, TheBeatFollowsEachActorsOwnClock) {
  ACTOR* a = npc(45, 25);
  ACTOR* b = npc(46, 25);
  a->age_ticks = 59;
  b->age_ticks = 58;
  a->hp_recovery = b->hp_recovery = 1;
  pass(1);
  EXPECT_FLOAT_EQ(a->hp, 2);
  EXPECT_FLOAT_EQ(b->hp, 1);
  EXPECT_EQ(night_timer, 350);  // only the player's beat turns the day
  pass(2);
  EXPECT_FLOAT_EQ(b->hp, 2);
}

TEST_F(Tick, RegenerationCountsActiveItemsAndMayKill) {
  ACTOR* a = npc(45, 25);
  a->age_ticks = 59;
  a->hp_recovery = 0.5f;
  give_item(a, 2, true)->hp_recovery = 0.25f;
  give_item(a, 3, false)->hp_recovery = 10;  // carried, not active
  ACTOR* poisoned = npc(46, 25);
  poisoned->age_ticks = 59;
  give_item(poisoned, inv_poison, true)->hp_recovery = -2;
  pass(1);
  EXPECT_FLOAT_EQ(a->hp, 1.75f);
  EXPECT_EQ(poisoned->goal_x, goal_dead);  // in the same tick
  EXPECT_FLOAT_EQ(poisoned->hp, 0);
  EXPECT_EQ(zone->pos[46][25].things[slot_actor].actor, nullptr);
}

TEST_F(Tick, AHealPodHealsOnlyThoseNotAttacking) {
  ACTOR* resting = npc(45, 25);
  ACTOR* fighting = npc(46, 25);
  fighting->attacking = true;
  fighting->target.set_actor(hero);
  for (ACTOR* a : {resting, fighting}) {
    zone->pos[a->x][a->y].function = -2;
    a->age_ticks = 59;
    a->stamina = 10;
  }
  pass(1);
  EXPECT_FLOAT_EQ(resting->hp, 3);
  EXPECT_FLOAT_EQ(fighting->hp, 1);
}

// Each hazard meets its own resistance: with resistances equal to the
// hazards every part is 1, so a swapped pair would show.
TEST_F(Tick, GroundHazardsHurtOnTheBeatEachAgainstItsResistance) {
  ACTOR* a = npc(45, 25);
  a->age_ticks = 59;
  a->stamina = 100;
  a->hp = 400;
  a->cold_resistance = 3;
  a->electrical_resistance = 5;
  a->fire_resistance = 2;
  a->poison_resistance = 2;
  POSITION& cell = zone->pos[45][25];
  cell.damage = 1; cell.fire_damage = 2; cell.cold_damage = 3; cell.poison_damage = 6;
  cell.electrical_damage = 5;
  ACTOR* b = npc(46, 25);
  b->age_ticks = 59;  // on harmless ground
  b->hp = 1;
  srand(17);
  rand();  // the new poison record's value
  const int roll = rand() % 60;
  srand(17);
  pass(1);
  EXPECT_NEAR(a->hp, 400 - 4.0f * (130 - roll) / 100, 1e-3);
  ASSERT_NE(a->inventory[inv_poison], nullptr);
  EXPECT_FLOAT_EQ(a->inventory[inv_poison]->hp_recovery, -1);  // 6 / 2, a third of it
  EXPECT_FLOAT_EQ(a->inventory[inv_poison]->charges, 25);
  EXPECT_FALSE(a->attacking);  // the ground is nobody to turn on
  EXPECT_EQ(b->inventory[inv_poison], nullptr);
  EXPECT_FLOAT_EQ(b->hp, 1);
  float after = a->hp;
  pass(2);
  EXPECT_FLOAT_EQ(a->hp, after);  // not before the next beat
}

TEST_F(Tick, AHazardThatBringsHealthToZeroKillsAtTheEveryFrameStep) {
  ACTOR* a = npc(45, 25);
  a->age_ticks = 59;
  zone->pos[45][25].fire_damage = 100;
  pass(1);
  EXPECT_EQ(a->goal_x, goal_dead);
  EXPECT_TRUE(buried(zone.get(), a));
  EXPECT_EQ(hero->kills, 1);  // every death in the zone counts as his
}

TEST_F(Tick, ItemDelaysAndChargesRunDownAndSpentItemsLeave) {
  hero->age_ticks = 59;
  ITEM* cooling = give_item(hero, 1, false);
  cooling->delay_left = 3;
  ITEM* effect = give_item(hero, 20, true);
  effect->charge_rate = -1;
  effect->charges = 2;
  give_item(hero, 21, true);
  hero->inventory[21]->charge_rate = -1;
  hero->inventory[21]->charges = 1;
  ITEM* capped = give_item(hero, 4, false);
  capped->charge_rate = 1;
  capped->charges = 5;
  capped->max_charges = 5.5f;
  selected_object = 21;
  object_view = 21;
  pass(1);
  EXPECT_EQ(cooling->delay_left, 2);
  EXPECT_FLOAT_EQ(effect->charges, 1);
  EXPECT_EQ(hero->inventory[21], nullptr);
  EXPECT_EQ(selected_object, -1);  // the item panel of the spent slot closes
  EXPECT_EQ(object_view, -1);
  EXPECT_FLOAT_EQ(capped->charges, 5.5f);
}

TEST_F(Tick, ASpentItemElsewhereLeavesTheSelectionAlone) {
  ACTOR* a = npc(45, 25);
  a->age_ticks = 59;
  give_item(a, 20, true)->charge_rate = -1;
  a->inventory[20]->charges = 1;
  selected_object = 20;  // the player's selection, not this NPC's
  object_view = 20;
  pass(1);
  EXPECT_EQ(a->inventory[20], nullptr);
  EXPECT_EQ(selected_object, 20);
  EXPECT_EQ(object_view, 20);
}

// ---- The day and night clock ----------------------------------------------------

struct ClockCase {
  int before, after;
  const char* message;
  float brightness;
};

class DayAndNight : public Tick, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(DayAndNight, TurnsOnThePlayersBeatWithItsMessages) {
  night_timer = GetParam().before;
  hero->age_ticks = 119;
  pass(1);
  EXPECT_EQ(night_timer, GetParam().after);
  EXPECT_FLOAT_EQ(BRIGHTNESS, GetParam().brightness);
  std::string text = GetParam().message;
  if (text.empty()) EXPECT_EQ(last_message, "");
  else EXPECT_TRUE(message_shown(text, WHITE)) << text;
}

INSTANTIATE_TEST_SUITE_P(Clock, DayAndNight,
                         ::testing::Values(ClockCase{350, 349, "", 1.0f},
                                           ClockCase{1, 0, "NIGHT VISION ACTIVATED", 0.6f},
                                           ClockCase{0, -1, "", 0.6f},
                                           ClockCase{-249, -250, "", 0.6f},
                                           ClockCase{-250, 350, "NIGHT VISION DEACTIVATED", 1.0f}),
                         [](const ::testing::TestParamInfo<ClockCase>& i) {
                           return "from" + number_name(i.param.before);
                         });

TEST_F(Tick, TheNightThatBeginsInAPassColoursTheCellsScannedAfterThePlayer) {
  night_timer = 1;
  hero->age_ticks = 59;
  pass(1);  // a full frame: every cell in sight is drawn
  ASSERT_EQ(night_timer, 0);
  EXPECT_EQ(past[39][25].color, WHITE);  // earlier columns: still day
  EXPECT_EQ(past[40][24].color, WHITE);  // earlier in his column
  EXPECT_EQ(past[40][25].color, hero->color);  // his own cell, drawn before his tick
  EXPECT_EQ(past[40][26].color, C_Night);
  EXPECT_EQ(past[41][25].color, C_Night);
  settled_pass(2);
  EXPECT_EQ(past[39][25].color, C_Night);
  EXPECT_EQ(past[40][25].color, C_Night);
}

TEST_F(Tick, AFullDayIsSixHundredAndOneSeconds) {
  int nights = 0, days = 0;
  hero->age_ticks = 0;
  for (int second = 0; second < 601; second++) {
    hero->age_ticks = 59 + 60 * second;
    pass(1);
    if (night_timer <= 0) nights++;
    else days++;
  }
  EXPECT_EQ(night_timer, 350);
  EXPECT_EQ(days, 350);
  EXPECT_EQ(nights, 251);
}

TEST_F(Tick, TheLevelAdvancesOneInAHundredAndTwentyInAHarderZone) {
  zone->level = 5;
  hero->age_ticks = 59;
  unsigned int seed = seed_whose_first_draw(120, true);
  srand(seed);
  int calls = sample_calls;
  pass(1);
  EXPECT_EQ(hero->level, 2);
  EXPECT_TRUE(message_shown("YOUR LEVEL ADVANCES", C_Green));
  EXPECT_EQ(sample_calls, calls + 1);
  EXPECT_EQ(last_sample_call.sample, snd_succeed);
  EXPECT_EQ(last_sample_call.volume, 150);
  EXPECT_EQ(last_sample_call.pan, 128);
  EXPECT_EQ(last_sample_call.frequency, 1000);

  hero->age_ticks = 59;
  srand(seed_whose_first_draw(120, false));
  pass(2);
  EXPECT_EQ(hero->level, 2);

  zone->level = 2;  // no longer above the player's: no roll at all
  hero->age_ticks = 59;
  srand(5);
  pass(3);
  EXPECT_EQ(hero->level, 2);
  EXPECT_TRUE(no_draws_since(5));
}

// ---- NPCs using ETUs ---------------------------------------------------------------

struct EtuCase {
  bool attacking;
  int effect_type;
  int expected;  // 0 no use, 1 on its target (null passed), 2 on itself
};

class NpcEtus : public Tick, public ::testing::WithParamInterface<EtuCase> {};

// A unit of level 1 that its user cannot fail (skill 5 against a curve of
// 6), aimed at a player too skilled ever to take an evil effect.
ITEM* sure_etu(ACTOR* a, int slot, int effect_type) {
  ITEM* etu = give_item(a, slot, false);
  etu->is_etu = 1;
  etu->charges = 5;
  etu->effect_duration = 30;
  etu->effect = new ITEM;
  etu->effect->type = effect_type;
  etu->effect->name = "EFFECT";
  return etu;
}

TEST_P(NpcEtus, FightingOrNotDecidesWhichEffectGoesWhere) {
  ACTOR* a = npc(45, 25);  // five cells off: just in range
  a->age_ticks = 59;
  a->target.set_actor(hero);
  a->attacking = GetParam().attacking;
  hero->etu_operation = 20;
  ITEM* etu = sure_etu(a, 5, GetParam().effect_type);
  pass(1);
  switch (GetParam().expected) {
    case 0:
      EXPECT_FLOAT_EQ(etu->charges, 5);
      EXPECT_EQ(a->inventory[inv_effects], nullptr);
      EXPECT_EQ(hero->inventory[inv_effects], nullptr);
      break;
    case 1:  // on its target: a normal effect lands, an evil one is resisted
      EXPECT_FLOAT_EQ(etu->charges, 4);
      EXPECT_EQ(a->inventory[inv_effects], nullptr);
      if (GetParam().effect_type == type_evil) {
        EXPECT_EQ(hero->inventory[inv_effects], nullptr);
        EXPECT_TRUE(message_shown("RESISTED EVIL ETU", C_Green));
      } else {
        ASSERT_NE(hero->inventory[inv_effects], nullptr);
        EXPECT_EQ(hero->inventory[inv_effects]->name, "EFFECT");
      }
      break;
    case 2:
      EXPECT_FLOAT_EQ(etu->charges, 4);
      ASSERT_NE(a->inventory[inv_effects], nullptr);
      EXPECT_EQ(hero->inventory[inv_effects], nullptr);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, NpcEtus,
                         ::testing::Values(EtuCase{true, type_evil, 1}, EtuCase{true, type_normal, 2},
                                           EtuCase{true, type_mixed, 0}, EtuCase{false, type_normal, 1},
                                           EtuCase{false, type_evil, 0}, EtuCase{false, type_mixed, 0}),
                         [](const ::testing::TestParamInfo<EtuCase>& i) {
                           const char* type = i.param.effect_type == type_evil     ? "evil"
                                              : i.param.effect_type == type_normal ? "normal"
                                                                                   : "mixed";
                           return std::string(i.param.attacking ? "fighting_" : "calm_") + type;
                         });

TEST_F(Tick, EtusWaitForATargetActorAndThePlayerNeverUsesThemHere) {
  ACTOR* a = npc(45, 25);
  a->age_ticks = 59;
  ITEM* etu = sure_etu(a, 5, type_normal);
  a->target.set_item(put_ground_item(zone.get(), 50, 25));  // a target, but not an actor
  hero->age_ticks = 59;
  hero->target.set_actor(a);
  ITEM* own = sure_etu(hero, 5, type_normal);
  pass(1);
  EXPECT_FLOAT_EQ(etu->charges, 5);
  EXPECT_FLOAT_EQ(own->charges, 5);
  EXPECT_EQ(a->inventory[inv_effects], nullptr);
}

TEST_F(Tick, AnEtuSpentInUseIsNotTouchedAfterwards) {
  ACTOR* a = npc(45, 25);
  a->age_ticks = 59;
  a->target.set_actor(hero);
  sure_etu(a, 5, type_normal)->charges = 1;  // its last charge
  pass(1);  // the countdown after the use must not reach the released unit
  EXPECT_EQ(a->inventory[5], nullptr);
  EXPECT_NE(hero->inventory[inv_effects], nullptr);
}

// ---- Every frame: health, death, attacks -------------------------------------------

TEST_F(Tick, HealthIsClampedAndTheDeadDieOnce) {
  ACTOR* strong = npc(45, 25);
  strong->hp = 50;
  ACTOR* dying = npc(46, 25);
  dying->hp = -3;
  ACTOR* dead = npc(47, 25);
  dead->hp = 0;
  dead->goal_x = goal_dead;
  dead->walk_timer = dying->walk_timer = 100;  // would roam on if ticked further
  dead->dir_x = dying->dir_x = 1;
  srand(seed_whose_first_draw(200, false));
  pass(1);
  EXPECT_FLOAT_EQ(strong->hp, max_health(strong));
  EXPECT_EQ(dying->goal_x, goal_dead);
  EXPECT_TRUE(buried(zone.get(), dying));
  EXPECT_FALSE(buried(zone.get(), dead));  // not killed twice
  EXPECT_EQ(hero->kills, 1);
  EXPECT_EQ(zone->pos[47][25].things[slot_actor].actor, dead);  // nothing more for its cell
}

TEST_F(Tick, AttackersStrikeLiveTargetsAndDropDeadOrMissingOnes) {
  ACTOR* victim = npc(50, 25);
  victim->stamina = victim->hp = 50;
  ACTOR* corpse = npc(52, 25);
  corpse->hp = -1;
  corpse->goal_x = goal_dead;
  ACTOR* striking = npc(49, 25);
  striking->attacking = true;
  striking->target.set_actor(victim);
  striking->attack_timer = 200;
  striking->damage = 2;
  ACTOR* too_late = npc(53, 25);
  too_late->attacking = true;
  too_late->target.set_actor(corpse);
  too_late->attack_timer = 200;
  ACTOR* aimless = npc(44, 25);  // before the others: the pass's first draw is its own
  aimless->attacking = true;
  aimless->target.set_item(put_ground_item(zone.get(), 52, 25));
  ACTOR* watching = npc(48, 25);
  watching->target.set_actor(corpse);  // not attacking: the dead target is dropped too
  srand(seed_whose_first_draw(2000, false));  // so the aimless one keeps its item target
  pass(1);
  EXPECT_FLOAT_EQ(striking->attack_timer, 0);  // it struck
  EXPECT_LT(victim->hp, 50);
  EXPECT_TRUE(striking->attacking);
  EXPECT_FLOAT_EQ(too_late->attack_timer, 201);  // no blow on the dead
  EXPECT_FALSE(too_late->attacking);
  EXPECT_FALSE(too_late->target.f_exists());
  EXPECT_FALSE(aimless->attacking);
  EXPECT_TRUE(aimless->target.f_exists());  // an item target stays, the attack ends
  EXPECT_FALSE(watching->target.f_exists());
  EXPECT_FALSE(watching->attacking);
}

TEST_F(Tick, ThePlayerAttacksButHasNoBehaviour) {
  ACTOR* foe = npc(43, 25);
  foe->stamina = foe->hp = 50;
  hero->attacking = true;
  hero->target.set_actor(foe);
  hero->attack_timer = 200;
  hero->attack_range = 3;
  hero->walk_timer = 100;
  hero->goal_x = 43;
  hero->goal_y = 25;
  pass(1);
  EXPECT_FLOAT_EQ(hero->attack_timer, 0);  // he struck from where he stands
  EXPECT_EQ(hero->x, 40);                  // and did not move towards his foe
  EXPECT_EQ(foe->target.actor, hero);      // who turns on him
}

// ---- Engagement and fight music ----------------------------------------------------

TEST_F(Tick, AHostileNpcEngagesOnTheBeat) {
  ACTOR* a = npc(45, 25);
  a->attitude = -100;  // notices a player in sight every frame
  pass(61);
  EXPECT_FALSE(a->attacking);
  pass(60);
  EXPECT_TRUE(a->attacking);
  EXPECT_EQ(a->target.actor, hero);
  EXPECT_EQ(a->target.item, nullptr);
  EXPECT_EQ(a->goal_x, 40);
  EXPECT_EQ(a->goal_y, 25);
  EXPECT_TRUE(message_shown("YOU ARE BEING ENGAGED", C_Red));
  EXPECT_TRUE(fight_music_playing);
}

TEST_F(Tick, InSlowMotionTheEngagementBeatIsTwoSeconds) {
  slow_motion = true;
  ACTOR* a = npc(45, 25);
  a->attitude = -100;
  pass(60);
  EXPECT_FALSE(a->attacking);
  pass(120);
  EXPECT_TRUE(a->attacking);
}

TEST_F(Tick, CheckFactionIsAskedEveryFrameTheBeatOnlyGatesIt) {
  ACTOR* a = npc(45, 25);
  a->attitude = -50;  // one roll in 50 per frame
  srand(11);
  rand();
  rand();
  int expected = rand();
  srand(11);
  pass(61);
  EXPECT_EQ(rand(), expected);  // its roll and the roaming's, nothing more
  EXPECT_FALSE(a->attacking);
}

TEST_F(Tick, FightMusicStartsOnAShownFightAndEndsInTheFirstCalmFrame) {
  ACTOR* a = npc(45, 25);
  a->attacking = true;
  a->target.set_actor(hero);
  pass(1);
  EXPECT_TRUE(fight_music_playing);
  pass(2);
  EXPECT_TRUE(fight_music_playing);
  a->attacking = false;
  a->target.set_nothing();
  pass(3);
  EXPECT_FALSE(fight_music_playing);
  EXPECT_EQ(last_music_call, previous_music);
}

TEST_F(Tick, AnUnseenFightKeepsTheMusicButDoesNotStartIt) {
  ACTOR* a = npc(5, 5);
  a->attacking = true;
  a->target.set_actor(hero);
  pass(1);
  EXPECT_FALSE(fight_music_playing);
  fight_music_playing = true;
  pass(2);
  EXPECT_TRUE(fight_music_playing);  // the frame was not calm
}

TEST_F(Tick, WithoutMusicTheFightMusicNeverStarts) {
  option_music = false;
  ACTOR* a = npc(45, 25);
  a->attitude = -100;
  pass(60);
  EXPECT_TRUE(a->attacking);
  EXPECT_FALSE(fight_music_playing);
}

TEST_F(Tick, AnNpcWithATargetChasesItAndRarelyForgetsIt) {
  ACTOR* a = npc(45, 25);
  a->target.set_actor(hero);
  a->goal_x = 40;  // where it last saw him
  a->goal_y = 25;
  a->walk_timer = 100;
  srand(seed_whose_first_draw(2000, false));
  pass(1);
  EXPECT_EQ(a->x, 44);  // a step of the chase
  EXPECT_EQ(a->goal_x, 40);
  a->walk_timer = 100;
  srand(seed_whose_first_draw(2000, true));
  pass(2);
  EXPECT_FALSE(a->target.f_exists());
  EXPECT_EQ(a->x, 44);  // forgetting took its frame
}

TEST_F(Tick, AChaseStopsBesideTheTarget) {
  ACTOR* a = npc(41, 25);
  a->target.set_actor(hero);
  a->walk_timer = 100;
  srand(seed_whose_first_draw(2000, false));
  pass(1);
  EXPECT_EQ(a->x, 41);
  EXPECT_EQ(a->y, 25);
}

// ---- Group members --------------------------------------------------------------------

TEST_F(Tick, AFollowingMemberHeadsForThePlayer) {
  ACTOR* m = member(45, 25, true);
  m->attacking = true;
  m->walk_timer = 100;
  pass(1);
  EXPECT_FALSE(m->attacking);
  EXPECT_EQ(m->goal_x, 40);  // remembered as the goal
  EXPECT_EQ(m->goal_y, 25);
  EXPECT_EQ(m->x, 44);
}

TEST_F(Tick, AMemberStandingGroundDoesNothing) {
  ACTOR* m = member(45, 25, false);
  ACTOR* foe = npc(42, 25);
  hero->attacking = true;
  hero->target.set_actor(foe);
  m->walk_timer = 100;
  m->dir_x = 1;
  pass(1);
  EXPECT_EQ(m->goal_x, 0);  // no chase, no roaming
  EXPECT_EQ(m->x, 45);
  EXPECT_FALSE(m->attacking);
}

TEST_F(Tick, MembersJoinThePlayersFightAwayFromHome) {
  ACTOR* m = member(45, 25, true);
  ACTOR* foe = npc(42, 27);
  hero->attacking = true;
  hero->target.set_actor(foe);
  pass(1);
  EXPECT_TRUE(m->attacking);
  EXPECT_EQ(m->target.actor, foe);
  EXPECT_EQ(m->goal_x, 42);
  EXPECT_EQ(m->goal_y, 27);
}

TEST_F(Tick, AttackingInTheMembersHomeZoneMakesEveryFollowerLeaveFurious) {
  ACTOR* m1 = member(45, 25, true);
  ACTOR* m2 = member(46, 30, true);
  ACTOR* stays = member(47, 30, false);
  for (ACTOR* m : {m1, m2, stays}) m->home_zone_x = 50000;  // this zone
  ACTOR* foe = npc(42, 25);
  hero->attacking = true;
  hero->target.set_actor(foe);
  pass(1);
  for (ACTOR* m : {m1, m2}) {
    EXPECT_EQ(m->attitude, attitude_furious);
    EXPECT_EQ(m->home_zone_x, -1);
    EXPECT_EQ(m->home_zone_y, -1);
    EXPECT_EQ(m->home_zone_z, -1);
    EXPECT_FALSE(m->attacking);
    EXPECT_FALSE(m->target.f_exists());
  }
  EXPECT_EQ(stays->attitude, attitude_group_stand(0));
  // Posted once per member: the repeat renews the line in its dark shade.
  EXPECT_TRUE(message_shown("GROUP MEMBER FURIOUS", C_Dark_Red));
}

struct EdgeCase {
  int px, py;      // where the player stands
  int wall_x, wall_y;  // a wall, or -1
  int other_x, other_y;  // another actor, or -1
  int tx, ty;      // where the member heads
};

class EdgeLineUp : public Tick, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeLineUp, MembersGatherBesideThePlayerAlongTheEdge) {
  const EdgeCase& e = GetParam();
  move_actor(hero, e.px, e.py);
  if (e.wall_x >= 0) put_wall(zone.get(), e.wall_x, e.wall_y);
  if (e.other_x >= 0) npc(e.other_x, e.other_y);
  ACTOR* m = member(60, 40, true);
  pass(1);
  EXPECT_EQ(m->goal_x, e.tx);
  EXPECT_EQ(m->goal_y, e.ty);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, EdgeLineUp,
    ::testing::Values(EdgeCase{0, 25, -1, -1, -1, -1, 0, 24},    // west edge: above first
                      EdgeCase{79, 25, 79, 24, -1, -1, 79, 26},  // a wall is passed over
                      EdgeCase{0, 25, -1, -1, 0, 24, 0, 26},     // so is another actor
                      EdgeCase{0, 1, 0, 0, 0, 2, 0, 3},          // rows off the grid are skipped
                      EdgeCase{40, 0, -1, -1, -1, -1, 39, 0},    // north edge: along the row
                      EdgeCase{40, 49, 39, 49, -1, -1, 41, 49},  // south edge
                      EdgeCase{0, 0, -1, -1, -1, -1, 0, 0},      // a corner: the player's cell
                      EdgeCase{79, 49, -1, -1, -1, -1, 79, 49},
                      EdgeCase{20, 20, -1, -1, -1, -1, 20, 20}),  // off the edge
    [](const ::testing::TestParamInfo<EdgeCase>& i) {
      const EdgeCase& e = i.param;
      return "at" + std::to_string(e.px) + "_" + std::to_string(e.py) + (e.wall_x >= 0 ? "_wall" : "") +
             (e.other_x >= 0 ? "_actor" : "");
    });

TEST_F(Tick, AMemberAlreadyBesideThePlayerKeepsItsPlace) {
  move_actor(hero, 0, 25);
  ACTOR* m = member(0, 24, true);
  m->walk_timer = 100;
  pass(1);
  EXPECT_EQ(m->goal_x, 0);
  EXPECT_EQ(m->goal_y, 24);
  EXPECT_EQ(m->y, 24);
}

TEST_F(Tick, WhenTheWholeEdgeIsTakenTheMemberHeadsForThePlayer) {
  move_actor(hero, 0, 25);
  for (int y = 13; y <= 37; y++)
    if (y != 25) put_wall(zone.get(), 0, y);
  ACTOR* m = member(10, 10, true);
  pass(1);
  EXPECT_EQ(m->goal_x, 0);
  EXPECT_EQ(m->goal_y, 25);
}

// ---- The quest mark ---------------------------------------------------------------------

TEST_F(Tick, WithoutAQuestNobodyIsMarked) {
  ASSERT_EQ(hero->quest.id, -1);
  npc(30, 30);  // quest_id -1 like the player's quest id
  pass(1);
  EXPECT_EQ(q_target_x, 40);
  EXPECT_EQ(q_target_y, 25);
}

TEST_F(Tick, TheQuestPersonAndTheQuestItemsCarrierAreMarked) {
  hero->quest.id = 7;
  ACTOR* person = npc(30, 30);
  person->quest_id = 7;
  pass(1);
  EXPECT_EQ(q_target_x, 30);
  EXPECT_EQ(q_target_y, 30);
  person->quest_id = quest_id_none;
  ACTOR* carrier = npc(70, 3);  // out of sight counts too
  give_item(carrier, inv_quest_item, false)->quest_id = 7;
  ACTOR* other = npc(71, 3);
  give_item(other, 13, false)->quest_id = 7;  // not the quest item slot
  pass(2);
  EXPECT_EQ(q_target_x, 70);
  EXPECT_EQ(q_target_y, 3);
}

}  // namespace
