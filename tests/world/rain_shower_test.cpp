/*
 * Checks that a looping particle system and a looping sound run while the animator is in the
 * rain's start state and are silent in the others. The test acts through the animator alone,
 * playing states and stepping frames, and reads the result off the drops and the sound.
 */
#include "world/rain_shower.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/engine_fixture.h"

using namespace platform;
using game::RainShower;

namespace {

class RainShowerTest : public testing_support::EngineTest {
 protected:
  void Build() {
    engine().BeginBuild();
    GameObject* rain = Create("Rain");
    auto states = std::make_shared<AnimatorController>();
    states->AddState("Dry", 1.0f, true);
    states->AddState(RainShower::kStartRainState, 2.0f, true);
    states->AddState(RainShower::kStopRainState, 2.0f, false);
    // The stop state is left at its end, after 2 s, so the animator returns to Dry by itself.
    states->AddTransition(RainShower::kStopRainState, "Dry").ExitTime(1.0f);
    states->defaultState = "Dry";
    animator = rain->AddComponent<Animator>();
    animator->runtimeAnimatorController = states;
    auto* shower = rain->AddComponent<RainShower>();
    shower->animator = animator;
    {
      drops = rain->AddComponent<ParticleSystem>();
      // Kept from starting by themselves, so drops seen playing were started by the shower.
      drops->playOnAwake = false;
      drops->loop = true;
      shower->drops = drops;
    }
    {
      sound = Create("RainSound", &rain->transform())->AddComponent<AudioSource>();
      sound->clip = AudioClip::Silent("rain_loop", 2.0f);
      sound->loop = true;
      shower->sound = sound;
    }
    engine().EndBuild();
    Step();
  }

  Animator* animator = nullptr;
  ParticleSystem* drops = nullptr;
  AudioSource* sound = nullptr;
};

TEST_F(RainShowerTest, DropsAndSoundFollowTheRainStates) {
  Build();
  EXPECT_FALSE(drops->isPlaying());
  EXPECT_FALSE(sound->isPlaying());

  animator->Play(RainShower::kStartRainState);
  StepFrames(2);
  EXPECT_TRUE(drops->isPlaying());
  EXPECT_TRUE(sound->isPlaying());

  animator->Play(RainShower::kStopRainState);
  StepFrames(2);
  EXPECT_FALSE(drops->isPlaying()) << "the drops stop as soon as the rain starts to stop";
  EXPECT_FALSE(sound->isPlaying());

  // The stop state runs out into "Dry"; the shower stays off and starts again on the next rain.
  StepFor(3.0);
  // Three seconds outlast the 2 s stop state, so this reads the drops in Dry, and the next rain
  // starts from there.
  EXPECT_FALSE(drops->isPlaying());
  animator->Play(RainShower::kStartRainState);
  StepFrames(2);
  EXPECT_TRUE(drops->isPlaying());
  EXPECT_TRUE(sound->isPlaying());
}

}  // namespace
