// Translating a TiMidity patch list (Debian's freepats) into the index the
// library's MIDI synth reads, and the installed freepats itself.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "media/patch_set.h"
#include "support/headless.h"

namespace {

// Melodic program 0 becomes 1 and 127 becomes 128, while drums keep their own numbers, 35 and 42,
// inside the block opened by 129. The melodic lines come first even though the list opens with the
// drum set.
TEST(PatchSet, MelodicProgramsCountFromOneAndDrumsFormOneMultipatch) {
  const std::string timidity =
      "dir /usr/share/midi/freepats\n"
      "# a comment\n"
      "drumset 0\n"
      " 35\tDrum_000/035_Kick_1.pat amp=100\n"
      " 42\tDrum_000/042_Hi-Hat_Closed.pat\n"
      "bank 0\n"
      " 0\tTone_000/000_Acoustic_Grand_Piano.pat amp=120 pan=center\n"
      " 127\tTone_000/127_Gunshot\n";
  // The dir line overrides the fallback directory, options such as amp=100 are dropped, and
  // 127_Gunshot gains its missing .pat.
  EXPECT_EQ(translate_timidity_patches(timidity, "/elsewhere"),
            "1 /usr/share/midi/freepats/Tone_000/000_Acoustic_Grand_Piano.pat\n"
            "128 /usr/share/midi/freepats/Tone_000/127_Gunshot.pat\n"
            "129 begin_multipatch\n"
            "35 /usr/share/midi/freepats/Drum_000/035_Kick_1.pat\n"
            "42 /usr/share/midi/freepats/Drum_000/042_Hi-Hat_Closed.pat\n"
            "end_multipatch\n");
}

TEST(PatchSet, OtherBanksAndDrumSetsAreLeftOut) {
  const std::string timidity =
      "bank 0\n 1 one\n"
      "bank 8\n 1 variation\n"
      "drumset 48\n 36 orchestral_kick\n"
      "drumset 0\n 36 kick\n"
      "source other.cfg\n"
      " 200 out_of_range\n";
  // Only bank 0 and drum set 0 survive, so key 36 appears once, as kick and not orchestral_kick.
  EXPECT_EQ(translate_timidity_patches(timidity, "/p"),
            "2 /p/one.pat\n129 begin_multipatch\n36 /p/kick.pat\nend_multipatch\n");
}

// A dir line affects only the entries after it: piano, listed before either one, keeps the default
// directory. The trailing slash of /a/ is not doubled.
TEST(PatchSet, PathsFollowTheLastDirAndAbsoluteNamesStay) {
  const std::string timidity =
      "bank 0\n"
      " 0 piano\n"
      "dir /a/\n"
      " 1 organ.pat\n"
      "dir /b\n"
      " 2 /abs/harp\n"
      " 3 strings\n";
  EXPECT_EQ(translate_timidity_patches(timidity, "/default"),
            "1 /default/piano.pat\n2 /a/organ.pat\n3 /abs/harp.pat\n4 /b/strings.pat\n");
}

TEST(PatchSet, NothingUsableGivesAnEmptyIndex) {
  EXPECT_EQ(translate_timidity_patches("", "/p"), "");
  // An entry ahead of any bank line belongs nowhere, and without drums no empty multipatch block
  // is written.
  EXPECT_EQ(translate_timidity_patches("dir /x\n# nothing\n 1 before_any_bank\n", "/p"), "");
}

// The real list: every patch it names must exist, or that instrument is silent.
TEST(PatchSet, InstalledFreepatsTranslatesToExistingPatches) {
  std::ifstream in(FREEPATS_LIST);
  if (!in) GTEST_SKIP() << "freepats is not installed";
  std::stringstream text;
  text << in.rdbuf();
  std::istringstream index(translate_timidity_patches(text.str(), FREEPATS_DIR));
  int melodic = 0, drums = 0;
  bool in_drums = false;
  std::string number, path;
  while (index >> number) {
    // This marker has no path after it, so reading one would swallow the next entry's number.
    if (number == "end_multipatch") continue;
    index >> path;
    if (path == "begin_multipatch") {
      in_drums = true;
      continue;
    }
    EXPECT_TRUE(file_exists(path)) << path;
    ++(in_drums ? drums : melodic);
  }
  // These minimums stop an empty or badly cut index from passing, since the loop would then check
  // few paths or none.
  EXPECT_GT(melodic, 40);
  EXPECT_GT(drums, 20);
}

}  // namespace
