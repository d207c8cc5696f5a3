// The industrial quarter at work in the open world: the drop hammer heard round the works, the
// smoke starting one plume after another, and the welcome the driver gets on first arriving.
#include "scenes/open_world_works.h"

#include <gtest/gtest.h>

#include <string>

#include "career/game_controller.h"
#include "platform/core/platform.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/audio/audio.h"
#include "platform/present/ui/ui_text.h"
#include "platform/services/prefs_store.h"
#include "scenes/game_scenes.h"
#include "support/engine_fixture.h"

namespace {

using platform::GameObject;
using platform::Vec3;

class OpenWorldWorksTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::Device::OverrideMemoryMB(4096);
    platform::SceneCatalog::Clear();
    game::scenes::RegisterGameScenes();
  }
  GameObject* Find(const std::string& path) {
    GameObject* go = platform::FindObject(path, true);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  GameObject* LoadWithBus() {
    platform::SceneManager::LoadScene(game::scenes::kOpenWorld);
    for (int i = 0; i < 600 && !game::GameController::playerRef; ++i) Step();
    return game::GameController::playerRef.get();
  }
  static void Park(GameObject& bus, const Vec3& at) {
    bus.transform().SetPosition(at);
    if (auto* body = bus.GetComponent<platform::Rigidbody>()) body->SetVelocity(Vec3(0.0f));
  }
};

TEST_F(OpenWorldWorksTest, TheWorksSmokeOnePlumeAfterAnotherAndTheHammerKeepsTime) {
  platform::SceneManager::LoadScene(game::scenes::kOpenWorld);
  GameObject* smoke[3] = {};
  for (int i = 0; i < 600 && !(smoke[0] = platform::FindObject("OuterWorld/Industry/Works/Smoke0"));
       ++i) {
    Step();
  }
  ASSERT_NE(smoke[0], nullptr) << "the chimney starts smoking with the works";
  smoke[1] = Find("OuterWorld/Industry/Works/Smoke1");
  smoke[2] = Find("OuterWorld/Industry/Works/Smoke2");
  EXPECT_FALSE(smoke[1]->activeSelf());
  EXPECT_FALSE(smoke[2]->activeSelf());
  StepFor(1.2);
  EXPECT_TRUE(smoke[1]->activeSelf());
  EXPECT_FALSE(smoke[2]->activeSelf());
  StepFor(1.1);
  EXPECT_TRUE(smoke[2]->activeSelf());

  auto* hammer = Find("OuterWorld/Industry/Works")->GetComponent<platform::AudioSource>();
  ASSERT_NE(hammer, nullptr);
  const std::size_t before = hammer->history().size();
  StepFor(8.2);
  ASSERT_EQ(hammer->history().size(), before + 2) << "a clang every 4 s";
  EXPECT_EQ(hammer->history().back().clip, "crash");
  EXPECT_GT(hammer->spatialBlend, 0.9f) << "heard round the works, not everywhere";
}

TEST_F(OpenWorldWorksTest, TheDriverIsWelcomedOnceTwoSecondsAfterFirstDrivingIn) {
  GameObject* bus = LoadWithBus();
  ASSERT_NE(bus, nullptr);
  StepFor(2.0);
  auto* chat = Find("Canvas/FeedbackPanel/Text")->GetComponent<platform::Text>();
  ASSERT_NE(chat, nullptr);
  const Vec3 junction = Find("OuterWorld/Industry/Welcome")->transform().position();

  Park(*bus, junction + Vec3{0.0f, 0.3f, 0.0f});
  StepFor(1.5);
  EXPECT_EQ(chat->text.find("industrial quarter"), std::string::npos) << "not before 2 s";
  StepFor(1.0);
  EXPECT_NE(chat->text.find("industrial quarter"), std::string::npos) << chat->text;

  // Out and in again: the welcome is not repeated.
  chat->text.clear();
  Park(*bus, junction + Vec3{0.0f, 0.3f, -60.0f});
  StepFor(1.0);
  Park(*bus, junction + Vec3{0.0f, 0.3f, 0.0f});
  StepFor(3.0);
  EXPECT_EQ(chat->text.find("industrial quarter"), std::string::npos);
}

}  // namespace
