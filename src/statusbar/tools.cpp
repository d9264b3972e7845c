#include "statusbar/tools.h"

int tele_x = -1, tele_y = -1, tele_zone_x = -1, tele_zone_y = -1, tele_zone_z = -1;

// The tool commands arrive later.
void tool_commands() {}
