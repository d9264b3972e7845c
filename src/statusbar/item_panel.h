// The item property panel (arrives with the item lists) and the stat colours
// every stat line of the status bar is drawn in.
#pragma once

#include <string>

class ITEM;

// The colour of a value against its base (the actor's own value without
// items): green when `effective` is above `base`, white when equal, red when
// below, compared as passed. Stores `effective` into *shown.
int stat_color(float base, float effective, float* shown);

// The property panel of one item; until the item lists land it draws nothing.
void draw_item_stats(ITEM* item, const std::string& shown_name, int shown_range,
                     float shown_duration, int shown_delay, float shown_value);
