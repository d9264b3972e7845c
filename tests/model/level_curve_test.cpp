// The level curve and the stat split.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "model/level_curve.h"
#include "support/random_draws.h"

namespace {

// The curve summed directly from i = 1, term by term, no memory in between.
float direct_curve(int level, float power) {
  // The running sum is a float on purpose: rounding after each term is part of the result that the
  // bitwise comparisons check.
  float s = 0.0f;
  for (int i = 1; i <= level; ++i) {
    // The fifth power needs 128 bits, because the highest level tested is just above 2^22, whose
    // fifth power is 2^110.
    unsigned __int128 v = static_cast<unsigned __int128>(i);
    // Adding 1 keeps the first logarithm at ln 2; without it, ln 1 = 0 would be the divisor.
    v = v * v * v * v * v + 1;
    // The powers used are negative, so dividing by the power makes terms grow with the level. At
    // -0.5, i = 2 gives 1.4142 / ln 33 = 0.4045, which lifts the sum from 1.4427 to 1.8472.
    double term = 1.0 / (pow(static_cast<double>(i), static_cast<double>(power)) * log(static_cast<double>(v)));
    s = static_cast<float>(s + term);
  }
  return s;
}

// Comparing bytes is stricter than ==, which treats 0.0 and -0.0 as equal.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The split exactly as the game's rules state it, one draw per point, for
// totals where that loop terminates and stays cheap.
void distribute_point_by_point(float points, float* out) {
  for (int k = 0; k < 4; ++k) out[k] = 1.0f;
  while (points >= 1.0f) {
    out[rand() % 4] += 1.0f;
    points = points - 1.0f;
  }
  // The remainder costs a draw even when it is zero, and a negative total lands here whole: -2.5
  // leaves one stat at -1.5.
  out[rand() % 4] += points;
}

}  // namespace

TEST(LevelCurve, MatchesTheTableAtBothPowers) {
  struct Case {
    int level;
    float minus_half, minus_055;
  };
  const Case cases[] = {
      {0, 0.0f, 0.0f},           {1, 1.4427f, 1.4427f},    {2, 1.8472f, 1.8614f},
      {3, 2.1622f, 2.1943f},     {4, 2.4507f, 2.5035f},    {5, 2.7286f, 2.8046f},
      {10, 4.0937f, 4.3182f},    {20, 6.9677f, 7.6123f},   {50, 16.9552f, 19.5417f},
      {100, 36.9962f, 44.4101f},  // i^5 overflows 32 bits from i = 74 on
  };
  for (const Case& c : cases) {
    // A base of 1 and a spread of 1 return the bare curve. The tolerance just covers the rounding
    // of the table to four decimals.
    EXPECT_NEAR(lv_add(c.level, 1.0f, 1, -0.5f), c.minus_half, 6e-5) << "level " << c.level;
    EXPECT_NEAR(lv_add(c.level, 1.0f, 1, -0.55f), c.minus_055, 6e-5) << "level " << c.level;
  }
}

TEST(LevelCurve, SkillConstantsAtLevelOne) {
  // The second argument scales the curve, so 8 * 1.4427 gives about 11.5416.
  EXPECT_NEAR(lv_add(1, 8.0f, 1, -0.5f), 11.5416f, 1e-4);
  EXPECT_NEAR(lv_add(1, 15.0f, 1, -0.5f), 21.640f, 1e-3);
  EXPECT_NEAR(lv_add(1, 4.5f, 1, -0.5f), 6.492f, 1e-3);
  EXPECT_FLOAT_EQ(lv_add(1, 1.0f, 1, -0.5f), static_cast<float>(1.0 / log(2.0)));
}

TEST(LevelCurve, NoLevelGivesZero) {
  for (int level : {0, -1, -100000}) {
    EXPECT_EQ(lv_add(level, 8.0f, 1, -0.5f), 0.0f);
    EXPECT_EQ(lv_add(level, 8.0f, 30, -0.5f), 0.0f);
  }
}

TEST(LevelCurve, RememberedSumsAreBitIdenticalToTheDirectSum) {
  // Asked out of order, with big jumps, at the two powers in use and at one
  // nobody else asks for, so that the table is built from scratch here.
  const int levels[] = {5000, 1, 73, 74, 75, 4999, 5001, 2, 12345, 300};
  for (float power : {-0.5f, -0.55f, -0.4375f}) {
    for (int level : levels) {
      float remembered = lv_add(level, 1.0f, 1, power);
      float direct = direct_curve(level, power);
      EXPECT_TRUE(same_bits(remembered, direct))
          << "power " << power << " level " << level << ": " << remembered << " vs " << direct;
    }
  }
}

