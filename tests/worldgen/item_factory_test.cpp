// The item factory: the kind table and its draws, names, prefixes, stat words,
// nouns, forced bonuses and the sign rules of evil and mixed items.
#include "worldgen/item_factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "model/item.h"
#include "model/upcalls.h"
#include "support/random_draws.h"

namespace {

// The switches of generate_item, as a set of bits.
enum : unsigned {
  no_junk = 1u << 0,
  no_keycard = 1u << 1,
  no_gem = 1u << 2,
  no_etu = 1u << 3,
  no_healing_etu = 1u << 4,
  no_equipment = 1u << 5,
  no_ic_kit = 1u << 6,
  no_blank_ic = 1u << 7,
  reserved = 1u << 8,
  no_materials = 1u << 9,
  hacked = 1u << 10,
  // Subtracting one from bit 10 sets bits 0 to 9, which is 1023. The mask relies on hacked staying
  // the highest bit: a switch added above it would be left out, and the tests that turn everything
  // off would no longer cover it.
  every_flag = (1u << 10) - 1,  // all the no_ switches and reserved, not hacked
};

// Takes ownership of the raw pointer that generate_item returns, so a test can drop an item at
// once, as the tests that count draws or kinds do. The bits of flags are unpacked into the
// separate bool arguments here, which keeps their order in one place.
std::unique_ptr<ITEM> make(int level, int kind, int align, unsigned flags = 0, int keycard_id = 0,
                           std::string* prefix = nullptr) {
  std::string scratch = "untouched";
  // generate_item takes the prefix by reference, so a caller that passes no string still needs one
  // to bind to. The scratch string is dropped on return.
  std::string& out = prefix ? *prefix : scratch;
  auto on = [flags](unsigned bit) { return (flags & bit) != 0; };
  return std::unique_ptr<ITEM>(generate_item(level, kind, align, on(no_junk), on(no_keycard), on(no_gem),
                                             on(no_etu), out, on(no_healing_etu), on(no_equipment),
                                             on(no_ic_kit), on(no_blank_ic), on(reserved),
                                             on(no_materials), keycard_id, on(hacked)));
}

// The 31 rolled bonuses with their stat words and bases, in rolling order.
struct Rolled {
  // A pointer to member, so one loop can read the same bonus from any item as item.*field, and
  // tests can compare it with &ITEM::ac or &ITEM::damage to pick out a forced bonus.
  float ITEM::*field;
  // The trailing blank belongs to the word. Prefixes are built from words that each end in one,
  // and the tests compare whole words with it included.
  const char* word;
  // The factor that sets one bonus apart from another. A rolled value is this base times the level
  // curve times a small random variation, so dividing by it makes different bonuses comparable.
  float base;
};
// The row count is also the 31 in the expected means of ThePrefixBandTellsHowManyBonusesAreRolled,
// so the two change together. The words must stay distinct, because the seeded cases look up
// expected values by word.
const Rolled rolled_bonuses[] = {
    {&ITEM::hp, "HEALTH ", 5.0f},
    {&ITEM::hp_recovery, "RECOVERY ", 0.1f},
    {&ITEM::movement, "MOVEMENT ", 1.5f},
    {&ITEM::attack_speed, "SPEED ", 1.5f},
    {&ITEM::eyesight, "SIGHT ", 1.5f},
    {&ITEM::damage, "DAMAGE ", 7.0f},
    {&ITEM::fire_damage, "FLAME ", 7.0f},
    {&ITEM::cold_damage, "ICE ", 7.0f},
    {&ITEM::poison_damage, "TOXIC ", 7.0f},
    {&ITEM::electrical_damage, "VOLTAIC ", 7.0f},
    {&ITEM::ac, "PROTECTION ", 7.0f},
    {&ITEM::fire_resistance, "FIRE ", 7.0f},
    {&ITEM::cold_resistance, "COLD ", 7.0f},
    {&ITEM::poison_resistance, "POISON ", 7.0f},
    {&ITEM::electrical_resistance, "ELECTRIC ", 7.0f},
    {&ITEM::computer_engineering, "CIRCUIT ", 1.75f},
    {&ITEM::computer_programming, "CODE ", 1.75f},
    {&ITEM::computer_hacking, "HACKING ", 1.75f},
    {&ITEM::construction, "BUILDING ", 1.75f},
    {&ITEM::hiding, "HIDING ", 3.0f},
    {&ITEM::stealing, "THIEF ", 1.75f},
    {&ITEM::lockpicking, "LOCKSMITH ", 1.75f},
    {&ITEM::mining, "MINING ", 1.75f},
    {&ITEM::night_vision, "NIGHT ", 1.5f},
    {&ITEM::sneaking, "QUIET ", 3.0f},
    {&ITEM::swimming, "FISH ", 2.0f},
    {&ITEM::etu_operation, "TRANSFER ", 0.85f},
    {&ITEM::dexterity, "AGILITY ", 2.0f},
    {&ITEM::intelligence, "SMART ", 2.0f},
    {&ITEM::strength, "STRONG ", 2.0f},
    {&ITEM::stamina, "VIGOROUS ", 2.0f},
};

// About 1.4427. A damage bonus at level 1 therefore centres on 7 * 1.4427 = 10.10, before the
// random variation.
const float curve_at_1 = static_cast<float>(1.0 / std::log(2.0));  // the level curve at level 1

int rolled_count(const ITEM& item) {
  int n = 0;
  // Adds one for any field that is not zero, so negative bonuses of evil and mixed items count as
  // well, and so does a forced bonus on a weapon or armour.
  for (const Rolled& r : rolled_bonuses) n += item.*r.field != 0.0f;
  return n;
}

// What the name says after the prefix and before the noun.
std::string stat_word_of(const std::string& prefix_word, const std::string& prefix_out) {
  // Needs prefix_word to be the actual start of prefix_out, since it cuts by length alone: "HACKED
  // CODE " without "HACKED " gives "CODE ". With no stat word the lengths are equal and the result
  // is empty. A longer prefix_word makes substr throw.
  return prefix_out.substr(prefix_word.size());
}

// Compares at most head.size() characters. A string shorter than head compares unequal instead of
// reading past its end, and an empty head matches everything.
bool starts_with(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }

// Which row of the kind table, or which sort of equipment, an item came from.
std::string sort_of(const ITEM& item) {
  static const std::set<std::string> gems = {"DIAMOND", "RUBY", "SAPPHIRE", "PLATNUM", "EMERALD", "OPAL", "PEARL"};
  // Kinds with a type of their own are settled first. The rest share the types normal, evil and
  // mixed and have to be told apart by their other fields below.
  switch (item.type) {
    case type_locktool: return "locktool";
    case type_materials: return "materials";
    case type_blank_ic: return "blank_ic";
    case type_ic_kit: return "ic_kit";
    case type_asteroid_porter: return "asteroid_porter";
    case type_peace_crystal: return "peace_crystal";
    default: break;
  }
  // Has to come before the is_etu test, because a healing ETU sets is_etu too and would otherwise
  // be counted as an ordinary one.
  if (item.name == "HEALING E.T.U.") return "healing_etu";
  if (item.is_etu) return "etu";
  if (item.key_id != no_key) return "keycard";
  if (gems.count(item.name)) return "gem";
  // Gems, keycards and ETUs are plain as well, so junk is whatever plain item is left once those
  // have been ruled out. Moving this test up would swallow them.
  if (item.plain) return "junk";
  if (item.slot_letter == slot_device) return "device";
  return "wearable";
}

}  // namespace

