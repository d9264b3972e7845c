// Items between an actor and the ground, doors, and painting a cell from a
// template: packing of the ground slots, the one owner of every item, worn
// flags and the device count, the door action table with its names, colours,
// refusals and sounds, and which fields a template gives a cell.
#include "model/ground_and_doors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "model/actor.h"
#include "model/item.h"
#include "model/messages.h"
#include "model/position.h"
#include "model/zone.h"
#include "model/world.h"
#include "media/resources.h"
#include "media/sound.h"
#include "support/builders.h"

namespace {

// Every test gets its own open zone with hero at (40,25), who is also the global player. That
// matters because the device count, the door messages and the loudness of door sounds all depend
// on who or where the player is. The message and sound records are globals as well, so SetUp
// resets them.
class GroundAndDoors : public ::testing::Test {
 protected:
  void SetUp() override {
    zone = make_open_zone();
    hero = put_actor(zone.get(), 40, 25, "HERO");
    player = hero;
    player_devices_active = 0;
    option_sndfx = true;
    last_sample_call = SampleCall{};
    for (MESSAGE& m : msg) m = MESSAGE();
    current_message = 0;
    last_message.clear();
    last_message_number = 0;
  }
  void TearDown() override {
    // The zone and its hero belong to this test, so the global pointer must not outlive them.
    player = nullptr;
    player_devices_active = 0;
    option_sndfx = true;
  }

  // The x coordinate comes first: the outer index is the column.
  POSITION& cell(int x, int y) { return zone->pos[x][y]; }

  // How many places (ground slots anywhere in the zone, inventory slots of
  // the actors given) name this item: always exactly one.
  int owners(const ITEM* item, ACTOR* const* actors, int count) {
    int n = 0;
    for (auto& column : zone->pos)
      for (POSITION& c : column)
        for (THING& t : c.things)
          if (t.item == item) n++;
    for (int a = 0; a < count; a++)
      for (ITEM* held : actors[a]->inventory)
        if (held == item) n++;
    return n;
  }

  // The value of the nth rand() after srand(seed), from 0.
  static int roll(unsigned seed, int nth) {
    // This seeds the generator again and so destroys its current state. A test that wants to
    // compare its own next draw must take that draw before calling roll.
    srand(seed);
    int r = 0;
    for (int i = 0; i <= nth; ++i) r = rand();
    return r;
  }

