#include "model/level_curve.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/actor.h"
#include "model/item.h"
#include "model/messages.h"
#include "model/world.h"
#include "media/resources.h"

namespace {

// What an item's bonuses are worth, per point of their absolute value, in the
// item's field order. `attack_range` is priced apart: signed, by level.
struct BonusWorth {
  float ITEM::*bonus;
  float weight;
};
const BonusWorth bonus_worth[] = {
    {&ITEM::hp, 1.0f},
    {&ITEM::hp_recovery, 50.0f},
    {&ITEM::movement, 15.0f},
    {&ITEM::attack_speed, 15.0f},
    {&ITEM::eyesight, 15.0f},
    {&ITEM::damage, 1.0f},
    {&ITEM::fire_damage, 1.0f},
    {&ITEM::cold_damage, 1.0f},
    {&ITEM::poison_damage, 1.0f},
    {&ITEM::electrical_damage, 1.0f},
    {&ITEM::ac, 1.0f},
    {&ITEM::fire_resistance, 1.0f},
    {&ITEM::cold_resistance, 1.0f},
    {&ITEM::poison_resistance, 1.0f},
    {&ITEM::electrical_resistance, 1.0f},
    {&ITEM::computer_engineering, 2.0f},
    {&ITEM::computer_programming, 2.0f},
    {&ITEM::computer_hacking, 2.0f},
    {&ITEM::etu_operation, 10.0f},
    {&ITEM::mining, 2.0f},
    {&ITEM::hiding, 2.0f},
    {&ITEM::construction, 2.0f},
    {&ITEM::sneaking, 2.0f},
    {&ITEM::stealing, 2.0f},
    {&ITEM::lockpicking, 2.0f},
    {&ITEM::swimming, 10.0f},
    {&ITEM::night_vision, 15.0f},
    {&ITEM::strength, 3.0f},
    {&ITEM::dexterity, 3.0f},
    {&ITEM::intelligence, 3.0f},
    {&ITEM::stamina, 3.0f},
};

// Share of the worth that one charge, or one reload, is priced at.
const double charge_share = 0.135;

// Indexed by Skill: the skill's own field, its constant in the check, and
// what the player is told when it rises.
struct SkillRule {
  ActorStat stat;
  float ACTOR::*own;
  float k;
  const char* gain_message;
};
const SkillRule skill_rules[] = {
    {stat_stealing, &ACTOR::stealing, 8.0f, "STEALING SKILL INCREASED"},
    {stat_mining, &ACTOR::mining, 8.0f, "MINING SKILL INCREASED"},
    {stat_lockpicking, &ACTOR::lockpicking, 8.0f, "LOCKPICKING SKILL INCREASED"},
    {stat_construction, &ACTOR::construction, 8.0f, "BUILDING SKILL INCREASED"},
    {stat_computer_programming, &ACTOR::computer_programming, 8.0f, "PROGRAMMING INCREASED"},
    {stat_computer_engineering, &ACTOR::computer_engineering, 8.0f, "ENGINEERING INCREASED"},
    {stat_computer_hacking, &ACTOR::computer_hacking, 8.0f, "HACKING SKILL INCREASED"},
    {stat_etu_operation, &ACTOR::etu_operation, 4.5f, "ETU SKILL INCREASED"},
};

// Breaking a cell tests strength against its own constant and teaches it
// with a fixed chance, at a cost in health.
const float break_k = 15.0f;
const int strength_gain_chance = 15;
const double break_health_kept = 0.92;

// Every check reads the curve at this power.
const float skill_power = -0.5f;

// Whole points up to this many are handed out one draw each; above it, in
// this many draws of near-equal parcels.
const unsigned long long single_point_draws = 65536;

// Running sums of the curve are remembered up to this level per power (16 MB
// per power at most); beyond it the sum goes on term by term from the last
// remembered one. Zone levels stay far below it.
const int remembered_levels = 1 << 22;

// sums[L] is the single-precision curve at level L for one power.
struct RunningSums {
  float power;
  std::vector<float> sums;
};
std::vector<RunningSums> running_sums;

// i^5 + 1 as a double, rounded once from the exact integer.
double fifth_power_plus_one(int i) {
  if (i <= 50000000) {  // (5e7)^5 still fits in 128 bits
    unsigned __int128 v = static_cast<unsigned __int128>(i);
    v = v * v * v * v * v + 1;
    return static_cast<double>(v);
  }
  return static_cast<double>(powl(static_cast<long double>(i), 5.0L) + 1.0L);
}

// The curve at level i from the curve at level i - 1: the term in double,
// the sum rounded back to single precision.
float add_term(float s, int i, float power) {
  const double term = 1.0 / (pow(static_cast<double>(i), static_cast<double>(power)) * log(fifth_power_plus_one(i)));
  return static_cast<float>(s + term);
}

RunningSums& sums_for(float power) {
  for (RunningSums& r : running_sums) {
    if (std::memcmp(&r.power, &power, sizeof power) == 0) return r;
  }
  running_sums.push_back(RunningSums{power, std::vector<float>(1, 0.0f)});
  return running_sums.back();
}

// The curve itself (base 1, no spread) for level >= 1, bit for bit the
// single-precision sum from i = 1.
float curve_sum(int level, float power) {
  RunningSums& r = sums_for(power);
  std::vector<float>& s = r.sums;
  int known = static_cast<int>(s.size()) - 1;
  if (level <= known) return s[level];
  int upto = level < remembered_levels ? level : remembered_levels;
  if (upto > known) {
    // Grown by push_back alone, geometrically: levels asked in rising order
    // one by one must not copy the whole memo on every call.
    for (int i = known + 1; i <= upto; ++i) s.push_back(add_term(s.back(), i, power));
  }
  if (level <= remembered_levels) return s[level];
  float sum = s[remembered_levels];
  for (int i = remembered_levels; i < level;) sum = add_term(sum, ++i, power);  // no overflow at INT_MAX
  return sum;
}

}  // namespace

