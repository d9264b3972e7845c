// The item lists: the Inventory (backpack slots 0 to 17) and the Effects
// (slots 18 to 35) with their commands. They arrive later; until then mode 1
// shows only the frame.
#pragma once

void inventory_panel();
void effects_panel();
