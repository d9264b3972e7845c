// Scripted visits on a hand-made town: a shop visit from the street to the
// bot and back (browse, buy with too few and with enough credits, sell back,
// reload an ETU), and a quest of every shape the generator makes, from the
// request at the quest bot through the quest zone to its completion.
#include <allegro.h>
#include <memory>
#include <string>

#include "media/input.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/level_curve.h"
#include "model/messages.h"
#include "model/world.h"
#include "shell/present.h"
#include "statusbar/command_rules.h"
#include "statusbar/locator_quest.h"
#include "statusbar/status.h"
#include "support/file_fields.h"
#include "support/status_fixtures.h"
#include "worldgen/zone_switch.h"

namespace {

// The town: a shop west to east from x 44 to 50 and y 22 to 28, entered by an
// open door at (44, 25); its equipment bot at (48, 25) keeps its wares on the
// wall cell behind it, and a quest bot stands in the street at (40, 23).
const int SHOP_DOOR_X = 44, BOT_X = 48, BOT_Y = 25, STOCK_X = 50;
const int QUEST_BOT_X = 40, QUEST_BOT_Y = 23;

class TownVisit : public StatusBarTest {
 protected:
  void SetUp() override {
    StatusBarTest::SetUp();
    zone->zone_type = zone_town;
    zone->faction_rating = 30;  // welcome: the bots pay 0.55 of the worth
    for (int x = 44; x <= 50; x++) {
      put_wall(zone.get(), x, 22);
      put_wall(zone.get(), x, 28);
    }
    for (int y = 23; y <= 27; y++) {
      put_wall(zone.get(), 44, y);
      put_wall(zone.get(), 50, y);
    }
    put_door(zone.get(), SHOP_DOOR_X, 25, land_open_door);
    POSITION& bot = zone->pos[BOT_X][BOT_Y];
    bot.land = land_solid;
    bot.name = "Equipment Bot";
    bot.function = function_equipment_bot;
    bot.stock = &zone->pos[STOCK_X][BOT_Y];
    POSITION& quest_bot = zone->pos[QUEST_BOT_X][QUEST_BOT_Y];
    quest_bot.land = land_solid;
    quest_bot.name = "Quest Bot";
    quest_bot.function = function_quest_bot;
    quest_bot.level = 1;
  }

  POSITION& shop_bot() { return zone->pos[BOT_X][BOT_Y]; }
  POSITION& quest_bot() { return zone->pos[QUEST_BOT_X][QUEST_BOT_Y]; }

  // Steps the player through the street; every step must succeed.
  void walk(int dx, int dy, int steps) {
    for (int i = 0; i < steps; i++) ASSERT_TRUE(hero->move(dx, dy));
  }

  // The player clicks a cell: it becomes his target and trading ends.
  void click_cell(POSITION& cell) {
    hero->target.set_position(&cell);
    player_trading = false;
    stack_object = 1;
  }

  // Puts the player onto (x, y) of `to` (the zone switch's part, done by hand
  // between hand-made zones).
  void enter(ZONE* to, int x, int y) {
    hero->zone->pos[hero->x][hero->y].things[slot_actor].set_nothing();
    hero->target.set_nothing();
    hero->zone = to;
    hero->x = x;
    hero->y = y;
    to->pos[x][y].things[slot_actor].set_actor(hero);
  }

  // The player onto an open neighbour of (x, y) in his zone.
  void stand_next_to(int x, int y) {
    const int d[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& s : d) {
      POSITION& c = hero->zone->pos[x + s[0]][y + s[1]];
      if (c.land < 0 || c.things[slot_actor].actor) continue;
      enter(hero->zone, x + s[0], y + s[1]);
      return;
    }
    FAIL() << "no open neighbour";
  }

  int backpack_slot_of(const ITEM* item) const {
    for (int s = 0; s < 18; s++)
      if (hero->inventory[s] == item) return s;
    return -1;
  }

