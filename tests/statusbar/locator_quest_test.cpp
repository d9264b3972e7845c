// The locator map of the nine surrounding zones, the Locator panel (its
// screen, the direction hint, the bookmark, the friendly town and the locator
// teleport) and the Quest panel (its texts and its three commands).
#include <allegro.h>
#include <string>

#include "media/input.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/messages.h"
#include "model/movement.h"
#include "shell/playfield.h"
#include "statusbar/command_rules.h"
#include "statusbar/locator_quest.h"
#include "statusbar/status.h"
#include "support/status_fixtures.h"
#include "worldgen/zone_switch.h"

namespace {

// A colour per cell that differs between every two cells the map reads.
int cell_colour(int x, int y) { return colour565(x % 32, (y + x / 32) % 64, (x + y) % 32) | 1; }

// Colours the whole zone, also the odd cells that the map skips. The final "| 1" in cell_colour
// keeps a colour from being 0, so a painted cell can't be mistaken for a cleared black pixel.
void paint_zone(ZONE* zone) {
  for (int x = 0; x < zone_width; x++)
    for (int y = 0; y < zone_height; y++) zone->pos[x][y].color = cell_colour(x, y);
}

// Fixture for the map and the panels that use it. Tests call either show_map, which sets the place
// and draws the cache, or locate, which sets the place alone; frame then runs the keys and the
// panel chosen by display_mode.
class Locator : public StatusBarTest {
 protected:
  void SetUp() override {
    StatusBarTest::SetUp();
    player_spawn_x = player_spawn_y = 50000;
    paint_zone(zone.get());
  }
  // The friendly town position outlives a test, so a test that moves it, like the one using 777
  // and 888, must not leave it behind for the next.
  void TearDown() override {
    player_spawn_x = player_spawn_y = 50000;
    StatusBarTest::TearDown();
  }

  // Every pixel of the 120 by 75 cache at (x, y) of `bmp` as `expected` holds it.
  bool cache_is(BITMAP* expected) const {
    return same_pixels(buffer, MAP_CACHE_X, MAP_CACHE_Y, expected, 0, 0, MAP_CACHE_W, MAP_CACHE_H);
  }

  // The cache as it must look: black, the live zone drawn into the blocks
  // named by (i, j) offsets, the marker over it.
  BITMAP* expected_cache(std::initializer_list<std::pair<int, int>> live_blocks, int cell_x, int cell_y) {
    // The caller owns the returned bitmap and has to destroy it. create_bitmap leaves the contents
    // undefined, so the clear comes first; it also gives the black expected for unknown zones.
    BITMAP* e = create_bitmap(MAP_CACHE_W, MAP_CACHE_H);
    clear_to_color(e, 0);
    // Offsets run from -1 to 1 around the centre zone: (0, 0) lands at pixel (40, 25) of the cache
    // and (-1, -1) in its top left corner.
    for (auto block : live_blocks)
      for (int c = 0; c < MAP_BLOCK_W; c++)
        for (int r = 0; r < MAP_BLOCK_H; r++)
          putpixel(e, MAP_BLOCK_W * (block.first + 1) + c, MAP_BLOCK_H * (block.second + 1) + r,
                   cell_colour(2 * c, 2 * r));
    // Drawn last, because the ring may overlap several blocks. Two cells make one pixel, so cell
    // (10, 20) has its ring centred at (40 + 5, 25 + 10) = (45, 35).
    circle(e, MAP_BLOCK_W + cell_x / 2, MAP_BLOCK_H + cell_y / 2, 3, C_Red);
    return e;
  }

  void fill_cache(int colour) {
    rectfill(buffer, MAP_CACHE_X, MAP_CACHE_Y, MAP_CACHE_X + MAP_CACHE_W - 1, MAP_CACHE_Y + MAP_CACHE_H - 1,
             colour);
  }

  // Text centred on x as the library centres it.
  bool shows_centred(int x, int y, FONT* f, int colour, const std::string& text) const {
    return shows(x - text_length(f, text.c_str()) / 2, y, f, colour, text);
  }

