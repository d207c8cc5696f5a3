#pragma once
// The traffic light of a driving-school level: a fixed red, green, yellow
// cycle lit on the light's lamps in the world and on the three lamp icons of
// the driving-school HUD.
#include <cstdint>
#include <functional>

#include "platform/core/platform.h"
#include "platform/present/renderer.h"

namespace game {

/// Cycles red -> green -> yellow -> red; the traffic-light checkpoint asks
/// the single `instance` whether it shows green.
class TrafficLight : public platform::Behaviour {
 public:
  enum LightColor : std::int32_t { Red = 0, Yellow = 1, Green = 2 };

  /// The HUD's three lamp icons, looked up again each time the light is enabled.
  struct CanvasLamps {
    platform::GameObject* red = nullptr;
    platform::GameObject* yellow = nullptr;
    platform::GameObject* green = nullptr;
  };

  static inline platform::Ref<TrafficLight> instance;

  LightColor currentColor = Red;
  /// The lamps of the light in the world; a lamp is lit while its object is shown.
  platform::Ref<platform::MeshRenderer> redLight;
  platform::Ref<platform::MeshRenderer> yellowLight;
  platform::Ref<platform::MeshRenderer> greenLight;
  platform::Ref<platform::GameObject> redLightOncanvas;
  platform::Ref<platform::GameObject> yellowLightOncanvas;
  platform::Ref<platform::GameObject> greenLightOncanvas;
  float redLightDuration = 5.0f;
  float yellowLightDuration = 2.0f;
  float greenLightDuration = 5.0f;
  /// Seconds since the last change.
  float timer = 0.0f;

  /// The lamps facing the crossing street. They show green while this light is
  /// red (yellow for its last `yellowLightDuration`) and red otherwise, so the
  /// two streets never have green together. Optional.
  platform::Ref<platform::GameObject> crossRedLight;
  platform::Ref<platform::GameObject> crossYellowLight;
  platform::Ref<platform::GameObject> crossGreenLight;

  /// Finds the HUD's lamp icons (the driving-school scene wires it to its
  /// controller); the icons stay as they are when it is empty or finds none.
  std::function<CanvasLamps()> findCanvasLamps;

  void Awake() override { instance = this; }
  void OnEnable() override;
  void Start() override { SetLights(); }
  void Update() override;

  /// Shows exactly the lamps of `currentColor`, in the world and on the HUD.
  void SetLights();
  /// The green lamp is lit (yellow and red are not green); without lamps, the colour is green.
  bool IsGreen() const;
  /// Seconds before green turns yellow; 0 while the light is not green.
  float SecondsOfGreenLeft() const;
  /// The colour the crossing street's lamps show.
  LightColor CrossColor() const;

 private:
  void SetCrossLights();
  LightColor shownCross_ = Red;
};

}  // namespace game