  // The player's record is written and read back unchanged, and the Quest
  // panel draws.
  void expect_player_record_sound() {
    const std::string bytes = written_bytes([&](PACKFILE* f) { hero->save_actor(f); });
    ASSERT_TRUE(read_from(bytes, [&](PACKFILE* f) {
      return hero->load_actor(f, nullptr, nullptr, nullptr);
    }));
    EXPECT_EQ(written_bytes([&](PACKFILE* f) { hero->save_actor(f); }), bytes);
    int mode = display_mode;
    display_mode = mode_quest;
    frame();
    display_mode = mode;
  }
};

// ---- The shop ---------------------------------------------------------------------

TEST_F(TownVisit, AShopVisitFromBrowsingToReloading) {
  // The wares: armour worth 40 + 5 for its health bonus, and a healing ETU.
  ITEM* armour = put_ground_item(zone.get(), STOCK_X, BOT_Y, "MAJOR HEALTH BODY ARMOR");
  armour->slot_letter = slot_body;
  armour->value = 40;
  armour->hp = 5;
  ITEM* etu = put_ground_item(zone.get(), STOCK_X, BOT_Y, "HEALING E.T.U.");
  etu->plain = true;
  etu->slot_letter = slot_device;
  etu->is_etu = 1;
  etu->value = 2;
  etu->charges = etu->max_charges = 5;
  etu->effect_duration = 50;
  etu->effect = new ITEM;
  etu->effect->name = "HEALING EFFECT";
  etu->effect->slot_letter = slot_effect;
  etu->effect->value = 3;
  etu->effect->hp_recovery = 0.5f;
  // 3 + 50 x 0.5 for the effect, + 0.135 x (50 - 10), with the ETU's 2:
  // 35.4; for sale x 5 charges x 0.135, for one reload x 0.135.
  ASSERT_FLOAT_EQ(value_item(armour, false), 45.0f);
  ASSERT_NEAR(value_item(etu, false), 23.895f, 1e-3f);
  ASSERT_NEAR(value_item(etu, true), 4.779f, 1e-3f);

  // From the street through the door to the bot.
  walk(1, 0, 7);
  ASSERT_EQ(hero->x, BOT_X - 1);
  click_cell(shop_bot());
  hero->credits = 20;
  frame();
  EXPECT_TRUE(shows(1530, 406, font2871, 0xffff, "Designation: Equipment Bot"));
  EXPECT_TRUE(shows(1530, 446, font2871, C_Dark_Green, "(B)rowse"));

  // Browse: the first ware, its price and the player's credits.
  frame({KEY_B});
  ASSERT_TRUE(player_trading);
  ASSERT_EQ(hero->target.item, armour);
  wipe_status_area();
  frame();
  EXPECT_TRUE(shows(1530, 406, font2871, 0xffff, "Designation: MAJOR HEALTH BODY ARMOR"));
  EXPECT_TRUE(shows(1530, 446, font2871, C_Dark_Green, "P(U)rchase"));
  EXPECT_TRUE(shows(1530, 433, font2871, 0xffff, "Value: 45.0"));
  EXPECT_TRUE(shows(1680, 433, font2871, C_Light_Grey, "Credits: 20.0"));
  EXPECT_TRUE(shows(1530, 415, font2871, 0xffff, "Item Stack #1"));

  // To the ETU and back.
  frame({KEY_N});
  EXPECT_EQ(hero->target.item, etu);
  wipe_status_area();
  frame();
  EXPECT_TRUE(shows(1530, 433, font2871, 0xffff, "Value: 23.9"));
  EXPECT_TRUE(shows(1660, 415, font2871, 0xffff, "Quantity: 5"));
  frame({KEY_P});
  EXPECT_EQ(hero->target.item, armour);

  // Too few credits: nothing changes hands.
  frame({KEY_U});
  EXPECT_EQ(colour_of("NOT ENOUGH CREDITS"), 0xffff);
  EXPECT_FLOAT_EQ(hero->credits, 20.0f);
  EXPECT_EQ(shop_bot().stock->things[1].item, armour);
  EXPECT_EQ(backpack_slot_of(armour), -1);

  // Enough credits: the armour, then the ETU, which empties the stock.
  hero->credits = 100;
  frame();
  frame({KEY_U});
  EXPECT_EQ(backpack_slot_of(armour), 0);
  EXPECT_FLOAT_EQ(hero->credits, 55.0f);
  EXPECT_FLOAT_EQ(hero->credits_spent, 45.0f);
  EXPECT_TRUE(posted("YOU PURCHASED THE ITEM"));
  EXPECT_EQ(hero->target.item, etu) << "the next ware slides into view";
  EXPECT_TRUE(player_trading);
  wipe_status_area();
  frame();
  EXPECT_TRUE(shows(1680, 433, font2871, C_Light_Grey, "Credits: 55.0"));
  frame({KEY_U});
  EXPECT_EQ(backpack_slot_of(etu), 1);
  EXPECT_NEAR(hero->credits, 31.105f, 1e-3f);
  EXPECT_FALSE(player_trading) << "the last ware ends trading";
  EXPECT_FALSE(hero->target.f_exists());

  // Sell the armour back: 45 x 0.55.
  frame({KEY_I});
  click_cell(shop_bot());
  selected_object = 0;
  wipe_status_area();
  frame();
  EXPECT_TRUE(shows(1860, 456, smallfont, C_Dark_Green, "(F)SELL FOR:"));
  EXPECT_TRUE(shows(1860, 464, smallfont, C_Dark_Green, "24.8"));
  frame({KEY_F});
  EXPECT_EQ(hero->inventory[0], nullptr);
  EXPECT_NEAR(hero->credits, 55.855f, 1e-3f);
  EXPECT_FLOAT_EQ(hero->credits_earned, 24.75f);
  EXPECT_TRUE(posted("YOU HAVE SOLD THAT ITEM"));

  // Reload the ETU for its recharge price.
  selected_object = 1;
  wipe_status_area();
  frame();
  EXPECT_TRUE(shows(1860, 438, smallfont, C_Dark_Green, "REL(O)AD FOR"));
  EXPECT_TRUE(shows(1860, 446, smallfont, C_Dark_Green, "4.8"));
  frame({KEY_O});
  EXPECT_FLOAT_EQ(etu->charges, 6.0f);
  EXPECT_NEAR(hero->credits, 51.076f, 1e-3f);
  EXPECT_EQ(colour_of("ETU CHARGE RELOADED"), C_Green);
  EXPECT_EQ(hero->etus_recharged, 1);
  EXPECT_EQ(last_sample_call.sample, snd_pickup);
  EXPECT_EQ(last_sample_call.frequency, 1000);

  // What was sold left the game: the bot has nothing more for sale.
  // (The browse latch is cleared once the bot's panel runs with B up.)
  frame({KEY_T});
  click_cell(shop_bot());
  frame();
  frame({KEY_B});
  EXPECT_TRUE(posted("NO ITEMS FOR SALE"));
  expect_player_record_sound();
}

// ---- Quests -----------------------------------------------------------------------

// The shapes of quest the generator makes.
enum Shape { lost_item, stolen_item, structure, kill_person, return_item, talk_person };

struct QuestCase {
  const char* name;
  Shape shape;
};

bool has_shape(const QUEST& q, Shape shape) {
  // A kill limit would fail a quest whose carrier must die for the item.
  if (q.kill_limit != -1) return false;
  switch (shape) {
    case lost_item: return q.kind == quest_destroy && q.target.item && q.target_name.empty();
    case stolen_item: return q.kind == quest_destroy && q.target.item && !q.target_name.empty();
    case structure: return q.kind == quest_destroy && q.target.position;
    case kill_person: return q.kind == quest_destroy && !q.target.f_exists();
    case return_item: return q.kind == quest_return;
    case talk_person: return q.kind == quest_talk;
  }
  return false;
}

class QuestVisit : public TownVisit, public ::testing::WithParamInterface<QuestCase> {
 protected:
  // Requests at the quest bot until the generator makes the case's shape.
  void request_quest_of_shape(Shape shape) {
    for (unsigned seed = 1; seed < 5000; seed++) {
      quest_limit = false;
      hero->quest.kind = quest_none;
      hero->quests = 0;
      clear_messages();
      srand(seed);
      frame({KEY_R});
      frame();
      ASSERT_TRUE(posted("QUEST RECEIVED"));
      if (has_shape(hero->quest, shape)) return;
    }
    FAIL() << "no seed gave the shape";
  }