  std::unique_ptr<ZONE> zone;
  ACTOR* hero = nullptr;
};

// ---- Dropping ----------------------------------------------------------------

TEST_F(GroundAndDoors, DroppingAnEmptySlotDoesNothing) {
  // drop_item has three results: 1 for a drop, 0 when there is nothing to drop from that slot, and
  // -1 when the item has no place to go.
  EXPECT_EQ(hero->drop_item(3), 0);
  EXPECT_FALSE(cell(40, 25).things[1].f_exists());
  // Slots outside the backpack are not dropped from.
  give_item(hero, inv_effects, true, "EFFECT");
  EXPECT_EQ(hero->drop_item(inv_effects), 0);
  EXPECT_EQ(hero->drop_item(-1), 0);
  EXPECT_NE(hero->inventory[inv_effects], nullptr);
}

TEST_F(GroundAndDoors, DroppingPutsTheSameItemInTheFirstEmptyGroundSlot) {
  // A and B take ground slots 1 and 2, as slot 0 is the actor's, so the sword must land in slot 3.
  put_ground_item(zone.get(), 40, 25, "A");
  put_ground_item(zone.get(), 40, 25, "B");
  ITEM* sword = give_item(hero, 5, true, "SWORD");
  sword->slot_letter = slot_device;  // any worn state: a dropped item is inactive
  // A stale place, which the drop must replace with the actor's own, (40,25).
  sword->x = 3;
  sword->y = 4;

  EXPECT_EQ(hero->drop_item(5), 1);
  const POSITION& here = cell(40, 25);
  EXPECT_EQ(here.things[3].item, sword);
  // A ground slot names one thing: with the item set, the actor and position pointers stay null.
  EXPECT_EQ(here.things[3].actor, nullptr);
  EXPECT_EQ(here.things[3].position, nullptr);
  EXPECT_FALSE(here.things[4].f_exists());
  EXPECT_EQ(here.things[0].actor, hero) << "the actor keeps standing in slot 0";
  EXPECT_EQ(hero->inventory[5], nullptr);
  EXPECT_FALSE(sword->active);
  EXPECT_EQ(sword->x, 40);
  EXPECT_EQ(sword->y, 25);
  EXPECT_EQ(owners(sword, &hero, 1), 1);
}

TEST_F(GroundAndDoors, DroppingOntoAFullCellChangesNothing) {
  // These fill ground slots 1 to 18, which leaves slot 19, the last of the cell, for one more
  // item.
  for (int i = 0; i < 18; i++) put_ground_item(zone.get(), 40, 25);
  ITEM* first = give_item(hero, 0, false, "FIRST");
  ITEM* second = give_item(hero, 1, true, "SECOND");
  second->slot_letter = slot_head;
  // Flag 6 belongs to the head. The refusal must come before the worn state is touched, or the
  // item would stay in the backpack with its place already given up.
  hero->worn[6] = true;

  // Eighteen items lie here: the nineteenth slot takes one more.
  EXPECT_EQ(hero->drop_item(0), 1);
  EXPECT_EQ(cell(40, 25).things[19].item, first);

  // Now all nineteen are taken.
  EXPECT_EQ(hero->drop_item(1), -1);
  EXPECT_EQ(hero->inventory[1], second);
  EXPECT_TRUE(second->active);
  EXPECT_TRUE(hero->worn[6]) << "a refused drop frees no place";
  EXPECT_EQ(owners(second, &hero, 1), 1);
}

TEST_F(GroundAndDoors, AnActorOnNoCellCannotDrop) {
  // This actor has no zone at all, so there is no ground to drop on and the item stays in slot 2.
  ACTOR stray;
  ITEM* item = give_item(&stray, 2, false);
  EXPECT_EQ(stray.drop_item(2), -1);
  EXPECT_EQ(stray.inventory[2], item);

  stray.zone = zone.get();
  // Now there is a zone, but column 80 lies outside it. The coordinates have to be checked before
  // they are used as an index.
  stray.x = 80;
  EXPECT_EQ(stray.drop_item(2), -1);
  EXPECT_EQ(stray.inventory[2], item);
}

TEST_F(GroundAndDoors, DroppingAWornItemFreesTheFirstTakenPlaceOfItsLetter) {
  struct Case {
    int letter;
    bool active;
    // The flags stand in a fixed order: 0 and 1 for the hands, 2 and 3 for the feet, 4 legs, 5
    // body, 6 head, 7 weapon. Hands and feet have two places each, so dropping one of a pair frees
    // the lower flag that is set.
    bool worn_before[worn_slots];
    bool worn_after[worn_slots];
  };
  const Case cases[] = {
      // A spare, unworn glove leaves the worn glove's hand flag alone.
      {slot_hands, false, {1, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}},
      // Of a pair, the first flag that is set.
      {slot_hands, true, {1, 1, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}},
      {slot_hands, true, {0, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {slot_feet, true, {0, 0, 1, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0}},
      {slot_feet, true, {0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {slot_legs, true, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 0, 1, 1, 1}},
      {slot_body, true, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 0, 1, 1}},
      {slot_head, true, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 0, 1}},
      {slot_weapon, true, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 0}},
      // A flag that is not set stays unset; other letters free nothing.
      {slot_weapon, true, {1, 1, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 1, 0}},
      {slot_effect, true, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}},
      {0, true, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}},
      {slot_device, true, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    ACTOR* npc = put_actor(zone.get(), 10, 10);
    for (int f = 0; f < worn_slots; f++) npc->worn[f] = c.worn_before[f];
    ITEM* item = give_item(npc, 7, c.active);
    item->slot_letter = c.letter;
    // The result is asserted, since a refused drop would leave the item in the inventory and the
    // delete below would free something still in use.
    ASSERT_EQ(npc->drop_item(7), 1);
    for (int f = 0; f < worn_slots; f++)
      EXPECT_EQ(npc->worn[f], c.worn_after[f]) << "letter " << c.letter << " flag " << f;
    EXPECT_FALSE(item->active);
    // Cleared before the delete, so that no ground slot is left pointing at a freed item.
    cell(10, 10).clear_pos();
    delete item;  // the zone no longer names it after clearing
  }
}

