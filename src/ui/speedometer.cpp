/*
 * Each frame takes one speed, from the assigned vehicle or else the registry's, and feeds both
 * text and bar; with neither vehicle they show zero.
 */
#include "ui/speedometer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

namespace game {

int Speedometer::Reading(float kmh) { return static_cast<int>(std::lround(std::max(0.0f, kmh))); }

void Speedometer::Update() {
  platform::VehicleController* v = vehicle.get();
  if (!v) v = platform::VehicleRegistry::activePlayerVehicle.get();
  const float kmh = v ? v->speed() : 0.0f;
  if (speedText) speedText->text = std::to_string(Reading(kmh));
  // At the default scale 40 km/h fills half; the guard prevents dividing by zero.
  if (bar && fullScaleKmh > 0.0f) bar->fillAmount = std::clamp(kmh / fullScaleKmh, 0.0f, 1.0f);
}

}  // namespace game
