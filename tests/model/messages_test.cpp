/*
 * Tests the on-screen message lines, kept in a ring of five rows where a new text takes the next
 * row and a repeated one renews its old row. Three globals steer this: current_message is the row
 * to fill next, while last_message and last_message_number hold the latest new text and its row.
 * As the state is global, the fixture resets it before each test.
 */
#include "model/messages.h"

#include <gtest/gtest.h>

#include "media/resources.h"

namespace {

class MessageRing : public ::testing::Test {
 protected:
  // The ring is a set of globals that live for the run; each test starts it empty.
  void SetUp() override {
    for (MESSAGE& m : msg) m = MESSAGE();
    current_message = 0;
    last_message.clear();
    last_message_number = 0;
  }
};

}  // namespace

TEST_F(MessageRing, ANewLineTakesTheNextRowFor220Frames) {
  add_message("YOU ARE TOO FAR AWAY", 0xffff);
  EXPECT_EQ(msg[0].text, "YOU ARE TOO FAR AWAY");
  EXPECT_EQ(msg[0].color, 0xffff);
  EXPECT_EQ(msg[0].timer, 220);
  EXPECT_EQ(current_message, 1);
  EXPECT_EQ(last_message_number, 0);
  EXPECT_EQ(last_message, "YOU ARE TOO FAR AWAY");
}

TEST_F(MessageRing, TheRepeatTestLooksOnlyAtTheLastNewText) {
  add_message("A", C_Green);
  add_message("B", C_Green);
  // The text still stands in row 0, but only B is compared, so it counts as new and takes a third
  // row.
  add_message("A", C_Green);
  EXPECT_EQ(msg[0].text, "A");
  EXPECT_EQ(msg[1].text, "B");
  EXPECT_EQ(msg[2].text, "A");
  EXPECT_EQ(msg[2].color, C_Green);
  EXPECT_EQ(current_message, 3);
}

TEST_F(MessageRing, ARepeatRenewsItsRowAndFlipsTheShade) {
  struct Case { int bright; int dark; };
  const Case cases[] = {{C_Green, C_Dark_Green}, {C_Red, C_Dark_Red}, {0xffff, C_Grey},
                        {C_Dark_Green, C_Green}, {C_Dark_Red, C_Red}, {C_Grey, 0xffff}};
  int n = 0;
  for (const Case& c : cases) {
    std::string text = "LINE " + std::to_string(n++);
    add_message(text, c.bright);
    // Six texts wrap around five rows, so the row is read back instead of being counted.
    int row = last_message_number;
    // Lowering the timer first makes the renewal to 220 visible.
    msg[row].timer = 3;
    add_message(text, C_Yellow);  // the colour of a repeat is ignored
    EXPECT_EQ(last_message_number, row);
    EXPECT_EQ(msg[row].timer, 220);
    EXPECT_EQ(msg[row].color, c.dark) << text;
    add_message(text, C_Yellow);
    EXPECT_EQ(msg[row].color, c.bright) << text;
  }
}

TEST_F(MessageRing, OtherColoursStayWhenRepeated) {
  add_message("YELLOW", C_Yellow);
  add_message("YELLOW", C_Green);
  EXPECT_EQ(msg[0].color, C_Yellow);
  EXPECT_EQ(current_message, 1);
}

TEST_F(MessageRing, AnExpiredLastLineComesBackFlipped) {
  add_message("GONE", C_Red);
  msg[0].timer = 0;
  add_message("GONE", C_Red);
  // A timer of 0 does not end the repeat test, which goes by the text, so the old row is revived
  // and no new one is taken.
  EXPECT_EQ(msg[0].timer, 220);
  EXPECT_EQ(msg[0].color, C_Dark_Red);
  EXPECT_EQ(current_message, 1);
}

TEST_F(MessageRing, SixLinesOverwriteTheFirstRowWithTheSixth) {
  const char* lines[] = {"1", "2", "3", "4", "5", "6"};
  for (const char* l : lines) add_message(l, C_Green);
  EXPECT_EQ(msg[0].text, "6");
  EXPECT_EQ(msg[1].text, "2");
  EXPECT_EQ(msg[4].text, "5");
  EXPECT_EQ(last_message_number, 0);
  EXPECT_EQ(current_message, 1);
}

TEST_F(MessageRing, TheEmptyTextFirstOnlyRenewsRowZero) {
  // The remembered text starts out empty, so an empty message matches it and counts as a repeat of
  // row 0; the green passed in is ignored.
  add_message("", C_Green);
  EXPECT_EQ(current_message, 0);
  EXPECT_EQ(msg[0].timer, 220);
  EXPECT_EQ(msg[0].text, "");
  EXPECT_EQ(msg[0].color, 0);  // 0 is none of the flipped shades
}

TEST_F(MessageRing, TextsDifferingOnlyInLengthOrHighBytesAreNew) {
  add_message("ABC", C_Green);
  // The explicit length keeps the zero byte in the string. A plain literal would end at it and be
  // a repeat of ABC.
  add_message(std::string("ABC\0", 4), C_Green);
  add_message("AB\xc3", C_Green);
  EXPECT_EQ(current_message, 3);
}