TEST_F(GroundAndDoors, DroppingEveryWornItemClearsEveryFlag) {
  const int letters[] = {slot_hands, slot_hands, slot_feet, slot_feet,
                         slot_legs,  slot_body,  slot_head, slot_weapon};
  // The worn items go into the even slots 0 to 14. Of the two hand items the first drop frees flag
  // 0 and the second flag 1, and the feet do the same with 2 and 3.
  for (int i = 0; i < 8; i++) {
    give_item(hero, i * 2, true)->slot_letter = letters[i];
    hero->worn[i] = true;
  }
  give_item(hero, 1, false)->slot_letter = slot_hands;  // a spare glove
  // Drops in slot order, so the spare glove in slot 1 goes between the two worn items for the
  // hands and frees nothing. Empty slots return 0 and are passed over.
  for (int s = 0; s < inv_backpack_count; s++) hero->drop_item(s);
  for (int f = 0; f < worn_slots; f++) EXPECT_FALSE(hero->worn[f]) << f;
  for (int s = 0; s < inv_backpack_count; s++) EXPECT_EQ(hero->inventory[s], nullptr);
  // Eight worn items and the spare make nine, filling ground slots 1 to 9 without a gap.
  EXPECT_EQ(cell(40, 25).things[9].item->name, "ITEM");
  EXPECT_FALSE(cell(40, 25).things[10].f_exists());
}

TEST_F(GroundAndDoors, OnlyThePlayersActiveDevicesCount) {
  // The count is a number kept by hand, not worked out from the inventory: it starts at 2 although
  // hero holds one active device, and the drop takes it down by one to 1.
  player_devices_active = 2;
  give_item(hero, 0, true)->slot_letter = slot_device;
  give_item(hero, 1, false)->slot_letter = slot_device;
  ASSERT_EQ(hero->drop_item(0), 1);
  EXPECT_EQ(player_devices_active, 1);
  ASSERT_EQ(hero->drop_item(1), 1);
  EXPECT_EQ(player_devices_active, 1) << "a device switched off takes no count";

  ACTOR* npc = put_actor(zone.get(), 12, 12);
  give_item(npc, 0, true)->slot_letter = slot_device;
  ASSERT_EQ(npc->drop_item(0), 1);
  EXPECT_EQ(player_devices_active, 1) << "an NPC's devices leave the count alone";
}

// ---- Taking ------------------------------------------------------------------

TEST_F(GroundAndDoors, TakingClosesTheGapBehindTheTakenItem) {
  ITEM* items[6] = {};
  const char* names[] = {"", "ONE", "TWO", "THREE", "FOUR", "FIVE"};
  // Items go to the first empty ground slot, so items[i] lies in slot i and the checks can use one
  // index for both.
  for (int i = 1; i <= 5; i++) items[i] = put_ground_item(zone.get(), 41, 25, names[i]);
  items[3]->active = true;
  give_item(hero, 0, false, "HELD");

  // Items behind the taken one move down by one: FOUR goes from slot 4 to 3, FIVE from 5 to 4, and
  // slot 5 becomes empty. Ground slots stay packed this way, so the first empty one also marks the
  // end of the items.
  ASSERT_EQ(hero->get_item(&cell(41, 25), 3), 1);
  const POSITION& there = cell(41, 25);
  EXPECT_EQ(there.things[1].item, items[1]);
  EXPECT_EQ(there.things[2].item, items[2]);
  EXPECT_EQ(there.things[3].item, items[4]);
  EXPECT_EQ(there.things[4].item, items[5]);
  for (int j = 5; j < things_per_cell; j++) EXPECT_FALSE(there.things[j].f_exists()) << j;

  // Into the first free backpack slot, left as it lay.
  EXPECT_EQ(hero->inventory[1], items[3]);
  // Taking rewrites neither the active flag nor the coordinates, unlike a drop, which sets both.
  EXPECT_TRUE(items[3]->active);
  EXPECT_EQ(items[3]->x, 41);
  EXPECT_EQ(items[3]->y, 25);
  for (int i = 1; i <= 5; i++) EXPECT_EQ(owners(items[i], &hero, 1), 1) << names[i];
}

TEST_F(GroundAndDoors, TakingTheLastOfNineteenEmptiesOnlySlotNineteen) {
  ITEM* items[20] = {};
  for (int i = 1; i <= 19; i++) items[i] = put_ground_item(zone.get(), 41, 25);
  // Nothing lies behind slot 19, so nothing moves down; closing the gap must not read a slot 20,
  // which does not exist.
  ASSERT_EQ(hero->get_item(&cell(41, 25), 19), 1);
  for (int i = 1; i <= 18; i++) EXPECT_EQ(cell(41, 25).things[i].item, items[i]) << i;
  EXPECT_FALSE(cell(41, 25).things[19].f_exists());
  EXPECT_EQ(hero->inventory[0], items[19]);
}

