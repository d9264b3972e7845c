// The tunes and samples: the built datafile's nine tunes loop cleanly, last
// 20 to 60 seconds and use only instruments the installed patch set has; its
// twelve samples are short, distinct and never clip. And the two languages
// they are written in: what the note lists and sound recipes compile to,
// and the errors a mistake in them gives.
#include <allegro.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/patch_set.h"
#include "media/resources.h"
#include "media/settings.h"
#include "support/headless.h"
#include "synth.h"
#include "tune.h"

namespace {

// ---- A small reader of raw MIDI track bytes, independent of the compiler ----

struct MidiEvent {
  // Counted from the start of the track, not from the event before.
  int tick;
  // The status byte and its data; the delta time in front is not kept.
  std::vector<uint8_t> bytes;
  bool operator==(const MidiEvent& o) const { return tick == o.tick && bytes == o.bytes; }
};

std::ostream& operator<<(std::ostream& out, const MidiEvent& e) {
  out << "{" << e.tick << ":";
  // The cast prints a number instead of a character, and std::dec restores the stream so that the
  // next tick comes out in decimal.
  for (uint8_t b : e.bytes) out << " " << std::hex << int(b) << std::dec;
  return out << "}";
}

// Decodes one track (no running status: our compiler never uses it).
std::vector<MidiEvent> decode_track(const uint8_t* data, int len) {
  std::vector<MidiEvent> events;
  int i = 0, tick = 0;
  while (i < len) {
    // A delta time comes in groups of seven bits, highest first, and a set top bit means another
    // byte follows. The bytes 8F 00 give 15 << 7 = 1920.
    int delta = 0;
    uint8_t b;
    do {
      b = data[i++];
      delta = (delta << 7) | (b & 0x7F);
    } while (b & 0x80);
    tick += delta;
    int status = data[i];
    int size;
    // A meta event is FF, a type, a length and that many data bytes: end of track (FF 2F 00) takes
    // 3 bytes and a tempo (FF 51 03 ...) takes 6. The length is read as a single byte, so it must
    // stay below 128.
    if (status == 0xFF) size = 3 + data[i + 2];
    else if ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) size = 2;
    else size = 3;
    events.push_back(MidiEvent{tick, std::vector<uint8_t>(data + i, data + i + size)});
    i += size;
  }
  return events;
}

// Takes the compiler's own track vectors, while decode_track also reads the tracks of a loaded
// MIDI.
std::vector<MidiEvent> decode(const std::vector<uint8_t>& track) {
  return decode_track(track.data(), static_cast<int>(track.size()));
}

// What the tests need to know about one tune, gathered over its tracks by facts_of.
struct TuneFacts {
  int divisions = 0;
  // Stays 0 when no tempo event is found; with several, the last one read counts.
  int micros_per_quarter = 0;
  // One entry for each different track ending, so a size of 1 means that all used tracks end
  // together.
  std::set<int> end_ticks;
  bool every_track_ends_with_end_of_track = true;
  std::set<int> channels;  // 1..16, those that strike notes
  std::set<int> programs;
  std::set<int> drum_notes;
  int hanging_notes = 0;  // struck and never released
  int notes = 0;
  // Needs at least one end tick and a nonzero divisions. For example 1920 ticks at 96 a quarter
  // are 20 quarters, and at 1000000 microseconds each they last 20 seconds.
  double seconds() const {
    return *end_ticks.begin() / static_cast<double>(divisions) * micros_per_quarter / 1e6;
  }
};

