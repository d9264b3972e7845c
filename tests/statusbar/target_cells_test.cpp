// The Target panel for cells and ground items: quest bots (request, complete),
// merchant bots (browse), breaking and mining, and the ground stack with its
// properties.
#include <allegro.h>
#include <cmath>
#include <cstdlib>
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
#include "statusbar/target_cells.h"
#include "support/file_fields.h"
#include "support/status_fixtures.h"

namespace {

// An arbitrary glyph number for target_rock; the rubble test checks that the broken cell still
// shows it.
const int ROCK_GLYPH = 132;

// Builds the cell a test targets and the state around it; a test then runs frames with keys held
// or a double click, and reads the drawn text, the posted messages and the changed cell. The
// target_ helpers point hero->target at their cell, so the last one called decides which panel is
// drawn. The player stands at (40, 25): (41, 25) and (39, 25) are in reach, the diagonal (41, 26)
// is not. Latched commands count once per press, so an empty frame() goes between two presses of
// the same key.
class CellPanel : public StatusBarTest {
 protected:
  // A bot cell of this function, targeted.
  POSITION& target_bot(int x, int y, int function) {
    POSITION& cell = zone->pos[x][y];
    cell.function = function;
    cell.name = "BOT";
    cell.land = land_solid;
    hero->target.set_position(&cell);
    return cell;
  }

  // A merchant bot whose wares lie on the stock cell (x, y + 1).
  POSITION& target_merchant(int x, int y, int function = function_wielding_bot) {
    POSITION& bot = target_bot(x, y, function);
    // The bot gets a bare pointer to a cell of the same zone, so row y + 1 must exist. The stock
    // is empty until a test puts items there.
    bot.stock = &zone->pos[x][y + 1];
    return bot;
  }

  // A solid breakable (1) or minable (2) cell, targeted.
  POSITION& target_rock(int x, int y, int destroy_type, int level = 1) {
    POSITION& cell = zone->pos[x][y];
    cell.land = land_solid;
    cell.name = destroy_type == destroy_breakable ? "Tree" : "Rock";
    cell.model = ROCK_GLYPH;
    cell.color = colour565(20, 40, 20);
    // Colour, walk cost and fire damage start away from the values of rubble, so a test can see a
    // break change them.
    cell.walk_cost = 1e14f;
    cell.sight_factor = 0.0f;
    cell.fire_damage = 3.0f;
    cell.level = level;
    cell.destroy_type = destroy_type;
    hero->target.set_position(&cell);
    return cell;
  }

  // The player's quest, returning to the zone he stands in.
  void give_quest(int kind, int id, int goals) {
    QUEST& q = hero->quest;
    q.kind = kind;
    q.id = id;
    q.goals_left = goals;
    // Taken from the current zone, so a quest bot standing here accepts the quest back; a test
    // that needs another return zone overwrites a coordinate afterwards.
    q.return_zone_x = zone->zone_x;
    q.return_zone_y = zone->zone_y;
    q.return_zone_z = zone->zone_z;
    // The quest owns this item. The old pointer is overwritten without being freed, so a test that
    // gives a second quest deletes the first reward beforehand.
    q.reward = new ITEM;
    q.reward->name = "PRIZE";
  }

  // Strength (or mining) so high that its check always passes.
  void certain_strength() { hero->strength = 1000.0f; }

  // Dark green marks a command that can be used. A dark grey line at the same place, such as the
  // one for an incorrect quest bot, does not match.
  bool label_at(int y, const std::string& text) const {
    return shows(1530, y, font2871, C_Dark_Green, text);
  }

