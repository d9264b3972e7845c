// Our datafile writer against the library's own loader: byte order of pixels
// and samples, font ranges with inclusive end codes and multi-byte glyph
// rows, MIDI tracks, names, and what a failed write leaves behind.
#include <allegro.h>
#include <cstdio>
#include <stdexcept>
#include <sys/stat.h>

#include "datafile_writer.h"
#include "support/headless.h"

namespace {

const char* const PASSWORD = "Test-Pass:42";

DATAFILE* load(const char* path) {
  packfile_password(PASSWORD);
  DATAFILE* d = load_datafile(path);
  packfile_password(nullptr);
  return d;
}

DatafileObject obj(int type, const char* name, std::vector<uint8_t> bytes) {
  DatafileObject o;
  o.type = type;
  o.name = name;
  o.bytes = std::move(bytes);
  return o;
}

// A glyph w pixels wide whose ink is the pattern (x * 3 + y + seed) % 4 == 0,
// different for every seed and crossing byte boundaries when w > 8.
MonoGlyph pattern_glyph(int w, int h, int seed) {
  MonoGlyph g;
  g.w = w;
  g.h = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) g.ink.push_back((x * 3 + y + seed) % 4 == 0);
  return g;
}

// Draws one character and compares its pixels with the glyph it came from.
::testing::AssertionResult draws_as(FONT* f, int code, const MonoGlyph& g) {
  BITMAP* b = create_bitmap_ex(16, g.w + 2, g.h + 2);
  clear_to_color(b, 0);
  char text[2] = {static_cast<char>(code), 0};
  textout_ex(b, f, text, 0, 0, 0xffff, -1);
  for (int y = 0; y < g.h + 2; ++y) {
    for (int x = 0; x < g.w + 2; ++x) {
      bool want = x < g.w && y < g.h && g.at(x, y);
      if ((getpixel(b, x, y) != 0) != want) {
        destroy_bitmap(b);
        return ::testing::AssertionFailure() << "code " << code << " pixel " << x << "," << y;
      }
    }
  }
  destroy_bitmap(b);
  return ::testing::AssertionSuccess();
}

class DatafileWriter : public HeadlessTest {};

}  // namespace

TEST(Pack565, DropsTheLowBitsOfEachChannel) {
  EXPECT_EQ(pack565(255, 0, 255), 0xF81F);
  EXPECT_EQ(pack565(255, 255, 255), 0xFFFF);
  EXPECT_EQ(pack565(0, 0, 0), 0x0000);
  EXPECT_EQ(pack565(8, 4, 8), 0x0821);
  EXPECT_EQ(pack565(7, 3, 7), 0x0000);
}

TEST_F(DatafileWriter, BitmapPixelsSurviveWithTheirByteOrder) {
  // Values whose two bytes differ, so a swapped byte order shows.
  Bitmap16 bm;
  bm.w = 3;
  bm.h = 2;
  bm.pixels = {0xF81F, 0x1234, 0xF800, 0x07E0, 0x001F, 0xABCD};
  write_datafile("t.dat", {obj(DAT_BITMAP, "bm", encode_bitmap(bm))}, PASSWORD);
  DATAFILE* d = load("t.dat");
  ASSERT_NE(d, nullptr);
  BITMAP* b = static_cast<BITMAP*>(d[0].dat);
  ASSERT_EQ(b->w, 3);
  ASSERT_EQ(b->h, 2);
  EXPECT_EQ(bitmap_color_depth(b), 16);
  // The harness runs with the X11 shifts, whose layout is the file's own.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(getpixel(b, i % 3, i / 3), bm.pixels[i]) << "pixel " << i;
  EXPECT_EQ(getpixel(b, 0, 0), bitmap_mask_color(b));
  EXPECT_EQ(getpixel(b, 2, 0), makecol16(255, 0, 0));
  unload_datafile(d);
}

TEST_F(DatafileWriter, FontRangesEndInclusiveAndGlyphRowsPackMsbFirst) {
  MonoFont font;
  MonoRange letters;
  letters.first = 'A';
  for (int i = 0; i < 3; ++i) letters.glyphs.push_back(pattern_glyph(10, 7, i));  // A..C
  MonoRange high;
  high.first = 200;
  // A range of one code; the same height, since the library places a
  // shorter glyph lower in its line.
  high.glyphs.push_back(pattern_glyph(5, 7, 3));
  font.ranges = {letters, high};
  write_datafile("t.dat", {obj(DAT_FONT, "f", encode_font(font))}, PASSWORD);
  DATAFILE* d = load("t.dat");
  ASSERT_NE(d, nullptr);
  FONT* f = static_cast<FONT*>(d[0].dat);
  EXPECT_TRUE(is_mono_font(f));
  ASSERT_EQ(get_font_ranges(f), 2);
  EXPECT_EQ(get_font_range_begin(f, 0), 'A');
  EXPECT_EQ(get_font_range_end(f, 0), 'C');
  EXPECT_EQ(get_font_range_begin(f, 1), 200);
  EXPECT_EQ(get_font_range_end(f, 1), 200);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(draws_as(f, 'A' + i, letters.glyphs[i]));
  EXPECT_TRUE(draws_as(f, 200, high.glyphs[0]));
  EXPECT_EQ(text_length(f, "ABC"), 30);
  unload_datafile(d);
}

