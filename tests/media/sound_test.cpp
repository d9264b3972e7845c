// The shared sound rules: who hears a sound from a place, how loud, at which
// frequency, and in which order the rolls are drawn; the interface samples;
// the fight music.
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/actor.h"
#include "media/resources.h"
#include "media/sound.h"
#include "model/positional_sound.h"
#include "model/world.h"
#include "support/headless.h"
#include "support/playfield_fixtures.h"

namespace {

class SoundTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    listener = new ACTOR();
    listener->x = 40;
    listener->y = 25;
    player = listener;
    reset_playfield_state();  // the sound options, the music state
    last_sample_call = SampleCall{};
  }
  void TearDown() override {
    player = nullptr;
    delete listener;
    reset_playfield_state();
    HeadlessTest::TearDown();
  }

  // The value of the nth rand() after srand(seed), from 0.
  static int roll(unsigned seed, int nth) {
    srand(seed);
    int r = 0;
    for (int i = 0; i <= nth; ++i) r = rand();
    return r;
  }

  // How many rand() values were drawn since srand(seed), told by the next one.
  static int draws_since(unsigned seed) {
    int next = rand();
    for (int n = 0; n < 16; ++n) {
      if (roll(seed, n) == next) return n;
    }
    return -1;
  }

  ACTOR* listener = nullptr;
};

TEST_F(SoundTest, PositionalVolumeFallsFifteenPerStepOfManhattanDistance) {
  struct Case { int x, y, volume; };
  const Case cases[] = {
      {40, 25, 250}, {41, 25, 235}, {40, 24, 235}, {41, 24, 220},
      {45, 25, 175}, {30, 31, 10},  {56, 25, 10},  {57, 25, -5}, {0, 0, 250 - 15 * 65},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(positional_volume(c.x, c.y), c.volume) << c.x << "," << c.y;
  }
}

TEST_F(SoundTest, PositionalSoundPlaysOnlyAboveZeroVolume) {
  // 16 steps away is 10, still heard; 17 steps is -5, silent.
  int before = sample_calls;
  play_positional(snd_step, 56, 25, BAND_ACTION);
  EXPECT_EQ(sample_calls, before + 1);
  EXPECT_EQ(last_sample_call.volume, 10);

  srand(7);
  play_positional(snd_step, 57, 25, BAND_ACTION);
  EXPECT_EQ(sample_calls, before + 1);
  EXPECT_EQ(draws_since(7), 0) << "a sound too far away to be heard draws nothing";
}

TEST_F(SoundTest, PositionalSoundIsSilentWithoutSoundEffectsAndDrawsNothing) {
  option_sndfx = false;
  int before = sample_calls;
  srand(11);
  play_positional(snd_death, 2, 41, 25, BAND_ACTION);
  play_positional(snd_step, 40, 25, BAND_DOOR);
  EXPECT_EQ(sample_calls, before);
  EXPECT_EQ(draws_since(11), 0);
}

TEST_F(SoundTest, PositionalSoundTakesItsFrequencyFromItsBand) {
  struct Case { SoundBand band; int low; };
  const Case cases[] = {{BAND_DOOR, 250}, {BAND_ACTION, 850}};
  for (const Case& c : cases) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
      srand(seed);
      play_positional(snd_step, 42, 25, c.band);
      ASSERT_EQ(last_sample_call.frequency, c.low + roll(seed, 0) % 300);
      ASSERT_GE(last_sample_call.frequency, c.low);
      ASSERT_LE(last_sample_call.frequency, c.low + 299);
    }
    EXPECT_EQ(last_sample_call.sample, snd_step);
    EXPECT_EQ(last_sample_call.volume, 220);
    EXPECT_EQ(last_sample_call.pan, 128);
    EXPECT_FALSE(last_sample_call.loop);
  }
}

TEST_F(SoundTest, ChoiceOfSampleIsDrawnAfterTheFrequency) {
  // Blows and deaths: frequency first, then which of the samples.
  for (unsigned seed = 1; seed <= 50; ++seed) {
    srand(seed);
    play_positional(snd_attack, 3, 40, 27, BAND_ACTION);
    EXPECT_EQ(last_sample_call.frequency, 850 + roll(seed, 0) % 300);
    EXPECT_EQ(last_sample_call.sample, snd_attack[roll(seed, 1) % 3]);
    EXPECT_EQ(last_sample_call.volume, 220);

    srand(seed);
    play_positional(snd_death, 2, 40, 25, BAND_ACTION);
    EXPECT_EQ(last_sample_call.sample, snd_death[roll(seed, 1) % 2]);
  }
  // A single sample draws once.
  srand(3);
  play_positional(snd_etu, 40, 25, BAND_ACTION);
  EXPECT_EQ(draws_since(3), 1);
}