TEST_F(GroundAndDoors, TakingIntoAFullBackpackChangesNothing) {
  // Fills the backpack and nothing more, so a free slot found further on, among the effects for
  // instance, would be a wrong place for the item.
  for (int s = 0; s < inv_backpack_count; s++) give_item(hero, s, false);
  ITEM* lying = put_ground_item(zone.get(), 40, 25, "LYING");
  // Slots 18 to 39 are free, but they are not the backpack.
  EXPECT_EQ(hero->get_item(&cell(40, 25), 1), -1);
  EXPECT_EQ(cell(40, 25).things[1].item, lying);
  for (int s = inv_effects; s < inventory_slots; s++) EXPECT_EQ(hero->inventory[s], nullptr);
  EXPECT_EQ(owners(lying, &hero, 1), 1);
}

TEST_F(GroundAndDoors, TakingFromAnEmptyOrInvalidGroundSlotReturnsZero) {
  put_ground_item(zone.get(), 40, 25);
  // Nothing to take gives 0, whether the ground slot is empty, the actor's, past the end, or the
  // cell itself is null. The -1 of the test above is kept for an item that has no room in the
  // backpack.
  EXPECT_EQ(hero->get_item(&cell(40, 25), 2), 0);
  EXPECT_EQ(hero->get_item(&cell(40, 25), 0), 0) << "slot 0 holds the actor, not an item";
  EXPECT_EQ(hero->get_item(&cell(40, 25), 20), 0);
  EXPECT_EQ(hero->get_item(nullptr, 1), 0);
  EXPECT_EQ(hero->inventory[0], nullptr);
  EXPECT_TRUE(cell(40, 25).things[1].f_exists());
}

TEST_F(GroundAndDoors, AnItemPassesBetweenActorsThroughTheGroundUncopied) {
  ACTOR* npc = put_actor(zone.get(), 41, 25);
  // Both actors are given to owners, which sees just the inventories it is handed; the count must
  // stay 1 after each step.
  ACTOR* both[] = {hero, npc};
  ITEM* gem = give_item(hero, 4, false, "GEM");
  ASSERT_EQ(hero->drop_item(4), 1);
  EXPECT_EQ(owners(gem, both, 2), 1);
  ASSERT_EQ(npc->get_item(&cell(40, 25), 1), 1);
  EXPECT_EQ(npc->inventory[0], gem);
  EXPECT_EQ(owners(gem, both, 2), 1);
  // Only the coordinate changes, while the cells still name the NPC at (41,25). That is enough,
  // because drop_item finds the cell by the actor's own x and y.
  npc->x = 40;  // the NPC steps onto the hero's cell to drop it there
  ASSERT_EQ(npc->drop_item(0), 1);
  ASSERT_EQ(hero->get_item(&cell(40, 25), 1), 1);
  EXPECT_EQ(hero->inventory[0], gem);
  EXPECT_EQ(owners(gem, both, 2), 1);
  // Brings the coordinate back in line with the cell that still holds the NPC.
  npc->x = 41;
}

// ---- Doors ---------------------------------------------------------------------

struct DoorCase {
  const char* what;
  // The land codes in the table are 1 for an open door, -1 closed, -2 locked, -3 a wall and 0
  // floor. A key_id of no_lock means that the door has no number, whereas 0 is a valid one.
  int land, key_id;
  bool actor_in_doorway, item_in_doorway;
  // Opening and closing ignore the key: those rows pass -2 and succeed on doors numbered 0, 7 and
  // 42. Locking and unlocking compare it with the door's number unless forced.
  int action, key;
  // Force skips the checks of state, key and obstruction. by_player chooses hero or an NPC as the
  // one acting, and refusal messages are shown for the player alone.
  bool force, by_player;
  int result, land_after, key_after;
  const char* name_after;  // null: the cell's name is left alone
  int colour;              // 0: unchanged; 1: open colour; 2: closed colour
  const char* message;     // null: no message
  bool sound;
};

