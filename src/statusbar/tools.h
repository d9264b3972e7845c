// Tool commands: lock tools, building, circuits. Owns the pending teleporter
// link (the built teleporter that waits for its partner), -1 when none.
#pragma once

extern int tele_x, tele_y, tele_zone_x, tele_zone_y, tele_zone_z;

// The tool commands of the selected backpack item (lock tools, building,
// circuits, porter, crystal); they arrive with the tools and until then offer
// nothing.
void tool_commands();
