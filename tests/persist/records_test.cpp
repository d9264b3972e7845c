/*
 * Pins down the text records of items, actors and the player, field by field and in order, and
 * checks that loading undoes saving. Objects are filled with values that differ from field to
 * field, saved to a string, and compared with a list written out by hand or loaded into a fresh
 * object and saved again. Whether an actor is written as the player or as an NPC depends on the
 * global player, and target codes depend on Playing_Slot, so the fixtures set both and put them
 * back. The last tests feed damaged text and tell apart what makes a record unreadable from what
 * is replaced by a start value.
 */
#include "persist/records.h"

#include <gtest/gtest.h>

#include <functional>

#include <cstdio>
#include <utility>
#include <vector>

#include "model/actor.h"
#include "model/item.h"
#include "model/position.h"
#include "model/upcalls.h"
#include "model/world.h"
#include "model/zone.h"
#include "persist/slots.h"
#include "persist/zone_file.h"
#include "support/file_fields.h"
#include "support/headless.h"

namespace {

// Prints a float with six decimals, the form the records use. The largest float needs 39 digits, a
// sign, a point and the decimals, 47 characters, so the buffer cannot overflow.
std::string f6(float v) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(v));
  return text;
}
std::string i(long v) { return std::to_string(v); }

using Fields = std::vector<std::pair<const char*, std::string>>;

// Each value once: a field that lands in another field's place shows.
class Distinct {
 public:
  explicit Distinct(int start) : n_(start) {}
  // Both kinds of value draw on one counter: from 0, f() gives 1.25 and a following i() gives
  // 1002. The fraction is exact in binary and also shows a float that landed in an integer's
  // place.
  float f() { return static_cast<float>(++n_) + 0.25f; }
  int i() { return 1000 + ++n_; }

 private:
  int n_;
};

// Leaves is_etu and effect alone, so the caller decides whether the item carries a nested effect.
void fill_item(ITEM& item, Distinct& d, const std::string& name) {
  item.name = name;
  item.slot_letter = slot_weapon;
  item.max_charges = d.f();
  item.charges = d.f();
  item.effect_duration = d.f();
  item.charge_rate = d.f();
  // Loading caps a level at highest_zone_level, so a drawn level above it would not survive the
  // round trips.
  item.level = d.i();
  // Cell coordinates are fixed numbers because loading refuses a record whose x is outside 0..79
  // or y outside 0..49; a drawn value above 1000 would fail.
  item.x = 17;
  item.y = 42;
  item.quest_id = d.i();
  // This list need not follow the record's order, and does not: fire_damage comes before
  // cold_damage here and after it in the record. The order is checked against item_fields.
  for (float ITEM::*b : {&ITEM::hp, &ITEM::hp_recovery, &ITEM::movement, &ITEM::attack_speed,
                         &ITEM::attack_range, &ITEM::eyesight, &ITEM::damage, &ITEM::fire_damage,
                         &ITEM::cold_damage, &ITEM::poison_damage, &ITEM::electrical_damage,
                         &ITEM::ac, &ITEM::fire_resistance, &ITEM::cold_resistance,
                         &ITEM::poison_resistance, &ITEM::electrical_resistance,
                         &ITEM::computer_engineering, &ITEM::computer_programming,
                         &ITEM::computer_hacking, &ITEM::etu_operation, &ITEM::mining,
                         &ITEM::hiding, &ITEM::construction, &ITEM::sneaking, &ITEM::stealing,
                         &ITEM::lockpicking, &ITEM::swimming, &ITEM::night_vision,
                         &ITEM::strength, &ITEM::dexterity, &ITEM::intelligence, &ITEM::stamina})
    item.*b = d.f();
  item.plain = true;
  item.active = true;
  item.value = d.f();
  item.key_id = d.i();
  item.effect_delay = d.i();
  item.delay_left = d.i();
  item.effect_range = d.i();
  item.type = type_quest_item;
}

