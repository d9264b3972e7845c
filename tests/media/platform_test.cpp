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
