// The Inventory and Effects panels: the lists, dropping, destroying, wearing
// and removing, ETUs and their quick keys, keycards, and selling, reloading
// and returning items at bots; quest goals reached by a copy's quest number.
#include <allegro.h>
#include <string>

#include "media/input.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/level_curve.h"
#include "model/messages.h"
#include "model/world.h"
#include "shell/game.h"
#include "shell/present.h"
#include "statusbar/command_rules.h"
#include "statusbar/inventory.h"
#include "statusbar/locator_quest.h"
#include "statusbar/status.h"
#include "support/status_fixtures.h"

namespace {

// Plays the inventory and effects panels frame by frame. A test fills slots of hero->inventory,
// sets the target, then calls frame() with the keys held; the checks read drawn text, posted
// messages, the last sample call and the records themselves. The small builders below make an ETU,
// a keycard, a bot cell or a quest, and leave the new item in selected_object, which the commands
// act on. Commands are latched in downkey, so a test that presses again first plays a frame with
// the keys up. The hero stands at 40, 25, which decides reach and where drops land.
class ItemPanel : public StatusBarTest {
 protected:
  void SetUp() override {
    StatusBarTest::SetUp();
    display_mode = mode_items;
    // The tests of the Effects list change this to range_effects before their first frame.
    range = range_inventory;
  }

  // An item in the backpack, selected as a click on the list would.
  ITEM* select_new(int slot, bool active = false, const std::string& name = "ITEM") {
    // Each call moves the selection to its own slot, so after several calls the last item made is
    // the selected one. A test that needs a second item without selecting it calls give_item
    // directly.
    ITEM* item = give_item(hero, slot, active, name);
    selected_object = slot;
    return item;
  }

  // A plain item with an effect: an ETU.
  ITEM* select_etu(int slot) {
    // The charges start at 5, well under the point where a bot refuses to reload, so a test that
    // wants a full ETU sets them itself. The effect is an ITEM of its own, and the panel treats
    // the record as an ETU only while that pointer is set.
    ITEM* etu = select_new(slot, false, "HEALING E.T.U.");
    etu->plain = true;
    etu->slot_letter = slot_device;
    etu->is_etu = 1;
    etu->charges = etu->max_charges = 5;
    etu->effect = new ITEM;
    etu->effect->name = "HEALING EFFECT";
    etu->effect->slot_letter = slot_effect;
    etu->effect->hp_recovery = 2;
    return etu;
  }

  // A plain item with a key number.
  ITEM* select_card(int slot, int key_id) {
    // The door helper takes the lock number in the same way, so a card fits when key_id equals the
    // number given to put_door, as 42 and 42 do below.
    ITEM* card = select_new(slot, false, "KEYCARD");
    card->plain = true;
    card->slot_letter = slot_device;
    card->key_id = key_id;
    return card;
  }

  // A bot cell of this function, targeted.
  POSITION& target_bot(int x, int y, int function) {
    // The function stays on the cell when another cell is targeted later. Only the target decides
    // which bot the panel deals with, so a test may call this twice to move from a bot out of
    // reach to one within it.
    POSITION& cell = zone->pos[x][y];
    cell.function = function;
    cell.name = "BOT";
    cell.land = land_solid;
    hero->target.set_position(&cell);
    return cell;
  }

  // The player's quest, returning to the zone he stands in.
  void give_quest(int kind, int id, int goals) {
    // The return zone is copied from the current zone, so a quest bot here accepts the item at
    // once. A test that wants a refusal shifts one coordinate afterwards.
    QUEST& q = hero->quest;
    q.kind = kind;
    q.id = id;
    q.goals_left = goals;
    q.return_zone_x = zone->zone_x;
    q.return_zone_y = zone->zone_y;
    q.return_zone_z = zone->zone_z;
    // The quest's own objects: the world only ever holds copies of them.
    q.target.set_item(new ITEM);
    // The item a test puts in the backpack is a separate ITEM that shares only the quest number
    // with this one. Code that destroys or hands in the backpack item must leave this record
    // alone.
    q.target.item->name = "IDOL";
    q.target.item->quest_id = id;
    q.reward = new ITEM;
    q.reward->name = "PRIZE";
  }

  // The quest's own records are as they were and the player's record still
  // serves: the Quest panel draws and the quest's objects can be read.
  void expect_quest_intact(int id) {
    // Reading the names back would touch freed memory if a command had deleted the quest's objects
    // along with the copy. The null checks are ASSERTs, which leave only this helper and not the
    // test that called it.
    ASSERT_NE(hero->quest.target.item, nullptr);
    EXPECT_EQ(hero->quest.target.item->name, "IDOL");
    EXPECT_EQ(hero->quest.target.item->quest_id, id);
    ASSERT_NE(hero->quest.reward, nullptr);
    EXPECT_EQ(hero->quest.reward->name, "PRIZE");
    // The mode is put back after the one frame of the Quest panel, so the caller goes on in the
    // panel it was testing.
    int mode = display_mode;
    display_mode = mode_quest;
    frame();
    display_mode = mode;
  }

  // Counting starts at first_ground_slot because the places before it do not hold things on the
  // ground; the hero himself stands in slot_actor of his cell.
  int items_on(int x, int y) const {
    int n = 0;
    for (int k = first_ground_slot; k < things_per_cell; k++)
      if (zone->pos[x][y].things[k].item) n++;
    return n;
  }

