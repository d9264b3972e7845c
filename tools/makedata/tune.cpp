/*
 * Compiles a note list into MIDI tracks in three stages. read() sorts the text into tempo, meter,
 * patterns and tracks, the notes kept as tokens; play_track() walks a track's tokens, unfolding
 * repeats and patterns into events at absolute ticks; encode_events() sorts these and writes them
 * as bytes with delta times. Playing needs the bar length and the patterns, so the whole text is
 * read first, and a track may use a pattern defined below it. Encoding waits until the tracks
 * prove equally long, since their common length fixes where each one ends.
 */
#include "tune.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>

#include "text_art.h"

namespace {

// General MIDI drum kit notes by the names our tunes use.
struct Drum {
  const char* name;
  int note;
};
const Drum DRUMS[] = {
    {"kick2", 35},  {"kick", 36},    {"rim", 37},      {"snare", 38},    {"clap", 39},
    {"snare2", 40}, {"ftom", 41},    {"hat", 42},      {"ltom", 43},     {"phat", 44},
    {"mtom", 45},   {"ohat", 46},    {"htom", 47},     {"crash", 49},    {"ride", 51},
    {"bell", 53},   {"tamb", 54},    {"splash", 55},   {"cowbell", 56},  {"crash2", 57},
    {"bongo", 60},  {"bongolo", 61}, {"conga", 63},    {"congalo", 64},  {"timbale", 65},
    {"cabasa", 69}, {"claves", 75},  {"wood", 76},     {"triangle", 81}, {"shaker", 82},
};

const int DRUM_CHANNEL = 9;  // MIDI channel 10, counted from 0
const int MAX_TRACKS = 32;   // the library's MIDI holds 32 tracks; one is the conductor
const int MAX_PATTERN_DEPTH = 16;
// 4 * 96 = 384 ticks. The lengths 1 to 32 come out whole even when dotted or triplet; the
// shortest, 32t, is 12 * 2 / 3 = 8.
const int WHOLE = 4 * TUNE_DIVISIONS;

// Carries its line number because mistakes in the notes show up only when they are played, after
// reading is over.
struct Token {
  std::string text;
  int line;
};

// A MIDI event at a tick; at one tick, note-offs go first (so a note can be
// struck again at once) and the end of the track last.
struct Event {
  int tick;
  int order;  // 0 note off, 1 set-up and note on, 2 end of track
  std::vector<uint8_t> bytes;
};

struct Track {
  std::string name;
  int line = 0;
  // -1 means not given: a track without a channel is refused, one without a program sends no
  // program change.
  int channel = -1;
  int program = -1;
  int volume = 100;
  int pan = 64;
  int gate = 90;
  std::vector<Token> tokens;
};

// Writes a MIDI variable-length quantity: seven bits a byte, highest group first, the top bit set
// on all but the last byte. The groups are found lowest first, hence the buffer: 200 yields 0x48,
// then 0x01, and is written as 0x81 0x48. value must not be negative.
void put_delta(std::vector<uint8_t>& out, int value) {
  uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = value & 0x7F;
    value >>= 7;
  } while (value > 0);
  while (n > 1) out.push_back(bytes[--n] | 0x80);
  out.push_back(bytes[0]);
}

std::vector<uint8_t> encode_events(std::vector<Event> events) {
  // Stability matters: set-up events and note-ons share order 1, and at tick 0 the set-up, pushed
  // first, has to stay ahead of the notes.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<uint8_t> out;
  int now = 0;
  for (const Event& e : events) {
    put_delta(out, e.tick - now);
    now = e.tick;
    out.insert(out.end(), e.bytes.begin(), e.bytes.end());
  }
  return out;
}

// Holds what read() gathers for one tune. Nothing is reset, so each tune needs an object of its
// own.
class TuneCompiler {
 public:
  explicit TuneCompiler(const std::string& source) : source(source) {}