// The record's order, field by field.
Fields item_fields(const ITEM& t) {
  // Written out by hand and not derived from save_item, so that a change of order in the writer
  // shows up. Saved files depend on this order.
  Fields f = {{"name", t.name},
              {"slot_letter", i(t.slot_letter)},
              {"max_charges", f6(t.max_charges)},
              {"charges", f6(t.charges)},
              {"effect_duration", f6(t.effect_duration)},
              {"charge_rate", f6(t.charge_rate)},
              {"level", i(t.level)},
              {"x", i(t.x)},
              {"y", i(t.y)},
              {"quest_id", i(t.quest_id)},
              {"hp", f6(t.hp)},
              {"hp_recovery", f6(t.hp_recovery)},
              {"movement", f6(t.movement)},
              {"attack_speed", f6(t.attack_speed)},
              {"attack_range", f6(t.attack_range)},
              {"eyesight", f6(t.eyesight)},
              {"damage", f6(t.damage)},
              {"cold_damage", f6(t.cold_damage)},
              {"fire_damage", f6(t.fire_damage)},
              {"poison_damage", f6(t.poison_damage)},
              {"electrical_damage", f6(t.electrical_damage)},
              {"ac", f6(t.ac)},
              {"fire_resistance", f6(t.fire_resistance)},
              {"cold_resistance", f6(t.cold_resistance)},
              {"poison_resistance", f6(t.poison_resistance)},
              {"electrical_resistance", f6(t.electrical_resistance)},
              {"computer_engineering", f6(t.computer_engineering)},
              {"computer_programming", f6(t.computer_programming)},
              {"computer_hacking", f6(t.computer_hacking)},
              {"etu_operation", f6(t.etu_operation)},
              {"mining", f6(t.mining)},
              {"hiding", f6(t.hiding)},
              {"stealing", f6(t.stealing)},
              {"lockpicking", f6(t.lockpicking)},
              {"construction", f6(t.construction)},
              {"sneaking", f6(t.sneaking)},
              {"swimming", f6(t.swimming)},
              {"night_vision", f6(t.night_vision)},
              {"strength", f6(t.strength)},
              {"dexterity", f6(t.dexterity)},
              {"intelligence", f6(t.intelligence)},
              {"stamina", f6(t.stamina)},
              {"plain", t.plain ? "1" : "0"},
              {"active", t.active ? "1" : "0"},
              {"value", f6(t.value)},
              {"key_id", i(t.key_id)},
              {"effect_delay", i(t.effect_delay)},
              {"delay_left", i(t.delay_left)},
              {"effect_range", i(t.effect_range)},
              {"is_etu", i(t.is_etu)}};
  // The effect is a whole item record placed between is_etu and the outer type, and may itself
  // hold another. A nonzero is_etu needs a non-null effect here.
  if (t.is_etu != 0) {
    Fields nested = item_fields(*t.effect);
    f.insert(f.end(), nested.begin(), nested.end());
  }
  // Type closes the record after any nested one, so an item with one plain effect has 50 + 51 + 1
  // = 102 fields.
  f.push_back({"type", i(t.type)});
  return f;
}

void expect_fields(const std::vector<std::string>& got, const Fields& want) {
  // The loop indexes both lists by the expected length, so a shorter result has to stop here.
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k)
    EXPECT_EQ(got[k], want[k].second) << "field " << k + 1 << " (" << want[k].first << ")";
}

// Every field compared, the effect too.
void expect_same_item(const ITEM& a, const ITEM& b) {
  // Comparing the saved text covers each field the record holds without naming them again.
  EXPECT_EQ(fields_of(written_bytes([&](PACKFILE* f) { a.save_item(f); })),
            fields_of(written_bytes([&](PACKFILE* f) { b.save_item(f); })));
  // The text says nothing of an effect when is_etu is 0, so its presence is compared directly as
  // well.
  EXPECT_EQ(a.is_etu, b.is_etu);
  EXPECT_EQ(a.effect != nullptr, b.effect != nullptr);
}

// Keeps the global player and slot from leaking between tests. With player null, the actors saved
// here are written as NPCs unless a test says otherwise.
class Records : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    saved_player = player;
    player = nullptr;
    // Slot 4 is what the target codes 4 and 14 in the tests below are built from.
    Playing_Slot = 4;
  }
  void TearDown() override {
    // Restored before the next test, since a test may have pointed player at a local ACTOR that is
    // gone by now.
    player = saved_player;
    Playing_Slot = 0;
    HeadlessTest::TearDown();
  }
  ACTOR* saved_player = nullptr;
};

TEST_F(Records, AnItemWritesItsFiftyOneFieldsInTheRecordOrder) {
  ITEM item;
  Distinct d(0);
  fill_item(item, d, "Bright Sword");
  const std::string bytes = written_bytes([&](PACKFILE* f) { item.save_item(f); });
  // The plain number guards against a field missing from both the writer and the list in
  // item_fields.
  EXPECT_EQ(fields_of(bytes).size(), 51u);
  expect_fields(fields_of(bytes), item_fields(item));
}

TEST_F(Records, AnEtuCarriesItsEffectBeforeItsType) {
  ITEM etu;
  Distinct d(0);
  fill_item(etu, d, "HEALING E.T.U.");
  etu.is_etu = 1;
  etu.effect = new ITEM;
  // The same counter goes on, so the effect's drawn values differ from those of the item around
  // it.
  fill_item(*etu.effect, d, "HEALING EFFECT");
  etu.effect->slot_letter = slot_effect;
  const std::string bytes = written_bytes([&](PACKFILE* f) { etu.save_item(f); });
  expect_fields(fields_of(bytes), item_fields(etu));

  ITEM back;
  ASSERT_TRUE(read_from(bytes, [&](PACKFILE* f) { return back.load_item(f); }));
  ASSERT_NE(back.effect, nullptr);
  expect_same_item(etu, back);
  EXPECT_EQ(back.effect->name, "HEALING EFFECT");
  // The nested record has is_etu 0, so reading must stop at one level.
  EXPECT_EQ(back.effect->effect, nullptr);
  // The outer type is read after the whole effect; a reader that took too few or too many nested
  // fields would get it wrong.
  EXPECT_EQ(back.type, type_quest_item);
  EXPECT_EQ(back.quest_id, etu.quest_id);
}

