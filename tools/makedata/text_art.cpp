/*
 * Turns hand-drawn text into glyphs, a contiguous font range or a 16-bit colour bitmap. The three
 * parsers work alike: a Lines cursor skips comments to the next header, the header's words are
 * checked, and the rows of the drawing are then taken raw, so a comment or blank line inside a
 * drawing counts as a row. Errors found in a line go through Lines::fail, which reports the line
 * last taken; a line must therefore be taken before its content is judged.
 */
#include "text_art.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

const char INK = '#';
const char BLANK = '.';
// Full red and blue, no green: 31 << 11 is 0xF800 and 31 is 0x001F, together 0xF81F.
const uint16_t MASK_565 = 0xF81F;  // (255, 0, 255), the library's mask colour

// Lines with their numbers, for error messages.
class Lines {
 public:
  // All lines are split up front and the vector then stays as it is, so references from peek and
  // take hold for the whole parse.
  Lines(const std::string& text, const std::string& source) : source(source) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      // A '\r' left from a CR LF line end would make each row one character too wide.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
  }

  bool done() const { return next >= lines.size(); }
  // Neither peek nor take tests for the end; ask done() first.
  const std::string& peek() const { return lines[next]; }
  const std::string& take() { return lines[next++]; }
  // next is a 0-based index one past the line last taken, which equals that line's number counted
  // from 1.
  int number() const { return static_cast<int>(next); }  // of the line last taken

  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error(source + ":" + std::to_string(number()) + ": " + what);
  }

  // Skips blank lines and ';' comments.
  void skip_comments() {
    while (!done()) {
      const std::string& l = peek();
      size_t first = l.find_first_not_of(" \t");
      // Leaves the line untaken, so that the caller's take() returns it as the header.
      if (first != std::string::npos && l[first] != ';') return;
      ++next;
    }
  }

  std::string source;

 private:
  std::vector<std::string> lines;
  size_t next = 0;
};

// Parses a whole decimal number; false when s is not one.
bool parse_int(const std::string& s, int* value) {
  // strtol would stop at once on the terminating zero, and the empty string would pass as 0.
  if (s.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // "12a" leaves end on the 'a' and is refused. An overflow comes back as a limit of long, which
  // lies outside this range. On failure *value is left as it was.
  if (*end != '\0' || v < -1000000 || v > 1000000) return false;
  *value = static_cast<int>(v);
  return true;
}

bool art_pixel(Lines& lines, char c) {
  if (c == INK) return true;
  if (c != BLANK) lines.fail(std::string("unexpected character '") + c + "' in glyph art");
  return false;
}

}  // namespace

std::string read_text_file(const std::string& path) {
  // Binary mode keeps the bytes as they are; Lines deals with the line ends.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<GlyphArt> parse_glyph_blocks(const std::string& text, const std::string& source,
                                         int size) {
  Lines lines(text, source);
  std::vector<GlyphArt> blocks;
  std::map<int, bool> seen;
  for (lines.skip_comments(); !lines.done(); lines.skip_comments()) {
    const std::string& header = lines.take();
    GlyphArt art;
    size_t colon = header.find(':');
    // Without a colon, substr(0, npos) yields the whole line, and the test below refuses it before
    // colon + 1 is used.
    std::istringstream words(header.substr(0, colon));
    std::string keyword, code;
    words >> keyword >> code;
    if (keyword != "glyph" || colon == std::string::npos || !parse_int(code, &art.code) ||
        art.code < 0 || art.code > 255) {
      lines.fail("expected \"glyph <code 0-255>: <description>\"");
    }
    art.description = header.substr(colon + 1);
    size_t first = art.description.find_first_not_of(" \t");
    art.description = first == std::string::npos ? "" : art.description.substr(first);
    if (art.description.empty()) lines.fail("glyph " + code + " says nothing of what it depicts");
    // Looking up a new code adds a false entry, so only a repeat finds true.
    if (seen[art.code]) lines.fail("glyph " + code + " is drawn twice");
    seen[art.code] = true;

    art.glyph.w = size;
    art.glyph.h = size;
    for (int y = 0; y < size; ++y) {
      if (lines.done()) lines.fail("glyph " + code + " ends early");
      const std::string& row = lines.take();
      if (static_cast<int>(row.size()) != size) {
        lines.fail("glyph rows are " + std::to_string(size) + " characters wide");
      }
      // Ink is stored row by row: column x of row y lands at y * size + x.
      for (char c : row) art.glyph.ink.push_back(art_pixel(lines, c) ? 1 : 0);
    }
    blocks.push_back(art);
  }
  return blocks;
}