TEST_F(SoundTest, InterfaceSamplesHaveTheirFixedVolumes) {
  struct Case { void (*play)(); SAMPLE** sample; int volume; bool rolled; };
  const Case cases[] = {
      {play_succeed_sound, &snd_succeed, 150, false},
      {play_fail_sound, &snd_fail, 150, false},
      {play_hide_sound, &snd_hide, 60, true},
      {play_pickup_sound, &snd_pickup, 75, true},
  };
  for (const Case& c : cases) {
    srand(5);
    c.play();
    EXPECT_EQ(last_sample_call.sample, *c.sample);
    EXPECT_EQ(last_sample_call.volume, c.volume);
    EXPECT_EQ(last_sample_call.pan, 128);
    EXPECT_FALSE(last_sample_call.loop);
    EXPECT_EQ(last_sample_call.frequency, c.rolled ? 850 + roll(5, 0) % 300 : 1000);
    EXPECT_EQ(draws_since(5), c.rolled ? 1 : 0) << "draws " << (c.rolled ? 1 : 0);
  }
  play_click_sound(1250);
  EXPECT_EQ(last_sample_call.sample, snd_click);
  EXPECT_EQ(last_sample_call.volume, 200);
  EXPECT_EQ(last_sample_call.frequency, 1250);
}

TEST_F(SoundTest, InterfaceSamplesAreSilentWithoutSoundEffects) {
  option_sndfx = false;
  int before = sample_calls;
  srand(9);
  play_succeed_sound();
  play_fail_sound();
  play_hide_sound();
  play_pickup_sound();
  play_click_sound(1000);
  EXPECT_EQ(sample_calls, before);
  EXPECT_EQ(draws_since(9), 0) << "the frequency is drawn only when the sample plays";
}

TEST_F(SoundTest, SamplesAreSafeWithoutADigitalDriver) {
  // Headless there is no driver: the call is recorded and nothing plays.
  play_game_sample(snd_click, 200, 128, 1000, false);
  play_game_sample(nullptr, 200, 128, 1000, false);
  EXPECT_EQ(last_sample_call.sample, nullptr);
}

TEST_F(SoundTest, FightMusicStartsOnceAndReturnsToTheZoneTune) {
  ASSERT_TRUE(datafile_loaded());
  previous_music = music_neutral[1];
  srand(21);
  EXPECT_TRUE(set_fight_music(true));
  EXPECT_TRUE(fight_music_playing);
  EXPECT_EQ(last_music_call, music_fight[roll(21, 0) % 2]);

  // Already fighting: no new tune, no draw.
  MIDI* fighting_tune = last_music_call;
  srand(22);
  EXPECT_FALSE(set_fight_music(true));
  EXPECT_EQ(last_music_call, fighting_tune);
  EXPECT_EQ(draws_since(22), 0);

  EXPECT_TRUE(set_fight_music(false));
  EXPECT_FALSE(fight_music_playing);
  EXPECT_EQ(last_music_call, music_neutral[1]);

  // Calm and no fight music: nothing to return from.
  last_music_call = nullptr;
  EXPECT_FALSE(set_fight_music(false));
  EXPECT_EQ(last_music_call, nullptr);
}

TEST_F(SoundTest, FightMusicFollowsTheMusicOption) {
  option_music = false;
  srand(4);
  EXPECT_FALSE(set_fight_music(true));
  EXPECT_FALSE(fight_music_playing);
  EXPECT_EQ(last_music_call, nullptr);
  EXPECT_EQ(draws_since(4), 0);

  // A fight that began with music on keeps its flag while music is off.
  option_music = true;
  EXPECT_TRUE(set_fight_music(true));
  option_music = false;
  EXPECT_FALSE(set_fight_music(false));
  EXPECT_TRUE(fight_music_playing);
}

}  // namespace
