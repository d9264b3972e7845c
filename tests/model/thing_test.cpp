/*
 * Checks THING, a handle whose accessors answer for the item, actor or cell it points to. The
 * helpers gather all the answers of a handle into one value and compare it with the expected one,
 * for an empty handle and for each kind in turn. The last test sets several pointers at once to
 * fix which one wins.
 */
#include "model/thing.h"

#include <gtest/gtest.h>

#include "model/actor.h"
#include "model/item.h"
#include "model/position.h"

namespace {

// Filled by position, in ask and in the tests. x to model are six ints in a row, so a changed
// order would still compile but mix up the answers.
struct Answers {
  bool exists;
  int x, y, level, visibility, color, model;
  std::string name;
};

Answers ask(const THING& t) {
  return {t.f_exists(), t.f_pos_x(),  t.f_pos_y(), t.f_level(), t.f_visibility(),
          t.f_color(),  t.f_model(), t.f_name()};
}

void expect_answers(const Answers& got, const Answers& want) {
  EXPECT_EQ(got.exists, want.exists);
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.level, want.level);
  EXPECT_EQ(got.visibility, want.visibility);
  EXPECT_EQ(got.color, want.color);
  EXPECT_EQ(got.model, want.model);
  EXPECT_EQ(got.name, want.name);
}

}  // namespace

TEST(Thing, NothingAnswersFalseZeroAndEmpty) {
  THING t;
  EXPECT_EQ(t.item, nullptr);
  EXPECT_EQ(t.actor, nullptr);
  EXPECT_EQ(t.position, nullptr);
  EXPECT_FALSE(t.unseen);
  expect_answers(ask(t), {false, 0, 0, 0, 0, 0, 0, ""});
}

TEST(Thing, EachKindAnswersForItself) {
  ITEM item;
  item.x = 3; item.y = 4; item.level = 7; item.name = "SWORD";
  ACTOR actor;
  actor.x = 11; actor.y = 12; actor.level = 5; actor.visibility = 9;
  actor.color = 0x1234; actor.model = 150; actor.name = "Ann";
  POSITION cell;
  cell.x = 21; cell.y = 22; cell.level = 3; cell.color = 0x4321; cell.model = 200;
  cell.name = "Terminal";

  THING t;
  t.set_item(&item);
  // Every item looks alike on the map: glyph 138, white, never hiding.
  expect_answers(ask(t), {true, 3, 4, 7, 0, 0xffff, model_item, "SWORD"});
  // No set_nothing in between: each setter has to drop the kind set before it.
  t.set_actor(&actor);
  EXPECT_EQ(t.item, nullptr);
  expect_answers(ask(t), {true, 11, 12, 5, 9, 0x1234, 150, "Ann"});
  t.set_position(&cell);
  EXPECT_EQ(t.actor, nullptr);
  expect_answers(ask(t), {true, 21, 22, 3, 0, 0x4321, 200, "Terminal"});
  t.set_nothing();
  EXPECT_FALSE(t.f_exists());
}

TEST(Thing, ItemWinsOverActorWinsOverCell) {
  ITEM item;
  item.name = "GEM";
  ACTOR actor;
  actor.name = "Bob";
  POSITION cell;
  THING t;
  // Assigned directly, because going through the setters would leave just the last pointer set.
  t.item = &item;
  t.actor = &actor;
  t.position = &cell;
  EXPECT_EQ(t.f_name(), "GEM");
  EXPECT_EQ(t.f_model(), model_item);
  t.item = nullptr;
  EXPECT_EQ(t.f_name(), "Bob");
}
