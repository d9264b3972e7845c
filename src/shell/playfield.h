// The play field and the per-frame actor tick: ZONE::draw_zone draws the cells
// in sight into the drawing region and ticks the actor on each cell in the same
// scan. Owns the dirty rectangle, the `past` cache, the day/night clock, the
// light factor and the answer to keyboard targeting.
#pragma once

#include "model/thing.h"
#include "media/dirty_rect.h"
#include "model/upcalls.h"  // q_target_x, q_target_y
#include "model/world.h"
#include "model/zone.h"

struct BITMAP;

const int CELL_PX = 8;  // a cell of the play field is 8 by 8 pixels

// What draw_glyph last drew in each cell, indexed [column][row]. Lives for the
// run; only draw_glyph writes it.
struct DrawnGlyph {
  int color;
  int glyph;
};
extern DrawnGlyph past[zone_width][zone_height];

// The indicator outline last drawn in each cell: the dark colour of its pair,
// -1 for none. A cell is repainted when this changes, so an outline that is no
// longer wanted is wiped.
extern int past_indicator[zone_width][zone_height];


// The viewer's effective eyesight of the previous frame; a change forces a
// full redraw.
extern int eyesight_check;

// Blink phase of the indicator outlines (0 dark, 1 bright); flips on frames
// that are a multiple of 30.
extern int ind_cnt;

// Keyboard targeting: the main loop posts a request (0 none, 1 nearest hostile,
// 2 nearest other actor, 3 nearest item, 4 nearest group member) and empties
// `set_target_to`; the next scan fills it with the nearest shown candidate.
const int target_none = 0;
const int target_enemy = 1;
const int target_non_enemy = 2;
const int target_item = 3;
const int target_group_member = 4;
extern int targetting_what;
extern THING set_target_to;

// Where the player's quest person, or the carrier of the quest item, was last
// scanned. Starts at the centre cell.

// The player's effect indicator as last drawn: a good and a bad effect applied.
extern bool good_etu, bad_etu;


// Draws one cell of the play field (an opaque 8 by 8 glyph of the game font)
// into the drawing region, marks it dirty and remembers it in `past`.
void draw_glyph(BITMAP* bitmap, int column, int row, int colour, int glyph);


// Prints the effect indicator ("MIX ", "BAD  ", "GOOD", "NONE") for the given
// marks in the small font at (x, y) of a bitmap, on black.
void print_effect_indicator(BITMAP* bitmap, int x, int y, bool good, bool bad);