  // Counting starts at first_ground_slot, because things[0] is where a person stands and not part
  // of the item stack.
  int items_on(const POSITION& cell) const {
    int n = 0;
    for (int k = first_ground_slot; k < things_per_cell; k++) n += cell.things[k].item != nullptr;
    return n;
  }
};

// ---- Dispatch ------------------------------------------------------------------

struct LabelCase {
  const char* name;
  int function;
  // Set independently of function, so a case can give a cell both and show which one wins.
  int destroy_type;
  const char* label;  // at (1530, 446); null when the cell offers nothing
};

class CellLabels : public CellPanel, public ::testing::WithParamInterface<LabelCase> {};

// The name line at y 406 is expected for the cells without a command too. For those, the strip
// from y 440 down to 470 must stay empty, which also catches a label drawn somewhat lower than
// 446.
TEST_P(CellLabels, ShowTheCommandOfTheCell) {
  const LabelCase& c = GetParam();
  POSITION& cell = zone->pos[41][25];
  cell.function = c.function;
  cell.destroy_type = c.destroy_type;
  cell.name = "THING";
  hero->target.set_position(&cell);
  frame();
  EXPECT_TRUE(shows(1530, 406, font2871, 0xffff, "Designation: THING"));
  if (c.label) EXPECT_TRUE(label_at(446, c.label));
  else EXPECT_TRUE(blank(1530, 440, 300, 30)) << "only the head";
}

// Two cases carry both a function and a destroy type: the quest bot and the workshop bot must
// offer (R)equest and (B)rowse, so the function is looked at before the rock. The terminal has a
// function but no command, and type 3 shows that the mine label is not tied to the exact value
// destroy_minable.
INSTANTIATE_TEST_SUITE_P(
    CellPanel, CellLabels,
    ::testing::Values(LabelCase{"QuestBot", function_quest_bot, destroy_minable, "(R)equest"},
                      LabelCase{"WieldingBot", function_wielding_bot, 0, "(B)rowse"},
                      LabelCase{"ApparelBot", function_apparel_bot, 0, "(B)rowse"},
                      LabelCase{"EquipmentBot", function_equipment_bot, 0, "(B)rowse"},
                      LabelCase{"HospitalBot", function_hospital_bot, 0, "(B)rowse"},
                      LabelCase{"WorkshopBotBeforeItsRock", function_workshop_bot, destroy_minable,
                                "(B)rowse"},
                      LabelCase{"Tree", 0, destroy_breakable, "(M)Destroy"},
                      LabelCase{"Rock", 0, destroy_minable, "(M)ine"},
                      LabelCase{"AnyHigherDestroyTypeIsMined", 0, 3, "(M)ine"},
                      LabelCase{"Terminal", function_terminal, 0, nullptr},
                      LabelCase{"PlainGround", 0, 0, nullptr}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

// ---- Bot refusals, in their order -------------------------------------------------

struct RefusalCase {
  const char* name;
  int function;
  int key;
  bool with_quest;  // a finished quest to complete
};

class BotRefusals : public CellPanel, public ::testing::WithParamInterface<RefusalCase> {
 protected:
  // Takes away other grounds for a refusal: a merchant gets a ware, so an empty stock cannot
  // answer, and the quest to complete has no goals left. What remains is the standing or the
  // distance that the test sets.
  void set_up_bot(int x, int y) {
    const RefusalCase& c = GetParam();
    POSITION& bot = c.function == function_quest_bot ? target_bot(x, y, c.function)
                                                     : target_merchant(x, y, c.function);
    if (bot.stock) put_ground_item(zone.get(), bot.stock->x, bot.stock->y, "WARE");
    if (c.with_quest) give_quest(quest_talk, 55, 0);
  }
  // A refused command has no side effects: no trade starts, the cell stays targeted, the quest is
  // as it was, and the request allowed per visit is not used up.
  void expect_nothing_done() {
    EXPECT_FALSE(player_trading);
    EXPECT_TRUE(hero->target.position != nullptr);
    EXPECT_EQ(hero->quest.kind, GetParam().with_quest ? quest_talk : quest_none);
    EXPECT_FALSE(quest_limit);
  }
};

// The bot at (45, 25) is out of reach as well, so both refusals apply, and the exact list of one
// message shows that the standing is tested first. Rating -15 is the highest that is blacklisted;
// the next test uses -14.
TEST_P(BotRefusals, TheBlacklistComesBeforeTheReach) {
  set_up_bot(45, 25);
  zone->faction_rating = -15;
  frame({GetParam().key});
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"YOU ARE BLACKLISTED"});
  EXPECT_EQ(colour_of("YOU ARE BLACKLISTED"), C_Red);
  expect_nothing_done();
}

// One point above the blacklist, the refusal has to come from the distance. Reach does not cover
// diagonals: (41, 26) is one column and one row from the player and already too far.
TEST_P(BotRefusals, AtMinusFourteenADiagonalBotIsTooFarAway) {
  set_up_bot(41, 26);
  zone->faction_rating = -14;
  frame({GetParam().key});
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"YOU ARE TOO FAR AWAY"});
  EXPECT_EQ(colour_of("YOU ARE TOO FAR AWAY"), 0xffff);
  expect_nothing_done();
}

