/*
 * Builds zones in memory, writes them to disk, loads them into fresh ZONE objects and compares the
 * two. The gap between the player's age at saving and at loading decides whether a zone comes back
 * as it was or is restocked, so the fixture's save and load both set that age. Other tests unpack
 * the file and compare its fields with a list built separately from the cell. The damage tests
 * change those unpacked fields, pack them again and expect the file to be set aside or the value
 * to be limited. Player, slot, password and packer choice are globals, which the tests put back
 * after changing them.
 */
#include "persist/zone_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

#include "media/resources.h"
#include "media/sound.h"
#include "model/actor.h"
#include "model/ground_and_doors.h"
#include "model/messages.h"
#include "model/world.h"
#include "persist/file_password.h"
#include "persist/records.h"
#include "persist/safe_write.h"
#include "persist/slots.h"
#include "support/builders.h"
#include "support/file_fields.h"
#include "support/headless.h"
#include "support/random_draws.h"

namespace {

// Gives a float the way the file spells it, with six decimals: 4.5 becomes "4.500000". Comparing
// text avoids any rounding question.
std::string f6(float v) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(v));
  return text;
}
std::string i(long v) { return std::to_string(v); }

// Puts its own actor in place of the global player for the length of a test, plays in slot 3 with
// sounds off, and starts with no messages. The slot matters to the name of the rating file and to
// group membership.
class ZoneFile : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    mkdir("gamedata", 0755);
    saved_player = player;
    saved_sndfx = option_sndfx;
    option_sndfx = false;
    hero = new ACTOR;
    player = hero;
    Playing_Slot = 3;
    // any_message looks through this global list, so leftovers from an earlier test could be taken
    // for this one's.
    for (MESSAGE& m : msg) m = MESSAGE();
    last_message.clear();
  }
  void TearDown() override {
    // The global goes back to the old player before the hero is deleted, so it does not point at a
    // freed actor while the base class tears down.
    player = saved_player;
    option_sndfx = saved_sndfx;
    delete hero;
    Playing_Slot = 0;
    HeadlessTest::TearDown();
  }
  // A zone's file written at the player's age `age`.
  void save(ZONE& zone, int age) {
    hero->age_ticks = age;
    // The first argument asks for a stub instead of a complete file. The second keeps the zone's
    // own last_visit as the stamp; with false, a complete file is stamped with the player's age.
    zone.save_zone(false, false);
  }
  // A fresh zone object filled from file (x, y, z) at the player's age `age`.
  std::unique_ptr<ZONE> load(int x, int y, int z, int age, int* result = nullptr) {
    hero->age_ticks = age;
    std::unique_ptr<ZONE> zone(new ZONE);
    hero->zone = zone.get();
    // The third flag, when true, peeks at the tag alone, and the last one leaves the rating
    // unread. Both are false here, so this is a full load.
    int r = zone->load_zone(x, y, z, false, false);
    if (result) *result = r;
    return zone;
  }
  // The zone file (50000, 50000, 50000) loaded stale: its shop cell at
  // (3, 3) restocked, the first seven wares made at `level`.
  void expect_stale_shop_restocked_at(int level) {
    // The caller must have saved the zone at age 0; loading at 1200 is then just stale. The seed
    // is fixed so that the rolled wares are the same on each run.
    srand(11);
    int result = 0;
    auto stale = load(50000, 50000, 50000, 1200, &result);
    EXPECT_EQ(result, load_complete);
    // A restock makes at least seven wares, so slots 1 to 7 are filled whatever count is drawn.
    // Slot 0 is the actor's place.
    for (int k = 1; k <= 7; ++k) {
      ASSERT_NE(stale->pos[3][3].things[k].item, nullptr) << k;
      EXPECT_EQ(stale->pos[3][3].things[k].item->level, level) << k;
    }
  }
  // Compares only the start of the text, and only for messages whose timer is still running, so a
  // message may say more after the part asked for.
  bool any_message(const std::string& start) {
    for (const MESSAGE& m : msg)
      if (m.timer > 0 && m.text.compare(0, start.size(), start) == 0) return true;
    return false;
  }
  ACTOR* hero = nullptr;
  ACTOR* saved_player = nullptr;
  bool saved_sndfx = true;
};

