/*
 * Measures what the mixer really produces by rendering samples and computing loudness per channel
 * and audible length. A test sets up AudioSource objects, calls Capture to take over the state of
 * the game, then Mix, through Listen, to render it. Changes to a source are followed by another
 * Capture before the next listening. The listener's volume and pause are shared static state, so
 * tests that change them set them back before going on.
 */
#include "platform/sdl/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "platform/present/audio/audio.h"
#include "platform/present/camera.h"
#include "support/engine_fixture.h"

namespace sdl_tests {
namespace {

using platform::AudioSource;
using platform::Vec3;
using platform::sdl::AudioMixer;

constexpr int kRate = AudioMixer::kSampleRate;

/// A steady 440 Hz tone of amplitude 0.5 at the clip rate the sound bank uses.
platform::AudioClipPtr Tone(float seconds) {
  return platform::AudioClip::Synth("tone", seconds, 22050, [](double t) {
    // The tone has a constant amplitude, so its loudness is the same wherever the window is
    // placed.
    return static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * t));
  });
}

struct Heard {
  float rmsLeft = 0.0f;
  float rmsRight = 0.0f;
  float seconds = 0.0f;  // until the last audible sample
};

/// Listens to `frames` of the mix: loudness over the first `window` seconds and how long it sounds.
Heard Listen(AudioMixer& mixer, int frames, float window) {
  // The samples are interleaved, left at 2 * i and right at 2 * i + 1, so the buffer holds twice
  // as many values as frames.
  std::vector<float> out = mixer.Mix(frames);
  Heard h;
  // The window is cut to the frames rendered. It must cover at least one frame, because the sums
  // are divided by n.
  int n = std::min(frames, static_cast<int>(window * kRate));
  double l = 0.0;
  double r = 0.0;
  for (int i = 0; i < n; ++i) {
    l += out[2 * i] * out[2 * i];
    r += out[2 * i + 1] * out[2 * i + 1];
  }
  h.rmsLeft = static_cast<float>(std::sqrt(l / n));
  h.rmsRight = static_cast<float>(std::sqrt(r / n));
  // Searching from the end finds the last audible frame directly; zero crossings inside the tone
  // do not matter. If the mix is silent, seconds stays 0.
  for (int i = frames - 1; i >= 0; --i) {
    if (std::fabs(out[2 * i]) > 1e-4f || std::fabs(out[2 * i + 1]) > 1e-4f) {
      h.seconds = static_cast<float>(i + 1) / kRate;
      break;
    }
  }
  return h;
}

class AudioMixerTest : public testing_support::EngineTest {
 protected:
  AudioSource* Emitter(const char* name, Vec3 at = Vec3{0.0f}) {
    platform::GameObject* go = Create(name);
    go->transform().SetLocalPosition(at);
    auto* s = go->AddComponent<AudioSource>();
    // Half a second is the length that the expected durations are derived from.
    s->clip = Tone(0.5f);
    return s;
  }
  AudioMixer mixer;
};

