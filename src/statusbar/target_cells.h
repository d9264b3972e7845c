// The Target panel for a cell and for a ground item: quest bots (request and
// complete a quest), merchant bots (browse their wares), breaking and mining
// rock and other breakable cells, and the stack of items lying on a cell (or
// a bot's wares) with their properties. Doors, links, Get and Purchase are the
// tail's (status.cpp), which runs in every mode.
#pragma once

class POSITION;
class ITEM;

void cell_panel(POSITION* cell);
void ground_item_panel(ITEM* item);

// Health at or below this share of the maximum is too little to break a cell.
const float break_health_share = 0.15f;
// A completed quest raises the zone's rating by this much, with no upper bound.
const int quest_rating_reward = 20;