// A small town: a locked door, a waypoint, a laser trap, a wielding bot with
// its stock cell and two wares, an NPC.
std::unique_ptr<ZONE> make_town() {
  // The three coordinates run together make the file name, here 500014999950000.dat.
  std::unique_ptr<ZONE> z = make_open_zone(50001, 49999, 50000);
  z->zone_type = zone_town;
  z->max_population = 37;
  z->level = 12;
  z->population = 21;
  z->biome = biome_ice;
  z->faction_rating = 44;
  POSITION& door = put_door(z.get(), 5, 5, land_open_door, 42);
  door.model = model_door;
  // Packs to 3 * 2048 + 7 * 32 + 3 = 6371, the number the door's record is checked against.
  door.color = colour565(3, 7, 3);
  door.name = "Open Door ID42";
  POSITION& link = z->pos[6][6];
  link.land = land_link;
  link.name = "Waypoint A";
  link.link_zone_x = 50100;
  link.link_zone_y = 50101;
  link.link_zone_z = 50000;
  link.link_x = 40;
  link.link_y = 25;
  POSITION& trap = z->pos[7][7];
  trap.land = land_device;
  trap.name = "Laser Trap";
  trap.damage = 4.5f;
  trap.electrical_damage = 0.25f;
  POSITION& bot = z->pos[8][8];
  bot.land = land_solid;
  bot.function = function_wielding_bot;
  bot.name = "Wielding Bot";
  // The stock cell is the bot's neighbour in the same zone. The pointer itself cannot be saved, so
  // the file holds 8 and 9 and the load has to find the cell again.
  bot.stock = &z->pos[8][9];
  POSITION& stock = z->pos[8][9];
  stock.stock_kind = function_wielding_bot;
  // Differs from the zone's level of 12, so a restock that used the wrong one would show.
  stock.level = 9;
  put_ground_item(z.get(), 8, 9, "Old Sword");
  put_ground_item(z.get(), 8, 9, "Old Axe");
  put_actor(z.get(), 9, 9, "Grel Ossap");
  return z;
}

// The cell record, field by field in its order.
std::vector<std::string> cell_fields(const POSITION& c) {
  // Builds the expected record from the cell in memory, so saved and loaded cells can be compared
  // as lists of text. A mismatch then prints the fields that differ.
  std::vector<std::string> f = {i(c.land), i(c.level), c.liquid ? "1" : "0", f6(c.walk_cost)};
  // One nonzero damage is enough for all five to be written. Otherwise a single -1 stands for
  // them, and the record is four fields shorter.
  if (c.damage || c.fire_damage || c.cold_damage || c.poison_damage || c.electrical_damage) {
    for (float v : {c.damage, c.fire_damage, c.cold_damage, c.poison_damage, c.electrical_damage})
      f.push_back(f6(v));
  } else {
    f.push_back("-1.000000");
  }
  for (long v : {c.model, c.color, c.destroy_type}) f.push_back(i(v));
  if (c.land == land_link)
    for (long v : {c.link_zone_x, c.link_zone_y, c.link_zone_z, c.link_x, c.link_y}) f.push_back(i(v));
  f.push_back(f6(c.sight_factor));
  f.push_back(i(c.function));
  f.push_back(c.name);
  f.push_back(i(c.stock_kind));
  f.push_back(i(c.key_id));
  if (c.stock) {
    f.push_back(i(c.stock->x));
    f.push_back(i(c.stock->y));
  } else {
    // One field instead of two: a reader that sees -1 must not expect a row after it.
    f.push_back("-1");
  }
  // The count includes the actor's slot 0, so an empty cell writes 1 and a cell with two items
  // writes 3.
  int n = 1;
  while (n < things_per_cell && c.things[n].item) ++n;
  f.push_back(i(n));
  for (int k = 1; k < n; ++k) {
    // The item's own save_item supplies these fields, so the comparison covers where the item
    // stands in the record and not how an item is spelled. The same goes for the actor below.
    auto item = fields_of(written_bytes([&](PACKFILE* p) { c.things[k].item->save_item(p); }));
    f.insert(f.end(), item.begin(), item.end());
  }
  // The player counts as nobody here, so the cell he stands on ends in 0 like an empty one.
  if (c.things[0].actor && c.things[0].actor != player) {
    f.push_back("1");
    auto actor = fields_of(written_bytes([&](PACKFILE* p) { c.things[0].actor->save_actor(p); }));
    f.insert(f.end(), actor.begin(), actor.end());
  } else {
    f.push_back("0");
  }
  return f;
}

TEST_F(ZoneFile, TheFileHoldsTheHeaderAndEveryCellInItsOrder) {
  auto town = make_town();
  save(*town, 5000);
  const auto got = fields_of(unpacked_file("gamedata/500014999950000.dat"));
  // The tag of a complete file comes first, then most population 37, level 12, population 21, the
  // player's age of 5000 as stamp, and the biome.
  const std::vector<std::string> header = {"c", "37", "12", "21", "5000", "2", "-1"};
  ASSERT_GE(got.size(), header.size());
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 7), header);
  // Records vary in length, so each cell's place is known only by adding up the ones before it,
  // column by column. A single field too many would throw off all that follow.
  size_t at = 7;
  for (int x = 0; x < zone_width; ++x)
    for (int y = 0; y < zone_height; ++y) {
      const auto want = cell_fields(town->pos[x][y]);
      ASSERT_LE(at + want.size(), got.size()) << x << "," << y;
      ASSERT_EQ(std::vector<std::string>(got.begin() + at, got.begin() + at + want.size()), want)
          << "cell " << x << "," << y;
      at += want.size();
    }
  // Nothing may follow the last cell.
  EXPECT_EQ(at, got.size());
  // The rating of 44 is not in the zone file. It has a file of its own whose name starts with the
  // slot, so each slot can hold another rating for the same zone.
  EXPECT_EQ(fields_of(unpacked_file("gamedata/p3z500014999950000.dat")),
            std::vector<std::string>{"44"});
}

