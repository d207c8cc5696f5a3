/*
 * Exercises a SkyboxChanger by calling its presets, rain, wiper and random methods directly, then
 * stepping frames to let its delayed work happen. The fixture wires it to three sky presets, two
 * animators, a thunder player and two wiper buttons, and records messages, clicks and preset
 * events in its own members. Results are read back from those records, from the wired components
 * and from the static RenderSettings. Device memory and the random seed are static too, so tests
 * set them to choose a branch. Effects come either at once or some seconds after a call, which is
 * why some checks stand before any step and others after one.
 */
#include "world/skybox_changer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/present/rain_drop_effect.h"
#include "platform/present/render_settings.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_text.h"
#include "support/engine_fixture.h"

using namespace platform;
using game::SkyboxChanger;

namespace {

constexpr const char* kRainStarts = "Be careful! Rain is about to start.";
constexpr const char* kUseWipers = "Use wipers for clear view.";
constexpr const char* kRainStops = "Rain will stop soon.";

class SkyboxChangerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Lies above the 4000 MB limit for screen drops, so a test gets the full rain unless it
    // overrides this. Tests that lower the value need not restore it, because each SetUp sets it
    // again.
    Device::OverrideMemoryMB(4096);
    RenderSettings::Reset();
    engine().BeginBuild();
    GameObject* weather = Create("Weather");
    sky = weather->AddComponent<SkyboxChanger>();
    // The scene builder hands the driver messages to its chat; here they are listed.
    sky->onDriverMessage.AddListener([this](const std::string& msg) { shown.push_back(msg); });
    MakePreset(sky->DaySkybox, "Day", Color{1.0f, 1.0f, 0.9f, 1.0f}, dayEvents);
    MakePreset(sky->EveningSkybox, "Evening", Color{0.8f, 0.5f, 0.3f, 1.0f}, eveningEvents);
    MakePreset(sky->NightSkybox, "Night", Color{0.1f, 0.1f, 0.2f, 1.0f}, nightEvents);

    auto rainStates = std::make_shared<AnimatorController>();
    rainStates->AddState("Dry");
    rainStates->AddState("StartTheRain", 2.0f, true);
    rainStates->AddState("StopTheRain", 2.0f);
    rain = Create("Rain")->AddComponent<Animator>();
    rain->runtimeAnimatorController = rainStates;
    sky->rainAnimator = rain;

    auto dropStates = std::make_shared<AnimatorController>();
    // The tests read this integer as the switch for the drops: 1 puts them on the glass, 0 clears
    // it.
    dropStates->AddInt("Value");
    dropStates->AddState("Clear");
    GameObject* overlay = Create("RainDrops");
    drops = overlay->AddComponent<Animator>();
    drops->runtimeAnimatorController = dropStates;
    dropEffect = overlay->AddComponent<RainDropEffect>();
    sky->rainDropsAnimator = drops;

    thunder = Create("Thunder")->AddComponent<FeedbackPlayer>();
    sky->thunderFeedBack = thunder;

    wipersOn = Create("WipersOn");
    wipersOff = Create("WipersOff");
    wipersOn->SetActive(false);
    // Counts presses of the wipers-off button, which stopRain makes itself, so no test needs to
    // click it.
    wipersOff->AddComponent<Button>()->onClick.AddListener([this] { ++wipersOffClicks; });
    sky->WipersOnButton = wipersOn;
    sky->WipersOffButton = wipersOff;
    engine().EndBuild();
    // The scene's drop overlay starts switched off.
    drops->SetEnabled(false);
    dropEffect->SetEnabled(false);
    Step();
  }

  // The listener keeps a reference to `events`, so the counter must live as long as the preset can
  // fire. SetUp passes members of the fixture for that reason, not locals.
  void MakePreset(game::SkyBoxData& preset, const std::string& name, Color ambient, int& events) {
    preset.mySkybox = std::make_shared<Material>();
    preset.mySkybox->name = name;
    preset.ambientColorToSet = ambient;
    preset.myEvent.AddListener([&events] { ++events; });
  }

  /// Every driver message shown so far, oldest first.
  const std::vector<std::string>& Messages() const { return shown; }

  // Gives "none" when no sky is set, so a comparison fails with a readable name instead of
  // dereferencing null.
  std::string SkyName() const {
    return RenderSettings::skybox ? RenderSettings::skybox->name : std::string("none");
  }
  std::string RainState() const { return rain->GetCurrentAnimatorStateInfo(0).name; }

  std::vector<std::string> shown;
  SkyboxChanger* sky = nullptr;
  Animator* rain = nullptr;
  Animator* drops = nullptr;
  RainDropEffect* dropEffect = nullptr;
  FeedbackPlayer* thunder = nullptr;
  GameObject* wipersOn = nullptr;
  GameObject* wipersOff = nullptr;
  int wipersOffClicks = 0;
  int dayEvents = 0;
  int eveningEvents = 0;
  int nightEvents = 0;
};