  ACTOR* person_named(ZONE* z, const std::string& name) {
    for (auto& column : z->pos)
      for (POSITION& c : column)
        if (ACTOR* a = c.things[slot_actor].actor)
          if (a->name == name) return a;
    return nullptr;
  }

  // Takes the item lying in ground slot 1 of (x, y) with G.
  ITEM* get_item_at(int x, int y) {
    ITEM* item = hero->zone->pos[x][y].things[first_ground_slot].item;
    EXPECT_NE(item, nullptr);
    if (!item) return nullptr;
    hero->target.set_item(item);
    stack_object = 1;
    frame({KEY_G});
    EXPECT_TRUE(posted("YOU PICKED UP THE ITEM"));
    return item;
  }

  void destroy_in_backpack(ITEM* item) {
    frame({KEY_I});
    selected_object = backpack_slot_of(item);
    ASSERT_GE(selected_object, 0);
    frame({KEY_R});
    EXPECT_TRUE(posted("OBJECT DESTROYED"));
    frame({KEY_T});
  }
};

TEST_P(QuestVisit, FromRequestToCompletion) {
  const Shape shape = GetParam().shape;
  click_cell(quest_bot());
  hero->y = 24;  // below the bot: in reach
  zone->pos[40][25].things[slot_actor].set_nothing();
  zone->pos[40][24].things[slot_actor].set_actor(hero);
  request_quest_of_shape(shape);
  QUEST& q = hero->quest;
  const int id = q.id;
  ITEM* reward = q.reward;
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(locator_string, "Quest Zone");
  frame();
  EXPECT_TRUE(shows(1530, 446, font2871, C_Dark_Green, "(C)omplete Quest"));
  frame({KEY_C});
  EXPECT_TRUE(posted("UNFINISHED QUEST"));

  // The quest zone, with the quest's target put into it.
  std::unique_ptr<ZONE> quest_zone = make_open_zone(q.zone_x, q.zone_y, q.zone_z);
  ZONE* town = zone.get();
  enter(quest_zone.get(), 40, 25);
  place_quest_target(quest_zone.get(), hero, q.zone_x, q.zone_y, q.zone_z);
  ASSERT_TRUE(q.placed);
  clear_messages();

  ITEM* carried = nullptr;  // the quest item's copy, taken for a return quest
  switch (shape) {
    case structure: {
      POSITION* cell = nullptr;
      for (auto& column : quest_zone->pos)
        for (POSITION& c : column)
          if (c.function == id) cell = &c;
      ASSERT_NE(cell, nullptr);
      stand_next_to(cell->x, cell->y);
      hero->target.set_position(cell);
      hero->strength = 1000;
      frame();  // the latch that C set at the quest bot is cleared with M up
      frame({KEY_M});
      EXPECT_TRUE(posted("SUCCESSFUL ATTEMPT"));
      break;
    }
    case lost_item: {
      POSITION* cell = nullptr;
      for (auto& column : quest_zone->pos)
        for (POSITION& c : column)
          if (c.things[1].item && c.things[1].item->quest_id == id) cell = &c;
      ASSERT_NE(cell, nullptr);
      stand_next_to(cell->x, cell->y);
      ITEM* copy = get_item_at(cell->x, cell->y);
      destroy_in_backpack(copy);
      break;
    }
    case stolen_item:
    case return_item:
    case kill_person: {
      ACTOR* person = person_named(quest_zone.get(), q.target_name);
      ASSERT_NE(person, nullptr);
      int px = person->x, py = person->y;
      stand_next_to(px, py);
      person->kill();
      if (shape == kill_person) break;
      // The carrier's belongings fell where he stood; the quest item among them.
      POSITION& ground = quest_zone->pos[px][py];
      for (int k = 1; k < things_per_cell && !carried; k++)
        if (ground.things[k].item && ground.things[k].item->quest_id == id) {
          stack_object = k;
          hero->target.set_item(ground.things[k].item);
          carried = ground.things[k].item;
          frame({KEY_G});
        }
      ASSERT_NE(carried, nullptr);
      ASSERT_GE(backpack_slot_of(carried), 0);
      if (shape == stolen_item) destroy_in_backpack(carried);
      break;
    }
    case talk_person: {
      ACTOR* person = person_named(quest_zone.get(), q.target_name);
      ASSERT_NE(person, nullptr);
      stand_next_to(person->x, person->y);
      hero->target.set_actor(person);
      for (unsigned seed = 1; q.goals_left > 0 && seed < 500; seed++) {
        person->target.set_actor(hero);
        srand(seed);
        frame({KEY_C});
        frame();
      }
      break;
    }
  }
  if (shape == return_item) {
    EXPECT_EQ(q.goals_left, 1) << "the item is only taken yet";
  } else {
    EXPECT_EQ(q.goals_left, 0);
    EXPECT_EQ(q.variant, variant_goal_achieved);
    EXPECT_EQ(locator_string, "Quest Return Zone");
  }
  // The quest's own objects are untouched by what befell their copies.
  if (shape == lost_item || shape == stolen_item || shape == return_item) {
    ASSERT_NE(q.target.item, nullptr);
    EXPECT_EQ(q.target.item->quest_id, id);
  }

  // Back to the town's quest bot.
  enter(town, QUEST_BOT_X, QUEST_BOT_Y + 1);
  quest_zone.reset();
  if (shape == return_item) {
    frame({KEY_I});
    click_cell(quest_bot());
    selected_object = backpack_slot_of(carried);
    ASSERT_GE(selected_object, 0);
    frame();
    EXPECT_TRUE(shows(1860, 456, smallfont, C_Dark_Green, "RET(U)RN"));
    frame({KEY_U});
    EXPECT_EQ(q.goals_left, 0);
    EXPECT_EQ(backpack_slot_of(carried), -1);
    frame({KEY_T});
  }
  click_cell(quest_bot());
  frame();
  clear_messages();
  frame({KEY_C});
  EXPECT_EQ(colour_of("QUEST COMPLETED"), C_Green);
  EXPECT_EQ(q.kind, quest_none);
  EXPECT_EQ(q.id, -1);
  EXPECT_EQ(q.reward, nullptr);
  EXPECT_GE(backpack_slot_of(reward), 0) << "the reward is the player's";
  EXPECT_EQ(town->faction_rating, 50);
  EXPECT_EQ(hero->quests, 1);
  frame();
  EXPECT_TRUE(shows(1530, 446, font2871, C_Dark_Green, "(R)equest"));
  expect_player_record_sound();
}

INSTANTIATE_TEST_SUITE_P(TownVisit, QuestVisit,
                         ::testing::Values(QuestCase{"DestroyALostItem", lost_item},
                                           QuestCase{"DestroyAStolenItem", stolen_item},
                                           QuestCase{"DestroyAStructure", structure},
                                           QuestCase{"KillAPerson", kill_person},
                                           QuestCase{"ReturnAnItem", return_item},
                                           QuestCase{"TalkToAPerson", talk_person}),
                         [](const ::testing::TestParamInfo<QuestCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