MonoRange parse_font_strips(const std::string& text, const std::string& source, int art_w,
                            int cell_w, int cell_h) {
  Lines lines(text, source);
  MonoRange range;
  // Marks that no strip has been read yet; real codes start at 0.
  range.first = -1;
  for (lines.skip_comments(); !lines.done(); lines.skip_comments()) {
    std::istringstream words(lines.take());
    std::string keyword, first_s, count_s;
    words >> keyword >> first_s >> count_s;
    int first = 0, count = 0;
    if (keyword != "strip" || !parse_int(first_s, &first) || !parse_int(count_s, &count) ||
        first < 0 || count < 1) {
      lines.fail("expected \"strip <first code> <count>\"");
    }
    // Set before the gap test, so that the first strip passes the same test as the rest: last() of
    // a range without glyphs has to be first - 1.
    if (range.first < 0) range.first = first;
    if (first != range.last() + 1) {
      lines.fail("strip starts at " + first_s + ", expected " + std::to_string(range.last() + 1));
    }
    std::vector<MonoGlyph> strip(count);
    for (MonoGlyph& g : strip) {
      g.w = cell_w;
      g.h = cell_h;
      // Cells start blank, so the columns right of the art need no further writing.
      g.ink.assign(static_cast<size_t>(cell_w) * cell_h, 0);
    }
    // Each glyph takes its columns and a separator, except the last, which has none: 3 glyphs of 5
    // columns give 3 * 6 - 1 = 17.
    const size_t row_len = static_cast<size_t>(count) * (art_w + 1) - 1;
    for (int y = 0; y < cell_h; ++y) {
      if (lines.done()) lines.fail("strip ends early");
      const std::string& row = lines.take();
      if (row.size() != row_len) {
        lines.fail("strip rows are " + std::to_string(row_len) + " characters wide");
      }
      for (int i = 0; i < count; ++i) {
        for (int x = 0; x < art_w; ++x) {
          // Rows of ink are cell_w apart though only art_w columns are drawn; art_w must not
          // exceed cell_w, or pixels would spill into the next row.
          strip[i].ink[y * cell_w + x] = art_pixel(lines, row[i * (art_w + 1) + x]) ? 1 : 0;
        }
        if (i + 1 < count && row[i * (art_w + 1) + art_w] != ' ') {
          lines.fail("glyphs of a strip are separated by one blank");
        }
      }
    }
    range.glyphs.insert(range.glyphs.end(), strip.begin(), strip.end());
  }
  if (range.glyphs.empty()) throw std::runtime_error(source + ": no strips");
  return range;
}

Bitmap16 parse_colour_art(const std::string& text, const std::string& source) {
  Lines lines(text, source);
  std::map<char, uint16_t> palette;
  Bitmap16 bitmap;
  for (lines.skip_comments(); !lines.done(); lines.skip_comments()) {
    std::istringstream words(lines.take());
    std::string keyword;
    words >> keyword;
    if (keyword == "colour") {
      std::string letter, r, g, b;
      words >> letter >> r >> g >> b;
      int rv = 0, gv = 0, bv = 0;
      if (letter.size() != 1 || std::isspace(static_cast<unsigned char>(letter[0]))) {
        lines.fail("a colour is named by one letter");
      }
      if (palette.count(letter[0])) lines.fail("colour " + letter + " is defined twice");
      if (r == "mask" && g.empty()) {
        palette[letter[0]] = MASK_565;
      } else if (parse_int(r, &rv) && parse_int(g, &gv) && parse_int(b, &bv) && rv >= 0 &&
                 rv < 256 && gv >= 0 && gv < 256 && bv >= 0 && bv < 256) {
        palette[letter[0]] = pack565(rv, gv, bv);
      } else {
        lines.fail("expected \"colour <letter> <r> <g> <b>\" (0-255) or \"colour <letter> mask\"");
      }
    } else if (keyword == "bitmap") {
      std::string w, h;
      words >> w >> h;
      // A bitmap has at least one pixel, so a non-empty vector means one has been read.
      if (!bitmap.pixels.empty()) lines.fail("only one bitmap per file");
      if (!parse_int(w, &bitmap.w) || !parse_int(h, &bitmap.h) || bitmap.w < 1 || bitmap.h < 1 ||
          bitmap.w > 1024 || bitmap.h > 1024) {
        lines.fail("expected \"bitmap <w> <h>\"");
      }
      for (int y = 0; y < bitmap.h; ++y) {
        if (lines.done()) lines.fail("bitmap ends early");
        const std::string& row = lines.take();
        if (static_cast<int>(row.size()) != bitmap.w) lines.fail("bitmap rows are " + w + " wide");
        for (char c : row) {
          // Letters are looked up while the rows are read, so a colour must be defined above the
          // bitmap that uses it.
          auto it = palette.find(c);
          if (it == palette.end()) lines.fail(std::string("colour '") + c + "' is not defined");
          bitmap.pixels.push_back(it->second);
        }
      }
    } else {
      lines.fail("expected \"colour\" or \"bitmap\"");
    }
  }
  if (bitmap.pixels.empty()) throw std::runtime_error(source + ": no bitmap");
  return bitmap;
}

std::vector<std::string> words_of_line(std::string line) {
  // A line holding only white space or a comment ends up as an empty vector.
  size_t comment = line.find(';');
  if (comment != std::string::npos) line.erase(comment);
  std::istringstream words(line);
  std::vector<std::string> w;
  std::string word;
  while (words >> word) w.push_back(word);
  return w;
}