float lv_add(int level, float base, int spread, float power) {
  float r = 0.0f;
  if (level > 0) r = base * curve_sum(level, power);
  if (spread > 1) {
    int k = rand() % spread;
    r = static_cast<float>(r * (1.0 + (k - spread * 0.5) * 0.01));
  }
  return r;
}

void distribute(float points, float* a, float* b, float* c, float* d) {
  float* stats[4] = {a, b, c, d};
  unsigned long long gained[4] = {0, 0, 0, 0};

  // Whole points counted in an integer: a float decremented by 1 stops
  // changing above 2^24. Below that the subtractions are exact, so the
  // fraction left is the same as the one-by-one loop leaves.
  unsigned long long whole = 0;
  float fraction = std::isnan(points) ? 0.0f : points;
  if (points >= 1.0f) {
    float floor_points = std::floor(points);
    whole = floor_points >= 4.0e18f ? 4000000000000000000ULL
                                    : static_cast<unsigned long long>(floor_points);
    fraction = std::isinf(points) ? 0.0f : points - floor_points;
  }

  if (whole <= single_point_draws) {
    for (unsigned long long i = 0; i < whole; ++i) gained[rand() % 4] += 1;
  } else {
    unsigned long long parcel = whole / single_point_draws;
    unsigned long long left_over = whole % single_point_draws;
    for (unsigned long long i = 0; i < single_point_draws; ++i) {
      gained[rand() % 4] += parcel + (i < left_over ? 1 : 0);
    }
  }

  for (int k = 0; k < 4; ++k) *stats[k] = 1.0f + static_cast<float>(gained[k]);
  *stats[rand() % 4] += fraction;
}

float value_item(const ITEM* item, bool recharge) {
  const float v = item->value;
  const int level = item->level;
  float worth;
  switch (item->type) {
    case type_quest_item: worth = 0.0f; break;
    case type_peace_crystal: worth = v + lv_add(level, 100.0f, 1, -0.5f); break;
    case type_asteroid_porter: worth = v + lv_add(level, 30.0f, 1, -0.5f); break;
    case type_ic_kit: worth = v + lv_add(level, 5.0f, 1, -0.5f); break;
    case type_blank_ic: worth = v + lv_add(level, 20.0f, 1, -0.5f); break;
    case type_materials: worth = v + static_cast<float>(level) * item->charges * 2.0f; break;
    case type_locktool: worth = v + static_cast<float>(level) * item->charges * 6.0f; break;
    default: {
      float r = v;
      for (const BonusWorth& b : bonus_worth) r += b.weight * std::fabs(item->*b.bonus);
      r = static_cast<float>(r + 1.5 * level * item->attack_range);
      if (item->effect) {
        r = static_cast<float>(r + value_item(item->effect, recharge) +
                               charge_share * level * (item->effect_duration - 10.0f));
      }
      if (item->charges >= 1.0f && !recharge) r = static_cast<float>(r * item->charges * charge_share);
      worth = r;
    }
  }
  if (item->effect && recharge) worth = static_cast<float>(worth * charge_share);
  return worth;
}

int skill_divisor(float curve, float skill) {
  float d = curve - skill;
  if (!(d >= 1.0f)) return 1;  // NaN too
  if (d >= 2147483648.0f) return INT_MAX;
  return static_cast<int>(d);
}

int skill_check_divisor(const ACTOR* actor, Skill skill, int level) {
  const SkillRule& rule = skill_rules[skill];
  float e = eff_value(actor, rule.stat);  // a skill counts at least 0
  return skill_divisor(lv_add(level, rule.k, 1, skill_power), e);
}

int skill_roll(const ACTOR* actor, Skill skill, int level) {
  if (skill != skill_etu_operation) return rand() % skill_check_divisor(actor, skill, level);
  // Applying an ETU drops the curve's fraction before the skill comes off.
  const SkillRule& rule = skill_rules[skill];
  float curve = std::trunc(lv_add(level, rule.k, 1, skill_power));
  return rand() % skill_divisor(curve, eff_value(actor, rule.stat));
}

bool skill_passes(const ACTOR* actor, Skill skill, int level) { return skill_roll(actor, skill, level) == 0; }

int skill_made_level(const ACTOR* actor, Skill skill, int level) { return level - skill_roll(actor, skill, level); }

bool skill_gain(ACTOR* actor, Skill skill) {
  const SkillRule& rule = skill_rules[skill];
  float& own = actor->*rule.own;
  if (rand() % skill_divisor(own, eff_value(actor, stat_intelligence)) != 0) return false;
  own += 1.0f;
  if (actor == player) add_message(rule.gain_message, C_Green);
  return true;
}

bool break_passes(const ACTOR* actor, int level) {
  float curve = lv_add(level, break_k, 1, skill_power);
  return rand() % skill_divisor(curve, eff_value(actor, stat_strength)) == 0;
}

bool break_failure_cost(ACTOR* actor) {
  actor->hp = static_cast<float>(actor->hp * break_health_kept);
  if (rand() % strength_gain_chance != 0) return false;
  actor->strength += 1.0f;
  if (actor == player) add_message("YOUR STRENGTH INCREASES", C_Green);
  return true;
}
