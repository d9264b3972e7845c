// The item lists: the Inventory (backpack slots 0 to 17) and the Effects
// (slots 18 to 35), the property panel of an opened entry, and the commands on
// the selected item: drop, drop all, destroy, wear and remove, apply an ETU and
// bind it to a quick key, keycards, and selling, reloading and returning items
// at a bot.
#pragma once

class ITEM;

// Both lists share one panel; `range` tells which list it shows.
void inventory_panel();
void effects_panel();

// What a merchant bot pays for an item: its worth times 0.65 where the zone
// likes the player (rating above 60), 0.45 below 16, 0.55 in between.
float sale_price(const ITEM* item);