TuneFacts facts_of(MIDI* m) {
  TuneFacts f;
  f.divisions = m->divisions;
  for (const auto& t : m->track) {
    // A MIDI has a fixed array of 32 tracks, and the unused ones have no data. Skipping them also
    // keeps events.back() from being called on an empty list.
    if (!t.data || t.len == 0) continue;
    std::vector<MidiEvent> events = decode_track(t.data, t.len);
    const MidiEvent& last = events.back();
    if (last.bytes != std::vector<uint8_t>{0xFF, 0x2F, 0x00}) f.every_track_ends_with_end_of_track = false;
    f.end_ticks.insert(last.tick);
    // One counter for each channel and key, at channel * 128 + key. It starts afresh for each
    // track, so a note must be released in the track that struck it.
    std::vector<int> down(16 * 128, 0);
    for (const MidiEvent& e : events) {
      // Meta events give kind 0xF0, which matches none of the channel messages tested below.
      int kind = e.bytes[0] & 0xF0, ch = e.bytes[0] & 0x0F;
      if (e.bytes[0] == 0xFF && e.bytes[1] == 0x51)
        f.micros_per_quarter = (e.bytes[3] << 16) | (e.bytes[4] << 8) | e.bytes[5];
      if (kind == 0xC0) f.programs.insert(e.bytes[1]);
      // A note-on with velocity 0 is a release by the MIDI standard, so it is not counted here but
      // lowers the counter below.
      if (kind == 0x90 && e.bytes[2] > 0) {
        ++f.notes;
        ++down[ch * 128 + e.bytes[1]];
        f.channels.insert(ch + 1);
        // Channels are numbered from 0 in the status byte, so 9 is channel 10, the drums.
        if (ch == 9) f.drum_notes.insert(e.bytes[1]);
      }
      if (kind == 0x80 || (kind == 0x90 && e.bytes[2] == 0)) --down[ch * 128 + e.bytes[1]];
    }
    // A surplus release leaves a negative count, which must not cancel out a hanging note on
    // another key.
    for (int d : down) f.hanging_notes += std::max(d, 0);
  }
  return f;
}

// ---- The built datafile ----------------------------------------------------

class BuiltAudio : public ::testing::Test {
 protected:
  // The datafile is loaded once for the whole suite and shared by its tests, which only read it.
  static void SetUpTestSuite() {
    // Allegro keeps one password for all packfiles, so it is set before the load and cleared
    // afterwards, or later opens would use it too.
    packfile_password(DATAFILE_PASSWORD);
    d = load_datafile(GAME_DATAFILE_PATH);
    packfile_password(nullptr);
  }
  static void TearDownTestSuite() {
    if (d) unload_datafile(d);
    d = nullptr;
  }
  // A failed load stops each test here, before tune() or sample() can index a null pointer.
  void SetUp() override { ASSERT_NE(d, nullptr) << "cannot load " << GAME_DATAFILE_PATH; }
  // Relies on the nine tunes lying one after another from DAT_MUSIC_FIGHT. The index is not
  // checked, so callers must stay within 0 to 8.
  static MIDI* tune(int i) { return static_cast<MIDI*>(d[DAT_MUSIC_FIGHT + i].dat); }
  // The same for the twelve samples from DAT_SND_ATTACK, with indices 0 to 11.
  static SAMPLE* sample(int i) { return static_cast<SAMPLE*>(d[DAT_SND_ATTACK + i].dat); }
  static DATAFILE* d;
};
DATAFILE* BuiltAudio::d = nullptr;

// In the order of the datafile, as the tests use one index for both the name and the tune.
const char* const TUNE_NAMES[9] = {"fight 0",   "fight 1",   "friendly town 0",
                                   "friendly town 1", "neutral 0", "neutral 1",
                                   "neutral 2", "unfriendly 0", "unfriendly 1"};

TEST_F(BuiltAudio, EveryTuneLoopsCleanlyWithinTwentyToSixtySeconds) {
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(TUNE_NAMES[i]);
    TuneFacts f = facts_of(tune(i));
    EXPECT_TRUE(f.every_track_ends_with_end_of_track);
    // An assertion, because seconds() below reads the first end tick and must not run on an empty
    // set. It ends the test, so the tunes after a failing one go unchecked.
    ASSERT_EQ(f.end_ticks.size(), 1u) << "all tracks must end together, or the loop drifts";
    ASSERT_GT(f.micros_per_quarter, 0) << "no tempo";
    EXPECT_GE(f.seconds(), 20.0);
    EXPECT_LE(f.seconds(), 60.0);
    EXPECT_EQ(f.hanging_notes, 0) << "a note still sounding when the tune starts over";
  }
}

