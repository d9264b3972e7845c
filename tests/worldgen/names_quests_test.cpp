// Person names and quests: the name tables and their draws, and the quest
// roll with its ids, kinds, zones and their wrap, limits, reward, quest item
// and structure, its choice of target and what the record owns afterwards.
#include "worldgen/names_quests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "media/resources.h"
#include "model/actor.h"
#include "model/item.h"
#include "model/position.h"
#include "model/upcalls.h"
#include "model/world.h"
#include "support/builders.h"
#include "support/person_names.h"
#include "support/random_draws.h"
#include "worldgen/item_factory.h"

namespace {

// ---------------------------------------------------------------------------
// Names

TEST(CreateName, TakesTheFirstWordThenTheSecondFromTheRaceTables) {
  for (bool alien : {false, true}) {
    for (unsigned seed = 1; seed <= 3000; seed++) {
      // Seeding twice with the same number makes both sides read one rand() sequence: the first
      // pass predicts the name, the second must give it again.
      srand(seed);
      const std::string expected = test_next_name(alien);
      srand(seed);
      ASSERT_EQ(create_name(alien), expected) << (alien ? "alien" : "human") << " seed " << seed;
    }
  }
}

TEST(CreateName, DrawsTwoNumbers) {
  // The count matters beyond names: a quest roll takes a name in the middle of its draws, so a
  // third draw here would shift what follows it.
  for (bool alien : {false, true})
    for (unsigned seed = 1; seed <= 20; seed++) EXPECT_EQ(draws_made(seed, [&] { create_name(alien); }), 2);
}

TEST(CreateName, ReachesEveryRowOfBothTables) {
  // Two words, one blank; over enough draws every row of a table turns up.
  for (bool alien : {false, true}) {
    std::set<std::string> firsts, seconds;
    // One seed serves the whole loop. With 62 rows in the longest table, an even draw brings up
    // each row about 320 times in 20000 names, so a missing row is no accident.
    srand(7);
    for (int i = 0; i < 20000; i++) {
      const std::string name = create_name(alien);
      ASSERT_TRUE(test_name_fits(name, alien)) << name;
      // The name splits at its first blank. Without one, find gives npos, npos + 1 wraps to 0, and
      // the whole name would land in both sets.
      firsts.insert(name.substr(0, name.find(' ')));
      seconds.insert(name.substr(name.find(' ') + 1));
    }
    EXPECT_EQ(firsts.size(), alien ? 53u : 52u);
    EXPECT_EQ(seconds.size(), alien ? 51u : 62u);
  }
}

// ---------------------------------------------------------------------------
// Quests

const char* const quest_item_names[] = {"RESEARCH DATACUBE", "URANIUM CORE",    "ILLEGAL DRUG", "DATA PROCESSOR",
                                        "MUSIC PLAYER",      "ION GENERATOR",   "VINTAGE BOOK", "LOCATOR BEACON",
                                        "ROBOTIC BRAIN",     "FUSION REGULATOR"};
// The colour parts go straight into colour565, so they are already in 5, 6 and 5 bits: up to 31,
// 63 and 31.
struct StructureRow {
  const char* name;
  int r, g, b;
};
// Row order counts: replay() keeps rand() % 8 as an index into this table, as it picks from
// quest_item_names by rand() % 10. Moving a row breaks the match with the roll.
const StructureRow structure_rows[] = {
    {"Research Tower", 11, 22, 11}, {"Weapons Platform", 16, 27, 11}, {"Refueling Station", 11, 27, 16},
    {"Radar Antenna", 11, 32, 13},  {"Fusion Reactor", 13, 32, 13},   {"Cloning Machine", 11, 32, 16},
    {"Time Disruptor", 16, 32, 13}, {"Religious Statue", 13, 22, 16},
};

// The player, standing in a zone of his own, asks; the quest goes into his record.
class QuestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These coordinates are far from the default giver at 50000, 50000, so a return zone taken
    // from the giver instead of the player would show.
    here = make_open_zone(61234, 40321, 49998);
    me = new ACTOR;
    me->zone = here.get();
    player = me;
  }
  void TearDown() override {
    // The global is cleared before the actor goes, so it never points at a deleted one. The zone
    // outlives the actor, since its unique_ptr falls with the fixture.
    player = nullptr;
    delete me;
  }
  // The result refers to the one record in the player, not to a copy: the next roll changes what
  // an earlier reference shows. The default giver lies far from the edges, so nothing wraps unless
  // a test asks for it.
  QUEST& roll(unsigned seed, int level = 5, int giver_x = 50000, int giver_y = 50000) {
    srand(seed);
    me->quest.generate_quest(level, giver_x, giver_y);
    return me->quest;
  }
  std::unique_ptr<ZONE> here;
  ACTOR* me = nullptr;
};