  // The rectangle covers the command column from y 400 to 479, which takes in the drop line at 405
  // as well as the sale lines that start at 456.
  bool column_blank() const { return blank(1860, 400, 60, 80); }
};

// ---- The lists -------------------------------------------------------------------

TEST_F(ItemPanel, TheBackpackListNumbersTwoColumnsAndColoursEachEntry) {
  // A row is 8 pixels high and a column holds nine, so slot 17 is row 8 of the right column, at
  // 405 + 8 * 8 = 469. The number keeps the colour of the item's type, while the text turns grey
  // when inactive and white when selected.
  ITEM* sword = give_item(hero, 0, true, "SWORD");
  sword->slot_letter = slot_weapon;
  sword->type = type_evil;
  sword->level = 3;
  ITEM* torch = give_item(hero, 1, false, "TORCH");
  torch->slot_letter = slot_device;
  torch->charges = 0;
  torch->level = 2;
  // Slot 9 is the first entry of the right column. Its text starts 13 pixels after the number
  // instead of 8, leaving room for two digits, and the 4.4 charges are shown as +4.
  ITEM* ring = give_item(hero, 9, true, "RING");
  ring->slot_letter = slot_hands;
  ring->type = type_mixed;
  ring->charges = 4.4f;
  ITEM* boot = give_item(hero, 17, true, "BOOT");
  boot->slot_letter = slot_feet;
  selected_object = 17;
  boot->active = true;
  frame();
  EXPECT_TRUE(shows(1500, 405, smallfont, C_Red, "1."));
  EXPECT_TRUE(shows(1508, 405, smallfont, C_Red, "[L3] SWORD (f)")) << "no charges: no '+' part";
  EXPECT_TRUE(shows(1500, 413, smallfont, C_Green, "2."));
  EXPECT_TRUE(shows(1508, 413, smallfont, C_Grey, "[L2] TORCH (-) +0")) << "inactive: grey";
  EXPECT_TRUE(shows(1500, 421, smallfont, C_Dark_Grey, "3. ------"));
  EXPECT_TRUE(shows(1680, 405, smallfont, C_Yellow, "10."));
  EXPECT_TRUE(shows(1693, 405, smallfont, C_Yellow, "[L1] RING (d) +4"));
  EXPECT_TRUE(shows(1680, 413, smallfont, C_Dark_Grey, "11. ------"));
  EXPECT_TRUE(shows(1693, 469, smallfont, 0xffff, "[L1] BOOT (a)")) << "the selected entry is white";
  EXPECT_TRUE(shows(1680, 469, smallfont, C_Green, "18."));
}

TEST_F(ItemPanel, TheEffectsListNumbersSlots18To35From1) {
  // Slot 18 is drawn where slot 0 would be and slot 35 where slot 17 would be, so the number shown
  // is the slot minus 17: 18 gives 1 and 35 gives 18. The backpack item must not appear at the
  // first place.
  range = range_effects;
  ITEM* first = give_item(hero, 18, true, "HEALING EFFECT");
  first->slot_letter = slot_effect;
  first->charges = 40;
  give_item(hero, 35, true, "LAST EFFECT")->slot_letter = slot_effect;
  give_item(hero, 0, false, "BACKPACK ITEM");
  frame();
  EXPECT_TRUE(shows(1500, 405, smallfont, C_Green, "1."));
  EXPECT_TRUE(shows(1508, 405, smallfont, C_Green, "[L1] HEALING EFFECT (E) +40"));
  EXPECT_TRUE(shows(1693, 469, smallfont, C_Green, "[L1] LAST EFFECT (E)"));
  EXPECT_TRUE(shows(1500, 413, smallfont, C_Dark_Grey, "2. ------"));
  EXPECT_TRUE(column_blank()) << "no drop-all in the Effects list";
}

// Removing, dropping and destroying are all asked for in one frame, so a single command that
// forgot to exclude active effects would empty the slot or clear the active flag.
TEST_F(ItemPanel, AnAppliedEffectOffersNoCommand) {
  range = range_effects;
  ITEM* effect = select_new(20, true, "EFFECT");
  effect->slot_letter = slot_effect;
  frame({KEY_V, KEY_D, KEY_R});
  EXPECT_TRUE(column_blank());
  EXPECT_EQ(hero->inventory[20], effect);
  EXPECT_TRUE(effect->active);
}

// If the name were handed to a printf-style call as the format, %s and %n would look for arguments
// that nobody passed. It has to travel as an argument.
TEST_F(ItemPanel, ANameWithAPercentSignIsPrintedAsItIs) {
  give_item(hero, 0, false, "100% PURE %s %n")->slot_letter = slot_body;
  frame();
  EXPECT_TRUE(shows(1508, 405, smallfont, C_Grey, "[L1] 100% PURE %s %n (c)"));
}

// All three parts of a trade have to end together: the flag, the stack count, which goes back to 1
// and not 0, and the target, which still points at the ware on the ground.
TEST_F(ItemPanel, EnteringTheListEndsTrading) {
  ITEM* ware = put_ground_item(zone.get(), 10, 10, "WARE");
  hero->target.set_item(ware);
  player_trading = true;
  stack_object = 3;
  frame();
  EXPECT_FALSE(player_trading);
  EXPECT_EQ(stack_object, 1);
  EXPECT_FALSE(hero->target.f_exists());
}

// The selection and the opened view are indexes, not pointers, so they outlive the item. R and A
// are held to show that the frame drops both indexes before a command can follow them into the
// empty slot.
TEST_F(ItemPanel, ASelectionWhoseSlotWasEmptiedElsewhereIsForgotten) {
  select_new(4);
  object_view = 4;
  delete hero->inventory[4];
  hero->inventory[4] = nullptr;
  frame({KEY_R, KEY_A});
  EXPECT_EQ(selected_object, -1);
  EXPECT_EQ(object_view, -1);
  EXPECT_TRUE(shows(1500, 437, smallfont, C_Dark_Grey, "5. ------")) << "the list is drawn";
}

// A double click is used up only when it opens something: with no selection mouse_dbt keeps its 7,
// and with slot 3 selected it becomes NO_DOUBLE_CLICK.
TEST_F(ItemPanel, AStatusBarDoubleClickOpensTheSelectedEntry) {
  double_click[1] = true;
  mouse_dbt = 7;
  frame();
  EXPECT_EQ(object_view, -1) << "nothing selected: nothing opens";
  EXPECT_EQ(mouse_dbt, 7);

  select_new(3, false, "CLOAK");
  double_click[1] = true;
  frame();
  EXPECT_EQ(object_view, 3);
  EXPECT_EQ(mouse_dbt, NO_DOUBLE_CLICK);
  // Wiping first makes sure that the text found afterwards was drawn by the property panel, and
  // that the list rows of the earlier frames are not mistaken for new ones.
  wipe_status_area();
  frame();
  EXPECT_TRUE(shows(1500, 402, smallfont, C_Green, "4."));
  EXPECT_TRUE(blank(1500, 413, 100, 8)) << "the property panel replaces the list";
}

// The worth comes from the effect record, but the name, charges, range, duration and delay come
// from the ETU that carries it. Charges are cut, not rounded, so 5.9 reads +5. The lines step by 8
// pixels from 412 and alternate between white and light grey.
TEST_F(ItemPanel, AnOpenedEtuShowsItsEffectUnderTheEtusNameWithItsTimes) {
  ITEM* etu = select_etu(2);
  etu->charges = 5.9f;
  etu->effect_range = 4;
  etu->effect_duration = 60;
  etu->delay_left = 12;
  object_view = 2;
  frame();
  EXPECT_TRUE(shows(1500, 402, smallfont, C_Green, "3."));
  EXPECT_TRUE(shows(1513, 402, smallfont, C_Grey, "[L1] HEALING E.T.U. EFFECT +5 (E)"));
  EXPECT_TRUE(shows(1509, 412, smallfont, 0xffff, "HP RECOVERY +2.0"));
  EXPECT_TRUE(shows(1509, 420, smallfont, C_Light_Grey, "RANGE OF EFFECT +4"));
  EXPECT_TRUE(shows(1509, 428, smallfont, 0xffff, "EFFECT DURATION +60 SEC"));
  EXPECT_TRUE(shows(1509, 436, smallfont, C_Light_Grey, "EFFECT DELAY +12 SEC"));
}

// Unlike an opened ETU, an ordinary item has its price in the heading. The expected text is built
// from value_item itself, so a change to the price formula does not break this test.
TEST_F(ItemPanel, AnOpenedItemShowsItsOwnWorth) {
  ITEM* cloak = select_new(0, true, "CLOAK");
  cloak->slot_letter = slot_body;
  cloak->ac = 2;
  object_view = 0;
  frame();
  EXPECT_TRUE(shows(1513, 402, smallfont, C_Green,
                    text_of("[L1] CLOAK (c)  VALUE[%.1f]", value_item(cloak, false))));
  EXPECT_TRUE(shows(1509, 412, smallfont, 0xffff, "AC +2.0"));
}

// ---- Dropping ------------------------------------------------------------------

TEST_F(ItemPanel, DropAllOntoAnEmptyBackpackSaysAllWereDropped) {
  // With nothing selected D means drop all, and the message appears even though there was nothing
  // to drop.
  frame();
  EXPECT_TRUE(shows(1860, 406, smallfont, C_Dark_Green, "(D)ROP ALL"));
  frame({KEY_D});
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"ALL ITEMS WERE DROPPED"});
  EXPECT_EQ(colour_of("ALL ITEMS WERE DROPPED"), 0xffff);
}

