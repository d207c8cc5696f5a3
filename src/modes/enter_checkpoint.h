#pragma once
// One checkpoint of a chain: the player's vehicle (or a truck or car the player
// drives) passing it runs its actions, moves the chain on and hides it.
#include "platform/core/platform.h"

namespace game {

class CheckpointsLoader;

/// A child of a CheckpointsLoader, with a trigger volume.
class enterCheckpoint : public platform::Behaviour {
 public:
  /// The chain of its parent, found each time it is enabled.
  platform::Ref<CheckpointsLoader> checkpoints;
  platform::EventList onCheckpointEnter;

  void OnEnable() override;
  void OnTriggerEnter(platform::Collider& other) override;
  /// Marks the checkpoint as passed.
  void CheckpointCompleted();

 private:
  bool passed_ = false;
};

}  // namespace game
