#include "statusbar/inventory.h"

// The backpack list and its commands arrive later.
void inventory_panel() {}

// The list of applied effects arrives later.
void effects_panel() {}