// A cell has 19 ground places, 1 to 19. The 17 stones leave 18 and 19 free, so A and B land there
// and C, the third item, stays in slot 5.
TEST_F(ItemPanel, DropAllStopsAtAFullSpotAndKeepsWhatItDropped) {
  for (int k = 0; k < 17; k++) put_ground_item(zone.get(), 40, 25, "STONE");
  ITEM* first = give_item(hero, 0, false, "A");
  ITEM* second = give_item(hero, 2, true, "B");
  second->slot_letter = slot_head;
  hero->worn[6] = true;
  ITEM* third = give_item(hero, 5, false, "C");
  frame({KEY_D});
  EXPECT_EQ(zone->pos[40][25].things[18].item, first);
  EXPECT_EQ(zone->pos[40][25].things[19].item, second);
  EXPECT_FALSE(second->active);
  EXPECT_FALSE(hero->worn[6]) << "a worn item dropped frees its place";
  EXPECT_EQ(hero->inventory[5], third);
  EXPECT_TRUE(posted("THIS SPOT IS FULL"));
  EXPECT_FALSE(posted("ALL ITEMS WERE DROPPED"));
}

// The device counter and the worn flags are kept apart from the items. If drop all cleared only
// the active flags, the counter would stay at 4 and the devices could not be switched on again
// after being picked up.
TEST_F(ItemPanel, DropAllSwitchesOffEveryDeviceItDropsSoTheyCanBeSwitchedOnAgain) {
  for (int s = 0; s < 4; s++) {
    ITEM* device = give_item(hero, 3 * s, true, "DEVICE");
    device->slot_letter = slot_device;
  }
  player_devices_active = 4;
  ITEM* glove = give_item(hero, 1, true, "GLOVE");
  glove->slot_letter = slot_hands;
  hero->worn[0] = true;
  frame({KEY_D});
  EXPECT_EQ(player_devices_active, 0);
  EXPECT_FALSE(hero->worn[0]);
  EXPECT_EQ(items_on(40, 25), 5);

  frame();
  // All five pickups name ground place 1, so the things left on the cell have to move down after
  // each one. The slots they end up in are not assumed to match the old ones, hence the search by
  // slot_letter below.
  for (int n = 0; n < 5; n++) ASSERT_EQ(hero->get_item(&zone->pos[40][25], 1), 1);
  int switched_on = 0;
  for (int s = 0; s < 5; s++) {
    if (hero->inventory[s]->slot_letter != slot_device) continue;
    selected_object = s;
    frame();  // the wear latch is cleared where wearing is offered with A up
    frame({KEY_A});
    EXPECT_TRUE(hero->inventory[s]->active);
    switched_on++;
  }
  EXPECT_EQ(switched_on, 4);
  EXPECT_EQ(player_devices_active, 4);
  EXPECT_FALSE(posted("MAX TYPE ACTIVATED"));
}

// After the first drop D stays down while another item gets selected, as a quick click would do.
// Without the latch one long press would empty the backpack item by item.
TEST_F(ItemPanel, DropPutsTheSelectedItemDownOncePerPress) {
  ITEM* item = select_new(6);
  give_item(hero, 7, false, "NEXT");
  frame();
  EXPECT_TRUE(shows(1860, 405, smallfont, C_Dark_Green, "(D)ROP"));
  EXPECT_TRUE(shows(1860, 413, smallfont, C_Dark_Green, "DEST(R)OY"));
  frame({KEY_D});
  EXPECT_EQ(zone->pos[40][25].things[1].item, item);
  EXPECT_EQ(hero->inventory[6], nullptr);
  EXPECT_EQ(selected_object, -1);
  EXPECT_TRUE(posted("YOU DROPPED THE ITEM"));
  EXPECT_EQ(sample_calls, 0) << "no sound";
  selected_object = 7;
  frame({KEY_D});
  EXPECT_NE(hero->inventory[7], nullptr) << "D still held: latched";
  frame();
  frame({KEY_D});
  EXPECT_EQ(hero->inventory[7], nullptr);
}

// Nineteen things fill places 1 to 19. The item must stay both in its slot and selected, so that
// the player can walk on and drop it elsewhere.
TEST_F(ItemPanel, DroppingOntoAFullCellKeepsTheItem) {
  for (int k = 0; k < 19; k++) put_ground_item(zone.get(), 40, 25);
  ITEM* item = select_new(0);
  frame({KEY_D});
  EXPECT_EQ(hero->inventory[0], item);
  EXPECT_EQ(selected_object, 0);
  EXPECT_TRUE(posted("THAT AREA IS FULL"));
}

// The message has to depend on whether the item really left its slot, not on the key having been
// pressed.
TEST_F(ItemPanel, AnItemThatCannotBeDroppedIsNotReportedDropped) {
  // An inactive record among the effects (as a damaged file may leave one).
  range = range_effects;
  ITEM* stray = select_new(20, false, "STRAY");
  frame({KEY_D});
  EXPECT_EQ(hero->inventory[20], stray);
  EXPECT_EQ(selected_object, 20);
  EXPECT_FALSE(posted("YOU DROPPED THE ITEM"));
  EXPECT_EQ(items_on(40, 25), 0);
}

// ---- Destroying ----------------------------------------------------------------

