/*
 * Points at one item, actor or cell and answers questions about whichever it holds. Each setter
 * clears the other two pointers, so at most one is set as long as changes go through the setters.
 * With all three null the getters fall back to 0 or an empty string.
 */
#include "model/thing.h"

#include "model/actor.h"
#include "model/item.h"
#include "model/position.h"

void THING::set_item(ITEM* i) {
  item = i;
  actor = nullptr;
  position = nullptr;
}

void THING::set_actor(ACTOR* a) {
  item = nullptr;
  actor = a;
  position = nullptr;
}

void THING::set_position(POSITION* p) {
  item = nullptr;
  actor = nullptr;
  position = p;
}

// Leaves `unseen` as it was, as the other setters do.
void THING::set_nothing() {
  item = nullptr;
  actor = nullptr;
  position = nullptr;
}

bool THING::f_exists() const { return item || actor || position; }

int THING::f_pos_x() const {
  if (item) return item->x;
  if (actor) return actor->x;
  if (position) return position->x;
  return 0;
}

int THING::f_pos_y() const {
  if (item) return item->y;
  if (actor) return actor->y;
  if (position) return position->y;
  return 0;
}

int THING::f_level() const {
  if (item) return item->level;
  if (actor) return actor->level;
  if (position) return position->level;
  return 0;
}

// Only an actor has a visibility here; a cell gives 0 just as an item does.
int THING::f_visibility() const {
  if (item) return 0;
  if (actor) return actor->visibility;
  return 0;
}

int THING::f_color() const {
  if (item) return 0xffff;
  if (actor) return actor->color;
  if (position) return position->color;
  return 0;
}

int THING::f_model() const {
  if (item) return model_item;
  if (actor) return actor->model;
  if (position) return position->model;
  return 0;
}

std::string THING::f_name() const {
  if (item) return item->name;
  if (actor) return actor->name;
  if (position) return position->name;
  return "";
}
