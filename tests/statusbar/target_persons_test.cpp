// The Target panel for persons and creatures: the stat lines, the player's
// own commands, and attack, orders, group, steal, hail and chat.
#include <allegro.h>
#include <cstdlib>
#include <set>

#include "media/input.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/messages.h"
#include "persist/slots.h"
#include "shell/present.h"
#include "statusbar/command_rules.h"
#include "statusbar/locator_quest.h"
#include "statusbar/status.h"
#include "support/status_fixtures.h"

namespace {

using PersonPanel = StatusBarTest;

// ---- Stat lines ----------------------------------------------------------------

TEST_F(PersonPanel, StatLinesColouredAgainstTheOwnValues) {
  // A stat line shows the total with active items and is coloured against the person's own value:
  // green above it, red below it, white when equal. Damage is 3 + 2 = 5 and green, dexterity 5 - 2
  // = 3 and red. Strength stays at a white 1, because the club and armour do not touch it and the
  // spare item is not active.
  ACTOR* person = put_person(41, 25);
  person->stamina = 7;
  person->hp = 12.0f;
  person->damage = 3;
  person->dexterity = 5;
  person->ac = 2.5f;
  ITEM* armour = give_item(person, 0, true, "ARMOUR");
  armour->hp = 4;
  armour->dexterity = -2;
  give_item(person, 1, true, "CLUB")->damage = 2;
  give_item(person, 2, false, "SPARE")->strength = 9;  // inactive: no part
  frame();
  // 7 x 4.2857 = 30.0 without items, 34.0 with them.
  EXPECT_TRUE(shows(1530, 416, font2871, C_Green, "HP: 12/34"));
  EXPECT_TRUE(shows(1530, 432, font2871, C_Green, "Dam: 5"));
  EXPECT_TRUE(shows(1530, 446, font2871, C_Red, "Dex: 3"));
  EXPECT_TRUE(shows(1530, 454, font2871, 0xffff, "Int: 1"));
  EXPECT_TRUE(shows(1530, 462, font2871, 0xffff, "Sta: 7"));
  EXPECT_TRUE(shows(1530, 470, font2871, 0xffff, "Str: 1"));
  EXPECT_TRUE(shows(1630, 432, font2871, 0xffff, "AC: 2.5"));
  // t0 is shared state that the line drawing leaves behind; after the panel it holds the armour
  // class of 2.5.
  EXPECT_FLOAT_EQ(t0, 2.5f) << "the last line's value";
}

// ---- The player targeted -------------------------------------------------------

TEST_F(PersonPanel, TheSelfPanelShowsTheOwnCommandsAndNeverAttack) {
  hero->target.set_actor(hero);
  // 12.25 lies exactly between 12.2 and 12.3, and the expected text takes the even digit.
  hero->credits = 12.25f;
  hero->fire_damage = 2;
  // Fire damage is 2 + 3 = 5 and green, and the coat turns cold resistance 4 into a red 3. Cold
  // damage and fire resistance are left alone and stay white.
  give_item(hero, 0, true, "TORCH")->fire_damage = 3;
  hero->cold_resistance = 4;
  give_item(hero, 1, true, "THIN COAT")->cold_resistance = -1;
  frame();
  EXPECT_TRUE(shows(1860, 405, smallfont, C_Dark_Green, "(H)IDE"));
  EXPECT_TRUE(shows(1860, 420, smallfont, C_Dark_Green, "(F)ACTION"));
  EXPECT_TRUE(shows(1860, 428, smallfont, C_Dark_Green, "REQUEST"));
  EXPECT_TRUE(shows(1860, 439, smallfont, C_Dark_Green, "TARGET NEAREST:"));
  EXPECT_TRUE(shows(1860, 447, smallfont, C_Dark_Green, "(J)ENEMY"));
  EXPECT_TRUE(shows(1860, 455, smallfont, C_Dark_Green, "(K)NON-ENEMY"));
  EXPECT_TRUE(shows(1860, 463, smallfont, C_Dark_Green, "(W)GROUPIE"));
  EXPECT_TRUE(shows(1860, 471, smallfont, C_Dark_Green, "(Y)ITEM"));
  EXPECT_TRUE(shows(1680, 416, font2871, C_Light_Grey, "Credits: 12.2"));
  EXPECT_TRUE(shows(1630, 446, font2871, C_Green, "FireDam: 5"));
  EXPECT_TRUE(shows(1630, 454, font2871, 0xffff, "ColdDam: 0"));
  EXPECT_TRUE(shows(1752, 446, font2871, 0xffff, "FireRes: 1"));
  EXPECT_TRUE(shows(1752, 454, font2871, C_Red, "ColdRes: 3"));
  // H means hide on the player's own panel, so neither attack nor hail may be drawn at their usual
  // places.
  EXPECT_FALSE(shows(1760, 426, font2871, C_Dark_Green, "(A)ttack"));
  EXPECT_FALSE(shows(1760, 436, font2871, C_Dark_Green, "(H)ail"));
}

TEST_F(PersonPanel, HideAndUnhideOncePerPress) {
  hero->target.set_actor(hero);
  // Hiding skill becomes visibility by cutting the fraction: 3.7 gives 3. A visibility of 0 means
  // not hidden.
  hero->hiding = 3.7f;
  frame({KEY_H});
  EXPECT_EQ(hero->visibility, 3);
  EXPECT_TRUE(posted("YOU BEGIN TO HIDE"));
  EXPECT_EQ(last_sample_call.sample, snd_hide);
  EXPECT_EQ(last_sample_call.volume, 60);
  frame({KEY_H});
  EXPECT_EQ(hero->visibility, 3) << "held: no unhide";
  wipe_status_area();
  frame();
  EXPECT_TRUE(shows(1860, 405, smallfont, C_Dark_Green, "UN(H)IDE"));
  // With the player targeted, the double click acts like H and ends the hiding that the key began.
  double_click_frame();
  EXPECT_EQ(hero->visibility, 0);
  EXPECT_TRUE(posted("YOU STOP HIDING"));
}

TEST_F(PersonPanel, HidingIsAtLeastOne) {
  hero->target.set_actor(hero);
  // Cut to a whole number, 0.2 would give 0, which is the value for not hiding, so the result is
  // raised to 1.
  hero->hiding = 0.2f;
  frame({KEY_H});
  EXPECT_EQ(hero->visibility, 1);
}

TEST_F(PersonPanel, TheFactionRequestTellsTheStandingOncePerPress) {
  hero->target.set_actor(hero);
  // Two standings are sampled, -61 as hated and 16 as welcome. In between, the held F must stay
  // silent, and the empty frame makes the next press count.
  zone->faction_rating = -61;
  frame({KEY_F});
  EXPECT_EQ(colour_of("YOU ARE HATED HERE"), C_Red);
  clear_messages();
  frame({KEY_F});
  EXPECT_TRUE(shown_messages().empty());
  frame();
  zone->faction_rating = 16;
  frame({KEY_F});
  EXPECT_EQ(colour_of("YOU FEEL WELCOME HERE"), C_Green);
}

// ---- Attack and orders -----------------------------------------------------------

TEST_F(PersonPanel, AttackWhileAIsDownAndStopWhileOIs) {
  // Five columns away, so attacking is offered and begun without being in reach.
  ACTOR* person = put_person(45, 25);
  frame();
  EXPECT_TRUE(shows(1760, 426, font2871, C_Dark_Green, "(A)ttack"));
  EXPECT_TRUE(shows(1760, 436, font2871, C_Dark_Green, "(H)ail"));
  EXPECT_TRUE(shows(1760, 446, font2871, C_Dark_Green, "(G)Steal"));
  frame({KEY_A});
  EXPECT_TRUE(hero->attacking);
  wipe_status_area();
  frame();
  EXPECT_TRUE(shows(1760, 426, font2871, C_Dark_Green, "St(O)p Attacking"));
  frame({KEY_O});
  EXPECT_FALSE(hero->attacking);
  // No latch: every frame the key is down acts.
  hero->attacking = true;
  // O is still down from the frame before and must work again, which a latched command would not
  // do.
  frame({KEY_O});
  EXPECT_FALSE(hero->attacking);
  frame({KEY_A});
  // Reset by hand between two frames with A held; the second of them has to start the attack
  // again.
  hero->attacking = false;
  frame({KEY_A});
  EXPECT_TRUE(hero->attacking);
  (void)person;
}

TEST_F(PersonPanel, AnEngagedTargetOffersOnlyAttack) {
  ACTOR* person = put_person(41, 25);
  // Attacking with the player as target is what makes the person engaged. Hail, steal, chat and
  // group then disappear, and their keys, pressed here all at once, must neither post a message
  // nor set the latches checked below.
  person->attacking = true;
  person->target.set_actor(hero);
  frame({KEY_H, KEY_G, KEY_C, KEY_R});
  EXPECT_TRUE(shows(1760, 426, font2871, C_Dark_Green, "(A)ttack"));
  EXPECT_TRUE(shows(1760, 416, font2871, C_Red, "Engaged!"));
  EXPECT_TRUE(blank(1760, 436, 100, 28));
  EXPECT_TRUE(shown_messages().empty());
  EXPECT_FALSE(downkey[latch_hail]);
  EXPECT_FALSE(downkey[latch_steal]);
}

// The default command depends on the person: one who is fighting is attacked, a calm one is
// hailed, and one who already attends the player is left alone.
struct DoubleClickCase {
  const char* name;
  bool engaged, targets_player;
  bool want_attack, want_message;
};

class DoubleClickOnAPerson : public StatusBarTest,
                             public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(DoubleClickOnAPerson, DoesTheDefaultCommand) {
  const DoubleClickCase& c = GetParam();
  // Within sight but out of reach, which is enough for both attacking and hailing.
  ACTOR* person = put_person(43, 25);
  person->attacking = c.engaged;
  if (c.targets_player) person->target.set_actor(hero);
  // Keeps the hail's answer repeatable. Any answer will do, since the case just asks whether a
  // message was posted.
  srand(5);
  double_click_frame();
  EXPECT_EQ(hero->attacking, c.want_attack);
  EXPECT_EQ(!shown_messages().empty(), c.want_message) << "a hail answers";
}

INSTANTIATE_TEST_SUITE_P(PersonPanel, DoubleClickOnAPerson,
                         ::testing::Values(DoubleClickCase{"EngagedIsAttacked", true, false, true, false},
                                           DoubleClickCase{"CalmIsHailed", false, false, false, true},
                                           DoubleClickCase{"AttendingIsLeftAlone", false, true, false, false}),
                         [](const ::testing::TestParamInfo<DoubleClickCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PersonPanel, OrdersToAGroupMember) {
  Playing_Slot = 3;
  ACTOR* member = put_person(45, 25);
  member->home_zone_x = member->home_zone_y = member->home_zone_z = 50000;
  // The attitude is built from the player's slot, as joining a group does with Playing_Slot, so
  // both use slot 3 here.
  member->attitude = attitude_group_follow(3);
  frame();
  EXPECT_TRUE(shows(1760, 426, font2871, 0xffff, "Orders:"));
  EXPECT_TRUE(shows(1760, 436, font2871, C_Dark_Green, "(F)Stand Ground"));
  EXPECT_TRUE(shows(1760, 446, font2871, C_Dark_Green, "(D)isband"));
  frame({KEY_F});
  EXPECT_EQ(member->attitude, attitude_group_stand(3));
  EXPECT_TRUE(posted("TARGET STANDING GROUND"));
  // F switches between standing and following, so a second action while it is held would undo the
  // first.
  frame({KEY_F});
  EXPECT_EQ(member->attitude, attitude_group_stand(3)) << "once per press";
  wipe_status_area();
  frame();
  EXPECT_TRUE(shows(1760, 436, font2871, C_Dark_Green, "(F)ollow"));
  frame({KEY_F});
  EXPECT_EQ(member->attitude, attitude_group_follow(3));
  EXPECT_TRUE(posted("TARGET FOLLOWING YOU"));

  // While the player attacks, the member shows St(O)p Attacking instead.
  hero->attacking = true;
  wipe_status_area();
  // Disband is not on offer while the player attacks, so D must leave the home zone at 50000.
  frame({KEY_D});
  EXPECT_TRUE(shows(1760, 426, font2871, C_Dark_Green, "St(O)p Attacking"));
  EXPECT_EQ(member->home_zone_x, 50000);
  hero->attacking = false;

  member->target.set_actor(hero);
  member->attacking = true;
  // Disbanding must leave this count alone. It is set to 2 so that a change would be seen.
  hero->grouped = 2;
  frame({KEY_D});  // out of reach: disbanding needs none
  // Disbanding undoes the membership in full: no home zone, no target, no fight, and the attitude
  // back at 15.
  EXPECT_EQ(member->home_zone_x, -1);
  EXPECT_EQ(member->home_zone_y, -1);
  EXPECT_EQ(member->home_zone_z, -1);
  EXPECT_FALSE(member->target.f_exists());
  EXPECT_EQ(member->attitude, 15);
  EXPECT_FALSE(member->attacking);
  EXPECT_EQ(colour_of("TARGET DISBANDED"), C_Red);
  EXPECT_EQ(hero->grouped, 2);
  // Held, D disbands in every frame.
  member->home_zone_x = 50000;
  frame({KEY_D});
  EXPECT_EQ(member->home_zone_x, -1);
}

// ---- Group ------------------------------------------------------------------------

TEST_F(PersonPanel, AnAttendingPersonIsAskedToJoin) {
  // Three different coordinates, so a join that mixed up the axes would be noticed when they are
  // copied into the person's home zone.
  zone->zone_x = 111;
  zone->zone_y = 222;
  zone->zone_z = 49999;
  std::set<std::string> outcomes;
  // The answer is random, so twelve seeds are tried and both outcomes have to turn up. Whichever
  // it is, the person stops attending the player.
  for (unsigned seed = 1; seed <= 12; seed++) {
    clear_messages();
    ACTOR* person = put_person(41, 25);
    person->target.set_actor(hero);
    hero->grouped = 0;
    frame();
    EXPECT_TRUE(shows(1760, 436, font2871, C_Dark_Green, "(C)hat"));
    EXPECT_TRUE(shows(1760, 456, font2871, C_Dark_Green, "G(R)oup"));
    // Seeded after the idle frame, directly before the request, so that the draws of the request
    // start at the seed.
    srand(seed);
    frame({KEY_R});
    EXPECT_FALSE(person->target.f_exists());
    if (posted("TARGET ADDED TO GROUP")) {
      outcomes.insert("joined");
      EXPECT_EQ(person->home_zone_x, 111);
      EXPECT_EQ(person->home_zone_y, 222);
      EXPECT_EQ(person->home_zone_z, 49999);
      EXPECT_EQ(person->attitude, attitude_group_follow(Playing_Slot));
      EXPECT_EQ(hero->grouped, 1);
      EXPECT_EQ(last_sample_call.sample, snd_succeed);
    } else {
      ASSERT_TRUE(posted("TARGET DECLINES REQUEST"));
      outcomes.insert("declined");
      EXPECT_EQ(person->home_zone_x, -1);
      EXPECT_EQ(person->attitude, 15);
      EXPECT_EQ(hero->grouped, 0);
      EXPECT_EQ(last_sample_call.sample, snd_fail);
    }
    // The player's target is dropped before the person is deleted, and the cell's slot is emptied
    // before the next frame is drawn. That frame also releases R for the next seed.
    hero->target.set_nothing();
    delete person;
    zone->pos[41][25].things[0].set_nothing();
    frame();
  }
  EXPECT_EQ(outcomes.size(), 2u);
}

TEST_F(PersonPanel, GroupIsOfferedOnlyToAPersonAttendingThePlayer) {
  ACTOR* person = put_person(41, 25);
  // The person does not target the player, so R is no command here: there is no message, and the
  // latch stays up.
  frame({KEY_R});
  EXPECT_TRUE(shown_messages().empty());
  EXPECT_FALSE(downkey[latch_group]);
  EXPECT_EQ(person->home_zone_x, -1);
}

TEST_F(PersonPanel, GroupNeedsReach) {
  // Two cells away in a straight line is already too far. The refusal must not end the person's
  // attention, as an answered request would.
  ACTOR* person = put_person(42, 25);
  person->target.set_actor(hero);
  frame({KEY_R});
  EXPECT_TRUE(posted("YOU ARE TOO FAR AWAY"));
  EXPECT_EQ(person->target.actor, hero);
  EXPECT_EQ(person->home_zone_x, -1);
}

// ---- Steal ------------------------------------------------------------------------

TEST_F(PersonPanel, StealRefusalsCostNothing) {
  // Three refusals in turn, with the rating checked at 5 after each, since a real attempt would
  // lower it. The purse is there so that an empty pocket cannot be the reason.
  ACTOR* person = put_person(41, 25);
  give_item(person, 4, false, "PURSE");
  person->target.set_actor(hero);
  zone->faction_rating = 5;
  frame({KEY_G});
  EXPECT_TRUE(posted("TARGET HAS YOU TARGETED"));
  EXPECT_EQ(zone->faction_rating, 5);

  person->target.set_nothing();
  for (int s = 0; s < 18; s++) give_item(hero, s, false);
  frame();
  frame({KEY_G});
  EXPECT_TRUE(posted("YOUR INVENTORY IS FULL"));
  EXPECT_EQ(zone->faction_rating, 5);
  EXPECT_NE(person->inventory[4], nullptr);

  // The player's backpack is still full here, yet the distance is what gets reported, so reach is
  // tested before free room.
  ACTOR* far = put_person(40, 23);
  give_item(far, 4, false, "PURSE");
  frame();
  frame({KEY_G});
  EXPECT_TRUE(posted("YOU ARE TOO FAR AWAY"));
  EXPECT_EQ(zone->faction_rating, 5);
}

TEST_F(PersonPanel, ASuccessfulStealTakesOffAWornItem) {
  ACTOR* person = put_person(41, 25);
  hero->stealing = 50;  // beyond the curve: the check always passes
  // Slot 0 is taken, so the loot must arrive in slot 1.
  give_item(hero, 0, false, "MINE");
  for (int s = 0; s < 18; s++) give_item(person, s, false, "JUNK");
  ITEM* helmet = give_item(person, 7, true, "HELMET");
  helmet->slot_letter = slot_head;
  // The helmet counts as worn both through its active flag and through this entry; taking it has
  // to clear the two together.
  person->worn[6] = true;
  zone->faction_rating = 0;
  // A seed whose first try (after the skill check's one draw) takes slot 7.
  unsigned seed = 1;
  // Replays the command's draws. With the 18 slots filled the first try finds something wherever
  // it lands, so the seed has to steer it to the helmet: a second draw of 25 does (25 % 18 = 7).
  for (;; seed++) {
    srand(seed);
    rand();
    if (rand() % 18 == 7) break;
  }
  srand(seed);
  frame({KEY_G});
  EXPECT_EQ(hero->inventory[1], helmet);
  EXPECT_EQ(person->inventory[7], nullptr);
  EXPECT_FALSE(helmet->active);
  EXPECT_FALSE(person->worn[6]);
  EXPECT_EQ(zone->faction_rating, -1);
  EXPECT_EQ(hero->steals, 1);
  EXPECT_EQ(colour_of("SUCCESSFUL ITEM STEAL"), C_Green);
  EXPECT_EQ(last_sample_call.sample, snd_succeed);
}

TEST_F(PersonPanel, AStealThatGrabsNothingStillCostsOnePoint) {
  // The person carries nothing, so the skill check passes but there is no item to find. The
  // attempt costs a point all the same, without counting as a theft or starting a fight.
  ACTOR* person = put_person(41, 25);
  hero->stealing = 50;
  zone->faction_rating = 0;
  frame({KEY_G});
  EXPECT_TRUE(posted("DID NOT GRAB ANYTHING"));
  EXPECT_EQ(zone->faction_rating, -1);
  EXPECT_EQ(hero->steals, 0);
  EXPECT_FALSE(person->attacking);
}

TEST_F(PersonPanel, AFailedStealEngages) {
  ACTOR* person = put_person(41, 25);
  person->level = 100;  // n = 296: a seeded failure
  // A friendly start makes the fall visible: the failure puts the attitude at -15, whereas the
  // rating goes from 0 to -7.
  person->attitude = 40;
  hero->stealing = 0;
  hero->intelligence = 1;
  zone->faction_rating = 0;
  srand(3);
  frame({KEY_G});
  // An ASSERT, because the checks that follow make sense just for a failed attempt; a seed that
  // succeeded stops the test here.
  ASSERT_TRUE(posted("YOU ARE BEING ENGAGED"));
  EXPECT_EQ(zone->faction_rating, -7);
  EXPECT_EQ(person->attitude, -15);
  EXPECT_EQ(person->target.actor, hero);
  EXPECT_TRUE(person->attacking);
  EXPECT_TRUE(fight_music_playing);
  // Own skill 0 below intelligence: every failure teaches.
  EXPECT_FLOAT_EQ(hero->stealing, 1.0f);
  EXPECT_EQ(colour_of("STEALING SKILL INCREASED"), C_Green);
  EXPECT_EQ(hero->failed_steals, 1);
}

// ---- Hail and chat ----------------------------------------------------------------

// The answers a hail at attitude a gets over many seeds.
std::set<std::string> hail_answers(StatusBarTest* t, ACTOR* person, int a, ACTOR* hero) {
  // Collects the answers over 60 seeds, which must be enough for each possible one to turn up,
  // because the caller compares the whole set.
  std::set<std::string> answers;
  for (unsigned seed = 1; seed <= 60; seed++) {
    // A hail can change attitude, target and fighting state, so the three are put back before each
    // seed; otherwise a later hail would start from another band.
    person->attitude = a;
    person->target.set_nothing();
    person->attacking = false;
    for (MESSAGE& m : msg) m = MESSAGE();
    last_message.clear();
    srand(seed);
    // One pass with H down makes the hail, and one with it up frees the latch for the next seed.
    key[KEY_H] = 1;
    display_status();
    key[KEY_H] = 0;
    display_status();
    // Cleared entries have no running timer, so what is collected here was posted by this hail.
    for (const MESSAGE& m : msg)
      if (m.timer > 0) answers.insert(m.text);
    // A person who attends the player without fighting must have replied kindly, so that answer
    // has to be in the set by now.
    if (person->target.actor == hero && !person->attacking) {
      EXPECT_TRUE(answers.count("TARGET KINDLY REPLIES"));
    }
  }
  (void)t;
  return answers;
}

struct HailCase {
  const char* name;
  int attitude;
  std::set<std::string> answers;
};

class Hail : public StatusBarTest, public ::testing::WithParamInterface<HailCase> {};

TEST_P(Hail, AnswersByAttitude) {
  // A hail reaches five columns, where chat, group and steal would be refused.
  ACTOR* person = put_person(45, 25);  // hailing needs sight, not reach
  EXPECT_EQ(hail_answers(this, person, GetParam().attitude, hero), GetParam().answers);
}

// The attitudes sit on both sides of the three borders: 61 and 60, 16 and 15, -15 and -16. A kind
// reply needs at least 16 and is the sole answer from 61; from -16 down, the person engages or
// shows dislike.
INSTANTIATE_TEST_SUITE_P(
    PersonPanel, Hail,
    ::testing::Values(
        HailCase{"Friendly61", 61, {"TARGET KINDLY REPLIES"}},
        HailCase{"Warm60", 60, {"TARGET KINDLY REPLIES", "TARGET ANNOYED", "TARGET IGNORES YOU"}},
        HailCase{"Warm16", 16, {"TARGET KINDLY REPLIES", "TARGET ANNOYED", "TARGET IGNORES YOU"}},
        HailCase{"Neutral15", 15, {"TARGET ANNOYED", "TARGET IGNORES YOU"}},
        HailCase{"Cool-15", -15, {"TARGET ANNOYED", "TARGET IGNORES YOU"}},
        HailCase{"Hostile-16", -16, {"YOU ARE BEING ENGAGED", "TARGET DISLIKES YOU"}}),
    [](const ::testing::TestParamInfo<HailCase>& info) {
      // GoogleTest allows just letters, digits and underscores in these names, so the minus sign
      // becomes an M: Cool-15 turns into CoolM15.
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == '-') ch = 'M';
      return n;
    });

TEST_F(PersonPanel, HailOutcomesChangeTheTarget) {
  ACTOR* person = put_person(45, 25);
  // Checks whatever answer a seed gives against its effect. At attitude 30, annoyance lowers it to
  // 15 and is counted, a kind reply makes the person attend the player, and being ignored leaves
  // the attitude alone.
  for (unsigned seed = 1; seed <= 40; seed++) {
    int annoys = hero->annoys;
    person->attitude = 30;
    person->target.set_nothing();
    clear_messages();
    srand(seed);
    frame({KEY_H});
    frame();
    if (posted("TARGET ANNOYED")) {
      EXPECT_EQ(person->attitude, 15);
      EXPECT_EQ(hero->annoys, annoys + 1);
    } else if (posted("TARGET KINDLY REPLIES")) {
      EXPECT_EQ(person->target.actor, hero);
    } else {
      EXPECT_EQ(person->attitude, 30);
    }
  }
  // From the neutral band the same annoyance ends at -10 instead of 15.
  for (unsigned seed = 1; seed <= 40; seed++) {
    person->attitude = 0;
    person->target.set_nothing();
    clear_messages();
    srand(seed);
    frame({KEY_H});
    frame();
    if (posted("TARGET ANNOYED")) {
      EXPECT_EQ(person->attitude, -10);
    }
  }
  for (unsigned seed = 1; seed <= 40; seed++) {
    person->attitude = -40;
    person->attacking = false;
    person->target.set_nothing();
    // Switched off before each hail, so music found playing afterwards was started by this
    // engagement.
    fight_music_playing = false;
    clear_messages();
    srand(seed);
    frame({KEY_H});
    frame();
    if (posted("YOU ARE BEING ENGAGED")) {
      EXPECT_TRUE(person->attacking);
      EXPECT_EQ(person->target.actor, hero);
      EXPECT_TRUE(fight_music_playing);
    }
  }
}

TEST_F(PersonPanel, AHailEndsHidingBeforeTheSightTests) {
  ACTOR* person = put_person(45, 25);
  // Stands between the player in column 40 and the person in column 45. Hiding ends first and the
  // hail is refused after that, so both messages appear and the attitude does not move.
  put_wall(zone.get(), 43, 25);
  hero->visibility = 4;
  frame({KEY_H});
  EXPECT_EQ(hero->visibility, 0);
  EXPECT_TRUE(posted("YOU STOP HIDING"));
  EXPECT_TRUE(posted("CANNOT SEE YOUR TARGET"));
  EXPECT_EQ(person->attitude, 15);
}

TEST_F(PersonPanel, ATargetThatCannotSeeThePlayerIsNotHailed) {
  ACTOR* person = put_person(45, 25);
  person->eyesight = 2;  // the narrowest sight: 5 cells away is out of it
  frame({KEY_H});
  EXPECT_TRUE(posted("TARGET CANNOT SEE YOU"));
  // Exactly one message: the player's own view of the person is clear, so that refusal must not
  // appear as well.
  EXPECT_EQ(shown_messages().size(), 1u);
}

TEST_F(PersonPanel, ChatNeedsReachAndRaisesTheRating) {
  // Two cells away, so the chat is refused and the rating stays at 0. The second person stands
  // directly beside the player, where the chat earns one point.
  ACTOR* far = put_person(42, 25);
  far->target.set_actor(hero);
  zone->faction_rating = 0;
  frame({KEY_C});
  EXPECT_TRUE(posted("YOU ARE TOO FAR AWAY"));
  EXPECT_EQ(zone->faction_rating, 0);

  ACTOR* near = put_person(40, 24);
  near->target.set_actor(hero);
  frame();
  frame({KEY_C});
  EXPECT_TRUE(posted("SMALL CONVERSATION HELD"));
  EXPECT_EQ(zone->faction_rating, 1);
  frame({KEY_C});
  EXPECT_EQ(zone->faction_rating, 1) << "once per press";
  // H while the person attends the player is neither hail nor chat.
  frame();
  clear_messages();
  // The person still attends the player, so H has no command to trigger and must not post
  // anything.
  frame({KEY_H});
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(PersonPanel, ChatWithASmarterPersonTeachesAtMostOnceAndNeverEndsThatTalk) {
  ACTOR* person = put_person(41, 25);
  person->intelligence = 30;
  hero->intelligence = 5;
  int raised = 0;
  for (unsigned seed = 1; seed <= 60; seed++) {
    // Set again for each seed, since a chat may end the talk, and then C would no longer be
    // offered.
    person->target.set_actor(hero);
    person->attitude = 70;
    clear_messages();
    // Intelligence carries over from seed to seed, so a gain is measured against the value just
    // before the chat: 5 becomes 6, and a later gain starts from 6.
    float before = hero->intelligence;
    srand(seed);
    frame({KEY_C});
    frame();
    if (posted("INTELLIGENCE INCREASED")) {
      raised++;
      EXPECT_FLOAT_EQ(hero->intelligence, before + 1);
      EXPECT_FALSE(posted("TARGET DONE TALKING"));
      EXPECT_EQ(person->target.actor, hero);
    } else {
      EXPECT_FLOAT_EQ(hero->intelligence, before);
    }
  }
  // Without at least one gain the checks in the first branch would never have run.
  EXPECT_GT(raised, 0);
}

TEST_F(PersonPanel, TheLastTalkOfATalkQuestPointsTheLocatorHome) {
  ACTOR* person = put_person(41, 25);
  // The person takes part in the quest by carrying its id. Once the talk has counted, the id
  // becomes -1, so the same person cannot count twice.
  person->quest_id = 77;
  QUEST& quest = hero->quest;
  quest.kind = quest_talk;
  quest.id = 77;
  quest.goals_left = 1;
  quest.return_zone_x = 321;
  quest.return_zone_y = 654;
  quest.return_zone_z = 50000;
  int chats = 0;
  // When a talk ends is random, so the loop chats with new seeds until the id is gone. The bound
  // of 500 keeps a broken command from looping forever; the ASSERT behind the loop then fails.
  for (unsigned seed = 1; person->quest_id == 77 && seed < 500; seed++) {
    person->target.set_actor(hero);
    clear_messages();
    srand(seed);
    frame({KEY_C});
    frame();
    chats++;
  }
  ASSERT_EQ(person->quest_id, -1);
  EXPECT_TRUE(posted("TARGET DONE TALKING"));
  EXPECT_EQ(colour_of("QUEST GOAL ACHIEVED"), C_Green);
  EXPECT_TRUE(posted("RETURN ZONE IN LOCATOR"));
  EXPECT_EQ(quest.goals_left, 0);
  EXPECT_EQ(quest.variant, 3);
  EXPECT_EQ(locator_string, "Quest Return Zone");
  // The locator must take the quest's return zone, set above to coordinates unlike those of the
  // other tests.
  EXPECT_EQ(locator_zone_x, 321);
  EXPECT_EQ(locator_zone_y, 654);
  EXPECT_EQ(locator_x, 40);
  EXPECT_EQ(locator_y, 25);
  EXPECT_EQ(person->attitude, 15);
  EXPECT_FALSE(person->target.f_exists());
  EXPECT_EQ(last_sample_call.sample, snd_succeed);
  // One point per chat, the last one included, and none extra for reaching the goal.
  EXPECT_EQ(zone->faction_rating, chats);
}

}  // namespace
