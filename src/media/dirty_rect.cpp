/*
 * Keeps running minimums and maximums of the marked corners, starting from an inverted, empty
 * rectangle.
 */
#include "media/dirty_rect.h"

#include <algorithm>

#include "media/resources.h"

int UBX[2] = {DRAW_X, DRAW_X};
int UBY[2] = {BUFFER_H, BUFFER_H};
int LBX[2] = {0, 0};
int LBY[2] = {0, 0};

void check_bounds(int x1, int y1, int x2, int y2, int mirror) {
  if (mirror) {
    // A mirror x of 700 becomes 60.
    x1 -= DRAW_X;
    x2 -= DRAW_X;
  }
  UBX[0] = std::min(UBX[0], x1);
  UBY[0] = std::min(UBY[0], y1);
  LBX[0] = std::max(LBX[0], x2);
  LBY[0] = std::max(LBY[0], y2);
}
