// The tool commands of the Inventory panel: the locktool's pick and set, the
// materials' building with the linking of teleporters, programming,
// assembling and hacking circuits, the asteroid porter and the peace crystal.
#include <allegro.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "media/input.h"
#include "media/platform.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/ground_and_doors.h"
#include "model/level_curve.h"
#include "model/messages.h"
#include "model/world.h"
#include "persist/slots.h"
#include "shell/present.h"
#include "statusbar/command_rules.h"
#include "statusbar/status.h"
#include "statusbar/tools.h"
#include "worldgen/item_factory.h"
#include "worldgen/zone_switch.h"
#include "support/status_fixtures.h"

namespace {

// These five variables are process-wide and outlive a fixture, so SetUp and TearDown both reset
// them. Otherwise a teleporter left waiting by one test would be taken as the partner of the first
// one built in the next.
void forget_pending_teleporter() { tele_x = tele_y = tele_zone_x = tele_zone_y = tele_zone_z = -1; }

// The first seed whose first rand() % n is m.
unsigned seed_rolling(int n, int m) {
  // The loop has no upper bound, so m must lie in 0 to n - 1 or it never returns. The search
  // leaves the generator one draw along; callers pass the returned seed to srand again so that the
  // next draw is the one that gives m.
  for (unsigned seed = 1;; seed++) {
    srand(seed);
    if (rand() % n == m) return seed;
  }
}

int packed(int r, int g, int b) { return colour565(r, g, b); }

// Every case of the tables below is shown by its name.
template <class Case>
auto operator<<(std::ostream& os, const Case& c) -> decltype(c.name, os) {
  // The trailing return type uses c.name inside decltype, so this template drops out for types
  // without a name member, and the comma expression makes the result the stream itself. GoogleTest
  // picks the operator up when it prints a parameter.
  return os << c.name;
}

// Fixture for the tool commands: helpers put an item in the backpack and select it, aim the player
// at a cell, and run single passes with chosen keys. The tests rely on the player standing at (40,
// 25), so (41, 25), (39, 25), (40, 24) and (40, 26) are within reach, while (41, 26) is a diagonal
// neighbour and too far.
class Tools : public StatusBarTest {
 protected:
  // The base fixture is set up first and torn down last, so the teleporter reset and the display
  // mode are laid over its state.
  void SetUp() override {
    StatusBarTest::SetUp();
    forget_pending_teleporter();
    display_mode = mode_items;
  }
  void TearDown() override {
    forget_pending_teleporter();
    StatusBarTest::TearDown();
  }

  // A plain tool in a backpack slot, selected.
  ITEM* hold(int type, int level, float charges = -1.0f, int slot = 0) {
    // Callers choose a slot other than 0 when they need to show that a result lands in the tool's
    // own slot or in the first empty one.
    ITEM* tool = give_item(hero, slot, false, "TOOL");
    tool->plain = true;
    tool->type = type;
    tool->level = level;
    tool->charges = charges;
    // The commands act on the selected slot, so a second call to hold also switches the tool in
    // use.
    selected_object = slot;
    return tool;
  }

  // An inactive device in a backpack slot, selected.
  ITEM* hold_device(int level, const std::string& name, int slot = 0) {
    ITEM* device = give_item(hero, slot, false, name);
    // A device is recognised by its slot letter, not by its type, so the type is left alone.
    // Hacking also wants it inactive, which a test can undo through the returned pointer.
    device->slot_letter = slot_device;
    device->level = level;
    selected_object = slot;
    return device;
  }

  // One pass of the panel's tool step with exactly these keys down, as the
  // Inventory panel runs it for the selected item.
  void use(std::initializer_list<int> keys = {}) {
    // Allegro declares key as a volatile array, which memset does not accept without the cast.
    // Clearing all of it first means a key from an earlier pass cannot leak into this one.
    memset(const_cast<char*>(key), 0, KEY_MAX);
    for (int k : keys) key[k] = 1;
    // Each call counts as a new frame, so two calls in a row stand for two successive passes of
    // the panel.
    frame_counter = ++frame_no;
    // Both commands run in every pass, so a test of one also shows that the other stays quiet for
    // the same item and keys.
    tool_commands();
    hack_command();
    // Clearing the array does not free a command's latch; only a later pass that sees the key up
    // does that. So use({KEY_O}) twice is one long press, and a bare use() between them makes it
    // two.
    memset(const_cast<char*>(key), 0, KEY_MAX);
    double_click[0] = double_click[1] = false;
  }
  void use_double_click() {
    // The flag is set before the pass because use() clears it at the end, which makes a double
    // click last exactly one pass.
    double_click[0] = true;
    use();
  }

  // The reference is to the live cell of the zone, so a test can read what a command did to it
  // after the pass.
  POSITION& aim_at(int x, int y) {
    POSITION& cell = zone->pos[x][y];
    hero->target.set_position(&cell);
    return cell;
  }

  // A bench is an ordinary cell given a function, terminal or workbench, and a level that limits
  // what can be made there.
  POSITION& bench(int x, int y, int function, int level) {
    POSITION& cell = aim_at(x, y);
    cell.function = function;
    cell.level = level;
    return cell;
  }

  POSITION& built_floor(int x, int y, int level = 5) {
    // The open zone's untouched cells are land_floor too, but named "Ground". Walk cost, level and
    // name are set here as well to give a built floor, for which the materials offer devices
    // instead of door, floor and wall.
    POSITION& cell = zone->pos[x][y];
    cell.land = land_floor;
    cell.walk_cost = 0.75f;
    cell.level = level;
    cell.name = "Floor";
    return cell;
  }

  // Tool labels share one column, font and colour, so only the height and the text vary: the first
  // line is at 423 and the next ones follow 8 pixels apart.
  bool label(int y, const std::string& text) const { return shows(1860, y, smallfont, C_Dark_Green, text); }
  // The count is checked first because the last call means nothing until some sample has been
  // played.
  bool sounded(SAMPLE* sample) const { return sample_calls > 0 && last_sample_call.sample == sample; }
};

// ---- Locktool: setting a lock ------------------------------------------------------

TEST_F(Tools, TheLocktoolOffersBothCommands) {
  // No key is down in this pass, so the labels must come from the selection alone, even with no
  // door targeted.
  hold(type_locktool, 3, 5);
  use();
  EXPECT_TRUE(label(423, "(P)ICK LOCK"));
  EXPECT_TRUE(label(431, "SET L(O)CK"));
}

// One way for setting a lock to be refused. A row may switch on two faults at once, and its
// message then shows which check comes first.
struct SetLockRefusal {
  const char* name;
  int door_land;  // of the cell at (41, 25); land_floor: no door
  bool town;
  // Moves the door from the straight neighbour (41, 25) to the diagonal one, which is out of
  // reach.
  bool diagonal;  // the door at (41, 26) instead
  bool full_backpack;
  // The door is still placed, but the player does not target it.
  bool no_target;
  const char* message;
};

class SetLockRefusals : public Tools, public ::testing::WithParamInterface<SetLockRefusal> {};

TEST_P(SetLockRefusals, ChangeNothingAndCostNothing) {
  const SetLockRefusal& c = GetParam();
  ITEM* tool = hold(type_locktool, 3, 5);
  int y = c.diagonal ? 26 : 25;
  // For land_floor the zone's own cell is used as it is; otherwise a door with key number 42 is
  // placed, so that a changed lock would show up below.
  POSITION& door = c.door_land == land_floor ? zone->pos[41][y] : put_door(zone.get(), 41, y, c.door_land, 42);
  if (!c.no_target) hero->target.set_position(&door);
  if (c.town) zone->zone_type = zone_town;
  // The locktool sits in slot 0, so filling slots 1 to 17 leaves no room for the keycard.
  if (c.full_backpack)
    for (int s = 1; s < 18; s++) give_item(hero, s, false);
  int land = door.land;
  use({KEY_O});
  EXPECT_EQ(shown_messages(), std::vector<std::string>{c.message});
  EXPECT_EQ(colour_of(c.message), C_White);
  EXPECT_EQ(door.land, land);
  EXPECT_EQ(door.key_id, c.door_land == land_floor ? no_lock : 42);
  EXPECT_EQ(tool->charges, 5);
  EXPECT_EQ(sample_calls, 0);
  // With a full backpack slot 1 holds filler, so the check for a missing keycard only makes sense
  // in the other rows.
  if (!c.full_backpack) {
    EXPECT_EQ(hero->inventory[1], nullptr) << "no keycard";
  }
}

// TownBeforeReach and ReachBeforeBackpack each carry two faults and fix the order of the checks:
// town, then reach, then room for the card. A locked or an open door is refused just like bare
// ground.
INSTANTIATE_TEST_SUITE_P(
    Tools, SetLockRefusals,
    ::testing::Values(
        SetLockRefusal{"NoTarget", land_closed_door, false, false, false, true, "SELECT A CLOSED DOOR"},
        SetLockRefusal{"NotADoor", land_floor, false, false, false, false, "SELECT A CLOSED DOOR"},
        SetLockRefusal{"LockedDoor", land_locked_door, false, false, false, false, "SELECT A CLOSED DOOR"},
        SetLockRefusal{"OpenDoor", land_open_door, false, false, false, false, "SELECT A CLOSED DOOR"},
        SetLockRefusal{"InTown", land_closed_door, true, false, false, false, "CANNOT LOCK IN TOWN"},
        SetLockRefusal{"TownBeforeReach", land_closed_door, true, true, false, false, "CANNOT LOCK IN TOWN"},
        SetLockRefusal{"Diagonal", land_closed_door, false, true, false, false, "YOU ARE TOO FAR AWAY"},
        SetLockRefusal{"FullBackpack", land_closed_door, false, false, true, false, "YOUR INVENTORY IS FULL"},
        SetLockRefusal{"ReachBeforeBackpack", land_closed_door, false, true, true, false,
                       "YOU ARE TOO FAR AWAY"}),
    [](const ::testing::TestParamInfo<SetLockRefusal>& info) { return std::string(info.param.name); });

TEST_F(Tools, SetLockLocksTheDoorAndMakesItsKeycard) {
  // With the tool in slot 2 and filler in slot 0, the first empty slot is 1, which is where the
  // card is looked for.
  ITEM* tool = hold(type_locktool, 7, 5, 2);
  give_item(hero, 0, false);
  POSITION& door = put_door(zone.get(), 40, 24, land_closed_door);
  hero->target.set_position(&door);
  // A rating other than zero makes any change visible; unlike picking, setting a lock must leave
  // it at 12.
  zone->faction_rating = 12;
  srand(77);
  // Repeats the command's own draw. The same seed is set again afterwards, so the match holds only
  // while the lock number is the first random number the command takes.
  int code = 100 + rand() % 600;
  srand(77);
  use({KEY_O});
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"LOCK SET AND KEY MADE"});
  EXPECT_EQ(colour_of("LOCK SET AND KEY MADE"), C_Green);
  EXPECT_TRUE(sounded(snd_succeed));
  EXPECT_EQ(last_sample_call.volume, 150);
  EXPECT_EQ(last_sample_call.frequency, 1000);
  EXPECT_EQ(door.land, land_locked_door);
  EXPECT_EQ(door.key_id, code);
  EXPECT_EQ(door.name, "Locked Door ID" + std::to_string(code));

  ITEM* card = hero->inventory[1];  // the first empty slot
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->key_id, code);
  EXPECT_EQ(card->name, "KEYCARD ID" + std::to_string(code));
  // The card takes the level of the locktool, 7 here.
  EXPECT_EQ(card->level, 7);
  EXPECT_TRUE(card->plain);
  EXPECT_EQ(tool->charges, 4);
  EXPECT_EQ(selected_object, 2);
  EXPECT_EQ(zone->faction_rating, 12);
  // Setting a lock must not be counted as a pick, neither won nor lost.
  EXPECT_EQ(hero->picks + hero->failed_picks, 0);
}