// Complete needs a quest in hand, because without one the quest bot offers a request instead.
// Browse uses an equipment bot with a ware in stock.
INSTANTIATE_TEST_SUITE_P(
    CellPanel, BotRefusals,
    ::testing::Values(RefusalCase{"Request", function_quest_bot, KEY_R, false},
                      RefusalCase{"Complete", function_quest_bot, KEY_C, true},
                      RefusalCase{"Browse", function_equipment_bot, KEY_B, false}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// ---- Quest bots -------------------------------------------------------------------

TEST_F(CellPanel, ARequestRollsAQuestFromTheBotAndPointsTheLocatorAtIt) {
  POSITION& bot = target_bot(41, 25, function_quest_bot);
  bot.level = 3;
  // Known coordinates give the window checked below: with at most 2 zones of difference per axis
  // the quest lies in x 198 to 202 and y 298 to 302, but must not be in the bot's own zone (200,
  // 300).
  zone->zone_x = 200;
  zone->zone_y = 300;
  // Fixes the roll, so a failure can be repeated. The kind is checked as a range from
  // quest_destroy to quest_talk, not as the one this seed happens to give.
  srand(11);
  frame({KEY_R});
  const QUEST& q = hero->quest;
  ASSERT_GE(q.kind, quest_destroy);
  ASSERT_LE(q.kind, quest_talk);
  EXPECT_EQ(q.goals_left, 1);
  ASSERT_NE(q.reward, nullptr);
  EXPECT_EQ(q.reward->level, 6) << "a bot of level 3 rewards at level 6";
  EXPECT_LE(std::abs(q.zone_x - 200), 2);
  EXPECT_LE(std::abs(q.zone_y - 300), 2);
  EXPECT_FALSE(q.zone_x == 200 && q.zone_y == 300);
  EXPECT_EQ(q.return_zone_x, 200);
  EXPECT_EQ(q.return_zone_y, 300);
  // The locator must point at the quest's zone and not at the return zone, which is the bot's own.
  EXPECT_EQ(locator_zone_x, q.zone_x);
  EXPECT_EQ(locator_zone_y, q.zone_y);
  EXPECT_EQ(locator_zone_z, q.zone_z);
  EXPECT_EQ(locator_x, 40);
  EXPECT_EQ(locator_y, 25);
  EXPECT_EQ(locator_string, "Quest Zone");
  EXPECT_EQ(colour_of("QUEST RECEIVED"), C_Green);
  EXPECT_EQ(colour_of("QUEST SHOWN IN LOCATOR"), 0xffff);
  EXPECT_TRUE(quest_limit);
  EXPECT_EQ(hero->quests, 1);

  // The bot now offers completion, which the unfinished quest refuses.
  frame();
  EXPECT_TRUE(label_at(446, "(C)omplete Quest"));
}

TEST_F(CellPanel, ASecondRequestInTheSameVisitFindsNoQuestOncePerPress) {
  target_bot(41, 25, function_quest_bot);
  // As if a quest had already been taken in this visit; the request then ends in a message and
  // creates no quest.
  quest_limit = true;
  frame({KEY_R});
  EXPECT_EQ(colour_of("NO QUEST AVAILABLE"), 0xffff);
  EXPECT_EQ(hero->quest.kind, quest_none);
  clear_messages();
  frame({KEY_R});
  EXPECT_TRUE(shown_messages().empty()) << "held R asks once";
  // R goes up here, so the double click that follows is judged on its own.
  frame();
  double_click_frame();
  EXPECT_TRUE(posted("NO QUEST AVAILABLE")) << "a double click asks too";
  EXPECT_EQ(hero->quests, 0);
}

TEST_F(CellPanel, AQuestBotOfAnotherZoneAcceptsNoCommand) {
  target_bot(41, 25, function_quest_bot);
  give_quest(quest_destroy, 9, 0);
  // The quest is finished and otherwise fits this zone, so the z coordinate alone makes this the
  // wrong bot.
  hero->quest.return_zone_z = 49999;
  // Set beforehand, so the last check can tell a latch that was left alone from one that was
  // cleared.
  downkey[latch_object] = true;
  frame({KEY_C});
  double_click_frame();
  EXPECT_TRUE(shows(1530, 446, font2871, C_Dark_Grey, "Incorrect Quest Bot for Current Quest"));
  EXPECT_TRUE(shown_messages().empty());
  EXPECT_EQ(hero->quest.kind, quest_destroy);
  EXPECT_TRUE(downkey[latch_object]) << "a command not offered leaves its latch alone";
}

TEST_F(CellPanel, AnUnfinishedQuestIsNotCompleted) {
  target_bot(41, 25, function_quest_bot);
  // One open goal is enough to refuse. The quest keeps its kind and its reward, so it can still be
  // finished later.
  give_quest(quest_return, 9, 1);
  frame({KEY_C});
  EXPECT_EQ(colour_of("UNFINISHED QUEST"), 0xffff);
  EXPECT_EQ(hero->quest.kind, quest_return);
  EXPECT_NE(hero->quest.reward, nullptr);
}

TEST_F(CellPanel, AFullBackpackKeepsTheQuestOpen) {
  target_bot(41, 25, function_quest_bot);
  give_quest(quest_return, 9, 0);
  // Fills the 18 backpack slots. The reward has no place to go, so it must stay with the quest
  // instead of being lost.
  for (int s = 0; s < 18; s++) give_item(hero, s, false);
  frame({KEY_C});
  EXPECT_EQ(colour_of("YOUR INVENTORY IS FULL"), 0xffff);
  EXPECT_EQ(hero->quest.kind, quest_return);
  EXPECT_EQ(hero->quest.id, 9);
  EXPECT_NE(hero->quest.reward, nullptr);
}

TEST_F(CellPanel, CompletingHandsTheRewardToTheBackpackAndTheQuestLetsItGo) {
  target_bot(41, 25, function_quest_bot);
  give_quest(quest_destroy, 9, 0);
  // Kept to compare addresses: the item itself moves to the backpack, not a copy. The quest's
  // pointer must then be null, or two owners would hold the same item.
  ITEM* reward = hero->quest.reward;
  // Slot 0 is taken, so the reward must land in slot 1.
  give_item(hero, 0, false, "OLD");
  // Completion adds 20 points: 95 becomes 115 and is not cut at 100.
  zone->faction_rating = 95;
  double_click_frame();
  EXPECT_EQ(hero->inventory[1], reward) << "the first free backpack slot";
  EXPECT_EQ(hero->quest.reward, nullptr) << "one owner: the backpack";
  EXPECT_EQ(hero->quest.kind, quest_none);
  EXPECT_EQ(hero->quest.id, -1);
  EXPECT_EQ(colour_of("QUEST COMPLETED"), C_Green);
  EXPECT_EQ(last_sample_call.sample, snd_succeed);
  EXPECT_EQ(last_sample_call.volume, 150);
  EXPECT_EQ(last_sample_call.frequency, 1000);
  EXPECT_EQ(zone->faction_rating, 115) << "no upper bound here";

  // The record is written without the reward and reads back the same, and a
  // new quest releases nothing the backpack holds.
  const std::string bytes = written_bytes([&](PACKFILE* f) { hero->save_actor(f); });
  ASSERT_TRUE(read_from(bytes, [&](PACKFILE* f) { return hero->load_actor(f, nullptr, nullptr, nullptr); }));
  EXPECT_EQ(written_bytes([&](PACKFILE* f) { hero->save_actor(f); }), bytes);
  // Fetched again, since the actor has just been read anew and the earlier pointer need not be the
  // item now held.
  reward = hero->inventory[1];
  ASSERT_NE(reward, nullptr);
  frame();
  // The new quest brings its own reward. If the quest were still tied to the old item, replacing
  // it could take away what lies in slot 1, so the name is read through the backpack afterwards.
  frame({KEY_R});
  ASSERT_NE(hero->quest.kind, quest_none);
  EXPECT_NE(hero->quest.reward, reward);
  EXPECT_EQ(hero->inventory[1]->name, "PRIZE");
}

// ---- Merchant bots ------------------------------------------------------------------

TEST_F(CellPanel, BrowsingShowsTheFirstWare) {
  // Browsing works by moving the target from the bot's cell to the first item on its stock cell,
  // so the next frame draws the item panel. Trading changes that panel: P(U)rchase stands where
  // (G)et Item would, and the credits appear.
  target_merchant(41, 25);
  ITEM* first = put_ground_item(zone.get(), 41, 26, "FIRST");
  put_ground_item(zone.get(), 41, 26, "SECOND");
  hero->credits = 12.5f;
  frame({KEY_B});
  EXPECT_TRUE(player_trading);
  EXPECT_EQ(hero->target.item, first);
  EXPECT_EQ(hero->target.position, nullptr);
  EXPECT_EQ(stack_object, 1);
  EXPECT_TRUE(shown_messages().empty());
  // Removes what the bot's panel drew, so the checks below see the item panel's own output.
  wipe_status_area();
  frame();
  EXPECT_TRUE(shows(1530, 406, font2871, 0xffff, "Designation: FIRST"));
  EXPECT_TRUE(label_at(446, "P(U)rchase"));
  EXPECT_TRUE(shows(1680, 433, font2871, C_Light_Grey, "Credits: 12.5"));
  EXPECT_TRUE(label_at(456, "(N)ext Item"));
}

TEST_F(CellPanel, BrowsingStartsAtTheFirstWareWhateverTheStackShowedBefore) {
  target_merchant(41, 25);
  ITEM* first = put_ground_item(zone.get(), 41, 26, "FIRST");
  // The wares differ in value, so buying the wrong one would show in the credits as well as in the
  // backpack.
  first->value = 1;
  put_ground_item(zone.get(), 41, 26, "SECOND")->value = 2;
  put_ground_item(zone.get(), 41, 26, "THIRD")->value = 3;
  // A leftover from looking at another stack. If browsing kept it, the ware shown and the ware
  // bought could differ.
  stack_object = 3;
  hero->credits = 10;
  frame({KEY_B});
  EXPECT_EQ(stack_object, 1);
  frame({KEY_U});
  EXPECT_EQ(hero->inventory[0], first) << "the ware shown is the ware bought";
  EXPECT_FLOAT_EQ(hero->credits, 10 - value_item(first, false));
}

TEST_F(CellPanel, ABotWithNothingForSaleSaysSo) {
  // Here the stock cell exists but holds no item; the second half takes the cell away altogether.
  // Both must end in the same message with the bot still targeted.
  POSITION& bot = target_merchant(41, 25);
  frame({KEY_B});
  EXPECT_EQ(colour_of("NO ITEMS FOR SALE"), 0xffff);
  EXPECT_FALSE(player_trading);
  // A bot whose stock cell was lost (a damaged file) has nothing for sale either.
  bot.stock = nullptr;
  clear_messages();
  // Releases B, so the next frame is a new press.
  frame();
  frame({KEY_B});
  EXPECT_TRUE(posted("NO ITEMS FOR SALE"));
  EXPECT_EQ(hero->target.position, &bot);
}

// ---- The ground item panel -------------------------------------------------------------

TEST_F(CellPanel, TheGroundItemPanelShowsTheStackEntry) {
  ITEM* item = put_ground_item(zone.get(), 41, 25, "ROD");
  item->value = 7.25f;
  // Three charges are shown as a quantity of 3. No trade is on, so the panel offers Get where a
  // merchant's ware would offer Purchase.
  item->charges = 3.0f;
  hero->target.set_item(item);
  frame();
  EXPECT_TRUE(label_at(472, "[D]isplay Properties"));
  EXPECT_TRUE(label_at(446, "(G)et Item"));
  EXPECT_TRUE(shows(1530, 433, font2871, 0xffff, text_of("Value: %.1f", value_item(item, false))));
  EXPECT_TRUE(shows(1530, 415, font2871, 0xffff, "Item Stack #1"));
  EXPECT_TRUE(shows(1660, 415, font2871, 0xffff, "Quantity: 3"));
  EXPECT_TRUE(blank(1680, 433, 200, 8)) << "no credits while not trading";
  EXPECT_TRUE(blank(1530, 456, 200, 16)) << "a stack of one: no steps";
}

TEST_F(CellPanel, NoQuantityWithoutCharges) {
  // Zero and a negative number both mean no charges, so the quantity line is left out instead of
  // showing 0 or -1.
  for (float charges : {0.0f, -1.0f}) {
    ITEM* item = put_ground_item(zone.get(), 41, 25, "ROD");
    item->charges = charges;
    hero->target.set_item(item);
    wipe_status_area();
    frame();
    EXPECT_TRUE(blank(1660, 415, 200, 8)) << charges;
    // The item leaves the cell and the target before it is deleted, so neither points at freed
    // memory, and the next round finds entry 1 free again.
    zone->pos[41][25].things[1].item = nullptr;
    hero->target.set_nothing();
    delete item;
  }
}

struct StepCase {
  const char* name;
  // Also the index into the cell's things, since the first item lies in things[1].
  int stack;     // the stack entry in view
  int items;     // how many items lie on the cell
  bool next, previous;
};

class StackSteps : public CellPanel, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StackSteps, AreOfferedWhereAnItemLiesBeyond) {
  const StepCase& c = GetParam();
  // Items fill the entries from 1 upwards, so with three items entry 2 has a neighbour on both
  // sides.
  for (int i = 0; i < c.items; i++) put_ground_item(zone.get(), 41, 25, "ITEM" + std::to_string(i + 1));
  stack_object = c.stack;
  hero->target.set_item(zone->pos[41][25].things[c.stack].item);
  frame();
  EXPECT_EQ(label_at(456, "(N)ext Item"), c.next);
  EXPECT_EQ(label_at(464, "(P)revious Item"), c.previous);
}

// The ends of the stack matter most. Entry 1 offers no way back, although things[0] exists, and
// entry 19 of 19 offers no step to an entry 20.
INSTANTIATE_TEST_SUITE_P(CellPanel, StackSteps,
                         ::testing::Values(StepCase{"FirstOfThree", 1, 3, true, false},
                                           StepCase{"SecondOfThree", 2, 3, true, true},
                                           StepCase{"LastOfThree", 3, 3, false, true},
                                           StepCase{"NineteenthOfAFullCell", 19, 19, false, true}),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(CellPanel, NextAndPreviousStepOncePerPress) {
  ITEM* one = put_ground_item(zone.get(), 41, 25, "ONE");
  ITEM* two = put_ground_item(zone.get(), 41, 25, "TWO");
  ITEM* three = put_ground_item(zone.get(), 41, 25, "THREE");
  // The walk goes one, two, three, two. A step moves stack_object and the target together; if they
  // came apart, the panel would number one item and show another.
  hero->target.set_item(one);
  frame({KEY_N});
  EXPECT_EQ(stack_object, 2);
  EXPECT_EQ(hero->target.item, two);
  frame({KEY_N});
  EXPECT_EQ(hero->target.item, two) << "held N steps once";
  frame();
  frame({KEY_N});
  EXPECT_EQ(hero->target.item, three);
  EXPECT_EQ(stack_object, 3);
  // P is held over two frames and must step back just once, from three to two.
  frame({KEY_P});
  frame({KEY_P});
  EXPECT_EQ(hero->target.item, two);
  EXPECT_EQ(stack_object, 2);
  wipe_status_area();
  frame();
  EXPECT_TRUE(shows(1530, 415, font2871, 0xffff, "Item Stack #2"));
}

TEST_F(CellPanel, HoldingDShowsThePropertiesInsideTheMirrorRegion) {
  ITEM* first = put_ground_item(zone.get(), 41, 25, "FIRST");
  ITEM* sword = put_ground_item(zone.get(), 41, 25, "SWORD");
  (void)first;
  sword->slot_letter = slot_weapon;
  sword->damage = 4;
  sword->value = 2;
  // The entry number and the target are set separately, so this has to match the sword's place as
  // the second item.
  stack_object = 2;
  hero->target.set_item(sword);
  // Something of the locator's map cache right of the mirror region.
  putpixel(buffer, MAP_CACHE_X, 440, 0x1234);
  // Old content over the panel's ground; its far corner (1919, 479) must be black once the
  // properties are drawn.
  rectfill(buffer, 1500, 401, 1919, 479, 0x4321);
  frame({KEY_D});
  EXPECT_TRUE(shows(1500, 402, smallfont, C_Green, "2.")) << "numbered by the stack entry";
  EXPECT_TRUE(shows(1513, 402, smallfont, C_Grey,
                    text_of("[L1] SWORD (f)  VALUE[%.1f]", value_item(sword, false))));
  EXPECT_TRUE(shows(1509, 412, smallfont, 0xffff, "DAMAGE +4.0"));
  EXPECT_EQ(getpixel(buffer, 1919, 479), 0) << "the panel's ground is cleared";
  EXPECT_EQ(getpixel(buffer, MAP_CACHE_X, 440), 0x1234) << "the map cache is left alone";
  // Holding D switches the display mode, and the mode outlasts the key: the frame after the
  // release still has it.
  EXPECT_EQ(range, range_ground_item);
  EXPECT_EQ(object_view, -1);
  EXPECT_TRUE(blank(1530, 446, 100, 8)) << "no Get label while D is down";
  frame();
  EXPECT_EQ(range, range_ground_item) << "until a mode key or TAB";
}

TEST_F(CellPanel, HoldingDOverAnEtuShowsItsEffect) {
  ITEM* etu = put_ground_item(zone.get(), 41, 25, "HEALING E.T.U.");
  etu->plain = true;
  etu->is_etu = 1;
  // Charges are cut, not rounded: 7.9 shows as +7.
  etu->charges = 7.9f;
  etu->effect_range = 6;
  etu->effect_duration = 45;
  etu->delay_left = 3;
  // The recovery line comes from this nested item, while range, duration and delay are read from
  // the E.T.U. around it.
  etu->effect = new ITEM;
  etu->effect->name = "HEALING EFFECT";
  etu->effect->slot_letter = slot_effect;
  etu->effect->hp_recovery = 0.5f;
  hero->target.set_item(etu);
  frame({KEY_D});
  EXPECT_TRUE(shows(1513, 402, smallfont, C_Grey, "[L1] HEALING E.T.U. EFFECT +7 (E)"));
  EXPECT_TRUE(shows(1509, 412, smallfont, 0xffff, "HP RECOVERY +0.5"));
  EXPECT_TRUE(shows(1509, 420, smallfont, C_Light_Grey, "RANGE OF EFFECT +6"));
  EXPECT_TRUE(shows(1509, 428, smallfont, 0xffff, "EFFECT DURATION +45 SEC"));
  EXPECT_TRUE(shows(1509, 436, smallfont, C_Light_Grey, "EFFECT DELAY +3 SEC"));
}

// ---- Breaking and mining ------------------------------------------------------------------

TEST_F(CellPanel, NoBreakingOnTheZoneBorderNearOrFar) {
  // Row 0 is on the border and also 25 rows away from the player. Both refusals apply, and the
  // single message shows that the edge is tested before the distance.
  POSITION& edge = target_rock(40, 0, destroy_minable);
  certain_strength();
  frame({KEY_M});
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"CANNOT BREAK ON EDGE"});
  EXPECT_EQ(colour_of("CANNOT BREAK ON EDGE"), 0xffff);
  EXPECT_EQ(edge.destroy_type, destroy_minable);
}