TEST_F(BuiltAudio, EveryTuneHasMelodyBassChordsAndDrums) {
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(TUNE_NAMES[i]);
    TuneFacts f = facts_of(tune(i));
    // The parts are not told apart by their role: four sounding channels, one of them the drums,
    // stand for melody, bass, chords and drums.
    EXPECT_GE(f.channels.size(), 4u);
    EXPECT_TRUE(f.channels.count(10)) << "no drums on channel 10";
    EXPECT_GE(f.programs.size(), 3u);
    EXPECT_GE(f.notes, 100);
  }
}

TEST_F(BuiltAudio, FightTunesAreTheFastest) {
  int slowest_fight = 1 << 30;
  for (int i = 0; i < 2; ++i) slowest_fight = std::min(slowest_fight, facts_of(tune(i)).micros_per_quarter);
  for (int i = 2; i < 9; ++i)
    EXPECT_GT(facts_of(tune(i)).micros_per_quarter, slowest_fight) << TUNE_NAMES[i];
}

TEST_F(BuiltAudio, TunesAreDistinct) {
  for (int a = 0; a < 9; ++a) {
    for (int b = a + 1; b < 9; ++b) {
      bool same = true;
      for (int t = 0; t < 32 && same; ++t) {
        const auto& x = tune(a)->track[t];
        const auto& y = tune(b)->track[t];
        // Lengths are compared first so that std::equal stays within both tracks, and two empty
        // tracks match without their data pointers being touched. One differing track is enough to
        // end the loop.
        same = x.len == y.len && (x.len == 0 || std::equal(x.data, x.data + x.len, y.data));
      }
      EXPECT_FALSE(same) << TUNE_NAMES[a] << " and " << TUNE_NAMES[b];
    }
  }
}

// An instrument the patch set lacks is silent: every program and drum the
// tunes use must be in the installed freepats, and each of its files there.
TEST_F(BuiltAudio, TunesUseOnlyInstrumentsTheInstalledPatchSetHas) {
  std::ifstream in(FREEPATS_LIST);
  if (!in) GTEST_SKIP() << "freepats is not installed";
  std::stringstream text;
  text << in.rdbuf();
  // The patch list is translated to an index whose lines start with a number and a file path, and
  // the loop below sorts those numbers into programs and drums.
  std::istringstream index(translate_timidity_patches(text.str(), FREEPATS_DIR));
  std::set<int> programs, drums;
  bool in_drums = false;
  std::string line;
  // Melodic entries are numbered from 1 while the program bytes in a track start at 0, so the loop
  // takes one off: entry 1 is program 0. Drum entries are keys and are kept as they are.
  while (std::getline(index, line)) {
    std::istringstream words(line);
    std::string first, path;
    words >> first >> path;
    // Never switched back, so all numbered entries after this marker count as drums.
    if (path == "begin_multipatch") in_drums = true;
    // Marker lines name no patch file, and std::stoi would throw on the word end_multipatch.
    if (first == "end_multipatch" || path == "begin_multipatch") continue;
    EXPECT_TRUE(file_exists(path)) << path;
    (in_drums ? drums : programs).insert(std::stoi(first) - (in_drums ? 0 : 1));
  }
  for (int i = 0; i < 9; ++i) {
    TuneFacts f = facts_of(tune(i));
    for (int p : f.programs) EXPECT_TRUE(programs.count(p)) << TUNE_NAMES[i] << ": program " << p;
    for (int n : f.drum_notes) EXPECT_TRUE(drums.count(n)) << TUNE_NAMES[i] << ": drum " << n;
  }
}

// The limit is exclusive: a sample must be shorter than max_seconds.
struct SampleLimit {
  const char* name;
  double max_seconds;
};
// Same order as the samples in the datafile, since one index picks both.
const SampleLimit SAMPLES[12] = {
    {"attack 0", 1.0}, {"attack 1", 1.0}, {"attack 2", 1.0}, {"click", 0.15},
    {"death 0", 1.0},  {"death 1", 1.0},  {"etu", 1.0},      {"fail", 1.0},
    {"hide", 1.0},     {"pickup", 1.0},   {"step", 0.15},    {"succeed", 1.0},
};