TEST_F(Tools, SetLockNumbersRunFrom100To699AndReplaceAnOldLock) {
  POSITION& door = put_door(zone.get(), 41, 25, land_closed_door, 42);
  hero->target.set_position(&door);
  // Both start outside the range of lock numbers, so the first code replaces them.
  int lowest = 1000, highest = 0;
  for (unsigned seed = 1; seed <= 300; seed++) {
    // A new tool for every seed keeps the charges from running out during the 300 rounds.
    hold(type_locktool, 1, 5);
    // The backpack holds owning raw pointers, so last round's card is deleted before the slot is
    // emptied. Emptying it makes the next card land in slot 1 again; in the first round the
    // pointer is null and delete does nothing.
    delete hero->inventory[1];
    hero->inventory[1] = nullptr;
    // The last round left the door locked, and a locked door would be refused.
    door.land = land_closed_door;
    srand(seed);
    use({KEY_O});
    // A pass with no key down frees the latch; without it the next seed's press would be ignored
    // and the door would stay closed.
    use();
    ASSERT_EQ(door.land, land_locked_door);
    ASSERT_EQ(hero->inventory[1]->key_id, door.key_id);
    lowest = std::min(lowest, door.key_id);
    highest = std::max(highest, door.key_id);
  }
  EXPECT_GE(lowest, 100);
  EXPECT_LE(highest, 699);
  // Of the 600 numbers 30 lie below 130, so each draw misses them with a chance of 0.95 and 300
  // draws all miss them about twice in ten million. A narrower range in the command would
  // therefore fail here or at the upper bound.
  EXPECT_LT(lowest, 130);
  EXPECT_GT(highest, 670);
  EXPECT_NE(door.key_id, 42) << "the old keycard fits no more";
}

TEST_F(Tools, TheLastChargeTakesTheLocktool) {
  hold(type_locktool, 1, 1);
  // Slot 0 is also the one being viewed, so the test can show that losing the tool closes the view
  // as well as the selection.
  object_view = 0;
  hero->target.set_position(&put_door(zone.get(), 41, 25, land_closed_door));
  use({KEY_O});
  EXPECT_EQ(shown_messages(), (std::vector<std::string>{"LOCK SET AND KEY MADE", "LOCKTOOLS DEPLETED"}));
  EXPECT_EQ(colour_of("LOCKTOOLS DEPLETED"), C_Red);
  EXPECT_EQ(hero->inventory[0], nullptr);
  // The card went to slot 1 because the tool still filled slot 0 when the card was made; the tool
  // is removed only afterwards.
  EXPECT_NE(hero->inventory[1], nullptr) << "the keycard stays";
  EXPECT_EQ(selected_object, -1);
  EXPECT_EQ(object_view, -1);
}

// ---- Locktool: picking a lock ------------------------------------------------------

struct PickRefusal {
  // One way for picking to be refused. The levels decide whether the tool may try at all: it must
  // be at least as high as the door, so 4 against 5 is refused and 5 against 5 is allowed.
  const char* name;
  int door_land;
  int tool_level, door_level;
  bool diagonal;
  const char* message;
};

class PickRefusals : public Tools, public ::testing::WithParamInterface<PickRefusal> {};

TEST_P(PickRefusals, ChangeNothingAndCostNothing) {
  const PickRefusal& c = GetParam();
  ITEM* tool = hold(type_locktool, c.tool_level, 5);
  POSITION& door = put_door(zone.get(), 41, c.diagonal ? 26 : 25, c.door_land, 300);
  door.level = c.door_level;
  hero->target.set_position(&door);
  // The refusal happens in a town with a rating of 20, so a standing that dropped for a mere
  // refused try would be seen.
  zone->zone_type = zone_town;
  zone->faction_rating = 20;
  use({KEY_P});
  EXPECT_EQ(shown_messages(), std::vector<std::string>{c.message});
  EXPECT_EQ(colour_of(c.message), C_White);
  EXPECT_EQ(door.land, c.door_land);
  EXPECT_EQ(tool->charges, 5);
  EXPECT_EQ(zone->faction_rating, 20);
  EXPECT_EQ(sample_calls, 0);
  EXPECT_EQ(hero->picks + hero->failed_picks, 0);
}

// LevelBeforeReach has a tool too weak and a door too far, and the message about the tool wins.
// ClosedDoor shows that only a locked door can be picked.
INSTANTIATE_TEST_SUITE_P(
    Tools, PickRefusals,
    ::testing::Values(PickRefusal{"ClosedDoor", land_closed_door, 5, 1, false, "SELECT A LOCKED DOOR"},
                      PickRefusal{"OneLevelShort", land_locked_door, 4, 5, false, "BETTER LOCKTOOL REQUIRED"},
                      PickRefusal{"LevelBeforeReach", land_locked_door, 4, 5, true, "BETTER LOCKTOOL REQUIRED"},
                      PickRefusal{"Diagonal", land_locked_door, 5, 5, true, "YOU ARE TOO FAR AWAY"}),
    [](const ::testing::TestParamInfo<PickRefusal>& info) { return std::string(info.param.name); });

// A pick that was really attempted. In a town a success costs 17 points of standing (20 to 3) and
// a failure costs 3 (20 to 17); outside a town the rating stays put.
struct PickOutcome {
  const char* name;
  bool town;
  bool success;
  int rating_after;  // from 20
};

class PickOutcomes : public Tools, public ::testing::WithParamInterface<PickOutcome> {};