TEST_F(CellPanel, ADiagonalRockIsOutOfReach) {
  // Strength is certain here, so the distance alone stops the attempt, and the cell must keep its
  // type.
  POSITION& rock = target_rock(41, 26, destroy_minable);
  certain_strength();
  frame({KEY_M});
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"YOU ARE TOO FAR AWAY"});
  EXPECT_EQ(rock.destroy_type, destroy_minable);
}

TEST_F(CellPanel, FifteenPercentHealthIsTooLittle) {
  POSITION& rock = target_rock(41, 25, destroy_breakable);
  certain_strength();
  // The limit itself is still refused. std::nextafter gives the next float above it, which must
  // already be enough, so the two attempts differ by the smallest possible step.
  float limit = break_health_share * max_health(hero);
  hero->hp = limit;
  frame({KEY_M});
  EXPECT_EQ(colour_of("INSUFFICIENT HEALTH"), 0xffff);
  EXPECT_EQ(rock.destroy_type, destroy_breakable);
  hero->hp = std::nextafter(limit, 1e9f);
  // Lets go of M; while the key stayed down, no second attempt would be made.
  frame();
  frame({KEY_M});
  EXPECT_EQ(rock.destroy_type, destroy_none) << "just above the limit the attempt is made";
}

TEST_F(CellPanel, AFailedBreakHurtsAndMayTeachStrengthButLeavesTheCell) {
  POSITION& rock = target_rock(41, 25, destroy_minable);
  // Strength 1 against level 1: n = trunc(21.640 - 1) = 20.
  for (bool taught : {false, true}) {
    unsigned seed = 1;
    // Replays the draws in the order the command makes them. The first decides the break and fails
    // unless it is a multiple of 20; the second teaches if it is a multiple of 15. A first draw of
    // 37 fails (37 % 20 = 17), and a second of 30 then teaches.
    for (;; seed++) {
      srand(seed);
      if (rand() % 20 != 0 && (rand() % 15 == 0) == taught) break;
    }
    // Reset in both rounds, because the seed was chosen for n = 20, which depends on strength 1.
    hero->strength = 1;
    hero->hp = 100;
    clear_messages();
    srand(seed);
    // Releases M from the round before. The seed is already set, so this idle frame must not use
    // up a random number.
    frame();
    frame({KEY_M});
    EXPECT_EQ(colour_of("PAINFUL FAILED ATTEMPT"), C_Red);
    EXPECT_EQ(last_sample_call.sample, snd_fail);
    // A failed attempt costs 8 of the 100 hp.
    EXPECT_FLOAT_EQ(hero->hp, 92.0f);
    EXPECT_EQ(posted("YOUR STRENGTH INCREASES"), taught);
    EXPECT_FLOAT_EQ(hero->strength, taught ? 2.0f : 1.0f);
    EXPECT_EQ(rock.destroy_type, destroy_minable);
    EXPECT_EQ(rock.name, "Rock");
    EXPECT_EQ(rock.land, land_solid);
  }
}

