#include <allegro.h>
#include <clocale>
#include <cstdio>
#include <string>

#include "media/platform.h"
#include "media/resources.h"
#include "support/headless.h"

TEST(Platform, RefreshRateZeroMeansSixty) {
  EXPECT_EQ(frames_per_second_from(0), 60);
  EXPECT_EQ(frames_per_second_from(75), 75);
}

TEST(Platform, NumbersKeepAPointUnderAGermanLocale) {
  ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 must be installed";
  char text[32];
  snprintf(text, sizeof text, "%f", 0.75);
  EXPECT_STREQ(text, "0,750000");  // the locale really is in force
  use_c_numbers();
  snprintf(text, sizeof text, "%f", 0.75);
  EXPECT_STREQ(text, "0.750000");
  setlocale(LC_ALL, "C");
}

TEST(Platform, HighBytesAreSingleGlyphs) {
  // With 8-bit text a byte of 128 or more is one character, not a UTF-8 lead.
  const char s[] = {static_cast<char>(0x85), static_cast<char>(0x9c), 0};
  EXPECT_EQ(ustrlen(s), 2);
  EXPECT_EQ(ugetat(s, 1), 0x9c);
}

TEST(Platform, ColoursUseTheX11ChannelShifts) {
  EXPECT_EQ(colour565(31, 0, 0), 0xf800);
  EXPECT_EQ(colour565(0, 63, 0), 0x07e0);
  EXPECT_EQ(colour565(0, 0, 31), 0x001f);
  EXPECT_EQ(C_Mask, makecol16(255, 0, 255));
}

// Every colour of the game from its 5-6-5 components, packed as red in the
// top five bits, green in the middle six, blue in the low five.
TEST(Platform, TheFourteenColours) {
  make_colours();
  const struct {
    const char* name;
    int* colour;
    int r, g, b;
  } table[] = {
      {"C_Red", &C_Red, 31, 0, 0},          {"C_Dark_Red", &C_Dark_Red, 16, 0, 0},
      {"C_Blue", &C_Blue, 0, 0, 31},        {"C_Dark_Blue", &C_Dark_Blue, 0, 0, 16},
      {"C_Night", &C_Night, 0, 50, 0},      {"C_Green", &C_Green, 0, 63, 0},
      {"C_Dark_Green", &C_Dark_Green, 0, 32, 0}, {"C_Mask", &C_Mask, 31, 0, 31},
      {"C_Grey", &C_Grey, 16, 32, 16},      {"C_Light_Grey", &C_Light_Grey, 24, 48, 24},
      {"C_Dark_Grey", &C_Dark_Grey, 8, 16, 8}, {"C_Darker_Grey", &C_Darker_Grey, 4, 8, 4},
      {"C_Darkest_Grey", &C_Darkest_Grey, 2, 4, 2}, {"C_Yellow", &C_Yellow, 31, 63, 0},
  };
  for (const auto& c : table) EXPECT_EQ(*c.colour, (c.r << 11) | (c.g << 5) | c.b) << c.name;
}