TEST_F(Records, AnItemThatIsNoEtuWritesNoEffectEvenWhenItHasOne) {
  ITEM item;
  item.effect = new ITEM;
  // is_etu alone decides what is written. An effect saved under is_etu 0 would be read back as the
  // outer item's type and whatever follows.
  EXPECT_EQ(fields_of(written_bytes([&](PACKFILE* f) { item.save_item(f); })).size(), 51u);
}

TEST_F(Records, AnItemComesBackWithEveryField) {
  ITEM item;
  Distinct d(100);
  fill_item(item, d, "Cold Gloves");
  ITEM back;
  ASSERT_TRUE(read_from(written_bytes([&](PACKFILE* f) { item.save_item(f); }),
                        [&](PACKFILE* f) { return back.load_item(f); }));
  expect_same_item(item, back);
  // These checks look at the members themselves, because the comparison above sees them just
  // through save_item.
  EXPECT_EQ(back.x, 17);
  EXPECT_EQ(back.y, 42);
  EXPECT_TRUE(back.plain);
  EXPECT_TRUE(back.active);
  EXPECT_EQ(back.stamina, item.stamina);
}

// Fills the part that players and NPCs share. Direction, home zone, target and inventory keep
// their start values for the tests to set.
void fill_actor(ACTOR& a, Distinct& d) {
  a.visibility = d.i();
  a.name = "Zorg Hallet";
  a.model = d.i();
  a.color = d.i();
  a.level = d.i();
  // Both must lie on the 80 by 50 grid, or an NPC record would not load.
  a.x = 33;
  a.y = 44;
  for (float ACTOR::*f :
       {&ACTOR::hp_recovery, &ACTOR::walking_delay, &ACTOR::attack_delay, &ACTOR::attack_range,
        &ACTOR::eyesight, &ACTOR::damage, &ACTOR::cold_damage, &ACTOR::fire_damage,
        &ACTOR::poison_damage, &ACTOR::electrical_damage, &ACTOR::ac, &ACTOR::fire_resistance,
        &ACTOR::cold_resistance, &ACTOR::poison_resistance, &ACTOR::electrical_resistance,
        &ACTOR::computer_engineering, &ACTOR::computer_programming, &ACTOR::computer_hacking,
        &ACTOR::etu_operation, &ACTOR::mining, &ACTOR::hiding, &ACTOR::lockpicking,
        &ACTOR::construction, &ACTOR::sneaking, &ACTOR::stealing, &ACTOR::swimming,
        &ACTOR::night_vision, &ACTOR::strength, &ACTOR::dexterity, &ACTOR::intelligence,
        &ACTOR::stamina, &ACTOR::credits, &ACTOR::hp})
    a.*f = d.f();
  a.attitude = d.i();
  a.age_ticks = d.i();
  a.quest_id = d.i();
  a.detections = d.i();
}

// The 44 fields that open each actor record. The order is not that of an item: here lockpicking,
// construction and sneaking come before stealing, while an item has stealing first, so neither
// list can stand in for the other.
Fields actor_common_fields(const ACTOR& a) {
  return {{"visibility", i(a.visibility)},
          {"name", a.name},
          {"model", i(a.model)},
          {"color", i(a.color)},
          {"level", i(a.level)},
          {"x", i(a.x)},
          {"y", i(a.y)},
          {"hp_recovery", f6(a.hp_recovery)},
          {"walking_delay", f6(a.walking_delay)},
          {"attack_delay", f6(a.attack_delay)},
          {"attack_range", f6(a.attack_range)},
          {"eyesight", f6(a.eyesight)},
          {"damage", f6(a.damage)},
          {"cold_damage", f6(a.cold_damage)},
          {"fire_damage", f6(a.fire_damage)},
          {"poison_damage", f6(a.poison_damage)},
          {"electrical_damage", f6(a.electrical_damage)},
          {"ac", f6(a.ac)},
          {"fire_resistance", f6(a.fire_resistance)},
          {"cold_resistance", f6(a.cold_resistance)},
          {"poison_resistance", f6(a.poison_resistance)},
          {"electrical_resistance", f6(a.electrical_resistance)},
          {"computer_engineering", f6(a.computer_engineering)},
          {"computer_programming", f6(a.computer_programming)},
          {"computer_hacking", f6(a.computer_hacking)},
          {"etu_operation", f6(a.etu_operation)},
          {"mining", f6(a.mining)},
          {"hiding", f6(a.hiding)},
          {"lockpicking", f6(a.lockpicking)},
          {"construction", f6(a.construction)},
          {"sneaking", f6(a.sneaking)},
          {"stealing", f6(a.stealing)},
          {"swimming", f6(a.swimming)},
          {"night_vision", f6(a.night_vision)},
          {"strength", f6(a.strength)},
          {"dexterity", f6(a.dexterity)},
          {"intelligence", f6(a.intelligence)},
          {"stamina", f6(a.stamina)},
          {"credits", f6(a.credits)},
          {"attitude", i(a.attitude)},
          {"age_ticks", i(a.age_ticks)},
          {"hp", f6(a.hp)},
          {"quest_id", i(a.quest_id)},
          {"detections", i(a.detections)}};
}