TEST_F(BuiltAudio, SamplesAreShortSixteenBitMonoAndNeverClip) {
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(SAMPLES[i].name);
    SAMPLE* s = sample(i);
    EXPECT_EQ(s->bits, 16);
    EXPECT_EQ(s->stereo, 0);
    EXPECT_EQ(s->freq, 22050);
    // For a mono sample len counts frames, so 0.15 seconds at 22050 Hz allows at most 3307 of
    // them.
    EXPECT_LT(s->len / static_cast<double>(s->freq), SAMPLES[i].max_seconds);
    // Allegro's 16-bit samples are unsigned with silence at 0x8000, so loudness is the distance
    // from that value.
    const uint16_t* v = static_cast<const uint16_t*>(s->data);
    int peak = 0;
    for (unsigned long k = 0; k < s->len; ++k) peak = std::max(peak, std::abs(int(v[k]) - 0x8000));
    EXPECT_GT(peak, 0x8000 / 4) << "too quiet to be heard at the game's volumes";
    // The largest distance let through is 32766, that is, values from 0x0002 to 0xFFFE.
    EXPECT_LT(peak, 0x7FFF) << "clips";
    // A first or last frame away from the silent level would be a sudden jump, which is heard as a
    // click.
    EXPECT_EQ(v[0], 0x8000) << "starts with a click";
    EXPECT_EQ(v[s->len - 1], 0x8000) << "stops with a click";
  }
}

TEST_F(BuiltAudio, SamplesAreDistinct) {
  for (int a = 0; a < 12; ++a) {
    for (int b = a + 1; b < 12; ++b) {
      SAMPLE* x = sample(a);
      SAMPLE* y = sample(b);
      const uint16_t* xv = static_cast<const uint16_t*>(x->data);
      const uint16_t* yv = static_cast<const uint16_t*>(y->data);
      // Equal lengths are required first, so std::equal cannot run past the end of the second
      // sample.
      EXPECT_FALSE(x->len == y->len && std::equal(xv, xv + x->len, yv))
          << SAMPLES[a].name << " and " << SAMPLES[b].name;
    }
  }
}

// ---- The note-list language ------------------------------------------------

// Long enough to pass the 20-second minimum: at 60 quarters a minute a 4/4
// bar is 4 seconds, so 5 bars.
const char* const SMALL_TUNE =
    "tempo 60\n"
    "track lead channel 2 program 5 volume 90 pan 30 gate 50\n"
    "  c4/4 e4+g/8 r/8 c4/2 | [ r/1 | ]4\n"
    "track kit channel 10\n"
    "  kick/4 l8 hat hat v50 snare/2 | [ r/1 | ]4\n";

TEST(TuneLanguage, CompilesNotesChordsRestsAndSettingsToTrackEvents) {
  MidiData m = compile_tune(SMALL_TUNE, "small.tune");
  // At 96 ticks a quarter a 4/4 bar is 384 ticks, so the five bars end at 1920, the tick of all
  // three end-of-track events below.
  EXPECT_EQ(m.divisions, 96);
  const std::vector<MidiEvent> conductor = {
      {0, {0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}},  // a million microseconds a quarter
      {0, {0xFF, 0x58, 0x04, 4, 2, 24, 8}},
      {1920, {0xFF, 0x2F, 0x00}},
  };
  EXPECT_EQ(decode(m.track[0]), conductor);
  // Channel 2 appears as 1 in the low half of the status byte. Controllers 7 and 10 are volume and
  // pan, and c4 is key 60. The chord's eighth is 48 ticks, of which gate 50 sounds 24, so it is
  // released at 120.
  const std::vector<MidiEvent> lead = {
      {0, {0xC1, 5}},          {0, {0xB1, 7, 90}},      {0, {0xB1, 10, 30}},
      {0, {0x91, 60, 96}},     {48, {0x81, 60, 0}},     // gate 50: half the quarter sounds
      {96, {0x91, 64, 96}},    {96, {0x91, 67, 96}},    // the chord, octave carried over
      {120, {0x81, 64, 0}},    {120, {0x81, 67, 0}},    // then an eighth of rest
      {192, {0x91, 60, 96}},   {288, {0x81, 60, 0}},    {1920, {0xFF, 0x2F, 0x00}},
  };
  EXPECT_EQ(decode(m.track[1]), lead);
  // A gate's fraction is cut off: 90 percent of a quarter is 86.4 and gives 86, an eighth gives
  // 43, and a half gives 172 from 172.8, so the snare ends at 192 + 172 = 364. The hats take their
  // length from l8, and v50 sets the velocity of the snare after it.
  const std::vector<MidiEvent> kit = {
      {0, {0xB9, 7, 100}},    {0, {0xB9, 10, 64}},    // defaults, and no program on drums
      {0, {0x99, 36, 96}},    {86, {0x89, 36, 0}},    // gate 90 by default
      {96, {0x99, 42, 96}},   {139, {0x89, 42, 0}},   {144, {0x99, 42, 96}},
      {187, {0x89, 42, 0}},   {192, {0x99, 38, 50}},  {364, {0x89, 38, 0}},
      {1920, {0xFF, 0x2F, 0x00}},
  };
  EXPECT_EQ(decode(m.track[2]), kit);
  for (int t = 3; t < 32; ++t) EXPECT_TRUE(m.track[t].empty());
}

