#include "platform/vehicle/player_input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/present/key_binding_table.h"
#include "platform/vehicle/on_screen_controls.h"
#include "platform/vehicle/road_graph.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"
#include "platform/vehicle/vehicle_settings.h"

namespace platform {
namespace {
constexpr float kStickDeadZone = 0.15f;
// The straightening help of key steering: from a brisk walk, within a lane's reach of the
// street's centre line, closing the angle in about a second, with a light hand on the wheel.
constexpr float kAlignFromSpeed = 8.0f / 3.6f;  // m/s
constexpr float kAlignLaneReach = 6.0f;         // m
constexpr float kAlignSeconds = 1.0f;
constexpr float kAlignMaxSteer = 0.3f;

float DeadZone(float v) {
  float a = std::abs(v);
  if (a < kStickDeadZone) return 0.0f;
  return std::copysign((a - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}

float Pressed(const char* action) { return KeyBindingTable::Held(action) ? 1.0f : 0.0f; }

/// The on-screen controls that are shown, or null.
OnScreenControls* Screen() {
  OnScreenControls* screen = VehicleRegistry::drivingButtons.get();
  return screen && screen->isActiveAndEnabled() ? screen : nullptr;
}

float Widest(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

/// The steering buttons held (keys, and the touch arrows when they are the chosen control).
float HeldSteer() {
  float held = Pressed(actions::kSteerRight) - Pressed(actions::kSteerLeft);
  OnScreenControls* screen = Screen();
  if (screen &&
      VehicleSettings::mobileController == VehicleSettings::MobileController::TouchButtons) {
    held += (screen->rightPressed ? 1.0f : 0.0f) - (screen->leftPressed ? 1.0f : 0.0f);
  }
  return std::clamp(held, -1.0f, 1.0f);
}
}  // namespace

VehicleInput ReadKeyboardInput() {
  VehicleInput in;
  in.throttle = Pressed(actions::kThrottle);
  in.brake = Pressed(actions::kBrake);
  in.steer = Pressed(actions::kSteerRight) - Pressed(actions::kSteerLeft);
  in.handbrake = KeyBindingTable::Held(actions::kHandbrake);
  return in;
}

VehicleInput ReadGamepadInput(const GamepadState& pad) {
  VehicleInput in;
  if (!pad.connected) return in;
  in.throttle = std::clamp(pad.rightTrigger, 0.0f, 1.0f);
  in.brake = std::clamp(pad.leftTrigger, 0.0f, 1.0f);
  in.steer = std::clamp(DeadZone(pad.leftStickX), -1.0f, 1.0f);
  in.handbrake = pad.buttons[GamepadState::South];
  return in;
}

VehicleInput Merge(const VehicleInput& a, const VehicleInput& b) {
  VehicleInput in;
  in.throttle = std::max(a.throttle, b.throttle);
  in.brake = std::max(a.brake, b.brake);
  in.steer = Widest(a.steer, b.steer);
  in.handbrake = a.handbrake || b.handbrake;
  return in;
}

VehicleInput ReadPlayerInput() {
  VehicleInput in = Merge(ReadKeyboardInput(), ReadGamepadInput(Gamepad::state));
  if (OnScreenControls* screen = VehicleRegistry::drivingButtons.get())
    in = Merge(in, screen->Read());
  return in;
}

float RampSteer(float current, float target, float dt) {
  float sensitivity = std::max(0.05f, VehicleSettings::steerSensitivity);
  float ramp = std::max(0.01f, VehicleSettings::steerRampSeconds);
  float back = std::max(0.01f, VehicleSettings::steerReturnSeconds);
  // Back towards the centre at the quicker pace of a driver letting the wheel slip back;
  // the other side is wound on from the centre, at the ramp's pace.
  if (current * target < 0.0f) return MoveTowards(current, 0.0f, dt / back);
  bool windingOn = std::abs(target) > std::abs(current);
  return MoveTowards(current, target, (windingOn ? sensitivity / ramp : 1.0f / back) * dt);
}

float KeyLockFraction(const VehicleController& vehicle, float kmh) {
  float v = std::abs(kmh) / 3.6f;
  float lock = vehicle.steerLock(kmh);
  if (v < 0.5f || lock <= 0.0f) return 1.0f;
  // The front-wheel angle that gives the pull: tan(angle) = wheel base x pull / speed².
  float gentle =
      glm::degrees(std::atan(vehicle.wheelBase() * VehicleSettings::keySteerGrip / (v * v)));
  return Clamp01(gentle / lock);
}

float AlignSteer(const VehicleController& vehicle, const RoadGraph& roads) {
  float limit = VehicleSettings::keyAlignDegrees;
  float v = std::abs(vehicle.signedSpeed()) / 3.6f;
  if (limit <= 0.0f || v < kAlignFromSpeed || vehicle.signedSpeed() < 0.0f) return 0.0f;
  const Transform& t = vehicle.transform();
  Vec3 heading = t.forward();
  RoadGraph::LaneQuery lane = roads.NearestLane(t.position(), &heading);
  if (lane.lane < 0 || lane.distance > kAlignLaneReach) return 0.0f;
  Vec3 local = glm::inverse(t.rotation()) * roads.LaneDirection(lane.lane);
  float off = glm::degrees(std::atan2(local.x, local.z));  // + : the street runs to the right
  if (std::abs(off) > limit) return 0.0f;
  // Turn towards the street's direction at a pace that closes the gap in about a second.
  float yawRate = glm::radians(off) / kAlignSeconds;
  float wheel = glm::degrees(std::atan(yawRate * vehicle.wheelBase() / v));
  float lock = vehicle.steerLock(vehicle.speed());
  return lock > 0.0f ? std::clamp(wheel / lock, -kAlignMaxSteer, kAlignMaxSteer) : 0.0f;
}

void PlayerInput::Awake() { vehicle_ = GetComponent<VehicleController>(); }

void PlayerInput::FixedUpdate() {
  VehicleController* vehicle = vehicle_.get();
  if (!vehicle) return;
  if (!vehicle->isPlayerVehicle || VehicleRegistry::activePlayerVehicle.get() != vehicle) {
    vehicle->ReleaseInput(InputSource::Player);
    ramped_ = steer_ = 0.0f;
    return;
  }
  float keys = HeldSteer();
  float held = keys * KeyLockFraction(*vehicle, vehicle->speed());
  ramped_ = RampSteer(ramped_, held, Time::fixedDeltaTime);
  VehicleInput pad = ReadGamepadInput(Gamepad::state);
  VehicleInput in = Merge(ReadKeyboardInput(), pad);
  // The proportional devices (the stick, the on-screen wheel, tilt) pass straight through.
  float proportional = pad.steer;
  if (OnScreenControls* screen = Screen()) {
    VehicleInput touch = screen->Read();
    in = Merge(in, touch);
    if (VehicleSettings::mobileController != VehicleSettings::MobileController::TouchButtons)
      proportional = Widest(proportional, touch.steer);
  }
  // Whoever steered last decides whether the straightening help applies: it is for keys and
  // buttons, never for a stick or wheel held straight on purpose.
  if (keys != 0.0f) keySteering_ = true;
  if (proportional != 0.0f) keySteering_ = false;
  in.steer = Widest(proportional, ramped_);
  if (keySteering_ && keys == 0.0f && proportional == 0.0f && std::abs(ramped_) < 0.05f) {
    in.steer = Widest(in.steer, AlignSteer(*vehicle, RoadGraph::current));
  }
  steer_ = in.steer;
  vehicle->PushInput(InputSource::Player, in);
}

void PlayerInput::OnDisable() {
  if (VehicleController* vehicle = vehicle_.get()) vehicle->ReleaseInput(InputSource::Player);
  ramped_ = steer_ = 0.0f;
}

}  // namespace platform