// Copies count fields starting at index from. There is no bounds check, so from + count must not
// exceed the number of fields.
std::vector<std::string> head(const std::vector<std::string>& all, size_t from, size_t count) {
  return std::vector<std::string>(all.begin() + from, all.begin() + from + count);
}

TEST_F(Records, AnActorWithEmptySlotsWritesItsCommonPartAndFortyEightInventoryFields) {
  ACTOR a;
  Distinct d(0);
  fill_actor(a, d);
  const auto got = fields_of(written_bytes([&](PACKFILE* f) { a.save_actor(f); }));
  // 44 common, 4 NPC fields (no home zone), 40 flags and 8 worn flags.
  ASSERT_EQ(got.size(), 44u + 4u + 48u);
  expect_fields(head(got, 0, 44), actor_common_fields(a));
  // Two direction fields, then a single -1 where there is no home zone, then -1 for no target.
  EXPECT_EQ(head(got, 44, 4), (std::vector<std::string>{"0", "0", "-1", "-1"}));
  for (size_t k = 48; k < got.size(); ++k) EXPECT_EQ(got[k], "0") << k;
}

TEST_F(Records, AGroupMemberWritesItsHomeZoneAndTheTargetCodeOfTheSlot) {
  ACTOR hero;
  // The hero is the player, so the other actor is still written as an NPC that can target him.
  player = &hero;
  ACTOR a;
  a.dir_x = -1;
  a.dir_y = 1;
  a.home_zone_x = 50001;
  a.home_zone_y = 50002;
  a.home_zone_z = 49999;
  a.target.set_actor(&hero);
  struct Case { bool attacking; const char* code; };
  for (Case c : {Case{true, "4"}, Case{false, "14"}}) {
    // In slot 4 an attacker writes the slot itself, 4, and one that merely targets the player
    // writes 10 more, 14.
    a.attacking = c.attacking;
    const auto got = fields_of(written_bytes([&](PACKFILE* f) { a.save_actor(f); }));
    // A home zone takes three fields in place of the single -1, so the target code moves from
    // index 47 to 49.
    EXPECT_EQ(head(got, 44, 6),
              (std::vector<std::string>{"-1", "1", "50001", "50002", "49999", c.code}));
  }
}

TEST_F(Records, AnNpcComesBackWithEveryStoredField) {
  ACTOR a;
  Distinct d(0);
  fill_actor(a, d);
  a.dir_x = 1;
  a.dir_y = -1;
  a.home_zone_x = 3;
  a.home_zone_y = 4;
  a.home_zone_z = 5;
  Distinct di(500);
  a.inventory[0] = new ITEM;
  fill_item(*a.inventory[0], di, "Boots");
  // Items in two places far apart, with empty ones between, show that each flag is matched to its
  // own place.
  a.inventory[36] = new ITEM;
  fill_item(*a.inventory[36], di, "POISON");
  a.worn[0] = true;
  a.worn[7] = true;
  const std::string bytes = written_bytes([&](PACKFILE* f) { a.save_actor(f); });

  ACTOR back;
  back.inventory[5] = new ITEM;  // what the actor held before is released
  ASSERT_TRUE(read_from(bytes, [&](PACKFILE* f) { return back.load_actor(f, nullptr, nullptr, nullptr); }));
  // Saving the loaded actor again must give the same bytes, which checks the stored fields in one
  // step.
  EXPECT_EQ(written_bytes([&](PACKFILE* f) { back.save_actor(f); }), bytes);
  EXPECT_EQ(back.inventory[5], nullptr);
  ASSERT_NE(back.inventory[36], nullptr);
  EXPECT_EQ(back.inventory[36]->name, "POISON");
  EXPECT_TRUE(back.worn[0]);
  EXPECT_FALSE(back.worn[1]);
  EXPECT_TRUE(back.worn[7]);
  EXPECT_EQ(back.home_zone_z, 5);
  // A record holds no pointer to a zone, so whoever loads an actor has to attach it.
  EXPECT_EQ(back.zone, nullptr);
}

TEST_F(Records, TheTargetCodeTargetsOnlyThePlayerOfTheSameSlot) {
  ACTOR hero;
  player = &hero;
  ACTOR a;
  a.target.set_actor(&hero);
  a.attacking = false;
  // Both texts are made while the slot is still 4. Made inside the loop, they would follow the
  // slot and always match.
  const std::string code14 = written_bytes([&](PACKFILE* f) { a.save_actor(f); });
  a.attacking = true;
  const std::string code4 = written_bytes([&](PACKFILE* f) { a.save_actor(f); });
  struct Case { const char* name; const std::string* bytes; int slot; bool targets; bool attacking; };
  const Case cases[] = {{"targeting, same slot", &code14, 4, true, false},
                        {"targeting, other slot", &code14, 2, false, false},
                        {"attacking, same slot", &code4, 4, true, true},
                        {"attacking, other slot", &code4, 2, false, false}};
  for (const Case& c : cases) {
    // Code 14 read in slot 2 stands for slot 4's player, so the target is dropped; for code 4 the
    // attacking flag goes with it.
    Playing_Slot = c.slot;
    ACTOR back;
    ASSERT_TRUE(read_from(*c.bytes, [&](PACKFILE* f) { return back.load_actor(f, nullptr, nullptr, nullptr); }));
    EXPECT_EQ(back.target.actor == &hero, c.targets) << c.name;
    EXPECT_EQ(back.attacking, c.attacking) << c.name;
  }
}