  MidiData compile(const std::string& text) {
    read(text);
    if (tempo <= 0) fail(0, "the tune has no tempo");
    if (tracks.empty()) fail(0, "the tune has no track");
    if (static_cast<int>(tracks.size()) > MAX_TRACKS - 1) fail(0, "too many tracks");

    MidiData midi;
    midi.divisions = TUNE_DIVISIONS;
    std::vector<std::vector<Event>> played;
    int length = -1;
    for (const Track& t : tracks) {
      int end_tick = 0;
      played.push_back(play_track(t, end_tick));
      // Zero is a multiple of the bar length, so the bar test below would let an empty track
      // through.
      if (end_tick == 0) fail(t.line, "track " + t.name + " is empty");
      if (end_tick % bar_ticks != 0)
        fail(t.line, "track " + t.name + " does not end on a bar line");
      if (length < 0) length = end_tick;
      if (end_tick != length)
        fail(t.line, "track " + t.name + " lasts " + describe(end_tick) + ", the first track " +
                         describe(length) + ": the tune would not loop cleanly");
    }
    // Ticks to quarter notes to seconds: 16 bars of 4/4 at tempo 120 are 6144 ticks, 64 quarter
    // notes, 32 seconds.
    double seconds = length / static_cast<double>(TUNE_DIVISIONS) * 60.0 / tempo;
    if (seconds < TUNE_MIN_SECONDS || seconds > TUNE_MAX_SECONDS)
      fail(0, "the tune lasts " + std::to_string(seconds) + " s, not 20 to 60");

    midi.track[0] = encode_events(conductor(length));
    // The conductor has track 0, so the tune's tracks move up by one. The end event sits at the
    // common length and not at the last note-off, so a closing rest keeps its full time.
    for (size_t i = 0; i < played.size(); ++i) {
      played[i].push_back(Event{length, 2, {0xFF, 0x2F, 0x00}});
      midi.track[i + 1] = encode_events(played[i]);
    }
    return midi;
  }

 private:
  [[noreturn]] void fail(int line, const std::string& what) const {
    throw std::runtime_error(source + ":" + std::to_string(line) + ": " + what);
  }

  std::string describe(int ticks) const {
    return std::to_string(ticks / bar_ticks) + " bars and " +
           std::to_string(ticks % bar_ticks) + " ticks";
  }

  static bool number(const std::string& s, int& value) {
    // Nine digits at most keep stoi within int; signs fail the digit test below.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = std::stoi(s);
    return true;
  }

  int number_in(const std::string& s, int low, int high, int line, const std::string& what) const {
    int v = 0;
    if (!number(s, v) || v < low || v > high)
      fail(line, what + " must be a number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not '" + s + "'");
    return v;
  }

  // Splits the text into lines of tokens and sorts them into the tune's
  // settings, its patterns and its tracks.
  void read(const std::string& text) {
    std::istringstream in(text);
    std::string line_text;
    int line = 0;
    std::vector<Token>* body = nullptr;  // where note lines go
    bool in_pattern = false;
    while (std::getline(in, line_text)) {
      ++line;
      std::vector<std::string> w = words_of_line(line_text);
      if (w.empty()) continue;

      if (w[0] == "end") {
        if (!in_pattern || w.size() != 1) fail(line, "'end' closes a pattern and stands alone");
        in_pattern = false;
        // Notes after a pattern do not fall back to the track above it; they need a new header
        // first.
        body = nullptr;
      } else if (in_pattern && (w[0] == "pattern" || w[0] == "track")) {
        fail(line, "a pattern must be closed with 'end' first");
      } else if (w[0] == "tempo") {
        if (w.size() != 2 || tempo > 0 || !tracks.empty())
          fail(line, "one 'tempo <bpm>' before the tracks");
        tempo = number_in(w[1], 20, 300, line, "the tempo");
      } else if (w[0] == "meter") {
        size_t slash = w.size() == 2 ? w[1].find('/') : std::string::npos;
        if (slash == std::string::npos || !tracks.empty())
          fail(line, "'meter <beats>/<note>' before the tracks");
        int beats = number_in(w[1].substr(0, slash), 1, 16, line, "the beats of a bar");
        int note = number_in(w[1].substr(slash + 1), 1, 16, line, "the note of a beat");
        if (WHOLE % note != 0) fail(line, "the note of a beat must be 1, 2, 4, 8 or 16");
        // 3/4 gives 3 * 96 = 288 ticks, and 6/8 gives 6 * 48 = 288.
        bar_ticks = beats * (WHOLE / note);
        meter_beats = beats;
        meter_note = note;
      } else if (w[0] == "pattern") {
        if (w.size() != 2) fail(line, "'pattern <name>'");
        if (patterns.count(w[1])) fail(line, "pattern " + w[1] + " is defined twice");
        // Entries of a map keep their address as others are added, so body stays valid.
        body = &patterns[w[1]];
        in_pattern = true;
      } else if (w[0] == "track") {
        // push_back may move the tracks in memory, so body must be pointed at the newest one each
        // time.
        tracks.push_back(read_track_header(w, line));
        body = &tracks.back().tokens;
      } else {
        if (!body) fail(line, "notes outside a track or pattern");
        for (const std::string& t : w) body->push_back(Token{t, line});
      }
    }
    if (in_pattern) fail(line, "the last pattern has no 'end'");
  }