TEST_F(SkyboxChangerTest, PresetsSetSkyAmbientEventsAndHeadlightNeed) {
  struct Case {
    std::function<void()> apply;
    const char* sky;
    Color ambient;
    int* events;
    bool needHeadlight;
  };
  // The order makes the expected headlight flag go true, false, true, so the Day and Evening cases
  // cannot pass on the value left by the case before.
  const Case cases[] = {
      {[this] { sky->setNightMode(); }, "Night", sky->NightSkybox.ambientColorToSet, &nightEvents,
       true},
      {[this] { sky->setDayMode(); }, "Day", sky->DaySkybox.ambientColorToSet, &dayEvents, false},
      {[this] { sky->setEveningMode(); }, "Evening", sky->EveningSkybox.ambientColorToSet,
       &eveningEvents, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sky);
    const int before = *c.events;
    c.apply();
    EXPECT_EQ(SkyName(), c.sky);
    EXPECT_EQ(RenderSettings::ambientLight, c.ambient);
    EXPECT_EQ(*c.events, before + 1);
    EXPECT_EQ(sky->needHeadlight, c.needHeadlight);
  }
  // Evening left needHeadlight true. Going back to day makes it false first, so a night that
  // wrongly switched it on would show.
  sky->setDayMode();
  sky->setNightModewithoutlights();
  EXPECT_EQ(SkyName(), "Night");
  EXPECT_FALSE(sky->needHeadlight) << "the night without lights keeps the day's headlight need";
  EXPECT_FALSE(sky->isRaining) << "a preset never touches the rain";
}

TEST_F(SkyboxChangerTest, RainFollowsTheDeviceMemoryClass) {
  struct Case {
    int memoryMB;
    bool rains;
    bool screenDrops;
  };
  // The values stand on both sides of each limit: 1999 gives no rain at all, 2000 is the first
  // size with rain, 3999 still has no drops on the screen and 4000 is the first with them.
  const Case cases[] = {
      {1999, false, false}, {2000, true, false}, {3999, true, false}, {4000, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memoryMB);
    Device::OverrideMemoryMB(c.memoryMB);
    EXPECT_EQ(sky->lowend(), !c.rains);
    // The message list grows across the cases, so only the difference counts: one more after the
    // start and two after the stop, or none on a low-end device. No frame runs inside the loop, so
    // the delayed wiper message cannot join the count.
    const auto messagesBefore = Messages().size();
    sky->startRain();
    EXPECT_EQ(sky->isRaining, c.rains);
    EXPECT_EQ(RainState() == "StartTheRain", c.rains);
    EXPECT_EQ(wipersOn->activeSelf(), c.rains);
    EXPECT_EQ(Messages().size(), messagesBefore + (c.rains ? 1 : 0));
    EXPECT_EQ(drops->enabled(), c.screenDrops);
    EXPECT_EQ(dropEffect->enabled(), c.screenDrops);
    EXPECT_EQ(drops->GetInteger("Value"), c.screenDrops ? 1 : 0);

    sky->stopRain();
    EXPECT_FALSE(sky->isRaining);
    EXPECT_EQ(RainState() == "StopTheRain", c.rains);
    EXPECT_EQ(Messages().size(), messagesBefore + (c.rains ? 2 : 0));
    EXPECT_FALSE(dropEffect->enabled());
    EXPECT_EQ(drops->GetInteger("Value"), 0);
    // Back to the scene's starting look for the next device.
    rain->Play("Dry");
    wipersOn->SetActive(false);
    // stopRain leaves the drop animator enabled and only switches the effect off, so the animator
    // has to be reset by hand.
    drops->SetEnabled(false);
  }
}

