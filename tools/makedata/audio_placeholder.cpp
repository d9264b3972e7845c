// Stand-in tunes and samples until the synthesizer lands: each tune is one
// empty track and each sample a few milliseconds of silence, so that the
// datafile already holds objects of the right types at the right indices.
#include "audio.h"

MidiData make_tune(int, const std::string&) {
  MidiData tune;
  tune.divisions = 96;
  tune.track[0] = {0x00, 0xFF, 0x2F, 0x00};  // delta 0, end of track
  return tune;
}

SampleData make_sample(int, const std::string&) {
  SampleData sample;
  sample.bits = 16;
  sample.stereo = 0;
  sample.freq = 22050;
  sample.frames.assign(64, 0x8000);  // unsigned 16-bit silence
  return sample;
}
