/*
 * Drives engine, road, brake and reverse emitters from the vehicle's state. Start fills in
 * whatever references are unset; Update then reads speed and input each frame and passes them to
 * the four Follow methods. The smoothed revs and the brake's last state carry over between frames.
 */
#include "vehicle/bus_sounds.h"

#include <algorithm>
#include <cmath>

#include "platform/vehicle/vehicle_controller.h"

namespace game {
namespace {

constexpr float kEmitterMinDistance = 6.0f;

float Fraction(float value, float from, float to) {
  // An empty or reversed range becomes a step at `to` instead of a division by zero.
  if (to <= from) return value >= to ? 1.0f : 0.0f;
  return std::clamp((value - from) / (to - from), 0.0f, 1.0f);
}

}  // namespace

void BusSounds::Start() {
  if (!vehicle) vehicle = GetComponent<platform::VehicleController>();
  if (!engineSource) engineSource = MakeEmitter("engineSound", engineClip, true);
  if (!roadSource) roadSource = MakeEmitter("roadSound", roadClip, true);
  if (!brakeSource) brakeSource = MakeEmitter("brakeHiss", brakeClip, false);
  if (!reverseSource) reverseSource = MakeEmitter("reverseBeeper", reverseClip, true);
}

platform::AudioSource* BusSounds::MakeEmitter(const char* name, const platform::AudioClipPtr& clip,
                                              bool loop) {
  platform::GameObject* go = platform::CreateGameObject(name, &transform());
  auto* source = go->AddComponent<platform::AudioSource>();
  source->clip = clip;
  source->loop = loop;
  // Starts silent; the Follow methods set the volume before they play anything.
  source->volume = 0.0f;
  source->spatialBlend = 1.0f;
  source->minDistance = kEmitterMinDistance;
  return source;
}

float BusSounds::TargetRevs(float speedKmh, float topSpeedKmh, float throttle) {
  // An automatic gearbox keeps a bus's diesel in a narrow band: the revs climb
  // with the road speed, and the throttle adds a little on top (a rev at a standstill).
  const float road = topSpeedKmh > 0.0f ? std::clamp(speedKmh / topSpeedKmh, 0.0f, 1.0f) : 0.0f;
  // A quarter of top speed gives 0.75 * 0.5 = 0.375 without throttle and 0.625 with full throttle.
  // The square root makes the revs climb fastest at low speed.
  return std::clamp(0.75f * std::sqrt(road) + 0.25f * std::clamp(throttle, 0.0f, 1.0f), 0.0f, 1.0f);
}

void BusSounds::Update() {
  platform::VehicleController* v = vehicle.get();
  if (!v) return;
  const float speed = v->speed();
  const platform::VehicleInput& in = v->input();
  FollowEngine(speed, v->engineRunning ? in.throttle : 0.0f);
  FollowRoad(speed);
  FollowBrake(speed, in.brake);
  // At a speed of 0.5 or less in reverse, the beeper needs some brake input to sound.
  FollowReverse(v->engineRunning && v->reversing() && (in.brake > 0.0f || speed > 0.5f));
}

void BusSounds::FollowEngine(float speed, float throttle) {
  platform::AudioSource* engine = engineSource.get();
  if (!engine) return;
  // Relies on Update having checked that the vehicle exists. Clearing the revs makes the next
  // start climb from idle.
  if (!vehicle->engineRunning) {
    if (engine->isPlaying()) engine->Stop();
    revs_ = 0.0f;
    return;
  }
  const float target = TargetRevs(speed, vehicle->topSpeed, throttle);
  // Capped at 1 so that a long frame lands on the target instead of overshooting it.
  const float step = std::min(1.0f, kRevsResponse * platform::Time::deltaTime);
  revs_ += (target - revs_) * step;
  engine->pitch = kIdlePitch + (kFullRevsPitch - kIdlePitch) * revs_;
  // Throttle counts directly here, so the engine gets louder at once while the revs, and with them
  // the pitch, catch up.
  const float load = 0.5f * revs_ + 0.5f * std::clamp(throttle, 0.0f, 1.0f);
  engine->volume = kIdleVolume + (kFullVolume - kIdleVolume) * load;
  if (!engine->isPlaying()) engine->Play();
}

void BusSounds::FollowRoad(float speed) {
  platform::AudioSource* road = roadSource.get();
  if (!road) return;
  const float amount = Fraction(speed, kRoadSilentSpeed, kRoadFullSpeed);
  road->volume = kRoadFullVolume * amount;
  road->pitch = 0.8f + 0.5f * amount;
  if (amount > 0.0f && !road->isPlaying()) road->Play();
  if (amount <= 0.0f && road->isPlaying()) road->Stop();
}

void BusSounds::FollowBrake(float speed, float brake) {
  const bool pressed = brake >= kBrakePress;
  platform::AudioSource* hiss = brakeSource.get();
  // Only the frame in which the brake goes down can hiss; holding it does not repeat the sound.
  if (pressed && !brakeWasPressed_ && speed > kBrakeHissSpeed && hiss && hiss->clip) {
    hiss->volume = 1.0f;
    hiss->PlayOneShot(hiss->clip, kBrakeHissVolume);
  }
  // Recorded even when no hiss played, so a press begun too slowly stays silent until the brake is
  // released and pressed again.
  brakeWasPressed_ = pressed;
}

void BusSounds::FollowReverse(bool reversing) {
  platform::AudioSource* beeper = reverseSource.get();
  if (!beeper) return;
  beeper->volume = kReverseVolume;
  // Play is called only on a stopped beeper, so the loop is not restarted every frame.
  if (reversing && !beeper->isPlaying()) beeper->Play();
  if (!reversing && beeper->isPlaying()) beeper->Stop();
}

}  // namespace game