// Keeps the note-ons and note-offs in track order, so tests of pitch and timing need not list
// settings and end events.
std::vector<MidiEvent> notes_of(const std::vector<uint8_t>& track) {
  std::vector<MidiEvent> notes;
  for (const MidiEvent& e : decode(track))
    if ((e.bytes[0] & 0xF0) == 0x90 || (e.bytes[0] & 0xF0) == 0x80) notes.push_back(e);
  return notes;
}

TEST(TuneLanguage, PatternsTransposeExceptOnDrumsAndRepeatsNest) {
  MidiData m = compile_tune(
      "tempo 60\n"
      "pattern up\n  c4/4 e4/4\nend\n"
      "track a channel 1 gate 100\n  @up^2 @up^-12 | [ [ r/4 ]2 r/2 | ]4\n"
      "track k channel 10 gate 100\n  [ @up^5 ]2 | [ r/1 | ]4\n",
      "t.tune");
  // The pattern's keys 60 and 64 become 62 and 66 under ^2, and 48 and 52 under ^-12. At a shared
  // tick the release comes before the next strike; the other way round, a repeated key would be
  // cut off as it starts.
  const std::vector<MidiEvent> melody = {
      {0, {0x90, 62, 96}},  {96, {0x80, 62, 0}},  {96, {0x90, 66, 96}},
      {192, {0x80, 66, 0}}, {192, {0x90, 48, 96}}, {288, {0x80, 48, 0}},
      {288, {0x90, 52, 96}}, {384, {0x80, 52, 0}},
  };
  EXPECT_EQ(notes_of(m.track[1]), melody) << "a full gate releases a note as the next strikes";
  std::vector<MidiEvent> drums = notes_of(m.track[2]);
  // Two notes, each struck and released, played twice. Their keys stay 60 and 64 despite the ^5,
  // because on the drum channel another key is another drum.
  ASSERT_EQ(drums.size(), 8u);
  for (const MidiEvent& e : drums) EXPECT_TRUE(e.bytes[1] == 60 || e.bytes[1] == 64) << e;
}

TEST(TuneLanguage, LengthsDotsTripletsAndTies) {
  MidiData m = compile_tune(
      "tempo 60\ntrack a channel 1 gate 100\n"
      "  c4/4. c4/8 c4/8t c4/8t c4/8t c4/4 | c4/2~4 c4/16. c4/32 c4/16 c4/16 | [ r/1 | ]3\n",
      "t.tune");
  std::vector<int> starts;
  for (const MidiEvent& e : notes_of(m.track[1]))
    if ((e.bytes[0] & 0xF0) == 0x90) starts.push_back(e.tick);
  // A dotted quarter is 144 ticks and each triplet eighth 32. The tied half and quarter strike
  // once and last 288, from 384 to 672; then come a dotted sixteenth of 36, a thirty-second of 12
  // and a sixteenth of 24.
  EXPECT_EQ(starts, (std::vector<int>{0, 144, 192, 224, 256, 288, 384, 672, 708, 720, 744}));
}