// Makes hero the player and gives the globals that travel in his record recognisable values. The
// order of player_part follows the record, not the assignments here.
class PlayerRecord : public Records {
 protected:
  void SetUp() override {
    // The base must run first: it saves the old player and then clears the pointer, which would
    // undo the next line.
    Records::SetUp();
    player = &hero;
    zone.reset(new ZONE);
    zone->zone_x = 50003;
    zone->zone_y = 49998;
    zone->zone_z = 49999;
    hero.zone = zone.get();
    hero.play_ticks = 777;
    locator_zone_x = 50011;
    locator_zone_y = 50012;
    locator_zone_z = 49987;
    locator_x = 14;
    locator_y = 15;
    locator_string = "Quest Zone";
    night_timer = -120;
    player_spawn_x = 50016;
    player_spawn_y = 50017;
    tele_x = 18;
    tele_y = 19;
    tele_zone_x = 50020;
    tele_zone_y = 50021;
    tele_zone_z = 49978;
  }
  void TearDown() override {
    locator_string = "";
    // -1 is the value for no teleporter placed.
    tele_x = tele_y = tele_zone_x = tele_zone_y = tele_zone_z = -1;
    // Puts the old player back while hero still exists; he is destroyed with the fixture
    // afterwards.
    Records::TearDown();
  }
  // Fills the quest but leaves its target unset, since the tests choose between an item and a
  // structure. A nonzero kind is what makes the block appear in the record.
  void give_quest() {
    QUEST& q = hero.quest;
    q.kind = quest_return;
    q.alien = true;
    q.target_name = "Ulma Threx";
    q.stolen = true;
    q.detection_limit = 3;
    q.goals_left = 2;
    q.kill_limit = 5;
    q.zone_x = 50010;
    q.zone_y = 50011;
    q.zone_z = 50000;
    q.return_zone_x = 50020;
    q.return_zone_y = 50021;
    q.return_zone_z = 49998;
    q.id = 6543;
    q.variant = 2;
    q.placed = true;
    Distinct d(900);
    q.reward = new ITEM;
    fill_item(*q.reward, d, "Reward Helm");
  }
  ACTOR hero;
  std::unique_ptr<ZONE> zone;
};

const std::vector<std::string> player_part = {
    "50003", "49998", "49999", "777", "50011", "50012", "49987", "14",    "15",   "Quest Zone",
    "-120.000000", "50016", "50017", "18", "19", "50020", "50021", "49978"};

TEST_F(PlayerRecord, WithoutAQuestWritesNineteenPlayerFields) {
  const auto got = fields_of(written_bytes([&](PACKFILE* f) { hero.save_actor(f); }));
  // A player has 19 fields where an NPC without a home zone has 4; the common part and the
  // inventory keep their sizes.
  ASSERT_EQ(got.size(), 44u + 19u + 48u);
  auto want = player_part;
  // The eighteen fixed fields are followed by the quest kind, and 0 ends the player part there.
  want.push_back("0");
  EXPECT_EQ(head(got, 44, 19), want);
}

TEST_F(PlayerRecord, AQuestBlockFollowsInItsOrderWithTheRewardAndTheTarget) {
  give_quest();
  ITEM* lost = new ITEM;
  lost->name = "Old Chip";
  hero.quest.target.set_item(lost);
  const auto got = fields_of(written_bytes([&](PACKFILE* f) { hero.save_actor(f); }));
  const std::vector<std::string> block = {"1",     "Ulma Threx", "1",     "3",     "2",
                                          "5",     "50010",      "50011", "50000", "50020",
                                          "50021", "49998",      "6543",  "2",     "1"};
  // The block starts at index 63, right after the kind, the reward's 51 fields at 78, the target
  // code at 129 and the target's own record at 130.
  EXPECT_EQ(head(got, 44 + 19, 15), block);
  EXPECT_EQ(head(got, 44 + 19 + 15, 51), fields_of(written_bytes([&](PACKFILE* f) { hero.quest.reward->save_item(f); })));
  // Code 1 announces an item, whose record begins with its name.
  EXPECT_EQ(got[44 + 19 + 15 + 51], "1");
  EXPECT_EQ(got[44 + 19 + 15 + 52], "Old Chip");
}

