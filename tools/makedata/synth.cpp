/*
 * Turns a text recipe into 16-bit mono samples. RecipeReader parses the text line by line into a
 * Recipe, checks it and fills in voice lengths left open. render_voice then adds each voice to one
 * shared buffer of doubles, running oscillator or noise, filter, envelope and gain for each frame.
 * Last, synthesize_sound scales the whole mix to the wanted peak, fades both ends and converts to
 * unsigned values. The same recipe text follows the same steps each time, with noise drawn from
 * the voice's own seed.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "text_art.h"

namespace {

const double PI = 3.14159265358979323846;
const int DEFAULT_RATE = 22050;
const double DEFAULT_PEAK = 0.7;
const double MAX_PEAK = 0.98;
const double MAX_LENGTH = 2.0;     // seconds; the game's sounds are all short
const double FADE_IN = 0.001;      // seconds of fade at each end, so that no
const double FADE_OUT = 0.003;     // sample starts or stops with a click
// The middle of the unsigned 16-bit range, to which the signed waveform is added.
const uint16_t SILENCE = 0x8000;

enum class Wave { sine, square, saw, triangle, noise };
enum class Filter { none, lowpass, highpass, bandpass };

// One layer of the sound. The negative defaults mean not given: an open length is filled in by
// RecipeReader::read, while a negative end pitch or end cutoff makes sweep hold the starting
// value.
struct Voice {
  // Where the voice began in the recipe, kept so that checks made after parsing can still name the
  // right line.
  int line = 0;
  Wave wave = Wave::sine;
  double at = 0.0;
  double length = -1.0;  // to the end of the sample
  double gain = 1.0;
  double freq_from = 440.0, freq_to = -1.0;
  double duty = 0.5;
  // Points of time in seconds and level, in order of time; envelope relies on that order.
  std::vector<std::pair<double, double>> env;
  // Seconds for the level to fall to about 0.37 of its value; 0 turns the decay off.
  double decay = 0.0;
  // Vibrato depth is in semitones, tremolo depth is the share of the level taken away at its
  // lowest point.
  double vibrato_rate = 0.0, vibrato_depth = 0.0;
  double tremolo_rate = 0.0, tremolo_depth = 0.0;
  Filter filter = Filter::none;
  double cutoff_from = 1000.0, cutoff_to = -1.0, q = 0.707;
  uint32_t seed = 1;
};

struct Recipe {
  double length = 0.0;
  int rate = DEFAULT_RATE;
  double peak = DEFAULT_PEAK;
  std::vector<Voice> voices;
};

// A state-variable filter in its trapezoidal form, stable at any cutoff below
// half the rate, so the cutoff can sweep every frame.
class StateVariableFilter {
 public:
  // Must be called once per frame, in order, because ic1 and ic2 carry the filter's state from one
  // frame to the next. The kind only selects which output is returned; the state advances the same
  // way for each.
  double run(double in, double cutoff, double q, int rate, Filter kind) {
    // The cap keeps tan away from its pole at half the rate. At 22050 Hz, cutoffs above 9922.5 Hz
    // are treated as 9922.5.
    double g = std::tan(PI * std::min(cutoff, 0.45 * rate) / rate);
    double k = 1.0 / q;
    double a1 = 1.0 / (1.0 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = in - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    switch (kind) {
      case Filter::lowpass: return v2;
      case Filter::highpass: return in - k * v1 - v2;
      case Filter::bandpass: return v1;
      case Filter::none: break;
    }
    return in;
  }

 private:
  double ic1 = 0.0, ic2 = 0.0;
};

// xorshift32: our own noise, the same on every build.
class Noise {
 public:
  // A state of 0 would stay 0 under the shifts and give a constant, so seed 0 is replaced by 1.
  explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the 32-bit state to the range -1 to 1.
    return state / 2147483648.0 - 1.0;
  }

 private:
  uint32_t state;
};

// Moves by equal ratios rather than equal steps, so a pitch glides evenly to the ear: from 440 to
// 1760, progress 0.5 gives 880. An end value of 0 or less means no sweep.
double sweep(double from, double to, double progress) {
  return to > 0.0 ? from * std::pow(to / from, progress) : from;
}

double envelope(const Voice& v, double t) {
  double level = 1.0;
  if (!v.env.empty()) {
    level = v.env.back().second;
    if (t <= v.env.front().first) {
      level = v.env.front().second;
    } else {
      for (size_t i = 1; i < v.env.size(); ++i) {
        // Two points at the same time make a step: with 0.1:1 followed by 0.1:0, t = 0.1 still
        // gives 1 and later times start from 0.
        if (t <= v.env[i].first) {
          double t0 = v.env[i - 1].first, t1 = v.env[i].first;
          double f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0;
          level = v.env[i - 1].second + f * (v.env[i].second - v.env[i - 1].second);
          break;
        }
      }
    }
  }
  if (v.decay > 0.0) level *= std::exp(-t / v.decay);
  // Tremolo only lowers the level: a depth of 0.4 moves the factor between 0.6 and 1.
  if (v.tremolo_depth > 0.0)
    level *= 1.0 - v.tremolo_depth * (0.5 + 0.5 * std::sin(2.0 * PI * v.tremolo_rate * t));
  return level;
}

// Expects a phase from 0 up to but not including 1, which render_voice keeps by wrapping. The
// triangle starts at -1, crosses 0 at phase 0.25 and peaks at 0.5.
double oscillator(Wave wave, double phase, double duty) {
  switch (wave) {
    case Wave::sine: return std::sin(2.0 * PI * phase);
    case Wave::square: return phase < duty ? 1.0 : -1.0;
    case Wave::saw: return 2.0 * phase - 1.0;
    case Wave::triangle: return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Wave::noise: break;
  }
  return 0.0;
}

// Adds the voice to mix instead of overwriting it, so overlapping voices sum. Oscillator phase,
// filter state and noise are local, so no voice affects another.
void render_voice(const Voice& v, int rate, std::vector<double>& mix) {
  const int total = static_cast<int>(mix.size());
  const int start = static_cast<int>(std::lround(v.at * rate));
  int frames = static_cast<int>(std::lround(v.length * rate));
  // Cuts the voice at the end of the sound. In a 1 second sound at 22050 Hz, a voice at 0.5
  // lasting 1 second starts at frame 11025 and keeps 11025 of its 22050 frames. A start at the
  // very end leaves no frames and the loop does not run.
  frames = std::min(frames, total - start);
  StateVariableFilter filter;
  Noise noise(v.seed);
  double phase = 0.0;
  for (int k = 0; k < frames; ++k) {
    double t = static_cast<double>(k) / rate;
    // Runs from 0 to 1 over the frames that are left after the cut, so a sweep still reaches its
    // end value on the last one.
    double progress = frames > 1 ? static_cast<double>(k) / (frames - 1) : 0.0;
    double value;
    if (v.wave == Wave::noise) {
      value = noise.next();
    } else {
      double freq = sweep(v.freq_from, v.freq_to, progress);
      // The depth is in semitones, so 12 swings the pitch between half and double.
      if (v.vibrato_depth > 0.0)
        freq *= std::pow(2.0, v.vibrato_depth / 12.0 * std::sin(2.0 * PI * v.vibrato_rate * t));
      value = oscillator(v.wave, phase, v.duty);
      // The phase is summed frame by frame, not computed from t, so the wave stays continuous
      // while the pitch changes.
      phase += freq / rate;
      phase -= std::floor(phase);
    }
    // The filter runs before gain and envelope, so the envelope also shapes any ringing the filter
    // adds.
    if (v.filter != Filter::none)
      value = filter.run(value, sweep(v.cutoff_from, v.cutoff_to, progress), v.q, rate, v.filter);
    mix[start + k] += v.gain * envelope(v, t) * value;
  }
}

// Reads one recipe. The line number is a member that starts at 0 and is used by each error
// message, so a fresh reader is needed for each text.
class RecipeReader {
 public:
  explicit RecipeReader(const std::string& source) : source(source) {}

  // Settings for the whole sound come first; each voice line then opens a new voice, and the
  // settings after it apply to that voice until the next one.
  Recipe read(const std::string& text) {
    Recipe r;
    std::istringstream in(text);
    std::string line_text;
    while (std::getline(in, line_text)) {
      ++line;
      std::vector<std::string> w = words_of_line(line_text);
      if (w.empty()) continue;
      const std::string& key = w[0];

      if (key == "voice") {
        expect(w, 2);
        Voice v;
        v.line = line;
        v.wave = wave_named(w[1]);
        r.voices.push_back(v);
      } else if (key == "length" || key == "rate" || key == "peak") {
        if (!r.voices.empty()) fail("'" + key + "' belongs before the first voice");
        expect(w, 2);
        if (key == "length") r.length = real(w[1], 0.001, MAX_LENGTH);
        else if (key == "rate") r.rate = static_cast<int>(real(w[1], 8000, 44100));
        else r.peak = real(w[1], 0.01, MAX_PEAK);
      } else {
        if (r.voices.empty()) fail("'" + key + "' outside a voice");
        set(r.voices.back(), w);
      }
    }
    if (r.length <= 0.0) fail("the sound has no length");
    if (r.voices.empty()) fail("the sound has no voice");
    for (Voice& v : r.voices) {
      // Points the error messages back at the voice's own line, since parsing has left the number
      // at the last line.
      line = v.line;
      if (v.at >= r.length) fail("the voice starts after the end of the sound");
      // Fills in an open length with what remains of the sound; render_voice needs a real length.
      if (v.length < 0.0) v.length = r.length - v.at;
      // Pitches at or above half the rate cannot be represented: at 22050 Hz the limit is 11025.
      double nyquist = r.rate / 2.0;
      if (v.freq_from >= nyquist || v.freq_to >= nyquist) fail("a pitch above half the rate");
    }
    return r;
  }

 private:
  // Being marked noreturn, it lets wave_named end in a call to it without returning a value.
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error(source + ":" + std::to_string(line) + ": " + what);
  }

  // The count includes the keyword itself, which is why the message subtracts one.
  void expect(const std::vector<std::string>& w, size_t count) const {
    if (w.size() != count)
      fail("'" + w[0] + "' takes " + std::to_string(count - 1) + " value(s)");
  }

  double real(const std::string& s, double low, double high) const {
    std::istringstream in(s);
    // The classic locale keeps the point as decimal mark, whatever locale the program runs in.
    in.imbue(std::locale::classic());
    double v = 0.0;
    in >> v;
    // The whole word must be used up, so 12x is refused instead of being read as 12.
    if (in.fail() || !in.eof()) fail("not a number: '" + s + "'");
    if (v < low || v > high)
      fail("'" + s + "' is out of range " + std::to_string(low) + " to " + std::to_string(high));
    return v;
  }

  Wave wave_named(const std::string& s) const {
    if (s == "sine") return Wave::sine;
    if (s == "square") return Wave::square;
    if (s == "saw") return Wave::saw;
    if (s == "triangle") return Wave::triangle;
    if (s == "noise") return Wave::noise;
    fail("unknown wave '" + s + "'");
  }

  void set(Voice& v, const std::vector<std::string>& w) {
    const std::string& key = w[0];
    if (key == "at") {
      expect(w, 2);
      v.at = real(w[1], 0.0, MAX_LENGTH);
    } else if (key == "for") {
      expect(w, 2);
      v.length = real(w[1], 0.001, MAX_LENGTH);
    } else if (key == "gain") {
      expect(w, 2);
      v.gain = real(w[1], 0.0, 4.0);
    } else if (key == "freq") {
      if (v.wave == Wave::noise) fail("noise has no pitch (filter it instead)");
      if (w.size() != 2 && w.size() != 3) fail("'freq <hz> [<hz>]'");
      v.freq_from = real(w[1], 1.0, 20000.0);
      v.freq_to = w.size() == 3 ? real(w[2], 1.0, 20000.0) : -1.0;
    } else if (key == "duty") {
      expect(w, 2);
      v.duty = real(w[1], 0.01, 0.99);
    } else if (key == "env") {
      if (w.size() < 2) fail("'env time:level ...'");
      // A second env line replaces the first instead of adding to it.
      v.env.clear();
      for (size_t i = 1; i < w.size(); ++i) {
        size_t colon = w[i].find(':');
        if (colon == std::string::npos) fail("an envelope point is time:level, not '" + w[i] + "'");
        double t = real(w[i].substr(0, colon), 0.0, MAX_LENGTH);
        double level = real(w[i].substr(colon + 1), 0.0, 1.0);
        // Equal times are allowed, which is how a recipe writes a sudden step.
        if (!v.env.empty() && t < v.env.back().first) fail("envelope points must follow in time");
        v.env.emplace_back(t, level);
      }
    } else if (key == "decay") {
      expect(w, 2);
      v.decay = real(w[1], 0.001, 10.0);
    } else if (key == "vibrato" || key == "tremolo") {
      expect(w, 3);
      double rate = real(w[1], 0.1, 200.0);
      double depth = real(w[2], 0.0, key == "vibrato" ? 24.0 : 1.0);
      (key == "vibrato" ? v.vibrato_rate : v.tremolo_rate) = rate;
      (key == "vibrato" ? v.vibrato_depth : v.tremolo_depth) = depth;
    } else if (key == "filter") {
      set_filter(v, w);
    } else if (key == "seed") {
      expect(w, 2);
      // A double holds each 32-bit integer exactly, so large seeds survive the conversion.
      v.seed = static_cast<uint32_t>(real(w[1], 1.0, 4294967295.0));
    } else {
      fail("unknown setting '" + key + "'");
    }
  }

  // filter <kind> <hz> [<hz>] [q <q>]
  void set_filter(Voice& v, const std::vector<std::string>& w) {
    if (w.size() < 3) fail("'filter <lowpass|highpass|bandpass> <hz> [<hz>] [q <q>]'");
    if (w[1] == "lowpass") v.filter = Filter::lowpass;
    else if (w[1] == "highpass") v.filter = Filter::highpass;
    else if (w[1] == "bandpass") v.filter = Filter::bandpass;
    else fail("unknown filter '" + w[1] + "'");
    v.cutoff_from = real(w[2], 10.0, 20000.0);
    v.cutoff_to = -1.0;
    // The second cutoff is recognised by not being the word q. In "filter lowpass 4000 500 q 2"
    // word 3 is the end cutoff, word 4 is q, and 4 + 2 equals the 6 words, so nothing is left
    // over.
    size_t i = 3;
    if (i < w.size() && w[i] != "q") v.cutoff_to = real(w[i++], 10.0, 20000.0);
    if (i < w.size()) {
      if (w[i] != "q" || i + 2 != w.size()) fail("the filter ends with 'q <q>'");
      v.q = real(w[i + 1], 0.1, 30.0);
    }
  }

  std::string source;
  int line = 0;
};

}  // namespace

SampleData synthesize_sound(const std::string& text, const std::string& source) {
  Recipe r = RecipeReader(source).read(text);
  // The reader's minimum length and rate guarantee at least 8 frames, so the buffer is not empty.
  std::vector<double> mix(static_cast<size_t>(std::lround(r.length * r.rate)), 0.0);
  for (const Voice& v : r.voices) render_voice(v, r.rate, mix);

  double loudest = 0.0;
  // The peak is measured on the finished mix, so voice gains only count relative to one another:
  // gains of 1 and 2 sound the same as 0.5 and 1.
  for (double x : mix) loudest = std::max(loudest, std::fabs(x));
  // Also keeps the division below from blowing up on a mix of zeros.
  if (loudest < 1e-9) throw std::runtime_error(source + ": the sound is silent");
  const double scale = r.peak / loudest;

  const int n = static_cast<int>(mix.size());
  // At 22050 Hz the fades last 22 and 66 frames.
  const int fade_in = std::max(1, static_cast<int>(FADE_IN * r.rate));
  const int fade_out = std::max(1, static_cast<int>(FADE_OUT * r.rate));
  SampleData s;
  s.bits = 16;
  s.stereo = 0;
  s.freq = r.rate;
  s.frames.resize(n);
  for (int i = 0; i < n; ++i) {
    double x = mix[i] * scale;
    // The factor is 0 on the first frame and, in the fade below, on the last, so the sample starts
    // and ends exactly at SILENCE.
    if (i < fade_in) x *= static_cast<double>(i) / fade_in;
    if (n - 1 - i < fade_out) x *= static_cast<double>(n - 1 - i) / fade_out;
    // A value of 0.7 becomes 32768 + 22937 = 55705, and -0.7 becomes 9831.
    long v = SILENCE + std::lround(x * 32767.0);
    s.frames[i] = static_cast<uint16_t>(std::clamp(v, 0L, 65535L));
  }
  return s;
}