  Track read_track_header(const std::vector<std::string>& w, int line) {
    Track t;
    t.line = line;
    if (w.size() < 2 || w.size() % 2 != 0) fail(line, "'track <name>' then pairs of setting and value");
    t.name = w[1];
    for (size_t i = 2; i + 1 < w.size(); i += 2) {
      const std::string& key = w[i];
      const std::string& value = w[i + 1];
      // Stored from 0, as the status bytes need it: 10 becomes 9, the drum channel.
      if (key == "channel") t.channel = number_in(value, 1, 16, line, "the channel") - 1;
      else if (key == "program") t.program = number_in(value, 0, 127, line, "the program");
      else if (key == "volume") t.volume = number_in(value, 0, 127, line, "the volume");
      else if (key == "pan") t.pan = number_in(value, 0, 127, line, "the pan");
      else if (key == "gate") t.gate = number_in(value, 1, 100, line, "the gate");
      else fail(line, "unknown track setting '" + key + "'");
    }
    // Tested after the loop because the settings may come in any order.
    if (t.channel < 0) fail(line, "track " + t.name + " needs a channel");
    if (t.channel == DRUM_CHANNEL && t.program >= 0) fail(line, "the drum channel takes no program");
    for (const Track& other : tracks)
      if (other.name == t.name) fail(line, "track " + t.name + " is defined twice");
    return t;
  }

  std::vector<Event> conductor(int length) const {
    // Microseconds per quarter note, sent as three bytes, high byte first: tempo 150 gives 400000,
    // or 06 1A 80. The slowest tempo, 20, gives 3000000, which still fits. compile() has already
    // refused a tempo of 0.
    int micros = 60000000 / tempo;
    // The note of a beat is sent as a power of two: 8 becomes 3.
    int denominator_power = 0;
    while ((1 << denominator_power) < meter_note) ++denominator_power;
    return {
        Event{0, 1, {0xFF, 0x51, 0x03, uint8_t(micros >> 16), uint8_t(micros >> 8), uint8_t(micros)}},
        Event{0, 1, {0xFF, 0x58, 0x04, uint8_t(meter_beats), uint8_t(denominator_power), 24, 8}},
        Event{length, 2, {0xFF, 0x2F, 0x00}},
    };
  }

  // The state of a track while its notes are played out.
  struct Playing {
    const Track* track;
    int tick = 0;
    int length = TUNE_DIVISIONS;
    int velocity = 96;
    int octave = 4;
    std::vector<Event> events;
  };

  std::vector<Event> play_track(const Track& t, int& end_tick) {
    Playing p;
    p.track = &t;
    uint8_t ch = static_cast<uint8_t>(t.channel);
    if (t.program >= 0) p.events.push_back(Event{0, 1, {uint8_t(0xC0 | ch), uint8_t(t.program)}});
    p.events.push_back(Event{0, 1, {uint8_t(0xB0 | ch), 7, uint8_t(t.volume)}});
    p.events.push_back(Event{0, 1, {uint8_t(0xB0 | ch), 10, uint8_t(t.pan)}});
    play(p, t.tokens, 0, t.tokens.size(), 0, 0);
    end_tick = p.tick;
    return p.events;
  }

