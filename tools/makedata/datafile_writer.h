// Allegro 4 grabber datafiles: the in-memory forms of our fonts and bitmaps,
// the encoding of each object type into its datafile bytes, and writing a
// whole datafile, packed and scrambled, beside its target and renamed over it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio.h"

// One glyph of a mono font: w by h pixels, row-major, 1 where there is ink.
struct MonoGlyph {
  int w = 0;
  int h = 0;
  std::vector<uint8_t> ink;
  bool at(int x, int y) const { return ink[y * w + x] != 0; }
};

// Consecutive character codes first .. first + glyphs.size() - 1.
struct MonoRange {
  int first = 0;
  std::vector<MonoGlyph> glyphs;
  int last() const { return first + static_cast<int>(glyphs.size()) - 1; }
};

struct MonoFont {
  std::vector<MonoRange> ranges;
};

// A 16-bit bitmap in the datafile's own 5-6-5 layout (red in the top five
// bits), row-major; the loader converts it to the running program's shifts.
struct Bitmap16 {
  int w = 0;
  int h = 0;
  std::vector<uint16_t> pixels;
};

// 5-6-5 value of an 8-bit-per-channel colour; (255, 0, 255) gives 0xF81F, the
// library's mask colour.
uint16_t pack565(int r, int g, int b);

// One object of the datafile: its type id (DAT_FONT, DAT_MIDI...), the NAME
// property and the encoded contents.
struct DatafileObject {
  int type = 0;
  std::string name;
  std::vector<uint8_t> bytes;
};

// The contents of each object type, laid out as load_datafile reads them.
// Each throws std::runtime_error on a value the format cannot hold.
std::vector<uint8_t> encode_font(const MonoFont& font);
std::vector<uint8_t> encode_bitmap(const Bitmap16& bitmap);
std::vector<uint8_t> encode_sample(const SampleData& sample);
std::vector<uint8_t> encode_midi(const MidiData& midi);

// Writes the objects, in order, as a packed datafile scrambled with the
// password (null for none). The file is first written beside the target and
// renamed over it only once complete, so a failure never leaves a partial
// datafile behind. Throws std::runtime_error on failure.
void write_datafile(const std::string& path, const std::vector<DatafileObject>& objects,
                    const char* password);