TEST(TuneLanguage, MistakesAreReportedWithTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The message is a part of the expected error text, and those beginning with t.tune:3 check the
  // reported line as well. Some limits in numbers: nine bars at tempo 120 last 18 seconds, sixteen
  // at tempo 60 last 64, and a9 would be key 129 where MIDI ends at 127.
  const Case cases[] = {
      {"track a channel 1\n  [ r/1 ]8\n", "no tempo"},
      {"tempo 60\n", "no track"},
      {"tempo 60\ntrack a channel 1\n  r/1 r/4 | [ r/1 ]4\n", "t.tune:3: bar line after 1 bars and 96 ticks"},
      {"tempo 60\ntrack a channel 1\n  [ r/1 ]5\ntrack b channel 2\n  [ r/1 ]6\n",
       "would not loop cleanly"},
      {"tempo 60\ntrack a channel 1\n  [ r/1 ]5 r/4\n", "does not end on a bar line"},
      {"tempo 120\ntrack a channel 1\n  [ r/1 ]9\n", "not 20 to 60"},
      {"tempo 60\ntrack a channel 1\n  [ r/1 ]16\n", "not 20 to 60"},
      {"tempo 60\ntrack a channel 1\n  @nothing [ r/1 ]5\n", "t.tune:3: no pattern named 'nothing'"},
      {"tempo 60\npattern p\n @p\nend\ntrack a channel 1\n  @p\n", "nested too deep"},
      {"tempo 60\ntrack a channel 1\n  h4 [ r/1 ]5\n", "not a note: 'h4'"},
      {"tempo 60\ntrack a channel 1\n  c4/3 [ r/1 ]5\n", "a length is 1, 2, 4, 8, 16 or 32"},
      {"tempo 60\ntrack a channel 1\n  c9/4 a9/4 [ r/1 ]5\n", "out of range"},
      {"tempo 60\ntrack a channel 1\n  [ r/1 \n", "'[' without ']'"},
      {"tempo 60\ntrack a channel 1\n  r/1 ]2\n", "']' without '['"},
      {"tempo 60\ntrack a channel 1\n  [ r/1 ]x\n", "the repeat count"},
      {"tempo 60\ntrack a channel 10 program 3\n", "the drum channel takes no program"},
      {"tempo 60\ntrack a program 3\n", "needs a channel"},
      {"tempo 60\ntrack a channel 17\n", "the channel must be a number from 1 to 16"},
      {"tempo 60\ntrack a channel 1 colour 3\n", "unknown track setting 'colour'"},
      {"tempo 60\ntrack a channel 1\ntrack a channel 2\n", "defined twice"},
      {"tempo 60\npattern p\n c4\n", "has no 'end'"},
      {"tempo 60\n c4/4\n", "notes outside a track or pattern"},
      {"tempo 60\ntrack a channel 1\ntempo 90\n", "one 'tempo <bpm>' before the tracks"},
  };
  for (const Case& c : cases) {
    try {
      compile_tune(c.text, "t.tune");
      // Reached when the compiler throws nothing. The loop goes on, so one run reports all failing
      // cases.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << "got: " << e.what() << "\nwanted: " << c.message;
    }
  }
}

// ---- The sound recipes -----------------------------------------------------

int peak_of(const SampleData& s, size_t from = 0, size_t to = ~size_t(0)) {
  // The largest distance from the silent level 0x8000 over the frames from `from` up to but not
  // including `to`. An end past the last frame is cut back, and an empty range gives 0.
  int peak = 0;
  for (size_t i = from; i < std::min(to, s.frames.size()); ++i)
    peak = std::max(peak, std::abs(int(s.frames[i]) - 0x8000));
  return peak;
}

