// The status bar's shared state: which panel shows, the selected inventory or
// effect slot, the item of a stack in view, trading. The panels come later;
// until then display_status() draws nothing.
#pragma once

extern int display_mode;        // 0 Target, 1 Inventory, 2 Locator, 3 Skills, 4 Effects, 5 Quest
extern int range;               // first slot of the inventory range shown (20 at start)
extern int object_view;         // the item whose properties show, -1 none
extern int selected_object;     // the selected slot, -1 none
extern int stack_object;        // which item of a cell's stack is in view, from 1
extern bool player_trading;     // the player is browsing a merchant bot's wares
extern bool quest_limit;        // a quest was handed out during this stay in the zone

// Draws the status bar and carries out its commands; once per pass.
void display_status();
