// Putting an actor that arrives (a zone crossing, a link, a teleport, a new or
// loaded character) on its cell: whoever stood there is moved aside to the
// nearest free walkable cell, never dropped.
#pragma once

class ACTOR;
class POSITION;
class ZONE;

// The free cell nearest to (x, y) by Manhattan distance, (x, y) itself
// excluded: walkable (land 0 or above) with an empty slot 0, a cell without
// hazards before one with them. Rings of growing distance are searched from
// west to east, north before south. Null when no cell is free.
POSITION* nearest_free_cell(ZONE* zone, int x, int y);

// `actor` stands on cell (x, y) of `zone` afterwards (its zone, x and y set,
// the cell's slot 0 naming it). Another actor standing there moves to
// nearest_free_cell; with no free cell left in the whole zone it cannot stay
// and is released.
void place_arrival(ACTOR* actor, ZONE* zone, int x, int y);
