// The dirty rectangle: the part of the back buffer's drawing region that
// presentation must copy this frame. Everything that draws into the back
// buffer marks what it drew here. Owns UBX, UBY, LBX, LBY.
#pragma once

// In drawing-region coordinates, right and bottom edges exclusive: [0] grows
// during a frame, [1] is being presented. Presentation rotates [0] into [1]
// and resets [0] to 640, 480, 0, 0.
extern int UBX[2], UBY[2], LBX[2], LBY[2];

// Grows the dirty rectangle [0] to cover (x1, y1)-(x2, y2). With mirror set the
// x values are mirror-region coordinates and are taken back into the drawing
// region first. No clipping.
void check_bounds(int x1, int y1, int x2, int y2, int mirror);