TEST_F(ItemPanel, HeldRDestroysOneItemAndOnlyWhileDIsUp) {
  // With both keys down in one frame the drop wins, and the item must land on the ground instead
  // of being destroyed.
  select_new(2);
  ITEM* other = give_item(hero, 3, false, "OTHER");
  frame({KEY_R, KEY_D});
  EXPECT_EQ(hero->inventory[2], nullptr) << "D dropped it";
  EXPECT_EQ(items_on(40, 25), 1);
  selected_object = 3;
  frame({KEY_R, KEY_D});
  EXPECT_EQ(hero->inventory[3], other) << "D is down: no destruction, and the drop is latched";
  frame({KEY_R});
  EXPECT_EQ(hero->inventory[3], nullptr);
  EXPECT_EQ(colour_of("OBJECT DESTROYED"), C_Red);
  EXPECT_EQ(selected_object, -1);
  // The drop latch clears only when R is up as well as D, so going from D to R and back to D
  // without letting go does not drop a second item.
  EXPECT_TRUE(downkey[latch_drop]) << "R held keeps the drop latch";
  frame();
  EXPECT_FALSE(downkey[latch_drop]);
}

// The quest is numbered 77 in all rows; goal tells whether destroying the item should count
// towards it.
struct DestroyCase {
  const char* name;
  int kind;
  int quest_id_of_item;
  int goals_before;
  bool goal;
};

class DestroyQuestItem : public ItemPanel, public ::testing::WithParamInterface<DestroyCase> {};

// The item is destroyed whatever its number; only the effect on the quest differs. From three
// goals one press leaves two and the variant stays 1. From one goal it leaves none, the variant
// becomes variant_goal_achieved and the locator is set to the return zone.
TEST_P(DestroyQuestItem, OnlyADestroyQuestWithTheItemsNumberReachesAGoal) {
  const DestroyCase& c = GetParam();
  give_quest(c.kind, 77, c.goals_before);
  hero->quest.variant = 1;
  ITEM* copy = select_new(0, false, "IDOL");
  copy->quest_id = c.quest_id_of_item;
  copy->plain = true;
  copy->type = type_quest_item;
  frame({KEY_R});
  EXPECT_EQ(hero->inventory[0], nullptr);
  EXPECT_EQ(posted("QUEST GOAL ACHIEVED"), c.goal);
  EXPECT_EQ(hero->quest.goals_left, c.goal ? c.goals_before - 1 : c.goals_before);
  // Reaching a goal and finishing the quest are different events: the sound and the goal message
  // come with both, the locator message only with the second.
  bool last = c.goal && c.goals_before == 1;
  EXPECT_EQ(hero->quest.variant, last ? variant_goal_achieved : 1);
  EXPECT_EQ(posted("RETURN ZONE IN LOCATOR"), last);
  if (last) {
    EXPECT_EQ(locator_string, "Quest Return Zone");
  }
  EXPECT_EQ(last_sample_call.sample == snd_succeed, c.goal);
  if (c.goal) {
    EXPECT_EQ(last_sample_call.frequency, 1000);
  }
  expect_quest_intact(77);
}

// The refusing rows differ from the first in one field each, either the item's number or the kind
// of quest, so a failure points at the condition that was missed. The lambda gives each case its
// name in the test output.
INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyQuestItem,
    ::testing::Values(DestroyCase{"LastGoalOfADestroyQuest", quest_destroy, 77, 1, true},
                      DestroyCase{"OneOfThreeGoals", quest_destroy, 77, 3, true},
                      DestroyCase{"AnotherQuestsItem", quest_destroy, 78, 1, false},
                      DestroyCase{"AReturnQuestsItem", quest_return, 77, 1, false},
                      DestroyCase{"ATalkQuest", quest_talk, 77, 1, false}),
    [](const ::testing::TestParamInfo<DestroyCase>& info) { return std::string(info.param.name); });

// ---- Wearing and removing -------------------------------------------------------

struct WearCase {
  const char* name;
  int slot_letter;
  // Zero means that the letter belongs to no body place, so the very first item is refused.
  int places;  // how many can be worn at once
};

class WearAndRemove : public ItemPanel, public ::testing::WithParamInterface<WearCase> {};

