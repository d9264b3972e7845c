// The built 2871.dat: its objects at the indices the game loads them by, the
// glyphs the game draws, the small font's metrics, the cursor, the password.
#include <allegro.h>
#include <set>
#include <string>
#include <vector>

#include "media/resources.h"
#include "media/settings.h"
#include "support/headless.h"

namespace {

// Returns null when the load fails; otherwise the caller has to unload the result. The password is
// global in Allegro, so it is cleared again even after a failed load.
DATAFILE* load_with(const char* password, const char* path = GAME_DATAFILE_PATH) {
  packfile_password(password);
  DATAFILE* d = load_datafile(path);
  packfile_password(nullptr);
  return d;
}

// The pixels one character leaves on a black 16 by 10 bitmap: 1 where drawn.
std::vector<int> render(FONT* f, int code, int* width = nullptr) {
  BITMAP* b = create_bitmap_ex(16, 16, 10);
  clear_to_color(b, 0);
  // The code is passed as a single byte. A lone byte from 128 up is not a character in UTF-8, so
  // the art glyphs need Allegro to be in a one-byte text format.
  char text[2] = {static_cast<char>(code), 0};
  // Background -1 draws the letter's own pixels and leaves the rest black, so the cell's
  // background is not taken for ink.
  textout_ex(b, f, text, 0, 0, 0xffff, -1);
  // Filled row by row, so pixel (x, y) is at y * 16 + x.
  std::vector<int> ink;
  for (int y = 0; y < b->h; ++y)
    for (int x = 0; x < b->w; ++x) ink.push_back(getpixel(b, x, y) != 0);
  // This is the distance to the next character, which may be wider than the ink.
  if (width) *width = text_length(f, text);
  destroy_bitmap(b);
  return ink;
}

// The entries are 0 or 1, so their sum is the number of drawn pixels.
int ink_count(const std::vector<int>& ink) {
  int n = 0;
  for (int v : ink) n += v;
  return n;
}

// The code is what gets drawn; the description appears only in failure messages.
struct GlyphUse {
  int code;
  const char* what;
};

// Every code 128 and up that the game draws, and the ASCII signs of its map.
const GlyphUse GAME_GLYPHS[] = {
    {128, "human"},          {129, "human"},         {151, "human, merchant, quest bot"},
    {152, "human"},          {139, "alien"},         {140, "alien"},
    {153, "alien"},          {154, "alien"},         {156, "alien leader"},
    {130, "open ground"},    {131, "liquid"},        {132, "rock"},
    {133, "solid block"},    {134, "door"},          {135, "terminal"},
    {136, "workbench"},      {137, "waypoint"},      {138, "item on the ground"},
    {141, "gravel"},         {155, "tree"},          {143, "arrow N"},
    {144, "arrow S"},        {145, "arrow W"},       {146, "arrow E"},
    {147, "arrow NE"},       {148, "arrow SW"},      {149, "arrow NW"},
    {150, "arrow SE"},       {'&', "statue"},        {'*', "quest structure"},
    {'.', "distant star"},   {'@', "laser trap"},    {'W', "shop sign letter"},
};

// Loads the datafile once for all its tests. If that fails, SetUp stops each test before an
// accessor can index a null pointer.
class BuiltDatafile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { d = load_with(DATAFILE_PASSWORD); }
  static void TearDownTestSuite() {
    if (d) unload_datafile(d);
    d = nullptr;
  }
  void SetUp() override { ASSERT_NE(d, nullptr) << "cannot load " << GAME_DATAFILE_PATH; }
  // The cast trusts the index alone; the test of the object order checks that a font really is
  // there.
  static FONT* game_font() { return static_cast<FONT*>(d[DAT_FONT2871].dat); }
  static FONT* small_font() { return static_cast<FONT*>(d[DAT_SMALLFONT].dat); }
  static DATAFILE* d;
};
DATAFILE* BuiltDatafile::d = nullptr;

}  // namespace

