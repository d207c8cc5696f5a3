#include "shell/scene_transition.h"

namespace game {

void SceneTransition::OnEnable() {
  // The name is taken when the panel first shows, so a caller that changes it
  // afterwards cannot send a transition already under way somewhere else.
  if (shown_) return;
  shown_ = true;
  target_ = nextSceneName;
}

void SceneTransition::Start() {
  if (animator) animator->SetBool(IsLoading, true);
  operation_ = platform::SceneManager::LoadSceneAsync(target_);
  if (!operation_) return;
  operation_->allowSceneActivation = false;
  if (!animator) {
    // Without an animation there is nothing to wait for; holding the switch
    // back would leave the player on the loading screen for good.
    platform::Log::Warning("The loading panel has no animator; changing scene without it");
    operation_->allowSceneActivation = true;
  }
}

void SceneTransition::Update() {
  if (!operation_ || operation_->allowSceneActivation || !animator) return;
  if (animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f) {
    operation_->allowSceneActivation = true;
  }
}

}  // namespace game