TEST(LevelCurve, HighLevelsStayFiniteAndRising) {
  float previous = 0.0f;
  for (int level : {1000, 10000, 100000, 200000}) {
    float v = lv_add(level, 1.0f, 1, -0.5f);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_GT(v, previous);
    previous = v;
  }
  EXPECT_TRUE(same_bits(lv_add(100000, 1.0f, 1, -0.55f), direct_curve(100000, -0.55f)));
}

TEST(LevelCurve, FarBeyondTheRememberedLevelsTheSumGoesOnUnchanged) {
  // Past the 4,194,304 remembered levels the sum goes on term by term.
  const int level = (1 << 22) + 5;
  EXPECT_TRUE(same_bits(lv_add(level, 1.0f, 1, -0.3125f), direct_curve(level, -0.3125f)));
}

TEST(LevelCurve, SpreadTakesHalfPercentSteps) {
  struct Case {
    int spread;
    std::vector<double> factors;
  };
  // The factors follow 1 + (k - spread / 2) / 100 for k from 0 to spread - 1. A spread of 5
  // therefore starts 2.5 percent low and rises by one percent per step.
  const Case cases[] = {
      {2, {0.99, 1.00}},
      {5, {0.975, 0.985, 0.995, 1.005, 1.015}},
  };
  const float r = lv_add(10, 8.0f, 1, -0.5f);
  for (const Case& c : cases) {
    std::vector<int> seen(c.factors.size(), 0);
    for (unsigned seed = 1; seed <= 200; ++seed) {
      srand(seed);
      float v = lv_add(10, 8.0f, c.spread, -0.5f);
      bool matched = false;
      for (size_t f = 0; f < c.factors.size(); ++f) {
        // Exact equality works because the product is formed in double and narrowed to float once;
        // another order of rounding could miss by the last bit.
        if (v == static_cast<float>(r * c.factors[f])) {
          ++seen[f];
          matched = true;
        }
      }
      EXPECT_TRUE(matched) << "spread " << c.spread << " gave " << v;
    }
    for (size_t f = 0; f < c.factors.size(); ++f) {
      EXPECT_GT(seen[f], 0) << "spread " << c.spread << " never gave factor " << c.factors[f];
    }
  }
}

TEST(LevelCurve, SeededSpreadValues) {
  srand(1);
  // The unspread value is about 32.75, and this seed picks the factor 1.005. Both seeded results
  // depend on the number sequence of the C library's rand.
  EXPECT_FLOAT_EQ(lv_add(10, 8.0f, 5, -0.5f), 32.9134903f);
  srand(7);
  EXPECT_FLOAT_EQ(lv_add(20, 11.0f, 30, -0.55f), 93.7835693f);
}

TEST(LevelCurve, DrawsOnceWithASpreadEvenAtLevelZero) {
  // The result is zero at this level, yet the draw still happens, so the level does not shift the
  // random numbers that later code receives.
  EXPECT_EQ(draws_made(11, [] { lv_add(0, 8.0f, 5, -0.5f); }), 1);
  EXPECT_EQ(draws_made(11, [] { lv_add(-3, 8.0f, 2, -0.5f); }), 1);
  EXPECT_EQ(draws_made(11, [] { lv_add(40, 8.0f, 30, -0.5f); }), 1);
  EXPECT_EQ(draws_made(11, [] { lv_add(40, 8.0f, 1, -0.5f); }), 0);
  EXPECT_EQ(draws_made(11, [] { lv_add(40, 8.0f, 0, -0.5f); }), 0);
}

