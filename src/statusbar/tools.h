// Tool commands: lock tools, building (with the linking of teleporters),
// programming, assembling and hacking circuits, the asteroid porter and the
// peace crystal. Owns the pending teleporter: the built one that waits for its
// partner, saved with the player; tele_x -1 when none waits.
#pragma once

#include "model/upcalls.h"  // the pending teleporter: tele_x ... tele_zone_z

const int no_pending_teleporter = -1;  // `tele_x` when no teleporter waits

// The commands of the tool selected in the Inventory panel (a plain item of
// type -1 to -6 in slot `selected_object`), labels and keys: run by the panel
// after the drop labels for an inactive plain item; offers nothing for any
// other item. A tool that is used up empties the slot and the selection.
void tool_commands();

// (H)ACK of the selected inactive device while the player targets a terminal:
// run by the panel after WE(A)R / (A)CTIVATE; offers nothing otherwise.
void hack_command();