// ---------------------------------------------------------------------------
// The kind table

// A kind asked for by number still draws the rolls of the rows above it,
// except where their flags are set; its own row draws no roll.
struct DrawCase {
  // Becomes the last part of the test's name, so it must be unique in the list and made of letters
  // and digits.
  const char* name;
  int kind;
  int align;
  unsigned flags;
  int keycard_id;
  // The exact number of draws, the one for value included. KeycardRandomId has 1 for value, 5 for
  // the rows above and 1 for the number, 7 in all. KeycardFlagsAboveSet silences those five rows
  // and is left with 2.
  int draws;
};
// googletest finds this overload by the argument's type and uses it in failure messages. Without
// it the struct would be printed as raw bytes.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }
class KindDraws : public ::testing::TestWithParam<DrawCase> {};

TEST_P(KindDraws, UsesTheRollsOfTheRowsAbove) {
  const DrawCase& c = GetParam();
  // The count has to be the same for all twenty seeds. A draw made only on some outcomes, such as
  // a row above stopping the rolls when it hits, would show up as a seed with a different count.
  for (unsigned seed = 1; seed <= 20; seed++) {
    const int n = draws_made(seed, [&] { make(5, c.kind, c.align, c.flags, c.keycard_id); });
    ASSERT_EQ(n, c.draws) << "seed " << seed;
  }
}

