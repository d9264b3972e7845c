// The game's two fonts. font2871: fixed 8 by 8 cells, ASCII from the
// library's built-in font and the codes from 128 up from our glyph art.
// smallfont: fixed 4-pixel advance, our own art for ASCII 32 to 126.
#pragma once

#include <string>
#include <vector>

#include "datafile_writer.h"
#include "text_art.h"

const int GAME_FONT_CELL = 8;
const int GAME_FONT_FIRST = 32;
const int GAME_ART_FIRST = 128;  // codes below come from the built-in font

const int SMALL_FONT_ART_W = 3;
const int SMALL_FONT_CELL_W = 4;
const int SMALL_FONT_CELL_H = 8;

// The glyph of an ASCII code in the library's built-in 8x8 font, as an 8x8
// glyph. Needs the library started (no system driver is needed).
MonoGlyph builtin_glyph(int code);

// One range from 32 to the last code of the art: 32..126 built in, 127 blank,
// 128 up from the art, which must hold every code from 128 to its last one
// and nothing below 128.
MonoFont make_game_font(const std::vector<GlyphArt>& art);

// One range 32..126 from the strips; throws when it is any other range.
MonoFont make_small_font(const MonoRange& strips);