TEST_F(DatafileWriter, SampleDataIsUnsignedLittleEndian) {
  SampleData s;
  s.bits = 16;
  s.stereo = 0;
  s.freq = 44100;
  s.frames = {0x0000, 0x8000, 0xFFFF, 0x1234, 0x00FF};
  write_datafile("t.dat", {obj(DAT_SAMPLE, "s", encode_sample(s))}, PASSWORD);
  DATAFILE* d = load("t.dat");
  ASSERT_NE(d, nullptr);
  SAMPLE* smp = static_cast<SAMPLE*>(d[0].dat);
  EXPECT_EQ(smp->bits, 16);
  EXPECT_EQ(smp->stereo, 0);
  EXPECT_EQ(smp->freq, 44100);
  ASSERT_EQ(smp->len, 5u);
  const uint16_t* data = static_cast<const uint16_t*>(smp->data);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(data[i], s.frames[i]) << "frame " << i;
  unload_datafile(d);
}

TEST_F(DatafileWriter, MidiKeepsDivisionsAndEveryTrack) {
  MidiData m;
  m.divisions = 480;
  m.track[0] = {0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
  m.track[31] = {0x00, 0xFF, 0x2F, 0x00};
  write_datafile("t.dat", {obj(DAT_MIDI, "m", encode_midi(m))}, PASSWORD);
  DATAFILE* d = load("t.dat");
  ASSERT_NE(d, nullptr);
  MIDI* midi = static_cast<MIDI*>(d[0].dat);
  EXPECT_EQ(midi->divisions, 480);
  for (int t = 0; t < MIDI_TRACKS; ++t) {
    ASSERT_EQ(midi->track[t].len, static_cast<int>(m.track[t].size())) << "track " << t;
    for (size_t i = 0; i < m.track[t].size(); ++i) EXPECT_EQ(midi->track[t].data[i], m.track[t][i]);
  }
  unload_datafile(d);
}

TEST_F(DatafileWriter, ObjectsKeepTheirOrderAndNames) {
  SampleData s{16, 0, 8000, {0x8000}};
  MidiData m{96, {}};
  write_datafile("t.dat",
                 {obj(DAT_SAMPLE, "first", encode_sample(s)), obj(DAT_MIDI, "second", encode_midi(m)),
                  obj(DAT_SAMPLE, "", encode_sample(s))},
                 PASSWORD);
  DATAFILE* d = load("t.dat");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d[0].type, DAT_SAMPLE);
  EXPECT_EQ(d[1].type, DAT_MIDI);
  EXPECT_EQ(d[2].type, DAT_SAMPLE);
  EXPECT_EQ(d[3].type, DAT_END);
  EXPECT_STREQ(get_datafile_property(&d[0], DAT_NAME), "first");
  EXPECT_STREQ(get_datafile_property(&d[1], DAT_NAME), "second");
  EXPECT_STREQ(get_datafile_property(&d[2], DAT_NAME), "");
  unload_datafile(d);
}

TEST(DatafileEncoders, RefuseWhatTheFormatCannotHold) {
  Bitmap16 short_bitmap{2, 2, {0, 0, 0}};
  EXPECT_THROW(encode_bitmap(short_bitmap), std::runtime_error);
  MonoGlyph bad_glyph{8, 8, std::vector<uint8_t>(63, 0)};
  MonoFont bad_font{{MonoRange{32, {bad_glyph}}}};
  EXPECT_THROW(encode_font(bad_font), std::runtime_error);
  EXPECT_THROW(encode_font(MonoFont{}), std::runtime_error);
  EXPECT_THROW(encode_sample(SampleData{8, 0, 22050, {0x8000}}), std::runtime_error);
  EXPECT_THROW(encode_sample(SampleData{16, 0, 70000, {0x8000}}), std::runtime_error);
  EXPECT_THROW(encode_sample(SampleData{16, 1, 22050, {0x8000}}), std::runtime_error);  // half a frame
  EXPECT_THROW(encode_midi(MidiData{0, {}}), std::runtime_error);
}

TEST_F(DatafileWriter, FailedWriteLeavesTheOldFileAndNoTemporary) {
  SampleData s{16, 0, 8000, {0x8000}};
  std::vector<DatafileObject> objects = {obj(DAT_SAMPLE, "s", encode_sample(s))};
  write_datafile("t.dat", objects, PASSWORD);
  const std::string before = read_file("t.dat");

  // The temporary cannot be created: the old datafile stays as it was.
  ASSERT_EQ(mkdir("t.dat.tmp", 0755), 0);
  EXPECT_THROW(write_datafile("t.dat", objects, PASSWORD), std::runtime_error);
  EXPECT_EQ(read_file("t.dat"), before);
  ASSERT_EQ(rmdir("t.dat.tmp"), 0);

  // The rename fails (the target is a directory): the temporary is removed.
  ASSERT_EQ(mkdir("dir.dat", 0755), 0);
  EXPECT_THROW(write_datafile("dir.dat", objects, PASSWORD), std::runtime_error);
  EXPECT_FALSE(file_exists("dir.dat.tmp"));

  // No such directory.
  EXPECT_THROW(write_datafile("missing/t.dat", objects, PASSWORD), std::runtime_error);
}