TEST_F(ZoneFile, SpecialCellsWriteTheirOwnFields) {
  auto town = make_town();
  // Read by hand, without the record code: the door in X11's 5-6-5.
  EXPECT_EQ(cell_fields(town->pos[5][5]),
            (std::vector<std::string>{"1", "1", "0", "1.000000", "-1.000000", "134", "6371", "0",
                                      "1.000000", "0", "Open Door ID42", "0", "42", "-1", "1", "0"}));
  // The link cell does no damage, so its one -1 is field 4 and the model is field 5. Colour and
  // destroy type follow, and the five link fields start at 8.
  const auto link = cell_fields(town->pos[6][6]);
  EXPECT_EQ(std::vector<std::string>(link.begin() + 5, link.begin() + 13),
            (std::vector<std::string>{"130", "65535", "0", "50100", "50101", "50000", "40", "25"}));
  const auto trap = cell_fields(town->pos[7][7]);
  EXPECT_EQ(std::vector<std::string>(trap.begin() + 4, trap.begin() + 9),
            (std::vector<std::string>{"4.500000", "0.000000", "0.000000", "0.000000", "0.250000"}));
  // Any other cell writes no link fields, whatever they hold.
  POSITION plain;
  plain.link_x = 7;
  // Sixteen is the shortest record: four fields, the -1 for damage, three for looks and
  // destroying, five from sight to key, the -1 for no stock, the count and the 0 for no actor.
  EXPECT_EQ(cell_fields(plain).size(), 16u);
  // The stock link is the stock cell's place, not a pointer.
  const auto bot = cell_fields(town->pos[8][8]);
  EXPECT_EQ(std::vector<std::string>(bot.end() - 4, bot.end()),
            (std::vector<std::string>{"8", "9", "1", "0"}));
}

TEST_F(ZoneFile, AZoneLoadedWithin1199FramesComesBackAsItWas) {
  auto town = make_town();
  save(*town, 5000);
  int r = 0;
  // 1199 frames is the longest absence that changes nothing; one more makes the zone stale.
  auto back = load(50001, 49999, 50000, 5000 + 1199, &r);
  EXPECT_EQ(r, load_complete);
  EXPECT_EQ(back->max_population, 37);
  EXPECT_EQ(back->level, 12);
  EXPECT_EQ(back->population, 21);
  EXPECT_EQ(back->last_visit, 5000.0f);
  EXPECT_EQ(back->biome, biome_ice);
  EXPECT_EQ(back->zone_type, zone_town);
  EXPECT_EQ(back->faction_rating, 44);
  EXPECT_EQ(back->zone_x, 50001);
  ACTOR* npc = back->pos[9][9].things[0].actor;
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(npc->name, "Grel Ossap");
  // The actor must point at the new zone object and not at the one it was saved from. The same
  // holds for the stock pointer checked next.
  EXPECT_EQ(npc->zone, back.get());
  EXPECT_EQ(back->pos[8][8].stock, &back->pos[8][9]);
  ASSERT_NE(back->pos[8][9].things[2].item, nullptr);
  EXPECT_EQ(back->pos[8][9].things[2].item->name, "Old Axe");
  EXPECT_EQ(back->pos[8][9].things[3].item, nullptr);
  EXPECT_EQ(back->pos[5][5].land, land_open_door);
  EXPECT_EQ(back->pos[6][6].link_y, 25);
  EXPECT_EQ(back->pos[7][7].damage, 4.5f);
  EXPECT_EQ(back->pos[7][7].electrical_damage, 0.25f);
  // This cell was written with the single -1 for no damage. It has to come back as 0, as a damage
  // of -1 would be a value of its own.
  EXPECT_EQ(back->pos[20][20].damage, 0.0f);
  // Every cell reads back as it was written.
  for (int x = 0; x < zone_width; ++x)
    for (int y = 0; y < zone_height; ++y)
      ASSERT_EQ(cell_fields(back->pos[x][y]), cell_fields(town->pos[x][y])) << x << "," << y;
}