TEST_P(PickOutcomes, CountTeachAndCostTheTownItsStanding) {
  const PickOutcome& c = GetParam();
  ITEM* tool = hold(type_locktool, 5, 3);
  POSITION& door = put_door(zone.get(), 39, 25, land_locked_door, 321);
  door.level = 5;  // the tool's own level may try
  hero->target.set_position(&door);
  if (c.town) zone->zone_type = zone_town;
  zone->faction_rating = 20;
  int n = skill_check_divisor(hero, skill_lockpicking, 5);
  // The failing rows look for a remainder of 1, which cannot occur when the divisor is 1; the
  // search for a seed would then never end.
  ASSERT_GT(n, 1);
  // A remainder of 0 passes the skill check and 1 already fails it, so the seed decides the
  // outcome before the key is pressed.
  srand(seed_rolling(n, c.success ? 0 : 1));
  use({KEY_P});
  if (c.success) {
    EXPECT_EQ(shown_messages(), std::vector<std::string>{"LOCK SUCCESSFULLY PICKED"});
    EXPECT_EQ(colour_of("LOCK SUCCESSFULLY PICKED"), C_Green);
    EXPECT_TRUE(sounded(snd_succeed));
    EXPECT_EQ(door.land, land_closed_door);
    // Picking only turns the locked door into a closed one; its lock number stays on the cell.
    EXPECT_EQ(door.key_id, 321);
    EXPECT_EQ(hero->picks, 1);
    EXPECT_EQ(hero->failed_picks, 0);
    // The roll of 0 teaches nothing, so the skill is still 0 after a success.
    EXPECT_EQ(hero->lockpicking, 0);
  } else {
    // A skill of 0 always learns from a failure; the gain follows the failure.
    EXPECT_EQ(shown_messages(),
              (std::vector<std::string>{"LOCKPICK FAILED", "LOCKPICKING SKILL INCREASED"}));
    EXPECT_EQ(colour_of("LOCKPICK FAILED"), C_Red);
    EXPECT_EQ(colour_of("LOCKPICKING SKILL INCREASED"), C_Green);
    EXPECT_EQ(last_sample_call.sample, snd_fail);
    EXPECT_EQ(door.land, land_locked_door);
    EXPECT_EQ(hero->picks, 0);
    EXPECT_EQ(hero->failed_picks, 1);
    EXPECT_EQ(hero->lockpicking, 1);
  }
  EXPECT_EQ(zone->faction_rating, c.rating_after);
  // Won or lost, the attempt costs one charge: 3 becomes 2.
  EXPECT_EQ(tool->charges, 2);
}

INSTANTIATE_TEST_SUITE_P(Tools, PickOutcomes,
                         ::testing::Values(PickOutcome{"PickedInTown", true, true, 3},
                                           PickOutcome{"FailedInTown", true, false, 17},
                                           PickOutcome{"PickedOutside", false, true, 20},
                                           PickOutcome{"FailedOutside", false, false, 20}),
                         [](const ::testing::TestParamInfo<PickOutcome>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Tools, ATownsStandingFallsBelowMinus100WhenPicked) {
  hold(type_locktool, 5, 3);
  hero->lockpicking = 1000;  // the check always passes
  hero->target.set_position(&put_door(zone.get(), 41, 25, land_locked_door, 5));
  zone->zone_type = zone_town;
  // A successful pick takes 17, so -95 becomes -112, past the usual limit of -100.
  zone->faction_rating = -95;
  use({KEY_P});
  EXPECT_EQ(zone->faction_rating, -112) << "clamped only when the zone is next loaded";
}

TEST_F(Tools, ThePickAndSetKeysGuardEachOther) {
  ITEM* tool = hold(type_locktool, 5, 9);
  hero->lockpicking = 1000;
  POSITION& door = put_door(zone.get(), 41, 25, land_closed_door);
  hero->target.set_position(&door);
  use({KEY_O});
  ASSERT_EQ(door.land, land_locked_door);
  // O has not been seen up since the lock was set, so its latch still holds and the new press of P
  // does nothing.
  use({KEY_O, KEY_P});
  EXPECT_EQ(door.land, land_locked_door) << "held O blocks P";
  EXPECT_EQ(tool->charges, 8);
  // O is up in this pass, which frees its latch, and P counts as a fresh press although it was
  // already down in the pass before.
  use({KEY_P});
  EXPECT_EQ(door.land, land_closed_door) << "O released: P picks";
  use({KEY_P, KEY_O});
  EXPECT_EQ(door.land, land_closed_door) << "held P blocks O";
  // P has been down for three passes by now. The charges went from 9 to 8 for the lock and to 7
  // for the pick, with nothing for the passes in between.
  use({KEY_P});
  EXPECT_EQ(tool->charges, 7) << "once per press";
  // With both keys up both latches are free, so the next O sets the lock again.
  use();
  use({KEY_O});
  EXPECT_EQ(door.land, land_locked_door);
}

// ---- Building ----------------------------------------------------------------------

TEST_F(Tools, WithoutACellTheMaterialsAskForOne) {
  ITEM* materials = hold(type_materials, 3, 5);
  // The target is an actor, not a cell, so there is nowhere to build. The prompt takes the place
  // of the menu, and the key that is down neither posts a message nor uses a charge.
  hero->target.set_actor(hero);
  use({KEY_1});
  EXPECT_TRUE(label(423, "BUILD:"));
  EXPECT_TRUE(label(431, " SELECT"));
  EXPECT_TRUE(label(439, "   A"));
  EXPECT_TRUE(label(447, "POSITION"));
  EXPECT_TRUE(shown_messages().empty());
  EXPECT_EQ(materials->charges, 5);
}

TEST_F(Tools, TheMenuFollowsTheCell) {
  hold(type_materials, 3, 5);
  aim_at(41, 25);
  use();
  EXPECT_TRUE(label(423, "BUILD:"));
  EXPECT_TRUE(label(431, "(1)DOOR"));
  EXPECT_TRUE(label(439, "(2)FLOOR"));
  EXPECT_TRUE(label(447, "(3)WALL"));
  // The status area is wiped so that the labels of the first menu cannot satisfy or hide the
  // checks on the second.
  wipe_status_area();
  hero->target.set_position(&built_floor(41, 25));
  use();
  EXPECT_TRUE(label(431, "(1)LASER TRAP"));
  EXPECT_TRUE(label(439, "(2)HEAL POD"));
  EXPECT_TRUE(label(447, "(3)TELEPORTER"));
}

// Each flag switches on one fault of the cell and they can be combined, so a row shows which fault
// is reported when several are present.
struct BuildRefusal {
  const char* name;
  bool town, liquid, wall, actor, item, edge, far;
  const char* message;
};

class BuildRefusals : public Tools, public ::testing::WithParamInterface<BuildRefusal> {};

TEST_P(BuildRefusals, TheFirstFaultIsToldAndNothingIsUsed) {
  const BuildRefusal& c = GetParam();
  ITEM* materials = hold(type_materials, 3, 5);
  // An edge cell next to the player needs the player at the border; the
  // far cell is a diagonal neighbour.
  int x = 41, y = 25;
  if (c.edge) {
    // The player is moved by hand in three steps: out of the old cell's actor slot, into the one
    // at (1, 25), and in the hero's own x. That makes (0, 25) a straight neighbour and leaves the
    // edge as the only fault.
    zone->pos[40][25].things[slot_actor].set_nothing();
    zone->pos[1][25].things[slot_actor].set_actor(hero);
    hero->x = 1;
    x = 0;
  }
  // Together with edge this gives (0, 26), still diagonal to the player at (1, 25).
  if (c.far) y = 26;
  POSITION& cell = aim_at(x, y);
  if (c.town) zone->zone_type = zone_town;
  if (c.liquid) cell.liquid = true;
  if (c.wall) cell.land = land_solid;
  if (c.actor) put_actor(zone.get(), x, y);
  if (c.item) put_ground_item(zone.get(), x, y);
  // A copy, not a reference, since the live cell is what the command would change.
  POSITION before = cell;
  use({KEY_3});
  EXPECT_EQ(shown_messages(), std::vector<std::string>{c.message});
  EXPECT_EQ(colour_of(c.message), C_White);
  EXPECT_EQ(cell.land, before.land);
  EXPECT_EQ(cell.name, before.name);
  EXPECT_EQ(materials->charges, 5);
  EXPECT_EQ(sample_calls, 0);
  EXPECT_EQ(hero->builds + hero->failed_builds, 0);
}

// The rows go down in rank, and those with a lower fault left on prove that it is outranked: town
// beats them all, liquid beats a wall, a wall beats an occupant, an occupant beats the reach, an
// item beats edge and reach, and the edge beats the reach.
INSTANTIATE_TEST_SUITE_P(
    Tools, BuildRefusals,
    ::testing::Values(
        BuildRefusal{"Town", true, true, true, true, true, true, true, "CANNOT BUILD IN TOWN"},
        BuildRefusal{"Liquid", false, true, true, true, true, false, true, "CANNOT BUILD ON LIQUID"},
        BuildRefusal{"Wall", false, false, true, true, false, false, true, "INVALID BUILD POSITION"},
        BuildRefusal{"Someone", false, false, false, true, false, false, true, "POSITION IS OCCUPIED"},
        BuildRefusal{"AnItem", false, false, false, false, true, true, true, "POSITION IS OCCUPIED"},
        BuildRefusal{"Edge", false, false, false, false, false, true, true, "CANNOT BUILD ON EDGE"},
        BuildRefusal{"Diagonal", false, false, false, false, false, false, true, "YOU ARE TOO FAR AWAY"}),
    [](const ::testing::TestParamInfo<BuildRefusal>& info) { return std::string(info.param.name); });

// One thing the materials can make. on_floor picks the menu, since the same key gives a door on
// plain ground and a laser trap on a built floor.
struct BuildKindCase {
  const char* name;
  bool on_floor;
  int key;
  int land;
  int model;
  // Colour parts as colour565 takes them; the cell stores the packed value.
  int r, g, b;
  const char* cell_name;
  float walk_cost;
};

class BuildKinds : public Tools, public ::testing::WithParamInterface<BuildKindCase> {};

TEST_P(BuildKinds, MakeTheirCell) {
  const BuildKindCase& c = GetParam();
  ITEM* materials = hold(type_materials, 4, 6);
  hero->construction = 1000;  // the roll is always 0: the materials' level
  // The floor's level of 9 lies above the materials' level of 4, so it does not limit the result
  // and both menus give level 4.
  POSITION& cell = c.on_floor ? built_floor(40, 26, 9) : zone->pos[40][26];
  hero->target.set_position(&cell);
  use({c.key});
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"SUCCESSFUL CONSTRUCTION"});
  EXPECT_EQ(colour_of("SUCCESSFUL CONSTRUCTION"), C_Green);
  EXPECT_TRUE(sounded(snd_succeed));
  EXPECT_EQ(cell.land, c.land);
  EXPECT_EQ(cell.model, c.model);
  EXPECT_EQ(cell.color, packed(c.r, c.g, c.b));
  EXPECT_EQ(cell.name, c.cell_name);
  EXPECT_FLOAT_EQ(cell.walk_cost, c.walk_cost);
  EXPECT_EQ(cell.level, 4);
  EXPECT_EQ(cell.destroy_type, destroy_breakable);
  EXPECT_EQ(cell.key_id, no_lock) << "a built door has no lock";
  EXPECT_FALSE(cell.liquid);
  EXPECT_FLOAT_EQ(cell.sight_factor, 1.0f);
  // Building replaces almost everything in the cell, but its coordinates must still be its own.
  EXPECT_EQ(cell.x, 40);
  EXPECT_EQ(cell.y, 26);
  EXPECT_EQ(hero->builds, 1);
  EXPECT_EQ(materials->charges, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, BuildKinds,
    ::testing::Values(BuildKindCase{"Door", false, KEY_1, land_closed_door, 134, 17, 20, 2, "Closed Door", 0.8f},
                      BuildKindCase{"Floor", false, KEY_2, land_floor, 130, 3, 7, 3, "Floor", 0.75f},
                      BuildKindCase{"Wall", false, KEY_3, land_solid, 133, 13, 27, 13, "Solid Wall", 1.0f},
                      BuildKindCase{"LaserTrap", true, KEY_1, land_device, 64, 21, 5, 2, "Laser Trap", 8.0f},
                      BuildKindCase{"HealPod", true, KEY_2, land_device, 136, 2, 42, 2, "Heal Pod", 4.0f},
                      BuildKindCase{"Teleporter", true, KEY_3, land_link, 137, 7, 17, 21, "Unlinked Teleporter",
                                    1.0f}),
    [](const ::testing::TestParamInfo<BuildKindCase>& info) { return std::string(info.param.name); });

