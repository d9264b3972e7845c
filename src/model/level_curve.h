// The one level curve everything scales by (`lv_add`), the random split of
// stat points (`distribute`), an item's worth in credits (`value_item`), and
// the skill check and skill gain that every skill-rolling command shares.
#pragma once

class ITEM;
class ACTOR;

// The level curve: base times the sum over i = 1..level of
// 1 / (i^power * ln(i^5 + 1)), summed in single precision; with a spread
// above 1 one rand() varies it by (rand() % spread - spread * 0.5) percent,
// drawn even when the level is 0 or less (where the curve is 0). Running sums
// are remembered per power, so a high level costs a table look-up.
float lv_add(int level, float base, int spread, float power);

// Splits `points` over four stats, each starting at 1.0: one rand() % 4 per
// whole point, then one more draw that gives the remaining fraction (even 0)
// to one stat. Above 65,536 whole points the points go out in 65,536 draws of
// near-equal parcels instead, so the expected shares stay a quarter each while
// the work stays bounded. A NaN total counts as 0 points.
void distribute(float points, float* a, float* b, float* c, float* d);

// The worth of an item in credits; with `recharge` the price of reloading an
// ETU by one charge.
float value_item(const ITEM* item, bool recharge);

// The skills a command can roll. Each has its constant, its own field, its
// item bonus and its gain message in the table of level_curve.cpp.
enum Skill {
  skill_stealing,
  skill_mining,
  skill_lockpicking,
  skill_construction,
  skill_programming,    // computer_programming
  skill_engineering,    // computer_engineering: assembling
  skill_hacking,        // computer_hacking
  skill_etu_operation,  // applying an ETU: the curve is truncated before the skill comes off
};

// n = trunc(curve - skill), at least 1. The skill is taken as at least 0 by
// the caller's rule; this only truncates and floors.
int skill_divisor(float curve, float skill);

// n of the general skill check: trunc(lv_add(level, K, 1, -0.5) - the
// actor's effective skill), at least 1; draws nothing. A target resisting an
// ETU rolls against this form too (not the truncated curve of applying one).
int skill_check_divisor(const ACTOR* actor, Skill skill, int level);

// The skill check: one rand() % n against the actor's effective skill at a
// difficulty level; returns m (0 is a success for pass-or-fail attempts).
int skill_roll(const ACTOR* actor, Skill skill, int level);

// Pass-or-fail attempts (stealing, mining, lock picking, applying an ETU):
// one roll, true when m is 0. The caller posts its outcome and then, on
// failure, calls skill_gain.
bool skill_passes(const ACTOR* actor, Skill skill, int level);

// Making attempts (building, programming, assembling; hacking passes the
// device's level - 1): one roll, the result level L - m. The attempt fails
// when that is below 1 and teaches (skill_gain) whenever it is below L.
int skill_made_level(const ACTOR* actor, Skill skill, int level);

// After a failed or imperfect attempt: one rand() % max(1, trunc(own skill -
// max(1, effective intelligence))); on 0 the actor's own skill rises by 1 and,
// for the player, its gain message is posted in green. Returns whether it rose.
bool skill_gain(ACTOR* actor, Skill skill);

// Breaking a cell with strength: one rand() % n with the constant 15.0 and
// effective strength taken as at least 1; true on success.
bool break_passes(const ACTOR* actor, int level);

// A failed break: costs 8 percent of the current health, then one
// rand() % 15; on 0 the own strength rises by 1 and the player sees
// "YOUR STRENGTH INCREASES". Returns whether it rose.
bool break_failure_cost(ACTOR* actor);