TEST_F(PlayerRecord, ComesBackWithTheGlobalsTheQuestAndItsTarget) {
  give_quest();
  Distinct d(0);
  fill_actor(hero, d);
  ITEM* lost = new ITEM;
  lost->name = "Old Chip";
  hero.quest.target.set_item(lost);
  hero.inventory[17] = new ITEM;
  const std::string bytes = written_bytes([&](PACKFILE* f) { hero.save_actor(f); });

  // The globals are spoiled after saving; otherwise the checks below would pass on values that
  // were never loaded.
  locator_string = "";
  locator_x = tele_x = player_spawn_y = 0;
  night_timer = 99;
  ACTOR fresh;
  // Must precede the loading: the record carries the player's fields, and they are read as such
  // just for the actor that player points to.
  player = &fresh;
  fresh.quest.reward = new ITEM;            // released when the record brings its own
  fresh.quest.target.set_item(new ITEM);    // likewise
  int zx = 0, zy = 0;
  // The zone's coordinates come back through the pointers, and null may be passed for one that is
  // not wanted.
  ASSERT_TRUE(read_from(bytes, [&](PACKFILE* f) { return fresh.load_actor(f, &zx, &zy, nullptr); }));
  EXPECT_EQ(zx, 50003);
  EXPECT_EQ(zy, 49998);
  EXPECT_EQ(locator_string, "Quest Zone");
  EXPECT_EQ(locator_x, 14);
  EXPECT_EQ(tele_x, 18);
  EXPECT_EQ(player_spawn_y, 50017);
  // The loaded clock is kept apart, so the running night_timer stays at 99 until someone copies it
  // over.
  EXPECT_EQ(loaded_night_timer, -120);
  EXPECT_EQ(night_timer, 99);
  EXPECT_EQ(fresh.play_ticks, 777);
  EXPECT_EQ(fresh.quest.target_name, "Ulma Threx");
  EXPECT_EQ(fresh.quest.return_zone_z, 49998);
  EXPECT_TRUE(fresh.quest.placed);
  ASSERT_NE(fresh.quest.reward, nullptr);
  EXPECT_EQ(fresh.quest.reward->name, "Reward Helm");
  ASSERT_NE(fresh.quest.target.item, nullptr);
  EXPECT_EQ(fresh.quest.target.item->name, "Old Chip");
  // Saving takes the zone's coordinates from the attached zone and the clock from night_timer, so
  // both must be set before the bytes can match.
  fresh.zone = zone.get();
  night_timer = loaded_night_timer;
  EXPECT_EQ(written_bytes([&](PACKFILE* f) { fresh.save_actor(f); }), bytes);
  // fresh is a local, so player must not go on pointing at it after the test.
  player = &hero;
}

// Found by fuzzing: a night clock beyond any int was converted regardless
// (undefined behaviour); the character is kept and his clock starts a day.
TEST_F(PlayerRecord, ANightClockNoIntCanHoldStartsANewDay) {
  const std::string bytes = written_bytes([&](PACKFILE* f) { hero.save_actor(f); });
  const std::string night = "|-120.000000|";
  // The first and the last match must be the same one, so the replacement below cannot hit some
  // other field.
  ASSERT_EQ(bytes.find(night), bytes.rfind(night));
  for (const char* value : {"5000000000.000000", "-3e+38", "nan", "inf"}) {
    SCOPED_TRACE(value);
    std::string damaged = bytes;
    damaged.replace(damaged.find(night), night.size(), std::string("|") + value + "|");
    // Cleared for each value, so that 350 has to come from this loading and not from the one
    // before.
    loaded_night_timer = 0;
    ACTOR fresh;
    player = &fresh;
    ASSERT_TRUE(read_from(damaged, [&](PACKFILE* f) { return fresh.load_actor(f, nullptr, nullptr, nullptr); }));
    EXPECT_EQ(loaded_night_timer, 350);
    EXPECT_EQ(locator_string, "Quest Zone");
    player = &hero;
  }
}

TEST_F(PlayerRecord, AStructureQuestCarriesTheStructuresCellRecord) {
  give_quest();
  hero.quest.kind = quest_destroy;
  POSITION* structure = new POSITION;
  structure->land = land_solid;
  structure->destroy_type = destroy_breakable;
  structure->model = 42;
  structure->name = "Power Relay";
  structure->function = 6543;
  hero.quest.target.set_position(structure);
  const std::string bytes = written_bytes([&](PACKFILE* f) { hero.save_actor(f); });
  const auto got = fields_of(bytes);
  // Code 2 announces a structure, whose 16 fields are those of write_position.
  EXPECT_EQ(got[44 + 19 + 15 + 51], "2");
  EXPECT_EQ(head(got, 44 + 19 + 15 + 52, 16),
            fields_of(written_bytes([&](PACKFILE* f) { write_position(*structure, f); })));

  ACTOR fresh;
  player = &fresh;
  ASSERT_TRUE(read_from(bytes, [&](PACKFILE* f) { return fresh.load_actor(f, nullptr, nullptr, nullptr); }));
  ASSERT_NE(fresh.quest.target.position, nullptr);
  EXPECT_EQ(fresh.quest.target.position->name, "Power Relay");
  EXPECT_EQ(fresh.quest.target.position->function, 6543);
  EXPECT_EQ(fresh.quest.target.item, nullptr);
  player = &hero;
}

// A kind of 0 is the last quest field in the record, so loading has nothing to assign. A caller
// that wants no old quest data left must load into a new ACTOR.
TEST_F(PlayerRecord, AQuestOfKindZeroLeavesEveryQuestFieldAsItWas) {
  const std::string bytes = written_bytes([&](PACKFILE* f) { hero.save_actor(f); });
  ACTOR fresh;
  player = &fresh;
  fresh.quest.id = 31;
  fresh.quest.target_name = "Kept";
  ASSERT_TRUE(read_from(bytes, [&](PACKFILE* f) { return fresh.load_actor(f, nullptr, nullptr, nullptr); }));
  EXPECT_EQ(fresh.quest.id, 31);
  EXPECT_EQ(fresh.quest.target_name, "Kept");
  player = &hero;
}