TEST_F(BuiltDatafile, HoldsTheTwentyFourObjectsInIndexOrder) {
  struct Expected {
    int index, type;
    const char* name;
  };
  // The indices are plain numbers instead of the DAT_ constants, so the table checks the order in
  // the file independently of them.
  const Expected expected[] = {
      {0, DAT_FONT, "font2871"},          {1, DAT_MIDI, "music_fight0"},
      {2, DAT_MIDI, "music_fight1"},      {3, DAT_MIDI, "music_friendly_town0"},
      {4, DAT_MIDI, "music_friendly_town1"}, {5, DAT_MIDI, "music_neutral0"},
      {6, DAT_MIDI, "music_neutral1"},    {7, DAT_MIDI, "music_neutral2"},
      {8, DAT_MIDI, "music_unfriendly0"}, {9, DAT_MIDI, "music_unfriendly1"},
      {10, DAT_BITMAP, "mouse_cursor"},   {11, DAT_FONT, "smallfont"},
      {12, DAT_SAMPLE, "snd_attack0"},    {13, DAT_SAMPLE, "snd_attack1"},
      {14, DAT_SAMPLE, "snd_attack2"},    {15, DAT_SAMPLE, "snd_click"},
      {16, DAT_SAMPLE, "snd_death0"},     {17, DAT_SAMPLE, "snd_death1"},
      {18, DAT_SAMPLE, "snd_etu"},        {19, DAT_SAMPLE, "snd_fail"},
      {20, DAT_SAMPLE, "snd_hide"},       {21, DAT_SAMPLE, "snd_pickup"},
      {22, DAT_SAMPLE, "snd_step"},       {23, DAT_SAMPLE, "snd_succeed"},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(d[e.index].type, e.type);
    EXPECT_NE(d[e.index].dat, nullptr);
    // The name is a property stored with the object, so the datafile has to be built with its
    // names kept.
    EXPECT_STREQ(get_datafile_property(&d[e.index], DAT_NAME), e.name);
  }
  // Allegro closes an object array with a DAT_END entry. Finding it at this index means that no
  // further object follows the listed ones.
  EXPECT_EQ(d[DAT_OBJECT_COUNT].type, DAT_END);
}

TEST_F(BuiltDatafile, TunesAndSamplesAreUsable) {
  // Counts on the tunes filling the indices between the first fight tune and the cursor, 1 to 9 in
  // the table above.
  for (int i = DAT_MUSIC_FIGHT; i < DAT_MOUSE_CURSOR; ++i) {
    MIDI* m = static_cast<MIDI*>(d[i].dat);
    EXPECT_GT(m->divisions, 0) << "tune " << i;
    // Unused tracks have length 0, so a single track with data is enough.
    int bytes = 0;
    for (const auto& t : m->track) bytes += t.len;
    EXPECT_GT(bytes, 0) << "tune " << i;
  }
  for (int i = DAT_SND_ATTACK; i < DAT_OBJECT_COUNT; ++i) {
    SAMPLE* s = static_cast<SAMPLE*>(d[i].dat);
    EXPECT_EQ(s->bits, 16) << "sample " << i;
    EXPECT_GT(s->freq, 0) << "sample " << i;
    EXPECT_GT(s->len, 0u) << "sample " << i;
  }
}

TEST_F(BuiltDatafile, EveryGlyphTheGameDrawsHasInk) {
  for (const GlyphUse& g : GAME_GLYPHS) {
    EXPECT_GT(ink_count(render(game_font(), g.code)), 0) << g.code << " (" << g.what << ")";
  }
}

TEST_F(BuiltDatafile, SolidBlockFillsItsWholeCell) {
  std::vector<int> ink = render(game_font(), 133);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Checks both ways: ink on all 64 pixels of the cell, and none on the rest of the bitmap.
      EXPECT_EQ(ink[y * 16 + x], x < 8 && y < 8) << "pixel " << x << "," << y;
    }
  }
}

TEST_F(BuiltDatafile, GameFontIsFixedEightByEightAndOpaqueCellsCoverThem) {
  // Drawn on opaque black over a grey field, every glyph must paint its whole
  // 8 by 8 cell and nothing beyond: the play field relies on it to erase.
  FONT* f = game_font();
  EXPECT_EQ(text_height(f), 8);
  BITMAP* b = create_bitmap_ex(16, 10, 10);
  // Differs from both the white ink and the black background, so a pixel painted in either colour
  // counts as changed.
  const int grey = 0x8410;
  for (int code = 32; code <= 156; ++code) {
    char text[2] = {static_cast<char>(code), 0};
    EXPECT_EQ(text_length(f, text), 8) << "code " << code;
    clear_to_color(b, grey);
    textout_ex(b, f, text, 0, 0, 0xffff, 0);
    int painted = 0, outside = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        bool changed = getpixel(b, x, y) != grey;
        if (x < 8 && y < 8) painted += changed;
        else outside += changed;
      }
    // Ink and background together must make 8 * 8 = 64; fewer would leave old pixels showing on
    // the play field. The two extra columns and rows that are scanned catch a glyph drawn too
    // large.
    EXPECT_EQ(painted, 64) << "code " << code;
    EXPECT_EQ(outside, 0) << "code " << code;
  }
  destroy_bitmap(b);
}