// The quest the algorithm gives for a seed, replayed draw by draw.
struct Expected {
  int id, kind, variant;
  std::string reward_name;
  int reward_level, reward_type, reward_slot;
  float reward_value;
  int zone_x, zone_y;
  // Counts the pairs thrown away because they hit the giver's own zone; the test uses it to prove
  // that the loop ran.
  int redraws = 0;
  bool stolen;
  int detection_limit, kill_limit;
  float item_value;
  std::string item_name;
  int structure_row;
  bool alien;
  std::string target_name;
  int d;
  int next_draw;  // the first value the roll leaves to whoever draws next
};

// Coordinates run from 2 to 99999, a ring of 99998 values: 100000 becomes 2, 100001 becomes 3, 1
// becomes 99999 and 0 becomes 99998. One correction is enough for steps of at most two.
int wrap(int v) { return v > 99999 ? v - 99998 : v < 2 ? v + 99998 : v; }

// The order of the statements is the thing under test. Each rand() must stand where the roll makes
// it, because one extra or missing draw changes all values after it.
Expected replay(unsigned seed, int level, int gx, int gy) {
  Expected e;
  srand(seed);
  e.id = rand() % 999999999 + 10;
  e.kind = rand() % 3 + 1;
  e.variant = rand() % 3;
  // At least one level is added for the 35 percent: level 7 gives 7 + 2 + 2 = 11, while level 1
  // gives 1 + 2 + 1 = 4 because 0.35 truncates to 0.
  const int reward_level = level + 2 + std::max(static_cast<int>(level * 0.35), 1);
  std::string prefix;
  // The generator draws from the same sequence, so it has to run here with the roll's arguments
  // even though only five fields are kept. The unique_ptr frees the item on return.
  std::unique_ptr<ITEM> reward(generate_item(reward_level, -1, 0, true, true, false, false, prefix, false, false,
                                             true, true, true, true, 0, false));
  e.reward_name = reward->name;
  e.reward_level = reward->level;
  e.reward_type = reward->type;
  e.reward_slot = reward->slot_letter;
  e.reward_value = reward->value;
  // Both coordinates are drawn again when the pair is the giver's zone; keeping one of them would
  // use up fewer draws. The comparison comes after wrapping.
  for (;;) {
    e.zone_x = wrap(gx + rand() % 5 - 2);
    e.zone_y = wrap(gy + rand() % 5 - 2);
    if (e.zone_x != gx || e.zone_y != gy) break;
    e.redraws++;
  }
  e.stolen = rand() & 1;
  // The second draw happens only if the first is divisible by 3, so the two limits together cost
  // two, three or four draws.
  e.detection_limit = rand() % 3 == 0 ? rand() % 10 + 5 : -1;
  e.kill_limit = rand() % 3 == 0 ? rand() % 3 + 1 : -1;
  e.item_value = static_cast<float>(rand() % 4 + 1);
  // Item name, structure row, race and person name are drawn whatever the kind is, so the sequence
  // stays the same even when the target uses none of the first two.
  e.item_name = quest_item_names[rand() % 10];
  e.structure_row = rand() % 8;
  e.alien = rand() & 1;
  e.target_name = test_next_name(e.alien);
  e.d = rand() % 3;
  e.next_draw = rand();
  return e;
}