// Damaged records: cut anywhere, or holding a cell or depth out of range.
TEST_F(Records, ARecordCutAnywhereIsUnreadableAndNeverCrashes) {
  ACTOR a;
  Distinct d(0);
  fill_actor(a, d);
  a.inventory[3] = new ITEM;
  // A nested effect is included so that some of the cuts fall inside it.
  a.inventory[3]->is_etu = 1;
  a.inventory[3]->effect = new ITEM;
  const std::string bytes = written_bytes([&](PACKFILE* f) { a.save_actor(f); });
  // The whole record is left out of the loop. The last cut removes just the final bar, and even
  // then the last field counts as incomplete.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    ACTOR back;
    EXPECT_FALSE(read_from(bytes.substr(0, cut),
                           [&](PACKFILE* f) { return back.load_actor(f, nullptr, nullptr, nullptr); }))
        << "cut after " << cut << " bytes";
  }
}

TEST_F(Records, CellCoordinatesOutOfRangeMakeARecordUnreadable) {
  struct Case { const char* name; int x, y; bool readable; };
  // The grid is 80 columns by 50 rows, so 79 and 49 are the last good values and 80 and 50 the
  // first bad ones. Items and NPCs are refused, unlike the player, who is moved.
  const Case cases[] = {{"corner", 79, 49, true},   {"origin", 0, 0, true},
                        {"column 80", 80, 0, false}, {"row 50", 0, 50, false},
                        {"negative", -1, 3, false},  {"far", 100000, 100000, false}};
  for (const Case& c : cases) {
    ITEM item;
    item.x = c.x;
    item.y = c.y;
    ITEM back_item;
    EXPECT_EQ(read_from(written_bytes([&](PACKFILE* f) { item.save_item(f); }),
                        [&](PACKFILE* f) { return back_item.load_item(f); }),
              c.readable)
        << "item, " << c.name;
    ACTOR a;
    a.x = c.x;
    a.y = c.y;
    ACTOR back;
    EXPECT_EQ(read_from(written_bytes([&](PACKFILE* f) { a.save_actor(f); }),
                        [&](PACKFILE* f) { return back.load_actor(f, nullptr, nullptr, nullptr); }),
              c.readable)
        << "actor, " << c.name;
  }
}

// Nothing in the world is made above the highest zone level: a record
// that says more is damaged, and reads as the highest (the level curve sums
// one term per level).
TEST_F(Records, ALevelAboveTheWorldsHighestReadsAsTheHighest) {
  struct Case { const char* name; int level, read_as; };
  // Too high a level does not make the record unreadable; it is lowered to the limit and the
  // loading goes on.
  const Case cases[] = {{"first", 1, 1},
                        {"highest", highest_zone_level, highest_zone_level},
                        {"one above", highest_zone_level + 1, highest_zone_level},
                        {"largest int", 2147483647, highest_zone_level}};
  for (const Case& c : cases) {
    ITEM item;
    item.level = c.level;
    ITEM back_item;
    ASSERT_TRUE(read_from(written_bytes([&](PACKFILE* f) { item.save_item(f); }),
                          [&](PACKFILE* f) { return back_item.load_item(f); }))
        << c.name;
    EXPECT_EQ(back_item.level, c.read_as) << "item, " << c.name;
    ACTOR a;
    a.level = c.level;
    ACTOR back;
    ASSERT_TRUE(read_from(written_bytes([&](PACKFILE* f) { a.save_actor(f); }),
                          [&](PACKFILE* f) { return back.load_actor(f, nullptr, nullptr, nullptr); }))
        << c.name;
    EXPECT_EQ(back.level, c.read_as) << "actor, " << c.name;
  }
}

// A level the ints cannot hold, below them, reads as the lowest int rather
// than wrapping round to hundreds of millions.
TEST_F(Records, ALevelBelowTheIntsReadsAsTheLowestInt) {
  // The bad level is put in as text because an int member could not hold it. 4321 is a marker to
  // find the level field by.
  const auto with_level = [](const std::string& text, const std::string& level) {
    return with_first(text, "|4321|", "|" + level + "|");
  };
  // Kept to 32 bits, -3990000000 would turn into 304967296, and -2147483649, one below the lowest
  // int, into 2147483647.
  for (const char* level : {"-3990000000", "-2147483649"}) {
    SCOPED_TRACE(level);
    ITEM item;
    item.level = 4321;
    ITEM back_item;
    ASSERT_TRUE(read_from(with_level(written_bytes([&](PACKFILE* f) { item.save_item(f); }), level),
                          [&](PACKFILE* f) { return back_item.load_item(f); }));
    EXPECT_EQ(back_item.level, INT_MIN);
    ACTOR a;
    a.level = 4321;
    ACTOR back;
    ASSERT_TRUE(read_from(with_level(written_bytes([&](PACKFILE* f) { a.save_actor(f); }), level),
                          [&](PACKFILE* f) { return back.load_actor(f, nullptr, nullptr, nullptr); }));
    EXPECT_EQ(back.level, INT_MIN);
  }
}