TEST_F(ZoneFile, AZoneLoadedAfter1200FramesLosesItsActorsRestocksAndLocksItsDoors) {
  auto town = make_town();
  // Two more doors show what decides the lock: one without a lock is only closed, while key id 0
  // is a real key and its door is locked.
  put_door(town.get(), 30, 30, land_open_door, no_lock).model = model_door;
  put_door(town.get(), 31, 30, land_closed_door, 0).model = model_door;
  save(*town, 5000);
  auto back = load(50001, 49999, 50000, 5000 + 1200);
  EXPECT_EQ(back->pos[9][9].things[0].actor, nullptr);
  const POSITION& stock = back->pos[8][9];
  int wares = 0;
  while (wares + 1 < things_per_cell && stock.things[wares + 1].item) ++wares;
  // The restock draws 7 to 13 wares. The two old ones sat in slots 1 and 2, so even the smallest
  // draw covers them.
  EXPECT_GE(wares, 7);
  EXPECT_LE(wares, 13);
  for (int k = 1; k <= wares; ++k) {
    EXPECT_NE(stock.things[k].item->name, "Old Sword");
    EXPECT_EQ(stock.things[k].item->level, 9);
    EXPECT_EQ(stock.things[k].item->x, 8);
    EXPECT_EQ(stock.things[k].item->y, 9);
  }
  EXPECT_EQ(back->pos[5][5].land, land_locked_door);
  // The name has to follow the new state, and it keeps the key's number.
  EXPECT_EQ(back->pos[5][5].name, "Locked Door ID42");
  EXPECT_EQ(back->pos[30][30].land, land_closed_door);
  EXPECT_EQ(back->pos[30][30].name, "Closed Door");
  EXPECT_EQ(back->pos[31][30].land, land_locked_door);
}

// Either packer's file loads through either reader (ours unpacks it whole,
// the library's after the tag) to the same zone.
TEST_F(ZoneFile, EitherPackersFileLoadsAlikeThroughEitherReader) {
  // A password is set so that both packers and both readers must also agree on how it is applied
  // to the bytes.
  set_file_password("zq;7#x");
  auto town = make_town();
  for (bool library_packs : {false, true}) {
    pack_with_library = library_packs;
    save(*town, 5000);
    for (bool library_reads : {false, true}) {
      SCOPED_TRACE(std::string(library_packs ? "library's" : "our") + " packer, " +
                   (library_reads ? "library's" : "our") + " reader");
      // The same switch now picks the reader, so the two loops cover all four pairings, among them
      // a file written one way and read the other.
      pack_with_library = library_reads;
      int r = 0;
      auto back = load(50001, 49999, 50000, 5000 + 1199, &r);
      EXPECT_EQ(r, load_complete);
      EXPECT_EQ(back->max_population, 37);
      for (int x = 0; x < zone_width; ++x)
        for (int y = 0; y < zone_height; ++y)
          ASSERT_EQ(cell_fields(back->pos[x][y]), cell_fields(town->pos[x][y])) << x << "," << y;
    }
  }
  pack_with_library = false;
  set_file_password(nullptr);
}

TEST_F(ZoneFile, DoorsOutsideTownsStayAsTheyWere) {
  auto zone = make_town();
  // Only the zone type differs from the town test, and the absence of 100000 frames is far past
  // stale, so the type alone keeps the door open.
  zone->zone_type = zone_normal;
  save(*zone, 0);
  auto back = load(50001, 49999, 50000, 100000);
  EXPECT_EQ(back->pos[5][5].land, land_open_door);
}

TEST_F(ZoneFile, ASpaceZoneKeepsItsActorsHoweverLongThePlayerWasAway) {
  // The height of 50001 is what exempts this zone; the staleness test below gets false for the
  // same height with a zone never visited.
  auto space = make_open_zone(50000, 50000, 50001);
  put_actor(space.get(), 40, 25, "Void Lord");
  save(*space, 0);
  auto back = load(50000, 50000, 50001, 2000000);
  ASSERT_NE(back->pos[40][25].things[0].actor, nullptr);
}

TEST_F(ZoneFile, StalenessStartsAtExactly1200Frames) {
  // 6199 - 5000 is 1199 and still fresh; 6200 gives 1200 and is stale.
  EXPECT_FALSE(zone_is_stale(50000, 5000.0f, 6199));
  EXPECT_TRUE(zone_is_stale(50000, 5000.0f, 6200));
  EXPECT_TRUE(zone_is_stale(49990, never_visited, 0));
  EXPECT_FALSE(zone_is_stale(50001, never_visited, 100000));
}

TEST_F(ZoneFile, AShopSoldDownToThreeItemsOrHoldingThirteenIsRefilledFromSlotOne) {
  bool kept_tail_seen = false;
  for (unsigned seed = 1; seed < 40; ++seed) {
    auto town = make_open_zone();
    POSITION& stock = town->pos[3][3];
    stock.stock_kind = function_wielding_bot;
    for (int k = 1; k <= 13; ++k) put_ground_item(town.get(), 3, 3, "OLD" + std::to_string(k));
    save(*town, 0);
    srand(seed);
    auto back = load(50000, 50000, 50000, 1200);
    const POSITION& s = back->pos[3][3];
    // Counts the new wares from slot 1 up to the first old one. If 8 were drawn, slots 1 to 8 are
    // new and OLD9 to OLD13 must still stand in their own slots.
    int fresh = 0;
    while (fresh + 1 <= 13 && s.things[fresh + 1].item->name.compare(0, 3, "OLD") != 0) ++fresh;
    EXPECT_GE(fresh, 7) << seed;
    for (int k = fresh + 1; k <= 13; ++k) EXPECT_EQ(s.things[k].item->name, "OLD" + std::to_string(k));
    if (fresh == 7) kept_tail_seen = true;
  }
  // Shows that the lowest count of 7 really comes up among these seeds, so the check of the kept
  // wares was not run on empty ranges alone.
  EXPECT_TRUE(kept_tail_seen);
}

