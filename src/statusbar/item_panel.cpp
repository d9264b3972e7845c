#include "statusbar/item_panel.h"

#include "media/resources.h"

int stat_color(float base, float effective, float* shown) {
  *shown = effective;
  if (effective > base) return C_Green;
  if (effective == base) return 0xffff;
  return C_Red;
}

// The property panel arrives with the inventory and ground-item panels.
void draw_item_stats(ITEM*, const std::string&, int, float, int, float) {}