TEST_F(Tools, ABuiltFloorOffersTheDevicesAndABuiltDoorOpens) {
  hold(type_materials, 2, 6);
  hero->construction = 1000;
  POSITION& cell = aim_at(41, 25);
  use({KEY_2});
  ASSERT_EQ(cell.name, "Floor");
  wipe_status_area();
  // This pass does two jobs: it draws the menu for the new floor, and with no key down it frees
  // the latch for the door below.
  use();
  EXPECT_TRUE(label(431, "(1)LASER TRAP"));

  POSITION& door_cell = aim_at(39, 25);
  use({KEY_1});
  ASSERT_EQ(door_cell.land, land_closed_door);
  // The door is opened without a key, which shows that a built door works like any other and
  // carries no lock.
  EXPECT_EQ(door_cell.door_action(hero, door_open, door_no_key, false), 1);
  EXPECT_EQ(door_cell.name, "Open Door");
}

TEST_F(Tools, DevicesTakeTheirStrengthFromTheCurve) {
  for (int key_down : {KEY_1, KEY_2}) {
    hold(type_materials, 6, 6);
    hero->construction = 1000;
    // The second round builds over the first round's trap. built_floor resets only land, walk
    // cost, level and name, so whatever damage the trap left must be cleared by the build itself
    // for the heal pod to end at 0.
    POSITION& cell = built_floor(41, 25, 9);
    hero->target.set_position(&cell);
    // The expected strength is worked out by repeating the draws in the command's order: one for
    // the skill check, then those that lv_add takes. The same seed is then set again for the real
    // build.
    srand(31);
    rand();  // the skill check
    float curve = lv_add(6, key_down == KEY_1 ? 28.0f : -1.0f, 10, -0.5f);
    srand(31);
    use({key_down});
    // Frees the latch so that the next round's key is taken as a new press.
    use();
    if (key_down == KEY_1) {
      EXPECT_FLOAT_EQ(cell.damage, curve);
      EXPECT_EQ(cell.function, function_none);
    } else {
      // The cast drops the fraction towards zero, so a curve value of -7.6 would be stored as -7.
      EXPECT_EQ(cell.function, static_cast<int>(curve));
      EXPECT_LT(cell.function, 0) << "minus the health restored per second";
      EXPECT_FLOAT_EQ(cell.damage, 0.0f);
    }
  }
}

TEST_F(Tools, ADeviceOnALowFloorTakesTheFloorsLevel) {
  hold(type_materials, 12, 6);
  hero->construction = 1000;
  // Materials of level 12 on a floor of level 3 give a device of level 3: the lower of the two
  // counts.
  POSITION& cell = built_floor(41, 25, 3);
  hero->target.set_position(&cell);
  use({KEY_1});
  EXPECT_EQ(cell.name, "Laser Trap");
  EXPECT_EQ(cell.level, 3);
  // Built on plain ground the level is the roll's alone.
  hold(type_materials, 12, 6);
  POSITION& wall = aim_at(39, 25);
  // The ground's level is also set to 3, so the 12 expected below shows that only a built floor
  // limits the level.
  wall.level = 3;
  use();
  use({KEY_3});
  EXPECT_EQ(wall.level, 12);
}

// One result of the construction roll with materials of level 3. The remainder m is taken off the
// level, and anything below 1 fails: 3 - 2 = 1 is still built, 3 - 3 = 0 is not.
struct BuildRoll {
  const char* name;
  int m;
  bool built;
  int level;
};

class BuildRolls : public Tools, public ::testing::WithParamInterface<BuildRoll> {};

TEST_P(BuildRolls, YieldTheLevelLessTheRoll) {
  const BuildRoll& c = GetParam();
  ITEM* materials = hold(type_materials, 3, 5);
  POSITION& cell = aim_at(41, 25);
  int n = skill_check_divisor(hero, skill_construction, 3);
  ASSERT_GT(n, 3);
  srand(seed_rolling(n, c.m));
  use({KEY_3});
  std::vector<std::string> told;
  // Whether the skill grows depends on the roll and not on the outcome: DownToOne builds its wall
  // and still learns. The order also differs from lockpicking, where the failure is told first and
  // the gain second.
  if (c.m != 0) told.push_back("BUILDING SKILL INCREASED");  // a skill of 0 always learns
  told.push_back(c.built ? "SUCCESSFUL CONSTRUCTION" : "CONSTRUCTION FAILED");
  EXPECT_EQ(shown_messages(), told) << "the gain is told before the outcome";
  EXPECT_EQ(hero->construction, c.m != 0 ? 1 : 0);
  if (c.built) {
    EXPECT_EQ(cell.land, land_solid);
    EXPECT_EQ(cell.level, c.level);
    EXPECT_EQ(hero->builds, 1);
  } else {
    EXPECT_EQ(colour_of("CONSTRUCTION FAILED"), C_Red);
    EXPECT_EQ(last_sample_call.sample, snd_fail);
    EXPECT_EQ(cell.land, land_floor);
    // After a failure the cell is untouched and can be tried again.
    EXPECT_EQ(cell.name, "Ground");
    EXPECT_EQ(hero->failed_builds, 1);
  }
  EXPECT_EQ(materials->charges, 4) << "a failure costs a charge too";
}

