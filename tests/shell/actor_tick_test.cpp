// The actor tick inside the play-field scan: scan order and the double tick,
// slow motion, the once-per-second work, the day and night clock, NPC ETU use,
// attacks, death, engagement and fight music, group members, the quest mark,
// and the frame counter read once per pass.
#include <allegro.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/actor.h"
#include "model/combat.h"
#include "model/etu.h"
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

namespace {

const int WHITE = 0xffff;

// ---- What the rules were asked to do ----------------------------------------

struct Chase {
  ACTOR* actor;
  int tx, ty, dist;
  bool remember;
};
struct EtuUse {
  ACTOR* user;
  int slot;
  ACTOR* target;
};
struct Hurt {
  ACTOR* victim;
  float damage, cold, electrical, fire, poison;
  ACTOR* attacker;
  int line_color;
  bool no_kill;
};

std::vector<ACTOR*> roams, attacks, kills;
std::vector<Chase> chases;
std::vector<EtuUse> etu_uses;
std::vector<Hurt> hurts;
// What a roaming actor does: nothing, or one step (and nothing after).
ACTOR* stepper = nullptr;
int step_dx = 0, step_dy = 0;
// A roaming actor that moves the frame counter on, as a slow frame's timer would.
ACTOR* clock_bumper = nullptr;
// Whether an ETU use empties its slot, as a last charge does.
bool etu_use_empties = false;

void move_actor(ACTOR* actor, int x, int y) {
  ZONE* zone = actor->zone;
  zone->pos[actor->x][actor->y].things[slot_actor].set_nothing();
  zone->pos[x][y].things[slot_actor].set_actor(actor);
  actor->x = x;
  actor->y = y;
}

void record_roam(ACTOR* actor, bool) {
  roams.push_back(actor);
  if (actor == stepper) {
    stepper = nullptr;
    move_actor(actor, actor->x + step_dx, actor->y + step_dy);
  }
  if (actor == clock_bumper) frame_counter = frame_counter + 1;
}
void record_chase(ACTOR* actor, int tx, int ty, int dist, bool remember) {
  chases.push_back({actor, tx, ty, dist, remember});
}
void record_attack(ACTOR* actor) { attacks.push_back(actor); }
void record_kill(ACTOR* actor) { kills.push_back(actor); }
int record_etu(ACTOR* user, int slot, ACTOR* target) {
  etu_uses.push_back({user, slot, target});
  if (etu_use_empties) {
    delete user->inventory[slot];
    user->inventory[slot] = nullptr;
  }
  return 1;
}
void record_hurt(ACTOR* victim, float damage, float cold, float electrical, float fire, float poison,
                 ACTOR* attacker, int line_color, bool no_kill) {
  hurts.push_back({victim, damage, cold, electrical, fire, poison, attacker, line_color, no_kill});
}

int count(const std::vector<ACTOR*>& calls, ACTOR* actor) {
  int n = 0;
  for (ACTOR* a : calls) n += a == actor;
  return n;
}

bool message_shown(const std::string& text, int colour) {
  for (const MESSAGE& m : msg)
    if (m.text == text && m.timer > 0 && m.color == colour) return true;
  return false;
}

// The first seed whose first rand() % n is 0 (or, with `zero` clear, is not).
unsigned int seed_whose_first_draw(int n, bool zero) {
  for (unsigned int seed = 1;; seed++) {
    srand(seed);
    if ((rand() % n == 0) == zero) return seed;
  }
}

// True when nothing drew from rand() since srand(seed).
bool no_draws_since(unsigned int seed) {
  int next = rand();
  srand(seed);
  return next == rand();
}

class Tick : public PlayfieldTest {
 protected:
  void SetUp() override {
    PlayfieldTest::SetUp();
    roams.clear(); attacks.clear(); kills.clear(); chases.clear(); etu_uses.clear(); hurts.clear();
    stepper = clock_bumper = nullptr;
    etu_use_empties = false;
    roam_hook = record_roam;
    chase_target_hook = record_chase;
    attack_target_hook = record_attack;
    kill_hook = record_kill;
    use_etu_hook = record_etu;
    hurt_hook = record_hurt;
  }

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
  stepper = a;
  step_dx = GetParam().dx;
  step_dy = GetParam().dy;
  pass(1);
  EXPECT_EQ(a->age_ticks, GetParam().ticks);
  EXPECT_FLOAT_EQ(a->walk_timer, GetParam().ticks);
  EXPECT_EQ(count(roams, a), GetParam().ticks);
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
  EXPECT_EQ(count(roams, far_one), 1);
  EXPECT_EQ(count(roams, hero), 0);  // the player has no behaviour here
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
  EXPECT_EQ(count(roams, a), 1);
  EXPECT_EQ(count(kills, dying), 1);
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
  ACTOR* hider = npc(5, 5);  // out of sight: the drawing rolls nothing for it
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
  EXPECT_FLOAT_EQ(poisoned->hp, -1);
  EXPECT_EQ(count(kills, poisoned), 1);  // in the same tick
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

TEST_F(Tick, GroundHazardsHurtOnTheBeatWithoutKilling) {
  ACTOR* a = npc(45, 25);
  a->age_ticks = 59;
  POSITION& cell = zone->pos[45][25];
  cell.damage = 1; cell.fire_damage = 2; cell.cold_damage = 3; cell.poison_damage = 4;
  cell.electrical_damage = 5;
  ACTOR* b = npc(46, 25);
  b->age_ticks = 59;  // on harmless ground
  pass(1);
  ASSERT_EQ(hurts.size(), 1u);
  const Hurt& h = hurts[0];
  EXPECT_EQ(h.victim, a);
  EXPECT_FLOAT_EQ(h.damage, 1); EXPECT_FLOAT_EQ(h.cold, 3); EXPECT_FLOAT_EQ(h.electrical, 5);
  EXPECT_FLOAT_EQ(h.fire, 2); EXPECT_FLOAT_EQ(h.poison, 4);
  EXPECT_EQ(h.attacker, nullptr);
  EXPECT_EQ(h.line_color, C_Red);
  EXPECT_TRUE(h.no_kill);
  pass(2);
  EXPECT_EQ(hurts.size(), 1u);  // not before the next beat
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

TEST_P(NpcEtus, FightingOrNotDecidesWhichEffectGoesWhere) {
  ACTOR* a = npc(45, 25);
  a->age_ticks = 59;
  a->target.set_actor(hero);
  a->attacking = GetParam().attacking;
  ITEM* etu = give_item(a, 5, false);
  etu->is_etu = 1;
  etu->effect = new ITEM;
  etu->effect->type = GetParam().effect_type;
  pass(1);
  if (GetParam().expected == 0) {
    EXPECT_TRUE(etu_uses.empty());
    return;
  }
  ASSERT_EQ(etu_uses.size(), 1u);
  EXPECT_EQ(etu_uses[0].user, a);
  EXPECT_EQ(etu_uses[0].slot, 5);
  EXPECT_EQ(etu_uses[0].target, GetParam().expected == 1 ? nullptr : a);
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
  ITEM* etu = give_item(a, 5, false);
  etu->is_etu = 1;
  etu->effect = new ITEM;
  a->target.set_item(put_ground_item(zone.get(), 50, 25));  // a target, but not an actor
  hero->age_ticks = 59;
  hero->target.set_actor(a);
  ITEM* own = give_item(hero, 5, false);
  own->is_etu = 1;
  own->effect = new ITEM;
  pass(1);
  EXPECT_TRUE(etu_uses.empty());
}

TEST_F(Tick, AnEtuSpentInUseIsNotTouchedAfterwards) {
  ACTOR* a = npc(45, 25);
  a->age_ticks = 59;
  a->target.set_actor(hero);
  ITEM* etu = give_item(a, 5, false);
  etu->is_etu = 1;
  etu->effect = new ITEM;
  etu->delay_left = 2;
  etu_use_empties = true;
  pass(1);
  EXPECT_EQ(etu_uses.size(), 1u);
  EXPECT_EQ(a->inventory[5], nullptr);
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
  pass(1);
  EXPECT_FLOAT_EQ(strong->hp, max_health(strong));
  EXPECT_EQ(count(kills, dying), 1);
  EXPECT_EQ(count(kills, dead), 0);
  EXPECT_EQ(count(roams, dying), 0);  // nothing more for a dead actor's cell
  EXPECT_EQ(count(roams, dead), 0);
}

TEST_F(Tick, AttackersStrikeLiveTargetsAndDropDeadOrMissingOnes) {
  ACTOR* victim = npc(50, 25);
  ACTOR* corpse = npc(51, 25);
  corpse->hp = -1;
  corpse->goal_x = goal_dead;
  ACTOR* striking = npc(45, 25);
  striking->attacking = true;
  striking->target.set_actor(victim);
  ACTOR* too_late = npc(46, 25);
  too_late->attacking = true;
  too_late->target.set_actor(corpse);
  ACTOR* aimless = npc(44, 25);  // before the others: the pass's first draw is its own
  aimless->attacking = true;
  aimless->target.set_item(put_ground_item(zone.get(), 52, 25));
  ACTOR* watching = npc(48, 25);
  watching->target.set_actor(corpse);  // not attacking: the dead target is dropped too
  srand(seed_whose_first_draw(2000, false));  // so the aimless one keeps its item target
  pass(1);
  EXPECT_EQ(count(attacks, striking), 1);
  EXPECT_TRUE(striking->attacking);
  EXPECT_EQ(count(attacks, too_late), 0);
  EXPECT_FALSE(too_late->attacking);
  EXPECT_FALSE(too_late->target.f_exists());
  EXPECT_FALSE(aimless->attacking);
  EXPECT_TRUE(aimless->target.f_exists());  // an item target stays, the attack ends
  EXPECT_FALSE(watching->target.f_exists());
  EXPECT_FALSE(watching->attacking);
}

TEST_F(Tick, ThePlayerAttacksButHasNoBehaviour) {
  ACTOR* foe = npc(41, 25);
  hero->attacking = true;
  hero->target.set_actor(foe);
  pass(1);
  EXPECT_EQ(count(attacks, hero), 1);
  EXPECT_TRUE(chases.empty());
  EXPECT_EQ(count(roams, hero), 0);
}

// ---- Engagement and fight music ----------------------------------------------------

TEST_F(Tick, AHostileNpcEngagesOnTheBeat) {
  ACTOR* a = npc(45, 25);
  a->attitude = -100;  // notices a player in sight every frame
  pass(61);
  EXPECT_FALSE(a->attacking);
  EXPECT_EQ(count(roams, a), 1);
  pass(60);
  EXPECT_TRUE(a->attacking);
  EXPECT_EQ(a->target.actor, hero);
  EXPECT_EQ(a->target.item, nullptr);
  EXPECT_EQ(a->goal_x, 40);
  EXPECT_EQ(a->goal_y, 25);
  EXPECT_TRUE(message_shown("YOU ARE BEING ENGAGED", C_Red));
  EXPECT_TRUE(fight_music_playing);
  EXPECT_EQ(count(roams, a), 1);  // engaging replaced roaming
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
  int expected = rand();
  srand(11);
  pass(61);
  EXPECT_EQ(rand(), expected);  // exactly the one roll was drawn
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
  srand(seed_whose_first_draw(2000, false));
  pass(1);
  ASSERT_EQ(chases.size(), 1u);
  EXPECT_EQ(chases[0].actor, a);
  EXPECT_EQ(chases[0].tx, -1);
  EXPECT_EQ(chases[0].ty, -1);
  EXPECT_EQ(chases[0].dist, 1);
  EXPECT_FALSE(chases[0].remember);
  srand(seed_whose_first_draw(2000, true));
  pass(2);
  EXPECT_FALSE(a->target.f_exists());
  EXPECT_EQ(chases.size(), 1u);
}

// ---- Group members --------------------------------------------------------------------

TEST_F(Tick, AFollowingMemberHeadsForThePlayer) {
  ACTOR* m = member(45, 25, true);
  m->attacking = true;
  pass(1);
  EXPECT_FALSE(m->attacking);
  ASSERT_EQ(chases.size(), 1u);
  EXPECT_EQ(chases[0].actor, m);
  EXPECT_EQ(chases[0].tx, 40);
  EXPECT_EQ(chases[0].ty, 25);
  EXPECT_EQ(chases[0].dist, 0);
  EXPECT_TRUE(chases[0].remember);
}

TEST_F(Tick, AMemberStandingGroundDoesNothing) {
  ACTOR* m = member(45, 25, false);
  ACTOR* foe = npc(42, 25);
  hero->attacking = true;
  hero->target.set_actor(foe);
  pass(1);
  EXPECT_TRUE(chases.empty());
  EXPECT_FALSE(m->attacking);
  EXPECT_EQ(count(roams, m), 0);
}

TEST_F(Tick, MembersJoinThePlayersFightAwayFromHome) {
  ACTOR* m = member(45, 25, true);
  ACTOR* foe = npc(42, 27);
  hero->attacking = true;
  hero->target.set_actor(foe);
  pass(1);
  EXPECT_TRUE(m->attacking);
  EXPECT_EQ(m->target.actor, foe);
  bool chased = false;
  for (const Chase& c : chases)
    if (c.actor == m) {
      chased = true;
      EXPECT_EQ(c.tx, 42);
      EXPECT_EQ(c.ty, 27);
      EXPECT_EQ(c.dist, 1);
      EXPECT_TRUE(c.remember);
    }
  EXPECT_TRUE(chased);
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
  bool found = false;
  for (const Chase& c : chases)
    if (c.actor == m) {
      found = true;
      EXPECT_EQ(c.tx, e.tx);
      EXPECT_EQ(c.ty, e.ty);
    }
  EXPECT_TRUE(found);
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
  pass(1);
  ASSERT_FALSE(chases.empty());
  EXPECT_EQ(chases[0].actor, m);
  EXPECT_EQ(chases[0].tx, 0);
  EXPECT_EQ(chases[0].ty, 24);
}

TEST_F(Tick, WhenTheWholeEdgeIsTakenTheMemberHeadsForThePlayer) {
  move_actor(hero, 0, 25);
  for (int y = 13; y <= 37; y++)
    if (y != 25) put_wall(zone.get(), 0, y);
  ACTOR* m = member(10, 10, true);
  pass(1);
  ASSERT_EQ(chases.size(), 1u);
  EXPECT_EQ(chases[0].actor, m);
  EXPECT_EQ(chases[0].tx, 0);
  EXPECT_EQ(chases[0].ty, 25);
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

// ---- The frame counter, once per pass ----------------------------------------------------

TEST_F(Tick, OneFrameValueRulesTheWholeScanEvenIfTheCounterMoves) {
  slow_motion = true;
  ACTOR* first = npc(10, 10);
  ACTOR* second = npc(20, 10);
  ACTOR* hostile = npc(45, 25);
  hostile->attitude = -100;
  clock_bumper = first;  // the counter turns odd (and off the beat) during the scan
  pass(120);
  EXPECT_EQ(frame_counter, 121u);
  EXPECT_EQ(first->age_ticks, 1);
  EXPECT_EQ(second->age_ticks, 1);
  EXPECT_EQ(hero->age_ticks, 1);
  EXPECT_TRUE(hostile->attacking);  // the beat of frame 120
}

}  // namespace
