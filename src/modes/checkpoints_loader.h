#pragma once
// A chain of checkpoints driven in order: the parent of the chain shows its next
// checkpoint within a second of the last one being passed.
#include <string>

#include "platform/core/platform.h"

namespace game {

/// On the parent of the chain; its children are the enterCheckpoint objects, in order.
class CheckpointsLoader : public platform::Behaviour {
 public:
  static constexpr float kCheckSeconds = 1.0f;
  static constexpr const char* kCheckCall = "CheckTarget";

  /// The child to show next.
  int _counter = 0;
  /// The children of the chain enabled last.
  static inline int CheckpointCount = 0;

  void OnEnable() override;
  void OnDisable() override;
  /// A checkpoint was passed: the next one comes up at the next check.
  void changeTarget();

 private:
  void CheckTarget();
};

}  // namespace game