TEST_F(QuestTest, EveryFieldComesFromItsDrawInOrder) {
  int redrawn = 0;
  for (unsigned seed = 1; seed <= 400; seed++) {
    // Every third seed puts the giver at opposite ends of the two axes: x can fall from 2 to 0 and
    // wrap to 99998, y can rise from 99999 to 100001 and wrap to 3.
    const int gx = seed % 3 == 0 ? 2 : 50000, gy = seed % 3 == 0 ? 99999 : 50000;
    const Expected e = replay(seed, 7, gx, gy);
    QUEST& q = roll(seed, 7, gx, gy);
    // This has to be the first thing after the roll, before anything else can draw. A mismatch
    // means that the roll used another number of draws, and the field checks below would only add
    // noise.
    ASSERT_EQ(rand(), e.next_draw) << "seed " << seed;
    // A pair hits the giver with a chance of 1 in 25, so about 16 of the 400 seeds take the
    // redraw.
    redrawn += e.redraws > 0;
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_EQ(q.id, e.id);
    EXPECT_EQ(q.kind, e.kind);
    EXPECT_EQ(q.variant, e.variant);
    EXPECT_FALSE(q.placed);
    EXPECT_EQ(q.goals_left, 1);
    ASSERT_NE(q.reward, nullptr);
    EXPECT_EQ(q.reward->name, e.reward_name);
    EXPECT_EQ(q.reward->level, e.reward_level);
    EXPECT_EQ(q.reward->type, e.reward_type);
    EXPECT_EQ(q.reward->slot_letter, e.reward_slot);
    EXPECT_EQ(q.reward->value, e.reward_value);
    EXPECT_EQ(q.zone_x, e.zone_x);
    EXPECT_EQ(q.zone_y, e.zone_y);
    EXPECT_EQ(q.zone_z, 50000);
    EXPECT_EQ(q.stolen, e.stolen);
    EXPECT_EQ(q.detection_limit, e.detection_limit);
    EXPECT_EQ(q.kill_limit, e.kill_limit);
    EXPECT_EQ(q.alien, e.alien);
    // Name and value are compared only where a target exists; whether it should exist is decided
    // by the switch below.
    if (q.target.item) {
      EXPECT_EQ(q.target.item->name, e.item_name);
      EXPECT_EQ(q.target.item->value, e.item_value);
    }
    if (q.target.position) {
      EXPECT_EQ(q.target.position->name, structure_rows[e.structure_row].name);
    }

    // The target by kind and the third draw d.
    const bool item = q.target.item != nullptr, cell = q.target.position != nullptr;
    EXPECT_FALSE(q.target.actor);
    switch (e.kind) {
      case quest_destroy:
        EXPECT_EQ(item, e.d == 0);
        EXPECT_EQ(cell, e.d == 1);
        // A destroy quest names a person when the person is the target (d is 2), or when an item
        // was stolen by one (d is 0 and stolen is set). A structure has no name beside it.
        EXPECT_EQ(q.target_name, (e.d == 2 || (e.d == 0 && e.stolen)) ? e.target_name : "");
        break;
      case quest_return:
        // A return quest ignores d and stolen: it has an item and a name in all cases.
        EXPECT_TRUE(item);
        EXPECT_FALSE(cell);
        EXPECT_EQ(q.target_name, e.target_name);
        break;
      default:
        EXPECT_FALSE(item || cell);
        EXPECT_EQ(q.target_name, e.target_name);
    }
  }
  EXPECT_GT(redrawn, 0) << "no seed drew the bot's own zone: the redraw went untested";
}

