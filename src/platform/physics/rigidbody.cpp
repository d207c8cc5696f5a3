/*
 * Puts a component's face on a Bullet body that exists only while the component is registered.
 * OnEnable registers it with the PhysicsWorld, which builds the slot behind slot_. Velocities set
 * before that wait in the pending fields and go into the new body, whereas forces without a slot
 * are dropped. Moves are written to the transform and changes of mass centre only mark the slot,
 * both left for the world's sync to carry over.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"

namespace platform {

// Covers a component destroyed while still registered. A world that goes first clears world_, so
// this never calls into a dead one.
Rigidbody::~Rigidbody() {
  if (world_) world_->Forget(*this);
}

void Rigidbody::OnEnable() { Engine::Get().GetSystem<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() {
  if (world_) world_->Unregister(*this);
}

// The slot owns the body, so the pointer must not be kept past unregistering.
btRigidBody* Rigidbody::bulletBody() const { return slot_ ? slot_->body.get() : nullptr; }

Vec3 Rigidbody::velocity() const {
  if (isKinematic) return Vec3(0.0f);
  return slot_ ? ToVec(slot_->body->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (isKinematic) return;
  if (!slot_) {
    pendingVelocity_ = v;
    return;
  }
  slot_->body->setLinearVelocity(ToBt(v));
  // Setting a velocity does not wake a sleeping Bullet body, so it would stay put; a zero velocity
  // leaves it asleep.
  if (glm::dot(v, v) > 0.0f) slot_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  if (isKinematic) return Vec3(0.0f);
  return slot_ ? ToVec(slot_->body->getAngularVelocity()) : pendingAngular_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (isKinematic) return;
  if (!slot_) {
    pendingAngular_ = w;
    return;
  }
  slot_->body->setAngularVelocity(ToBt(w));
  if (glm::dot(w, w) > 0.0f) slot_->body->activate(true);
}

// Bullet's linear velocity is that of the centre of mass, so the arm starts there. A spin of (0,
// 2, 0) at an arm of (0, 0, 3) adds (6, 0, 0).
Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// Force and Acceleration gather for the step, while Impulse and VelocityChange alter the velocity
// at once. Acceleration is multiplied by the mass because Bullet divides by it: 10 on a mass of 2
// goes in as a force of 20.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (!slot_ || isKinematic) return;
  btRigidBody& body = *slot_->body;
  body.activate(true);
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      body.applyCentralForce(ToBt(force * slot_->mass));
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      // Bullet's impulse calls apply the linear factor themselves; a direct write must do it here,
      // or a frozen axis would move.
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(force) * body.getLinearFactor());
      break;
  }
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
  AddForce(transform().rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (!slot_ || isKinematic) return;
  btRigidBody& body = *slot_->body;
  body.activate(true);
  // Bullet wants the arm from the centre of mass, in world axes.
  btVector3 arm = ToBt(worldPoint) - body.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      body.applyForce(ToBt(force), arm);
      break;
    case ForceMode::Acceleration:
      body.applyForce(ToBt(force * slot_->mass), arm);
      break;
    case ForceMode::Impulse:
      body.applyImpulse(ToBt(force), arm);
      break;
    case ForceMode::VelocityChange:
      // The mass cancels out, so the linear velocity changes by exactly the given amount on free
      // axes; the spin still depends on the inertia.
      body.applyImpulse(ToBt(force * slot_->mass), arm);
      break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!slot_ || isKinematic) return;
  btRigidBody& body = *slot_->body;
  body.activate(true);
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(ToBt(torque));
      break;
    case ForceMode::Acceleration:
      // Torque is inertia times angular acceleration, and Bullet keeps only the inverse inertia in
      // world axes, so it is inverted back.
      body.applyTorque(body.getInvInertiaTensorWorld().inverse() * ToBt(torque));
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(ToBt(torque));
      break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * body.getAngularFactor());
      break;
  }
}

// Bullet's body is not touched here; the flag tells this move apart from a plain write to the
// transform.
void Rigidbody::MovePosition(const Vec3& position) {
  transform().SetPosition(position);
  if (slot_) slot_->sweepMove = true;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  transform().SetRotation(rotation);
  if (slot_) slot_->sweepMove = true;
}

void Rigidbody::Sleep() {
  if (!slot_ || isKinematic) return;
  // Changing the activation state leaves the velocities alone, so without this the body would
  // resume its old motion on waking.
  slot_->body->setLinearVelocity(btVector3(0, 0, 0));
  slot_->body->setAngularVelocity(btVector3(0, 0, 0));
  slot_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (slot_) slot_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return slot_ && slot_->body->getActivationState() == ISLAND_SLEEPING;
}

// While the shape is dirty the slot's centre is out of date, so the answer is the one set by hand,
// or zero if there is none.
Vec3 Rigidbody::centerOfMass() const {
  if (slot_ && !slot_->shapeDirty) return slot_->com;
  return comSet_ ? com_ : Vec3(0.0f);
}

// Bullet puts a body's origin at its centre of mass, so a new centre shifts the shapes around it.
// MarkPending lets a query before the next step see the change.
void Rigidbody::SetCenterOfMass(const Vec3& local) {
  comSet_ = true;
  com_ = local;
  if (slot_) slot_->shapeDirty = true;
  if (world_) world_->MarkPending();
}

void Rigidbody::ResetCenterOfMass() {
  comSet_ = false;
  if (slot_) slot_->shapeDirty = true;
  if (world_) world_->MarkPending();
}

// The local offset is turned but not scaled. It reads the transform, so a move shows here before
// the sync.
Vec3 Rigidbody::worldCenterOfMass() const {
  return transform().position() + transform().rotation() * centerOfMass();
}

}  // namespace platform