// One item more than fits is tried. For hands, items 0 and 1 go on and item 2 is refused with the
// message. The frame before each press shows the label with A up and clears the latch left by the
// item before.
TEST_P(WearAndRemove, EachBodyPlaceTakesSoManyAndThenRefuses) {
  const WearCase& c = GetParam();
  for (int n = 0; n <= c.places; n++) {
    ITEM* item = select_new(n, false, "THING");
    item->slot_letter = c.slot_letter;
    wipe_status_area();
    frame();
    const char* label = c.slot_letter == slot_device ? "(A)CTIVATE" : "WE(A)R";
    EXPECT_TRUE(shows(1860, 423, smallfont, C_Dark_Green, label));
    frame({KEY_A});
    frame();
    EXPECT_EQ(item->active, n < c.places) << "item " << n;
    EXPECT_EQ(posted("MAX TYPE ACTIVATED"), n == c.places);
  }
  int taken = 0;
  // Devices take no worn flag and are counted in player_devices_active, so only the sum of both
  // equals the number of places.
  for (bool w : hero->worn) taken += w;
  EXPECT_EQ(taken + player_devices_active, c.places);
  EXPECT_EQ(player_devices_active, c.slot_letter == slot_device ? c.places : 0);

  // Taking them all off again frees every place.
  for (int n = 0; n < c.places; n++) {
    // Only the first c.places items are active, so the refused one is left out. An active item
    // shows neither drop nor destroy; it has to be taken off first.
    selected_object = n;
    wipe_status_area();
    frame();
    const char* label = c.slot_letter == slot_device ? "DEACTI(V)ATE" : "REMO(V)E";
    EXPECT_TRUE(shows(1860, 423, smallfont, C_Dark_Green, label));
    EXPECT_TRUE(blank(1860, 405, 40, 16)) << "no drop for an active item";
    frame({KEY_V});
    frame();
    EXPECT_FALSE(hero->inventory[n]->active);
  }
  for (bool w : hero->worn) EXPECT_FALSE(w);
  EXPECT_EQ(player_devices_active, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Places, WearAndRemove,
    ::testing::Values(WearCase{"Hands", slot_hands, 2}, WearCase{"Feet", slot_feet, 2},
                      WearCase{"Legs", slot_legs, 1}, WearCase{"Body", slot_body, 1},
                      WearCase{"Head", slot_head, 1}, WearCase{"Weapon", slot_weapon, 1},
                      WearCase{"Devices", slot_device, 4}, WearCase{"NoPlace", 'z', 0}),
    [](const ::testing::TestParamInfo<WearCase>& info) { return std::string(info.param.name); });

// The flags of a pair count how many places are taken and do not say which item holds which.
// Removing either glove clears the first flag that is set, here 0, and one place remains taken by
// the other glove.
TEST_F(ItemPanel, RemovingTheSecondGloveClearsTheFirstFlag) {
  hero->worn[0] = hero->worn[1] = true;
  ITEM* second = select_new(1, true, "GLOVE");
  second->slot_letter = slot_hands;
  frame({KEY_V});
  EXPECT_FALSE(hero->worn[0]);
  EXPECT_TRUE(hero->worn[1]);
  EXPECT_FALSE(second->active);
  EXPECT_TRUE(shown_messages().empty());
}

// There are two places for hands, so the second glove is held back by the latch alone and not by a
// lack of room.
TEST_F(ItemPanel, WearIsOncePerPress) {
  ITEM* first = select_new(0, false, "GLOVE");
  first->slot_letter = slot_hands;
  frame({KEY_A});
  ASSERT_TRUE(first->active);
  ITEM* second = select_new(1, false, "GLOVE");
  second->slot_letter = slot_hands;
  frame({KEY_A});
  EXPECT_FALSE(second->active) << "A still held";
  frame();
  frame({KEY_A});
  EXPECT_TRUE(second->active);
}

// ---- ETUs and quick keys --------------------------------------------------------

TEST_F(ItemPanel, AnEtuOffersApplyAndTheShortcutHintsWithoutABotTargeted) {
  select_etu(4);
  frame();
  EXPECT_TRUE(shows(1860, 423, smallfont, C_Dark_Green, "(A)PPLY"));
  EXPECT_TRUE(shows(1860, 434, smallfont, C_Dark_Green, "USE SHIFT WITH"));
  EXPECT_TRUE(shows(1860, 443, smallfont, C_Dark_Green, "F2-F12 TO MAKE"));
  EXPECT_TRUE(shows(1860, 452, smallfont, C_Dark_Green, "SHORTCUT KEY"));
  EXPECT_TRUE(blank(1860, 463, 40, 8)) << "not bound yet";

  // A plain cell without a function shows them too; a bot cell does not.
  hero->target.set_position(&zone->pos[41][25]);
  wipe_status_area();
  frame();
  EXPECT_TRUE(shows(1860, 434, smallfont, C_Dark_Green, "USE SHIFT WITH"));
  // At a bot the shortcut hints give way, and the binding has to go with them. Shift with F3 would
  // otherwise write entry 1 of quick_etu.
  target_bot(41, 25, function_apparel_bot);
  wipe_status_area();
  key_shifts = KB_SHIFT_FLAG;
  frame({KEY_F3});
  EXPECT_TRUE(blank(1860, 434, 60, 20));
  EXPECT_EQ(quick_etu[1], no_shortcut) << "no binding while the hints are hidden";
}

// The latch serves as the sign that the request was taken. It has to clear in between, or the
// double click would find it already set and prove nothing.
TEST_F(ItemPanel, ApplyIsLatchedOnAAndOnThePlayFieldsDoubleClick) {
  select_etu(4);
  frame({KEY_A});
  EXPECT_TRUE(downkey[latch_use]);
  frame();
  EXPECT_FALSE(downkey[latch_use]);
  double_click_frame();
  EXPECT_TRUE(downkey[latch_use]);
}

// An entry of quick_etu is the function key's number minus 2, so F5 is entry 3. Binding slot 4
// there replaces the 9 and also clears entry 0, because a slot bound through the panel keeps one
// key only.
TEST_F(ItemPanel, ShiftWithAFunctionKeyBindsTheSlotAndBindingAnewMovesIt) {
  select_etu(4);
  quick_etu[0] = 4;   // F2
  quick_etu[3] = 9;   // F5 holds another slot
  key_shifts = KB_SHIFT_FLAG;
  frame({KEY_F5});
  EXPECT_EQ(quick_etu[0], no_shortcut);
  EXPECT_EQ(quick_etu[3], 4);
  EXPECT_TRUE(shows(1860, 463, smallfont, C_Dark_Green, "KEY: F5"));
  EXPECT_TRUE(shown_messages().empty()) << "no message";

  // Every frame the keys are held, no latch; two keys at once: the later wins.
  frame({KEY_F12});
  EXPECT_EQ(quick_etu[10], 4);
  EXPECT_EQ(quick_etu[3], no_shortcut);
  // The keys are gone through in rising order: F3 takes the slot first, then F7 takes it over,
  // which clears entry 1 again and leaves entry 5.
  frame({KEY_F3, KEY_F7});
  EXPECT_EQ(quick_etu[1], no_shortcut);
  EXPECT_EQ(quick_etu[5], 4);
  key_shifts = 0;
  frame({KEY_F9});
  EXPECT_EQ(quick_etu[5], 4) << "without Shift nothing is bound";
  frame({KEY_LSHIFT, KEY_F2});
  EXPECT_EQ(quick_etu[0], 4) << "a Shift key down binds as well";
}

// Two entries can hold one slot when they were not set through the panel. The search stops at the
// lower one, entry 6, and shows it as F8.
TEST_F(ItemPanel, TheBoundKeyShownIsTheFirstEntryHoldingTheSlot) {
  select_etu(2);
  quick_etu[6] = 2;
  quick_etu[8] = 2;
  frame();
  EXPECT_TRUE(shows(1860, 463, smallfont, C_Dark_Green, "KEY: F8"));
}

// is_etu alone does not make the record usable: without an effect there is no apply line and no
// latch. When opened it is shown like any other item, with its own letter and a value, so nothing
// follows the null pointer.
TEST_F(ItemPanel, AnEtuRecordWithoutItsEffectIsUsedLikeAnyPlainItem) {
  ITEM* husk = select_etu(3);
  delete husk->effect;
  husk->effect = nullptr;
  frame({KEY_A});
  EXPECT_TRUE(blank(1860, 423, 40, 8)) << "nothing to apply";
  EXPECT_FALSE(downkey[latch_use]);
  object_view = 3;
  frame();
  EXPECT_TRUE(shows(1513, 402, smallfont, C_Grey,
                    text_of("[L1] HEALING E.T.U. (-) +5  VALUE[%.1f]", value_item(husk, false))));
}

// ---- Keycards ----------------------------------------------------------------------

TEST_F(ItemPanel, TheRightCardUnlocksAndOutsideTownsStays) {
  // The door's land goes from locked to closed and, with O, back to locked. Unlocking does not
  // open it.
  ITEM* card = select_card(3, 42);
  POSITION& door = put_door(zone.get(), 41, 25, land_locked_door, 42);
  hero->target.set_position(&door);
  frame();
  EXPECT_TRUE(shows(1860, 423, smallfont, C_Dark_Green, "(U)NLOCK"));
  frame({KEY_U});
  EXPECT_EQ(door.land, land_closed_door);
  EXPECT_EQ(colour_of("DOOR HAS BEEN UNLOCKED"), 0xffff);
  EXPECT_EQ(hero->inventory[3], card);
  EXPECT_FALSE(posted("KEY HAS BEEN DESTROYED"));

  // Now closed: the card locks it again with O, once per press.
  wipe_status_area();
  // This frame does two jobs: it draws the new label and, with U up, clears the latch that the
  // unlocking set. O would be ignored without it.
  frame();
  EXPECT_TRUE(shows(1860, 423, smallfont, C_Dark_Green, "L(O)CK"));
  frame({KEY_O});
  EXPECT_EQ(door.land, land_locked_door);
  EXPECT_EQ(colour_of("DOOR HAS BEEN LOCKED"), 0xffff);
}

// Using up the card has to clear the slot, the selection and the view together, since anything
// later in the same frame still goes by them.
TEST_F(ItemPanel, InATownTheUnlockingCardIsUsedUpAndNothingElseActsOnIt) {
  zone->zone_type = zone_town;
  select_card(3, 42);
  POSITION& door = put_door(zone.get(), 40, 24, land_locked_door, 42);
  hero->target.set_position(&door);
  // R in the same frame finds the slot empty: nothing is destroyed twice.
  frame({KEY_U, KEY_R});
  EXPECT_EQ(door.land, land_closed_door);
  EXPECT_EQ(hero->inventory[3], nullptr);
  EXPECT_EQ(selected_object, -1);
  EXPECT_EQ(object_view, -1);
  EXPECT_EQ(colour_of("KEY HAS BEEN DESTROYED"), C_Red);
  EXPECT_FALSE(posted("OBJECT DESTROYED"));
}

// Only unlocking costs the card in a town; after locking it is still in slot 0.
TEST_F(ItemPanel, LockingWithACardIsAllowedInTowns) {
  zone->zone_type = zone_town;
  ITEM* card = select_card(0, 8);
  POSITION& door = put_door(zone.get(), 41, 25, land_closed_door, 8);
  hero->target.set_position(&door);
  frame({KEY_O});
  EXPECT_EQ(door.land, land_locked_door);
  EXPECT_EQ(hero->inventory[0], card);
}

// One row is a card, a door, the key pressed and the answer expected. The hero's cell is 40, 25,
// so 41, 25 is in reach.
struct CardRefusal {
  const char* name;
  int card_key;
  int door_x, door_y;
  int land;
  int door_key;
  int press;
  const char* message;  // null: nothing offered, nothing said
};

class CardRefusals : public ItemPanel, public ::testing::WithParamInterface<CardRefusal> {};

// The land and the card must both be unchanged, whichever check refuses. The door at 41, 26 has a
// fitting card and still fails, because reach does not count diagonals.
TEST_P(CardRefusals, TheDoorStaysAsItWas) {
  const CardRefusal& c = GetParam();
  ITEM* card = select_card(0, c.card_key);
  POSITION& door = put_door(zone.get(), c.door_x, c.door_y, c.land, c.door_key);
  hero->target.set_position(&door);
  frame({c.press});
  EXPECT_EQ(door.land, c.land);
  EXPECT_EQ(hero->inventory[0], card);
  if (c.message) {
    EXPECT_EQ(shown_messages(), std::vector<std::string>{c.message});
  } else {
    EXPECT_TRUE(shown_messages().empty());
    // Only the open door leaves the command line empty. A locked door still offers unlocking
    // there, although O does nothing to it.
    if (c.land == land_open_door) {
      EXPECT_TRUE(blank(1860, 423, 40, 8));
    }
  }
}

// The row without a lock shows that a card with no_key does not match a door with no_lock; having
// no number on both sides is not a match.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardRefusals,
    ::testing::Values(
        CardRefusal{"WrongNumber", 41, 41, 25, land_locked_door, 42, KEY_U, "ITEM IS NOT CORRECT KEY"},
        CardRefusal{"WrongNumberToLock", 41, 41, 25, land_closed_door, 42, KEY_O, "ITEM IS NOT CORRECT KEY"},
        CardRefusal{"DiagonalDoor", 42, 41, 26, land_locked_door, 42, KEY_U, "YOU ARE TOO FAR AWAY"},
        CardRefusal{"NoCardMatchesALocklessDoor", no_key, 41, 25, land_closed_door, no_lock, KEY_O,
                    "ITEM IS NOT CORRECT KEY"},
        CardRefusal{"AnOpenDoorOffersNothing", 42, 41, 25, land_open_door, 42, KEY_O, nullptr},
        CardRefusal{"OOnALockedDoorDoesNothing", 42, 41, 25, land_locked_door, 42, KEY_O, nullptr}),
    [](const ::testing::TestParamInfo<CardRefusal>& info) { return std::string(info.param.name); });