TEST(SoundRecipe, MixIsScaledToItsPeakAndFadedAtBothEnds) {
  SampleData s = synthesize_sound("length 0.1\nrate 10000\npeak 0.5\nvoice square\n  freq 100\n", "s.snd");
  EXPECT_EQ(s.bits, 16);
  EXPECT_EQ(s.stereo, 0);
  EXPECT_EQ(s.freq, 10000);
  ASSERT_EQ(s.frames.size(), 1000u);
  // Half of full scale is 0.5 * 32768 = 16384, with one step left for rounding.
  EXPECT_NEAR(peak_of(s), 16384, 1);
  EXPECT_EQ(s.frames.front(), 0x8000);
  EXPECT_EQ(s.frames.back(), 0x8000);
  // A square wave at 100 Hz: high for the first 50 frames, low for the next.
  EXPECT_EQ(s.frames[25], 0x8000 + 16384);
  // Frames 25 and 75 lie in the middle of the two half waves, so the full height there also shows
  // that the fade-in is over by frame 25.
  EXPECT_EQ(s.frames[75], 0x8000 - 16384);
}

TEST(SoundRecipe, VoicesSoundOnlyInTheirOwnTime) {
  SampleData s = synthesize_sound(
      "length 0.1\nrate 10000\nvoice sine\n  freq 500\n  at 0.05\n  for 0.02\n", "s.snd");
  // At 10000 frames a second the voice starts at frame 500 and lasts 200 frames. Outside it the
  // mix must be exactly silent; frame 700 itself, on the boundary, is left unchecked.
  EXPECT_EQ(peak_of(s, 0, 500), 0);
  EXPECT_GT(peak_of(s, 500, 700), 20000);
  EXPECT_EQ(peak_of(s, 701), 0);
}

TEST(SoundRecipe, NoiseIsFixedByItsSeed) {
  // Ends in an unfinished seed setting, so that each call adds its own number and the recipes
  // differ in nothing else.
  const std::string recipe = "length 0.05\nvoice noise\n  filter lowpass 2000 q 0.7\n  seed ";
  SampleData a = synthesize_sound(recipe + "5\n", "a.snd");
  SampleData again = synthesize_sound(recipe + "5\n", "a.snd");
  SampleData other = synthesize_sound(recipe + "6\n", "b.snd");
  EXPECT_EQ(a.frames, again.frames);
  EXPECT_NE(a.frames, other.frames);
}

TEST(SoundRecipe, MistakesAreReportedWithTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Messages that begin with s.snd and a number check the reported line too. The pitch case fails
  // because half of rate 8000 is 4000, below the 5000 asked for, and the envelope case because its
  // third point goes back in time from 0.05 to 0.01.
  const Case cases[] = {
      {"voice sine\n", "no length"},
      {"length 0.1\n", "no voice"},
      {"length 0.1\nvoice organ\n", "s.snd:2: unknown wave 'organ'"},
      {"length 0.1\nvoice noise\n  freq 300\n", "s.snd:3: noise has no pitch"},
      {"length 0.1\nvoice sine\n  wobble 3\n", "unknown setting 'wobble'"},
      {"length 0.1\nvoice sine\n  env 0:0 0.05:1 0.01:0\n", "envelope points must follow in time"},
      {"length 0.1\nvoice sine\n  env 0:2\n", "out of range"},
      {"length 0.1\n  gain 3\n", "outside a voice"},
      {"length 0.1\nvoice sine\nrate 8000\n", "'rate' belongs before the first voice"},
      {"length 0.1\nrate 8000\nvoice sine\n  freq 5000\n", "a pitch above half the rate"},
      {"length 0.1\nvoice sine\n  gain 0\n", "the sound is silent"},
      {"length 0,1\nvoice sine\n", "not a number: '0,1'"},
      {"length 3\nvoice sine\n", "out of range"},
      {"length 0.1\nvoice sine\n  at 0.2\n", "starts after the end"},
      {"length 0.1\nvoice sine\n  filter notch 300\n", "unknown filter 'notch'"},
  };
  for (const Case& c : cases) {
    try {
      synthesize_sound(c.text, "s.snd");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << "got: " << e.what() << "\nwanted: " << c.message;
    }
  }
}

}  // namespace