  // Sets the place without drawing, so the cache keeps its picture and the label its text.
  void locate(int zx, int zy, int zz, int x, int y) {
    locator_zone_x = zx;
    locator_zone_y = zy;
    locator_zone_z = zz;
    locator_x = x;
    locator_y = y;
  }
};

// ---- The map -----------------------------------------------------------------

TEST_F(Locator, ABlockTakesTheColourOfEveryOtherCell) {
  // Block pixel (c, r) takes cell (2c, 2r), so 80 by 50 cells become 40 by 25 pixels and the last
  // pixel (39, 24) reads cell (78, 48).
  draw_map_block(*zone, MAP_CENTRE_X, MAP_CENTRE_Y);
  for (int c = 0; c < MAP_BLOCK_W; c++)
    for (int r = 0; r < MAP_BLOCK_H; r++)
      ASSERT_EQ(getpixel(buffer, MAP_CENTRE_X + c, MAP_CENTRE_Y + r), cell_colour(2 * c, 2 * r))
          << "pixel " << c << "," << r;
  EXPECT_TRUE(blank(MAP_CENTRE_X + MAP_BLOCK_W, MAP_CENTRE_Y, 1, MAP_BLOCK_H)) << "40 pixels wide";
  EXPECT_TRUE(blank(MAP_CENTRE_X, MAP_CENTRE_Y + MAP_BLOCK_H, MAP_BLOCK_W, 1)) << "25 pixels high";
}

TEST_F(Locator, TheOwnZoneIsDrawnFromMemoryAndUnknownZonesBlack) {
  fill_cache(0xffff);  // whatever the last map left
  locator_string = "Somewhere";
  show_map(50000, 50000, 50000, 10, 20);
  EXPECT_EQ(locator_zone_x, 50000);
  EXPECT_EQ(locator_zone_y, 50000);
  EXPECT_EQ(locator_zone_z, 50000);
  EXPECT_EQ(locator_x, 10);
  EXPECT_EQ(locator_y, 20);
  EXPECT_EQ(locator_string, "Somewhere") << "show_map leaves the label alone";
  // The eight blocks around the live zone must be painted black and not skipped; the white fill
  // from before would show through a skipped one.
  BITMAP* e = expected_cache({{0, 0}}, 10, 20);
  EXPECT_TRUE(cache_is(e));
  destroy_bitmap(e);
}

TEST_F(Locator, TheMapIsTheLiveZoneAsItIsNow) {
  show_map(50000, 50000, 50000, 40, 25);
  // Cell (20, 20) is drawn at block pixel (10, 10), well clear of the ring around (20, 12), so a
  // changed pixel there comes from the zone and not from the marker.
  zone->pos[20][20].color = C_Yellow;
  EXPECT_NE(getpixel(buffer, MAP_CENTRE_X + 10, MAP_CENTRE_Y + 10), C_Yellow) << "the cache keeps its picture";
  show_map(50000, 50000, 50000, 40, 25);
  EXPECT_EQ(getpixel(buffer, MAP_CENTRE_X + 10, MAP_CENTRE_Y + 10), C_Yellow);
}

// In the first call the ring reaches x 2002, past the centre block's last column 1999, and in the
// second x 1957, left of its first column 1960. The marker therefore has to be drawn after the
// neighbouring blocks and must not be clipped to its own block.
TEST_F(Locator, TheMarkerIsARedRingOfRadiusThreeAroundTheCell) {
  show_map(50000, 50000, 50000, 79, 49);
  // (79, 49) is the last pixel of the centre block, (1999, 59).
  EXPECT_EQ(getpixel(buffer, 1999 + 3, 59), C_Red);
  EXPECT_EQ(getpixel(buffer, 1999 - 3, 59), C_Red);
  EXPECT_EQ(getpixel(buffer, 1999, 59 - 3), C_Red);
  EXPECT_EQ(getpixel(buffer, 1999, 59 + 3), C_Red);
  EXPECT_EQ(getpixel(buffer, 1999, 59), cell_colour(78, 48)) << "a ring, not a disc";

  show_map(50000, 50000, 50000, 0, 0);
  EXPECT_EQ(getpixel(buffer, 1960 + 3, 35), C_Red);
  EXPECT_EQ(getpixel(buffer, 1960 - 3, 35), C_Red);
}

// Cell column -300 puts the ring at 1960 - 150 = 1810, left of the cache, and row 200 puts it at
// 35 + 100 = 135, below the cache's last row 84. The clip has to hide both.
TEST_F(Locator, AMarkerOffTheGridStaysInsideTheCache) {
  show_map(50000, 50000, 50000, -300, 20);  // the ring would stand in the mirror region
  EXPECT_TRUE(blank(0, 0, MAP_CACHE_X, BUFFER_H)) << "nothing drawn left of the cache";
  show_map(50000, 50000, 50000, 40, 200);  // ... or below the cache
  EXPECT_TRUE(blank(MAP_CACHE_X, MAP_CACHE_Y + MAP_CACHE_H, MAP_CACHE_W, BUFFER_H - MAP_CACHE_Y - MAP_CACHE_H));
  // The clip is the whole buffer again afterwards.
  putpixel(buffer, 5, 5, 0xffff);
  // A clip still set to the cache would swallow this pixel, which lies outside it.
  EXPECT_EQ(getpixel(buffer, 5, 5), 0xffff);
  putpixel(buffer, 5, 5, 0);
}

TEST_F(Locator, BeforeTheBackBufferExistsThePlaceIsKept) {
  // The buffer is taken away for this single call and put back before the checks, since the
  // fixture goes on using it. With no buffer, show_map must still store the place and skip the
  // drawing.
  BITMAP* kept = buffer;
  buffer = nullptr;
  show_map(123, 456, 49999, 7, 8);
  buffer = kept;
  EXPECT_EQ(locator_zone_x, 123);
  EXPECT_EQ(locator_zone_y, 456);
  EXPECT_EQ(locator_zone_z, 49999);
  EXPECT_EQ(locator_x, 7);
  EXPECT_EQ(locator_y, 8);
}

// Which block shows the player's zone when the locator is elsewhere.
struct NeighbourCase {
  const char* name;
  int player_x, player_y, player_z;  // the live zone's address
  int locator_x, locator_y, locator_z;
  bool live_shown;
  int i, j;  // the block that shows it
};

class LocatorNeighbours : public Locator, public ::testing::WithParamInterface<NeighbourCase> {};

// The live zone is given another address while the locator stays where the case puts it, so the
// live picture must turn up in a neighbouring block. Blocks for unknown zones must turn black,
// whatever the white fill left there.
TEST_P(LocatorNeighbours, ShowTheLiveZoneInItsBlock) {
  const NeighbourCase& c = GetParam();
  zone->zone_x = c.player_x;
  zone->zone_y = c.player_y;
  zone->zone_z = c.player_z;
  fill_cache(0xffff);
  show_map(c.locator_x, c.locator_y, c.locator_z, 40, 25);
  BITMAP* e = c.live_shown ? expected_cache({{c.i, c.j}}, 40, 25) : expected_cache({}, 40, 25);
  EXPECT_TRUE(cache_is(e));
  destroy_bitmap(e);
}

// x grows to the east and y to the south: a player at 50001 appears at i = 1 of a locator at
// 50000. Zone coordinates form a ring from 2 to 99999, so the eastern neighbour of 99999 is 2. The
// depth has to match, and two zones away is beyond the three by three map.
INSTANTIATE_TEST_SUITE_P(
    Locator, LocatorNeighbours,
    ::testing::Values(
        NeighbourCase{"WestOfThePlayer", 50001, 50000, 50000, 50000, 50000, 50000, true, 1, 0},
        NeighbourCase{"SouthEastOfThePlayer", 50000, 50000, 50000, 50001, 50001, 50000, true, -1, -1},
        NeighbourCase{"X99999HasX2ToItsEast", 2, 50000, 50000, 99999, 50000, 50000, true, 1, 0},
        NeighbourCase{"X2HasX99999ToItsWest", 99999, 50000, 50000, 2, 50000, 50000, true, -1, 0},
        NeighbourCase{"Y99999HasY2ToItsSouth", 50000, 2, 50000, 50000, 99999, 50000, true, 0, 1},
        NeighbourCase{"Y2HasY99999ToItsNorth", 50000, 99999, 50000, 50000, 2, 50000, true, 0, -1},
        NeighbourCase{"CornerWrapsBoth", 2, 2, 50000, 99999, 99999, 50000, true, 1, 1},
        NeighbourCase{"TheCaveBelowShowsNothingOfTheSurface", 50000, 50000, 50000, 50000, 50000, 49999,
                      false, 0, 0},
        NeighbourCase{"TwoZonesAwayIsOffTheMap", 50002, 50000, 50000, 50000, 50000, 50000, false, 0, 0}),
    [](const ::testing::TestParamInfo<NeighbourCase>& info) { return std::string(info.param.name); });

// One step past either end lands on the other end, and the ends themselves stay as they are. A
// plain modulo would not do, as it turns 100000 into 0, outside the ring.
TEST(LocatorWrap, ZoneCoordinatesComeBackOnTheOtherSide) {
  EXPECT_EQ(wrap_zone_coordinate(100000), 2);
  EXPECT_EQ(wrap_zone_coordinate(1), 99999);
  EXPECT_EQ(wrap_zone_coordinate(2), 2);
  EXPECT_EQ(wrap_zone_coordinate(99999), 99999);
  EXPECT_EQ(wrap_zone_coordinate(50000), 50000);
}

// ---- The Locator panel ------------------------------------------------------------

TEST_F(Locator, PanelShowsTheMapThePlacesAndTheCommands) {
  // The locator at cell (7, 3) and the player at (40, 25) differ, so swapped columns would show.
  // The part after the point is the cell in two digits and not a fraction: column 7 prints as .07.
  display_mode = mode_locator;
  show_map(50000, 50000, 50000, 7, 3);
  locator_string = "Bookmark";
  hero->x = 40;
  hero->y = 25;
  frame();
  EXPECT_TRUE(same_pixels(buffer, 1510, 402, buffer, MAP_CACHE_X, MAP_CACHE_Y, MAP_CACHE_W, MAP_CACHE_H))
      << "the cache copied beside the texts";
  // Pixel (5, 5) of the centre block shows cell (10, 10). It is clear of the ring, whose centre
  // for cell (7, 3) is pixel (3, 1).
  EXPECT_EQ(getpixel(buffer, 1510 + 40 + 5, 402 + 25 + 5), cell_colour(10, 10));
  EXPECT_TRUE(shows(1640, 402, font2871, C_White, "--MAP INFO---"));
  EXPECT_TRUE(shows(1640, 410, font2871, C_Grey, "X: 50000.07"));
  EXPECT_TRUE(shows(1640, 418, font2871, C_Grey, "Y: 50000.03"));
  EXPECT_TRUE(shows(1640, 426, font2871, C_Grey, "Z: 50000"));
  EXPECT_TRUE(shows(1780, 402, font2871, C_White, "--YOUR INFO--"));
  EXPECT_TRUE(shows(1780, 410, font2871, C_Grey, "X: 50000.40"));
  EXPECT_TRUE(shows(1780, 418, font2871, C_Grey, "Y: 50000.25"));
  EXPECT_TRUE(shows(1780, 426, font2871, C_Grey, "Z: 50000"));
  EXPECT_TRUE(shows(1640, 437, font2871, C_Green, "Bookmark"));
  EXPECT_TRUE(shows(1640, 448, font2871, C_Dark_Green, "(U)pdate Point"));
  EXPECT_TRUE(shows(1640, 456, font2871, C_Dark_Green, "(F)riendly Town"));
  EXPECT_TRUE(shows(1780, 448, font2871, C_Dark_Green, "Tele(P)ort"));
  EXPECT_TRUE(shows(1780, 456, font2871, C_Grey, "Costs 40% Health"));
  EXPECT_TRUE(shows(1640, 467, font2871, C_Grey, "Bookmark:"));
  EXPECT_TRUE(shows(1740, 467, font2871, C_Dark_Green, "S(A)ve/L(O)ad"));
}

TEST_F(Locator, ThePanelPrintsALabelHoldingAPercentAsItIs) {
  display_mode = mode_locator;
  // As a printf format this would read a missing string and, at %n, write through a missing
  // pointer, so the panel has to print the label as plain data.
  locator_string = "100%s d%n";
  frame();
  EXPECT_TRUE(shows(1640, 437, font2871, C_Green, "100%s d%n"));
}

struct HintCase {
  const char* name;
  int zx, zy, zz;  // the locator; the player stands on (40, 25) of zone (50000, 50000, 50000)
  int x, y;
  std::string hint;
  // Green stands for the same zone and cell, yellow for another cell of the same zone, red for
  // another zone. Depth has no part in it, as CaveBelow stays green.
  const char* colour;  // "green", "yellow", "red"
  const char* up_down; // "" none
};

class LocatorHint : public Locator, public ::testing::WithParamInterface<HintCase> {};

int named_colour(const std::string& name) {
  if (name == "green") return C_Green;
  if (name == "yellow") return C_Yellow;
  return C_Red;
}

// The hint is worked out while the panel is drawn, from the place set by locate, so one frame
// without keys is enough. The arrow and the depth word are independent: DWN can stand under an
// "=".
TEST_P(LocatorHint, PointsFromThePlayerToTheLocator) {
  const HintCase& c = GetParam();
  display_mode = mode_locator;
  locate(c.zx, c.zy, c.zz, c.x, c.y);
  frame();
  EXPECT_TRUE(shows(1756, 415, font2871, named_colour(c.colour), c.hint));
  if (*c.up_down)
    EXPECT_TRUE(shows_centred(1761, 425, font2871, C_Dark_Red, c.up_down));
  else
    EXPECT_TRUE(blank(1745, 425, 32, 8)) << "no DWN or UP within one depth";
}

// The arrows are single font characters with codes 143 to 150. Where char is signed the cast gives
// a negative value, but the byte stored is the same.
std::string glyph(int code) { return std::string(1, static_cast<char>(code)); }

// A different zone decides the arrow by itself: with the locator one zone north in row 49 it still
// points north, though row 49 lies south of the player's row 25. In the same zone the cells are
// compared, and a difference on both axes gives a diagonal: (41, 0) against (40, 25) is
// north-east.
INSTANTIATE_TEST_SUITE_P(
    Locator, LocatorHint,
    ::testing::Values(
        HintCase{"OwnCell", 50000, 50000, 50000, 40, 25, "=", "green", ""},
        HintCase{"NorthInZone", 50000, 50000, 50000, 40, 24, glyph(143), "yellow", ""},
        HintCase{"SouthInZone", 50000, 50000, 50000, 40, 49, glyph(144), "yellow", ""},
        HintCase{"WestInZone", 50000, 50000, 50000, 0, 25, glyph(145), "yellow", ""},
        HintCase{"EastInZone", 50000, 50000, 50000, 41, 25, glyph(146), "yellow", ""},
        HintCase{"NorthEastInZone", 50000, 50000, 50000, 41, 0, glyph(147), "yellow", ""},
        HintCase{"SouthWestInZone", 50000, 50000, 50000, 39, 26, glyph(148), "yellow", ""},
        HintCase{"NorthWestInZone", 50000, 50000, 50000, 10, 10, glyph(149), "yellow", ""},
        HintCase{"SouthEastInZone", 50000, 50000, 50000, 79, 49, glyph(150), "yellow", ""},
        HintCase{"ZoneToTheSouthEast", 50001, 50001, 50000, 40, 25, glyph(150), "red", ""},
        HintCase{"ZoneToTheNorthIgnoresTheCell", 50000, 49999, 50000, 40, 49, glyph(143), "red", ""},
        HintCase{"CaveBelow", 50000, 50000, 49999, 40, 25, "=", "green", "DWN"},
        HintCase{"SpaceAboveToTheWest", 49990, 50000, 50001, 40, 25, glyph(145), "red", "UP"},
        HintCase{"WrapAroundNotConsidered", 2, 50000, 50000, 40, 25, glyph(145), "red", ""}),
    [](const ::testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

TEST_F(Locator, UpdatePointThenSaveStoresThePlayersPlaceAsTheBookmark) {
  display_mode = mode_locator;
  hero->x = 12;
  hero->y = 34;
  // The actor reference moves along with the hero's coordinates, so zone and hero agree on where
  // the player stands.
  zone->pos[40][25].things[slot_actor].set_nothing();
  zone->pos[12][34].things[slot_actor].set_actor(hero);
  locate(123, 456, 49998, 1, 2);
  frame({KEY_U});
  EXPECT_EQ(locator_zone_x, 50000);
  EXPECT_EQ(locator_zone_y, 50000);
  EXPECT_EQ(locator_zone_z, 50000);
  EXPECT_EQ(locator_x, 12);
  EXPECT_EQ(locator_y, 34);
  EXPECT_EQ(locator_string, "Latest Point");
  EXPECT_EQ(getpixel(buffer, 1960 + 6 + 3, 35 + 17), C_Red) << "the map was redrawn around the player";

  // A frame without keys releases the latch that U set; without it the press of A would be
  // ignored.
  frame();
  frame({KEY_A});
  EXPECT_EQ(bm_zone_x, 50000);
  EXPECT_EQ(bm_zone_y, 50000);
  EXPECT_EQ(bm_zone_z, 50000);
  EXPECT_EQ(bm_x, 12);
  EXPECT_EQ(bm_y, 34);
  EXPECT_EQ(colour_of("BOOKMARK LOCATION SAVED"), 0xffff);

  // Later, from elsewhere: the friendly town, then the bookmark again.
  player_spawn_x = 777;
  player_spawn_y = 888;
  frame();
  frame({KEY_F});
  EXPECT_EQ(locator_zone_x, 777);
  EXPECT_EQ(locator_zone_y, 888);
  EXPECT_EQ(locator_zone_z, 50000);
  EXPECT_EQ(locator_x, 40);
  EXPECT_EQ(locator_y, 25);
  EXPECT_EQ(locator_string, "Friendly Town");
  EXPECT_EQ(bm_zone_x, 50000) << "only A changes the bookmark";
  frame();
  frame({KEY_O});
  EXPECT_EQ(locator_zone_x, 50000);
  EXPECT_EQ(locator_zone_y, 50000);
  EXPECT_EQ(locator_zone_z, 50000);
  EXPECT_EQ(locator_x, 12);
  EXPECT_EQ(locator_y, 34);
  EXPECT_EQ(locator_string, "Bookmark");
}

// The panel runs at most one command until a frame comes with no key down. In the first frame U
// moves the locator and the bookmark keeps its starting cell column 40; in the next, the held A is
// still blocked by the latch U set.
TEST_F(Locator, OnlyTheFirstKeyDownCountsOncePerPress) {
  display_mode = mode_locator;
  locate(123, 456, 50000, 1, 2);
  frame({KEY_A, KEY_U});  // U is tested first
  EXPECT_EQ(locator_string, "Latest Point");
  EXPECT_EQ(bm_zone_x, 50000);
  EXPECT_EQ(bm_x, 40);
  EXPECT_FALSE(posted("BOOKMARK LOCATION SAVED"));
  EXPECT_TRUE(downkey[latch_locator]);

  frame({KEY_A});  // still latched: no key was up in between
  EXPECT_FALSE(posted("BOOKMARK LOCATION SAVED"));
  frame();
  EXPECT_FALSE(downkey[latch_locator]);
  frame({KEY_A});
  EXPECT_TRUE(posted("BOOKMARK LOCATION SAVED"));
  clear_messages();
  frame({KEY_A});
  frame({KEY_A});
  EXPECT_TRUE(shown_messages().empty()) << "held down, A saves once";
}

// The keys belong to the panel on show: in the skills panel U changes neither the label nor the
// latch.
TEST_F(Locator, OtherPanelsLeaveTheLocatorKeysAlone) {
  display_mode = mode_skills;
  frame({KEY_U});
  EXPECT_EQ(locator_string, "N/A");
  EXPECT_FALSE(downkey[latch_locator]);
}

// ---- Tele(P)ort -------------------------------------------------------------------

class Teleport : public Locator {
 protected:
  void SetUp() override {
    Locator::SetUp();
    display_mode = mode_locator;
    hero->stamina = 10;  // a cost of 17.14, a spare health of hp - 1
    // Read after the stamina is set, because max_health depends on it. The factor is the 40% that
    // the panel names as the price, so 17.14 comes from a maximum of about 42.85.
    cost = 0.4f * max_health(hero);
  }
  float cost = 0;
};

// A teleport has to leave one health, so the player can spend hp - 1. That equals the cost here
// and is accepted, so the bound is inclusive. The player standing on the destination cell does not
// block it.
TEST_F(Teleport, ExactlyTheCostToSpareSucceedsAndLeavesOneHealth) {
  ASSERT_GE(cost, 16.0f);  // 1 + cost and hp - 1 are then exact in single precision
  hero->hp = 1.0f + cost;
  locate(50000, 50000, 50000, 40, 25);  // the player's own cell
  frame({KEY_P});
  EXPECT_FLOAT_EQ(hero->hp, 1.0f);
  EXPECT_TRUE(shown_messages().empty()) << "no message on success";
  EXPECT_EQ(sample_calls, 0) << "no sound either";
}

// The spare health is 0.01 below the cost, enough for a refusal. The hp is read back as a stored
// float, so the equality check below is exact.
TEST_F(Teleport, ALittleLessIsRefused) {
  hero->hp = 1.0f + cost - 0.01f;
  const float before = hero->hp;
  locate(50000, 50000, 50000, 40, 25);
  frame({KEY_P});
  EXPECT_EQ(colour_of("INSUFFICIENT HEALTH"), 0xffff);
  EXPECT_EQ(hero->hp, before);
}

// Three frames with P held make one payment. The empty frame releases the latch and the next press
// pays again: 100 - 17.14 = 82.86, then 65.72.
TEST_F(Teleport, OncePerPress) {
  hero->hp = 100.0f;
  locate(50000, 50000, 50000, 40, 25);
  frame({KEY_P});
  frame({KEY_P});
  frame({KEY_P});
  EXPECT_FLOAT_EQ(hero->hp, 100.0f - cost);
  frame();
  frame({KEY_P});
  EXPECT_FLOAT_EQ(hero->hp, 100.0f - 2 * cost);
}

// What stands on the destination cell of the live zone.
struct DestinationCase {
  const char* name;
  int land;
  bool liquid;
  float damage, fire, cold, poison, electrical;
  int function;
  bool allowed;
};

class TeleportDestination : public Teleport, public ::testing::WithParamInterface<DestinationCase> {};

// Checks the rule twice: directly through teleport_destination_fits, and through the P key, where
// a refusal must also cost nothing. The case's fields are all written to the cell, so what the
// fixture left in them does not decide the result.
TEST_P(TeleportDestination, IsWalkableAndHarmless) {
  const DestinationCase& c = GetParam();
  POSITION& cell = zone->pos[30][20];
  cell.land = c.land;
  cell.liquid = c.liquid;
  cell.damage = c.damage;
  cell.fire_damage = c.fire;
  cell.cold_damage = c.cold;
  cell.poison_damage = c.poison;
  cell.electrical_damage = c.electrical;
  cell.function = c.function;
  EXPECT_EQ(teleport_destination_fits(cell), c.allowed);

  hero->hp = 100.0f;
  locate(50000, 50000, 50000, 30, 20);
  frame({KEY_P});
  if (c.allowed) {
    EXPECT_FLOAT_EQ(hero->hp, 100.0f - cost);
    EXPECT_TRUE(shown_messages().empty());
  } else {
    EXPECT_EQ(hero->hp, 100.0f) << "a refusal takes no health";
    EXPECT_EQ(colour_of("DESTINATION ERROR"), 0xffff);
  }
}

// Walls and shut doors are refused by their land alone, the other refusals by a single damage
// value each. HealPod and LaserTrap share land_device, so the 12.5 damage makes the difference,
// and a function of -3 does not count against a cell. Liquid by itself is allowed, as
// HarmlessWater shows.
INSTANTIATE_TEST_SUITE_P(
    Teleport, TeleportDestination,
    ::testing::Values(
        DestinationCase{"Floor", land_floor, false, 0, 0, 0, 0, 0, 0, true},
        DestinationCase{"OpenDoor", land_open_door, false, 0, 0, 0, 0, 0, 0, true},
        DestinationCase{"HealPod", land_device, false, 0, 0, 0, 0, 0, -3, true},
        DestinationCase{"Teleporter", land_link, false, 0, 0, 0, 0, 0, 0, true},
        DestinationCase{"HarmlessWater", land_floor, true, 0, 0, 0, 0, 0, 0, true},
        DestinationCase{"Wall", land_solid, false, 0, 0, 0, 0, 0, 0, false},
        DestinationCase{"ClosedDoor", land_closed_door, false, 0, 0, 0, 0, 0, 0, false},
        DestinationCase{"LockedDoor", land_locked_door, false, 0, 0, 0, 0, 0, 0, false},
        DestinationCase{"LaserTrap", land_device, false, 12.5f, 0, 0, 0, 0, 0, false},
        DestinationCase{"Lava", land_floor, true, 0, 8, 0, 0, 0, 0, false},
        DestinationCase{"Ice", land_floor, true, 0, 0, 3, 0, 0, 0, false},
        DestinationCase{"Poison", land_floor, true, 0, 0, 0, 2, 0, 0, false},
        DestinationCase{"Oil", land_floor, true, 0, 0, 0, 0, 1, 0, false}),
    [](const ::testing::TestParamInfo<DestinationCase>& info) { return std::string(info.param.name); });

// There is no known cell to test at this address, and the refusal has to come without any payment,
// leaving the health at 100.
TEST_F(Teleport, AZoneNeverEnteredIsAnUnknownDestination) {
  hero->hp = 100.0f;
  locate(12345, 23456, 50000, 40, 25);
  frame({KEY_P});
  EXPECT_EQ(colour_of("UNKNOWN DESTINATION"), 0xffff);
  EXPECT_EQ(hero->hp, 100.0f);
}

// Both conditions fail here: 2 health leaves 1 to spend against a cost of 17.14, and the zone is
// unknown. The message on health must be posted and the other one not.
TEST_F(Teleport, TheHealthTestComesFirst) {
  hero->hp = 2.0f;
  locate(12345, 23456, 50000, 40, 25);
  frame({KEY_P});
  EXPECT_TRUE(posted("INSUFFICIENT HEALTH"));
  EXPECT_FALSE(posted("UNKNOWN DESTINATION"));
}

struct OffGridCase {
  const char* name;
  int x, y;
};

class TeleportOffGrid : public Teleport, public ::testing::WithParamInterface<OffGridCase> {};

// A locator cell outside the 80 by 50 cells (a damaged travel link put it
// there) is no place to go, and nothing outside the grid is read.
TEST_P(TeleportOffGrid, IsADestinationError) {
  hero->hp = 100.0f;
  locate(50000, 50000, 50000, GetParam().x, GetParam().y);
  frame({KEY_P});
  EXPECT_TRUE(posted("DESTINATION ERROR"));
  EXPECT_EQ(hero->hp, 100.0f);
}

// Columns run from 0 to 79 and rows from 0 to 49, so these are the first values outside each edge.
// The range has to be tested before the cell is looked up, or pos would be indexed out of bounds.
INSTANTIATE_TEST_SUITE_P(Teleport, TeleportOffGrid,
                         ::testing::Values(OffGridCase{"WestOfTheGrid", -1, 25}, OffGridCase{"NorthOfTheGrid", 40, -1},
                                           OffGridCase{"Column80", 80, 25}, OffGridCase{"Row50", 40, 50}),
                         [](const ::testing::TestParamInfo<OffGridCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- The Quest panel ---------------------------------------------------------------

class QuestPanel : public Locator {
 protected:
  void SetUp() override {
    Locator::SetUp();
    display_mode = mode_quest;
  }

  // An active quest with everything its lines show.
  QUEST& give_quest(int kind, int variant) {
    // Fills the hero's own quest and returns a reference to it. The old reward pointer is
    // overwritten, not freed, so a test that calls this twice has to delete the reward in between.
    // The detection and kill limits are left as they were.
    QUEST& q = hero->quest;
    q.kind = kind;
    q.variant = variant;
    q.id = 17;
    q.zone_x = 50010;
    q.zone_y = 50020;
    q.zone_z = 49999;
    q.return_zone_x = 50001;
    q.return_zone_y = 50002;
    q.return_zone_z = 50000;
    q.reward = new ITEM;
    q.reward->name = "Laser Rifle";
    q.reward->level = 12;
    return q;
  }

  // What the quest is about: a person holding the item, a person, a lost item or a structure.
  void aim(QUEST& q, const std::string& target) {
    // A name with an item means somebody holds it, an item without a name is lost, and a cell is a
    // structure. "person" and "none" leave the target itself as it was.
    q.target_name = target == "held" || target == "person" ? "Ann Vex" : "";
    if (target == "held" || target == "lost") {
      q.target.set_item(new ITEM);  // the quest owns it
      q.target.item->name = "Data Cube";
    } else if (target == "structure") {
      POSITION* structure = new POSITION;  // the quest owns it: a cell of no zone
      structure->name = "Pylon";
      q.target.set_position(structure);
    }
  }
};

TEST_F(QuestPanel, WithoutAQuestTwoGreyLinesAndNoCommand) {
  // C is pressed in the very frame that is checked: with no quest it must neither count a failure
  // nor post a message. G and R further down must leave the locator label alone.
  frame({KEY_C});
  EXPECT_TRUE(shows_centred(1700, 406, font2871, C_Grey, "You have no current quest."));
  EXPECT_TRUE(shows_centred(1700, 426, font2871, C_Grey, "You can request a quest from a quest bot."));
  EXPECT_TRUE(blank(1880, 405, 40, 54)) << "no command labels";
  EXPECT_TRUE(blank(1500, 446, 100, 28)) << "no quest lines";
  EXPECT_EQ(hero->failed_quests, 0);
  EXPECT_TRUE(shown_messages().empty());
  frame({KEY_G});
  frame({KEY_R});
  EXPECT_EQ(locator_string, "N/A");
}

struct DescriptionCase {
  const char* name;
  int kind;
  const char* target;  // "held", "person", "lost", "structure", "none"
  int variant;
  const char* first;   // "" no lines
  const char* second;
};

class QuestDescription : public QuestPanel, public ::testing::WithParamInterface<DescriptionCase> {};

// Kind, target and variant together choose the two lines. The zone line at row 446 does not depend
// on them, so it is checked even where there is no text.
TEST_P(QuestDescription, TellsWhatToDo) {
  const DescriptionCase& c = GetParam();
  QUEST& q = give_quest(c.kind, c.variant);
  aim(q, c.target);
  frame();
  if (*c.first) {
    EXPECT_TRUE(shows(1500, 406, font2871, C_White, c.first));
    EXPECT_TRUE(shows(1500, 416, font2871, C_White, c.second));
  } else {
    EXPECT_TRUE(blank(1500, 406, 370, 18)) << "a combination without a text draws no lines";
  }
  EXPECT_TRUE(shows(1500, 446, font2871, C_Grey, "Located in Zone [X:50010][Y:50020][Z:49999]"));
}

// The expected texts are matched as written, spelling included, so a change of wording in the
// panel has to be made here as well. Kind 3 goes by the variant even when an item is held. A
// combination without a text, such as variant 7, must leave both rows blank.
INSTANTIATE_TEST_SUITE_P(
    QuestPanel, QuestDescription,
    ::testing::Values(
        DescriptionCase{"DestroyHeld0", 1, "held", 0, "Ann Vex stole a(n) Data Cube", "from our labs. Destroy it."},
        DescriptionCase{"DestroyHeld1", 1, "held", 1, "A(n) Data Cube has been detected in",
                        "Ann Vex possestion. Destroy that item."},
        DescriptionCase{"DestroyHeld2", 1, "held", 2, "Ann Vex broke an important contract.",
                        "His/her Data Cube must be destroyed."},
        DescriptionCase{"DestroyPerson0", 1, "person", 0, "Ann Vex is a dangerous fugitive.",
                        "He/she must be neutralized."},
        DescriptionCase{"DestroyPerson1", 1, "person", 1, "Ann Vex has a bounty.", "Kill him/her."},
        DescriptionCase{"DestroyPerson2", 1, "person", 2, "Ann Vex is a traitor and a spy.", "Assasinate him/her."},
        DescriptionCase{"DestroyLost0", 1, "lost", 0, "A(n) Data Cube has been lost.", "Destroy it."},
        DescriptionCase{"DestroyLost1", 1, "lost", 1, "We lost contact with an explorer.",
                        "He/she had a(n) Data Cube; destroy it."},
        DescriptionCase{"DestroyLost2", 1, "lost", 2, "A(n) Data Cube has been misplaced.", "Destroy it."},
        DescriptionCase{"DestroyStructure0", 1, "structure", 0, "A(n) illegal Pylon has",
                        "been detected. Destroy it."},
        DescriptionCase{"DestroyStructure1", 1, "structure", 1, "A(n) Pylon is under",
                        "construction. Neutralize this target."},
        DescriptionCase{"DestroyStructure2", 1, "structure", 2, "Resolve a zoning violation.", "Destroy the Pylon."},
        DescriptionCase{"ReturnHeld0", 2, "held", 0, "Ann Vex stole a(n) Data Cube", "from our stores. Return it."},
        DescriptionCase{"ReturnHeld1", 2, "held", 1, "A(n) Data Cube has been detected in",
                        "Ann Vex possestion. Return that item."},
        DescriptionCase{"ReturnHeld2", 2, "held", 2, "Ann Vex broke a contract.", "His/her Data Cube must be returned."},
        DescriptionCase{"ReturnLost0", 2, "lost", 0, "A(n) Data Cube has been lost.", "Return it."},
        DescriptionCase{"ReturnLost1", 2, "lost", 1, "We lost contact with an explorer.",
                        "He/she had a(n) Data Cube; return it."},
        DescriptionCase{"ReturnLost2", 2, "lost", 2, "A(n) Data Cube has been misplaced.", "Return it."},
        DescriptionCase{"Talk0", 3, "person", 0, "Ann Vex has some information", "we need. Talk with him/her."},
        DescriptionCase{"Talk1", 3, "person", 1, "Send this message to Ann Vex.", "Talk with him/her."},
        DescriptionCase{"Talk2", 3, "person", 2, "We need a voice print of", "Ann Vex. Talk with him/her."},
        DescriptionCase{"TalkWithAnItemStillByVariant", 3, "held", 1, "Send this message to Ann Vex.",
                        "Talk with him/her."},
        DescriptionCase{"ReturnOfAPersonHasNoText", 2, "person", 0, "", ""},
        DescriptionCase{"ReturnOfAStructureHasNoText", 2, "structure", 1, "", ""},
        DescriptionCase{"DestroyWithoutATargetHasNoText", 1, "none", 0, "", ""},
        DescriptionCase{"AVariantBeyondTheTableHasNoText", 1, "person", 7, "", ""}),
    [](const ::testing::TestParamInfo<DescriptionCase>& info) { return std::string(info.param.name); });

TEST_F(QuestPanel, AnAchievedGoalIsToldInGreenWhateverTheKind) {
  // Variant 3 marks the goal as achieved and overrides the kind and the target. The place named is
  // the return zone, not the quest zone.
  for (int kind : {quest_destroy, quest_return, quest_talk}) {
    SCOPED_TRACE(kind);
    QUEST& q = give_quest(kind, 3);
    aim(q, "held");
    // Without the wipe, the texts of the previous pass would still be there and could satisfy the
    // checks.
    wipe_status_area();
    frame();
    EXPECT_TRUE(shows(1500, 406, font2871, C_Green, "Quest completed! Return to Quest Bot"));
    EXPECT_TRUE(shows(1500, 416, font2871, C_Green, "at [X:50001][Y:50002][Z:50000]"));
    // Frees what give_quest and aim allocated before the next pass overwrites the pointers, and
    // clears them so that no pointer to a deleted object stays in the quest.
    delete q.reward;
    q.reward = nullptr;
    delete q.target.item;
    q.target.set_nothing();
  }
}

TEST_F(QuestPanel, TheDefaultPersonNameCountsAsAName) {
  QUEST& q = give_quest(1, 1);
  // No target is set: a name that is not empty is enough for the person texts, even this default
  // one.
  q.target_name = "DEFAULT";
  frame();
  EXPECT_TRUE(shows(1500, 406, font2871, C_White, "DEFAULT has a bounty."));
}

// No limit is set here, so both terms show as free. The quest lines sit 10 pixels apart from row
// 406 to 466, with the commands in a column of their own at x 1880.
TEST_F(QuestPanel, FreeQuestTermsAndCommands) {
  QUEST& q = give_quest(1, 0);
  aim(q, "person");
  frame();
  EXPECT_TRUE(shows(1500, 426, font2871, C_Green, "You can be detected."));
  EXPECT_TRUE(shows(1500, 436, font2871, C_Green, "You can kill freely."));
  EXPECT_TRUE(shows(1500, 446, font2871, C_Grey, "Located in Zone [X:50010][Y:50020][Z:49999]"));
  EXPECT_TRUE(shows(1500, 456, font2871, C_Green, "Reward: Level 12 Laser Rifle"));
  EXPECT_TRUE(shows(1500, 466, font2871, C_Dark_Grey, "Return to quest bot when finished to complete quest."));
  EXPECT_TRUE(shows(1880, 405, smallfont, C_Dark_Green, "(C)ANCEL"));
  EXPECT_TRUE(shows(1880, 435, smallfont, C_Dark_Green, "LOCATOR:"));
  EXPECT_TRUE(shows(1880, 443, smallfont, C_Dark_Green, "TAR(G)ET"));
  EXPECT_TRUE(shows(1880, 451, smallfont, C_Dark_Green, "(R)ETURN"));
}

TEST_F(QuestPanel, LimitedTermsInYellowWithoutTheirNumbers) {
  QUEST& q = give_quest(1, 3);  // achieved: the terms still show
  q.detection_limit = 2;
  // Zero is a real limit, so the line is yellow; -1 is the value that means no limit.
  q.kill_limit = 0;
  frame();
  EXPECT_TRUE(shows(1500, 426, font2871, C_Yellow, "Limit detection."));
  EXPECT_TRUE(shows(1500, 436, font2871, C_Yellow, "Limit killing."));
  EXPECT_TRUE(shows(1500, 456, font2871, C_Green, "Reward: Level 12 Laser Rifle"));
  EXPECT_TRUE(shows(1880, 405, smallfont, C_Dark_Green, "(C)ANCEL"));
}

// The reward's row stays empty and the last line keeps row 466; nothing moves up to fill the gap.
TEST_F(QuestPanel, AQuestWithoutARewardItemShowsNoRewardLine) {
  QUEST& q = give_quest(1, 1);
  delete q.reward;
  q.reward = nullptr;
  frame();
  EXPECT_TRUE(blank(1500, 456, 300, 8));
  EXPECT_TRUE(shows(1500, 466, font2871, C_Dark_Grey, "Return to quest bot when finished to complete quest."));
}

// Each term is read from its own field, and the two passes swap which of them is free. The wipe in
// between keeps the earlier text from standing under the new one.
TEST_F(QuestPanel, EachLimitHasItsOwnLine) {
  QUEST& q = give_quest(3, 0);
  q.detection_limit = -1;
  q.kill_limit = 3;
  frame();
  EXPECT_TRUE(shows(1500, 426, font2871, C_Green, "You can be detected."));
  EXPECT_TRUE(shows(1500, 436, font2871, C_Yellow, "Limit killing."));
  q.detection_limit = 0;
  q.kill_limit = -1;
  wipe_status_area();
  frame();
  EXPECT_TRUE(shows(1500, 426, font2871, C_Yellow, "Limit detection."));
  EXPECT_TRUE(shows(1500, 436, font2871, C_Green, "You can kill freely."));
}

// Variant 3 means the goal was already reached, and cancelling still adds a failure, 4 to 5. The
// quest ends through its kind and id; the reward and target objects stay allocated, so their
// pointers are saved beforehand and compared.
TEST_F(QuestPanel, CancellingCountsAsAFailedQuest) {
  QUEST& q = give_quest(1, 3);
  aim(q, "lost");
  ITEM* reward = q.reward;
  ITEM* target = q.target.item;
  hero->failed_quests = 4;
  frame({KEY_C});
  EXPECT_EQ(colour_of("QUEST CANCELLED"), C_Red);
  EXPECT_EQ(last_sample_call.sample, snd_fail);
  EXPECT_EQ(last_sample_call.volume, 150);
  EXPECT_EQ(last_sample_call.pan, 128);
  EXPECT_EQ(last_sample_call.frequency, 1000);
  EXPECT_EQ(hero->failed_quests, 5);
  EXPECT_EQ(q.kind, quest_none);
  EXPECT_EQ(q.id, -1);
  EXPECT_EQ(q.reward, reward) << "the reward and the target stay until the next quest";
  EXPECT_EQ(q.target.item, target);
  wipe_status_area();
  frame();
  EXPECT_TRUE(shows_centred(1700, 406, font2871, C_Grey, "You have no current quest."));
}

TEST_F(QuestPanel, CancellingIsSilentWithoutSoundEffects) {
  give_quest(3, 0);
  option_sndfx = false;
  frame({KEY_C});
  EXPECT_TRUE(posted("QUEST CANCELLED"));
  EXPECT_EQ(sample_calls, 0);
}

// The latch belongs to the key press and not to the quest, so a quest given while C is held
// survives until C has been up for a frame and is pressed again.
TEST_F(QuestPanel, CancelOncePerPress) {
  QUEST& q = give_quest(1, 0);
  frame({KEY_C});
  q.kind = quest_destroy;  // a new quest while C is still held
  q.id = 18;
  frame({KEY_C});
  EXPECT_EQ(q.kind, quest_destroy);
  EXPECT_EQ(q.id, 18);
  EXPECT_EQ(hero->failed_quests, 1);
  frame();
  EXPECT_FALSE(downkey[latch_cancel_quest]);
  frame({KEY_C});
  EXPECT_EQ(q.kind, quest_none);
  EXPECT_EQ(hero->failed_quests, 2);
}

// When the quest zone is the player's own zone, G uses the cell in q_target_x and q_target_y, here
// (61, 7), with a label and message of its own.
TEST_F(QuestPanel, TargetInTheQuestZoneShowsTheLatestTargetPosition) {
  QUEST& q = give_quest(1, 0);
  q.zone_x = q.zone_y = q.zone_z = 50000;  // where the player stands
  q_target_x = 61;
  q_target_y = 7;
  frame({KEY_G});
  EXPECT_EQ(locator_zone_x, 50000);
  EXPECT_EQ(locator_zone_y, 50000);
  EXPECT_EQ(locator_zone_z, 50000);
  EXPECT_EQ(locator_x, 61);
  EXPECT_EQ(locator_y, 7);
  EXPECT_EQ(locator_string, "Latest Target Position");
  EXPECT_EQ(colour_of("TARGET SHOWN IN LOCATOR"), 0xffff);
}

// The cell (61, 7) is set but must be ignored, since the quest zone is not the player's; the
// locator gets cell (40, 25) there instead. Variant 3 shows that G also works after the goal is
// reached.
TEST_F(QuestPanel, TargetElsewhereShowsTheQuestZone) {
  give_quest(1, 3);
  q_target_x = 61;
  q_target_y = 7;
  frame({KEY_G});
  EXPECT_EQ(locator_zone_x, 50010);
  EXPECT_EQ(locator_zone_y, 50020);
  EXPECT_EQ(locator_zone_z, 49999);
  EXPECT_EQ(locator_x, 40);
  EXPECT_EQ(locator_y, 25);
  EXPECT_EQ(locator_string, "Quest Zone");
  EXPECT_EQ(colour_of("QUEST SHOWN IN LOCATOR"), 0xffff);
}

// R reads the return zone and not the quest zone, and aims at cell (40, 25) in it.
TEST_F(QuestPanel, ReturnShowsTheQuestBotsZone) {
  give_quest(2, 1);
  frame({KEY_R});
  EXPECT_EQ(locator_zone_x, 50001);
  EXPECT_EQ(locator_zone_y, 50002);
  EXPECT_EQ(locator_zone_z, 50000);
  EXPECT_EQ(locator_x, 40);
  EXPECT_EQ(locator_y, 25);
  EXPECT_EQ(locator_string, "Quest Return Zone");
  EXPECT_EQ(colour_of("RETURN ZONE IN LOCATOR"), 0xffff);
}

// Both keys share latch_quest_locator, so going from G to R without a frame with neither key down
// does nothing. After the empty frame R works.
TEST_F(QuestPanel, GWinsOverRAndOneLatchServesBoth) {
  give_quest(1, 0);
  frame({KEY_G, KEY_R});
  EXPECT_EQ(locator_string, "Quest Zone");
  EXPECT_FALSE(posted("RETURN ZONE IN LOCATOR"));
  frame({KEY_R});  // G released, R still held: the latch holds
  EXPECT_EQ(locator_string, "Quest Zone");
  frame();
  EXPECT_FALSE(downkey[latch_quest_locator]);
  frame({KEY_R});
  EXPECT_EQ(locator_string, "Quest Return Zone");
}

}  // namespace