INSTANTIATE_TEST_SUITE_P(Tools, BuildRolls,
                         ::testing::Values(BuildRoll{"Perfect", 0, true, 3}, BuildRoll{"DownToOne", 2, true, 1},
                                           BuildRoll{"DownToZero", 3, false, 0},
                                           BuildRoll{"FarBelow", 9, false, 0}),
                         [](const ::testing::TestParamInfo<BuildRoll>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Tools, TheBuildKeysShareOneLatchAndTheLowestWins) {
  ITEM* materials = hold(type_materials, 2, 9);
  hero->construction = 1000;
  POSITION& east = aim_at(41, 25);
  // Both keys go down in the same pass, and only one thing is built, for one charge.
  use({KEY_3, KEY_2});
  EXPECT_EQ(east.name, "Floor") << "2 before 3";
  POSITION& west = aim_at(39, 25);
  // Key 1 is newly pressed, but the three keys were never seen up together since the last build,
  // so nothing happens on the second cell.
  use({KEY_1});
  EXPECT_EQ(west.name, "Ground") << "the latch holds while any of the three keys is down";
  EXPECT_EQ(materials->charges, 8);
  use();
  use({KEY_1, KEY_2, KEY_3});
  EXPECT_EQ(west.name, "Closed Door") << "1 before 2";
}

TEST_F(Tools, TheLastChargeTakesTheMaterials) {
  // One build takes 1.5 down to 0.5, and a remainder below one charge already counts as used up.
  hold(type_materials, 2, 1.5f);
  hero->construction = 1000;
  aim_at(41, 25);
  use({KEY_3});
  EXPECT_EQ(shown_messages(), (std::vector<std::string>{"SUCCESSFUL CONSTRUCTION", "MATERIALS DEPLETED"}));
  EXPECT_EQ(colour_of("MATERIALS DEPLETED"), C_Red);
  EXPECT_EQ(hero->inventory[0], nullptr);
  EXPECT_EQ(selected_object, -1);
}

// ---- Teleporters ---------------------------------------------------------------------

class Teleporters : public Tools {
 protected:
  // Adds what linking needs on top of the tools fixture: a directory for zone files, a save slot,
  // a skill that always builds, and zone coordinates to recognise in the links.
  void SetUp() override {
    Tools::SetUp();
    // The result is ignored because the directory may already be there from an earlier test.
    mkdir("gamedata", 0755);  // linking writes the pending teleporter's zone
    Playing_Slot = 0;
    hero->construction = 1000;
    zone->zone_x = 50100;
    zone->zone_y = 50200;
    zone->zone_z = 50000;
  }

  // Builds a teleporter on a floor at (x, y) next to the player, from fresh materials.
  POSITION& build_teleporter(int x, int y) {
    // New materials for every teleporter mean that neither charges nor a depleted tool can
    // interfere when several are built in one test.
    hold(type_materials, 5, 9);
    POSITION& cell = built_floor(x, y);
    hero->target.set_position(&cell);
    // Frees the latch that the previous teleporter's key may still hold; without this pass the
    // second build in a test would be ignored.
    use();
    use({KEY_3});
    return cell;
  }

  // The arguments are the zone first and the cell in it last, in the order of the link fields.
  void expect_link(const POSITION& cell, int zx, int zy, int zz, int x, int y) {
    EXPECT_EQ(cell.link_zone_x, zx);
    EXPECT_EQ(cell.link_zone_y, zy);
    EXPECT_EQ(cell.link_zone_z, zz);
    EXPECT_EQ(cell.link_x, x);
    EXPECT_EQ(cell.link_y, y);
  }
  // Here the cell comes first and the zone after it, the reverse of expect_link. All five are
  // integers, so the compiler would not notice a mix-up.
  void expect_pending(int x, int y, int zx, int zy, int zz) {
    EXPECT_EQ(tele_x, x);
    EXPECT_EQ(tele_y, y);
    EXPECT_EQ(tele_zone_x, zx);
    EXPECT_EQ(tele_zone_y, zy);
    EXPECT_EQ(tele_zone_z, zz);
  }
};

// Until it has a partner a teleporter leads to its own zone and cell, and the five pending
// variables remember where it stands.
TEST_F(Teleporters, TheFirstLeadsToItselfAndWaits) {
  POSITION& first = build_teleporter(41, 25);
  EXPECT_EQ(first.name, "Unlinked Teleporter");
  EXPECT_EQ(first.color, packed(7, 17, 21));
  expect_link(first, 50100, 50200, 50000, 41, 25);
  expect_pending(41, 25, 50100, 50200, 50000);
}

TEST_F(Teleporters, TheSecondLinksBothAndTheThirdWaitsAgain) {
  POSITION& first = build_teleporter(41, 25);
  POSITION& second = build_teleporter(39, 25);
  // Two builds posted the same text, and it is listed once; no failure message may appear beside
  // it.
  EXPECT_EQ(shown_messages(), (std::vector<std::string>{"SUCCESSFUL CONSTRUCTION"}));
  for (POSITION* cell : {&first, &second}) {
    EXPECT_EQ(cell->name, "Teleporter");
    // Linking changes the colour as well as the name: the last part goes from 21 to 31.
    EXPECT_EQ(cell->color, packed(7, 17, 31));
    EXPECT_EQ(cell->land, land_link);
  }
  expect_link(first, 50100, 50200, 50000, 39, 25);
  expect_link(second, 50100, 50200, 50000, 41, 25);
  // Only tele_x tells whether a teleporter is waiting; the other four may hold stale values and
  // must not be read as a sign of one.
  EXPECT_EQ(tele_x, no_pending_teleporter);
  // The pending one's zone, here the live one, is written with the pair.
  auto written = std::make_unique<ZONE>();
  // The file is read into a separate zone, so the checks below see what was written to disk and
  // not the live cells.
  ASSERT_EQ(written->load_zone(50100, 50200, 50000, false, true), load_complete);
  EXPECT_EQ(written->pos[41][25].name, "Teleporter");
  expect_link(written->pos[41][25], 50100, 50200, 50000, 39, 25);
  EXPECT_EQ(tele_zone_x, 50100) << "the other four keep their values";
  EXPECT_EQ(tele_zone_z, 50000);

  POSITION& third = build_teleporter(40, 24);
  EXPECT_EQ(third.name, "Unlinked Teleporter");
  expect_pending(40, 24, 50100, 50200, 50000);
  EXPECT_EQ(first.link_x, 39) << "the linked pair is left alone";
}

TEST_F(Teleporters, ABrokenPendingOneFailsTheLinkAndTheNewOneWaits) {
  POSITION& first = build_teleporter(41, 25);
  // Broken down to a plain floor before its partner is built.
  first.set_land(zone->pos[10][10], false, true);
  // Drops the messages of the first build, so the list below holds only what the second one
  // posted.
  clear_messages();
  POSITION& second = build_teleporter(39, 25);
  EXPECT_EQ(shown_messages(), (std::vector<std::string>{"PREVIOUS LINK FAILED", "SUCCESSFUL CONSTRUCTION"}));
  EXPECT_EQ(colour_of("PREVIOUS LINK FAILED"), C_Red);
  EXPECT_EQ(second.name, "Unlinked Teleporter");
  EXPECT_EQ(second.color, packed(7, 17, 21));
  expect_link(second, 50100, 50200, 50000, 39, 25);
  expect_pending(39, 25, 50100, 50200, 50000);
  // The new teleporter must not turn the broken cell back into a link.
  EXPECT_NE(first.land, land_link);
}

TEST_F(Teleporters, RebuiltOnTheBrokenOnesCellItNeverLinksToItself) {
  POSITION& first = build_teleporter(41, 25);
  first.set_land(zone->pos[10][10], false, true);
  clear_messages();
  // The pending coordinates and the new cell are now the same place. Without a check of the old
  // partner before the cell is changed, the new teleporter would find itself there and count as
  // linked.
  POSITION& again = build_teleporter(41, 25);
  EXPECT_TRUE(posted("PREVIOUS LINK FAILED"));
  EXPECT_EQ(again.name, "Unlinked Teleporter");
  expect_pending(41, 25, 50100, 50200, 50000);
}

TEST_F(Teleporters, APendingOneWhoseZoneIsNotOnDiskFailsTheLink) {
  // The pending teleporter is set by hand to a zone for which no file was written, so looking up
  // the partner has to fail.
  tele_x = 12;
  tele_y = 13;
  tele_zone_x = 777;
  tele_zone_y = 888;
  tele_zone_z = 50000;
  POSITION& cell = build_teleporter(41, 25);
  EXPECT_EQ(shown_messages(), (std::vector<std::string>{"PREVIOUS LINK FAILED", "SUCCESSFUL CONSTRUCTION"}));
  EXPECT_EQ(cell.name, "Unlinked Teleporter");
  expect_pending(41, 25, 50100, 50200, 50000);
  // The file name is the three zone coordinates with five digits each: 777, 888 and 50000 give
  // 00777, 00888 and 50000.
  EXPECT_FALSE(file_exists("gamedata/007770088850000.dat")) << "nothing is written for a missing zone";
}

TEST_F(Teleporters, APendingCellOffTheGridFailsTheLink) {
  for (int bad : {-5, 80, 50}) {
    tele_x = bad;
    // Each value tests another side: -5 puts both coordinates below zero, 80 is used for x alone
    // with y at 10, and 50 gives the cell (50, 50), where y is the one that is off.
    tele_y = bad == 80 ? 10 : bad;
    tele_zone_x = 50100;
    tele_zone_y = 50200;
    tele_zone_z = 50000;
    clear_messages();
    build_teleporter(41, 25);
    EXPECT_TRUE(posted("PREVIOUS LINK FAILED")) << bad;
    expect_pending(41, 25, 50100, 50200, 50000);
    // Puts a blank cell in place of the teleporter before the next round. The coordinates must be
    // set again because a fresh POSITION does not know where it stands.
    zone->pos[41][25] = POSITION();
    zone->pos[41][25].x = 41;
    zone->pos[41][25].y = 25;
  }
}

// A zone elsewhere, on disk, holding the pending teleporter at (12, 13).
class DistantTeleporter : public Teleporters {
 protected:
  void SetUp() override {
    Teleporters::SetUp();
  }

  // Writes the zone; false when it does not read back as written.
  bool write_distant_zone(bool stub) {
    auto distant = make_open_zone(777, 888, 50000);
    // The time and the rating are unusual values, so the link test can tell that they survived the
    // rewriting of the zone.
    distant->last_visit = 345.0f;
    distant->faction_rating = -7;
    POSITION& pending = distant->pos[12][13];
    pending.land = land_link;
    pending.model = 137;
    pending.name = "Unlinked Teleporter";
    pending.color = packed(7, 17, 21);
    // The link points at the cell itself, just as a first teleporter is left when it is built.
    pending.link_zone_x = 777;
    pending.link_zone_y = 888;
    pending.link_zone_z = 50000;
    pending.link_x = 12;
    pending.link_y = 13;
    distant->save_zone(stub, true);
    auto probe = std::make_unique<ZONE>();
    // Reads the tag back from disk, so a failed write stops the test at its start and is not
    // mistaken for a failed link.
    int tag = probe->load_zone(777, 888, 50000, true, true);
    if (tag != (stub ? load_stub : load_complete)) return false;
    // The pending variables are set only once the file is known to be good.
    tele_x = 12;
    tele_y = 13;
    tele_zone_x = 777;
    tele_zone_y = 888;
    tele_zone_z = 50000;
    return true;
  }

  // Gives the caller its own copy, freshly read from disk, so it shows what the link wrote there.
  std::unique_ptr<ZONE> read_distant_zone() {
    auto distant = std::make_unique<ZONE>();
    distant->load_zone(777, 888, 50000, false, false);
    return distant;
  }
};

TEST_F(DistantTeleporter, LinksAcrossZonesAndWritesThePendingZoneKeepingItsTime) {
  ASSERT_TRUE(write_distant_zone(false));
  POSITION& cell = build_teleporter(41, 25);
  EXPECT_EQ(shown_messages(), (std::vector<std::string>{"SUCCESSFUL CONSTRUCTION"}));
  EXPECT_EQ(cell.name, "Teleporter");
  EXPECT_EQ(cell.color, packed(7, 17, 31));
  // The links cross over: the new cell leads to (12, 13) in the distant zone, and the cell there
  // leads back to (41, 25) in this one.
  expect_link(cell, 777, 888, 50000, 12, 13);
  EXPECT_EQ(tele_x, no_pending_teleporter);

  auto distant = read_distant_zone();
  const POSITION& pending = distant->pos[12][13];
  EXPECT_EQ(pending.name, "Teleporter");
  EXPECT_EQ(pending.color, packed(7, 17, 31));
  expect_link(pending, 50100, 50200, 50000, 41, 25);
  EXPECT_FLOAT_EQ(distant->last_visit, 345.0f) << "the pending zone keeps its own last-visit time";
  EXPECT_EQ(distant->faction_rating, -7);
}

TEST_F(DistantTeleporter, AStubIsNeverRewrittenAsComplete) {
  // The zone is saved as a stub, and the pending cell in it is otherwise the same as in the test
  // above, so only the tag can make the link fail.
  ASSERT_TRUE(write_distant_zone(true));
  build_teleporter(41, 25);
  EXPECT_TRUE(posted("PREVIOUS LINK FAILED"));
  expect_pending(41, 25, 50100, 50200, 50000);
  // The tag on disk must still say stub; writing the zone back as complete would pass off a
  // partial zone as a whole one.
  auto probe = std::make_unique<ZONE>();
  EXPECT_EQ(probe->load_zone(777, 888, 50000, true, true), load_stub);
}

// ---- Circuits: programming, assembling, hacking ---------------------------------------

struct CircuitCase {
  // One of the three circuit jobs, which share their flow of bench, reach, latch, roll and result.
  // A kit is assembled into a blank, a blank is programmed into a device, and a device can be
  // hacked into another.
  const char* name;
  bool hack;      // a device hacked, else a tool of `type`
  int type;
  int function;   // the bench
  int key;
  // A pointer to member lets one test body read and set a different skill for each job, as
  // hero->*c.skill; the two counters at the end work the same way.
  float ACTOR::*skill;
  const char* gain;
  const char* success;
  const char* failure;
  int ACTOR::*done;
  int ACTOR::*failed;
};

class Circuits : public Tools, public ::testing::WithParamInterface<CircuitCase> {
 protected:
  // The item worked on, at `level`, in slot 3.
  ITEM* hold_circuit(int level) {
    const CircuitCase& c = GetParam();
    // The name ends in CHIP because the hacked device takes over the old noun, which the success
    // test looks for.
    if (c.hack) return hold_device(level, "GREAT SIGHT CHIP", 3);
    return hold(GetParam().type, level, -1.0f, 3);
  }
};

TEST_P(Circuits, ASuccessReplacesTheItemInItsSlot) {
  const CircuitCase& c = GetParam();
  hold_circuit(5);
  hero->*c.skill = 1000;  // the roll is always 0
  // The bench's level of 9 is above the item's 5, so it does not limit the result.
  bench(41, 25, c.function, 9);
  use({c.key});
  EXPECT_EQ(shown_messages(), std::vector<std::string>{c.success});
  EXPECT_EQ(colour_of(c.success), C_Green);
  EXPECT_TRUE(sounded(snd_succeed));
  // The new item must be in the slot of the old one, so the selection still points at something
  // valid.
  ITEM* made = hero->inventory[3];
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(selected_object, 3) << "the selection stays";
  EXPECT_EQ(hero->*c.done, 1);
  EXPECT_EQ(hero->*c.failed, 0);
  if (c.hack) {
    // A hack is attempted one level below the device, so even a perfect roll turns level 5 into 4.
    EXPECT_EQ(made->level, 4) << "the device's level - 1";
    EXPECT_EQ(made->name.rfind("HACKED ", 0), 0u) << made->name;
    EXPECT_EQ(made->name, s_pre_name[0] + "CHIP");
    EXPECT_EQ(made->slot_letter, slot_device);
  } else if (c.type == type_blank_ic) {
    EXPECT_EQ(made->level, 5);
    EXPECT_FALSE(made->plain) << "a device with rolled bonuses";
    EXPECT_EQ(made->slot_letter, slot_device);
    EXPECT_EQ(made->name, s_pre_name[0] + "IC");
  } else {
    // A kit gives a plain blank circuit of its own level, which is in turn what programming starts
    // from.
    EXPECT_EQ(made->level, 5);
    EXPECT_TRUE(made->plain);
    EXPECT_EQ(made->type, type_blank_ic);
    EXPECT_EQ(made->name, "BLANK I.C.");
  }
}

TEST_P(Circuits, AFailureTeachesAndLosesTheItem) {
  const CircuitCase& c = GetParam();
  hold_circuit(c.hack ? 2 : 1);  // attempted at level 1 either way
  // The view is on the same slot, so losing the item must close it too.
  object_view = 3;
  bench(40, 24, c.function, 9);
  // Skill 0: the first roll is not 0 for this seed, so the result is below 1.
  Skill skill = c.hack ? skill_hacking : c.type == type_blank_ic ? skill_programming : skill_engineering;
  // The attempt is at level 1 and the remainder is 4, so the result would be 1 - 4 = -3, below the
  // lowest level that succeeds.
  srand(seed_rolling(skill_check_divisor(hero, skill, 1), 4));
  use({c.key});
  EXPECT_EQ(shown_messages(), (std::vector<std::string>{c.gain, c.failure}));
  EXPECT_EQ(colour_of(c.failure), C_Red);
  EXPECT_EQ(last_sample_call.sample, snd_fail);
  EXPECT_EQ(hero->inventory[3], nullptr);
  EXPECT_EQ(selected_object, -1);
  EXPECT_EQ(object_view, -1);
  EXPECT_EQ(hero->*c.failed, 1);
  EXPECT_EQ(hero->*c.done, 0);
  EXPECT_EQ(hero->*c.skill, 1);
}

TEST_P(Circuits, ALevelOneResultStillSucceeds) {
  const CircuitCase& c = GetParam();
  // A remainder of 2 off level 3 leaves 1, the lowest level that still counts as a success. The
  // skill of 0 also learns from that roll, so the gain is told first.
  hold_circuit(c.hack ? 4 : 3);  // attempted at level 3
  bench(41, 25, c.function, 9);
  Skill skill = c.hack ? skill_hacking : c.type == type_blank_ic ? skill_programming : skill_engineering;
  srand(seed_rolling(skill_check_divisor(hero, skill, 3), 2));
  use({c.key});
  EXPECT_EQ(shown_messages(), (std::vector<std::string>{c.gain, c.success}));
  ASSERT_NE(hero->inventory[3], nullptr);
  EXPECT_EQ(hero->inventory[3]->level, 1);
}

TEST_P(Circuits, NeedReachAndOncePerPress) {
  const CircuitCase& c = GetParam();
  ITEM* item = hold_circuit(5);
  hero->*c.skill = 1000;
  bench(41, 26, c.function, 9);
  // The refused press still sets the latch, so moving to a bench within reach does not help until
  // the key has been seen up.
  use({c.key});
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"YOU ARE TOO FAR AWAY"});
  EXPECT_EQ(hero->inventory[3], item);
  bench(41, 25, c.function, 9);
  use({c.key});
  EXPECT_EQ(hero->inventory[3], item) << "the key is still held";
  use();
  use({c.key});
  EXPECT_NE(hero->inventory[3], item);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, Circuits,
    ::testing::Values(CircuitCase{"Program", false, type_blank_ic, function_terminal, KEY_P,
                                  &ACTOR::computer_programming, "PROGRAMMING INCREASED", "PROGRAM SUCCESSFUL",
                                  "IC CODE CORRUPTED", &ACTOR::programs, &ACTOR::failed_programs},
                      CircuitCase{"Assemble", false, type_ic_kit, function_workbench, KEY_1,
                                  &ACTOR::computer_engineering, "ENGINEERING INCREASED", "ASSEMBLY SUCCESSFUL",
                                  "IC PARTS DESTROYED", &ACTOR::assembles, &ACTOR::failed_assembles},
                      CircuitCase{"Hack", true, 0, function_terminal, KEY_H, &ACTOR::computer_hacking,
                                  "HACKING SKILL INCREASED", "ITEM RECONFIGURED", "CATASTROPHIC FAILURE",
                                  &ACTOR::hacks, &ACTOR::failed_hacks}),
    [](const ::testing::TestParamInfo<CircuitCase>& info) { return std::string(info.param.name); });