// Once unlocked, the door could be locked by O at once. As U is still down in that frame the
// shared latch holds, so sliding from one key to the other does not undo the unlocking.
TEST_F(ItemPanel, UAndOShareOneLatchClearedOnlyWithBothUp) {
  select_card(0, 5);
  POSITION& door = put_door(zone.get(), 41, 25, land_locked_door, 5);
  hero->target.set_position(&door);
  frame({KEY_U});
  ASSERT_EQ(door.land, land_closed_door);
  frame({KEY_U});
  frame({KEY_U, KEY_O});
  EXPECT_EQ(door.land, land_closed_door) << "U was never released";
  frame();
  frame({KEY_O});
  EXPECT_EQ(door.land, land_locked_door);
}

// ---- Selling ---------------------------------------------------------------------

struct SaleCase {
  const char* name;
  int rating;
  float factor;
};

class SalePrice : public ItemPanel, public ::testing::WithParamInterface<SaleCase> {};

// Starting from 10 credits and 1 earned, both must rise by the same price. The item goes neither
// into the bot's stock nor onto its cell.
TEST_P(SalePrice, TheBotPaysTheWorthTimesTheFactorOfTheRating) {
  const SaleCase& c = GetParam();
  zone->faction_rating = c.rating;
  ITEM* item = select_new(5, false, "HELMET");
  item->ac = 3;
  item->value = 2;
  float price = value_item(item, false) * c.factor;
  EXPECT_FLOAT_EQ(sale_price(item), price);
  hero->credits = 10;
  hero->credits_earned = 1;
  POSITION& bot = target_bot(41, 25, function_apparel_bot);
  frame();
  EXPECT_TRUE(shows(1860, 456, smallfont, C_Dark_Green, "(F)SELL FOR:"));
  EXPECT_TRUE(shows(1860, 464, smallfont, C_Dark_Green, text_of("%.1f", price)));
  EXPECT_TRUE(shows(1860, 472, smallfont, C_Dark_Green, "CREDITS"));
  EXPECT_TRUE(blank(1860, 438, 60, 16)) << "no reload for what is no ETU";
  frame({KEY_F});
  EXPECT_EQ(hero->inventory[5], nullptr);
  EXPECT_EQ(selected_object, -1);
  EXPECT_FLOAT_EQ(hero->credits, 10 + price);
  EXPECT_FLOAT_EQ(hero->credits_earned, 1 + price);
  EXPECT_EQ(colour_of("YOU HAVE SOLD THAT ITEM"), 0xffff);
  EXPECT_EQ(sample_calls, 0);
  EXPECT_EQ(bot.stock, nullptr);
  EXPECT_EQ(items_on(41, 25), 0) << "the item leaves the game";
}