TEST_F(ZoneFile, AWorkshopIsAlwaysRefilledInSlotsOneToSeventeen) {
  auto town = make_open_zone();
  town->pos[3][3].stock_kind = function_workshop_bot;
  save(*town, 0);
  auto back = load(50000, 50000, 50000, 1200);
  // Unlike a shop, a workshop has no drawn count, so one load is enough and slot 18 must stay
  // empty.
  for (int k = 1; k <= 17; ++k) EXPECT_NE(back->pos[3][3].things[k].item, nullptr) << k;
  EXPECT_EQ(back->pos[3][3].things[18].item, nullptr);
}

// Found by fuzzing: a stale shop whose cell level the file gives as 0 or
// below divided by it while rolling the new wares; they are made at level 1.
TEST_F(ZoneFile, AShopCellOfLevelZeroOrBelowIsRestockedAtLevelOne) {
  for (int level : {0, -5}) {
    SCOPED_TRACE(level);
    auto town = make_open_zone();
    town->pos[3][3].stock_kind = function_wielding_bot;  // weapons: their damage always rolls
    town->pos[3][3].level = level;
    save(*town, 0);
    expect_stale_shop_restocked_at(1);
  }
}

// A damaged file may give a level no zone of the world has: the zone, its
// shop cell and the NPC standing there read as the highest level, so that a
// stale load restocks in moments instead of summing the level curve for
// billions of terms (the records fuzz target found the hang).
TEST_F(ZoneFile, LevelsAboveTheWorldsHighestReadAsTheHighest) {
  struct Case { const char* name; int level, read_as; };
  const Case cases[] = {{"ordinary", 9, 9},
                        {"highest", highest_zone_level, highest_zone_level},
                        {"one above", highest_zone_level + 1, highest_zone_level},
                        {"two billion", 2000000000, highest_zone_level}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto town = make_open_zone();
    town->level = c.level;
    town->pos[3][3].stock_kind = function_wielding_bot;
    town->pos[3][3].level = c.level;
    put_actor(town.get(), 4, 4, "Grel Ossap")->level = c.level;
    save(*town, 0);
    // Loaded at the age it was saved, so nothing is restocked and the values are just what the
    // reader made of the file. The stale load at the end reads the same file again.
    auto fresh = load(50000, 50000, 50000, 0);
    EXPECT_EQ(fresh->level, c.read_as);
    EXPECT_EQ(fresh->pos[3][3].level, c.read_as);
    ASSERT_NE(fresh->pos[4][4].things[0].actor, nullptr);
    EXPECT_EQ(fresh->pos[4][4].things[0].actor->level, c.read_as);
    expect_stale_shop_restocked_at(c.read_as);
  }
}

TEST_F(ZoneFile, EveryStockCellDrawsItsCountTheQuestBotsToo) {
  struct Case { const char* name; int stock_kind; int draws; };
  // Each ware: its apparel kind (none here), the placeholder factory's one
  // draw for the item's worth; a count is one draw.
  const Case cases[] = {{"no stock", 0, 0}, {"quest bot", function_quest_bot, 1}, {"unknown", 9, 1}};
  for (const Case& c : cases) {
    auto zone = make_open_zone();
    zone->pos[3][3].stock_kind = c.stock_kind;
    save(*zone, 0);
    auto fresh_zone = std::unique_ptr<ZONE>(new ZONE);
    // Set by hand, because the fixture's load would have the rating read as well.
    hero->age_ticks = 1200;
    // The rating is not read, so no draw is made for it.
    const int n = draws_made(7, [&] { fresh_zone->load_zone(50000, 50000, 50000, false, true); });
    // A result of 1 means that the count was drawn but no ware was made, since each ware would
    // cost a draw of its own.
    EXPECT_EQ(n, c.draws) << c.name;
  }
}

TEST_F(ZoneFile, AnNpcTakesTheCellItStandsOnWhateverItsRecordSays) {
  auto zone = make_open_zone();
  ACTOR* npc = put_actor(zone.get(), 12, 34, "Stray");
  // The actor's record now says (70, 2), but it is written inside the record of cell (12, 34). The
  // cell must win, or the actor would stand in one place and believe itself in another.
  npc->x = 70;
  npc->y = 2;
  save(*zone, 0);
  auto back = load(50000, 50000, 50000, 10);
  ACTOR* a = back->pos[12][34].things[0].actor;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->x, 12);
  EXPECT_EQ(a->y, 34);
  EXPECT_EQ(back->pos[70][2].things[0].actor, nullptr);
}