TEST_F(Tools, TheCircuitLabels) {
  hold(type_blank_ic, 2);
  use();
  EXPECT_TRUE(label(423, "(P)ROGRAM"));
  wipe_status_area();
  hold(type_ic_kit, 2);
  use();
  EXPECT_TRUE(label(423, "(1)ASSEMBLE"));
}

// A wrong or missing bench. With cell false the player targets an actor instead of a cell, and
// function is not used.
struct BenchRefusal {
  const char* name;
  int type;
  int key;
  bool cell;
  int function;
  const char* message;
};

class BenchRefusals : public Tools, public ::testing::WithParamInterface<BenchRefusal> {};

TEST_P(BenchRefusals, KeepTheItem) {
  const BenchRefusal& c = GetParam();
  ITEM* item = hold(c.type, 2);
  if (c.cell) bench(41, 25, c.function, 5);
  else hero->target.set_actor(hero);
  use({c.key});
  EXPECT_EQ(shown_messages(), std::vector<std::string>{c.message});
  EXPECT_EQ(colour_of(c.message), C_White);
  EXPECT_EQ(hero->inventory[0], item);
  // A refusal at the bench is silent and comes before any roll, so the item cannot be lost by it.
  EXPECT_EQ(sample_calls, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, BenchRefusals,
    ::testing::Values(BenchRefusal{"ProgramWithoutTarget", type_blank_ic, KEY_P, false, 0, "SELECT A TERMINAL"},
                      BenchRefusal{"ProgramAtAWorkbench", type_blank_ic, KEY_P, true, function_workbench,
                                   "SELECT A TERMINAL"},
                      BenchRefusal{"AssembleWithoutCell", type_ic_kit, KEY_1, false, 0, "SELETC A WORKBENCH"},
                      BenchRefusal{"AssembleAtATerminal", type_ic_kit, KEY_1, true, function_terminal,
                                   "SELECT A WORKBENCH"}),
    [](const ::testing::TestParamInfo<BenchRefusal>& info) { return std::string(info.param.name); });

TEST_F(Tools, ALowBenchBoundsWhatItMakes) {
  hero->computer_programming = hero->computer_engineering = 1000;
  hold(type_blank_ic, 6, -1.0f, 0);
  // The lower level wins: a blank of level 6 at a terminal of level 2 gives 2, and the kit of
  // level 6 at a workbench of level 3 gives 3.
  bench(41, 25, function_terminal, 2);
  use({KEY_P});
  EXPECT_EQ(hero->inventory[0]->level, 2);
  hold(type_ic_kit, 6, -1.0f, 1);
  bench(39, 25, function_workbench, 3);
  use();
  use({KEY_1});
  EXPECT_EQ(hero->inventory[1]->level, 3);
}

TEST_F(Tools, ATerminalWithoutALevelStillMakesALevelOneDevice) {
  hero->computer_programming = 1000;
  hold(type_blank_ic, 4);
  // The terminal's level of 0 would bound the result to 0, but the device is made at no less than
  // level 1.
  bench(41, 25, function_terminal, 0);
  use({KEY_P});
  ASSERT_NE(hero->inventory[0], nullptr);
  EXPECT_EQ(hero->inventory[0]->level, 1);
}

TEST_F(Tools, ADoubleClickProgramsAndAssembles) {
  hero->computer_programming = hero->computer_engineering = 1000;
  ITEM* blank = hold(type_blank_ic, 2);
  bench(41, 25, function_terminal, 5);
  // No key is down in this pass, so the double click alone has to start the job.
  use_double_click();
  EXPECT_NE(hero->inventory[0], blank);
  EXPECT_TRUE(posted("PROGRAM SUCCESSFUL"));
  ITEM* kit = hold(type_ic_kit, 2, -1.0f, 1);
  bench(41, 25, function_workbench, 5);
  use();  // the kit's command sees the latch free
  use_double_click();
  EXPECT_NE(hero->inventory[1], kit);
  EXPECT_TRUE(posted("ASSEMBLY SUCCESSFUL"));
}

// ---- Hacking -----------------------------------------------------------------------

TEST_F(Tools, HackIsOfferedForAnInactiveDeviceAtATerminal) {
  ITEM* device = hold_device(3, "SIGHT DISK");
  use();
  EXPECT_FALSE(label(431, "(H)ACK")) << "no terminal targeted";
  bench(41, 25, function_terminal, 5);
  use();
  EXPECT_TRUE(label(431, "(H)ACK"));
  // The wipe is done once for both passes below, so a label drawn by either the active device or
  // the worn item would be found.
  wipe_status_area();
  device->active = true;
  use({KEY_H});
  EXPECT_FALSE(label(431, "(H)ACK"));
  EXPECT_EQ(hero->inventory[0], device);
  device->active = false;
  device->slot_letter = slot_head;
  use({KEY_H});
  EXPECT_FALSE(label(431, "(H)ACK")) << "worn gear is no device";
  EXPECT_TRUE(shown_messages().empty());
}

// One refused hack. Reach is checked first, then whether the device can stand it, and the terminal
// last.
struct HackRefusal {
  const char* name;
  int device_level, terminal_level;
  bool diagonal;
  const char* message;
};

class HackRefusals : public Tools, public ::testing::WithParamInterface<HackRefusal> {};

TEST_P(HackRefusals, KeepTheDevice) {
  const HackRefusal& c = GetParam();
  ITEM* device = hold_device(c.device_level, "SIGHT CARD");
  bench(41, c.diagonal ? 26 : 25, function_terminal, c.terminal_level);
  use({KEY_H});
  EXPECT_EQ(shown_messages(), std::vector<std::string>{c.message});
  EXPECT_EQ(hero->inventory[0], device);
  EXPECT_EQ(sample_calls, 0);
  EXPECT_EQ(hero->hacks + hero->failed_hacks, 0);
}

// A device of level 1 is refused because one level less would leave nothing. The terminal must
// match the device's own level, not that of the result: 5 is too low for a level 6 device although
// only level 5 could come of it.
INSTANTIATE_TEST_SUITE_P(
    Tools, HackRefusals,
    ::testing::Values(HackRefusal{"ReachFirst", 1, 0, true, "YOU ARE TOO FAR AWAY"},
                      HackRefusal{"LevelOneIsTooFragile", 1, 9, false, "ITEM IS TOO FRAGILE"},
                      HackRefusal{"FragileBeforeTerminal", 1, 0, false, "ITEM IS TOO FRAGILE"},
                      HackRefusal{"TerminalBelowTheDevice", 6, 5, false, "INSUFFICIENT TERMINAL"}),
    [](const ::testing::TestParamInfo<HackRefusal>& info) { return std::string(info.param.name); });

// An old device name and the noun that must be left after hacking.
struct NounCase {
  const char* name;
  const char* old_name;
  const char* noun;
};

class HackNouns : public Tools, public ::testing::WithParamInterface<NounCase> {};

TEST_P(HackNouns, TheHackedDeviceKeepsTheOldNoun) {
  hold_device(3, GetParam().old_name);
  hero->computer_hacking = 1000;
  // A terminal of exactly the device's level is enough.
  bench(41, 25, function_terminal, 3);
  use({KEY_H});
  ASSERT_NE(hero->inventory[0], nullptr);
  EXPECT_EQ(hero->inventory[0]->name, s_pre_name[0] + GetParam().noun);
  EXPECT_EQ(hero->inventory[0]->level, 2);
}

// A noun counts only as a word after a blank, so MICROCHIP has none and the new name is the prefix
// alone. Where CARD and CHIP both occur, CHIP is taken.
INSTANTIATE_TEST_SUITE_P(Tools, HackNouns,
                         ::testing::Values(NounCase{"Chip", "GOOD SIGHT CHIP", "CHIP"},
                                           NounCase{"Disk", "GOOD SIGHT DISK", "DISK"},
                                           NounCase{"Card", "GOOD SIGHT CARD", "CARD"},
                                           NounCase{"Ic", "GOOD SIGHT IC", "IC"},
                                           NounCase{"ChipBeforeCard", "SIGHT CARD CHIP", "CHIP"},
                                           NounCase{"NoBlankNoNoun", "MICROCHIP", ""},
                                           NounCase{"NoNoun", "GADGET", ""}),
                         [](const ::testing::TestParamInfo<NounCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Tools, ALevelTwoDeviceIsHackedOnlyByAPerfectRoll) {
  int made = 0, lost = 0;
  for (unsigned seed = 1; seed <= 40; seed++) {
    hold_device(2, "SIGHT IC");
    bench(41, 25, function_terminal, 2);
    // A failed hack raises the skill, which would change the divisor for the next seed, so it is
    // set back to 0 every round.
    hero->computer_hacking = 0;
    use();  // offered with the key up: the latch clears
    srand(seed);
    // Predicts the roll with the same seed. The level passed is 1, one below the device, so only a
    // remainder of 0 keeps the result at 1; any other loses the device.
    int m = rand() % skill_check_divisor(hero, skill_hacking, 1);
    srand(seed);
    use({KEY_H});
    if (m == 0) {
      made++;
      ASSERT_NE(hero->inventory[0], nullptr);
      EXPECT_EQ(hero->inventory[0]->level, 1);
    } else {
      lost++;
      EXPECT_EQ(hero->inventory[0], nullptr);
    }
  }
  // Makes sure that the 40 seeds reached both branches, since otherwise half of the test would
  // prove nothing.
  EXPECT_GT(made, 0);
  EXPECT_GT(lost, 0);
}

// ---- Asteroid porter and peace crystal ------------------------------------------------

TEST_F(Tools, ALowPorterIsRefusedAndKept) {
  ITEM* porter = hold(type_asteroid_porter, 4);
  // The porter's level of 4 is one short of the zone's 5; the next test shows that an equal level
  // is enough.
  zone->level = 5;
  use({KEY_1});
  EXPECT_TRUE(label(423, "(1)TRANSPORT"));
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"INSUFFICIENT ITEM LEVEL"});
  EXPECT_EQ(colour_of("INSUFFICIENT ITEM LEVEL"), C_White);
  EXPECT_EQ(hero->inventory[0], porter);
  EXPECT_EQ(zone_requests, 0);
}

