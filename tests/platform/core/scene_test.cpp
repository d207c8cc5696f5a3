/*
 * Checks loading, adding, reloading and refusing scenes through the scene manager. The fixture
 * fills the catalogue with three scenes that each build one object named after the scene, so
 * finding that object shows whether the scene is present. Load requests take effect during a step,
 * so the tests ask, step, then look at the active scene, the scene count and the recorded
 * switches.
 */
#include <gmock/gmock.h>

#include "support/engine_fixture.h"

using namespace platform;

namespace {

class SceneTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Emptied first so that build indices follow the list below: MainMenu 0, CareerMode 1,
    // CityEnvironment 2.
    SceneCatalog::Clear();
    for (const char* name : {"MainMenu", "CareerMode", "CityEnvironment"}) {
      std::string n = name;
      // The builder runs long after this loop has ended, so it holds its own copy of the name.
      SceneCatalog::Register(n, [n](Scene&) { CreateGameObject(n + "Root"); });
    }
    SceneManager::activeSceneChanged.AddListener(
        [this](SceneId from, SceneId to) { switches.push_back(from.name + ">" + to.name); });
  }
  // One "from>to" entry for each change of active scene, in order.
  std::vector<std::string> switches;
};

TEST_F(SceneTest, LoadsByNameOrPositionAtTheEndOfTheFrame) {
  SceneManager::LoadScene("CareerMode");
  // The request alone changes nothing; the old scene stays active until the frame is stepped.
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "CareerMode");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  SceneManager::LoadScene(0);
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu");
  EXPECT_FALSE(FindObject("CareerModeRoot"));
  EXPECT_THAT(switches, testing::ElementsAre("Untitled>CareerMode", "CareerMode>MainMenu"));
}

TEST_F(SceneTest, AdditiveLoadJoinsTheRunningScene) {
  SceneManager::LoadScene("CareerMode");
  Step();
  SceneManager::LoadScene("CityEnvironment", LoadSceneMode::Additive);
  Step();
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "CareerMode");
  EXPECT_TRUE(FindObject("CareerModeRoot"));
  EXPECT_TRUE(FindObject("CityEnvironmentRoot"));
  // A load without the Additive mode replaces everything, the added city as well as the active
  // scene.
  SceneManager::LoadScene("MainMenu");
  Step();
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_FALSE(FindObject("CityEnvironmentRoot"));
}

TEST_F(SceneTest, BackgroundLoadWaitsUntilActivationIsAllowed) {
  auto op = SceneManager::LoadSceneAsync("CareerMode");
  ASSERT_TRUE(op);
  // This must be set before the first step, or the load would be free to activate during the 30
  // frames.
  op->allowSceneActivation = false;
  StepFrames(30);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
  // Progress stops at 0.9 while activation is held back.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "CareerMode");
}

TEST_F(SceneTest, ReloadRebuildsTheActiveScene) {
  SceneManager::LoadScene("CareerMode");
  Step();
  // The rebuilt object has the same name, so only a reference to the old one going empty proves
  // that it was really replaced.
  Ref<GameObject> before = FindObject("CareerModeRoot");
  SceneManager::ReloadActiveScene();
  Step();
  EXPECT_FALSE(before);
  EXPECT_TRUE(FindObject("CareerModeRoot"));
  EXPECT_EQ(switches.back(), "CareerMode>CareerMode");
}

TEST_F(SceneTest, UnknownScenesAreReportedAndChangeNothing) {
  SceneManager::LoadScene("Moon");
  SceneManager::LoadScene(42);
  EXPECT_FALSE(SceneManager::LoadSceneAsync("Moon"));
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
  EXPECT_TRUE(LogContains("Scene \"Moon\" couldn't be loaded"));
  EXPECT_TRUE(LogContains("build index 42"));
}

TEST_F(SceneTest, AnAwakeCanLoadItsEnvironmentOnTop) {
  struct ModeController : Behaviour {
    void Awake() override { SceneManager::LoadScene("CityEnvironment", LoadSceneMode::Additive); }
  };
  // Registering the name again makes this builder the one used for CareerMode in place of the one
  // from SetUp.
  SceneCatalog::Register("CareerMode", [](Scene&) {
    CreateGameObject("GameController")->AddComponent<ModeController>();
  });
  SceneManager::LoadScene("CareerMode");
  // The first frame brings in CareerMode and runs the Awake; the second leaves room for the load
  // requested there.
  StepFrames(2);
  EXPECT_TRUE(FindObject("CityEnvironmentRoot"));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "CareerMode");
}

}  // namespace
