// NPC creation: the replayed draws of a whole mob, race and glyph by zone and
// rank, levels and gear counts, leaders' special items, wearing first fit,
// the biome's tint and element, full health, and the caller's contract.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "media/resources.h"
#include "model/actor.h"
#include "model/item.h"
#include "model/level_curve.h"
#include "model/position.h"
#include "model/upcalls.h"
#include "model/zone.h"
#include "support/builders.h"
#include "support/person_names.h"
#include "worldgen/item_factory.h"

namespace {

struct MobCase {
  const char* name;
  int zone_type;
  int biome;
  int faction_rating;
  int level;
  // -1 leaves the race to the zone, human in a town and alien elsewhere; 0 forces a human and 1 an
  // alien.
  int race;
  int rank;
};
void PrintTo(const MobCase& c, std::ostream* os) { *os << c.name; }
std::string case_name(const ::testing::TestParamInfo<MobCase>& info) { return info.param.name; }

// The rows cross zone, forced race and rank. Biome 7 in SpaceLeader matches none of the five
// tinted biomes, and HumanLeader shows that rank gives a human neither the leader's glyph nor a
// special item.
const MobCase mob_cases[] = {
    {"TownHuman", zone_town, biome_water, 10, 3, -1, 0},
    {"WildAlien", zone_normal, biome_lava, -40, 5, -1, 0},
    {"RuinsLeader", zone_ruins, biome_ice, 0, 8, -1, 1},
    {"SpaceLeader", zone_normal, 7, 0, 20, -1, 2},
    {"QuestHumanOutsideTown", zone_normal, biome_poison, 0, 4, 0, 0},
    {"QuestAlienInTown", zone_town, biome_oil, 50, 6, 1, 0},
    {"HumanLeader", zone_town, biome_water, 0, 7, -1, 2},
    {"AlienRankThree", zone_normal, biome_lava, 0, 3, -1, 3},
    {"FarLevel", zone_normal, biome_ice, -100, 1000, -1, 0},
};

// A forced race wins over the zone: race 0 outside a town stays human, and race 1 inside one stays
// alien.
bool is_alien(const MobCase& c) { return c.race == 1 || (c.race == -1 && c.zone_type != zone_town); }

const int spawn_x = 33, spawn_y = 21;

// A zone of the case's kind, and a mob made on (33, 21) after srand(seed).
struct Spawned {
  std::unique_ptr<ZONE> zone;
  // Points into the zone's cell, so it is good only as long as the zone beside it; nothing in
  // these tests deletes it.
  ACTOR* mob = nullptr;
};
Spawned spawn(const MobCase& c, unsigned seed) {
  Spawned s;
  s.zone = make_open_zone();
  s.zone->zone_type = c.zone_type;
  s.zone->biome = c.biome;
  s.zone->faction_rating = c.faction_rating;
  // Seeding comes after the zone is built and set up, so the mob's first draw is the first of the
  // sequence, as in replay().
  srand(seed);
  s.zone->pos[spawn_x][spawn_y].spawn_general_mob(s.zone.get(), c.level, c.race, c.rank);
  s.mob = s.zone->pos[spawn_x][spawn_y].things[slot_actor].actor;
  return s;
}

// Makes an item with all the flags off; kind -1 leaves the sort of item to the draw. The caller
// owns the result and must delete it.
ITEM* any_item(int level, int kind) {
  std::string prefix;
  return generate_item(level, kind, 0, false, false, false, false, prefix, false, false, false, false, false, false,
                       0, false);
}
// Differs from any_item only in the fifth argument, which is on for a leader's item.
ITEM* special_item(int level, int kind) {
  std::string prefix;
  return generate_item(level, kind, 0, false, true, false, false, prefix, false, false, false, false, false, false, 0,
                       false);
}

// The mob a seed gives, replayed draw by draw from the rules of NPC creation.
struct Expected {
  int level;
  float ac, damage, cold_res, fire_res, elec_res, poison_res, etu;
  float dex, intel, sta, str;
  std::string name;
  int model;
  std::string special;  // name of the slot-15 item, "" for none
  // White, which stays when the biome has no tint of its own.
  int color = 0xffff;
  float fire_damage = 0, cold_damage = 0, poison_damage = 0, electrical_damage = 0;
  std::vector<std::string> gear;
  int next_draw;
};

// Follows the creation step by step on the same seed. Draws and item generation must keep this
// order, since a swapped pair of lines would give both other values.
Expected replay(const MobCase& c, unsigned seed) {
  Expected e;
  srand(seed);
  // Each rank adds two levels before anything is derived: level 8 with rank 1 makes a level 10
  // mob, and its stats and gear use the 10.
  const int L = c.level + 2 * c.rank;
  const float p = -0.55f;
  e.level = L;
  e.ac = lv_add(L, 11.0f, 30, p);
  e.damage = lv_add(L, 11.0f, 30, p);
  e.cold_res = lv_add(L, 3.0f, 20, p);
  e.fire_res = lv_add(L, 3.0f, 20, p);
  e.elec_res = lv_add(L, 3.0f, 20, p);
  e.poison_res = lv_add(L, 3.0f, 20, p);
  e.etu = lv_add(L, 4.5f, 30, -0.5f);
  // One total is drawn first and then split over the four stats, so the order of the four pointers
  // decides which stat gets which share.
  distribute(lv_add(L, 40.0f, 30, p), &e.dex, &e.intel, &e.sta, &e.str);
  const bool alien = is_alien(c);
  e.name = test_next_name(alien);
  if (!alien) {
    // The draw is an index, so the order of the glyphs in the list matters as much as their
    // values.
    e.model = std::vector<int>{128, 129, 151, 152}[rand() % 4];
  } else if (c.rank == 0) {
    e.model = std::vector<int>{139, 140, 153, 154}[rand() % 4];
  } else {
    e.model = 156;
    // This draw is taken for any alien leader, also at rank 2 or 3 where its value decides
    // nothing; leaving it out would shift the biome and gear draws.
    const int r = rand();
    ITEM* special = nullptr;
    if (r % 3 == 0 && c.rank == 1)
      special = special_item(L, 111);
    else if (c.rank == 2)
      special = special_item(L, 112);
    // Only the name is kept for comparison. The item had to be generated in full because its draws
    // belong to the sequence.
    if (special) e.special = special->name;
    delete special;
  }
  switch (c.biome) {
    case biome_water:
      e.color = colour565(17, 21, 1);
      // Water adds a second amount to the plain damage, while the other four biomes set an
      // element's damage and resistance.
      e.damage += lv_add(L, 12.0f, 15, p);
      break;
    case biome_lava:
      e.color = colour565(31, 25, 2);
      e.fire_damage = lv_add(L, 8.0f, 15, p);
      // Replaces the resistance drawn at the start rather than adding to it. That earlier draw
      // still has to be made, or the sequence would slip.
      e.fire_res = lv_add(L, 8.0f, 15, p);
      break;
    case biome_ice:
      e.color = colour565(18, 43, 31);
      e.cold_damage = lv_add(L, 8.0f, 15, p);
      e.cold_res = lv_add(L, 8.0f, 15, p);
      break;
    case biome_poison:
      e.color = colour565(1, 62, 12);
      e.poison_damage = lv_add(L, 8.0f, 15, p);
      e.poison_res = lv_add(L, 8.0f, 15, p);
      break;
    case biome_oil:
      e.color = colour565(22, 45, 22);
      e.electrical_damage = lv_add(L, 8.0f, 15, p);
      e.elec_res = lv_add(L, 8.0f, 15, p);
      break;
    default:
      break;
  }
  // Two to six items plus one for each rank: rank 0 carries 2 to 6, rank 2 carries 4 to 8.
  const int n = rand() % 5 + c.rank + 2;
  for (int i = 0; i < n; i++) {
    ITEM* item = any_item(L, -1);
    e.gear.push_back(item->name);
    delete item;
  }
  e.next_draw = rand();
  return e;
}

class MobReplay : public ::testing::TestWithParam<MobCase> {};

TEST_P(MobReplay, EveryFieldComesFromItsDrawInOrder) {
  const MobCase& c = GetParam();
  for (unsigned seed = 1; seed <= 25; seed++) {
    const Expected e = replay(c, seed);
    Spawned s = spawn(c, seed);
    // Checked straight after the spawn, before another draw can happen, so that a wrong number of
    // draws is told apart from a wrong field.
    ASSERT_EQ(rand(), e.next_draw) << "seed " << seed;
    SCOPED_TRACE("seed " + std::to_string(seed));
    const ACTOR& m = *s.mob;
    EXPECT_EQ(m.level, e.level);
    // Exact equality is right for these floats: both sides make the same calls with the same
    // draws, so there is no rounding to allow for.
    EXPECT_EQ(m.ac, e.ac);
    EXPECT_EQ(m.damage, e.damage);
    EXPECT_EQ(m.cold_resistance, e.cold_res);
    EXPECT_EQ(m.fire_resistance, e.fire_res);
    EXPECT_EQ(m.electrical_resistance, e.elec_res);
    EXPECT_EQ(m.poison_resistance, e.poison_res);
    EXPECT_EQ(m.etu_operation, e.etu);
    EXPECT_EQ(m.dexterity, e.dex);
    EXPECT_EQ(m.intelligence, e.intel);
    EXPECT_EQ(m.stamina, e.sta);
    EXPECT_EQ(m.strength, e.str);
    EXPECT_EQ(m.fire_damage, e.fire_damage);
    EXPECT_EQ(m.cold_damage, e.cold_damage);
    EXPECT_EQ(m.poison_damage, e.poison_damage);
    EXPECT_EQ(m.electrical_damage, e.electrical_damage);
    // Sight, delays and range are fixed for a new mob and take no draw, which is why Expected has
    // no fields for them.
    EXPECT_EQ(m.eyesight, 20.0f);
    EXPECT_EQ(m.walking_delay, 20.0f);
    EXPECT_EQ(m.attack_delay, 120.0f);
    EXPECT_EQ(m.attack_range, 1.0f);
    EXPECT_EQ(m.attitude, c.faction_rating);
    EXPECT_EQ(m.name, e.name);
    EXPECT_EQ(m.model, e.model);
    EXPECT_EQ(m.color, e.color);
    EXPECT_EQ(m.inventory[inv_leader_item] ? m.inventory[inv_leader_item]->name : "", e.special);
    // Gear fills the backpack from slot 0. The highest rank among these cases is 3, so at most 9
    // items come and none reaches the leader's slot 15.
    for (size_t i = 0; i < e.gear.size(); i++) {
      ASSERT_NE(m.inventory[i], nullptr) << "gear " << i;
      EXPECT_EQ(m.inventory[i]->name, e.gear[i]) << "gear " << i;
      EXPECT_EQ(m.inventory[i]->level, e.level) << "gear " << i;
    }
    for (int i = static_cast<int>(e.gear.size()); i < inventory_slots; i++) {
      if (i != inv_leader_item) {
        EXPECT_EQ(m.inventory[i], nullptr) << "slot " << i;
      }
    }
    // Health has to be set after the gear is worn, because the maximum counts what the worn items
    // add.
    EXPECT_EQ(m.hp, max_health(&m));
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, MobReplay, ::testing::ValuesIn(mob_cases), case_name);

// Race, glyphs, level, gear count and the special item, over many seeds.
class MobShape : public ::testing::TestWithParam<MobCase> {};

TEST_P(MobShape, RaceGlyphLevelGearAndSpecialItem) {
  const MobCase& c = GetParam();
  const bool alien = is_alien(c);
  std::set<int> glyphs, counts;
  int specials = 0;
  const int n = 300;
  for (unsigned seed = 1; seed <= n; seed++) {
    Spawned s = spawn(c, seed);
    const ACTOR& m = *s.mob;
    glyphs.insert(m.model);
    EXPECT_EQ(m.level, c.level + 2 * c.rank);
    EXPECT_TRUE(test_name_fits(m.name, alien)) << m.name;
    // Counts the unbroken run of items from slot 0 and stops short of the leader's slot, so a
    // special item is not taken for gear.
    int gear = 0;
    while (gear < inv_backpack_count && m.inventory[gear] && gear != inv_leader_item) gear++;
    counts.insert(gear);
    const ITEM* special = m.inventory[inv_leader_item];
    if (special) {
      specials++;
      EXPECT_FALSE(special->active) << "carried, not switched on";
      EXPECT_EQ(special->level, m.level);
      EXPECT_EQ(special->type, c.rank == 1 ? type_asteroid_porter : type_peace_crystal);
    }
  }
  std::set<int> expected_glyphs = {128, 129, 151, 152};
  if (alien) expected_glyphs = c.rank == 0 ? std::set<int>{139, 140, 153, 154} : std::set<int>{156};
  EXPECT_EQ(glyphs, expected_glyphs);
  std::set<int> expected_counts;
  for (int k = 2; k <= 6; k++) expected_counts.insert(k + c.rank);
  EXPECT_EQ(counts, expected_counts);
  // Humans, common aliens and ranks above 2 carry no special item; at rank 2 each mob has one, and
  // at rank 1 about one in three.
  if (!alien || c.rank == 0 || c.rank > 2) {
    EXPECT_EQ(specials, 0);
  } else if (c.rank == 2) {
    EXPECT_EQ(specials, n);
  } else {
    // Of 300 mobs 100 are expected, with a standard deviation of about 8.2; five deviations allow
    // roughly 41 either way.
    EXPECT_NEAR(specials, n / 3.0, 5 * std::sqrt(n * 2.0 / 9.0));
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, MobShape, ::testing::ValuesIn(mob_cases), case_name);

// The biome tints the mob and replaces one resistance by its element; water
// adds to plain damage and keeps the four base resistances.
struct BiomeCase {
  const char* name;
  int biome;
  int r, g, b;  // -1: white
  // Pointers to the two members the biome changes. Null matches no member in the loops below, so
  // water and the unlisted biome are held to the base values.
  float ACTOR::*element_damage;
  float ACTOR::*element_resistance;
};
void PrintTo(const BiomeCase& c, std::ostream* os) { *os << c.name; }
class MobBiome : public ::testing::TestWithParam<BiomeCase> {};

TEST_P(MobBiome, TintAndElement) {
  const BiomeCase& b = GetParam();
  const MobCase c = {"", zone_normal, b.biome, 0, 12, -1, 0};
  // The unit for the bounds below: each stat is its base number times S, times a spread. The
  // spread arguments 30, 20 and 15 are taken as 0.85 to 1.14, 0.9 to 1.09 and 0.925 to 1.065.
  const float S = lv_add(12, 1.0f, 1, -0.55f);
  // The spread's ends, with room for single-precision rounding.
  auto within = [](float v, float base, float low, float high) {
    return v >= base * low * 0.9999f && v <= base * high * 1.0001f;
  };
  float ACTOR::*const damages[] = {&ACTOR::fire_damage, &ACTOR::cold_damage, &ACTOR::poison_damage,
                                   &ACTOR::electrical_damage};
  float ACTOR::*const resistances[] = {&ACTOR::fire_resistance, &ACTOR::cold_resistance, &ACTOR::poison_resistance,
                                       &ACTOR::electrical_resistance};
  for (unsigned seed = 1; seed <= 100; seed++) {
    Spawned s = spawn(c, seed);
    const ACTOR& m = *s.mob;
    EXPECT_EQ(m.color, b.r < 0 ? 0xffff : colour565(b.r, b.g, b.b));
    for (auto d : damages) {
      // Just the biome's own element may do damage, and the other three must be exactly zero.
      if (d == b.element_damage) {
        EXPECT_TRUE(within(m.*d, 8 * S, 0.925f, 1.065f)) << m.*d;
      } else {
        EXPECT_EQ(m.*d, 0.0f);
      }
    }
    for (auto r : resistances) {
      if (r == b.element_resistance) {
        EXPECT_TRUE(within(m.*r, 8 * S, 0.925f, 1.065f)) << m.*r;
      } else {
        // A resistance the biome leaves alone keeps its base of 3 and the wider spread of that
        // first draw.
        EXPECT_TRUE(within(m.*r, 3 * S, 0.9f, 1.09f)) << m.*r;
      }
    }
    if (b.biome == biome_water) {
      // Water's damage is the sum of two separate draws, so their ends add up: from 9.35 + 11.1 =
      // 20.45 S to 12.54 + 12.78 = 25.32 S.
      EXPECT_GE(m.damage, (11 * S * 0.85f + 12 * S * 0.925f) * 0.9999f);
      EXPECT_LE(m.damage, (11 * S * 1.14f + 12 * S * 1.065f) * 1.0001f);
    } else {
      EXPECT_TRUE(within(m.damage, 11 * S, 0.85f, 1.14f)) << m.damage;
    }
  }
}
INSTANTIATE_TEST_SUITE_P(
    Biomes, MobBiome,
    ::testing::Values(BiomeCase{"Water", biome_water, 17, 21, 1, nullptr, nullptr},
                      BiomeCase{"Lava", biome_lava, 31, 25, 2, &ACTOR::fire_damage, &ACTOR::fire_resistance},
                      BiomeCase{"Ice", biome_ice, 18, 43, 31, &ACTOR::cold_damage, &ACTOR::cold_resistance},
                      BiomeCase{"Poison", biome_poison, 1, 62, 12, &ACTOR::poison_damage, &ACTOR::poison_resistance},
                      BiomeCase{"Oil", biome_oil, 22, 45, 22, &ACTOR::electrical_damage,
                                &ACTOR::electrical_resistance},
                      BiomeCase{"OtherBiome", 5, -1, -1, -1, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<BiomeCase>& info) { return std::string(info.param.name); });

// First fit: devices always on, wearables in the first free place of their
// letter, everything plain or without a place in the backpack, inactive.
TEST(MobGear, IsWornFirstFitAndPlainItemsNeverActive) {
  // Rank 2 gives 4 to 8 pieces of gear instead of 2 to 6, which makes a third item of one letter
  // more likely.
  const MobCase c = {"", zone_normal, biome_water, 0, 9, -1, 2};
  // Maps a slot letter to its places in worn, in the order they are filled; letters d and a have
  // two places each, the others one.
  const std::map<int, std::vector<int>> places = {{'d', {0, 1}}, {'a', {2, 3}}, {'b', {4}},
                                                  {'c', {5}},    {'e', {6}},    {'f', {7}}};
  int third_hands = 0, second_heads = 0, devices = 0, plain = 0;
  for (unsigned seed = 1; seed <= 3000; seed++) {
    Spawned s = spawn(c, seed);
    const ACTOR& m = *s.mob;
    std::map<int, int> seen;
    for (int i = 0; i < inv_backpack_count; i++) {
      const ITEM* item = m.inventory[i];
      // The leader's item sits inside the backpack range but is carried, not worn, so it must not
      // count toward the places.
      if (!item || i == inv_leader_item) continue;
      const int letter = item->slot_letter;
      if (item->plain) {
        plain++;
        EXPECT_FALSE(item->active) << item->name;
        continue;
      }
      if (letter == '-') {
        devices++;
        EXPECT_TRUE(item->active) << item->name;
        continue;
      }
      auto it = places.find(letter);
      ASSERT_NE(it, places.end()) << "letter " << letter;
      // k is the number of items of this letter met before this one. With two places for d, the
      // items with k 0 and 1 are worn and the third, with k 2, stays inactive.
      const int k = seen[letter]++;
      EXPECT_EQ(item->active, k < static_cast<int>(it->second.size())) << item->name << " seed " << seed;
      if (letter == 'd' && k == 2) third_hands++;
      if (letter == 'e' && k == 1) second_heads++;
    }
    for (const auto& p : places) {
      // The flags must agree with the count: one d item sets place 0 only, two or more set places
      // 0 and 1. A letter never seen reads as 0 here and leaves its places free.
      for (size_t j = 0; j < p.second.size(); j++)
        EXPECT_EQ(m.worn[p.second[j]], seen[p.first] > static_cast<int>(j)) << "place " << p.second[j];
    }
  }
  // The cases the rule is about did come up.
  EXPECT_GT(third_hands, 0);
  // These counts guard against an empty pass: without a surplus item for a full place, the
  // first-fit rule would not have been tried.
  EXPECT_GT(second_heads, 0);
  EXPECT_GT(devices, 1);
  EXPECT_GT(plain, 0);
}

// Full health counts the worn gear's stamina and health, whatever the stats.
TEST(MobHealth, StartsAtTheMaximumWithItsGear) {
  const MobCase c = {"", zone_normal, biome_lava, 0, 30, -1, 1};
  int geared = 0;
  for (unsigned seed = 1; seed <= 300; seed++) {
    Spawned s = spawn(c, seed);
    const ACTOR& m = *s.mob;
    float stamina = m.stamina, bonus = 0.0f;
    for (const ITEM* item : m.inventory) {
      // Inactive items add nothing, so the sum follows the active flag and not mere possession.
      if (item && item->active) {
        stamina += item->stamina;
        bonus += item->hp;
      }
    }
    // Stamina is held to at least 1 before the factor, and the result to at least 1 after the
    // bonus. Stamina 10 with a bonus of 5 gives 42.857 + 5 = 47.857; gear that takes away cannot
    // bring health below 1.
    const float expected = std::max(1.0f, static_cast<float>(std::max(1.0f, stamina) * 4.2857) + bonus);
    EXPECT_FLOAT_EQ(m.hp, expected) << "seed " << seed;
    EXPECT_GE(m.hp, 1.0f);
    // Counts the mobs whose gear changed the sum, so the test cannot pass on bare stats alone.
    geared += bonus != 0.0f || stamina != m.stamina;
  }
  EXPECT_GT(geared, 10);
}

TEST(MobPlacement, StandsInSlotZeroOfItsCellInItsZone) {
  const MobCase c = {"", zone_normal, biome_water, -40, 2, -1, 0};
  Spawned s = spawn(c, 5);
  const THING& slot = s.zone->pos[spawn_x][spawn_y].things[slot_actor];
  ASSERT_NE(slot.actor, nullptr);
  // A slot holds one kind of thing at a time, so with the actor set the other two pointers must be
  // null.
  EXPECT_EQ(slot.item, nullptr);
  EXPECT_EQ(slot.position, nullptr);
  EXPECT_EQ(s.mob->zone, s.zone.get());
  EXPECT_EQ(s.mob->x, spawn_x);
  EXPECT_EQ(s.mob->y, spawn_y);
  EXPECT_EQ(s.mob->attitude, -40);
  // Creation leaves the zone's population alone; whoever spawns a mob has to add it, or the count
  // falls behind.
  EXPECT_EQ(s.zone->population, 0);  // the caller's count
  for (int i = first_ground_slot; i < things_per_cell; i++)
    EXPECT_FALSE(s.zone->pos[spawn_x][spawn_y].things[i].f_exists());
}

// However high the rank, the gear stays in the backpack.
TEST(MobRank, HighRanksKeepTheirGearInTheBackpack) {
  // Rank 20 asks for 22 to 26 items and raises level 1 to 1 + 2 * 20 = 41.
  const MobCase c = {"", zone_normal, biome_water, 0, 1, -1, 20};
  for (unsigned seed = 1; seed <= 10; seed++) {
    Spawned s = spawn(c, seed);
    EXPECT_EQ(s.mob->level, 41);
    EXPECT_EQ(s.mob->model, 156);
    // No special item is made above rank 2, so ordinary gear fills the leader's slot too and the
    // backpack has no gap.
    for (int i = 0; i < inv_backpack_count; i++) EXPECT_NE(s.mob->inventory[i], nullptr) << i;
    // The slots from inv_effects on serve another purpose, so surplus gear must not spill into
    // them.
    for (int i = inv_effects; i < inventory_slots; i++) EXPECT_EQ(s.mob->inventory[i], nullptr) << i;
  }
}

TEST(MobLevel, FarLevelsGiveFiniteValues) {
  const MobCase c = {"", zone_normal, biome_oil, 0, 100000, -1, 0};
  Spawned s = spawn(c, 3);
  const ACTOR& m = *s.mob;
  // At level 100000 an overflow would show as infinity or NaN, and isfinite catches both; the
  // lower bound catches a value that collapsed.
  for (float v : {m.ac, m.damage, m.electrical_damage, m.electrical_resistance, m.strength, m.dexterity,
                  m.intelligence, m.stamina, m.hp, m.etu_operation})
    EXPECT_TRUE(std::isfinite(v) && v > 1.0f) << v;
}

using MobContractDeathTest = ::testing::Test;

TEST_F(MobContractDeathTest, RefusesATakenSlotAndANegativeRank) {
  // In this style GoogleTest starts the test program afresh for each death check instead of
  // carrying on from a plain fork, which is sounder when threads are about.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto zone = make_open_zone();
  put_actor(zone.get(), 4, 4, "Standing");
  // The statement runs in a child process that must die with a matching message on its error
  // output. The text "slot 0" shows that the taken slot stopped it, and "rank" below does the same
  // for the negative rank.
  EXPECT_DEATH(zone->pos[4][4].spawn_general_mob(zone.get(), 1, -1, 0), "slot 0");
  EXPECT_DEATH(zone->pos[5][5].spawn_general_mob(zone.get(), 1, -1, -1), "rank");
  EXPECT_EQ(zone->pos[4][4].things[slot_actor].actor->name, "Standing");
}

}  // namespace