TEST_F(CellPanel, ABrokenTreeBecomesRubbleUnderItsGlyph) {
  POSITION& tree = target_rock(41, 25, destroy_breakable, 4);
  // Set so that the check below can see it kept. Glyph, level and sight factor stay as well, while
  // name, destroy type, land, walk cost, fire damage and colour are rewritten.
  tree.liquid = true;
  certain_strength();
  frame({KEY_M});
  EXPECT_EQ(tree.name, "Destroyed Tree");
  EXPECT_EQ(tree.destroy_type, destroy_none);
  EXPECT_EQ(tree.land, land_floor);
  EXPECT_FLOAT_EQ(tree.walk_cost, 1.0f);
  EXPECT_FLOAT_EQ(tree.fire_damage, 0.0f);
  EXPECT_EQ(tree.color, colour565(1, 3, 1));
  EXPECT_EQ(tree.model, ROCK_GLYPH);
  EXPECT_EQ(tree.level, 4);
  EXPECT_FLOAT_EQ(tree.sight_factor, 0.0f);
  EXPECT_TRUE(tree.liquid);
  EXPECT_EQ(colour_of("SUCCESSFUL ATTEMPT"), C_Green);
  EXPECT_EQ(last_sample_call.sample, snd_succeed);
  EXPECT_EQ(items_on(tree), 0) << "a tree is never mined";
  // Neither a success nor a failure is counted, so no mining attempt took place.
  EXPECT_EQ(hero->mines + hero->failed_mines, 0);
  EXPECT_EQ(hero->target.position, &tree);
}

