/*
 * Drives a Bullet raycast vehicle from a physics pre-step listener and shows the result once a
 * frame. In PreStep, EnsureVehicle matches the Bullet vehicle to the current body, ResolveInput
 * picks one source's pedals, Drive turns them into wheel forces, brakes and steering, and
 * updateVehicle applies these to the body. LateUpdate then reads the wheels back for the game and
 * poses the models. Wheel index i means the same wheel in wheelSetups, wheels_ and the Bullet
 * vehicle, so the setups must keep their size and order after Awake.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/player_input.h"
#include "platform/vehicle/vehicle_registry.h"

namespace platform {
namespace {
constexpr float kStandstill = 0.5f;  // m/s
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

/// Wheels stand on whatever solid collider is below them, never on their own body.
struct WheelRay : public btVehicleRaycaster {
  explicit WheelRay(VehicleController& v) : owner(v) {}
  VehicleController& owner;

  // Bullet takes a non-null return as ground contact and works out the suspension length from the
  // hit fraction, 0 at `from` and 1 at `to`.
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    Vec3 a = ToVec(from);
    Vec3 d = ToVec(to) - a;
    float len = glm::length(d);
    // A ray without length has no direction; dividing by it below would give NaN.
    if (len < 1e-6f) return nullptr;
    RaycastHit hit;
    auto& world = Engine::Get().GetSystem<PhysicsWorld>();
    if (!world.Raycast(a, d / len, len, owner.groundMask, &hit, QueryTriggerInteraction::Ignore,
                       owner.rigidbody())) {
      return nullptr;
    }
    result.m_hitPointInWorld = ToBt(hit.point);
    result.m_hitNormalInWorld = ToBt(hit.normal);
    result.m_distFraction = hit.distance / len;
    return hit.collider;
  }
};
}  // namespace

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

std::vector<WheelSetup> VehicleController::CityBusWheels() {
  // The origin is on the ground under the middle of the bus; the suspension's
  // top sits so that the loaded bus rests with its origin on the road.
  constexpr float kTop = 0.84f;
  constexpr float kTrack = 1.05f;
  std::vector<WheelSetup> w(4);
  // Wheels stand 2.1 m apart across the bus, and the axles 3.2 + 2.8 = 6 m apart.
  w[0].position = {-kTrack, kTop, 3.2f};
  w[1].position = {kTrack, kTop, 3.2f};
  w[2].position = {-kTrack, kTop, -2.8f};
  w[3].position = {kTrack, kTop, -2.8f};
  w[0].steers = w[1].steers = true;
  w[2].driven = w[3].driven = true;
  w[2].handbrake = w[3].handbrake = true;
  return w;
}

void VehicleController::Awake() {
  // Must come before wheels_ is sized from the setups below.
  if (wheelSetups.empty()) wheelSetups = CityBusWheels();
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) rb = gameObject().AddComponent<Rigidbody>();
  rb->mass = mass;
  rb->sleepThreshold = 0.0f;  // a parked vehicle must still answer its pedals
  rb->SetCenterOfMass(centerOfMass);
  body_ = rb;
  // The player's devices reach the vehicle through its PlayerInput, which drives only
  // while this is the player's vehicle.
  if (!GetComponent<PlayerInput>()) gameObject().AddComponent<PlayerInput>();
  wheels_.assign(wheelSetups.size(), Wheel{});
}

void VehicleController::OnEnable() {
  if (isPlayerVehicle) VehicleRegistry::SetActivePlayerVehicle(this);
  // The listener captures `this`, so OnDisable has to remove it by this id.
  listener_ =
      Engine::Get().GetSystem<PhysicsWorld>().AddPreStepListener([this](float dt) { PreStep(dt); });
}

void VehicleController::OnDisable() {
  if (auto* world = Engine::Get().FindSystem<PhysicsWorld>())
    world->RemovePreStepListener(listener_);
  listener_ = 0;
  VehicleRegistry::ReleasePlayerVehicle(this);
  DropVehicle();
}

void VehicleController::OnDestroy() { DropVehicle(); }

float VehicleController::speed() const {
  Rigidbody* rb = body_.get();
  return rb ? glm::length(rb->velocity()) * 3.6f : 0.0f;
}

// The size is the whole velocity, sideways sliding included; only the sign comes from the forward
// direction.
float VehicleController::signedSpeed() const {
  Rigidbody* rb = body_.get();
  if (!rb) return 0.0f;
  Vec3 v = rb->velocity();
  float s = glm::length(v) * 3.6f;
  return glm::dot(v, transform().forward()) < 0.0f ? -s : s;
}

float VehicleController::steerLock(float kmh) const {
  // With the defaults, 40 km/h is half of top speed and gives 23.5 degrees. The floor of 1 keeps a
  // zero topSpeed from dividing by zero.
  return Lerp(maxSteerAngle, highSpeedSteerAngle,
              Clamp01(std::abs(kmh) / std::max(topSpeed, 1.0f)));
}

float VehicleController::wheelBase() const {
  float front = -1e9f;
  float rear = 1e9f;
  for (const WheelSetup& w : wheelSetups) {
    front = std::max(front, w.position.z);
    rear = std::min(rear, w.position.z);
  }
  return wheelSetups.empty() ? 0.0f : front - rear;
}

// Averages the wheels that do not steer, then drops to the object's ground plane: the city bus
// gives (0, 0, -2.8) locally. If all wheels steer, it is the object's origin.
Vec3 VehicleController::rearAxle() const {
  Vec3 sum{0.0f};
  int n = 0;
  for (const WheelSetup& w : wheelSetups) {
    if (w.steers) continue;
    sum += w.position;
    ++n;
  }
  Vec3 local = n > 0 ? sum / static_cast<float>(n) : Vec3(0.0f);
  local.y = 0.0f;
  return transform().TransformPoint(local);
}

void VehicleController::PushInput(InputSource source, const VehicleInput& in) {
  pushed_[static_cast<std::size_t>(source)] = in;
}

void VehicleController::ReleaseInput(InputSource source) {
  pushed_[static_cast<std::size_t>(source)].reset();
}

bool VehicleController::engaged(InputSource source) const {
  return pushed_[static_cast<std::size_t>(source)].has_value();
}

std::optional<InputSource> VehicleController::driver() const {
  // Runs from the highest InputSource value down, so a later value in the enum beats an earlier
  // one.
  for (std::size_t i = pushed_.size(); i-- > 0;) {
    if (pushed_[i]) return static_cast<InputSource>(i);
  }
  return std::nullopt;
}

void VehicleController::SetHeld(bool hold) {
  // Does nothing until Awake has bound the body.
  if (Rigidbody* rb = body_.get()) rb->isKinematic = hold;
}

bool VehicleController::held() const {
  Rigidbody* rb = body_.get();
  return rb && rb->isKinematic;
}

void VehicleController::DropVehicle() {
  // The vehicle holds a plain pointer to the raycaster, so it goes first.
  vehicle_.reset();
  raycaster_.reset();
  chassis_ = nullptr;
}

// Returns false while there is no Bullet body. A different body pointer means the old vehicle
// refers to another chassis, so it is built anew; otherwise only a moved centre of mass needs
// work.
bool VehicleController::EnsureVehicle() {
  Rigidbody* rb = body_.get();
  btRigidBody* chassis = rb ? rb->bulletBody() : nullptr;
  if (!chassis) {
    DropVehicle();
    return false;
  }
  Vec3 com = rb->centerOfMass();
  if (vehicle_ && chassis == chassis_) {
    if (com != chassisCom_) {
      for (std::size_t i = 0; i < wheelSetups.size(); ++i) {
        // Bullet's body has its origin at the centre of mass, so wheel positions are given
        // relative to it: (-1.05, 0.84, 3.2) less (0, 0.9, 0.3) is (-1.05, -0.06, 2.9).
        vehicle_->getWheelInfo(static_cast<int>(i)).m_chassisConnectionPointCS =
            ToBt(wheelSetups[i].position - com);
      }
      chassisCom_ = com;
    }
    return true;
  }
  DropVehicle();
  // Bullet copies the tuning into each wheel as it is added, so later changes to these fields wait
  // for the next rebuild.
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = suspensionStiffness;
  tuning.m_suspensionCompression = dampingCompression;
  tuning.m_suspensionDamping = dampingRelaxation;
  tuning.m_maxSuspensionTravelCm = maxSuspensionTravel * 100.0f;
  tuning.m_frictionSlip = frictionSlip;
  // A 12 t bus puts about 29 kN on each of four wheels on average, far above Bullet's default
  // limit of 6000 N.
  tuning.m_maxSuspensionForce = 1e7f;
  raycaster_ = std::make_unique<WheelRay>(*this);
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
  // Axis numbers for right, up and forward: x, y, z.
  vehicle_->setCoordinateSystem(0, 1, 2);
  for (const WheelSetup& w : wheelSetups) {
    btWheelInfo& info =
        vehicle_->addWheel(ToBt(w.position - com), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                           suspensionRestLength, w.radius, tuning, w.steers);
    info.m_rollInfluence = rollInfluence;
  }
  chassis_ = chassis;
  chassisCom_ = com;
  return true;
}

// Without control or a driver the result is a default input. Clamping here lets Drive rely on
// pedals in 0..1 and steering in -1..1.
VehicleInput VehicleController::ResolveInput() const {
  if (!canControl) return {};
  std::optional<InputSource> who = driver();
  VehicleInput in = who ? *pushed_[static_cast<std::size_t>(*who)] : VehicleInput{};
  in.throttle = std::clamp(in.throttle, 0.0f, 1.0f);
  in.brake = std::clamp(in.brake, 0.0f, 1.0f);
  in.steer = std::clamp(in.steer, -1.0f, 1.0f);
  return in;
}

void VehicleController::PreStep(float dt) {
  if (!EnsureVehicle()) return;
  Rigidbody& rb = *body_;
  if (rb.isKinematic) {
    // Clearing the driving state makes release start from rest in forward gear. The wheel
    // transforms are still refreshed, so the wheels go along with a body the game moves.
    applied_ = {};
    reversing_ = false;
    standstillBrake_ = 0.0f;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
      vehicle_->getWheelInfo(i).m_deltaRotation = 0.0f;
      vehicle_->updateWheelTransform(i, false);
    }
    return;
  }
  applied_ = ResolveInput();
  // Drive must precede updateVehicle, which spends the forces and brakes set on the wheels.
  Drive(applied_, dt);
  vehicle_->updateVehicle(dt);
  Vec3 v = rb.velocity();
  // Drag grows with the square of speed: 3.2 x 20 x 20 = 1280 N at 20 m/s.
  rb.AddForce(-v * glm::length(v) * airDrag);
}

void VehicleController::Drive(const VehicleInput& in, float dt) {
  Rigidbody& rb = *body_;
  Vec3 velocity = rb.velocity();
  float v = glm::dot(velocity, transform().forward());
  bool engine = engineRunning;

  if (!reversing_) {
    bool braking = in.brake > 0.05f && in.throttle < 0.05f;
    // Any break in the braking restarts the count. In 0.02 s steps, the default 0.35 s delay is
    // reached on the 18th step.
    standstillBrake_ =
        braking && engine && std::abs(v) < kStandstill ? standstillBrake_ + dt : 0.0f;
    if (standstillBrake_ >= reverseDelay) {
      reversing_ = true;
      standstillBrake_ = 0.0f;
    }
  } else if ((in.throttle > 0.05f && v > -kStandstill) || v > 1.0f) {
    // Throttle ends reverse once the backward roll is below 0.5 m/s; until then it acts as the
    // brake. Rolling forward faster than 1 m/s ends it too.
    reversing_ = false;
  }

  // In reverse the pedals swap roles, and a negative drive pushes backwards.
  float drive = reversing_ ? -in.brake : in.throttle;
  float brake = reversing_ ? in.throttle : in.brake;
  if (!engine) drive = 0.0f;
  if (brake > 0.0f) drive = 0.0f;

  float force = 0.0f;
  if (drive > 0.0f) {
    // Force times speed may not exceed maxPower: the defaults leave full force up to about 6.1
    // m/s, and at 11 m/s allow 20000 N.
    float cap = v > 1.0f ? std::min(maxDriveForce, maxPower / v) : maxDriveForce;
    float top = topSpeed / 3.6f;
    // Fades out over the last 5% below top speed, so the vehicle settles there instead of hunting:
    // full at 76 km/h, half at 78, none at 80.
    force = drive * cap * std::clamp((top - v) / (top * 0.05f), 0.0f, 1.0f);
  } else if (drive < 0.0f) {
    float top = maxReverseSpeed / 3.6f;
    // Reverse has half the force, fading over the last 20%. v is negative here, so top + v is the
    // speed still to gain.
    force = drive * maxDriveForce * 0.5f * std::clamp((top + v) / (top * 0.2f), 0.0f, 1.0f);
  }

  int count = static_cast<int>(wheelSetups.size());
  int driven = 0;
  int handbraked = 0;
  for (const WheelSetup& w : wheelSetups) {
    driven += w.driven ? 1 : 0;
    handbraked += w.handbrake ? 1 : 0;
  }
  // A raycast vehicle's brake is the impulse a wheel may spend in one step.
  float brakeImpulse = brake * brakeForce * dt / static_cast<float>(count);
  // Deceleration times mass is a force, and times dt an impulse: 0.6 x 12000 x 0.02 / 4 = 36 N s a
  // wheel.
  float coast = drive == 0.0f && brake == 0.0f
                    ? coastDeceleration * rb.mass * dt / static_cast<float>(count)
                    : 0.0f;
  float hand =
      in.handbrake && handbraked > 0 ? handbrakeForce * dt / static_cast<float>(handbraked) : 0.0f;
  for (int i = 0; i < count; ++i) {
    const WheelSetup& w = wheelSetups[static_cast<std::size_t>(i)];
    float engineForce = w.driven && driven > 0 ? force / static_cast<float>(driven) : 0.0f;
    // The strongest brake counts, not the sum, so the handbrake adds nothing to a harder foot
    // brake.
    float b = std::max(brakeImpulse, coast);
    if (w.handbrake) b = std::max(b, hand);
    if (w.handbrake && hand > 0.0f) engineForce = 0.0f;
    vehicle_->applyEngineForce(engineForce, i);
    // A wheel gets either drive or brake, since Bullet ignores the brake where an engine force is
    // set.
    vehicle_->setBrake(engineForce != 0.0f ? 0.0f : b, i);
  }

  float kmh = std::abs(v) * 3.6f;
  float lock = steerLock(kmh);
  // Steering moves as a fraction of the lock, so centre to full lock takes 35 / 70 = 0.5 s at any
  // speed while the lock itself narrows.
  float rate = maxSteerAngle > 0.0f ? steerSpeed / maxSteerAngle : 10.0f;
  steerFraction_ = MoveTowards(steerFraction_, in.steer, rate * dt);
  steerAngle_ = steerFraction_ * lock;
  for (int i = 0; i < count; ++i) {
    if (wheelSetups[static_cast<std::size_t>(i)].steers) {
      vehicle_->setSteeringValue(steerAngle_ * kDegToRad, i);
    }
  }
}

void VehicleController::ReadWheels() {
  if (!vehicle_) return;
  Transform& t = transform();
  Quat body = t.rotation();
  float dt = Time::fixedDeltaTime > 0.0f ? Time::fixedDeltaTime : 0.02f;
  for (int i = 0; i < vehicle_->getNumWheels() && i < static_cast<int>(wheels_.size()); ++i) {
    const btWheelInfo& info = vehicle_->getWheelInfo(i);
    const WheelSetup& setup = wheelSetups[static_cast<std::size_t>(i)];
    Wheel& w = wheels_[static_cast<std::size_t>(i)];
    w.isGrounded = info.m_raycastInfo.m_isInContact;
    w.steerAngle = setup.steers ? steerAngle_ : 0.0f;
    // m_deltaRotation is radians in one physics step, hence the fixed step and not the frame time:
    // 0.2 rad in 0.02 s is about 95 rpm.
    w.rpm = info.m_deltaRotation / dt * 60.0f / (2.0f * std::numbers::pi_v<float>);
    float drop = static_cast<float>(info.m_raycastInfo.m_suspensionLength);
    // The wheel hangs below the suspension's top: a length of 0.34 m under 0.84 m puts the centre
    // at 0.5 m, one radius above the road.
    w.position = t.TransformPoint(setup.position + Vec3(0.0f, -drop, 0.0f));
    float spin = static_cast<float>(info.m_rotation) / kDegToRad;
    // Read from the right: spin about the axle, then steer, then turn with the body. Another order
    // would make a steered wheel wobble as it rolls.
    w.rotation = body * AngleAxis(w.steerAngle, kUp) * AngleAxis(spin, kRight);
    w.contactPoint = ToVec(info.m_raycastInfo.m_contactPointWS);
    if (Transform* model = setup.model.get()) model->SetPositionAndRotation(w.position, w.rotation);
  }
}

void VehicleController::PoseSteeringWheel() {
  Transform* wheel = steeringWheel.get();
  if (wheel != posedWheel_.get()) {
    // The model that is no longer shown goes back to straight ahead.
    if (Transform* old = posedWheel_.get()) old->SetLocalRotation(wheelRest_);
    posedWheel_ = wheel;
    // Taken once per model, before it is first turned; the pose below starts from it, so turns do
    // not add up from frame to frame.
    if (wheel) wheelRest_ = wheel->localRotation();
  }
  if (wheel)
    wheel->SetLocalRotation(wheelRest_ * AngleAxis(-steerFraction_ * steeringWheelAngle, kForward));
}

void VehicleController::LateUpdate() {
  ReadWheels();
  PoseSteeringWheel();
}

}  // namespace platform
