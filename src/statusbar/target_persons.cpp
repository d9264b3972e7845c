/*
 * Draws the Target panel of an actor and, in the same pass, reads the keys and carries out its
 * commands. Stat lines come first for any actor; then the player gets one set of commands and any
 * other actor another. What another actor offers depends on state kept in the actors themselves:
 * whether the player is attacking, whether the target is a group member, whether it is attacking,
 * and whether its own target is the player. That last link is the conversation: a friendly answer
 * to a hail sets it, chat and group requests need it, and stealing is refused while it holds.
 */
#include "statusbar/target_persons.h"

#include <allegro.h>
#include <algorithm>
#include <cstdlib>

#include "media/input.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/faction.h"
#include "model/ground_and_doors.h"
#include "model/item.h"
#include "model/level_curve.h"
#include "model/messages.h"
#include "model/perception.h"
#include "model/world.h"
#include "model/zone.h"
#include "persist/slots.h"
#include "shell/present.h"
#include "statusbar/command_rules.h"
#include "statusbar/item_panel.h"
#include "statusbar/locator_quest.h"
#include "statusbar/status.h"

namespace {

// ---- Layout ------------------------------------------------------------------

// A stat line: the own value, and the effective one it is coloured against.
struct StatLine {
  int x, y;
  // Receives one floating-point value, so it must hold exactly one such conversion.
  const char* format;
  // A pointer to member, so one table serves whichever actor is passed in.
  float ACTOR::*own;
  ActorStat stat;
};

const StatLine stat_lines[] = {
    {1530, 432, "Dam: %.0f", &ACTOR::damage, stat_damage},
    {1530, 446, "Dex: %.0f", &ACTOR::dexterity, stat_dexterity},
    {1530, 454, "Int: %.0f", &ACTOR::intelligence, stat_intelligence},
    {1530, 462, "Sta: %.0f", &ACTOR::stamina, stat_stamina},
    {1530, 470, "Str: %.0f", &ACTOR::strength, stat_strength},
    {1630, 432, "AC: %.1f", &ACTOR::ac, stat_ac},
};

// The player's elemental damages and resistances.
const StatLine elemental_lines[] = {
    {1630, 446, "FireDam: %.0f", &ACTOR::fire_damage, stat_fire_damage},
    {1630, 454, "ColdDam: %.0f", &ACTOR::cold_damage, stat_cold_damage},
    {1630, 462, "PoisDam: %.0f", &ACTOR::poison_damage, stat_poison_damage},
    {1630, 470, "ElecDam: %.0f", &ACTOR::electrical_damage, stat_electrical_damage},
    {1752, 446, "FireRes: %.0f", &ACTOR::fire_resistance, stat_fire_resistance},
    {1752, 454, "ColdRes: %.0f", &ACTOR::cold_resistance, stat_cold_resistance},
    {1752, 462, "PoisRes: %.0f", &ACTOR::poison_resistance, stat_poison_resistance},
    {1752, 470, "ElecRes: %.0f", &ACTOR::electrical_resistance, stat_electrical_resistance},
};

// The player's own commands stand in the narrow column in smallfont.
const int OWN_X = 1860;
// Text only: a new row adds no command, and the faction request takes up two rows under a single
// key.
struct OwnLabel {
  int y;
  const char* text;
};
const OwnLabel own_labels[] = {
    {420, "(F)ACTION"},  {428, "REQUEST"},      {439, "TARGET NEAREST:"}, {447, "(J)ENEMY"},
    {455, "(K)NON-ENEMY"}, {463, "(W)GROUPIE"}, {471, "(Y)ITEM"},
};

// Commands on another actor, in font2871.
const int OTHER_X = 1760;

// Each try draws one backpack slot at random, and an empty slot or a repeated one still uses it
// up. With half the slots filled, all four miss about one time in sixteen.
const int steal_tries = 4;

// ---- Shared pieces ---------------------------------------------------------------

void print_stat_line(const ACTOR* actor, const StatLine& line) {
  // Must run before the print, since it fills t0 with the value that the next line shows.
  int colour = stat_color(actor->*line.own, eff_value(actor, line.stat), &t0);
  print_text(font2871, line.x, line.y, colour, text_of(line.format, t0));
}

void stat_lines_of(const ACTOR* actor) {
  float maximum = max_health(actor);
  int colour = stat_color(own_health(actor), maximum, &t0);
  print_text(font2871, 1530, 416, colour, text_of("HP: %.0f/%.0f", actor->hp, t0));
  for (const StatLine& line : stat_lines) print_stat_line(actor, line);
}

bool targets_player(const ACTOR* actor) { return actor->target.actor == player; }

// group_request writes a zone here and disbanding writes -1, so this one field decides whether
// orders are offered.
bool is_group_member(const ACTOR* actor) { return actor->home_zone_x != -1; }

void stop_hiding() {
  add_message("YOU STOP HIDING", C_White);
  play_hide_sound();
  player->visibility = 0;
}

// Sets only the target's side; the fight music is left to the callers, and the player does not
// start attacking.
void engage(ACTOR* target) {
  target->target.set_actor(player);
  target->attacking = true;
}

// ---- The player targeted ---------------------------------------------------------

void hide_command() {
  print_label(smallfont, OWN_X, 405, player->visibility == 0 ? "(H)IDE" : "UN(H)IDE");
  if (!latch_fires(latch_hide, key[KEY_H] || double_click[0])) return;
  if (player->visibility == 0) {
    add_message("YOU BEGIN TO HIDE", C_White);
    play_hide_sound();
    // Zero means not hiding, so the value is kept at 1 or more before the fraction is cut off: 0.4
    // gives 1, 12.7 gives 12.
    player->visibility = static_cast<int>(std::max(1.0f, eff_value(player, stat_hiding)));
  } else {
    stop_hiding();
  }
}

void self_panel() {
  hide_command();
  for (const OwnLabel& label : own_labels) print_label(smallfont, OWN_X, label.y, label.text);
  if (latch_fires(latch_faction, key[KEY_F])) report_faction_rating(player->zone->faction_rating);
  print_text(font2871, 1680, 416, C_Light_Grey, text_of("Credits: %.1f", player->credits));
  for (const StatLine& line : elemental_lines) print_stat_line(player, line);
}

// ---- Another actor targeted --------------------------------------------------------

void orders(ACTOR* member) {
  // Any attitude other than following this slot counts as standing ground, so F then orders the
  // member to follow.
  bool following = member->attitude == attitude_group_follow(Playing_Slot);
  print_text(font2871, OTHER_X, 426, C_White, "Orders:");
  print_label(font2871, OTHER_X, 436, following ? "(F)Stand Ground" : "(F)ollow");
  print_label(font2871, OTHER_X, 446, "(D)isband");
  if (latch_fires(latch_follow, key[KEY_F])) {
    if (following) {
      member->attitude = attitude_group_stand(Playing_Slot);
      add_message("TARGET STANDING GROUND", C_White);
    } else {
      member->attitude = attitude_group_follow(Playing_Slot);
      add_message("TARGET FOLLOWING YOU", C_White);
    }
  }
  // Every frame D is down; harmless once done.
  if (key[KEY_D]) {
    member->home_zone_x = member->home_zone_y = member->home_zone_z = -1;
    member->target.set_nothing();
    member->attitude = attitude_neutral;
    member->attacking = false;
    add_message("TARGET DISBANDED", C_Red);
  }
}

// Called only while the target attends the player. Either answer ends that attention, so a target
// that declines must be won over by a hail again before the next request.
void group_request(ACTOR* target) {
  if (!latch_fires(latch_group, key[KEY_R])) return;
  if (!check_reach(target->x, target->y)) return;
  if ((rand() & 1) == 0) {
    add_message("TARGET ADDED TO GROUP", C_Green);
    target->target.set_nothing();
    target->home_zone_x = player->zone->zone_x;
    target->home_zone_y = player->zone->zone_y;
    target->home_zone_z = player->zone->zone_z;
    target->attitude = attitude_group_follow(Playing_Slot);
    play_succeed_sound();
    player->grouped += 1;
  } else {
    add_message("TARGET DECLINES REQUEST", C_White);
    target->attitude = attitude_neutral;
    target->target.set_nothing();
    play_fail_sound();
  }
}

void steal(ACTOR* target) {
  if (!latch_fires(latch_steal, key[KEY_G])) return;
  if (!check_reach(target->x, target->y)) return;
  if (targets_player(target)) {
    add_message("TARGET HAS YOU TARGETED", C_White);
    return;
  }
  // Found before anything is paid or rolled, so a full backpack costs neither rating nor a failed
  // attempt.
  int free_slot = first_free_backpack_slot(player);
  if (free_slot < 0) {
    add_message("YOUR INVENTORY IS FULL", C_White);
    return;
  }
  ZONE* zone = player->zone;
  // Paid by every attempt that gets this far. A success or an empty grab costs 1 in all, a failed
  // roll 1 + 6 = 7.
  zone->faction_rating -= 1;
  if (!skill_passes(player, skill_stealing, target->level)) {
    add_message("YOU ARE BEING ENGAGED", C_Red);
    set_fight_music(true);
    // The minimum only ever lowers the attitude; a target already more hostile stays so.
    target->attitude = std::min(target->attitude, attitude_engaged);
    zone->faction_rating -= 6;
    engage(target);
    skill_gain(player, skill_stealing);
    player->failed_steals += 1;
    return;
  }
  for (int t = 0; t < steal_tries; t++) {
    int k = rand() % inv_backpack_count;
    ITEM* item = target->inventory[k];
    if (!item) continue;
    take_off(target, item);
    player->inventory[free_slot] = item;
    // The item now belongs to the player's backpack; clearing the old slot keeps it from being
    // held by two actors.
    target->inventory[k] = nullptr;
    add_message("SUCCESSFUL ITEM STEAL", C_Green);
    play_succeed_sound();
    player->steals += 1;
    return;
  }
  add_message("DID NOT GRAB ANYTHING", C_White);
}

void chat(ACTOR* target) {
  if (!check_reach(target->x, target->y)) return;
  add_message("SMALL CONVERSATION HELD", C_Green);
  // Compares the target's effective intelligence with the player's own value, without effects. The
  // second draw below happens only when this test fails, so against a cleverer target a chat ends
  // with chance 4/5 x 1/7, about 11 percent, otherwise 1/7.
  if (rand() % 5 == 0 && eff_value(target, stat_intelligence) > player->intelligence) {
    add_message("INTELLIGENCE INCREASED", C_Green);
    player->intelligence += 1;
  } else if (rand() % 7 == 0) {
    add_message("TARGET DONE TALKING", C_White);
    target->attitude = attitude_neutral;
    target->target.set_nothing();
    QUEST& quest = player->quest;
    // A talk quest advances only when the target ends the conversation, not with every chat.
    // Clearing the id keeps the same target from counting twice.
    if (quest.kind == quest_talk && target->quest_id == quest.id) {
      target->quest_id = quest_id_none;
      reach_quest_goal(quest);
      play_succeed_sound();
    }
  }
  player->zone->faction_rating += 1;
}

void annoy() {
  add_message("TARGET ANNOYED", C_Red);
  player->annoys += 1;
}

// Makes the target attend the player, which is what opens chat and group requests.
void kind_reply(ACTOR* target) {
  target->target.set_actor(player);
  add_message("TARGET KINDLY REPLIES", C_Green);
}

// The answer to a hail by the target's attitude towards the player.
void hail(ACTOR* target) {
  int a = target->attitude;
  if (a >= 61) {
    kind_reply(target);
  } else if (a >= 16) {
    // Each test draws afresh: 1/4 reply kindly, 3/4 x 1/4 = 3/16 are annoyed, and the remaining
    // 9/16 ignore the hail.
    if ((rand() & 3) == 0) {
      kind_reply(target);
    } else if ((rand() & 3) == 0) {
      target->attitude = attitude_neutral;
      annoy();
    } else {
      add_message("TARGET IGNORES YOU", C_White);
    }
  } else if (a >= -15) {
    if ((rand() & 3) == 0) {
      // Repeated hails can push a target into the hostile band: from -10 it drops to -20, and the
      // next hail may start a fight.
      target->attitude -= 10;
      annoy();
    } else {
      add_message("TARGET IGNORES YOU", C_White);
    }
  } else if ((rand() & 3) == 0) {
    add_message("YOU ARE BEING ENGAGED", C_Red);
    engage(target);
    set_fight_music(true);
  } else {
    add_message("TARGET DISLIKES YOU", C_Red);
  }
}

// Hail (H or a double click) while the target does not attend the player;
// chat (C) while it does. One latch for both.
void hail_or_chat(ACTOR* target) {
  // Read once, so hailing and chatting can never both be true and the choice at the end needs to
  // test only one.
  bool attends = targets_player(target);
  bool hailing = (key[KEY_H] || double_click[0]) && !attends;
  bool chatting = key[KEY_C] && attends;
  if (!latch_fires(latch_hail, hailing || chatting)) return;
  // Comes before the sight checks, so hiding ends even when the hail or chat is then refused.
  if (player->visibility > 0) stop_hiding();
  if (player->see_thing(&player->target) == sight_none) {
    add_message("CANNOT SEE YOUR TARGET", C_White);
    return;
  }
  if (target->see_actor(player) == sight_none) {
    add_message("TARGET CANNOT SEE YOU", C_White);
    return;
  }
  if (chatting) chat(target);
  else hail(target);
}

void other_panel(ACTOR* target) {
  if (player->attacking) {
    print_label(font2871, OTHER_X, 426, "St(O)p Attacking");
    if (key[KEY_O]) player->attacking = false;
  } else if (is_group_member(target)) {
    orders(target);
  } else {
    print_label(font2871, OTHER_X, 426, "(A)ttack");
    // A double click attacks only a target that is already attacking; on a peaceful one it is left
    // to hail_or_chat.
    if (key[KEY_A] || (double_click[0] && target->attacking)) player->attacking = true;
    if (!target->attacking) {
      if (targets_player(target)) {
        print_label(font2871, OTHER_X, 436, "(C)hat");
        print_label(font2871, OTHER_X, 456, "G(R)oup");
      } else {
        print_label(font2871, OTHER_X, 436, "(H)ail");
      }
      print_label(font2871, OTHER_X, 446, "(G)Steal");
      // Asked again rather than remembered from the labels; steal and hail_or_chat also test it
      // for themselves, because a group request may just have cleared the target's attention.
      if (targets_player(target)) group_request(target);
      steal(target);
      hail_or_chat(target);
    }
  }
  if (target->attacking) print_text(font2871, OTHER_X, 416, C_Red, "Engaged!");
}

}  // namespace

void person_panel(ACTOR* target) {
  stat_lines_of(target);
  if (target == player) self_panel();
  else other_panel(target);
}