// Every kind, variant and row of the target table turns up.
TEST_F(QuestTest, KindsVariantsAndTargetsAllOccur) {
  std::set<int> kinds, variants;
  std::set<std::string> targets;
  for (unsigned seed = 1; seed <= 600; seed++) {
    QUEST& q = roll(seed);
    kinds.insert(q.kind);
    variants.insert(q.variant);
    // The label joins kind, target and name, such as "1 item named" for a stolen item to destroy,
    // so one set shows which combinations occur.
    std::string t = q.target.item ? "item" : q.target.position ? "structure" : "nothing";
    t += q.target_name.empty() ? " unnamed" : " named";
    targets.insert(std::to_string(q.kind) + " " + t);
  }
  EXPECT_EQ(kinds, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(variants, (std::set<int>{0, 1, 2}));
  // Equality works both ways: a missing combination fails, and so does one that the rules do not
  // allow, such as a named structure.
  EXPECT_EQ(targets, (std::set<std::string>{"1 item named", "1 item unnamed", "1 structure unnamed",
                                            "1 nothing named", "2 item named", "3 nothing named"}));
}

struct RewardCase {
  const char* name;
  int bot_level;
  int reward_level;
};
// GoogleTest calls this to show the parameter; without it, a failure would print the raw bytes of
// the struct.
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }
class QuestReward : public QuestTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(QuestReward, OutgrowsTheBotsLevel) {
  for (unsigned seed = 1; seed <= 5; seed++)
    EXPECT_EQ(roll(seed, GetParam().bot_level).reward->level, GetParam().reward_level);
}
// Levels 1 and 2 rest on the minimum of one extra level (0.35 and 0.7 truncate to 0). Level 10
// truncates 3.5 to 3 and gives 15; level 100 adds 35 and gives 137.
INSTANTIATE_TEST_SUITE_P(Levels, QuestReward,
                         ::testing::Values(RewardCase{"Level1", 1, 4}, RewardCase{"Level2", 2, 5},
                                           RewardCase{"Level3", 3, 6}, RewardCase{"Level10", 10, 15},
                                           RewardCase{"Level100", 100, 137}, RewardCase{"Level1000", 1000, 1352}),
                         [](const ::testing::TestParamInfo<RewardCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(QuestTest, RewardIsNeverJunkAKeycardAKitABlankChipOrMaterials) {
  const std::set<std::string> gems = {"DIAMOND", "RUBY", "SAPPHIRE", "PLATNUM", "EMERALD", "OPAL", "PEARL"};
  std::set<std::string> sorts;
  for (unsigned seed = 1; seed <= 1500; seed++) {
    const ITEM& r = *roll(seed, 4).reward;
    EXPECT_TRUE(r.type != type_locktool && r.type != type_materials && r.type != type_blank_ic &&
                r.type != type_ic_kit && r.type != type_asteroid_porter && r.type != type_peace_crystal)
        << r.name;
    EXPECT_EQ(r.key_id, no_key) << r.name;
    // Plain rewards must be an E.T.U. or one of the gems; the others are sorted by slot letter
    // into devices and things to wear.
    if (r.plain) {
      EXPECT_TRUE(r.is_etu || gems.count(r.name)) << "junk: " << r.name;
      sorts.insert(r.name == "HEALING E.T.U." ? "healing etu" : r.is_etu ? "etu" : "gem");
    } else {
      sorts.insert(r.slot_letter == slot_device ? "device" : "wearable");
    }
    EXPECT_FALSE(r.active);
  }
  // All five sorts must turn up, so the exclusions above cannot pass merely because the roll gives
  // too narrow a choice.
  EXPECT_EQ(sorts, (std::set<std::string>{"healing etu", "etu", "gem", "device", "wearable"}));
}

TEST_F(QuestTest, ReturnsToTheZoneThePlayerStandsIn) {
  QUEST& q = roll(3, 5, 700, 800);  // the bot's zone need not be the player's
  EXPECT_EQ(q.return_zone_x, 61234);
  EXPECT_EQ(q.return_zone_y, 40321);
  EXPECT_EQ(q.return_zone_z, 49998);
}

// The quest zone is one of the 24 others within two steps, wrapped.
struct ZoneCase {
  const char* name;
  int giver_x, giver_y;
  // The five values each coordinate may take, already wrapped. The giver's own value is among
  // them, because only the pair of both is ruled out.
  std::set<int> xs, ys;
};
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }
class QuestZone : public QuestTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(QuestZone, LiesWithinTwoStepsWrappedAndNeverAtTheBot) {
  const ZoneCase& c = GetParam();
  std::set<int> xs, ys;
  std::set<std::pair<int, int>> zones;
  for (unsigned seed = 1; seed <= 1500; seed++) {
    QUEST& q = roll(seed, 5, c.giver_x, c.giver_y);
    ASSERT_FALSE(q.zone_x == c.giver_x && q.zone_y == c.giver_y) << "seed " << seed;
    EXPECT_EQ(q.zone_z, 50000);
    xs.insert(q.zone_x);
    ys.insert(q.zone_y);
    zones.insert({q.zone_x, q.zone_y});
  }
  EXPECT_EQ(xs, c.xs);
  EXPECT_EQ(ys, c.ys);
  // Five by five steps less the giver's own zone make 24. With 1500 seeds each zone is expected
  // about 60 times.
  EXPECT_EQ(zones.size(), 24u);
}
INSTANTIATE_TEST_SUITE_P(
    Givers, QuestZone,
    ::testing::Values(
        ZoneCase{"Middle", 50000, 50000, {49998, 49999, 50000, 50001, 50002}, {49998, 49999, 50000, 50001, 50002}},
        ZoneCase{"LowCorner", 2, 2, {99998, 99999, 2, 3, 4}, {99998, 99999, 2, 3, 4}},
        ZoneCase{"HighCorner", 99999, 3, {99997, 99998, 99999, 2, 3}, {99999, 2, 3, 4, 5}}),
    [](const ::testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.name); });