// The values sit on both sides of each step: 15 still pays 0.45, 16 to 60 pay 0.55 and 61 pays
// 0.65. A rating of -14 is the lowest that still sells, as -15 is refused in the next test.
INSTANTIATE_TEST_SUITE_P(Ratings, SalePrice,
                         ::testing::Values(SaleCase{"Blacklisted14", -14, 0.45f},
                                           SaleCase{"Fifteen", 15, 0.45f}, SaleCase{"Sixteen", 16, 0.55f},
                                           SaleCase{"Sixty", 60, 0.55f}, SaleCase{"SixtyOne", 61, 0.65f}),
                         [](const ::testing::TestParamInfo<SaleCase>& info) {
                           return std::string(info.param.name);
                         });

// The first bot is in reach, so only the rating can refuse; the second has a neutral rating but
// stands two cells away. The sale must leave the credits at 3 both times.
TEST_F(ItemPanel, SellingIsRefusedWhenBlacklistedOrOutOfReach) {
  ITEM* item = select_new(0);
  hero->credits = 3;
  zone->faction_rating = -15;
  target_bot(41, 25, function_wielding_bot);
  frame({KEY_F});
  EXPECT_EQ(colour_of("YOU ARE BLACKLISTED"), C_Red);
  EXPECT_EQ(hero->inventory[0], item);
  zone->faction_rating = 0;
  target_bot(42, 25, function_workshop_bot);
  // F is let go here. With the latch still set from the first attempt, the second press would be
  // ignored and no message about the distance would come.
  frame();
  frame({KEY_F});
  EXPECT_TRUE(posted("YOU ARE TOO FAR AWAY"));
  EXPECT_EQ(hero->inventory[0], item);
  EXPECT_FLOAT_EQ(hero->credits, 3);
}

// Selling comes first and empties the slot, so R has to look at the slot again and not at an item
// remembered from the start of the frame.
TEST_F(ItemPanel, SellingAndDestroyingInOneFrameSellsOnce) {
  select_new(0);
  hero->credits = 0;
  target_bot(41, 25, function_hospital_bot);
  frame({KEY_F, KEY_R});
  EXPECT_EQ(hero->inventory[0], nullptr);
  EXPECT_GT(hero->credits, 0);
  EXPECT_FALSE(posted("OBJECT DESTROYED"));
}

// The number matches a return quest, but a sale to a wielding bot is not a return: the goal stays
// open and the quest's own item must survive the loss of the copy.
TEST_F(ItemPanel, SellingTheQuestItemCopyLeavesTheQuestAlone) {
  give_quest(quest_return, 31, 1);
  ITEM* copy = select_new(0, false, "IDOL");
  copy->quest_id = 31;
  target_bot(41, 25, function_wielding_bot);
  frame({KEY_F});
  EXPECT_EQ(hero->inventory[0], nullptr);
  EXPECT_EQ(hero->quest.goals_left, 1);
  EXPECT_FALSE(posted("QUEST GOAL ACHIEVED"));
  expect_quest_intact(31);
}

// Neither the label nor the key may work on an active item, since selling it would leave its worn
// flag or device count behind.
TEST_F(ItemPanel, ActiveItemsAreNotForSale) {
  select_new(0, true);
  target_bot(41, 25, function_wielding_bot);
  frame({KEY_F});
  EXPECT_NE(hero->inventory[0], nullptr);
  EXPECT_TRUE(blank(1860, 456, 60, 24));
}

// ---- Reloading -------------------------------------------------------------------

TEST_F(ItemPanel, AnEquipmentBotReloadsOneChargeForTheRechargePrice) {
  // The limit is 20 charges and is tested before adding, so 19.5 is still reloaded and ends at
  // 20.5. The next press is refused. The ETU's max_charges of 5 plays no part in it.
  ITEM* etu = select_etu(1);
  etu->charges = 19.5f;
  float price = value_item(etu, true);
  hero->credits = price + 1;
  target_bot(40, 24, function_equipment_bot);
  frame();
  EXPECT_TRUE(shows(1860, 438, smallfont, C_Dark_Green, "REL(O)AD FOR"));
  EXPECT_TRUE(shows(1860, 446, smallfont, C_Dark_Green, text_of("%.1f", price)));
  EXPECT_TRUE(shows(1860, 456, smallfont, C_Dark_Green, "(F)SELL FOR:")) << "an ETU can be sold too";
  // The strip is a single row high because the sale price is drawn from y 464 on, right below it.
  EXPECT_TRUE(blank(1860, 463, 40, 1)) << "no shortcut hints at a bot";
  frame({KEY_O});
  EXPECT_FLOAT_EQ(etu->charges, 20.5f);
  EXPECT_FLOAT_EQ(hero->credits, 1);
  EXPECT_EQ(hero->etus_recharged, 1);
  EXPECT_EQ(colour_of("ETU CHARGE RELOADED"), C_Green);
  EXPECT_EQ(last_sample_call.sample, snd_pickup);
  EXPECT_EQ(last_sample_call.volume, 75);
  EXPECT_EQ(last_sample_call.frequency, 1000);
  EXPECT_EQ(last_sample_call.pan, 128);

  frame({KEY_O});
  EXPECT_EQ(hero->etus_recharged, 1) << "once per press";
  frame();
  // The old messages are cleared so that the comparison sees the refusal alone. Only 1 credit is
  // left here, yet the answer is about capacity, which is checked before the credits.
  clear_messages();
  frame({KEY_O});
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"ETU AT MAXIMUM CAPACITY"});
  EXPECT_FLOAT_EQ(etu->charges, 20.5f);
}

struct ReloadRefusal {
  const char* name;
  int rating;
  float charges;
  int bot_x;
  float credits_short;  // credits below the price by this much (0: enough)
  const char* message;
  // A 0 stands for white; any other value means red.
  int colour;
};

class ReloadRefusals : public ItemPanel, public ::testing::WithParamInterface<ReloadRefusal> {};