TEST_F(ZoneFile, AGroupMemberOfAnotherSlotComesBackAsAnOrdinaryActor) {
  struct Case { const char* name; int read_slot; bool member; };
  const Case cases[] = {{"same slot", 3, true}, {"other slot", 5, false}};
  for (const Case& c : cases) {
    Playing_Slot = 3;
    auto zone = make_open_zone();
    ACTOR* m = put_actor(zone.get(), 10, 10, "Follower");
    m->attitude = attitude_group_follow(3);
    m->home_zone_x = 50000;
    m->home_zone_y = 50001;
    m->home_zone_z = 50000;
    save(*zone, 0);
    // The slot changes between saving and loading. Attitude 113 marks a follower in slot 3's
    // group, so read in slot 5 it has to become 0, and the home zone goes back to -1.
    Playing_Slot = c.read_slot;
    auto back = load(50000, 50000, 50000, 10);
    ACTOR* a = back->pos[10][10].things[0].actor;
    ASSERT_NE(a, nullptr) << c.name;
    EXPECT_EQ(a->attitude, c.member ? 113 : 0) << c.name;
    EXPECT_EQ(a->home_zone_x, c.member ? 50000 : -1) << c.name;
    EXPECT_EQ(a->home_zone_z, c.member ? 50000 : -1) << c.name;
  }
}

TEST_F(ZoneFile, ThePlayerIsNotSavedWithHisZone) {
  auto zone = make_open_zone();
  zone->pos[4][4].things[0].set_actor(hero);
  save(*zone, 0);
  // The hero belongs to the fixture, so he is taken out of the zone again once it is saved.
  zone->pos[4][4].things[0].set_nothing();
  auto back = load(50000, 50000, 50000, 10);
  EXPECT_EQ(back->pos[4][4].things[0].actor, nullptr);
}

TEST_F(ZoneFile, AStubHasItsTagItsStampAndNoRatingFile) {
  auto zone = make_open_zone(50002, 50000, 50000);
  zone->last_visit = 321.0f;
  zone->save_zone(true, false);
  auto got = fields_of(unpacked_file("gamedata/500025000050000.dat"));
  EXPECT_EQ(got[0], "t");
  // Without the second flag a stub is stamped -2000 and not with the zone's own 321. The next save
  // sets the flag and gets 321.
  EXPECT_EQ(got[4], "-2000");
  EXPECT_FALSE(file_exists("gamedata/p3z500025000050000.dat"));
  zone->save_zone(true, true);
  EXPECT_EQ(fields_of(unpacked_file("gamedata/500025000050000.dat"))[4], "321");
  zone->save_zone(false, true);
  EXPECT_EQ(fields_of(unpacked_file("gamedata/500025000050000.dat"))[0], "c");
  EXPECT_EQ(fields_of(unpacked_file("gamedata/500025000050000.dat"))[4], "321");

  zone->save_zone(true, false);
  ZONE peeked;
  EXPECT_EQ(peeked.load_zone(50002, 50000, 50000, true, true), load_stub);
  // 60 is what a fresh ZONE starts with, so the peek has left the object alone.
  EXPECT_EQ(peeked.max_population, 60);  // the tag alone is read
  EXPECT_EQ(peeked.load_zone(50003, 50000, 50000, true, true), load_missing);
  int r = 0;
  // A full load of a stub still reports load_stub, but unlike the peek it does read the stamp.
  auto stub = load(50002, 50000, 50000, 0, &r);
  EXPECT_EQ(r, load_stub);
  EXPECT_EQ(stub->last_visit, -2000.0f);
}

TEST_F(ZoneFile, RatingsAreClampedAndNewZonesStartWhereTheyShould) {
  struct Case { const char* name; int stored; int loaded; };
  // Ratings come back within -100 to 100: 250 gives 100, -180 gives -100, and -7 passes unchanged.
  for (Case c : {Case{"above", 250, 100}, Case{"below", -180, -100}, Case{"inside", -7, -7}}) {
    auto zone = make_open_zone();
    zone->faction_rating = c.stored;
    save(*zone, 0);
    auto back = load(50000, 50000, 50000, 0);
    EXPECT_EQ(back->faction_rating, c.loaded) << c.name;
  }
  std::remove("gamedata/p3z500005000050000.dat");
  // With only the rating file gone, this zone starts at a fixed 75. The zone at 60000 below has no
  // file at all and draws its rating from -50 to 49.
  EXPECT_EQ(load(50000, 50000, 50000, 0)->faction_rating, 75);
  for (unsigned seed = 1; seed < 30; ++seed) {
    srand(seed);
    ZONE z;
    EXPECT_EQ(z.load_zone(60000, 50000, 50000, false, false), load_missing);
    EXPECT_GE(z.faction_rating, -50);
    EXPECT_LE(z.faction_rating, 49);
  }
  ZONE kept;
  kept.faction_rating = 12;
  // The last flag leaves the rating as the caller set it, even though the zone is missing and a
  // starting value would otherwise be drawn.
  kept.load_zone(60000, 50000, 50000, false, true);
  EXPECT_EQ(kept.faction_rating, 12);
}