  // Plays tokens begin to end - 1, calling itself for repeats and, through play_pattern, for
  // patterns. The one Playing of the track is passed along by reference, so a length, velocity or
  // octave set inside a pattern still holds after it.
  void play(Playing& p, const std::vector<Token>& tokens, size_t begin, size_t end, int transpose,
            int depth) {
    for (size_t i = begin; i < end; ++i) {
      const Token& tok = tokens[i];
      const std::string& s = tok.text;
      if (s == "|") {
        // Ticks count from the start of the track, so whether a '|' inside a pattern holds depends
        // on where the pattern is played.
        if (p.tick % bar_ticks != 0)
          fail(tok.line, "bar line after " + describe(p.tick) + " in track " + p.track->name);
      } else if (s == "[") {
        size_t close = matching_close(tokens, i, end);
        // A bare ']' leaves an empty string here, which number_in refuses.
        int times = number_in(tokens[close].text.substr(1), 1, 64, tokens[close].line,
                              "the repeat count after ']'");
        for (int n = 0; n < times; ++n) play(p, tokens, i + 1, close, transpose, depth);
        // The loop's own ++i then steps past the ']'.
        i = close;
      } else if (s[0] == ']') {
        fail(tok.line, "']' without '['");
      } else if (s[0] == '@') {
        play_pattern(p, tok, transpose, depth);
      } else if (s[0] == 'l' && s.size() > 1 && std::isdigit(static_cast<unsigned char>(s[1]))) {
        // The digit required after the 'l' lets "ltom" go on to play_chord as a drum.
        p.length = length_of(s.substr(1), tok.line);
      } else if (s[0] == 'v' && s.size() > 1 && std::isdigit(static_cast<unsigned char>(s[1]))) {
        p.velocity = number_in(s.substr(1), 1, 127, tok.line, "the velocity");
      } else {
        play_chord(p, tok, transpose);
      }
    }
  }

  // Starts on the '[' itself, so level is 1 after the first step, and stops where it falls back to
  // 0. The search ends at end, so a '[' opened within a repeat or pattern must be closed there
  // too.
  size_t matching_close(const std::vector<Token>& tokens, size_t open, size_t end) const {
    int level = 0;
    for (size_t j = open; j < end; ++j) {
      if (tokens[j].text == "[") ++level;
      else if (tokens[j].text[0] == ']' && --level == 0) return j;
    }
    fail(tokens[open].line, "'[' without ']'");
  }

  void play_pattern(Playing& p, const Token& tok, int transpose, int depth) {
    std::string name = tok.text.substr(1);
    int shift = 0;
    size_t caret = name.find('^');
    if (caret != std::string::npos) {
      std::string amount = name.substr(caret + 1);
      // number_in takes digits only, so the sign is cut off first and put back after: "riff^-5"
      // gives 5, then -5.
      bool negative = !amount.empty() && amount[0] == '-';
      shift = number_in(negative ? amount.substr(1) : amount, 0, 48, tok.line, "the transposition");
      if (negative) shift = -shift;
      name.erase(caret);
    }
    auto found = patterns.find(name);
    if (found == patterns.end()) fail(tok.line, "no pattern named '" + name + "'");
    // A track's own tokens run at depth 0, so 16 nested patterns pass and a 17th is refused, which
    // stops a pattern that plays itself.
    if (depth >= MAX_PATTERN_DEPTH) fail(tok.line, "patterns nested too deep (does one play itself?)");
    // Shifts add up: @a^12 with @b^-5 inside it plays b 7 semitones higher.
    play(p, found->second, 0, found->second.size(), transpose + shift, depth + 1);
  }

