// The handle that names one item, one actor or one cell, and the ownership
// rules every record of the world keeps.
//
// Ownership, once for the whole model:
// - Every ITEM and every ACTOR has exactly one owner at a time: a cell's slot
//   (slot 0 the actor, 1..19 the items lying there), an actor's inventory, an
//   ETU's `effect`, or the player's quest (its `reward` and the item or quest
//   structure its `target` names; the structure is a cell of no zone). Moving an object moves its ownership; nothing is shared.
// - A THING owns nothing by itself: a cell owns what its slots name and the
//   player's quest the item or structure its `target` names; an actor's `target` and
//   `set_target_to` only name. `POSITION::stock` never owns either.
// - POSITION is a plain value that can be copied (generation copies template
//   cells), so it releases nothing by itself: releasing is explicit, in
//   `POSITION::clear_pos` (actors), `ZONE::reset` (actors and ground items) and
//   the zone's destructor.
// - The player's actor has one owner, `player` (model/world.h): a zone never
//   releases it, not even from the cell he stands on.
// - Before a zone is released, every handle into it from outside (the
//   player's `target`, the targeting answer, the status bar's) is emptied in
//   one place, `forget_zone_handles` (model/upcalls.h).
// - A ZONE is several MB and is always made on the heap (`new ZONE`).
// - Whatever a rule puts into the world for a quest is a copy carrying the
//   quest's `quest_id`, never the quest's own object.
// - An object that is released is named by nothing afterwards.
#pragma once

#include <string>

class ITEM;
class ACTOR;
class POSITION;

class THING {
 public:
  ITEM* item = nullptr;          // not owning
  ACTOR* actor = nullptr;        // not owning
  POSITION* position = nullptr;  // not owning
  bool unseen = false;           // the play field did not show it this frame; never saved

  // Each names one thing and forgets the others ("nothing" for set_nothing).
  void set_item(ITEM* i);
  void set_actor(ACTOR* a);
  void set_position(POSITION* p);
  void set_nothing();

  // Answers for the item, else the actor, else the cell, else nothing.
  bool f_exists() const;
  int f_pos_x() const;
  int f_pos_y() const;
  int f_level() const;
  int f_visibility() const;
  int f_color() const;
  int f_model() const;
  std::string f_name() const;
};
