// Headless there is no sound installed: the music door keeps its record and
// never reaches the library's player (which would crash without a timer).
#include <gtest/gtest.h>

#include "media/resources.h"
#include "media/sound.h"
#include "support/headless.h"

namespace {

TEST(MusicDoor, WithoutSoundTunesAreRecordedAndNeverPlayed) {
  ASSERT_TRUE(datafile_loaded());
  ASSERT_FALSE(sound_installed());
  play_music(music_neutral[0], true);
  EXPECT_EQ(last_music_call, music_neutral[0]);
  EXPECT_EQ(midi_pos, -1) << "the library's player started";
  stop_music();
  EXPECT_EQ(last_music_call, nullptr);
  play_music(music_fight[1], false);
  play_music(nullptr, true);  // the same as stopping
  EXPECT_EQ(last_music_call, nullptr);
}

}  // namespace
