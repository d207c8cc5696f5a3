/*
 * Runs the game's own scenes under test: it registers them, loads one, steps the engine until it
 * is usable, and reaches objects by their path. ButtonAt, TextAt and Click all go through Find, so
 * a wrong path is reported there first. Screen size and memory are settings shared by the whole
 * process, which is why TearDown restores them.
 */
#include "support/game_scene_fixture.h"

#include <optional>

#include "career/game_controller.h"
#include "career/level_controller.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_screen.h"
#include "platform/present/ui/ui_text.h"
#include "platform/services/prefs_store.h"
#include "scenes/game_scenes.h"
#include "shell/prefs_keys.h"

namespace testing_support {

void RegisterGameScenes() {
  platform::SceneCatalog::Clear();
  game::scenes::RegisterGameScenes();
}

platform::GameObject* GameSceneTest::Find(const std::string& path) {
  // EXPECT records the failure but lets the test run on, so null can still be returned and callers
  // have to check for it.
  platform::GameObject* go = platform::FindObject(path, true);
  EXPECT_NE(go, nullptr) << path;
  return go;
}

platform::Button* GameSceneTest::ButtonAt(const std::string& path) {
  platform::GameObject* go = Find(path);
  platform::Button* button = go ? go->GetComponent<platform::Button>() : nullptr;
  EXPECT_NE(button, nullptr) << path << " has no button";
  return button;
}

std::string GameSceneTest::TextAt(const std::string& path) {
  platform::GameObject* go = Find(path);
  auto* text = go ? go->GetComponent<platform::Text>() : nullptr;
  return text ? text->text : "<no text>";
}

void GameSceneTest::Click(const std::string& path) {
  platform::Button* button = ButtonAt(path);
  // A missing button short-circuits before Click is called on it, and a failed press returns
  // before any frame is stepped.
  ASSERT_TRUE(button && button->Click()) << path;
  StepFrames(2);
}

void StartCareerLevel(int level, float frameTime) {
  namespace keys = game::prefs_keys;
  platform::Engine& engine = platform::Engine::Get();
  // Mode and level are stored before the scene is loaded, so they are in place whenever the scene
  // reads them.
  platform::PrefsStore::SetInt(keys::kMode, 1);
  platform::PrefsStore::SetInt(keys::kCurrentLevel, level);
  platform::SceneManager::LoadScene(game::scenes::kCareerMode);
  // Stepped in game time, not in frames: at 1/60 s this is about 360 frames, at a longer frame
  // time fewer.
  engine.StepFor(6.0, frameTime);
  // A level that opens on a cut-scene is skipped past it, as a player would.
  if (platform::GameObject* skip = platform::FindObject("Canvas/CutScenePanel/Skip", true);
      skip && skip->activeInHierarchy()) {
    skip->GetComponent<platform::Button>()->Click();
  }
  // Stops here if the scene produced no level controller, since the next line dereferences it.
  ASSERT_TRUE(game::LevelController::Instance) << "level " << level;
  game::LevelController::Instance->SkipInstruction();
  engine.StepFor(1.0, frameTime);
}

void GameSceneTest::SetUp() {
  EngineTest::SetUp();
  RegisterGameScenes();
}

void GameSceneTest::TearDown() {
  platform::Screen::width = 1280;
  platform::Screen::height = 720;
  platform::Device::OverrideMemoryMB(std::nullopt);
  EngineTest::TearDown();
}

void GameSceneTest::UseMemoryMB(int megabytes) { platform::Device::OverrideMemoryMB(megabytes); }

void GameSceneTest::UseScreen(int width, int height) {
  platform::Screen::width = width;
  platform::Screen::height = height;
}

// The casts cut off fractions, so a width of 390.9 becomes 390.
void GameSceneTest::UseScreen(platform::Vec2 size) {
  UseScreen(static_cast<int>(size.x), static_cast<int>(size.y));
}

void GameSceneTest::Load(const char* scene) {
  platform::SceneManager::LoadScene(scene);
  Step();
  Step();
}

platform::GameObject* GameSceneTest::LoadWithBus(const char* scene) {
  platform::SceneManager::LoadScene(scene);
  // Ends on the first frame that sets playerRef. At the default frame time 600 frames are 10 s of
  // game time; if no bus has appeared by then, playerRef is returned still unset, so callers
  // should check the result.
  for (int i = 0; i < 600 && !game::GameController::playerRef; ++i) Step();
  return game::GameController::playerRef.get();
}

}  // namespace testing_support
