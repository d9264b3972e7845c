/*
 * Turns fonts, bitmaps, samples and tunes into datafile bytes and writes the finished objects to
 * disk. Each encoder first checks that its values fit the format, then writes its fields to a
 * packfile held in memory and returns the collected bytes. write_datafile needs those bytes
 * complete, because the size of an object is written ahead of its contents.
 */
#include "datafile_writer.h"

#include <allegro.h>
#include <cstdio>
#include <stdexcept>

namespace {

// A write-only packfile that appends to a byte vector, so every object is
// laid out with the library's own pack_mputw / pack_iputw / pack_mputl before
// it goes into the datafile with its size in front.
int mem_fclose(void*) { return 0; }
// The reading callbacks report end of file or nothing read, since these packfiles are only written
// to.
int mem_getc(void*) { return EOF; }
int mem_ungetc(int, void*) { return EOF; }
long mem_fread(void*, long, void*) { return 0; }
// Returning the byte reports success to the library; EOF would mean a failed write.
int mem_putc(int c, void* userdata) {
  static_cast<std::vector<uint8_t>*>(userdata)->push_back(static_cast<uint8_t>(c));
  return c;
}
long mem_fwrite(const void* p, long n, void* userdata) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  static_cast<std::vector<uint8_t>*>(userdata)->insert(
      static_cast<std::vector<uint8_t>*>(userdata)->end(), b, b + n);
  return n;
}
int mem_fseek(void*, int) { return -1; }
int mem_feof(void*) { return 0; }
int mem_ferror(void*) { return 0; }

// The entries are matched by position, so their order must follow the library's vtable struct.
PACKFILE_VTABLE memory_vtable = {mem_fclose, mem_getc, mem_ungetc, mem_fread, mem_putc,
                                 mem_fwrite, mem_fseek, mem_feof, mem_ferror};

class MemoryPackfile {
 public:
  // The library keeps the address of bytes and hands it back to the callbacks as userdata, so this
  // object must stay where it is while the packfile is open.
  MemoryPackfile() : pf(pack_fopen_vtable(&memory_vtable, &bytes)) {
    if (!pf) throw std::runtime_error("cannot open an in-memory packfile");
  }
  ~MemoryPackfile() {
    if (pf) pack_fclose(pf);
  }
  // A copy would share the packfile, close it a second time and still append to the first object's
  // vector.
  MemoryPackfile(const MemoryPackfile&) = delete;
  MemoryPackfile& operator=(const MemoryPackfile&) = delete;

  // Closes the packfile before taking the bytes, and clears pf so that the destructor does not
  // close it again. Nothing may be written through pf afterwards.
  std::vector<uint8_t> finish() {
    pack_fclose(pf);
    pf = nullptr;
    return bytes;
  }

  std::vector<uint8_t> bytes;
  PACKFILE* pf;
};

void require(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what);
}

bool fits16(long v) { return v >= 0 && v <= 0xFFFF; }

}  // namespace