// value is one draw; the rows above draw 25, 25, 25, 16, 22, 17 and 4 in turn.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KindDraws,
    ::testing::Values(
        DrawCase{"Locktool", kind_locktool, 0, 0, 0, 1 + 1},  // first row: nothing above it
        DrawCase{"Materials", kind_materials, 0, 0, 0, 1 + 1},
        DrawCase{"BlankIc", kind_blank_ic, 0, 0, 0, 1 + 1},
        DrawCase{"BlankIcWithoutMaterials", kind_blank_ic, 0, no_materials, 0, 1},
        DrawCase{"IcKit", kind_ic_kit, 0, 0, 0, 1 + 2},
        // value, 3 rolls, the effect's value, its curve, charges, delay, duration
        DrawCase{"HealingEtu", kind_healing_etu, 0, 0, 0, 1 + 3 + 1 + 1 + 3},
        DrawCase{"HealingEtuFlagsAboveSet", kind_healing_etu, 0, no_materials | no_blank_ic | no_ic_kit, 0, 6},
        DrawCase{"Gem", kind_gem, 0, 0, 0, 1 + 4 + 1 + 1},  // value, 4 rolls, worth, name
        DrawCase{"KeycardGivenId", kind_keycard, 0, 0, 7, 1 + 5},
        DrawCase{"KeycardRandomId", kind_keycard, 0, 0, 0, 1 + 5 + 1},
        DrawCase{"KeycardFlagsAboveSet", kind_keycard, 0, every_flag, 0, 1 + 1},
        DrawCase{"AsteroidPorter", kind_asteroid_porter, 0, 0, 0, 1 + 7},
        DrawCase{"AsteroidPorterEveryFlag", kind_asteroid_porter, 0, every_flag, 0, 1},
        DrawCase{"PeaceCrystal", kind_peace_crystal, 0, 0, 0, 1 + 7},
        DrawCase{"PeaceCrystalEveryFlag", kind_peace_crystal, 0, every_flag, 0, 1},
        DrawCase{"RandomAlignmentDrawsFirst", kind_peace_crystal, type_random, every_flag, 0, 2}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

TEST(KindTable, RandomKindsComeAtTheirChancesGivenTheRowsAboveMissed) {
  // Each row hits only when every row above it missed.
  std::map<std::string, double> p;
  // The chance that an item gets as far as the current row. Materials take 1/25 = 0.04, which
  // leaves 0.96, so blank ICs get 0.96 / 25 = 0.0384 and not 0.04.
  double missed = 1.0;
  const std::pair<const char*, double> rows[] = {{"materials", 25},  {"blank_ic", 25}, {"ic_kit", 25},
                                                 {"healing_etu", 16}, {"gem", 22},      {"keycard", 17},
                                                 {"etu", 4}};
  for (const auto& row : rows) {
    p[row.first] = missed / row.second;
    missed *= 1.0 - 1.0 / row.second;
  }
  // What no row claimed is split in twentieths, 6 + 5 + 9 = 20, so all the chances add up to one.
  p["wearable"] = missed * 6 / 20;
  p["device"] = missed * 5 / 20;
  p["junk"] = missed * 9 / 20;

  const int n = 60000;
  std::map<std::string, int> count;
  srand(2871);
  for (int i = 0; i < n; i++) count[sort_of(*make(1, kind_random, 0))]++;

  // Catches sorts that have no chance at all, such as locktools or peace crystals. The loop after
  // this one walks p and would not notice them.
  for (const auto& kv : count) EXPECT_TRUE(p.count(kv.first)) << "never random: " << kv.first;
  for (const auto& kv : p) {
    const double expected = n * kv.second;
    const double sigma = std::sqrt(n * kv.second * (1 - kv.second));
    // Five standard deviations of a binomial count, plus one. For materials that is 2400 expected
    // with a deviation of sqrt(60000 * 0.04 * 0.96) = 48, so 2159 to 2641 passes. A sort that did
    // not turn up reads as zero here and fails.
    EXPECT_NEAR(count[kv.first], expected, 5 * sigma + 1) << kv.first;
  }
}

TEST(KindTable, EachFlagSwitchesOffItsRandomKind) {
  const std::pair<unsigned, const char*> cases[] = {
      {no_materials, "materials"}, {no_blank_ic, "blank_ic"}, {no_ic_kit, "ic_kit"},
      {no_healing_etu, "healing_etu"}, {no_gem, "gem"},       {no_keycard, "keycard"},
      {no_etu, "etu"},             {no_junk, "junk"},         {no_equipment, "wearable"},
  };
  for (const auto& c : cases) {
    std::map<std::string, int> count;
    srand(7);
    // By the chances in the test above, even the rarest of these sorts, the IC kit, would come up
    // about 147 times in 4000 items, so a count of zero is real evidence that the flag works.
    for (int i = 0; i < 4000; i++) count[sort_of(*make(3, kind_random, 0, c.first))]++;
    EXPECT_EQ(count[c.second], 0) << c.second;
    // Devices have no switch, so they must survive each of these flags. That includes
    // no_equipment, which turns off wearables and leaves devices alone.
    EXPECT_GT(count["device"], 0) << c.second;
  }
}

TEST(KindTable, EveryRandomKindSwitchedOffLeavesADeviceWithBonuses) {
  srand(11);
  for (int i = 0; i < 500; i++) {
    std::string prefix;
    auto item = make(4, kind_random, 3, every_flag, 0, &prefix);
    ASSERT_EQ(sort_of(*item), "device") << item->name;
    EXPECT_FALSE(item->plain);
    EXPECT_TRUE(starts_with(item->name, prefix));
  }
}

TEST(KindTable, AKindAskedForIsMadeWhateverTheFlags) {
  struct Case {
    int kind;
    const char* sort;
  };
  const Case cases[] = {
      {kind_locktool, "locktool"},       {kind_materials, "materials"},
      {kind_blank_ic, "blank_ic"},       {kind_ic_kit, "ic_kit"},
      {kind_healing_etu, "healing_etu"}, {kind_gem, "gem"},
      {kind_keycard, "keycard"},         {kind_etu, "etu"},
      {kind_asteroid_porter, "asteroid_porter"}, {kind_peace_crystal, "peace_crystal"},
      {kind_device, "device"},           {slot_feet, "wearable"},
      {slot_weapon, "wearable"},
  };
  for (const Case& c : cases) {
    // With no flags the rows above still make their rolls and sometimes hit: a 1 in 25 row does so
    // about 12 times in 300 items. Such a hit must not replace the kind that was asked for.
    for (unsigned flags : {0u, unsigned(every_flag)}) {
      srand(c.kind * 3 + flags);
      for (int i = 0; i < 300; i++) {
        auto item = make(6, c.kind, 3, flags);
        ASSERT_EQ(sort_of(*item), c.sort) << "kind " << c.kind << " flags " << flags << ": " << item->name;
        EXPECT_EQ(item->level, 6);
        // The comparison goes through std::string because comparing two char pointers would
        // compare addresses. For wearables the kind number is the slot itself, which is why it can
        // be checked against slot_letter.
        if (std::string(c.sort) == "wearable") {
          EXPECT_EQ(item->slot_letter, c.kind);
        }
      }
    }
  }
}

TEST(KindTable, AnyOtherKindBecomesTheSlotLetterWithoutANoun) {
  // The casts give the list a single type to deduce, since slot_effect is not a plain int. The
  // three values are none of the kinds that have a noun, so the name ends where the prefix does.
  for (int kind : {int(slot_effect), 0, 200}) {
    srand(kind + 1);
    for (int i = 0; i < 100; i++) {
      std::string prefix;
      auto item = make(3, kind, 0, 0, 0, &prefix);
      EXPECT_EQ(item->slot_letter, kind);
      EXPECT_FALSE(item->plain);
      EXPECT_EQ(item->name, prefix);
    }
  }
}

// ---------------------------------------------------------------------------
// Plain items

TEST(PlainItems, ToolsAndSpecialsHaveTheirNamesTypesAndUses) {
  struct Case {
    int kind;
    const char* name;
    int type;
    int min_uses, max_uses;  // 0: no charges
  };
  const Case cases[] = {
      {kind_locktool, "DISPOSABLE LOCKTOOL", type_locktool, 2, 11},
      {kind_materials, "CONSTRUCTION MATERIALS", type_materials, 5, 17},
      {kind_blank_ic, "BLANK I.C.", type_blank_ic, 0, 0},
      {kind_ic_kit, "I.C. ENGINEERING KIT", type_ic_kit, 0, 0},
      {kind_asteroid_porter, "ASTERIOD PORTER", type_asteroid_porter, 0, 0},
      {kind_peace_crystal, "PEACE CRYSTAL", type_peace_crystal, 0, 0},
  };
  for (const Case& c : cases) {
    std::set<float> uses;
    srand(c.kind);
    for (int i = 0; i < 400; i++) {
      std::string prefix = "untouched";
      // Evil alignment is passed, yet plain items ignore it: the type stays the kind's own, no
      // bonus is rolled and the caller's prefix string is left as it was.
      auto item = make(9, c.kind, 1, 0, 0, &prefix);
      EXPECT_EQ(item->name, c.name);
      EXPECT_EQ(item->type, c.type);
      EXPECT_TRUE(item->plain);
      EXPECT_EQ(item->slot_letter, slot_device);
      EXPECT_EQ(item->level, 9);
      EXPECT_EQ(prefix, "untouched");
      EXPECT_EQ(rolled_count(*item), 0);
      if (c.max_uses) {
        EXPECT_EQ(item->charges, item->max_charges);
        EXPECT_EQ(item->effect_delay, 5);
        EXPECT_EQ(item->delay_left, 0);
        uses.insert(item->charges);
      } else {
        // Minus one marks an item that has no charges, as distinct from zero, which a used-up item
        // could reach.
        EXPECT_EQ(item->charges, -1.0f);
      }
    }
    if (c.max_uses) {
      // The number of distinct values together with both ends shows that the whole range is
      // reached. A locktool has 11 - 2 + 1 = 10 possible counts and materials have 17 - 5 + 1 =
      // 13.
      EXPECT_EQ(uses.size(), size_t(c.max_uses - c.min_uses + 1)) << c.name;
      EXPECT_EQ(*uses.begin(), c.min_uses) << c.name;
      EXPECT_EQ(*uses.rbegin(), c.max_uses) << c.name;
    }
  }
}

TEST(PlainItems, GemsAreNamedAsWrittenAndWorthTheirCurve) {
  std::set<std::string> names;
  std::set<float> worths;
  srand(3);
  for (int i = 0; i < 2000; i++) {
    auto gem = make(1, kind_gem, 1);
    names.insert(gem->name);
    worths.insert(gem->value);
    EXPECT_EQ(gem->type, type_normal);
    EXPECT_TRUE(gem->plain);
    // 20 at level 1, varied from -25 to +24 percent
    EXPECT_GE(gem->value, 20.0f * curve_at_1 * 0.75f - 1e-3f);
    // At level 1 the middle is 20 * 1.4427 = 28.85, so worth runs from about 21.64 to 35.78. The
    // small margin absorbs float rounding at both ends.
    EXPECT_LE(gem->value, 20.0f * curve_at_1 * 1.24f + 1e-3f);
  }
  EXPECT_EQ(worths.size(), 50u);  // one worth per percent of the spread
  EXPECT_EQ(names, (std::set<std::string>{"DIAMOND", "RUBY", "SAPPHIRE", "PLATNUM", "EMERALD", "OPAL", "PEARL"}));
}

TEST(PlainItems, KeycardsCarryTheirNumberInTheirName) {
  // A number other than zero is used as given. Zero asks for a draw from 0 to 99, so a card
  // numbered 0 can come from a draw but cannot be asked for.
  auto seven = make(2, kind_keycard, 2, 0, 7);
  EXPECT_EQ(seven->name, "KEYCARD ID7");
  EXPECT_EQ(seven->key_id, 7);
  EXPECT_EQ(seven->type, type_normal);
  EXPECT_TRUE(seven->plain);

  std::set<int> ids;
  srand(5);
  for (int i = 0; i < 3000; i++) {
    auto card = make(2, kind_keycard, 0, 0, 0);
    ASSERT_GE(card->key_id, 0);
    ASSERT_LE(card->key_id, 99);
    EXPECT_EQ(card->name, "KEYCARD ID" + std::to_string(card->key_id));
    ids.insert(card->key_id);
  }
  EXPECT_EQ(ids.size(), 100u);
}

TEST(PlainItems, JunkIsNamedFromItsListAndNeverEvil) {
  const std::set<std::string> junk = {"PAPER",       "ROCK",         "WIRES",        "SCRAP METAL",
                                      "BONE",        "BROKEN PARTS", "ROTTED WOOD",  "RUSTED ROD",
                                      "SPOILED FOOD", "DEAD BATTERY", "TORN CLOTHING"};
  std::set<std::string> names;
  srand(13);
  for (int i = 0; i < 6000; i++) {
    std::string prefix = "untouched";
    auto item = make(3, kind_random, 1, 0, 0, &prefix);
    // Junk is picked out of random items, and by the chances of the kind table about a quarter
    // qualify, some 1500 of the 6000. That is plenty to see all eleven names. Evil is asked for
    // throughout, and the type must still be normal.
    if (sort_of(*item) != "junk") continue;
    names.insert(item->name);
    EXPECT_EQ(item->type, type_normal);
    EXPECT_EQ(item->slot_letter, slot_device);
    EXPECT_EQ(rolled_count(*item), 0);
    EXPECT_EQ(prefix, "untouched");
  }
  EXPECT_EQ(names, junk);
}

// ---------------------------------------------------------------------------
// ETUs

TEST(Etus, HealingEtuCarriesAHealingEffect) {
  std::set<int> delays, durations;
  std::set<float> charges;
  srand(17);
  for (int i = 0; i < 1500; i++) {
    auto etu = make(1, kind_healing_etu, 1);
    EXPECT_EQ(etu->name, "HEALING E.T.U.");
    EXPECT_EQ(etu->type, type_normal);
    EXPECT_EQ(etu->is_etu, 1);
    EXPECT_TRUE(etu->plain);
    EXPECT_EQ(etu->charges, etu->max_charges);
    EXPECT_EQ(etu->delay_left, 0);
    charges.insert(etu->charges);
    delays.insert(etu->effect_delay);
    durations.insert(static_cast<int>(etu->effect_duration));
    // Stops the test before the effect is dereferenced on the next line.
    ASSERT_NE(etu->effect, nullptr);
    const ITEM& effect = *etu->effect;
    EXPECT_EQ(effect.name, "HEALING EFFECT");
    EXPECT_EQ(effect.slot_letter, slot_effect);
    EXPECT_EQ(effect.level, 1);
    EXPECT_GE(effect.hp_recovery, 0.4f * curve_at_1 * 0.85f - 1e-5f);
    EXPECT_LE(effect.hp_recovery, 0.4f * curve_at_1 * 1.14f + 1e-5f);
    // The healing effect has recovery and nothing else, unlike the effect of a random ETU, which
    // goes through the ordinary bonus rolls.
    EXPECT_EQ(rolled_count(effect), 1);
  }
  EXPECT_EQ(charges.size(), 10u);
  EXPECT_EQ(*charges.begin(), 2.0f);
  EXPECT_EQ(*charges.rbegin(), 11.0f);
  EXPECT_EQ(delays.size(), 20u);
  EXPECT_EQ(*delays.begin(), 10);
  EXPECT_EQ(*delays.rbegin(), 29);
  EXPECT_EQ(durations.size(), 20u);
  EXPECT_EQ(*durations.begin(), 40);
  EXPECT_EQ(*durations.rbegin(), 59);
}

TEST(Etus, ARandomEtuIsNamedAfterItsEffectAndTakesItsAlignment) {
  std::map<int, int> types;
  std::set<int> durations;
  srand(19);
  const int n = 3000;
  for (int i = 0; i < n; i++) {
    std::string own = "untouched";
    auto etu = make(8, kind_etu, 0, 0, 0, &own);
    ASSERT_NE(etu->effect, nullptr);
    const ITEM& effect = *etu->effect;
    // The factory leaves the effect's prefix in this shared slot, not in the caller's string. It
    // has to be copied before another item is made, since a later ETU writes its own prefix there.
    const std::string prefix = s_pre_name[0];
    EXPECT_EQ(etu->name, prefix + "E.T.U.");
    EXPECT_EQ(effect.name, prefix + "EFFECT");
    EXPECT_EQ(own, "untouched");  // the ETU itself is plain
    EXPECT_EQ(etu->type, effect.type);
    EXPECT_EQ(etu->is_etu, 1);
    EXPECT_TRUE(etu->plain);
    EXPECT_EQ(etu->slot_letter, slot_device);
    // The effect of a random ETU is generated as a device and keeps that slot, whereas a healing
    // effect has slot_effect. Code that looks for effects by slot would treat the two differently.
    EXPECT_EQ(effect.slot_letter, slot_device);
    EXPECT_FALSE(effect.plain);
    EXPECT_EQ(effect.level, 8);
    EXPECT_EQ(effect.effect_range, 5);
    EXPECT_EQ(effect.attack_range, 0.0f);
    EXPECT_GE(etu->effect_delay, 10);
    EXPECT_LE(etu->effect_delay, 29);
    durations.insert(static_cast<int>(etu->effect_duration));
    types[etu->type]++;
  }
  EXPECT_EQ(*durations.begin(), 40);
  EXPECT_EQ(*durations.rbegin(), 199);
  ASSERT_EQ(types.size(), 3u);
  // Alignment 0 is passed, yet the three types come out evenly, because the effect draws its own
  // alignment and the ETU copies it. The band is 1000 plus or minus about 129.
  for (const auto& kv : types) EXPECT_NEAR(kv.second, n / 3.0, 5 * std::sqrt(n * 2 / 9.0)) << "type " << kv.first;
}

// ---------------------------------------------------------------------------
// Names

TEST(Names, PrefixesByAlignment) {
  const std::set<std::string> expected[3] = {
      {"GREAT ", "MAJOR ", "NORMAL ", "COMMON ", "USUAL ", "MINOR ", "DAMAGED "},
      {"DEMONIC ", "WICKED ", "EVIL ", "HATEFUL ", "VILE ", "CRUDE ", "CURSED "},
      {"CHAOTIC ", "HECTIC ", "STRANGE ", "TAINTED ", "CORRUPT ", "MIXED ", "ODD "},
  };
  for (int align = 0; align < 3; align++) {
    std::set<std::string> seen;
    srand(23 + align);
    for (int i = 0; i < 2000; i++) {
      std::string prefix;
      auto item = make(10, kind_device, align, 0, 0, &prefix);
      // Keeps the first word with its blank and drops any stat word after it: "MINOR ICE " gives
      // "MINOR ". If there were no blank, npos + 1 wraps to zero and the empty string would fail
      // the comparison below.
      seen.insert(prefix.substr(0, prefix.find(' ') + 1));
      EXPECT_EQ(item->type, align);
    }
    EXPECT_EQ(seen, expected[align]) << "align " << align;
  }
}

// Low quality numbers are good: each bonus comes with chance 1 in the quality,
// 3 to 7 for the first band of prefixes, 8 to 12 for the second, 13 to 17 for
// the third, and 3 whenever the item is hacked.
TEST(Names, ThePrefixBandTellsHowManyBonusesAreRolled) {
  const std::map<std::string, int> band = {{"GREAT ", 0},  {"MAJOR ", 0},  {"NORMAL ", 1}, {"COMMON ", 1},
                                           {"USUAL ", 1},  {"MINOR ", 2},  {"DAMAGED ", 2}};
  // Averages 31 / q over a band, taking its qualities as equally likely. The three bands come to
  // about 6.78, 3.16 and 2.09 bonuses, far enough apart for a tolerance of 0.15 to tell them from
  // each other.
  auto mean_rolls = [](int first, int last) {
    double s = 0;
    for (int q = first; q <= last; q++) s += 31.0 / q;
    return s / (last - first + 1);
  };
  const double expected[3] = {mean_rolls(3, 7), mean_rolls(8, 12), mean_rolls(13, 17)};
  double sum[3] = {0, 0, 0};
  int n[3] = {0, 0, 0};
  srand(29);
  for (int i = 0; i < 15000; i++) {
    std::string prefix;
    // A device is used because it has no forced bonus. On a weapon or armour rolled_count would
    // include the forced one and push the means up.
    auto item = make(20, kind_device, 0, 0, 0, &prefix);
    // at() throws on an unknown first word, so a new prefix has to be given a band here before the
    // test can run through.
    const int b = band.at(prefix.substr(0, prefix.find(' ') + 1));
    sum[b] += rolled_count(*item);
    n[b]++;
  }
  for (int b = 0; b < 3; b++) EXPECT_NEAR(sum[b] / n[b], expected[b], 0.15) << "band " << b;

  double hacked_sum = 0;
  for (int align = 0; align < 3; align++) {
    for (int i = 0; i < 3000; i++) {
      std::string prefix;
      auto item = make(20, kind_device, align, hacked, 0, &prefix);
      EXPECT_TRUE(starts_with(prefix, "HACKED ")) << prefix;
      hacked_sum += rolled_count(*item);
    }
  }
  // At quality 3 the expected count is 31 / 3, about 10.33, for all three alignments alike, so
  // their 9000 items can share one mean.
  EXPECT_NEAR(hacked_sum / 9000, 31.0 / 3, 0.15);
}

TEST(Names, NounsBySlot) {
  struct Case {
    int kind;
    std::set<std::string> nouns;
  };
  const Case cases[] = {
      {kind_device, {"DISK", "CHIP", "CARD"}},
      {slot_hands, {"GLOVE", "MIT", "RING"}},
      {slot_feet, {"BOOT", "SHOE", "SANDAL", "SNEAKER"}},
      {slot_legs, {"PANTS", "LEGGINGS"}},
      {slot_body, {"BODY ARMOR", "CHEST PLATE", "CLOAK", "T-SHIRT", "JACKET"}},
      {slot_head, {"HELMET", "CAP", "HAT", "HOOD", "VISOR"}},
      {slot_weapon, {"LIGHTSABER", "STAFF", "SWORD", "BLADE", "MACE", "LASER", "RIFLE", "CANNON", "PISTOL"}},
  };
  for (const Case& c : cases) {
    std::set<std::string> seen;
    srand(c.kind);
    for (int i = 0; i < 600; i++) {
      std::string prefix;
      auto item = make(5, c.kind, 3, 0, 0, &prefix);
      ASSERT_TRUE(starts_with(item->name, prefix));
      // Cuts by the length of the prefix and not at the last blank, because nouns such as "BODY
      // ARMOR" contain blanks. The assertion above guarantees that the cut falls where the noun
      // begins.
      seen.insert(item->name.substr(prefix.size()));
    }
    EXPECT_EQ(seen, c.nouns) << "kind " << c.kind;
  }
}

TEST(Names, HackedNamesItselfWhateverTheAlignment) {
  for (int align : {0, 1, 2, 3}) {
    srand(31 + align);
    for (int i = 0; i < 50; i++) {
      std::string prefix;
      auto item = make(12, slot_hands, align, hacked, 0, &prefix);
      EXPECT_TRUE(starts_with(prefix, "HACKED ")) << prefix;
      EXPECT_TRUE(starts_with(item->name, prefix));
    }
  }
}

// ---------------------------------------------------------------------------
// Stat words

// At level 1 every rolled bonus has level 1, so all of them tie.
TEST(StatWords, NameOneOfTheTiedBonusesAtRandom) {
  std::map<std::string, int> chosen_of_two;  // "first" or "second" of exactly two rolled
  int none = 0;
  srand(37);
  for (int i = 0; i < 6000; i++) {
    std::string prefix;
    auto item = make(1, kind_device, 0, 0, 0, &prefix);
    const std::string word = stat_word_of(prefix.substr(0, prefix.find(' ') + 1), prefix);
    std::vector<std::string> rolled;
    for (const Rolled& r : rolled_bonuses) {
      if (item.get()->*r.field != 0.0f) rolled.push_back(r.word);
    }
    // With no bonus there is nothing to name, and the prefix ends after its first word.
    if (rolled.empty()) {
      EXPECT_EQ(word, "");
      none++;
      continue;
    }
    ASSERT_NE(std::find(rolled.begin(), rolled.end(), word), rolled.end()) << item->name;
    // Two tied bonuses make a fair coin, which is easy to test. The words are gathered in table
    // order, so a factory that kept the first or the last of a tie would put all the counts on one
    // side. The assertion above ensures that a word other than the first is the second.
    if (rolled.size() == 2) chosen_of_two[word == rolled[0] ? "first" : "second"]++;
  }
  EXPECT_GT(none, 0);
  const int pairs = chosen_of_two["first"] + chosen_of_two["second"];
  ASSERT_GT(pairs, 100);
  EXPECT_NEAR(chosen_of_two["first"], pairs / 2.0, 5 * std::sqrt(pairs / 4.0));
}

// At level 2 a bonus of level 1 is at most 114 percent of the curve at 1, one
// of level 2 at least 85 percent of the curve at 2: values beyond those bounds
// tell their level. Whenever some bonus is surely of level 2, no bonus that is
// surely of level 1 names the item.
TEST(StatWords, ABonusOfALowerLevelNeverNames) {
  const float curve_at_2 = curve_at_1 + static_cast<float>(1.0 / (std::pow(2.0, -0.5) * std::log(33.0)));
  // The curve at 2 is about 1.847, so this bound is about 1.569 and the next one about 1.646.
  // Values between them could be of either level and prove nothing. The factors 0.999 and 1.001
  // keep rounding from deciding a case.
  const float surely_1_below = curve_at_2 * 0.85f * 0.999f;
  const float surely_2_above = curve_at_1 * 1.14f * 1.001f;
  int decisive = 0;
  srand(41);
  for (int i = 0; i < 20000; i++) {
    std::string prefix;
    auto item = make(2, kind_device, 0, hacked, 0, &prefix);
    const std::string word = stat_word_of("HACKED ", prefix);
    bool some_level_2 = false;
    float named = 0.0f;
    for (const Rolled& r : rolled_bonuses) {
      // Dividing by the base leaves curve times variation, which can be held against the same two
      // bounds for every bonus.
      const float v = item.get()->*r.field / r.base;
      if (v > surely_2_above) some_level_2 = true;
      if (word == r.word) named = v;
    }
    if (!some_level_2) continue;
    decisive++;
    // If the stat word were empty or matched no row, named would still be zero and fail here too.
    // An item with a level 2 bonus must therefore have a word.
    EXPECT_GE(named, surely_1_below) << item->name;
  }
  EXPECT_GT(decisive, 5000);
}

TEST(StatWords, ForcedBonusesNeverName) {
  struct Case {
    int kind;
    float ITEM::*forced;
    const char* word;
  };
  const Case cases[] = {{slot_weapon, &ITEM::damage, "DAMAGE "},
                        {slot_head, &ITEM::ac, "PROTECTION "},
                        {slot_legs, &ITEM::ac, "PROTECTION "},
                        {slot_body, &ITEM::ac, "PROTECTION "}};
  for (const Case& c : cases) {
    srand(43 + c.kind);
    for (int i = 0; i < 2000; i++) {
      std::string prefix;
      auto item = make(1, c.kind, 1, hacked, 0, &prefix);
      EXPECT_GT(item.get()->*c.forced, 0.0f);
      // Searches the whole prefix, which also holds when the item has other bonuses to be named
      // after. The forced bonus is there, as the line above checks, but it takes no part in the
      // choice.
      EXPECT_EQ(prefix.find(c.word), std::string::npos) << item->name;
    }
  }
  // The same bonuses rolled on other slots do name items.
  std::set<std::string> words;
  srand(47);
  for (int i = 0; i < 2000; i++) {
    std::string prefix;
    make(1, slot_feet, 0, hacked, 0, &prefix);
    // Seven is the length of "HACKED ", so what remains is the stat word. This loop is the
    // control: it shows that both words can name an item when the bonus was rolled and not forced.
    words.insert(prefix.substr(7));
  }
  EXPECT_TRUE(words.count("DAMAGE "));
  EXPECT_TRUE(words.count("PROTECTION "));
}

// ---------------------------------------------------------------------------
// Signs and forced bonuses

TEST(Signs, EvilNegatesEveryRolledBonusButTheForcedOnes) {
  int negative = 0;
  for (int kind : {int(slot_body), int(slot_head), int(slot_legs), int(slot_weapon), int(kind_device)}) {
    srand(53 + kind);
    for (int i = 0; i < 1500; i++) {
      auto item = make(15, kind, 1);
      ASSERT_EQ(item->type, type_evil);
      for (const Rolled& r : rolled_bonuses) {
        const float v = item.get()->*r.field;
        // Protection is forced on body, head and legs, and damage on weapons. A device has no
        // forced bonus, so there every one of the 31 fields must be zero or negative.
        const bool forced = (r.field == &ITEM::ac && (kind == slot_body || kind == slot_head || kind == slot_legs)) ||
                            (r.field == &ITEM::damage && kind == slot_weapon);
        if (forced) {
          ASSERT_GT(v, 0.0f) << item->name << " " << r.word;
        } else {
          // Zero is allowed because most bonuses are not rolled on a given item. The count of
          // truly negative values and the check on it at the end keep the test from passing on
          // items with no bonuses at all.
          ASSERT_LE(v, 0.0f) << item->name << " " << r.word;
          negative += v < 0.0f;
        }
      }
    }
  }
  EXPECT_GT(negative, 5000);
}

TEST(Signs, MixedNegatesHalfOfTheRolledBonuses) {
  int rolled = 0, negative = 0;
  srand(59);
  for (int i = 0; i < 6000; i++) {
    auto armour = make(15, slot_body, 2);
    ASSERT_EQ(armour->type, type_mixed);
    EXPECT_GT(armour->ac, 0.0f);
    for (const Rolled& r : rolled_bonuses) {
      // Protection is forced on body armour and stays positive, so counting it would tilt the
      // result away from one half.
      if (r.field == &ITEM::ac) continue;
      const float v = armour.get()->*r.field;
      rolled += v != 0.0f;
      negative += v < 0.0f;
    }
  }
  ASSERT_GT(rolled, 10000);
  EXPECT_NEAR(negative, rolled / 2.0, 5 * std::sqrt(rolled / 4.0));
}

TEST(Signs, NormalItemsAreAllPositive) {
  srand(61);
  for (int i = 0; i < 3000; i++) {
    // Relies on the slots from feet to weapon having consecutive numbers.
    auto item = make(15, slot_feet + i % 6, 0);  // feet to weapon
    for (const Rolled& r : rolled_bonuses) ASSERT_GE(item.get()->*r.field, 0.0f) << item->name;
  }
}

TEST(Signs, ARandomAlignmentIsEachOfTheThree) {
  std::map<int, int> types;
  srand(67);
  for (int i = 0; i < 3000; i++) types[make(3, slot_hands, type_random)->type]++;
  ASSERT_EQ(types.size(), 3u);
  for (const auto& kv : types) EXPECT_NEAR(kv.second, 1000, 5 * std::sqrt(3000 * 2 / 9.0));
}

// ---------------------------------------------------------------------------
// Ranges

TEST(Ranges, BonusesFollowTheCurveAtTheirOwnLevel) {
  // At level 1 each bonus is its base times the curve at 1, varied by -15 to
  // +14 percent (-10 to +9 for night vision and swimming).
  srand(71);
  for (int i = 0; i < 2000; i++) {
    auto item = make(1, kind_device, 0, hacked);
    for (const Rolled& r : rolled_bonuses) {
      const float v = item.get()->*r.field;
      if (v == 0.0f) continue;
      // These two bonuses vary less than the others. Night vision at level 1 runs from 1.5 *
      // 1.4427 * 0.90 = 1.95 to 2.36, while health, with the wider spread, runs from 6.13 to 8.22.
      const bool narrow = r.field == &ITEM::night_vision || r.field == &ITEM::swimming;
      EXPECT_GE(v, r.base * curve_at_1 * (narrow ? 0.90f : 0.85f) * 0.9999f) << r.word;
      EXPECT_LE(v, r.base * curve_at_1 * (narrow ? 1.09f : 1.14f) * 1.0001f) << r.word;
    }
    EXPECT_EQ(item->attack_range, 0.0f);
  }
}

TEST(Ranges, RangedWeaponsReachSevenToElevenAtSixtyPercentDamage) {
  const std::set<std::string> ranged_nouns = {"LASER", "RIFLE", "CANNON", "PISTOL"};
  // About 8.58 to 11.51 for melee weapons, and 5.15 to 6.91 after the cut to sixty percent. The
  // ranges do not overlap, so a ranged weapon without the cut, or a melee weapon with it, would
  // fail. Evil is asked for, but forced damage stays positive.
  const float low = 7.0f * curve_at_1 * 0.85f * 0.9999f, high = 7.0f * curve_at_1 * 1.14f * 1.0001f;
  std::set<float> reaches;
  int ranged = 0;
  const int n = 5000;
  srand(73);
  for (int i = 0; i < n; i++) {
    std::string prefix;
    auto weapon = make(1, slot_weapon, 1, 0, 0, &prefix);
    const bool is_ranged = ranged_nouns.count(weapon->name.substr(prefix.size())) > 0;
    if (is_ranged) {
      ranged++;
      reaches.insert(weapon->attack_range);
      EXPECT_GE(weapon->damage, low * 0.6f);
      EXPECT_LE(weapon->damage, high * 0.6f);
    } else {
      EXPECT_EQ(weapon->attack_range, 0.0f);
      EXPECT_GE(weapon->damage, low);
      EXPECT_LE(weapon->damage, high);
    }
  }
  EXPECT_EQ(reaches, (std::set<float>{7, 8, 9, 10, 11}));
  // One weapon in five is ranged although four of the nine nouns are, so the choice between melee
  // and ranged is made before the noun. The variance is n * 0.2 * 0.8, which allows 1000 plus or
  // minus about 141.
  EXPECT_NEAR(ranged, n * 0.2, 5 * std::sqrt(n * 0.16));
}

TEST(Ranges, TheFarthestLevelsStayFinite) {
  srand(79);
  for (int i = 0; i < 200; i++) {
    // Odd rounds take a random kind and even ones a device, so plain items and items full of
    // bonuses both meet the extreme level, where an overflowing curve would show as infinity or
    // NaN.
    auto item = make(100000, i % 2 ? kind_random : kind_device, 3);
    for (const Rolled& r : rolled_bonuses) ASSERT_TRUE(std::isfinite(item.get()->*r.field));
    EXPECT_EQ(item->level, 100000);
  }
}

// ---------------------------------------------------------------------------
// Seeded cases: every draw in its place

TEST(Golden, AMinorMaceWithNoRollNamesOnlyItsPrefixAndNoun) {
  // The seeded cases pin the order of the draws. Adding, dropping or moving a single draw in the
  // factory shifts all that follow it and changes these values, even if the chances stay the same.
  srand(780);
  std::string prefix;
  auto mace = make(1, slot_weapon, 0, 0, 0, &prefix);
  EXPECT_EQ(mace->name, "MINOR MACE");
  EXPECT_EQ(prefix, "MINOR ");
  EXPECT_EQ(mace->value, 3.0f);
  // The forced damage is 7 * 1.4427 * 0.99, a variation of minus one percent. It gives the mace no
  // stat word, so the prefix is "MINOR " alone.
  EXPECT_FLOAT_EQ(mace->damage, 9.99787712f);
  EXPECT_EQ(rolled_count(*mace), 1);  // the forced damage alone
  EXPECT_EQ(mace->attack_range, 0.0f);
}

TEST(Golden, AMixedCannon) {
  srand(3);
  std::string prefix;
  auto cannon = make(50, slot_weapon, 2, 0, 0, &prefix);
  EXPECT_EQ(cannon->name, "CHAOTIC PROTECTION CANNON");
  EXPECT_EQ(prefix, "CHAOTIC PROTECTION ");
  EXPECT_EQ(cannon->type, type_mixed);
  EXPECT_EQ(cannon->level, 50);
  EXPECT_EQ(cannon->value, 3.0f);
  EXPECT_EQ(cannon->attack_range, 10.0f);
  // Of the eight rolled bonuses five are negative and three positive, and the forced damage is
  // positive. The item is named after protection at -103.4, so a negative bonus can give the stat
  // word as well.
  const std::map<std::string, float> expected = {
      {"RECOVERY ", -1.54057074f},      {"SPEED ", 11.3650322f},   {"DAMAGE ", 56.5814247f},
      {"PROTECTION ", -103.378815f},    {"FIRE ", 66.022438f},     {"CIRCUIT ", -24.6820545f},
      {"HACKING ", -30.1140347f},       {"MINING ", 20.7318439f},  {"NIGHT ", -17.3701763f}};
  for (const Rolled& r : rolled_bonuses) {
    auto it = expected.find(r.word);
    // A bonus missing from the map must be zero, so an extra roll fails the test just as a wrong
    // value does.
    EXPECT_FLOAT_EQ(cannon.get()->*r.field, it == expected.end() ? 0.0f : it->second) << r.word;
  }
}

TEST(Golden, AnEtuAndItsEffect) {
  srand(1);
  std::string own = "untouched";
  auto etu = make(10, kind_etu, 0, 0, 0, &own);
  EXPECT_EQ(etu->name, "MAJOR SIGHT E.T.U.");
  EXPECT_EQ(s_pre_name[0], "MAJOR SIGHT ");
  EXPECT_EQ(own, "untouched");
  EXPECT_EQ(etu->type, type_normal);
  EXPECT_EQ(etu->value, 4.0f);
  EXPECT_EQ(etu->charges, 7.0f);
  EXPECT_EQ(etu->max_charges, 7.0f);
  EXPECT_EQ(etu->effect_delay, 15);
  EXPECT_EQ(etu->effect_duration, 164.0f);
  ASSERT_NE(etu->effect, nullptr);
  const ITEM& effect = *etu->effect;
  EXPECT_EQ(effect.name, "MAJOR SIGHT EFFECT");
  EXPECT_EQ(effect.value, 2.0f);
  // Sight names the effect although cold has the larger number. Divided by their bases, sight is
  // 5.00 / 1.5 = 3.33 and cold 15.59 / 7 = 2.23, and no other bonus here comes above 2.51.
  const std::map<std::string, float> expected = {{"HEALTH ", 6.56426239f}, {"SIGHT ", 4.99982452f},
                                                 {"COLD ", 15.5897522f},   {"CODE ", 3.45880651f},
                                                 {"THIEF ", 4.39304113f},  {"AGILITY ", 3.20278287f}};
  for (const Rolled& r : rolled_bonuses) {
    auto it = expected.find(r.word);
    EXPECT_FLOAT_EQ(effect.*r.field, it == expected.end() ? 0.0f : it->second) << r.word;
  }
}

// As hacking asks for it: a device at quality 3 with every random kind off.
TEST(Golden, AHackedDevice) {
  srand(7);
  std::string prefix;
  // The kind is given by number, but the flags still matter: they silence the rolls of the rows
  // above, and without them the same seed would give a different device.
  auto chip = make(7, kind_device, 0, every_flag | hacked, 0, &prefix);
  EXPECT_EQ(chip->name, "HACKED CODE DISK");
  EXPECT_EQ(prefix, "HACKED CODE ");
  EXPECT_EQ(chip->value, 2.0f);
  // Fire is at 24.75 / 7 = 3.54 and code at 4.87 / 1.75 = 2.78, yet code names the disk. The ratio
  // of 1.27 is within the 1.14 / 0.85 = 1.34 that variation alone allows, so the two can be of the
  // same level and tie.
  const std::map<std::string, float> expected = {
      {"SPEED ", 3.38201928f},  {"SIGHT ", 1.94763827f},    {"ICE ", 17.8619633f},   {"FIRE ", 24.7509727f},
      {"COLD ", 10.50282f},     {"CIRCUIT ", 3.39415598f},  {"CODE ", 4.8699832f},   {"TRANSFER ", 2.5512383f},
      {"HIDING ", 7.32999468f}, {"BUILDING ", 5.34805012f}, {"QUIET ", 8.1054287f},  {"FISH ", 3.36183047f},
      {"NIGHT ", 3.14605975f},  {"SMART ", 4.63861513f}};
  for (const Rolled& r : rolled_bonuses) {
    auto it = expected.find(r.word);
    EXPECT_FLOAT_EQ(chip.get()->*r.field, it == expected.end() ? 0.0f : it->second) << r.word;
  }
}
