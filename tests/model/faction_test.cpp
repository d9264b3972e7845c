// The words of a zone's faction rating.
#include "media/resources.h"
#include "model/faction.h"
#include "model/messages.h"
#include "support/headless.h"

namespace {

// One rating with the line it must produce; name becomes the last part of the test's name, so it
// has to be unique and free of spaces.
struct StandingCase {
  const char* name;
  int rating;
  const char* text;
  int colour;  // 0 green, 1 red, 2 white
};

class Standing : public ::testing::TestWithParam<StandingCase> {};

TEST_P(Standing, WordsAndColourAtTheBoundaries) {
  const StandingCase& c = GetParam();
  // The messages are global and outlast a test. Clearing them and setting current_message to 0
  // makes the report land in msg[0].
  for (MESSAGE& m : msg) m = MESSAGE();
  current_message = 0;
  last_message.clear();
  report_faction_rating(c.rating);
  EXPECT_EQ(msg[0].text, c.text);
  // Indexed by the colour number of the case.
  const int colours[] = {C_Green, C_Red, 0xffff};
  EXPECT_EQ(msg[0].color, colours[c.colour]);
}

// Each boundary is tested from both sides: 61 and 60, 16 and 15, -15 and -16, -60 and -61. The
// limits mirror each other around 0.
INSTANTIATE_TEST_SUITE_P(
    Faction, Standing,
    ::testing::Values(StandingCase{"Liked61", 61, "YOU ARE LIKED HERE", 0},
                      StandingCase{"Welcome60", 60, "YOU FEEL WELCOME HERE", 0},
                      StandingCase{"Welcome16", 16, "YOU FEEL WELCOME HERE", 0},
                      StandingCase{"Indifferent15", 15, "INDIFFERENT AREA", 2},
                      StandingCase{"IndifferentMinus15", -15, "INDIFFERENT AREA", 2},
                      StandingCase{"UnwelcomeMinus16", -16, "YOU FEEL UNWELCOME HERE", 1},
                      StandingCase{"UnwelcomeMinus60", -60, "YOU FEEL UNWELCOME HERE", 1},
                      StandingCase{"HatedMinus61", -61, "YOU ARE HATED HERE", 1}),
    [](const ::testing::TestParamInfo<StandingCase>& info) { return std::string(info.param.name); });

}  // namespace
