#include "career/cut_scene.h"

#include "career/level_controller.h"

namespace game {

void CutScene::OnEnable() {
  if (finished_ || IsInvoking(kEndCall)) return;
  Invoke(kEndCall, duration, [this] { End(); });
}

void CutScene::Skip() { End(); }

void CutScene::End() {
  // Ends once: a skip after the timer (or the other way round) does nothing more.
  if (finished_) return;
  finished_ = true;
  CancelInvoke(kEndCall);
  if (!LevelController::Instance) {
    platform::Log::Warning("The cut-scene ended with no LevelController in the scene");
    return;
  }
  LevelController::Instance->ShowInstruction();
}

}  // namespace game
