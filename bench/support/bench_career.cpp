/*
 * Brings the game to a known state, starts its first career level and plays it through with an
 * autopilot, stepping the engine in frames of kFrame. The stages build on each other: a fresh
 * game, the scene load, the start of the level, then the drive. They reach the running level
 * through the game's singletons, and the last two return false when the level's director is
 * missing.
 */
#include "support/bench_career.h"

#include <filesystem>

#include "career/game_controller.h"
#include "career/level_controller.h"
#include "platform/physics/collider.h"
#include "platform/services/prefs_store.h"
#include "platform/traffic/traffic_system.h"
#include "platform/vehicle/autopilot.h"
#include "scenes/game_scenes.h"
#include "shell/prefs_keys.h"

namespace bench {
using namespace platform;

namespace {

/// Drives to `volume` and steps until `done` or the game-time limit.
template <class Done>
bool DriveTo(GameObject* volume, Done done, double limit) {
  auto* director = game::LevelController::Instance.get();
  if (!volume || !director || !director->Player) return false;
  auto* pilot = director->Player->GetComponent<Autopilot>();
  // The second drive of a level finds the pilot that the first one added.
  if (!pilot) pilot = director->Player->AddComponent<Autopilot>();
  pilot->Drive(volume->transform(), static_cast<float>(limit), volume->GetComponent<Collider>());
  for (double t = 0.0; t < limit; t += kFrame) {
    Engine::Get().Step(kFrame);
    if (done()) {
      pilot->Stop();
      return true;
    }
  }
  return false;
}

}  // namespace

void FreshGame(const std::string& folder) {
  Engine::Reset();
  Log::SetEcho(false);
  Log::ClearCapture();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / folder;
  std::filesystem::create_directories(dir);
  (void)PrefsStore::Open(dir);
  // A folder name is used again on later runs, so what an earlier one saved has to go before level
  // 1 is set.
  PrefsStore::DeleteAll();
  PrefsStore::SetInt(game::prefs_keys::kMode, 1);
  PrefsStore::SetInt(game::prefs_keys::kCurrentLevel, 1);
  // As the game does: the sounds it makes are kept beside the saves.
  Application::persistentDataPath = dir.string();
  SceneCatalog::Clear();
  game::scenes::RegisterGameScenes();
  // A fixed seed, so that repeated runs start from the same random state.
  Random::InitState(1);
}

void StartCareer() {
  FreshGame("kerbside-career-bench");
  SceneManager::LoadScene(game::scenes::kCareerMode);
}

bool StartLevel(int cars) {
  // At most 3600 frames, a minute of game time. Running out isn't a failure in itself: the check
  // of the director below decides.
  for (int i = 0; i < 60 * 60; ++i) {
    Engine::Get().Step(kFrame);
    auto* gc = game::GameController::instance.get();
    if (gc && gc->instructionPanel && gc->instructionPanel->activeSelf()) break;
  }
  if (TrafficSystem::instance) TrafficSystem::instance->carCount = cars;
  auto* director = game::LevelController::Instance.get();
  if (!director || !director->Player) return false;
  director->SkipInstruction();
  if (auto* gc = game::GameController::instance.get()) gc->disableInstructionPanel();
  return true;
}

bool ClearLevelOne() {
  auto* director = game::LevelController::Instance.get();
  if (!director) return false;
  // The drop-off volume coming on is the sign that the pick-up is done. If that takes over 180 s,
  // the second drive is never begun.
  return DriveTo(
             director->PickUpTrigger.get(),
             [&] { return director->DropOffTrigger && director->DropOffTrigger->activeSelf(); },
             180.0) &&
         DriveTo(
             director->DropOffTrigger.get(),
             [] {
               auto* gc = game::GameController::instance.get();
               return gc && gc->levelClearPanel && gc->levelClearPanel->activeSelf();
             },
             240.0);
}

}  // namespace bench
