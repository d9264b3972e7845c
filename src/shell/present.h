// The end of every pass: the mouse (cursor, clicks, double clicks and the
// selections they make) and the presentation of the composed frame through
// the dirty rectangle. Owns the mouse state and `draw_tick`.
#pragma once

struct BITMAP;

// The presented rectangle rotates only on every second incremental frame.
extern bool draw_tick;

// Mouse position: [0] this pass's one snapshot of mouse_x and mouse_y (the
// cursor, its box and every click of the pass use it), [1] at the previous
// incremental frame; the 10 by 10 cursor boxes at both are refreshed every
// incremental frame.
extern int MBX[2];
extern int MBY[2];

extern bool mouse_down;     // a button was down in the last pass: one action per press
extern int mouse_dbt;       // button-free passes since the last press, up to 300 (300: no double click pending)
extern int mouse_old_x;     // where the last left press was
extern int mouse_old_y;
// A double click in this pass: [0] on the play field, [1] on the status bar.
// The status bar acts on them in the next pass.
extern bool double_click[5];
// Which occupant of a cell the last play-field click chose: repeated clicks
// on the target's cell step actor, item, cell.
enum ObjectType { OBJECT_ACTOR = 0, OBJECT_ITEM = 1, OBJECT_CELL = 2 };
extern int object_type;

// Screen positions of the two state labels of the status bar that full frames
// repaint: slow motion ("ON " / "OFF") and the effect indicator.
const int SLOW_MOTION_LABEL_X = 198, SLOW_MOTION_LABEL_Y = 470;
const int EFFECT_LABEL_X = 193, EFFECT_LABEL_Y = 445;

// Prints the slow-motion state at (x, SLOW_MOTION_LABEL_Y) of `target`.
void print_slow_motion_state(BITMAP* target, int x);

const int CURSOR_SIZE = 10;
const int DOUBLE_CLICK_FRAMES = 30;   // button-free passes between the two presses
const int DOUBLE_CLICK_PIXELS = 5;    // Manhattan distance between them
const int NO_DOUBLE_CLICK = 300;

// Draws the cursor into the mirror region and turns this pass's clicks into
// selections. Once per pass, after display_status and before buffer_to_screen.
void place_mouse();

// Presents the frame: the whole mirror while the zone owes full redraws,
// otherwise the dirty rectangle, the status parts and the cursor boxes, each
// restored afterwards from the drawing region. Last of the pass.
void buffer_to_screen();
