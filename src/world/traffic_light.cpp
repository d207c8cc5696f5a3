/*
 * Runs a timed colour cycle and mirrors it on the lamps in the world, the HUD icons and the
 * crossing street's lamps. Update advances the timer and currentColor, and SetLights redraws
 * everything from that state. When only the derived crossing colour has moved, SetCrossLights runs
 * alone.
 */
#include "world/traffic_light.h"

#include <algorithm>

namespace game {
namespace {
void Show(platform::GameObject* lamp, bool lit) {
  if (lamp) lamp->SetActive(lit);
}
platform::GameObject* ObjectOf(const platform::Ref<platform::MeshRenderer>& lamp) {
  return lamp ? &lamp->gameObject() : nullptr;
}
}  // namespace

void TrafficLight::OnEnable() {
  if (!findCanvasLamps) return;
  CanvasLamps lamps = findCanvasLamps();
  // One icon found is enough to replace all three, so a missing one becomes empty and Show skips
  // it.
  if (!lamps.red && !lamps.yellow && !lamps.green) return;
  redLightOncanvas = lamps.red;
  yellowLightOncanvas = lamps.yellow;
  greenLightOncanvas = lamps.green;
}

void TrafficLight::Update() {
  timer += platform::Time::deltaTime;
  // One change a frame at most: a long frame starts the next colour afresh
  // rather than carrying its overshoot into it.
  bool changed = true;
  if (currentColor == Green && timer >= greenLightDuration) {
    currentColor = Yellow;
  } else if (currentColor == Yellow && timer >= yellowLightDuration) {
    currentColor = Red;
  } else if (currentColor == Red && timer >= redLightDuration) {
    currentColor = Green;
  } else {
    changed = false;
  }
  if (changed) {
    timer = 0.0f;
    SetLights();
  } else if (CrossColor() != shownCross_) {
    SetCrossLights();  // the crossing street turns yellow in the middle of this red
  }
}

void TrafficLight::SetLights() {
  Show(ObjectOf(redLight), currentColor == Red);
  Show(ObjectOf(yellowLight), currentColor == Yellow);
  Show(ObjectOf(greenLight), currentColor == Green);
  Show(redLightOncanvas.get(), currentColor == Red);
  Show(yellowLightOncanvas.get(), currentColor == Yellow);
  Show(greenLightOncanvas.get(), currentColor == Green);
  SetCrossLights();
}

void TrafficLight::SetCrossLights() {
  // Remembered so that Update sees a difference only when the derived colour moves again, and
  // doesn't set the lamps every frame.
  shownCross_ = CrossColor();
  Show(crossRedLight.get(), shownCross_ == Red);
  Show(crossYellowLight.get(), shownCross_ == Yellow);
  Show(crossGreenLight.get(), shownCross_ == Green);
}

bool TrafficLight::IsGreen() const {
  return greenLight ? greenLight->gameObject().activeSelf() : currentColor == Green;
}

float TrafficLight::SecondsOfGreenLeft() const {
  if (currentColor != Green) return 0.0f;
  return std::max(0.0f, greenLightDuration - timer);
}

TrafficLight::LightColor TrafficLight::CrossColor() const {
  if (currentColor != Red) return Red;
  // With red at 5 s and yellow at 2 s, the crossing is green until the timer reaches 3, then
  // yellow. If yellow lasts as long as red or longer, the crossing gets no green at all.
  return timer < redLightDuration - yellowLightDuration ? Green : Yellow;
}

}  // namespace game
