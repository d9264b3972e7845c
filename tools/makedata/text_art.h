// Readers of our three kinds of text art under assets/: blocks of glyph art
// (one block per character code), strips of small-font glyphs, and a
// colour bitmap drawn with one letter per pixel. Throw std::runtime_error,
// naming the source and line, on anything malformed.
#pragma once

#include <string>
#include <vector>

#include "datafile_writer.h"

// One block of glyph art: "glyph <code>: <what it depicts>" followed by
// `size` rows of `size` characters, '#' ink and '.' blank.
struct GlyphArt {
  int code = 0;
  std::string description;
  MonoGlyph glyph;
};

// Blocks in any order; each code at most once. Lines starting with ';' and
// blank lines between blocks are comments.
std::vector<GlyphArt> parse_glyph_blocks(const std::string& text, const std::string& source,
                                         int size);

// Strips of small-font glyphs: "strip <first code> <count> [the characters]"
// followed by `cell_h` rows, each holding `count` glyphs of `art_w` columns
// ('#' or '.') separated by one blank. Each glyph becomes a cell_w by cell_h
// glyph, the columns right of the art blank (the gap to the next letter).
// The strips must follow each other without gaps; they form one range.
MonoRange parse_font_strips(const std::string& text, const std::string& source, int art_w,
                            int cell_w, int cell_h);

// A colour bitmap: "colour <letter> <r> <g> <b>" (8-bit components) or
// "colour <letter> mask" lines, then "bitmap <w> <h>" and h rows of w letters.
Bitmap16 parse_colour_art(const std::string& text, const std::string& source);

// The whole contents of a file; throws when it cannot be read.
std::string read_text_file(const std::string& path);

// The words of one line of a note list or a sound recipe: split at white
// space, with everything from a ';' on dropped as a comment.
std::vector<std::string> words_of_line(std::string line);