TEST_F(Tools, APorterOfTheZonesLevelCarriesThePlayerToSpace) {
  mkdir("gamedata", 0755);
  zone->zone_x = 50010;
  zone->zone_y = 49990;
  zone->level = 5;
  hold(type_asteroid_porter, 5, -1.0f, 4);
  object_view = 4;
  // The count is taken just before the key, so the check is for exactly one new request.
  int requests = zone_requests;
  use({KEY_1});
  EXPECT_EQ(zone_requests, requests + 1);
  EXPECT_EQ(last_zone_request.x, 50010);
  EXPECT_EQ(last_zone_request.y, 49990);
  // The zone's x and y stay the same and only z changes, to 50001.
  EXPECT_EQ(last_zone_request.z, 50001);
  // The player arrives at (40, 25), and the porter is used up by the journey.
  EXPECT_EQ(hero->x, 40);
  EXPECT_EQ(hero->y, 25);
  EXPECT_EQ(hero->inventory[4], nullptr);
  EXPECT_EQ(selected_object, -1);
  EXPECT_EQ(object_view, -1);
  EXPECT_FALSE(posted("INSUFFICIENT ITEM LEVEL"));
  EXPECT_NE(last_sample_call.sample, snd_succeed);
}

// Ratings before and after one crystal: 100 is added and the sum is capped at 100, so 30 ends at
// 100 and not 130. A rating below -100 is not raised to the limit first, so -112 becomes -12.
struct PeaceCase {
  const char* name;
  int before, after;
};