// Some rows are easy to misread. A forced lock writes the given key into the door, so no_lock
// becomes 555, while a forced unlock keeps the old number, 5 and not 9. The player's closing of
// anything but an open door reports a blocked door, even a wall. Locking and unlocking change the
// name but neither colour nor sound, and an unknown action fails even when forced.
const DoorCase door_cases[] = {
    {"open a closed door", -1, no_lock, false, false, door_open, -2, false, true,
     1, 1, no_lock, "Open Door", 1, nullptr, true},
    {"open a closed door with a lock", -1, 7, false, false, door_open, -2, false, true,
     1, 1, 7, "Open Door ID7", 1, nullptr, true},
    {"open a door with key 0", -1, 0, false, false, door_open, -2, false, false,
     1, 1, 0, "Open Door ID0", 1, nullptr, true},
    {"the player opens a locked door", -2, 42, false, false, door_open, -2, false, true,
     0, -2, 42, nullptr, 0, "THE DOOR IS LOCKED", false},
    {"an NPC opens a locked door", -2, 42, false, false, door_open, -2, false, false,
     0, -2, 42, nullptr, 0, nullptr, false},
    {"the player opens an open door", 1, no_lock, false, false, door_open, -2, false, true,
     0, 1, no_lock, nullptr, 0, nullptr, false},
    {"forced open of a locked door", -2, 42, false, false, door_open, -2, true, true,
     1, 1, 42, "Open Door ID42", 1, nullptr, true},
    {"close an open door", 1, no_lock, false, false, door_close, -2, false, true,
     1, -1, no_lock, "Closed Door", 2, nullptr, true},
    {"close an open door with a lock", 1, 42, false, false, door_close, -2, false, false,
     1, -1, 42, "Closed Door ID42", 2, nullptr, true},
    {"the player closes on an item", 1, no_lock, false, true, door_close, -2, false, true,
     0, 1, no_lock, nullptr, 0, "THE DOOR IS BLOCKED", false},
    {"the player closes on an actor", 1, no_lock, true, false, door_close, -2, false, true,
     0, 1, no_lock, nullptr, 0, "THE DOOR IS BLOCKED", false},
    {"the player closes a closed door", -1, no_lock, false, false, door_close, -2, false, true,
     0, -1, no_lock, nullptr, 0, "THE DOOR IS BLOCKED", false},
    {"the player closes a wall", -3, no_lock, false, false, door_close, -2, false, true,
     0, -3, no_lock, nullptr, 0, "THE DOOR IS BLOCKED", false},
    {"an NPC closes on an item", 1, no_lock, false, true, door_close, -2, false, false,
     0, 1, no_lock, nullptr, 0, nullptr, false},
    {"forced close on an item", 1, no_lock, false, true, door_close, -2, true, true,
     1, -1, no_lock, "Closed Door", 2, nullptr, true},
    {"lock a closed door with its key", -1, 42, false, false, door_lock, 42, false, true,
     1, -2, 42, "Locked Door ID42", 0, nullptr, false},
    {"lock with another key", -1, 42, false, false, door_lock, 43, false, true,
     0, -1, 42, nullptr, 0, nullptr, false},
    {"lock an open door with its key", 1, 42, false, false, door_lock, 42, false, true,
     0, 1, 42, nullptr, 0, nullptr, false},
    {"forced lock brings its number", 1, no_lock, false, false, door_lock, 555, true, true,
     1, -2, 555, "Locked Door ID555", 0, nullptr, false},
    {"unlock a locked door with its key", -2, 42, false, false, door_unlock, 42, false, true,
     1, -1, 42, "Closed Door ID42", 0, nullptr, false},
    {"unlock with another key", -2, 42, false, false, door_unlock, 41, false, true,
     0, -2, 42, nullptr, 0, nullptr, false},
    {"unlock a closed, unlocked door", -1, 42, false, false, door_unlock, 42, false, true,
     0, -1, 42, nullptr, 0, nullptr, false},
    {"forced unlock of a floor cell", 0, 5, false, false, door_unlock, 9, true, true,
     1, -1, 5, "Closed Door ID5", 0, nullptr, false},
    {"no such action", -1, 42, false, false, 0, 42, true, true,
     0, -1, 42, nullptr, 0, nullptr, false},
    {"no such action either", -1, 42, false, false, 5, 42, true, true,
     0, -1, 42, nullptr, 0, nullptr, false},
};

