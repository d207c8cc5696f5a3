/*
 * Plays clips through audio sources and steps the engine to check when sounds start, overlap, end
 * and fall silent. Most of it needs only silent clips of a given length, because sources are
 * judged by time, counts and volume. A source has one main clip, started by Play, and beside it
 * one-shots that end on their own; both kinds enter its history.
 */
#include "platform/present/audio/audio.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using platform::AudioClip;
using platform::AudioListener;
using platform::AudioSource;

class AudioTest : public testing_support::EngineTest {
 protected:
  // Pause and volume are static, shared by the sources, and changed by some tests, so they are put
  // back before each one.
  void SetUp() override {
    EngineTest::SetUp();
    AudioListener::pause = false;
    AudioListener::volume = 1.0f;
  }
  AudioSource* MakeSource(const std::string& name = "Emitter") {
    return Create(name)->AddComponent<AudioSource>();
  }
};

TEST_F(AudioTest, ClipPlaysForItsLengthOverPitchThenStops) {
  struct Case {
    float pitch;
    // Length over pitch times 60: for pitch 2, 0.5 / 2 * 60 = 15.
    int framesPlaying;  // at 1/60 s
  };
  for (Case k : {Case{1.0f, 30}, Case{2.0f, 15}, Case{0.5f, 60}}) {
    AudioSource* source = MakeSource();
    source->clip = AudioClip::Silent("horn", 0.5f);
    source->pitch = k.pitch;
    source->Play();  // between frames: the next frame counts in full
    // One frame short of the end the clip must still play. Time is the place in the clip, not the
    // time passed: at pitch 2, 14 frames give 14/60 * 2 = 0.467.
    StepFrames(k.framesPlaying - 1);
    EXPECT_TRUE(source->isPlaying()) << "pitch " << k.pitch;
    EXPECT_GT(source->time(), 0.4f);
    Step();
    EXPECT_FALSE(source->isPlaying()) << "pitch " << k.pitch;
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
  }
}

TEST_F(AudioTest, OneShotsOverlapAndEachEndsAfterItsOwnLength) {
  AudioSource* source = MakeSource("Typer");
  auto click = AudioClip::Silent("click", 0.1f);
  auto chime = AudioClip::Silent("chime", 0.5f);
  // A click lasts six frames and the chime thirty. The second click starts one frame late and so
  // ends one frame after the first.
  source->PlayOneShot(click);
  source->PlayOneShot(chime, 0.5f);
  Step();
  source->PlayOneShot(click);
  EXPECT_EQ(source->activeOneShots(), 3);
  EXPECT_FALSE(source->isPlaying());  // one-shots are not the main clip

  StepFrames(5);  // the first click is over, the second has a frame to go
  EXPECT_EQ(source->activeOneShots(), 2);
  Step();
  EXPECT_EQ(source->activeOneShots(), 1);
  StepFor(0.5);
  EXPECT_EQ(source->activeOneShots(), 0);

  ASSERT_EQ(source->history().size(), 3u);
  EXPECT_EQ(source->history()[1].clip, "chime");
  EXPECT_FLOAT_EQ(source->history()[1].volumeScale, 0.5f);
  EXPECT_TRUE(source->history()[2].oneShot);
  EXPECT_GT(source->history()[2].at, source->history()[0].at);
}

TEST_F(AudioTest, HistoryKeepsTheLatestPlaysWithoutGrowingForever) {
  AudioSource* source = MakeSource("Typer");
  auto click = AudioClip::Silent("click", 0.0f);
  const std::size_t plays = 3 * AudioSource::kHistoryKept;
  // The volume scale serves as a serial number, so the last entry can be recognised. The size may
  // lie between kHistoryKept and twice that, which leaves room to drop old entries in batches.
  for (std::size_t i = 0; i < plays; ++i) source->PlayOneShot(click, static_cast<float>(i));
  EXPECT_GE(source->history().size(), AudioSource::kHistoryKept);
  EXPECT_LE(source->history().size(), 2 * AudioSource::kHistoryKept);
  EXPECT_FLOAT_EQ(source->history().back().volumeScale, static_cast<float>(plays - 1));
}

TEST_F(AudioTest, LoopPlaysUntilStoppedAndWrapsItsTime) {
  AudioSource* source = MakeSource("Indicator");
  source->clip = AudioClip::Silent("tick", 0.8f);
  source->loop = true;
  source->Play();
  StepFor(2.0);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_LT(source->time(), 0.8f);
  EXPECT_NEAR(source->time(), 0.4f, 0.02f);  // 2 s into a 0.8 s loop
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->history().size(), 1u);
}

TEST_F(AudioTest, SoundsRunOnAtTimeScaleZeroButStopForListenerPause) {
  AudioSource* music = MakeSource("Music");
  music->clip = AudioClip::Silent("level_music", 8.0f);
  music->Play();
  Step();
  platform::Time::timeScale = 0.0f;  // the pause panel
  // Sources run on unscaled time. The Step before the pause adds a frame, so the time is near
  // 1.017, inside the tolerance.
  StepFor(1.0);
  EXPECT_NEAR(music->time(), 1.0f, 0.02f);

  AudioListener::pause = true;
  StepFor(1.0);
  EXPECT_NEAR(music->time(), 1.0f, 0.02f);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioTest, EffectiveVolumeFollowsMuteAndListener) {
  AudioSource* source = MakeSource();
  source->volume = 0.8f;
  AudioListener::volume = 0.5f;
  // 0.8 * 0.5 = 0.4. Ignoring the listener leaves 0.8, and mute beats both.
  EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.4f);
  source->ignoreListenerVolume = true;  // the music behind the level-clear panel
  EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.8f);
  source->mute = true;
  EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.0f);
}

TEST_F(AudioTest, SwitchingTheObjectOffStopsItAndOnReplaysPlayOnAwake) {
  // Clip, loop and playOnAwake are set inside the build, so they are in place when EndBuild lets
  // the source start without a Play.
  engine().BeginBuild();
  AudioSource* source = MakeSource("Rain");
  source->clip = AudioClip::Silent("rain_loop", 4.0f);
  source->loop = true;
  source->playOnAwake = true;
  engine().EndBuild();
  EXPECT_TRUE(source->isPlaying());
  source->PlayOneShot(AudioClip::Silent("thunder", 3.0f));

  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->activeOneShots(), 0);
  source->Play();  // refused while off
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(LogContains("disabled"));

  source->gameObject().SetActive(true);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, ClipLengthComesFromSamplesOrTheGivenSeconds) {
  // Half a second at 22050 gives 11025 samples. The function returns 2 for the first quarter
  // second, which is cut to 1, and -0.5 after it, which fits and is kept.
  auto tone =
      AudioClip::Synth("tone", 0.5f, 22050, [](double t) { return t < 0.25 ? 2.0f : -0.5f; });
  EXPECT_EQ(tone->samples.size(), 11025u);
  EXPECT_FLOAT_EQ(tone->length(), 0.5f);
  EXPECT_FLOAT_EQ(tone->samples.front(), 1.0f);  // clipped to full scale
  EXPECT_FLOAT_EQ(tone->samples.back(), -0.5f);
  EXPECT_FLOAT_EQ(AudioClip::Silent("gap", 1.25f)->length(), 1.25f);
}

}  // namespace
