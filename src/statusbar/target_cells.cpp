#include "statusbar/target_cells.h"

// The cell's own commands (bots, trading, quests, mining) arrive later.
void cell_panel(POSITION*) {}

// Browsing the stack and the item's properties arrive later.
void ground_item_panel(ITEM*) {}
