#pragma once
// A bus wash in a career scene. Driving in stops the bus and asks whether to
// wash it for 100 coins (or says the coins are not enough); a yes takes the
// coins, puts the bus on the washing spot and runs the sprays and the washer
// for the wash time, after which the station rests before it serves again.
#include <vector>

#include "platform/core/platform.h"
#include "platform/physics/collider.h"
#include "platform/present/animator.h"
#include "platform/present/particle_system.h"

namespace game {

/// A wash station: its trigger volume, washing spot, sprays and washer.
class WashManager : public platform::Behaviour {
 public:
  static constexpr int kWashPrice = 100;
  static constexpr float kFindBusDelay = 1.0f;
  static constexpr const char* kFindBusCall = "findbus";
  static constexpr const char* kWashingParameter = "isWashing";
  static constexpr const char* kQuestion = "Do you want to wash your bus for 100 coins?";
  static constexpr const char* kNotEnoughCoins = "You don't have enough coins to wash your bus.";

  /// The player's bus, found 1 s after the start.
  platform::Ref<platform::GameObject> bus;
  /// The washing spot: where the bus is put and which way it faces.
  platform::Ref<platform::Transform> stopPosition;
  std::vector<platform::Ref<platform::ParticleSystem>> waterSplashes;
  platform::Ref<platform::Animator> washerAnimator;
  /// Seconds of one wash, and of the rest after it.
  float cleaningTime = 15.0f;
  float cooldownTime = 5.0f;
  bool isWashing = false;
  bool isInCooldown = false;
  float cleaningTimer = 0.0f;
  float cooldownTimer = 0.0f;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;

  /// The answer to the wash question.
  void OnPlayerResponse(bool confirmed);
  /// True in career mode, the only mode the station works in.
  bool checkMode() const;
  /// Takes the bus the career set-up published.
  void findbus();
  /// Puts the bus on the washing spot, facing the way it came in.
  void AlignBusWithStopPosition();

 private:
  void StartWash();
  void EndWash();
  void StopBus();
  void SetSprays(bool on);
};

}  // namespace game
