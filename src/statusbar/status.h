// The status bar's shared state (which panel shows, the selected inventory or
// effect slot, the item of a stack in view, trading, the health readouts) and
// display_status: the frame, the panel of the mode, the tail of every mode,
// and the Skills panel (status.cpp).
#pragma once

// Also the state the rules change: object_view (the item whose properties
// show, -1 none), selected_object (the selected slot, -1 none), player_trading
// (browsing a merchant bot's wares) and quest_limit (a quest was handed out
// during this stay in the zone).
#include "model/upcalls.h"

extern int display_mode;        // 0 Target, 1 item list, 2 Locator, 3 Skills, 5 Quest (4 never survives a frame)
extern int range;               // the item list shown: 20 Inventory, 38 Effects; 21 a ground item's properties
extern int stack_object;        // which item of a cell's stack is in view, from 1

// The health readouts: [0] the player, [1] the target. The HP at the last
// half-second sample, the change shown and its colour (a 16-bit colour).
extern float health_bar;        // scratch: the right end of the bar being drawn
extern float old_health[2];
extern float old_health_diff[2];
extern float old_health_clr[2];
// The value the last stat line showed (stat_color passes it out).
extern float t0;

const int mode_target = 0;
const int mode_items = 1;
const int mode_locator = 2;
const int mode_skills = 3;
const int mode_effects_step = 4;  // TAB's step onto the Effects list
const int mode_quest = 5;
const int range_inventory = 20;
const int range_effects = 38;
const int range_ground_item = 21;

// Draws the status bar and carries out its commands; once per pass, after the
// play field's tick and before the mouse.
void display_status();