TEST_F(CellPanel, ADoubleClickMinesRockButDoesNotBreakATree) {
  POSITION& tree = target_rock(41, 25, destroy_breakable);
  certain_strength();
  // With a tree as target the double click neither breaks nor posts anything, although the
  // strength would be enough. M is needed for that.
  double_click_frame();
  EXPECT_EQ(tree.destroy_type, destroy_breakable);
  EXPECT_TRUE(shown_messages().empty());
  // On the player's other side and still in reach; targeting it replaces the tree.
  POSITION& rock = target_rock(39, 25, destroy_minable);
  double_click_frame();
  EXPECT_EQ(rock.destroy_type, destroy_none);
  EXPECT_TRUE(posted("SUCCESSFUL ATTEMPT"));
}

// The draws of a certain break (one), then the gem chance and the mining
// check (n against the rock's level); the seed that gives `found`.
unsigned seed_for_gem(int mining_n, bool found) {
  // Tries seeds from 1 upwards until one fits. With mining_n 1 the last test succeeds on any draw,
  // so found must be true there: asking for a failure would never end. With mining_n 11 and found
  // false, a second draw of 35 and a third of 23 fit (35 % 5 = 0, 23 % 11 = 1).
  for (unsigned seed = 1;; seed++) {
    srand(seed);
    rand();
    if (rand() % 5 != 0) continue;
    if ((rand() % mining_n == 0) == found) return seed;
  }
}