TEST_F(AudioMixerTest, EmittersSoundAsLoudAndAsLongAsTheGameSays) {
  // A full-scale 0.5 sine has an RMS of 0.5 / sqrt(2).
  const float full = 0.5f / std::sqrt(2.0f);
  struct Case {
    const char* what;
    std::function<void(AudioSource&)> setup;
    float left;
    float right;
    float seconds;
  };
  // Double pitch shortens the clip to 0.5 / 2 = 0.25 s at the same loudness, and the loop fills
  // the whole second that is rendered. In the 3D row the source is 10 units away with a minimum
  // distance of 1, which gives a gain of 0.1; the ear on the far side gets 0.3 of that.
  const Case cases[] = {
      {"flat, full volume", [](AudioSource& s) { s.Play(); }, full, full, 0.5f},
      {"half volume",
       [](AudioSource& s) {
         s.volume = 0.5f;
         s.Play();
       },
       full * 0.5f, full * 0.5f, 0.5f},
      {"double pitch plays half as long",
       [](AudioSource& s) {
         s.pitch = 2.0f;
         s.Play();
       },
       full, full, 0.25f},
      {"a loop plays on",
       [](AudioSource& s) {
         s.loop = true;
         s.Play();
       },
       full, full, 1.0f},
      {"muted by the listener",
       [](AudioSource& s) {
         platform::AudioListener::volume = 0.0f;
         s.Play();
       },
       0.0f, 0.0f, 0.0f},
      {"music ignoring the listener",
       [](AudioSource& s) {
         platform::AudioListener::volume = 0.0f;
         s.ignoreListenerVolume = true;
         s.Play();
       },
       full, full, 0.5f},
      {"3D, ten times the min distance to the right",
       [](AudioSource& s) {
         s.spatialBlend = 1.0f;
         s.minDistance = 1.0f;
         s.transform().SetLocalPosition(Vec3{10.0f, 0.0f, 0.0f});
         s.Play();
       },
       full * 0.1f * 0.3f, full * 0.1f, 0.5f},
      {"a one-shot at 0.8", [](AudioSource& s) { s.PlayOneShot(s.clip, 0.8f); }, full * 0.8f,
       full * 0.8f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two of the rows mute the listener, which would otherwise silence the rows after them.
    platform::AudioListener::volume = 1.0f;
    AudioSource* s = Emitter(c.what);
    c.setup(*s);
    // A new mixer for each row starts without voices left over from the one before.
    AudioMixer fresh;
    fresh.Capture();
    // The window of 0.2 s is shorter than the shortest sound, 0.25 s, so trailing silence does not
    // lower the measured loudness.
    Heard h = Listen(fresh, kRate, 0.2f);
    EXPECT_NEAR(h.rmsLeft, c.left, 0.01f);
    EXPECT_NEAR(h.rmsRight, c.right, 0.01f);
    EXPECT_NEAR(h.seconds, c.seconds, 0.01f);
    // The emitter has to be gone before the next Capture, or its sound would be mixed into the
    // next row.
    platform::DestroyImmediate(&s->gameObject());
  }
}

TEST_F(AudioMixerTest, TwoEmittersAddUp) {
  for (const char* name : {"A", "B"}) {
    AudioSource* s = Emitter(name);
    // Each source contributes an amplitude of 0.25. Both start in the same Capture with the same
    // tone, so the peaks line up and add to 0.5.
    s->volume = 0.5f;
    s->Play();
  }
  mixer.Capture();
  Heard h = Listen(mixer, kRate / 4, 0.2f);
  EXPECT_NEAR(h.rmsLeft, 0.5f / std::sqrt(2.0f), 0.01f) << "two halves in phase make one whole";
}

TEST_F(AudioMixerTest, TheMixFollowsTheGameFrameByFrame) {
  AudioSource* s = Emitter("Horn");
  // The loop keeps the half-second clip from running out by itself, so silence below can come only
  // from the pauses and the stop.
  s->loop = true;
  s->Play();
  mixer.Capture();
  Listen(mixer, kRate / 10, 0.1f);
  EXPECT_EQ(mixer.voiceCount(), 1);

  s->Pause();
  mixer.Capture();
  // A pause is compared with exact zero because it leaves no tail, unlike the stop further down.
  EXPECT_EQ(Listen(mixer, kRate / 10, 0.1f).rmsLeft, 0.0f) << "paused";
  s->UnPause();
  mixer.Capture();
  EXPECT_GT(Listen(mixer, kRate / 10, 0.1f).rmsLeft, 0.3f);

  platform::AudioListener::pause = true;
  mixer.Capture();
  EXPECT_EQ(Listen(mixer, kRate / 10, 0.1f).rmsLeft, 0.0f)
      << "the listener's pause holds everything";
  platform::AudioListener::pause = false;

  s->Stop();
  mixer.Capture();
  Heard h = Listen(mixer, kRate / 10, 0.1f);
  // A short tail is allowed, under 10 ms, as the sound fades instead of being cut.
  EXPECT_LT(h.seconds, 0.01f) << "a stopped sound fades out at once";
  // The voice is released once the fade has been rendered, so this has to be checked after
  // listening.
  EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST_F(AudioMixerTest, TheListenerIsTheMainCamera) {
  platform::GameObject* eye = Create("Main Camera");
  eye->tag = "MainCamera";
  eye->transform().SetLocalPosition(Vec3{50.0f, 0.0f, 0.0f});
  eye->AddComponent<platform::Camera>();
  // The bus is 5 units to the left of the camera, just at its minimum distance. Measured from the
  // origin it would be 45 units away on the right, so both loudness and side show that the camera
  // is used.
  AudioSource* s = Emitter("Bus", Vec3{45.0f, 0.0f, 0.0f});
  s->spatialBlend = 1.0f;
  s->minDistance = 5.0f;
  s->Play();
  mixer.Capture();
  Heard h = Listen(mixer, kRate / 5, 0.2f);
  EXPECT_NEAR(h.rmsLeft, 0.5f / std::sqrt(2.0f), 0.01f) << "within the min distance: full";
  EXPECT_NEAR(h.rmsRight, 0.3f * 0.5f / std::sqrt(2.0f), 0.01f) << "on the listener's left";
}

}  // namespace
}  // namespace sdl_tests
