// The item property panel (the header, description and bonus lines of one
// item, for the item lists and the ground-item panel) and the colours the
// status bar draws items and stat lines in.
#pragma once

#include <string>

class ITEM;

// The colour of a value against its base (the actor's own value without
// items): green when `effective` is above `base`, white when equal, red when
// below, compared as passed. Stores `effective` into *shown.
int stat_color(float base, float effective, float* shown);

// The colour of an item's kind: red for an evil item, yellow for a mixed one,
// green for any other.
int item_type_colour(int type);

// The property panel of `item` at x 1500 onward, y 402 to 476, numbered by
// its place in the list shown (`object_view` against `range`). `shown_name`
// replaces the item's name when not empty; `shown_range`, `shown_duration`
// and `shown_delay` add their lines when not 0 (an ETU's effect); a
// `shown_value` of -1 stands for the item's own worth. Drawn only inside the
// mirror region.
void draw_item_stats(ITEM* item, const std::string& shown_name, int shown_range,
                     float shown_duration, int shown_delay, float shown_value);

// The property panel of an item as the lists and the ground show it: an ETU
// (one that carries its effect) shows its effect under the ETU's name + " EFFECT
// +" and its whole charges, with its range, duration and wait and the price of
// one reload; any other item shows itself, at its own worth.
void draw_item_properties(const ITEM* item);