TEST_F(CellPanel, AMinedRockMayYieldAGemOnItsRubble) {
  POSITION& rock = target_rock(41, 25, destroy_minable, 6);
  certain_strength();
  // So high that the mining check passes on whatever is drawn, which is why the seed is searched
  // with n = 1.
  hero->mining = 1000;
  srand(seed_for_gem(1, true));
  frame({KEY_M});
  ITEM* gem = rock.things[1].item;
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->x, 41);
  EXPECT_EQ(gem->y, 25);
  // The gem's level lies between 1 and the level of the rock, here 6.
  EXPECT_GE(gem->level, 1);
  EXPECT_LE(gem->level, 6);
  EXPECT_TRUE(gem->name == "DIAMOND" || gem->name == "RUBY" || gem->name == "SAPPHIRE" ||
              gem->name == "PLATNUM" || gem->name == "EMERALD" || gem->name == "OPAL" || gem->name == "PEARL")
      << gem->name;
  EXPECT_EQ(hero->mines, 1);
  EXPECT_EQ(rock.name, "Destroyed Rock");
  EXPECT_TRUE(posted("SUCCESSFUL ATTEMPT"));
}

TEST_F(CellPanel, AFailedMiningCheckTeachesAndStillBreaksTheRock) {
  POSITION& rock = target_rock(41, 25, destroy_minable, 1);
  certain_strength();
  // Mining 0 against level 1: n = trunc(11.54) = 11. Own mining 0 learns on
  // every failure (n of the gain is 1).
  srand(seed_for_gem(11, false));
  frame({KEY_M});
  // The mining check decides about the find and not about the break: no gem appears, yet the rock
  // turns to rubble with the usual success message.
  EXPECT_EQ(items_on(rock), 0);
  EXPECT_EQ(hero->failed_mines, 1);
  EXPECT_EQ(hero->mines, 0);
  EXPECT_EQ(colour_of("MINING SKILL INCREASED"), C_Green);
  EXPECT_FLOAT_EQ(hero->mining, 1.0f);
  EXPECT_EQ(rock.destroy_type, destroy_none);
  EXPECT_EQ(colour_of("SUCCESSFUL ATTEMPT"), C_Green);
}