TEST_F(SkyboxChangerTest, RainBringsMessagesThunderAndTheWiperButtonsThenStops) {
  wipersOff->SetActive(true);
  sky->startRain();
  EXPECT_EQ(Messages(), std::vector<std::string>{kRainStarts});
  EXPECT_TRUE(wipersOn->activeSelf());

  std::vector<double> claps;
  int seen = 0;
  // Even the slowest draw gives three claps in this time: a first clap at 4 s and a period of 10 s
  // put them at 4, 14 and 24 s.
  while (Time::time < 26.0) {
    Step();
    // The play count is polled after each frame, so a clap is timed to the end of the frame it
    // came in. The limits below allow two frames for that.
    if (thunder->playCount() != seen) {
      seen = thunder->playCount();
      claps.push_back(Time::time);
    }
  }
  ASSERT_GE(claps.size(), 3u);
  EXPECT_GE(claps[0], 1.0);
  EXPECT_LE(claps[0], 4.0 + 2 * frameTime);
  const double period = claps[1] - claps[0];
  EXPECT_GE(period, 5.0 - 2 * frameTime);
  EXPECT_LE(period, 10.0 + 2 * frameTime);
  EXPECT_NEAR(claps[2] - claps[1], period, 2 * frameTime) << "one period drawn per rain start";
  EXPECT_EQ(Messages(), (std::vector<std::string>{kRainStarts, kUseWipers}));

  sky->stopRain();
  EXPECT_EQ(Messages().back(), kRainStops);
  EXPECT_EQ(wipersOffClicks, 1) << "stopping the rain presses the wipers-off button";
  EXPECT_TRUE(wipersOn->activeSelf());
  EXPECT_FALSE(wipersOff->activeSelf());
  EXPECT_TRUE(drops->enabled()) << "the drop animator stays on; only the effect goes";
  EXPECT_FALSE(dropEffect->enabled());
  const int clapsAtStop = thunder->playCount();
  // Longer than the longest period of 10 s, so thunder that was still running would clap at least
  // once.
  StepFor(12.0);
  EXPECT_EQ(thunder->playCount(), clapsAtStop) << "thunder stops with the rain";
}

TEST_F(SkyboxChangerTest, RainStoppedEarlyStillAsksForTheWipers) {
  sky->startRain();
  StepFor(1.0);
  sky->stopRain();
  // The stop at 1 s comes before the wiper message, which still arrives by 4.5 s: stopping the
  // rain does not cancel it.
  StepFor(3.5);
  EXPECT_EQ(Messages(), (std::vector<std::string>{kRainStarts, kRainStops, kUseWipers}));
}

TEST_F(SkyboxChangerTest, StoppingWhenDryStillSwitchesTheWipersOff) {
  wipersOff->SetActive(true);
  sky->stopRain();
  EXPECT_EQ(Messages(), std::vector<std::string>{kRainStops});
  EXPECT_EQ(wipersOffClicks, 1);
  EXPECT_TRUE(wipersOn->activeSelf());
  EXPECT_FALSE(wipersOff->activeSelf());
}

/// A seed whose first draw from `lo`..`hi` is `wanted`.
std::uint64_t SeedDrawing(int lo, int hi, int wanted) {
  for (std::uint64_t seed = 1; seed < 10000; ++seed) {
    Random::InitState(seed);
    // Both ends of the range can be drawn. The draw has already moved the generator on, so the
    // caller must pass the seed to InitState again to get the same number.
    if (Random::Range(lo, hi) == wanted) return seed;
  }
  // This failure does not end the test, so a seed is still returned and the caller carries on with
  // it.
  ADD_FAILURE() << "no seed draws " << wanted;
  return 1;
}

