// Tunes and sound samples, synthesized from the text sources under assets/.
#pragma once
#include <string>
#include <vector>
#include <cstdint>
struct MidiData { int divisions; std::vector<uint8_t> track[32]; };   // raw track event bytes
struct SampleData { int bits; int stereo; int freq; std::vector<uint16_t> frames; };  // 16-bit unsigned mono
// index 0..8: the tunes in datafile order (fight 0,1; friendly town 0,1; neutral 0,1,2; unfriendly 0,1)
MidiData make_tune(int index, const std::string& assets_dir);
// index 0..11: attack 0,1,2, click, death 0,1, etu, fail, hide, pickup, step, succeed
SampleData make_sample(int index, const std::string& assets_dir);