class PeaceCrystal : public Tools, public ::testing::WithParamInterface<PeaceCase> {};

TEST_P(PeaceCrystal, RaisesTheStandingBy100UpTo100) {
  hold(type_peace_crystal, 3, -1.0f, 2);
  // The crystal's level equals the zone's, which is just enough.
  zone->level = 3;
  zone->faction_rating = GetParam().before;
  use({KEY_1});
  EXPECT_EQ(zone->faction_rating, GetParam().after);
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"PEACE WILL BE RESTORED"});
  EXPECT_EQ(colour_of("PEACE WILL BE RESTORED"), C_Green);
  EXPECT_TRUE(sounded(snd_succeed));
  EXPECT_EQ(hero->inventory[2], nullptr);
  EXPECT_EQ(selected_object, -1);
}

INSTANTIATE_TEST_SUITE_P(Tools, PeaceCrystal,
                         ::testing::Values(PeaceCase{"Thirty", 30, 100}, PeaceCase{"MinusOne", -1, 99},
                                           PeaceCase{"Hated", -100, 0}, PeaceCase{"Beyond", -112, -12},
                                           PeaceCase{"Liked", 100, 100}),
                         [](const ::testing::TestParamInfo<PeaceCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Tools, ALowCrystalIsRefusedAndKept) {
  ITEM* crystal = hold(type_peace_crystal, 2);
  zone->level = 3;
  zone->faction_rating = -50;
  use({KEY_1});
  EXPECT_TRUE(label(423, "(1)PEACE"));
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"INSUFFICIENT ITEM LEVEL"});
  EXPECT_EQ(hero->inventory[0], crystal);
  EXPECT_EQ(zone->faction_rating, -50);
}

TEST_F(Tools, HoldingOneUsesOneCrystalUntilItIsReleased) {
  hold(type_peace_crystal, 1, -1.0f, 0);
  // The second crystal is placed without hold, because hold would select it at once.
  give_item(hero, 1, false)->plain = true;
  hero->inventory[1]->type = type_peace_crystal;
  zone->faction_rating = -150;
  use({KEY_1});
  EXPECT_EQ(zone->faction_rating, -50);
  // Choosing another item does not free the latch, so the key still held from the first crystal
  // must not use up the second.
  selected_object = 1;
  use({KEY_1});
  use({KEY_1});
  EXPECT_EQ(zone->faction_rating, -50);
  EXPECT_NE(hero->inventory[1], nullptr);
  // The pass with the key up frees the latch, and the next press takes the rating from -50 to 50.
  use();
  EXPECT_FALSE(downkey[latch_use]);
  use({KEY_1});
  EXPECT_EQ(zone->faction_rating, 50);
  EXPECT_EQ(hero->inventory[1], nullptr);
}

// ---- In the Inventory panel -------------------------------------------------------------

TEST_F(Tools, TheInventoryPanelRunsTheToolsAfterItsDropLabels) {
  hold(type_materials, 2, 5);
  hero->construction = 1000;
  POSITION& cell = aim_at(41, 25);
  display_mode = mode_items;
  range = range_inventory;
  // Here the whole panel is drawn by frame, not just the tool step, so this checks that the panel
  // really calls the commands.
  frame({KEY_3});
  EXPECT_EQ(cell.name, "Solid Wall");
  EXPECT_TRUE(shows(1860, 405, smallfont, C_Dark_Green, "(D)ROP"));
  EXPECT_TRUE(label(423, "BUILD:"));
  EXPECT_TRUE(label(431, "(1)DOOR"));

  hold_device(3, "SIGHT DISK", 1);
  hero->computer_hacking = 1000;
  bench(39, 25, function_terminal, 5);
  wipe_status_area();
  // A frame without keys shows the hack label and lets go of the latch before H is pressed.
  frame();
  EXPECT_TRUE(label(431, "(H)ACK"));
  frame({KEY_H});
  ASSERT_NE(hero->inventory[1], nullptr);
  EXPECT_EQ(hero->inventory[1]->name, s_pre_name[0] + "DISK");
}

// ---- Anything else selected -------------------------------------------------------------

TEST_F(Tools, OtherItemsOfferNoToolCommand) {
  give_item(hero, 0, false, "KEYCARD")->plain = true;
  selected_object = 0;
  // The player targets a terminal within reach, so the keycard is the only reason why nothing is
  // offered.
  bench(41, 25, function_terminal, 5);
  use({KEY_1, KEY_P, KEY_O, KEY_H});
  // The area spans heights 420 to 459 and so covers the four label lines from 423 to 447.
  EXPECT_TRUE(blank(1860, 420, 100, 40));
  EXPECT_TRUE(shown_messages().empty());
  // With no selection the slot number is -1, which must be caught before it is used to look into
  // the backpack.
  selected_object = -1;
  use({KEY_1});
  EXPECT_TRUE(shown_messages().empty());
}

}  // namespace