TEST(Distribute, CharacterCreationPoints) {
  for (unsigned seed : {1u, 42u, 999u}) {
    float s[4];
    srand(seed);
    distribute(65.0f, &s[0], &s[1], &s[2], &s[3]);
    float sum = 0.0f;
    for (float v : s) {
      EXPECT_EQ(v, std::floor(v));
      EXPECT_GE(v, 1.0f);
      // One stat can at most take all 65 points on top of its starting 1. The sum is 65 plus the
      // four starting points.
      EXPECT_LE(v, 66.0f);
      sum += v;
    }
    EXPECT_EQ(sum, 69.0f);
  }
  srand(42);
  float a, b, c, d;
  distribute(65.0f, &a, &b, &c, &d);
  EXPECT_EQ(a, 20.0f);
  EXPECT_EQ(b, 17.0f);
  EXPECT_EQ(c, 10.0f);
  EXPECT_EQ(d, 22.0f);
  // There is one draw for each of the 65 points and one more for the remainder of zero.
  EXPECT_EQ(draws_made(42, [] {
              float w, x, y, z;
              distribute(65.0f, &w, &x, &y, &z);
            }),
            66);
}

TEST(Distribute, SameDrawsAndStatsAsPointByPointUpTo65536) {
  const float totals[] = {0.0f, 0.4f, -2.5f, 1.0f, 7.25f, 65.0f, 1000.5f, 65536.75f};
  for (float points : totals) {
    float expected[4], got[4];
    srand(77);
    distribute_point_by_point(points, expected);
    int expected_next = rand();
    srand(77);
    distribute(points, &got[0], &got[1], &got[2], &got[3]);
    // Matching stats alone would not show that equally many numbers were used; the next number
    // from the generator does.
    EXPECT_EQ(rand(), expected_next) << "points " << points;
    for (int k = 0; k < 4; ++k) {
      EXPECT_TRUE(same_bits(got[k], expected[k])) << "points " << points << " stat " << k;
    }
  }
}

TEST(Distribute, AFractionAloneGoesToOneStat) {
  float s[4];
  srand(5);
  distribute(0.75f, &s[0], &s[1], &s[2], &s[3]);
  int raised = 0;
  for (float v : s) {
    if (v == 1.75f) {
      ++raised;
    } else {
      EXPECT_EQ(v, 1.0f);
    }
  }
  EXPECT_EQ(raised, 1);
}

TEST(Distribute, LargeTotalsKeepTheSumAndEvenShares) {
  // An NPC at zone level 100,000 gets about 27 million points.
  struct Case {
    float points;
    double sum_tolerance;
  };
  // The first two totals must add up exactly. In the last, each stat is near 6.7 million, where
  // floats are half a point apart, so some rounding is allowed.
  const Case cases[] = {{65537.0f, 0.0}, {1000000.5f, 0.0}, {26816722.0f, 4.0}};
  for (const Case& c : cases) {
    double share[4] = {0, 0, 0, 0};
    for (unsigned seed = 1; seed <= 4; ++seed) {
      float s[4];
      srand(seed);
      distribute(c.points, &s[0], &s[1], &s[2], &s[3]);
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) {
        sum += s[k];
        share[k] += s[k];
      }
      EXPECT_NEAR(sum, 4.0 + c.points, c.sum_tolerance) << "points " << c.points;
    }
    // The shares are summed over four seeds, hence the factor 4, and each stat must come within
    // one percentage point of a quarter.
    for (double total : share) EXPECT_NEAR(total / (4.0 * (4.0 + c.points)), 0.25, 0.01);
  }
  // Nearly 27 million points cost 65,537 draws, as many as 65536.75 points do, so the work stops
  // growing with the total.
  EXPECT_EQ(draws_made(3, [] {
              float w, x, y, z;
              distribute(26816722.0f, &w, &x, &y, &z);
            }),
            65537);
}

TEST(Distribute, TotalsWhereAFloatStopsCountingStillEnd) {
  // 2^24 + 2 minus 1 rounds back to itself in single precision.
  float s[4];
  srand(9);
  distribute(16777218.0f, &s[0], &s[1], &s[2], &s[3]);
  EXPECT_NEAR(static_cast<double>(s[0]) + s[1] + s[2] + s[3], 16777222.0, 4.0);

  // Infinity minus 1 is still infinity, so a loop taking off single points would never end. The
  // stats must come out finite.
  distribute(INFINITY, &s[0], &s[1], &s[2], &s[3]);
  for (float v : s) EXPECT_TRUE(std::isfinite(v));

  // Comparisons with NaN are false, and adding it would spoil a stat, so the expected result is
  // the starting 1 in each.
  distribute(NAN, &s[0], &s[1], &s[2], &s[3]);
  for (float v : s) EXPECT_EQ(v, 1.0f);
}
