#pragma once
// The dashboard's speedometer on the HUD: the player vehicle's speed in km/h
// as a number and a bar, drawn over every camera view.
#include "platform/core/platform.h"
#include "platform/present/ui/ui_image.h"
#include "platform/present/ui/ui_text.h"

namespace platform {
class VehicleController;
}  // namespace platform

namespace game {

/// Shows a vehicle's speed, whole km/h, on a text and a filled bar.
class Speedometer : public platform::Behaviour {
 public:
  /// The vehicle shown; empty means the registry's player vehicle.
  platform::Ref<platform::VehicleController> vehicle;
  platform::Ref<platform::Text> speedText;
  /// A Filled image: full at `fullScaleKmh`.
  platform::Ref<platform::Image> bar;
  float fullScaleKmh = 80.0f;

  void Update() override;

  /// The number shown for `kmh`: whole km/h, nearest.
  static int Reading(float kmh);
};

}  // namespace game
