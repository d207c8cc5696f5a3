#pragma once
// On a level's route parent: shows the checkpoint due next (and the last one),
// moves on when the bus passes one, and points the minimap at the next.
#include <vector>

#include "platform/core/platform.h"

namespace game {

/// The route of checkpoints of the running level, in child order.
class DS_CheckPointsManager : public platform::Behaviour {
 public:
  static constexpr float kRearrangeDelay = 0.15f;
  static constexpr const char* kMarkerName = "TempTransform";

  static inline platform::Ref<DS_CheckPointsManager> instance;
  /// Set when the bus passes a checkpoint; the next rearrangement clears it.
  static inline bool checkPointTriggered = false;

  std::vector<platform::Ref<platform::GameObject>> childs;
  /// The list index of the checkpoint that stays shown.
  int counter = 0;
  /// Checkpoints passed so far.
  int checkPointNumber = 0;
  bool isRearranging = false;
  /// One fixed marker per checkpoint of the route, in route order.
  std::vector<platform::Ref<platform::GameObject>> tempTransforms;

  void Start() override;
  void Update() override;

  void GetChild();
  /// Drops the passed checkpoints and shows the one due and the last one.
  void CheckPointsManager();
  std::vector<platform::Ref<platform::GameObject>> CreateTempTransformArray();
  platform::Routine ReArrangeCheckPoints();
  void UpdateMiniMapRoute();
};

}  // namespace game