TEST_F(Records, EffectsNestedBeyondTheLimitAreUnreadable) {
  // The limit itself must load and one more must not. 10000 levels check that the reader gives up
  // early and does not recurse all the way down.
  for (int depth : {item_nesting_limit, item_nesting_limit + 1, 10000}) {
    // An ETU whose effect is an ETU whose effect ... `depth` levels deep.
    std::string bytes;
    ITEM plain_item;
    plain_item.is_etu = 1;
    const auto fields = fields_of(written_bytes([&](PACKFILE* f) { plain_item.save_item(f); }));
    std::string opening, closing = "0|";
    // The first 50 fields are what stands before the nested effect, and the closing "0|" is the
    // type after it. Depth 2 gives 50 + 50 fields, a complete innermost item of 51, and 2 closing
    // types, 153 in all.
    for (size_t k = 0; k < 50; ++k) opening += fields[k] + "|";
    for (int level = 0; level < depth; ++level) bytes += opening;
    ITEM last;
    bytes += written_bytes([&](PACKFILE* f) { last.save_item(f); });
    for (int level = 0; level < depth; ++level) bytes += closing;
    ITEM back;
    EXPECT_EQ(read_from(bytes, [&](PACKFILE* f) { return back.load_item(f); }),
              depth <= item_nesting_limit)
        << depth;
  }
}

// Values the world cannot hold (a cell off the grid, a zone outside 2..99999
// or below any depth) are put back to their start values; the rest of the
// character is kept.
TEST_F(PlayerRecord, PlacesTheWorldCannotHoldComeBackAtTheirStartValues) {
  // Each case breaks one global before saving and looks at the whole group after loading.
  struct Case {
    const char* name;
    std::function<void()> spoil;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"locator cell", [] { locator_x = 80; },
       [] {
         // One bad value resets the group: the cell was wrong, yet the zone and the name go back
         // too, as a cell means nothing without its zone.
         EXPECT_EQ(locator_x, 40);
         EXPECT_EQ(locator_zone_x, 50000);
         EXPECT_EQ(locator_string, "N/A");
       }},
      {"locator zone", [] { locator_zone_y = 100000; }, [] { EXPECT_EQ(locator_zone_y, 50000); }},
      {"locator depth", [] { locator_zone_z = 50002; }, [] { EXPECT_EQ(locator_zone_z, 50000); }},
      {"teleporter cell", [] { tele_y = 50; }, [] { EXPECT_EQ(tele_x, -1); EXPECT_EQ(tele_zone_z, -1); }},
      {"teleporter zone", [] { tele_zone_x = 1; }, [] { EXPECT_EQ(tele_x, -1); EXPECT_EQ(tele_zone_x, -1); }},
      {"respawn zone", [] { player_spawn_x = 0; },
       [] {
         // The x coordinate alone was bad, but x and y are replaced together.
         EXPECT_EQ(player_spawn_x, 50000);
         EXPECT_EQ(player_spawn_y, 50000);
       }},
  };
  for (const Case& c : cases) {
    // The previous case's loading has overwritten globals, so good values are set again and each
    // case has a single fault.
    locator_zone_x = 50011, locator_zone_y = 50012, locator_zone_z = 49987;
    locator_x = 14, locator_string = "Quest Zone";
    player_spawn_x = 50016, player_spawn_y = 50017;
    tele_x = 18, tele_y = 19, tele_zone_x = 50020, tele_zone_y = 50021, tele_zone_z = 49978;
    c.spoil();
    hero.name = "Kept";
    const std::string bytes = written_bytes([&](PACKFILE* f) { hero.save_actor(f); });
    ACTOR fresh;
    player = &fresh;
    EXPECT_TRUE(read_from(bytes, [&](PACKFILE* f) { return fresh.load_actor(f, nullptr, nullptr, nullptr); }))
        << c.name;
    c.check();
    // The rest of the character must survive, which is why the record still counts as readable.
    EXPECT_EQ(fresh.name, "Kept") << c.name;
    player = &hero;
  }
}

TEST_F(PlayerRecord, APlayerOffTheGridOrOutsideTheWorldComesBackAtTheStartZonesMiddle) {
  // Only x is off the grid, and below only the zone's x is out of range, yet the cell and the zone
  // are each replaced as a whole.
  hero.x = 80;
  zone->zone_x = 100000;
  const std::string bytes = written_bytes([&](PACKFILE* f) { hero.save_actor(f); });
  ACTOR fresh;
  player = &fresh;
  int zx = 0, zy = 0, zz = 0;
  EXPECT_TRUE(read_from(bytes, [&](PACKFILE* f) { return fresh.load_actor(f, &zx, &zy, &zz); }));
  // 40 and 25 are the middle of the 80 by 50 grid. An NPC with the same x would make its record
  // unreadable.
  EXPECT_EQ(fresh.x, 40);
  EXPECT_EQ(fresh.y, 25);
  EXPECT_EQ(zx, 50000);
  EXPECT_EQ(zy, 50000);
  EXPECT_EQ(zz, 50000);
  player = &hero;
}

}  // namespace