TEST_F(GroundAndDoors, DoorActionsFollowTheTable) {
  const int open_colour = colour565(3, 7, 3);
  const int closed_colour = colour565(17, 20, 2);
  // A colour that no action sets, so a cell still showing it was not repainted; the name "BEFORE"
  // serves the same purpose.
  const int odd_colour = colour565(1, 2, 3);
  ACTOR* npc = put_actor(zone.get(), 38, 25, "NPC");
  for (const DoorCase& c : door_cases) {
    SCOPED_TRACE(c.what);
    // A new zone for each row keeps a blocker or item of one row out of the next. Those who act
    // stay in the fixture's zone, and the door is heard by its coordinates, one cell from hero.
    std::unique_ptr<ZONE> z = make_open_zone();
    POSITION& door = put_door(z.get(), 41, 25, c.land, c.key_id);
    door.model = 134;
    door.name = "BEFORE";
    door.color = odd_colour;
    ACTOR* blocker = c.actor_in_doorway ? put_actor(z.get(), 41, 25) : nullptr;
    if (c.item_in_doorway) put_ground_item(z.get(), 41, 25);
    for (MESSAGE& m : msg) m = MESSAGE();
    last_message.clear();
    // Without this the message would be stored further along, and the colour check on msg[0] would
    // look at a cleared entry.
    current_message = 0;
    int before = sample_calls;

    EXPECT_EQ(door.door_action(c.by_player ? hero : npc, c.action, c.key, c.force), c.result);
    EXPECT_EQ(door.land, c.land_after);
    EXPECT_EQ(door.key_id, c.key_after);
    EXPECT_EQ(door.name, c.name_after ? c.name_after : "BEFORE");
    EXPECT_EQ(door.color, c.colour == 1 ? open_colour : c.colour == 2 ? closed_colour : odd_colour);
    EXPECT_EQ(door.model, 134) << "the glyph never changes";
    if (c.message) {
      EXPECT_EQ(last_message, c.message);
      EXPECT_EQ(msg[0].color, 0xffff);
    } else {
      EXPECT_EQ(last_message, "");
    }
    EXPECT_EQ(sample_calls, before + (c.sound ? 1 : 0));
    if (c.sound) {
      EXPECT_EQ(last_sample_call.sample, snd_step);
      // One step from the player: 250 - 15 * 1 = 235.
      EXPECT_EQ(last_sample_call.volume, 235);
      EXPECT_EQ(last_sample_call.pan, 128);
      EXPECT_FALSE(last_sample_call.loop);
    }
    EXPECT_EQ(door.things[0].actor, blocker) << "whoever stands in the doorway stays";
  }
}

TEST_F(GroundAndDoors, DoorSoundFadesWithTheDistanceFromThePlayerWhoeverActs) {
  // The acting NPC stands at (0,0). If loudness went by the one who acts, the door there would be
  // heard and the one beside hero would not, the reverse of what the table asks.
  ACTOR* npc = put_actor(zone.get(), 0, 0, "FAR AWAY");
  struct Case { int x, y; bool heard; int volume; };
  // Volume is 250 less 15 for each step between door and player, counted along both axes. (56,25)
  // is 16 steps off and (30,31) is 10 + 6 = 16, both giving 250 - 240 = 10. At 17 steps the result
  // would be -5, and the sound is not played.
  const Case cases[] = {
      {40, 26, true, 235}, {56, 25, true, 10}, {30, 31, true, 10},
      {57, 25, false, 0},  {40, 42, false, 0}, {0, 0, false, 0},
  };
  for (const Case& c : cases) {
    put_door(zone.get(), c.x, c.y, land_closed_door);
    int before = sample_calls;
    srand(17);
    ASSERT_EQ(cell(c.x, c.y).door_action(npc, door_open, -2, false), 1);
    if (c.heard) {
      EXPECT_EQ(sample_calls, before + 1) << c.x << "," << c.y;
      EXPECT_EQ(last_sample_call.volume, c.volume);
      // One draw sets the frequency, 250 plus a remainder of 300, so it lies between 250 and 549.
      EXPECT_EQ(last_sample_call.frequency, 250 + roll(17, 0) % 300);
      // The call to roll has moved the generator on, so it is seeded again to give the closing
      // sound the same first draw.
      srand(17);
      ASSERT_EQ(cell(c.x, c.y).door_action(npc, door_close, -2, true), 1);
      EXPECT_EQ(last_sample_call.frequency, 250 + roll(17, 0) % 300);
    } else {
      EXPECT_EQ(sample_calls, before) << c.x << "," << c.y;
      // Taken before roll is called, because roll seeds the generator again and the comparison
      // would then prove nothing.
      int next = rand();
      EXPECT_EQ(next, roll(17, 0)) << "nothing drawn for a sound not played";
    }
  }
}

