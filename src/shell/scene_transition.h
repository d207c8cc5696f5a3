#pragma once
// The animated loading panel: loads the next scene in the background and
// switches to it only once the panel's loading animation has played through.
#include <memory>
#include <string>

#include "platform/core/platform.h"
#include "platform/present/animator.h"

namespace game {

/// Changes scene once in its life: set `nextSceneName`, then show the panel.
class SceneTransition : public platform::Behaviour {
 public:
  static constexpr const char* kIsLoadingParameter = "isLoading";
  /// The animator's id for "isLoading".
  static inline const int IsLoading = platform::Animator::StringToHash(kIsLoadingParameter);

  platform::Ref<platform::Animator> animator;
  /// The scene to load; read when the panel is first shown.
  std::string nextSceneName;

  void OnEnable() override;
  void Start() override;
  void Update() override;

  /// The background load, once the transition has begun (empty before, or for an unknown scene).
  const std::shared_ptr<platform::AsyncOperation>& operation() const { return operation_; }
  /// The scene this transition goes to, fixed when the panel was first shown.
  const std::string& targetScene() const { return target_; }

 private:
  std::string target_;
  bool shown_ = false;
  std::shared_ptr<platform::AsyncOperation> operation_;
};

}  // namespace game
