/*
 * Maps a tune or sound index to a text file under the assets directory, reads it and passes the
 * text to compile_tune or synthesize_sound. The path goes along as the source name, which the
 * synthesizer puts in its error messages.
 */
#include "audio.h"

#include <stdexcept>

#include "synth.h"
#include "text_art.h"
#include "tune.h"

namespace {

// Source files in datafile order.
const char* const TUNE_FILES[9] = {
    "fight0",   "fight1",   "friendly_town0", "friendly_town1", "neutral0",
    "neutral1", "neutral2", "unfriendly0",    "unfriendly1"};

// Entry i ends up in the datafile as SAMPLE_NAMES[i] of makedata.cpp, so both lists must change
// together.
const char* const SOUND_FILES[12] = {
    "attack0", "attack1", "attack2", "click",  "death0", "death1",
    "etu",     "fail",    "hide",    "pickup", "step",   "succeed"};

}  // namespace

MidiData make_tune(int index, const std::string& assets_dir) {
  if (index < 0 || index >= 9) throw std::runtime_error("no tune " + std::to_string(index));
  const std::string path = assets_dir + "/music/" + TUNE_FILES[index] + ".tune";
  return compile_tune(read_text_file(path), path);
}

SampleData make_sample(int index, const std::string& assets_dir) {
  if (index < 0 || index >= 12) throw std::runtime_error("no sound " + std::to_string(index));
  const std::string path = assets_dir + "/sounds/" + SOUND_FILES[index] + ".snd";
  return synthesize_sound(read_text_file(path), path);
}