// Drops the low bits of each channel, so channels must be 0 to 255 or they spill into a
// neighbouring field. For example (255, 128, 0) gives 31 << 11 plus 32 << 5, which is 0xFC00.
uint16_t pack565(int r, int g, int b) {
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

std::vector<uint8_t> encode_font(const MonoFont& font) {
  // The count is stored in 16 bits, and this limit keeps it positive when read as a signed value.
  require(!font.ranges.empty() && font.ranges.size() <= 0x7FFF, "a font needs 1 or more ranges");
  MemoryPackfile out;
  pack_mputw(0, out.pf);  // the range format of Allegro 3.9 and later
  pack_mputw(static_cast<int>(font.ranges.size()), out.pf);
  for (const MonoRange& range : font.ranges) {
    require(!range.glyphs.empty() && range.first >= 0, "a font range needs glyphs and a code >= 0");
    pack_putc(1, out.pf);  // mono: one bit per pixel
    pack_mputl(range.first, out.pf);
    pack_mputl(range.last(), out.pf);  // the end code is inclusive
    for (const MonoGlyph& g : range.glyphs) {
      // The pixel count must match exactly because at() indexes ink without a check of its own: a
      // 4 by 8 glyph needs 32 entries.
      require(g.w > 0 && g.h > 0 && fits16(g.w) && fits16(g.h) &&
                  g.ink.size() == static_cast<size_t>(g.w) * g.h,
              "a glyph's size does not match its pixels");
      pack_mputw(g.w, out.pf);
      pack_mputw(g.h, out.pf);
      // Rows of (w + 7) / 8 bytes, the leftmost pixel in the top bit.
      for (int y = 0; y < g.h; ++y) {
        for (int x0 = 0; x0 < g.w; x0 += 8) {
          int byte = 0;
          for (int bit = 0; bit < 8; ++bit) {
            // The width test comes first, so at() is not asked for pixels beyond the row and the
            // padding bits stay 0. A row of width 4 with ink 1, 0, 1, 1 becomes 0x80 | 0x20 | 0x10
            // = 0xB0.
            if (x0 + bit < g.w && g.at(x0 + bit, y)) byte |= 0x80 >> bit;
          }
          pack_putc(byte, out.pf);
        }
      }
    }
  }
  return out.finish();
}

std::vector<uint8_t> encode_bitmap(const Bitmap16& bitmap) {
  require(bitmap.w > 0 && bitmap.h > 0 && fits16(bitmap.w) && fits16(bitmap.h) &&
              bitmap.pixels.size() == static_cast<size_t>(bitmap.w) * bitmap.h,
          "a bitmap's size does not match its pixels");
  MemoryPackfile out;
  pack_mputw(16, out.pf);
  pack_mputw(bitmap.w, out.pf);
  pack_mputw(bitmap.h, out.pf);
  // The header is big-endian, the pixels little-endian.
  for (uint16_t p : bitmap.pixels) pack_iputw(p, out.pf);
  return out.finish();
}

std::vector<uint8_t> encode_sample(const SampleData& sample) {
  require(sample.bits == 16, "samples are written with 16 bits");
  require(sample.stereo == 0 || sample.stereo == 1, "a sample is mono or stereo");
  require(sample.freq > 0 && fits16(sample.freq), "a sample's frequency must fit 16 bits");
  const size_t channels = sample.stereo ? 2 : 1;
  // Stereo frames hold two values each, so an odd number of values is refused.
  require(!sample.frames.empty() && sample.frames.size() % channels == 0,
          "a sample needs whole frames");
  MemoryPackfile out;
  // Stereo is told by negative bits; 16-bit data is unsigned, little-endian.
  pack_mputw(sample.stereo ? -sample.bits : sample.bits, out.pf);
  pack_mputw(sample.freq, out.pf);
  // The length counts frames, not values: 64 stereo values are written as 32.
  pack_mputl(static_cast<int32_t>(sample.frames.size() / channels), out.pf);
  for (uint16_t v : sample.frames) pack_iputw(v, out.pf);
  return out.finish();
}

std::vector<uint8_t> encode_midi(const MidiData& midi) {
  require(midi.divisions > 0 && midi.divisions <= 0x7FFF, "MIDI divisions out of range");
  MemoryPackfile out;
  pack_mputw(midi.divisions, out.pf);
  for (const std::vector<uint8_t>& track : midi.track) {
    // Unused tracks are written too, as a length of 0, so that the contents hold one entry for
    // each element of the track array.
    pack_mputl(static_cast<int32_t>(track.size()), out.pf);
    if (!track.empty()) pack_fwrite(track.data(), static_cast<long>(track.size()), out.pf);
  }
  return out.finish();
}

void write_datafile(const std::string& path, const std::vector<DatafileObject>& objects,
                    const char* password) {
  const std::string temp = path + ".tmp";
  // The password is global library state that applies to files opened after the call, so it is set
  // before the open and cleared straight after it.
  packfile_password(password);
  PACKFILE* f = pack_fopen(temp.c_str(), F_WRITE_PACKED);
  packfile_password(nullptr);
  if (!f) throw std::runtime_error("cannot create " + temp);

  pack_mputl(DAT_MAGIC, f);
  pack_mputl(static_cast<int32_t>(objects.size()), f);
  for (const DatafileObject& obj : objects) {
    // The property goes ahead of the object it belongs to. The name is stored by length, without a
    // terminating zero.
    if (!obj.name.empty()) {
      pack_mputl(DAT_PROPERTY, f);
      pack_mputl(DAT_NAME, f);
      pack_mputl(static_cast<int32_t>(obj.name.size()), f);
      pack_fwrite(obj.name.data(), static_cast<long>(obj.name.size()), f);
    }
    pack_mputl(obj.type, f);
    // The file as a whole is packed, so each object is stored as it is:
    // its stored size and its unpacked size are the same.
    pack_mputl(static_cast<int32_t>(obj.bytes.size()), f);
    pack_mputl(static_cast<int32_t>(obj.bytes.size()), f);
    if (!obj.bytes.empty()) pack_fwrite(obj.bytes.data(), static_cast<long>(obj.bytes.size()), f);
  }
  // The error flag must be read before the close frees f. The close can fail as well, when it
  // flushes the last data, so both results are collected before deciding, and f is closed either
  // way.
  const bool write_failed = pack_ferror(f) != 0;
  const bool close_failed = pack_fclose(f) != 0;
  if (write_failed || close_failed) {
    std::remove(temp.c_str());
    throw std::runtime_error("cannot write " + temp);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    throw std::runtime_error("cannot rename " + temp + " to " + path);
  }
}