TEST_F(ZoneFile, AMissingFileIsSilent) {
  ZONE z;
  EXPECT_EQ(z.load_zone(70000, 70000, 50000, false, false), load_missing);
  for (const MESSAGE& m : msg) EXPECT_EQ(m.timer, 0) << m.text;
}

// Damaged files: moved aside under a new name, a message, and the game goes
// on as if the file were missing, the zone object as it was given.
class DamagedZoneFile : public ZoneFile {
 protected:
  const std::string path = "gamedata/500005000050000.dat";
  // Takes the packed bytes as they were before the load, since the load moves the file. The checks
  // on the returned zone make sure that nothing read before the damage was found stays in it.
  void expect_treated_as_missing(const std::string& bytes_on_disk, const char* name) {
    int r = 0;
    auto back = load(50000, 50000, 50000, 10, &r);
    EXPECT_EQ(r, load_missing) << name;
    EXPECT_FALSE(file_exists(path)) << name;
    EXPECT_EQ(read_file(path + ".bad"), bytes_on_disk) << name;
    EXPECT_TRUE(any_message("UNREADABLE FILE MOVED TO 500005000050000.dat.bad")) << name;
    EXPECT_EQ(back->max_population, 60) << name;
    EXPECT_EQ(back->zone_x, 0) << name;
    for (int x = 0; x < zone_width; ++x)
      for (int y = 0; y < zone_height; ++y) {
        const POSITION& c = back->pos[x][y];
        ASSERT_EQ(c.land, land_unset) << name << " " << x << "," << y;
        for (const THING& t : c.things) ASSERT_FALSE(t.f_exists()) << name;
        ASSERT_EQ(c.stock, nullptr) << name;
      }
    // Clears the name for the next case, which would otherwise be moved to .bad2 and fail the
    // checks above.
    std::remove((path + ".bad").c_str());
  }
  std::string good_bytes() {
    auto town = make_town();
    // Moves the town to the coordinates that path names, so the save lands there. The file also
    // stays on disk for tests that only need it present.
    town->zone_x = town->zone_y = town->zone_z = 50000;
    save(*town, 0);
    return unpacked_file(path);
  }
  void put(const std::string& unpacked) {
    write_packed_file(path, unpacked);
  }
  // The saved file again with its one level field of 4321 reading `level`.
  void put_with_level(const std::string& level) {
    // Works on the file now on disk, which must have been saved with 4321 in a level field. That
    // number serves as a marker, since the first match is the one replaced.
    put(with_first(unpacked_file(path), "|4321|", "|" + level + "|"));
  }
};

TEST_F(DamagedZoneFile, CutShortAnywhere) {
  const std::string good = good_bytes();
  // The cuts run from no bytes at all to a loss of the last delimiter only.
  const size_t cuts[] = {0, 1, 2, 30, 500, good.size() / 2, good.size() - 40, good.size() - 1};
  for (size_t cut : cuts) {
    put(good.substr(0, cut));
    const std::string on_disk = read_file(path);
    expect_treated_as_missing(on_disk, ("cut at " + std::to_string(cut)).c_str());
  }
}

TEST_F(DamagedZoneFile, CountsLinksAndBiomesOutOfRange) {
  const std::string good = good_bytes();
  auto with = [&](const std::string& from, const std::string& to) { return with_first(good, from, to); };
  struct Case { const char* name; std::string bytes; };
  // Each case changes one value and leaves the rest good. The item count includes slot 0, so 1 to
  // 20 are valid and both 0 and 21 are not; column 80 and row -5 lie off the grid.
  const Case cases[] = {
      {"population", with("c|37|12|21|", "c|37|12|4001|")},
      {"most population", with("c|37|12|21|", "c|99999999|12|21|")},
      {"biome", with("|0|2|-1|", "|0|5|-1|")},
      {"item count 21", with("|-1|1|0|", "|-1|21|0|")},
      {"item count 0", with("|-1|1|0|", "|-1|0|0|")},
      {"stock link column", with("|8|9|1|0|", "|80|9|1|0|")},
      {"stock link row", with("|8|9|1|0|", "|8|-5|1|0|")},
  };
  for (const Case& c : cases) {
    put(c.bytes);
    expect_treated_as_missing(read_file(path), c.name);
  }
}