  // "4", "8.", "8t", "2~8": ticks.
  int length_of(const std::string& s, int line) const {
    // Parts joined by '~' are summed: "8." is 48 * 3 / 2 = 72, "8t" is 48 * 2 / 3 = 32, and "2~8"
    // is 192 + 48 = 240.
    int total = 0;
    std::istringstream parts(s);
    std::string part;
    while (std::getline(parts, part, '~')) {
      bool dotted = false, triplet = false;
      while (!part.empty() && (part.back() == '.' || part.back() == 't')) {
        (part.back() == '.' ? dotted : triplet) = true;
        part.pop_back();
      }
      int n = 0;
      if (!number(part, n) || (n != 1 && n != 2 && n != 4 && n != 8 && n != 16 && n != 32))
        fail(line, "a length is 1, 2, 4, 8, 16 or 32, maybe with '.' or 't': '" + s + "'");
      int ticks = WHOLE / n;
      if (dotted) ticks = ticks * 3 / 2;
      if (triplet) ticks = ticks * 2 / 3;
      total += ticks;
    }
    // An empty string, as from "c4/", gives getline no part at all, so the test in the loop never
    // sees it.
    if (total <= 0) fail(line, "empty length '" + s + "'");
    return total;
  }

  // One sound of a chord: a drum name, n<number>, or a pitch like "f#3".
  int note_of(Playing& p, const std::string& s, int transpose, int line) {
    // Drum names go first, so "bell" or "crash" is not taken for a pitch. Like raw n numbers, they
    // return before any transposition.
    for (const Drum& d : DRUMS)
      if (s == d.name) return d.note;
    if (s.size() > 1 && s[0] == 'n' && std::isdigit(static_cast<unsigned char>(s[1])))
      return number_in(s.substr(1), 0, 127, line, "a note number");
    static const int SEMITONE[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (s.empty() || s[0] < 'a' || s[0] > 'g') fail(line, "not a note: '" + s + "'");
    int pitch = SEMITONE[s[0] - 'a'];
    size_t i = 1;
    // The first letter is the note, so in "bb" only the second b is a flat.
    if (i < s.size() && s[i] == '#') pitch += 1, ++i;
    else if (i < s.size() && s[i] == 'b') pitch -= 1, ++i;
    // Kept in p for later notes without an octave: in "c3+e+g" all three use 3.
    if (i < s.size()) p.octave = number_in(s.substr(i), 0, 9, line, "the octave of '" + s + "'");
    // c4 is (4 + 1) * 12 + 0 = 60. A flat may cross the octave: cb4 is 59.
    int note = (p.octave + 1) * 12 + pitch;
    if (p.track->channel != DRUM_CHANNEL) note += transpose;
    if (note < 0 || note > 127) fail(line, "note '" + s + "' out of range");
    return note;
  }

  void play_chord(Playing& p, const Token& tok, int transpose) {
    std::string notes = tok.text;
    int length = p.length;
    size_t slash = notes.find('/');
    if (slash != std::string::npos) {
      // Holds for this token alone; p.length is left as it was.
      length = length_of(notes.substr(slash + 1), tok.line);
      notes.erase(slash);
    }
    if (notes == "r") {
      p.tick += length;
      return;
    }
    uint8_t ch = static_cast<uint8_t>(p.track->channel);
    // At gate 90 a quarter note sounds 96 * 90 / 100 = 86 ticks. The minimum of 1 matters because
    // a note-off on the tick of its own note-on would be sorted ahead of it and leave the note
    // hanging. With gate at most 100, the note-off comes no later than the end of the note's
    // length.
    int sounding = std::max(1, length * p.track->gate / 100);
    std::istringstream parts(notes);
    std::string one;
    while (std::getline(parts, one, '+')) {
      uint8_t note = static_cast<uint8_t>(note_of(p, one, transpose, tok.line));
      p.events.push_back(Event{p.tick, 1, {uint8_t(0x90 | ch), note, uint8_t(p.velocity)}});
      p.events.push_back(Event{p.tick + sounding, 0, {uint8_t(0x80 | ch), note, 0}});
    }
    // Time moves on once for the whole chord, by its full length whatever the gate.
    p.tick += length;
  }

  std::string source;
  int tempo = 0;
  int bar_ticks = WHOLE;
  int meter_beats = 4;
  int meter_note = 4;
  std::map<std::string, std::vector<Token>> patterns;
  std::vector<Track> tracks;
};

}  // namespace

MidiData compile_tune(const std::string& text, const std::string& source) {
  return TuneCompiler(source).compile(text);
}
