// A small fight played frame by frame through the play-field scan: the player
// and one hostile NPC on a hand-made zone, the frame counter written for each
// frame, until one of them dies.
#include <allegro.h>
#include <cstdlib>

#include "media/resources.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/item.h"
#include "model/messages.h"
#include "model/world.h"
#include "model/zone.h"
#include "shell/playfield.h"
#include "support/playfield_fixtures.h"

namespace {

class SmallFight : public PlayfieldTest {};

TEST_F(SmallFight, AHostileNpcEngagesClosesInAndDiesOfThePlayersBlows) {
  ACTOR* raider = put_actor(zone.get(), 44, 25, "RAIDER");
  raider->model = 139;
  raider->attitude = -100;  // sees the player and engages on the first beat
  raider->stamina = 5;
  raider->hp = max_health(raider);
  raider->damage = 2;
  give_item(raider, 0, false, "KNIFE");
  give_item(raider, 1, false, "RATION");
  give_item(raider, 20, true, "EFFECT");
  hero->stamina = 50;
  hero->hp = max_health(hero);
  hero->damage = 8;
  hero->strength = 10;
  zone->population = 1;
  zone->faction_rating = 0;

  srand(2871);
  unsigned int frame = 1;
  bool engaged_at = false, music = false;
  for (; frame < 3000 && raider->goal_x != goal_dead && hero->hp > 0; frame++) {
    pass(frame);
    music |= fight_music_playing;
    if (raider->attacking && !hero->attacking) {
      engaged_at = true;
      // The player answers with (A)ttack on his target.
      hero->target.set_actor(raider);
      hero->attacking = true;
    }
  }
  ASSERT_TRUE(engaged_at);
  ASSERT_EQ(raider->goal_x, goal_dead) << "after " << frame << " frames";
  EXPECT_GT(hero->hp, 0);
  EXPECT_LT(hero->hp, max_health(hero));  // it struck back
  EXPECT_TRUE(message_shown("YOU ARE BEING ENGAGED", C_Red));
  EXPECT_FALSE(message_shown("YOU HAVE BEEN KILLED", C_Red));

  // The body left the map beside the player, its belongings on the ground.
  int cx = raider->x, cy = raider->y;
  EXPECT_EQ(std::abs(cx - 40) + std::abs(cy - 25), 1);
  POSITION& cell = zone->pos[cx][cy];
  EXPECT_EQ(cell.things[slot_actor].actor, nullptr);
  ASSERT_NE(cell.things[1].item, nullptr);
  ASSERT_NE(cell.things[2].item, nullptr);
  EXPECT_EQ(cell.things[1].item->name, "KNIFE");
  EXPECT_EQ(cell.things[2].item->name, "RATION");
  EXPECT_EQ(cell.things[3].item, nullptr);  // the applied effect went with it
  EXPECT_EQ(cell.model, 139);               // the corpse under them
  EXPECT_EQ(hero->kills, 1);
  EXPECT_EQ(hero->deaths, 0);
  EXPECT_EQ(zone->population, 0);
  EXPECT_EQ(zone->faction_rating, -17);
  EXPECT_EQ(zone->buried().size(), 1u);
  EXPECT_TRUE(music);

  // The next frames: the player drops his dead target, the music calms and
  // the cell shows what lies on it.
  pass(frame);
  pass(frame + 1);
  EXPECT_FALSE(hero->attacking);
  EXPECT_FALSE(hero->target.f_exists());
  EXPECT_FALSE(fight_music_playing);
  EXPECT_EQ(past[cx][cy].glyph, model_item);
}

}  // namespace