// Found by fuzzing: a stale shop cell whose level is below the ints was cast
// round to a level of hundreds of millions, and restocking summed the level
// curve for minutes. It reads as the lowest int and restocks at level 1.
TEST_F(DamagedZoneFile, AShopCellLevelBelowTheIntsRestocksAtLevelOne) {
  auto town = make_open_zone();
  town->pos[3][3].stock_kind = function_wielding_bot;  // weapons: their damage always rolls
  town->pos[3][3].level = 4321;
  save(*town, 0);
  // Wrapped round to 32 bits this would be -3990000000 + 4294967296 = 304967296.
  put_with_level("-3990000000");
  auto fresh = load(50000, 50000, 50000, 0);
  // A cell keeps its low level as read, unlike a zone, and only the restock treats it as 1.
  EXPECT_EQ(fresh->pos[3][3].level, INT_MIN);
  expect_stale_shop_restocked_at(1);
}

// No zone of the world is below level 1; a file that says so is damaged,
// and the zone reads as level 1 (a switch into it made its people's gear at
// its level, and the item rolls divide by it: level 0 crashed, a level of
// minus a billion summed the level curve for minutes).
TEST_F(DamagedZoneFile, AZoneLevelBelowOneReadsAsOne) {
  for (const char* level : {"0", "-5", "-1000000000", "-3990000000"}) {
    SCOPED_TRACE(level);
    auto zone = make_open_zone();
    zone->level = 4321;
    // Saved anew in each round, because put_with_level overwrites the marker it looks for.
    save(*zone, 0);
    put_with_level(level);
    int result = 0;
    auto back = load(50000, 50000, 50000, 0, &result);
    EXPECT_EQ(result, load_complete);
    EXPECT_EQ(back->level, 1);
  }
}

TEST_F(ZoneFile, ACellRecordCountingMoreThanNineteenItemsIsUnreadable) {
  for (int items : {19, 20}) {
    POSITION cell;
    // The record of a bare floor cell by hand, up to and including the -1 for no stock. The count,
    // the items and the 0 for no actor are added below.
    std::string bytes = "0|1|0|1.000000|-1.000000|130|65535|0|1.000000|0|Floor|0|-2|-1|";
    // Nineteen items give a count of 20, the highest accepted; twenty give 21 and the record is
    // refused.
    bytes += std::to_string(items + 1) + "|";
    ITEM item;
    for (int k = 0; k < items; ++k) bytes += written_bytes([&](PACKFILE* f) { item.save_item(f); });
    bytes += "0|";
    EXPECT_EQ(read_from(bytes, [&](PACKFILE* f) { return cell.load_position(f, true, nullptr); }),
              items == 19)
        << items;
    // The items belong to this test once read. Slots left empty hold null, which delete ignores.
    for (THING& t : cell.things) delete t.item;
  }
}

TEST_F(DamagedZoneFile, GarbageAndAnotherWorldsFile) {
  good_bytes();
  // The file is written under another password and read with none, so it is whole but cannot be
  // made out.
  set_file_password("another world");
  auto town = make_town();
  town->zone_x = town->zone_y = town->zone_z = 50000;
  save(*town, 0);
  set_file_password(nullptr);
  expect_treated_as_missing(read_file(path), "another world's key");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fputs("this is no packfile at all", f);
  std::fclose(f);
  expect_treated_as_missing(read_file(path), "not a packfile");
}

TEST_F(DamagedZoneFile, ASecondDamagedFileNeverReplacesTheFirst) {
  // The tag is good but the header stops after one number, so each of the two files is damaged in
  // its own way and can be told from the other.
  put("c|1|");
  const std::string first = read_file(path);
  load(50000, 50000, 50000, 0);
  put("c|2|");
  const std::string second = read_file(path);
  load(50000, 50000, 50000, 0);
  EXPECT_EQ(read_file(path + ".bad"), first);
  EXPECT_EQ(read_file(path + ".bad2"), second);
  EXPECT_TRUE(any_message("UNREADABLE FILE MOVED TO 500005000050000.dat.bad2"));
}

TEST_F(DamagedZoneFile, ADamagedRatingFileIsMovedAsideAndTheStartingRatingGiven) {
  good_bytes();
  write_packed_file("gamedata/p3z500005000050000.dat", "12");  // no delimiter: cut
  auto back = load(50000, 50000, 50000, 0);
  // The damaged rating file is treated like a missing one, so the zone gets its fixed start of 75
  // and not the 12 that could be made out.
  EXPECT_EQ(back->faction_rating, 75);
  EXPECT_TRUE(file_exists("gamedata/p3z500005000050000.dat.bad"));
  EXPECT_TRUE(any_message("UNREADABLE FILE MOVED TO p3z500005000050000.dat.bad"));
}

TEST_F(DamagedZoneFile, APeekAtACutTagSetsTheFileAside) {
  // A well-packed file with nothing in it: even the tag is missing, so a peek, which reads no
  // further, can already tell that it is damaged.
  put("");
  ZONE z;
  EXPECT_EQ(z.load_zone(50000, 50000, 50000, true, true), load_missing);
  EXPECT_TRUE(file_exists(path + ".bad"));
}

}  // namespace