TEST_F(SkyboxChangerTest, WipersClearTheScreenDropsAndBringThemBackOnlyInRain) {
  sky->WipersTurned(true);
  EXPECT_EQ(drops->GetInteger("Value"), 0) << "wiping a dry screen still clears it";
  sky->WipersTurned(false);
  EXPECT_EQ(drops->GetInteger("Value"), 0) << "dry weather leaves the screen clear";

  sky->startRain();
  ASSERT_EQ(drops->GetInteger("Value"), 1);
  sky->WipersTurned(true);
  EXPECT_EQ(drops->GetInteger("Value"), 0);
  EXPECT_FALSE(dropEffect->enabled());
  sky->WipersTurned(false);
  EXPECT_EQ(drops->GetInteger("Value"), 1) << "the rain comes back on the glass";
  EXPECT_TRUE(dropEffect->enabled());

  // The rain is still on here, so only the smaller memory can keep the drops away.
  Device::OverrideMemoryMB(3999);
  sky->WipersTurned(true);
  sky->WipersTurned(false);
  EXPECT_EQ(drops->GetInteger("Value"), 0) << "a device without screen drops never gets them back";
}

TEST_F(SkyboxChangerTest, RandomTimeOfDayMapsEachDrawToAPreset) {
  const char* expected[] = {"Day", "Night", "Evening"};
  for (int draw = 0; draw < 3; ++draw) {
    SCOPED_TRACE(draw);
    // The seed fixes only the first draw, so this relies on showRandomMode drawing from 0 to 2
    // before it draws anything else.
    Random::InitState(SeedDrawing(0, 2, draw));
    sky->showRandomMode();
    EXPECT_EQ(SkyName(), expected[draw]);
  }
}

TEST_F(SkyboxChangerTest, RandomRainComesFiveSecondsLaterOnTwoDrawsOfSeven) {
  for (int draw = 0; draw <= 6; ++draw) {
    SCOPED_TRACE(draw);
    sky->setDayMode();
    // Clears what an earlier draw left behind; after draw 0 the flag would otherwise still be true
    // at the 4.9 s check of draw 1. Writing the flag directly avoids the message and button press
    // of stopRain.
    sky->isRaining = false;
    Random::InitState(SeedDrawing(0, 6, draw));
    sky->startRainRandomly();
    EXPECT_EQ(SkyName(), draw == 4 ? "Night" : "Day") << "only the draw 4 changes the sky, at once";
    StepFor(4.9);
    EXPECT_FALSE(sky->isRaining);
    // Moves from 4.9 s to 5.1 s, across the five-second delay.
    StepFor(0.2);
    EXPECT_EQ(sky->isRaining, draw == 0 || draw == 4);
    EXPECT_EQ(SkyName(), draw == 4 ? "Night" : "Day");
  }
}

TEST_F(SkyboxChangerTest, ASecondControllerRemovesItself) {
  Ref<GameObject> second = Create("Weather2");
  second->AddComponent<SkyboxChanger>();
  EXPECT_EQ(SkyboxChanger::instance.get(), sky);
  // The extra controller goes by the end of the next frame, not inside AddComponent, and
  // `instance` stays with the first one meanwhile.
  Step();
  EXPECT_FALSE(second);
  // Frees `instance` at once, so the third controller can claim it with no frame in between. The
  // fixture's `sky` pointer must not be used after this.
  DestroyImmediate(&sky->gameObject());
  Ref<GameObject> third = Create("Weather3");
  auto* next = third->AddComponent<SkyboxChanger>();
  EXPECT_EQ(SkyboxChanger::instance.get(), next) << "the next scene's controller takes over";
  Step();
  EXPECT_TRUE(third);
}

}  // namespace
