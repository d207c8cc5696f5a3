#pragma once
// The running sounds of a bus: the engine, whose pitch and loudness follow the
// engine speed and the throttle (a low idle at a standstill), the tyres' road
// noise growing with speed, the air hiss of the brakes, and the reverse beeper.
// Every emitter is a child of the bus, positional, and mixed below the music.
#include "platform/core/platform.h"
#include "platform/present/audio/audio.h"

namespace platform {
class VehicleController;
}  // namespace platform

namespace game {

/// Follows one vehicle's controller with its engine, road, brake and reverse sounds.
class BusSounds : public platform::Behaviour {
 public:
  /// Engine pitch at idle and at full revs; the clip's own pitch is 1.
  static constexpr float kIdlePitch = 0.7f;
  static constexpr float kFullRevsPitch = 1.9f;
  /// Engine loudness at idle and at full throttle and revs.
  static constexpr float kIdleVolume = 0.18f;
  static constexpr float kFullVolume = 0.5f;
  /// Road noise is silent below this speed and loudest at kRoadFullSpeed.
  static constexpr float kRoadSilentSpeed = 2.0f;  ///< km/h
  static constexpr float kRoadFullSpeed = 60.0f;   ///< km/h
  static constexpr float kRoadFullVolume = 0.35f;
  /// A brake pedal pressed past this, while moving, lets the air out once.
  static constexpr float kBrakePress = 0.3f;
  static constexpr float kBrakeHissSpeed = 3.0f;  ///< km/h
  static constexpr float kBrakeHissVolume = 0.45f;
  static constexpr float kReverseVolume = 0.4f;
  /// How fast the revs follow the throttle and the road, per second.
  static constexpr float kRevsResponse = 3.0f;

  platform::Ref<platform::VehicleController> vehicle;
  platform::AudioClipPtr engineClip;
  platform::AudioClipPtr roadClip;
  platform::AudioClipPtr brakeClip;
  platform::AudioClipPtr reverseClip;

  platform::Ref<platform::AudioSource> engineSource;
  platform::Ref<platform::AudioSource> roadSource;
  platform::Ref<platform::AudioSource> brakeSource;
  platform::Ref<platform::AudioSource> reverseSource;

  /// Makes the four emitters (children of the bus) that are not set yet.
  void Start() override;
  void Update() override;

  /// Engine speed 0 (idle) .. 1 (full revs) for a road speed and throttle.
  static float TargetRevs(float speedKmh, float topSpeedKmh, float throttle);
  float revs() const { return revs_; }

 private:
  platform::AudioSource* MakeEmitter(const char* name, const platform::AudioClipPtr& clip,
                                     bool loop);
  void FollowEngine(float speed, float throttle);
  void FollowRoad(float speed);
  void FollowBrake(float speed, float brake);
  void FollowReverse(bool reversing);

  float revs_ = 0.0f;
  bool brakeWasPressed_ = false;
};

}  // namespace game