TEST_F(CellPanel, ARockOfLevelZeroFromADamagedFileYieldsALevelOneGem) {
  // A gem's level lies between 1 and the rock's, and a rock of level 0 or -3 leaves no such range.
  // Both must give level 1.
  POSITION& rock = target_rock(41, 25, destroy_minable, 0);
  certain_strength();
  srand(seed_for_gem(1, true));
  frame({KEY_M});
  ASSERT_NE(rock.things[1].item, nullptr);
  EXPECT_EQ(rock.things[1].item->level, 1);
  target_rock(39, 25, destroy_minable, -3);
  frame();
  srand(seed_for_gem(1, true));
  frame({KEY_M});
  ASSERT_NE(zone->pos[39][25].things[1].item, nullptr);
  EXPECT_EQ(zone->pos[39][25].things[1].item->level, 1);
}

TEST_F(CellPanel, AGemFindsTheFirstFreeSlotOfARockThatHoldsItems) {
  POSITION& rock = target_rock(41, 25, destroy_minable, 2);
  // Takes entry 1, so the gem has to go to entry 2 and must not push the lying item out.
  ITEM* lying = put_ground_item(zone.get(), 41, 25, "LYING");
  certain_strength();
  srand(seed_for_gem(1, true));
  frame({KEY_M});
  EXPECT_EQ(rock.things[1].item, lying);
  ASSERT_NE(rock.things[2].item, nullptr);
  EXPECT_EQ(items_on(rock), 2);
  EXPECT_EQ(hero->mines, 1);
}

TEST_F(CellPanel, BreakingTheQuestStructureReachesTheGoal) {
  POSITION& structure = target_rock(41, 25, destroy_breakable);
  // This number ties the cell to the quest, whose id is the same 4321.
  structure.function = 4321;
  structure.name = "Radar Antenna";
  give_quest(quest_destroy, 4321, 1);
  // Differs from the current zone, so the locator check cannot pass by chance.
  hero->quest.return_zone_x = 17;
  certain_strength();
  frame({KEY_M});
  EXPECT_EQ(colour_of("QUEST GOAL ACHIEVED"), C_Green);
  EXPECT_EQ(hero->quest.goals_left, 0);
  EXPECT_EQ(hero->quest.variant, variant_goal_achieved);
  EXPECT_TRUE(posted("RETURN ZONE IN LOCATOR"));
  EXPECT_EQ(locator_string, "Quest Return Zone");
  EXPECT_EQ(locator_zone_x, 17);
  // Cleared by the break, so the remains no longer carry the quest's number.
  EXPECT_EQ(structure.function, function_none);
  EXPECT_EQ(structure.name, "Destroyed Radar Antenna");
  EXPECT_TRUE(posted("SUCCESSFUL ATTEMPT"));
}

TEST_F(CellPanel, OnlyADestroyQuestOfTheSameNumberCounts) {
  // The number fits but the kind does not: the structure still loses its function, while the goal
  // stays open.
  for (int kind : {quest_return, quest_talk}) {
    POSITION& structure = target_rock(41, 25, destroy_breakable);
    structure.function = 4321;
    // give_quest overwrites the reward pointer, so the old item is freed first; deleting a null
    // pointer does nothing.
    delete hero->quest.reward;
    give_quest(kind, 4321, 1);
    certain_strength();
    clear_messages();
    frame();
    frame({KEY_M});
    EXPECT_FALSE(posted("QUEST GOAL ACHIEVED")) << kind;
    EXPECT_EQ(hero->quest.goals_left, 1);
    EXPECT_EQ(structure.function, function_none);
  }
  // The other half of the rule: the kind fits, but 4322 is not the quest's 4321.
  POSITION& other = target_rock(39, 25, destroy_breakable);
  other.function = 4322;
  delete hero->quest.reward;
  give_quest(quest_destroy, 4321, 1);
  frame();
  frame({KEY_M});
  EXPECT_EQ(hero->quest.goals_left, 1) << "another number";
}

TEST_F(CellPanel, HeldMTriesOnce) {
  POSITION& rock = target_rock(41, 25, destroy_minable);
  hero->strength = 1;
  hero->hp = 100;
  // Finds a seed whose first draw fails the break. If the held key tried again, further failures
  // would cost 8 hp apiece, and three of them would leave 76 instead of 92.
  unsigned seed = 1;
  for (;; seed++) {
    srand(seed);
    if (rand() % 20 != 0) break;
  }
  srand(seed);
  frame({KEY_M});
  frame({KEY_M});
  frame({KEY_M});
  EXPECT_FLOAT_EQ(hero->hp, 92.0f);
  EXPECT_EQ(rock.destroy_type, destroy_minable);
}

}  // namespace
