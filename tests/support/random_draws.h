// Counting the rand() calls some code makes, for rules whose number and
// order of draws later rules (and reproducible zones) depend on.
#pragma once

#include <cstdlib>

// Runs `f` after srand(seed) and returns how many values of the seeded
// sequence it used (-1 when the next value is not found in the first million).
template <class F>
int draws_made(unsigned seed, F f) {
  srand(seed);
  f();
  const int next = rand();
  srand(seed);
  for (int n = 0; n < 1000000; ++n) {
    if (rand() == next) return n;
  }
  return -1;
}

// The first seed whose first rand() % n is 0 (or, with `zero` clear, is not).
inline unsigned int seed_whose_first_draw(int n, bool zero) {
  for (unsigned int seed = 1;; seed++) {
    srand(seed);
    if ((rand() % n == 0) == zero) return seed;
  }
}