TEST_F(GroundAndDoors, DoorsAreSilentWithoutSoundEffects) {
  option_sndfx = false;
  put_door(zone.get(), 41, 25, land_closed_door);
  int before = sample_calls;
  // With the effects switched off not even the pitch is drawn, so the next number is still the
  // first of this seed.
  srand(5);
  EXPECT_EQ(cell(41, 25).door_action(hero, door_open, -2, false), 1);
  EXPECT_EQ(sample_calls, before);
  int next = rand();
  EXPECT_EQ(next, roll(5, 0));
}

TEST_F(GroundAndDoors, LockingAndUnlockingDrawNothing) {
  put_door(zone.get(), 41, 25, land_closed_door, 42);
  srand(8);
  EXPECT_EQ(cell(41, 25).door_action(hero, door_lock, 42, false), 1);
  EXPECT_EQ(cell(41, 25).door_action(hero, door_unlock, 42, false), 1);
  // The door already carries number 42. A forced lock replaces it, so the name ends in 107
  // afterwards.
  EXPECT_EQ(cell(41, 25).door_action(hero, door_lock, 100 + 7, true), 1);
  int next = rand();
  // Sound is on in this fixture, so three actions without a draw show that locking and unlocking
  // have no sound to pick a pitch for.
  EXPECT_EQ(next, roll(8, 0));
  EXPECT_EQ(cell(41, 25).name, "Locked Door ID107");
}

TEST_F(GroundAndDoors, ADoorCyclesThroughItsStates) {
  // A lockable door from a building: forced lock, then the keycard's round.
  POSITION& door = put_door(zone.get(), 41, 25, land_closed_door);
  // The door starts without a number; the forced lock gives it 63, and from then on key 63 works
  // without force.
  ASSERT_EQ(door.door_action(hero, door_lock, 63, true), 1);
  EXPECT_EQ(door.name, "Locked Door ID63");
  EXPECT_EQ(door.door_action(hero, door_open, -2, false), 0);
  EXPECT_EQ(last_message, "THE DOOR IS LOCKED");
  ASSERT_EQ(door.door_action(hero, door_unlock, 63, false), 1);
  // The order matters: opening a locked door is refused, so it has to be unlocked first, and it
  // keeps its number in the name while open.
  ASSERT_EQ(door.door_action(hero, door_open, -2, false), 1);
  EXPECT_EQ(door.name, "Open Door ID63");
  put_ground_item(zone.get(), 41, 25);
  EXPECT_EQ(door.door_action(hero, door_close, -2, false), 0);
  EXPECT_EQ(last_message, "THE DOOR IS BLOCKED");
  ITEM* lying = door.things[1].item;
  // The item in the doorway is what blocks the door. Once hero has taken it, the same call to
  // close succeeds.
  ASSERT_EQ(hero->get_item(&door, 1), 1);
  EXPECT_EQ(hero->inventory[0], lying);
  ASSERT_EQ(door.door_action(hero, door_close, -2, false), 1);
  ASSERT_EQ(door.door_action(hero, door_lock, 63, false), 1);
  EXPECT_EQ(door.land, land_locked_door);
  // The locked door keeps the colour that closing gave it, as locking does not repaint the cell.
  EXPECT_EQ(door.color, colour565(17, 20, 2));
}

// ---- Painting from a template -----------------------------------------------------

POSITION make_template() {
  // The values differ from one another within each group, such as the five damages or the three
  // link zone coordinates, so a mix-up between neighbouring fields would show.
  POSITION t;
  t.land = land_link;
  t.level = 9;
  t.liquid = true;
  t.name = "Teleporter";
  t.walk_cost = 2.5f;
  t.sight_factor = 0.5f;
  t.damage = 1.5f;
  t.fire_damage = 2.5f;
  t.cold_damage = 3.5f;
  t.poison_damage = 4.5f;
  t.electrical_damage = 5.5f;
  t.model = 150;
  t.color = 0x1234;
  t.link_zone_x = 50001;
  t.link_zone_y = 50002;
  t.link_zone_z = 49999;
  t.link_x = 7;
  t.link_y = 8;
  // A place other than that of any cell painted in the tests below, so copying it by mistake would
  // be noticed.
  t.x = 70;
  t.y = 45;
  t.function = function_terminal;
  t.stock_kind = 4;
  t.key_id = 77;
  t.destroy_type = destroy_minable;
  return t;
}