TEST_F(QuestTest, LimitsAreDrawnApartInTheirRanges) {
  std::set<std::pair<bool, bool>> combos;
  std::set<int> detections, kills;
  int detection_set = 0;
  const int n = 1500;
  for (unsigned seed = 1; seed <= n; seed++) {
    QUEST& q = roll(seed);
    if (q.detection_limit != -1) {
      detections.insert(q.detection_limit);
      detection_set++;
    }
    if (q.kill_limit != -1) kills.insert(q.kill_limit);
    // The pair records which limits are set, not their values, so four entries show that neither
    // limit depends on the other being there.
    combos.insert({q.detection_limit != -1, q.kill_limit != -1});
  }
  EXPECT_EQ(detections, (std::set<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(kills, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(combos.size(), 4u);  // both, either, neither
  // Each limit is set one time in three: 500 of 1500 are expected, with a standard deviation of
  // about 18, and five deviations allow roughly 91 either way.
  EXPECT_NEAR(detection_set, n / 3.0, 5 * std::sqrt(n * 2.0 / 9.0));
}

TEST_F(QuestTest, QuestItemIsAPlainDeviceOfTheQuestItemType) {
  std::set<std::string> names;
  for (unsigned seed = 1; seed <= 1500; seed++) {
    QUEST& q = roll(seed);
    // Only return quests and some destroy quests carry an item, about 4 in 9 rolls, which still
    // leaves some 67 for each of the ten names.
    if (!q.target.item) continue;
    const ITEM& item = *q.target.item;
    names.insert(item.name);
    EXPECT_EQ(item.slot_letter, '-');
    EXPECT_EQ(item.type, type_quest_item);
    EXPECT_TRUE(item.plain);
    EXPECT_FALSE(item.active);
    EXPECT_EQ(item.quest_id, item_quest_id_none);  // the zone switch stamps the copy it places
    EXPECT_GE(item.value, 1.0f);
    EXPECT_LE(item.value, 4.0f);
    EXPECT_EQ(item.level, 1);
  }
  EXPECT_EQ(names, std::set<std::string>(std::begin(quest_item_names), std::end(quest_item_names)));
}

TEST_F(QuestTest, StructureIsASolidBreakableStarHoldingTheQuestId) {
  std::set<std::string> names;
  for (unsigned seed = 1; seed <= 2000; seed++) {
    QUEST& q = roll(seed);
    // A structure needs kind 1 and d equal to 1, about one roll in nine; hence 2000 seeds, for
    // some 28 of each of the eight rows.
    if (!q.target.position) continue;
    const POSITION& cell = *q.target.position;
    names.insert(cell.name);
    EXPECT_EQ(cell.land, land_solid);
    EXPECT_EQ(cell.destroy_type, destroy_breakable);
    EXPECT_EQ(cell.model, '*');
    // The cell carries the id of its own quest, which ties the structure back to this record.
    EXPECT_EQ(cell.function, q.id);
    EXPECT_EQ(q.target_name, "");
    EXPECT_EQ(q.kind, quest_destroy);
    for (const StructureRow& row : structure_rows)
      if (cell.name == row.name) {
        EXPECT_EQ(cell.color, colour565(row.r, row.g, row.b)) << row.name;
      }
    for (const THING& t : cell.things) EXPECT_FALSE(t.f_exists());
    EXPECT_EQ(cell.level, 1);  // the rest keeps the cell defaults
    EXPECT_EQ(cell.key_id, no_lock);
  }
  EXPECT_EQ(names.size(), 8u);
}

TEST_F(QuestTest, IdsRunFromTenUpAndDiffer) {
  std::set<int> ids;
  for (unsigned seed = 1; seed <= 300; seed++) {
    // The id is copied out at once, since the next roll writes over the record.
    const int id = roll(seed).id;
    EXPECT_GE(id, 10);
    // The remainder is at most 999999998, so the largest id is 1000000008, which still fits a
    // 32-bit int.
    EXPECT_LE(id, 999999999 + 9);
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 300u);
}

TEST_F(QuestTest, PersonNameComesFromTheRaceDrawn) {
  std::set<bool> races;
  for (unsigned seed = 1; seed <= 300; seed++) {
    QUEST& q = roll(seed);
    races.insert(q.alien);
    // Destroy quests for a structure, or for an item that was not stolen, leave the name empty and
    // have nothing to check.
    if (!q.target_name.empty()) {
      EXPECT_TRUE(test_name_fits(q.target_name, q.alien)) << q.target_name;
    }
  }
  EXPECT_EQ(races.size(), 2u);
}

// A new roll overwrites every field of an old quest, a finished one too,
// and releases what the record still owned (the leak checker of the
// sanitizer build sees any that stays behind).
TEST_F(QuestTest, ARollOverwritesAnOldQuestAndReleasesWhatItHeld) {
  QUEST& q = me->quest;
  q.kind = quest_return;
  // Drawn variants are 0 to 2, so a 3 seen later can only be the old value left in place.
  q.variant = 3;
  q.placed = true;
  q.goals_left = 0;
  q.target_name = "Old Name";
  // The record takes over both heap objects here, so the first roll has to release them, and each
  // later roll what the one before it made.
  q.reward = new ITEM;
  q.target.set_item(new ITEM);
  for (unsigned seed = 1; seed <= 200; seed++) {
    roll(seed);
    EXPECT_FALSE(q.placed);
    EXPECT_EQ(q.goals_left, 1);
    EXPECT_NE(q.variant, 3);
    EXPECT_NE(q.target_name, "Old Name");
  }
  // Handed over: the reward went to the backpack, and the record names it no more.
  me->inventory[0] = q.reward;
  // The pointer must be cleared once the backpack holds the item; otherwise the next roll would
  // release an item that is still in use.
  q.reward = nullptr;
  q.kind = quest_none;
  roll(201);
  EXPECT_NE(q.reward, nullptr);
  // The old reward is still alive in the backpack, so a newly made one cannot share its address.
  EXPECT_NE(q.reward, me->inventory[0]);
}

}  // namespace