// The credits are set from the price, so credits_short alone decides whether they suffice. After a
// refusal the charges, the credits and the recharge count must all be as before.
TEST_P(ReloadRefusals, InTheirOrder) {
  const ReloadRefusal& c = GetParam();
  ITEM* etu = select_etu(1);
  etu->charges = c.charges;
  zone->faction_rating = c.rating;
  float price = value_item(etu, true);
  hero->credits = price - c.credits_short;
  target_bot(c.bot_x, 25, function_equipment_bot);
  frame({KEY_O});
  EXPECT_EQ(shown_messages(), std::vector<std::string>{c.message});
  EXPECT_EQ(colour_of(c.message), c.colour == 0 ? 0xffff : C_Red);
  EXPECT_FLOAT_EQ(etu->charges, c.charges);
  EXPECT_FLOAT_EQ(hero->credits, price - c.credits_short);
  EXPECT_EQ(hero->etus_recharged, 0);
}

// The first row breaks all four conditions, and each later row mends the one reported just before
// it. The messages therefore give the order of the checks: rating, capacity, reach, credits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReloadRefusals,
    ::testing::Values(
        ReloadRefusal{"BlacklistedBeforeFull", -15, 20, 42, 1, "YOU ARE BLACKLISTED", 1},
        ReloadRefusal{"FullBeforeReach", 0, 20, 42, 1, "ETU AT MAXIMUM CAPACITY", 0},
        ReloadRefusal{"ReachBeforeCredits", 0, 3, 42, 1, "YOU ARE TOO FAR AWAY", 0},
        ReloadRefusal{"TooFewCredits", 0, 3, 41, 0.5f, "NOT ENOUGH CREDITS", 0}),
    [](const ::testing::TestParamInfo<ReloadRefusal>& info) { return std::string(info.param.name); });

// O is pressed at a bot in reach with the ETU at 5 charges, so the bot's function is what
// withholds the command.
TEST_F(ItemPanel, OnlyEquipmentBotsReload) {
  ITEM* etu = select_etu(1);
  hero->credits = 1000;
  target_bot(41, 25, function_wielding_bot);
  frame({KEY_O});
  EXPECT_FLOAT_EQ(etu->charges, 5);
  EXPECT_TRUE(blank(1860, 438, 60, 16));
}

// ---- Returning quest items ---------------------------------------------------------

TEST_F(ItemPanel, ReturningTheQuestItemReachesTheGoalAndHandsInTheCopy) {
  // One goal is left, so a single return takes it to 0 and finishes the quest. The copy leaves the
  // backpack, while the quest keeps its own item and reward for the Quest panel.
  give_quest(quest_return, 12, 1);
  hero->quest.variant = 2;
  ITEM* copy = select_new(0, false, "IDOL");
  copy->quest_id = 12;
  target_bot(41, 25, function_quest_bot);
  frame();
  EXPECT_TRUE(shows(1860, 456, smallfont, C_Dark_Green, "RET(U)RN"));
  frame({KEY_U});
  EXPECT_EQ(hero->inventory[0], nullptr);
  EXPECT_EQ(selected_object, -1);
  EXPECT_EQ(hero->quest.goals_left, 0);
  EXPECT_EQ(hero->quest.variant, variant_goal_achieved);
  EXPECT_EQ(colour_of("QUEST GOAL ACHIEVED"), C_Green);
  EXPECT_EQ(colour_of("RETURN ZONE IN LOCATOR"), 0xffff);
  EXPECT_EQ(locator_string, "Quest Return Zone");
  EXPECT_EQ(locator_zone_x, zone->zone_x);
  // The locator ends at 40, 25 and not at the bot's cell, which is 41, 25.
  EXPECT_EQ(locator_x, 40);
  EXPECT_EQ(locator_y, 25);
  EXPECT_EQ(last_sample_call.sample, snd_succeed);
  EXPECT_EQ(last_sample_call.volume, 150);
  expect_quest_intact(12);
}

// The refused attempt at 42, 25 must cost nothing: the copy stays and both goals remain. After a
// frame without a click the same gesture succeeds next to the bot and leaves one goal.
TEST_F(ItemPanel, ADoubleClickReturnsTooAndReachIsNeeded) {
  give_quest(quest_return, 12, 2);
  ITEM* copy = select_new(0, false, "IDOL");
  copy->quest_id = 12;
  target_bot(42, 25, function_quest_bot);
  double_click_frame();
  EXPECT_TRUE(posted("YOU ARE TOO FAR AWAY"));
  EXPECT_EQ(hero->inventory[0], copy);
  target_bot(41, 25, function_quest_bot);
  frame();
  double_click_frame();
  EXPECT_EQ(hero->inventory[0], nullptr);
  EXPECT_EQ(hero->quest.goals_left, 1);
  EXPECT_EQ(hero->quest.variant, 0) << "goals are left";
  expect_quest_intact(12);
}

struct ReturnMismatch {
  const char* name;
  int kind;
  int item_quest_id;
  // Added to the y coordinate of the return zone, so 1 makes the quest end in a neighbouring zone
  // and 0 leaves it here.
  int return_zone_shift;
};

class ReturnNotOffered : public ItemPanel, public ::testing::WithParamInterface<ReturnMismatch> {};

// The bot is a quest bot in reach and U is down, so nothing but the mismatch can hold the item
// back. The label must be missing as well as the action.
TEST_P(ReturnNotOffered, WhenTheQuestDoesNotAskForIt) {
  const ReturnMismatch& c = GetParam();
  give_quest(c.kind, 12, 1);
  hero->quest.return_zone_y += c.return_zone_shift;
  ITEM* copy = select_new(0, false, "IDOL");
  copy->quest_id = c.item_quest_id;
  target_bot(41, 25, function_quest_bot);
  frame({KEY_U});
  EXPECT_EQ(hero->inventory[0], copy);
  EXPECT_TRUE(blank(1860, 456, 40, 8));
  EXPECT_EQ(hero->quest.goals_left, 1);
}

// The kind, the number and the return zone all have to agree; the rows break them singly. The
// third has an item that belongs to no quest at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReturnNotOffered,
    ::testing::Values(ReturnMismatch{"ADestroyQuest", quest_destroy, 12, 0},
                      ReturnMismatch{"AnotherQuestNumber", quest_return, 13, 0},
                      ReturnMismatch{"AnItemOfNoQuest", quest_return, item_quest_id_none, 0},
                      ReturnMismatch{"AnotherReturnZone", quest_return, 12, 1}),
    [](const ::testing::TestParamInfo<ReturnMismatch>& info) { return std::string(info.param.name); });

// Destroying counts only for a destroy quest, so the goal stays open although the numbers agree.
// The quest panel must still draw after the copy is gone.
TEST_F(ItemPanel, DestroyingTheQuestItemCopyOfAReturnQuestLeavesTheQuestWorking) {
  give_quest(quest_return, 12, 1);
  ITEM* copy = select_new(0, false, "IDOL");
  copy->quest_id = 12;
  frame({KEY_R});
  EXPECT_EQ(hero->inventory[0], nullptr);
  EXPECT_EQ(hero->quest.goals_left, 1);
  expect_quest_intact(12);
}

}  // namespace
