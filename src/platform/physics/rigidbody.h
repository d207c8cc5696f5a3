#pragma once
// A simulated body. Its colliders (on its object and on children without a
// body of their own) form one compound shape. Public fields are read at every
// physics step, so scenes and game code may change them at any time.
#include "platform/core/component.h"
#include "platform/core/math.h"

class btRigidBody;

namespace platform {

class PhysicsWorld;
struct BodySlot;

class Rigidbody : public Behaviour {
 public:
  enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };
  enum Constraint : unsigned {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
  };

  Rigidbody() = default;
  ~Rigidbody() override;

  float mass = 1.0f;
  /// A kinematic body is moved only by the game (its transform or MovePosition);
  /// forces and contacts leave it where it is. Releasing it starts it at rest.
  bool isKinematic = false;
  bool useGravity = true;
  /// Linear drag per second: the velocity shrinks by 1 / (1 + drag * dt) each step.
  float drag = 0.0f;
  float angularDrag = 0.05f;
  unsigned constraints = None;
  /// Below this speed (m/s) for two seconds the body sleeps; 0 keeps it awake.
  float sleepThreshold = 0.2f;

  /// Zero while kinematic.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);
  /// Velocity of the body at a world point, spin included.
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  /// Moves the body's object at once; a kinematic body sweeps there during the
  /// next step and pushes what it meets, instead of teleporting.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  /// Centre of mass in the object's space: the colliders' volume-weighted
  /// centre unless set.
  Vec3 centerOfMass() const;
  void SetCenterOfMass(const Vec3& local);
  void ResetCenterOfMass();
  Vec3 worldCenterOfMass() const;

  /// The simulation's body for engine-layer packages (the vehicle); null while
  /// the component is not in the world.
  btRigidBody* bulletBody() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  BodySlot* slot_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  bool comSet_ = false;
  Vec3 com_{0.0f};
  // Velocities asked for before the body joined the world.
  Vec3 pendingVelocity_{0.0f};
  Vec3 pendingAngular_{0.0f};
};

}  // namespace platform
