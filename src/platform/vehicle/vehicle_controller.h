#pragma once
// A road vehicle on a Bullet raycast vehicle over its object's Rigidbody. Its
// defaults are a 12 t city bus: 12 m long, 2.5 m wide, 6 m between the axles,
// about 80 km/h flat out, a long vehicle's steering lock and hard brakes.
//
// Driving: throttle drives forward; brake brakes, and held at a standstill it
// engages reverse (the arcade way); while reversing the throttle brakes. With
// no input the vehicle rolls to a stop. Nothing drives while the engine is off,
// and every input is ignored while `canControl` is false.
//
// Held: while the Rigidbody is kinematic (SetHeld or isKinematic) the wheels
// apply no forces and only the game moves the vehicle; releasing it starts it
// from rest where it stands.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/vehicle/vehicle_input.h"

class btRaycastVehicle;
class btRigidBody;
struct btVehicleRaycaster;

namespace platform {

class Rigidbody;

/// Where a wheel sits and what it does, set before the vehicle wakes.
struct WheelSetup {
  /// Top of the suspension in the object's space.
  Vec3 position{0.0f};
  float radius = 0.5f;
  bool steers = false;
  bool driven = false;
  bool handbrake = false;
  /// A model the vehicle poses on the wheel every frame (optional).
  Ref<Transform> model;
};

/// A wheel as the renderer and the game see it.
struct Wheel {
  bool isGrounded = false;
  float steerAngle = 0.0f;  ///< degrees, + to the right
  float rpm = 0.0f;
  Vec3 position{0.0f};  ///< centre of the wheel, world space
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 contactPoint{0.0f};
};

class VehicleController : public Behaviour {
 public:
  VehicleController();
  ~VehicleController() override;

  // ---- set on the template ----
  /// Empty: the city bus's four wheels.
  std::vector<WheelSetup> wheelSetups;
  float mass = 12000.0f;  ///< kg, given to the object's Rigidbody when the vehicle wakes
  Vec3 centerOfMass{0.0f, 0.9f, 0.3f};
  float maxDriveForce = 36000.0f;  ///< N at the wheels from rest
  float maxPower = 220000.0f;      ///< W
  float topSpeed = 80.0f;          ///< km/h
  float maxReverseSpeed = 20.0f;   ///< km/h
  float brakeForce = 90000.0f;     ///< N, all wheels together
  float handbrakeForce = 60000.0f;
  /// Engine braking and rolling resistance when no pedal is pressed, m/s².
  float coastDeceleration = 0.6f;
  float airDrag = 3.2f;               ///< N per (m/s)²
  float maxSteerAngle = 35.0f;        ///< degrees, at walking pace
  float highSpeedSteerAngle = 12.0f;  ///< degrees, at top speed
  float steerSpeed = 70.0f;           ///< degrees a second the front wheels turn
  float suspensionRestLength = 0.45f;
  float suspensionStiffness = 22.0f;  ///< per unit of mass
  float dampingCompression = 3.0f;
  float dampingRelaxation = 4.0f;
  float maxSuspensionTravel = 0.3f;
  float frictionSlip = 1.6f;
  float rollInfluence = 0.05f;
  /// Seconds the brake must be held at a standstill before reverse engages.
  float reverseDelay = 0.35f;
  /// Degrees the steering-wheel model turns at full lock.
  float steeringWheelAngle = 450.0f;
  /// Layers the wheels stand on.
  int groundMask = ~(1 << 2);

  // ---- game state ----
  bool engineRunning = true;
  /// False: every input is ignored (as with no input).
  bool canControl = true;
  /// Becomes the registry's player vehicle when enabled, and carries a PlayerInput
  /// that drives it from the player's devices while it is; a showroom bus sets this false.
  bool isPlayerVehicle = true;
  /// The steering-wheel model that turns with the input; may be swapped at any time.
  Ref<Transform> steeringWheel;

  void StartEngine() { engineRunning = true; }
  void StopEngine() { engineRunning = false; }
  /// km/h, always positive.
  float speed() const;
  /// km/h, negative when rolling backwards.
  float signedSpeed() const;
  Rigidbody* rigidbody() const { return body_.get(); }
  const std::vector<Wheel>& wheels() const { return wheels_; }
  /// The input the vehicle drove with in the last physics step.
  const VehicleInput& input() const { return applied_; }
  bool reversing() const { return reversing_; }
  /// Front wheels' angle in degrees, + to the right.
  float steerAngle() const { return steerAngle_; }
  /// How far the driver has turned the wheel, -1 .. 1 (follows the input smoothly).
  float steerFraction() const { return steerFraction_; }
  /// Degrees of front wheel at full lock at `kmh`: maxSteerAngle narrowing to highSpeedSteerAngle.
  [[nodiscard]] float steerLock(float kmh) const;
  /// Metres between the front and the rear axle.
  float wheelBase() const;
  /// Where the rear axle meets the ground, world space.
  Vec3 rearAxle() const;

  /// `source` wants the vehicle driven with `in` until it pushes again or releases; the
  /// strongest engaged source drives (InputSource says who wins).
  void PushInput(InputSource source, const VehicleInput& in);
  /// `source` lets go; the next engaged source drives from the next step.
  void ReleaseInput(InputSource source);
  [[nodiscard]] bool engaged(InputSource source) const;
  /// The source that drives now; empty when none is engaged (the vehicle coasts).
  [[nodiscard]] std::optional<InputSource> driver() const;

  /// Holds the vehicle (kinematic body) or lets it go.
  void SetHeld(bool held);
  bool held() const;

  /// The city bus's wheels, for templates that set them up by hand.
  static std::vector<WheelSetup> CityBusWheels();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void PreStep(float dt);
  bool EnsureVehicle();
  void DropVehicle();
  VehicleInput ResolveInput() const;
  void Drive(const VehicleInput& in, float dt);
  void ReadWheels();
  void PoseSteeringWheel();

  Ref<Rigidbody> body_;
  std::unique_ptr<btVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  btRigidBody* chassis_ = nullptr;
  Vec3 chassisCom_{0.0f};
  std::vector<Wheel> wheels_;
  std::array<std::optional<VehicleInput>, static_cast<std::size_t>(InputSource::kCount)> pushed_;
  VehicleInput applied_;
  bool reversing_ = false;
  float standstillBrake_ = 0.0f;
  float steerAngle_ = 0.0f;
  float steerFraction_ = 0.0f;
  bool wasHeld_ = false;
  int listener_ = 0;
  Ref<Transform> posedWheel_;
  Quat wheelRest_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace platform