TEST_F(BuiltDatafile, GameArtGlyphsAreAllDifferent) {
  // Holds the ink patterns met so far. Inserting one that is already there reports false, which is
  // how a repeat is found.
  std::set<std::vector<int>> seen;
  for (int code = 128; code <= 156; ++code) {
    EXPECT_TRUE(seen.insert(render(game_font(), code)).second) << "code " << code << " repeats";
  }
}

TEST_F(BuiltDatafile, SmallFontAdvancesFourAndFitsTheStatusBar) {
  FONT* f = small_font();
  EXPECT_LE(text_height(f), 8);
  std::set<std::vector<int>> seen;
  for (int code = 32; code <= 126; ++code) {
    int width = 0;
    std::vector<int> ink = render(f, code, &width);
    EXPECT_EQ(width, 4) << "code " << code;
    // A space has no ink and would fail the next check, so only its width is tested.
    if (code == ' ') continue;
    EXPECT_GT(ink_count(ink), 0) << "code " << code;
    EXPECT_TRUE(seen.insert(ink).second) << "'" << static_cast<char>(code) << "' looks like another";
  }

  // The label next to the slow-motion state, which is printed from x 838.
  const char* label = "(F1)HELP (Z)SLOW-MO:";
  // The label has 20 characters of 4 pixels, so it ends at 755 + 80 = 835.
  EXPECT_LT(755 + text_length(f, label), 838);
  // Wider than the limit of 838, so that a label running too far shows up instead of being
  // clipped.
  BITMAP* b = create_bitmap_ex(16, 900, 8);
  clear_to_color(b, 0);
  textout_ex(b, f, label, 755, 0, 0xffff, -1);
  // Stays -1 when nothing is drawn, so the first check below fails for a blank label too.
  int rightmost = -1;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 900; ++x)
      if (getpixel(b, x, y) != 0 && x > rightmost) rightmost = x;
  EXPECT_GT(rightmost, 755);
  EXPECT_LT(rightmost, 838);
  destroy_bitmap(b);
}

TEST_F(BuiltDatafile, CursorIsTenByTenWithTransparentPixels) {
  BITMAP* c = static_cast<BITMAP*>(d[DAT_MOUSE_CURSOR].dat);
  ASSERT_EQ(c->w, 10);
  ASSERT_EQ(c->h, 10);
  EXPECT_EQ(bitmap_color_depth(c), 16);
  // Counts the transparent pixels. The bounds below ask for at least one of them and at least one
  // drawn pixel among the 100.
  int mask = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) mask += getpixel(c, x, y) == bitmap_mask_color(c);
  EXPECT_GT(mask, 0);
  EXPECT_LT(mask, 100);
  EXPECT_NE(getpixel(c, 0, 0), bitmap_mask_color(c)) << "the hot spot is drawn";
  EXPECT_EQ(bitmap_mask_color(c), 0xF81F);  // (255, 0, 255) with the X11 shifts
}

// Kept apart from BuiltDatafile, whose SetUp demands a loaded datafile, because these loads are
// meant to fail.
class DatafileFailures : public HeadlessTest {};

TEST_F(DatafileFailures, WrongOrMissingPasswordYieldsNoDatafile) {
  EXPECT_EQ(load_with("not the password"), nullptr);
  EXPECT_EQ(load_with(nullptr), nullptr);
}

TEST_F(DatafileFailures, MissingFileYieldsNoDatafile) {
  EXPECT_EQ(load_with(DATAFILE_PASSWORD, "no-such.dat"), nullptr);
}

// The shared harness itself: the library runs headless, the datafile built
// beside the tests is loaded and its font draws onto memory bitmaps.
TEST(HeadlessHarness, DrawsAGlyphThroughTheLoadedFont) {
  // Checked first, since the font used below comes from the datafile.
  ASSERT_TRUE(datafile_loaded());
  ASSERT_NE(font2871, nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->w, 640);
  EXPECT_EQ(screen->h, 480);
  BITMAP* b = create_bitmap(8, 8);
  ASSERT_NE(b, nullptr);
  clear_to_color(b, 0);
  textprintf_ex(b, font2871, 0, 0, C_Green, 0, "%c", 128);
  int green = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) green += getpixel(b, x, y) == C_Green;
  // Some but not all of the 64 pixels must be green: 0 would mean that nothing was drawn, and 64 a
  // filled block instead of a figure.
  EXPECT_GT(green, 0);
  EXPECT_LT(green, 64);
  destroy_bitmap(b);
}
