// makedata <assets-dir> <out.dat>: builds the game datafile from the text
// sources in assets/ (glyph art, small font, cursor, tunes, sound recipes).
// The object order is the index table the game loads by.
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio.h"
#include "datafile_writer.h"
#include "fonts.h"
#include "media/settings.h"
#include "text_art.h"

namespace {

// Runs parallel to TUNE_FILES in audio.cpp: make_tune(i) supplies the contents stored under name
// i.
const char* const TUNE_NAMES[9] = {
    "music_fight0",   "music_fight1",   "music_friendly_town0", "music_friendly_town1",
    "music_neutral0", "music_neutral1", "music_neutral2",       "music_unfriendly0",
    "music_unfriendly1"};

const char* const SAMPLE_NAMES[12] = {
    "snd_attack0", "snd_attack1", "snd_attack2", "snd_click",  "snd_death0", "snd_death1",
    "snd_etu",     "snd_fail",    "snd_hide",    "snd_pickup", "snd_step",   "snd_succeed"};

// Takes the bytes by value and moves them, so an encoder's result reaches the object without being
// copied here.
DatafileObject object(int type, const std::string& name, std::vector<uint8_t> bytes) {
  DatafileObject o;
  o.type = type;
  o.name = name;
  o.bytes = std::move(bytes);
  return o;
}

// Fixes the index of each object: the game font is 0, the tunes are 1 to 9, the cursor is 10, the
// small font is 11 and the samples are 12 to 23. Inserting an object anywhere but at the end
// shifts the indices after it. A source that cannot be used throws, so no partial list is
// returned.
std::vector<DatafileObject> build_objects(const std::string& assets) {
  std::vector<DatafileObject> objects;
  const std::string glyphs_path = assets + "/glyphs.txt";
  MonoFont game_font = make_game_font(
      parse_glyph_blocks(read_text_file(glyphs_path), glyphs_path, GAME_FONT_CELL));
  objects.push_back(object(DAT_FONT, "font2871", encode_font(game_font)));

  for (int i = 0; i < 9; ++i) {
    objects.push_back(object(DAT_MIDI, TUNE_NAMES[i], encode_midi(make_tune(i, assets))));
  }

  const std::string cursor_path = assets + "/cursor.txt";
  objects.push_back(object(DAT_BITMAP, "mouse_cursor",
                           encode_bitmap(parse_colour_art(read_text_file(cursor_path), cursor_path))));

  const std::string small_path = assets + "/smallfont.txt";
  MonoFont small_font = make_small_font(parse_font_strips(
      read_text_file(small_path), small_path, SMALL_FONT_ART_W, SMALL_FONT_CELL_W, SMALL_FONT_CELL_H));
  objects.push_back(object(DAT_FONT, "smallfont", encode_font(small_font)));

  for (int i = 0; i < 12; ++i) {
    objects.push_back(object(DAT_SAMPLE, SAMPLE_NAMES[i], encode_sample(make_sample(i, assets))));
  }
  return objects;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: makedata <assets-dir> <out.dat>\n");
    return 2;
  }
  // Comes before the library starts, and makes it read strings as one byte per character, which is
  // how builtin_glyph passes its codes.
  set_uformat(U_ASCII);
  // No system driver is needed, as drawing happens in memory bitmaps only. Passing atexit lets the
  // library shut itself down when the program ends.
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "makedata: cannot start the library\n");
    return 1;
  }
  try {
    // The argument build_objects is evaluated in full before write_datafile runs, so an error in
    // the assets leaves an existing datafile untouched.
    write_datafile(argv[2], build_objects(argv[1]), DATAFILE_PASSWORD);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "makedata: %s\n", e.what());
    return 1;
  }
  return 0;
}
// Allegro needs this macro after main on platforms where it supplies the real entry point.
END_OF_MAIN()
