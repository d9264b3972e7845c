// render_sound <2871.dat> <capture file> [--all]
//
// Plays a sample and a tune of the built datafile through the game's own
// sound installation into the default ALSA device, which the calling script
// makes a file, and checks that the file holds what was played: silence
// first, then the sample, then the tune. Also checks every tune's length
// with the library's own measure, which needs the timer a headless test
// program cannot have. With --all it plays every sample and a few seconds
// of every tune and prints their levels.
//
// Exit code 0 when all checks pass, 1 when one fails.
#include <allegro.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "media/patch_set.h"
#include "media/resources.h"
#include "media/sound.h"

namespace {

const int SILENT_PEAK = 64;      // of 32767: what counts as silence
const double HEARD_RMS = 300.0;  // of 32767: what counts as heard

std::string capture_path;
int failures = 0;

void check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
  if (!ok) ++failures;
}

long capture_size() {
  struct stat st;
  return stat(capture_path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// The level of the captured audio between two file offsets, as 16-bit
// values measured from the value silence has in this capture. Measuring
// differences keeps the result the same whether the device was opened
// signed or unsigned.
struct Level {
  long values = 0;
  int peak = 0;
  double rms = 0.0;
};

int silence_value = 0;

Level level_between(long from, long to) {
  Level level;
  std::ifstream in(capture_path, std::ios::binary);
  from &= ~3L;
  to &= ~3L;
  if (!in || to <= from) return level;
  std::vector<unsigned char> bytes(to - from);
  in.seekg(from);
  in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
  bytes.resize(in.gcount() & ~1L);
  double sum = 0.0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    int v = bytes[i] | (bytes[i + 1] << 8);
    int d = static_cast<int16_t>(static_cast<uint16_t>(v - silence_value));
    level.peak = std::max(level.peak, std::abs(d));
    sum += static_cast<double>(d) * d;
    ++level.values;
  }
  if (level.values) level.rms = std::sqrt(sum / level.values);
  return level;
}

// The most common 16-bit value of a stretch of capture: the silence value.
int commonest_value(long from, long to) {
  std::ifstream in(capture_path, std::ios::binary);
  std::map<int, long> count;
  std::vector<unsigned char> bytes((to - from) & ~3L);
  in.seekg(from);
  in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
  for (long i = 0; i + 1 < in.gcount(); i += 2) ++count[bytes[i] | (bytes[i + 1] << 8)];
  int best = 0;
  long most = -1;
  for (const auto& [value, n] : count)
    if (n > most) best = value, most = n;
  return best;
}

std::string describe(const Level& l) {
  char text[96];
  std::snprintf(text, sizeof text, "%ld values, peak %d, rms %.0f", l.values, l.peak, l.rms);
  return text;
}

// Plays something for a while and returns the level of what it left in the capture.
template <typename Play>
Level capture(Play play, int milliseconds) {
  long from = capture_size();
  play();
  rest(milliseconds);
  return level_between(from, capture_size());
}

bool patch_list_installed() {
  std::ifstream in(FREEPATS_LIST);
  return static_cast<bool>(in);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: render_sound <2871.dat> <capture file> [--all]\n");
    return 1;
  }
  capture_path = argv[2];
  bool all = argc > 3 && std::strcmp(argv[3], "--all") == 0;

  set_uformat(U_ASCII);
  if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
    std::printf("FAIL: no system driver (is DISPLAY set?): %s\n", allegro_error);
    return 1;
  }
  install_timer();
  set_color_depth(16);

  install_game_sound();
  check(sound_installed(), "sound installed");
  if (!sound_installed()) return 1;
  check(digi_driver->id != DIGI_NONE, std::string("digital driver ") + digi_driver->name);
  bool midi = midi_driver->id != MIDI_NONE;
  if (patch_list_installed())
    check(midi_driver->id == MIDI_DIGMID, std::string("MIDI through the synth with freepats: ") +
                                              midi_driver->name);
  check(load_game_datafile(argv[1]), std::string("datafile ") + argv[1]);
  if (failures) return 1;

  MIDI* const tunes[9] = {music_fight[0],   music_fight[1],   music_friendly_town[0],
                          music_friendly_town[1], music_neutral[0], music_neutral[1],
                          music_neutral[2], music_unfriendly[0], music_unfriendly[1]};
  for (int i = 0; i < 9; ++i) {
    int seconds = get_midi_length(tunes[i]);
    check(seconds >= 20 && seconds <= 60,
          "tune " + std::to_string(i) + " lasts " + std::to_string(seconds) + " s");
  }

  // Let the device run on silence a moment, and learn what silence looks like.
  long start = capture_size();
  rest(400);
  long quiet_end = capture_size();
  check(quiet_end - start > 4096, "the device is being written");
  silence_value = commonest_value(start, quiet_end);
  Level quiet = level_between(start, quiet_end);
  check(quiet.peak <= SILENT_PEAK, "silence before anything plays (" + describe(quiet) + ")");

  Level sample = capture([] { play_game_sample(snd_succeed, 255, 128, 1000); }, 900);
  check(sample.rms > HEARD_RMS, "the succeed sample is heard (" + describe(sample) + ")");

  if (midi) {
    Level tune = capture([] { play_music(music_fight[0], true); }, 2500);
    stop_music();
    check(tune.rms > HEARD_RMS, "the first fight tune is heard (" + describe(tune) + ")");
  } else {
    std::printf("skipped: no MIDI driver, so no tune to hear\n");
  }

  if (all) {
    SAMPLE* const samples[12] = {snd_attack[0], snd_attack[1], snd_attack[2], snd_click,
                                 snd_death[0],  snd_death[1],  snd_etu,       snd_fail,
                                 snd_hide,      snd_pickup,    snd_step,      snd_succeed};
    for (int i = 0; i < 12; ++i) {
      Level l = capture([&] { play_game_sample(samples[i], 255, 128, 1000); }, 1000);
      std::printf("sample %2d: %s\n", i, describe(l).c_str());
    }
    for (int i = 0; midi && i < 9; ++i) {
      Level l = capture([&] { play_music(tunes[i], false); }, 4000);
      stop_music();
      rest(200);
      std::printf("tune %d: %s\n", i, describe(l).c_str());
    }
  }
  return failures ? 1 : 0;
}
END_OF_MAIN()