TEST_F(GroundAndDoors, PaintingCopiesTheTerrainAndKeepsThePlaceAndWhatIsOnIt) {
  POSITION source = make_template();
  // Stands for the template's stock; here keeps its own pointer, so the two must differ for the
  // check to mean anything.
  POSITION wares;
  ITEM* lying = put_ground_item(zone.get(), 40, 25);
  source.stock = &wares;
  POSITION& here = cell(40, 25);
  // Used just as an address that can be recognised again; nothing in the test reads stock from
  // that cell.
  POSITION* own_stock = &cell(0, 0);
  here.stock = own_stock;
  here.level = 3;

  // The second argument keeps the cell's old glyph and the third copies the level. With false and
  // true, here takes model 150 and its level goes from 3 to 9.
  here.set_land(source, false, true);
  EXPECT_EQ(here.land, land_link);
  EXPECT_EQ(here.level, 9);
  EXPECT_TRUE(here.liquid);
  EXPECT_EQ(here.name, "Teleporter");
  EXPECT_FLOAT_EQ(here.walk_cost, 2.5f);
  EXPECT_FLOAT_EQ(here.sight_factor, 0.5f);
  EXPECT_FLOAT_EQ(here.damage, 1.5f);
  EXPECT_FLOAT_EQ(here.fire_damage, 2.5f);
  EXPECT_FLOAT_EQ(here.cold_damage, 3.5f);
  EXPECT_FLOAT_EQ(here.poison_damage, 4.5f);
  EXPECT_FLOAT_EQ(here.electrical_damage, 5.5f);
  EXPECT_EQ(here.model, 150);
  EXPECT_EQ(here.color, 0x1234);
  EXPECT_EQ(here.link_zone_x, 50001);
  EXPECT_EQ(here.link_zone_y, 50002);
  EXPECT_EQ(here.link_zone_z, 49999);
  EXPECT_EQ(here.link_x, 7);
  EXPECT_EQ(here.link_y, 8);
  EXPECT_EQ(here.function, function_terminal);
  EXPECT_EQ(here.stock_kind, 4);
  EXPECT_EQ(here.key_id, 77);
  EXPECT_EQ(here.destroy_type, destroy_minable);
  // Its own place, occupants and wares cell stay.
  EXPECT_EQ(here.x, 40);
  EXPECT_EQ(here.y, 25);
  EXPECT_EQ(here.things[0].actor, hero);
  EXPECT_EQ(here.things[1].item, lying);
  EXPECT_EQ(here.stock, own_stock);
  // The template is not written to.
  EXPECT_EQ(source.x, 70);
  EXPECT_EQ(source.stock, &wares);
}

TEST_F(GroundAndDoors, PaintingMayKeepTheGlyphAndTheLevel) {
  struct Case { bool keep_model, copy_level; int model, level; };
  // The two switches work independently: keep_model chooses between 134 and 150, copy_level
  // between 3 and 9.
  const Case cases[] = {
      {false, true, 150, 9}, {true, true, 134, 9}, {false, false, 150, 3}, {true, false, 134, 3}};
  for (const Case& c : cases) {
    POSITION& here = cell(5, 5);
    // All four cases paint the same cell, so glyph, level and name are put back first; otherwise a
    // kept value could be left over from the case before.
    here.model = 134;
    here.level = 3;
    here.name = "Closed Door";
    here.set_land(make_template(), c.keep_model, c.copy_level);
    EXPECT_EQ(here.model, c.model) << c.keep_model << c.copy_level;
    EXPECT_EQ(here.level, c.level) << c.keep_model << c.copy_level;
    // The name always follows: one glyph may show under another terrain's name.
    EXPECT_EQ(here.name, "Teleporter");
  }
}

TEST_F(GroundAndDoors, PaintingPaintsSetCellsToo) {
  // The first-painter rule belongs to the painters: set_land itself always paints.
  POSITION& here = cell(6, 6);
  // Makes sure of the starting point: the cell already has a terrain, so painting it really does
  // replace something.
  ASSERT_EQ(here.land, land_floor);
  here.set_land(make_template(), false, false);
  EXPECT_EQ(here.land, land_link);
}

}  // namespace
