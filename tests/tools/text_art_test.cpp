// Reading our text art: glyph blocks, small-font strips, the colour bitmap,
// and the fonts the builder assembles from them. Mistakes in an asset must
// stop the build with the file and line, never yield a wrong glyph.
#include <stdexcept>
#include <string>

#include "fonts.h"
#include "text_art.h"
#include "support/headless.h"

namespace {

// The message of the runtime_error that f throws ("" when none).
template <typename F>
std::string error_of(F f) {
  // Catches runtime_error alone. An exception of another type escapes to the test framework and
  // fails the test.
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

const std::string BLOCK_128 =
    "glyph 128: a cross\n"
    "#......#\n.#....#.\n..#..#..\n...##...\n...##...\n..#..#..\n.#....#.\n#......#\n";

GlyphArt art(int code) {
  GlyphArt a;
  a.code = code;
  a.description = "test";
  a.glyph.w = a.glyph.h = 8;
  a.glyph.ink.assign(64, 1);
  return a;
}

}  // namespace

TEST(GlyphBlocks, ParseAWellFormedFile) {
  // The skipped comment and blank line come first; the description is what follows the colon and
  // space.
  std::vector<GlyphArt> blocks = parse_glyph_blocks("; comment\n\n" + BLOCK_128, "g.txt", 8);
  // Stops here on a wrong count, since the checks below index blocks[0].
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].code, 128);
  EXPECT_EQ(blocks[0].description, "a cross");
  EXPECT_TRUE(blocks[0].glyph.at(0, 0));
  EXPECT_FALSE(blocks[0].glyph.at(1, 0));
  EXPECT_TRUE(blocks[0].glyph.at(7, 7));
  EXPECT_TRUE(blocks[0].glyph.at(3, 3));
}

TEST(GlyphBlocks, MistakesNameTheFileAndLine) {
  struct Case {
    std::string text, message;
  };
  // An error points at the line that shows it. A block cut short is reported at its last line
  // present: header on 1, one row on 2, hence g.txt:2.
  const Case cases[] = {
      {BLOCK_128 + BLOCK_128, "g.txt:10: glyph 128 is drawn twice"},
      {"glyph 128:\n", "g.txt:1: glyph 128 says nothing"},
      {"glyph 300: big\n", "g.txt:1: expected"},
      {"glif 128: x\n", "g.txt:1: expected"},
      {"glyph 128: x\n########\n#######\n", "g.txt:3: glyph rows are 8"},
      {"glyph 128: x\n########\n######x#\n", "g.txt:3: unexpected character 'x'"},
      {"glyph 128: x\n########\n", "g.txt:2: glyph 128 ends early"},
  };
  for (const Case& c : cases) {
    std::string message = error_of([&] { parse_glyph_blocks(c.text, "g.txt", 8); });
    // rfind from position 0 can match only at the start, so this is a prefix test. An empty
    // message, meaning nothing was thrown, fails it too.
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << "got \"" << message << "\" for\n" << c.text;
  }
}

TEST(FontStrips, JoinIntoOneRangeWithABlankGapColumn) {
  const std::string text =
      "strip 65 2  AB\n"
      "#.# ##.\n### #.#\n#.# ##.\n... ...\n"
      "; between strips\n"
      "strip 67 1  C\n"
      ".##\n#..\n.##\n...\n";
  // Glyphs are drawn 3 wide, stored 4 wide and 4 rows high; the codes of the second strip carry on
  // from the first, 65 and 66, then 67.
  MonoRange r = parse_font_strips(text, "s.txt", 3, 4, 4);
  EXPECT_EQ(r.first, 65);
  EXPECT_EQ(r.last(), 67);
  ASSERT_EQ(r.glyphs.size(), 3u);
  for (const MonoGlyph& g : r.glyphs) {
    EXPECT_EQ(g.w, 4);
    EXPECT_EQ(g.h, 4);
    // Column 3 is not in the art; the parser adds it blank to keep letters apart.
    for (int y = 0; y < 4; ++y) EXPECT_FALSE(g.at(3, y));
  }
  EXPECT_TRUE(r.glyphs[0].at(0, 0));
  EXPECT_FALSE(r.glyphs[0].at(1, 0));
  EXPECT_TRUE(r.glyphs[1].at(2, 1));
  EXPECT_TRUE(r.glyphs[2].at(1, 0));
  EXPECT_FALSE(r.glyphs[2].at(0, 0));
}

