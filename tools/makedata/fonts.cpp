/*
 * Builds the two fonts as MonoFont values with a single range each, ready for encode_font. A
 * glyph's place in the range decides its character code, so both builders refuse input that would
 * leave a gap or change the cell size.
 */
#include "fonts.h"

#include <allegro.h>
#include <map>
#include <stdexcept>

MonoGlyph builtin_glyph(int code) {
  MonoGlyph g;
  g.w = GAME_FONT_CELL;
  g.h = GAME_FONT_CELL;
  // The depth is fixed at 8 bits so that colours 0 and 1 are plain pixel values, whatever the
  // current colour depth.
  BITMAP* cell = create_bitmap_ex(8, GAME_FONT_CELL, GAME_FONT_CELL);
  if (!cell) throw std::runtime_error("cannot create a bitmap for the built-in font");
  clear_to_color(cell, 0);
  char text[2] = {static_cast<char>(code), 0};
  textout_ex(cell, font, text, 0, 0, 1, 0);
  for (int y = 0; y < g.h; ++y) {
    for (int x = 0; x < g.w; ++x) g.ink.push_back(getpixel(cell, x, y) == 1 ? 1 : 0);
  }
  destroy_bitmap(cell);
  return g;
}

MonoFont make_game_font(const std::vector<GlyphArt>& art) {
  // Sorts the art by code, whatever its order in the source. The pointers refer into art, and a
  // repeated code keeps the last glyph given.
  std::map<int, const GlyphArt*> by_code;
  for (const GlyphArt& a : art) {
    if (a.code < GAME_ART_FIRST) {
      throw std::runtime_error("glyph " + std::to_string(a.code) + " is below " +
                               std::to_string(GAME_ART_FIRST) + ": ASCII comes built in");
    }
    if (a.glyph.w != GAME_FONT_CELL || a.glyph.h != GAME_FONT_CELL) {
      throw std::runtime_error("glyph " + std::to_string(a.code) + " is not 8 by 8");
    }
    by_code[a.code] = &a;
  }
  if (by_code.empty()) throw std::runtime_error("no glyph art");

  MonoRange range;
  range.first = GAME_FONT_FIRST;
  for (int code = GAME_FONT_FIRST; code < 127; ++code) range.glyphs.push_back(builtin_glyph(code));
  // The blank holds the place of 127; without it each art glyph would move down one code. With it,
  // code 128 sits at index 128 - 32 = 96.
  MonoGlyph blank;  // 127, DEL, is never drawn
  blank.w = blank.h = GAME_FONT_CELL;
  blank.ink.assign(GAME_FONT_CELL * GAME_FONT_CELL, 0);
  range.glyphs.push_back(blank);
  const int last = by_code.rbegin()->first;
  // A gap is an error: art for 128, 129 and 131 stops at 130.
  for (int code = GAME_ART_FIRST; code <= last; ++code) {
    auto it = by_code.find(code);
    if (it == by_code.end()) throw std::runtime_error("no glyph art for code " + std::to_string(code));
    range.glyphs.push_back(it->second->glyph);
  }
  MonoFont f;
  f.ranges.push_back(range);
  return f;
}

MonoFont make_small_font(const MonoRange& strips) {
  if (strips.first != 32 || strips.last() != 126) {
    throw std::runtime_error("the small font covers 32 to 126, not " + std::to_string(strips.first) +
                             " to " + std::to_string(strips.last()));
  }
  for (const MonoGlyph& g : strips.glyphs) {
    if (g.w != SMALL_FONT_CELL_W || g.h != SMALL_FONT_CELL_H) {
      throw std::runtime_error("small-font glyphs are 4 by 8");
    }
  }
  MonoFont f;
  f.ranges.push_back(strips);
  return f;
}
