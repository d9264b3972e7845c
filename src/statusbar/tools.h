// Tool commands: lock tools, building, circuits. Owns the pending teleporter
// link (the built teleporter that waits for its partner), -1 when none.
#pragma once

#include "model/upcalls.h"  // the pending teleporter: tele_x ... tele_zone_z

// The tool commands of the selected backpack item (lock tools, building,
// circuits, porter, crystal); they arrive with the tools and until then offer
// nothing.
void tool_commands();

// (H)ACK of the selected device, offered after WE(A)R / (A)CTIVATE; it
// arrives with the tools and until then offers nothing.
void hack_command();