TEST(FontStrips, MistakesNameTheFileAndLine) {
  struct Case {
    std::string text, message;
  };
  // With two rows per strip here, a strip of two glyphs needs rows of 2 * 3 + 1 = 7 characters.
  // "#.#.#.#" has that length but holds a dot where the separating space belongs.
  const Case cases[] = {
      {"strip 65 1\n#.#\n", "s.txt:2: strip ends early"},
      {"strip 65 1\n#.#\n#.#\nstrip 67 1\n#.#\n#.#\n", "s.txt:4: strip starts at 67, expected 66"},
      {"strip 65 2\n#.#.#.#\n#.# #.#\n", "s.txt:2: glyphs of a strip are separated"},
      {"strip 65 2\n#.# #.\n", "s.txt:2: strip rows are 7"},
      {"strip A 2\n", "s.txt:1: expected"},
  };
  for (const Case& c : cases) {
    std::string message = error_of([&] { parse_font_strips(c.text, "s.txt", 3, 4, 2); });
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << "got \"" << message << "\" for\n" << c.text;
  }
}

TEST(ColourArt, LettersBecomeFiveSixFivePixels) {
  Bitmap16 b = parse_colour_art(
      "colour . mask\ncolour W 255 255 255\ncolour r 255 0 0\nbitmap 3 2\nW.r\n..W\n", "c.txt");
  ASSERT_EQ(b.w, 3);
  ASSERT_EQ(b.h, 2);
  // Row by row from the top: W . r, then . . W. The mask letter becomes 0xF81F, and pure red is 31
  // << 11 = 0xF800.
  const std::vector<uint16_t> want = {0xFFFF, 0xF81F, 0xF800, 0xF81F, 0xF81F, 0xFFFF};
  EXPECT_EQ(b.pixels, want);
}

TEST(ColourArt, MistakesNameTheFileAndLine) {
  struct Case {
    std::string text, message;
  };
  // A missing bitmap belongs to no single line, so that message carries the file name alone.
  const Case cases[] = {
      {"colour . mask\nbitmap 2 1\n.x\n", "c.txt:3: colour 'x' is not defined"},
      {"colour W 256 0 0\n", "c.txt:1: expected"},
      {"colour W 1 2 3\ncolour W 1 2 3\n", "c.txt:2: colour W is defined twice"},
      {"colour . mask\nbitmap 2 2\n..\n", "c.txt:3: bitmap ends early"},
      {"colour . mask\n", "c.txt: no bitmap"},
  };
  for (const Case& c : cases) {
    std::string message = error_of([&] { parse_colour_art(c.text, "c.txt"); });
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << "got \"" << message << "\" for\n" << c.text;
  }
}

TEST(GameFont, AsciiComesBuiltInAndArtFollowsWithoutGaps) {
  // The art is given out of order on purpose: the range must still run from 32 to 129, with each
  // glyph at index code - 32.
  MonoFont f = make_game_font({art(129), art(128)});
  ASSERT_EQ(f.ranges.size(), 1u);
  EXPECT_EQ(f.ranges[0].first, 32);
  EXPECT_EQ(f.ranges[0].last(), 129);
  const MonoGlyph& a = f.ranges[0].glyphs['A' - 32];
  // Shows that 'A' is not blank, which the comparison with builtin_glyph below could not tell if
  // both were empty.
  int ink = 0;
  for (uint8_t v : a.ink) ink += v;
  EXPECT_GT(ink, 0);
  EXPECT_EQ(f.ranges[0].glyphs['A' - 32].ink, builtin_glyph('A').ink);
  EXPECT_EQ(f.ranges[0].glyphs[128 - 32].ink, art(128).glyph.ink);

  EXPECT_NE(error_of([] { make_game_font({art(128), art(130)}); }).find("no glyph art for code 129"),
            std::string::npos);
  // Code 65 is already covered by the built-in ASCII glyphs, so art for it is refused, as is an
  // empty list.
  EXPECT_NE(error_of([] { make_game_font({art(65)}); }), "");
  EXPECT_NE(error_of([] { make_game_font({}); }), "");
}

TEST(SmallFont, MustCoverPrintableAsciiExactly) {
  MonoRange r;
  r.first = 33;
  // 94 glyphs from 33 end at 126, so only the space is missing. Starting at 32 with one glyph more
  // gives 95, covering 32 to 126.
  r.glyphs.assign(94, MonoGlyph{4, 8, std::vector<uint8_t>(32, 0)});
  EXPECT_NE(error_of([&] { make_small_font(r); }), "");
  r.first = 32;
  r.glyphs.push_back(r.glyphs[0]);
  EXPECT_EQ(error_of([&] { make_small_font(r); }), "");
}
