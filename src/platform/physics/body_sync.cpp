// PhysicsWorld's bodies: a Rigidbody is one Bullet body whose shape is the
// compound of the solid colliders on and below its object.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_shapes.h"

namespace platform {
// Finds the body a collider belongs to: the nearest live Rigidbody holding a slot, from the
// collider's own object upwards. Null means that no body claims it.
BodySlot* PhysicsWorld::Impl::ResolveBody(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject().components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb && rb->alive() && rb->slot_) return rb->slot_;
    }
  }
  return nullptr;
}

// Sets the flag as well as the value, because Bullet hands the world's gravity to bodies without
// BT_DISABLE_WORLD_GRAVITY when they are added or the world's gravity is set.
void PhysicsWorld::Impl::ApplyGravity(BodySlot& b) {
  btRigidBody& body = *b.body;
  if (b.gravity && !b.kinematic) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(gravity));
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::Impl::UpdateMass(BodySlot& b) {
  btRigidBody& body = *b.body;
  if (b.kinematic) {
    // Bullet reads zero mass as immovable, so forces and contacts don't push a kinematic body.
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    if (b.compound && b.compound->getNumChildShapes() > 0) {
      b.compound->calculateLocalInertia(b.mass, inertia);
    } else {
      // Without shapes there is nothing to take the inertia from, so the body gets that of a solid
      // ball of radius 1: mass 10 gives 4 on each axis. Zero inertia would keep it from turning.
      inertia = btVector3(1, 1, 1) * (0.4f * b.mass);
    }
    body.setMassProps(b.mass, inertia);
  }
  // setMassProps marks a body of zero mass as static, so the flags are set after it; a kinematic
  // body must end up kinematic and not static.
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.updateInertiaTensor();
  // Bullet keeps gravity as a force that includes the mass, so it is set again after a mass
  // change.
  ApplyGravity(b);
}

// A kinematic body without solid colliders can't touch anything, so it stays out; a dynamic one
// joins even when empty, because it still has to move.
bool PhysicsWorld::Impl::WantsWorld(const BodySlot& b) {
  return !b.kinematic || !b.members.empty();
}

void PhysicsWorld::Impl::AddBody(BodySlot& b) {
  if (b.inWorld || !WantsWorld(b)) return;
  UpdateMass(b);
  // Catches up with moves that SyncBodyPose only noted while the body was out of the world.
  if (b.placeOnJoin) PlaceBody(b, false);
  world->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  bool awake = b.kinematic || b.sleepThreshold <= 0.0f;
  b.body->forceActivationState(awake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  // addRigidBody may have put the world's own gravity on the body, so the body's setting is
  // applied again.
  ApplyGravity(b);
  b.inWorld = true;
}

void PhysicsWorld::Impl::RemoveBody(BodySlot& b) {
  if (!b.inWorld) return;
  world->removeRigidBody(b.body.get());
  b.inWorld = false;
}

/// Puts the body where its transform is; a teleport unless the game swept a
/// kinematic body there with MovePosition.
void PhysicsWorld::Impl::PlaceBody(BodySlot& b, bool sweep) {
  Transform& t = b.rb->transform();
  Vec3 p = t.position();
  Quat r = t.rotation();
  // Bullet's body origin is the centre of mass, not the transform's: with com (0,1,0), an
  // unrotated transform at (2,0,0) puts the body at (2,1,0).
  btTransform pose = ToBt(p + r * b.com, r);
  b.body->setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from the step between the interpolation pose and
  // the world pose. A teleport sets both, so it gives no velocity; a sweep leaves the old one
  // behind.
  if (!sweep) b.body->setInterpolationWorldTransform(pose);
  // Records the pose just applied, so the next sync doesn't take it for a new move.
  b.watch.Capture(t, nullptr);
  b.placeOnJoin = false;
}

// Builds a fresh compound from the member colliders in the body's own space. The body leaves the
// world first, so its shape, mass and pose change together before it joins again.
void PhysicsWorld::Impl::RebuildCompound(BodySlot& b) {
  bool was = b.inWorld;
  RemoveBody(b);
  Transform& bt = b.rb->transform();
  Vec3 bp = bt.position();
  Quat inv = glm::inverse(bt.rotation());
  struct Part {
    ColliderSlot* slot;
    Vec3 p;
    Quat r;
    float volume;
  };
  std::vector<Part> parts;
  parts.reserve(b.members.size());
  Vec3 weighted{0.0f};
  float total = 0.0f;
  for (ColliderSlot* s : b.members) {
    WorldShape w = s->collider->worldShape();
    Part part{s, inv * (w.center - bp), glm::normalize(inv * w.rotation), Volume(w)};
    weighted += part.p * part.volume;
    total += part.volume;
    parts.push_back(part);
  }
  // A centre set on the Rigidbody wins; otherwise the parts are weighted by volume: volume 1 at x
  // = 0 and volume 3 at x = 4 give (0 + 12) / 4 = 3. With no volume at all it is the transform's
  // origin.
  Vec3 com = b.rb->comSet_ ? b.rb->com_ : (total > 0.0f ? weighted / total : Vec3(0.0f));
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
  int bits = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Shifted by the centre of mass, because the compound's origin has to lie there; PlaceBody
    // adds the same offset back.
    compound->addChildShape(ToBt(parts[i].p - com, parts[i].r), parts[i].slot->shape.get());
    parts[i].slot->childIndex = static_cast<int>(i);
    // Watched relative to the body's transform, so moving the whole body doesn't count as a change
    // of the compound.
    parts[i].slot->watch.Capture(parts[i].slot->collider->transform(), &bt);
    bits |= LayerMask::Bit(parts[i].slot->layer);
  }
  b.layerBits = bits != 0 ? bits : LayerMask::Bit(b.rb->gameObject().layer);
  b.com = com;
  b.body->setCollisionShape(compound.get());
  // The body already points at the new compound here; the old one is handed to retiredCompounds
  // instead of being destroyed on the spot.
  if (b.compound) retiredCompounds.push_back(std::move(b.compound));
  b.compound = std::move(compound);
  UpdateMass(b);
  PlaceBody(b, false);
  b.shapeDirty = false;
  if (was || !b.inWorld) AddBody(b);
}

// Compares the Rigidbody's public settings with the copies in the slot and passes on just the
// differences. A kinematic switch counts as a change of mass, gravity and sleep too, since those
// depend on the kind of body.
void PhysicsWorld::Impl::ApplyProps(BodySlot& b) {
  Rigidbody& rb = *b.rb;
  bool kinematicChanged = rb.isKinematic != b.kinematic;
  // Clamped before the comparison, so a mass below kMinMass doesn't look changed on each call.
  float mass = std::max(rb.mass, kMinMass);
  bool massChanged = kinematicChanged || mass != b.mass;
  bool gravityChanged = kinematicChanged || rb.useGravity != b.gravity;
  bool sleepChanged = kinematicChanged || rb.sleepThreshold != b.sleepThreshold;
  btRigidBody& body = *b.body;
  if (kinematicChanged) {
    bool was = b.inWorld;
    RemoveBody(b);
    b.kinematic = rb.isKinematic;
    b.mass = mass;
    UpdateMass(b);
    // Held or released, the body starts from rest where the game left it.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    PlaceBody(b, false);
    if (was) AddBody(b);
    // Its triggers' pairs were judged for the old kind of body: they join again.
    for (ColliderSlot* s : b.triggers) s->dirty = true;
  } else if (massChanged) {
    b.mass = mass;
    UpdateMass(b);
  }
  if (gravityChanged) {
    b.gravity = rb.useGravity;
    ApplyGravity(b);
  }
  // The damping below divides by the step, so a step of zero or less falls back to 0.02.
  float step = Time::fixedDeltaTime > 0.0f ? Time::fixedDeltaTime : 0.02f;
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || step != b.dampingStep) {
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.dampingStep = step;
    // Bullet scales velocity by (1 - damping)^dt; match 1 / (1 + drag * dt) per step.
    auto damping = [step](float d) {
      // With drag 1 and a step of 0.02, perStep is 1 / 1.02 = 0.980 and the damping 1 - 0.980^50,
      // about 0.63. The result depends on the step, which is why dampingStep is compared as well.
      float perStep = 1.0f / (1.0f + std::max(0.0f, d) * step);
      return std::clamp(1.0f - std::pow(perStep, 1.0f / step), 0.0f, 1.0f);
    };
    body.setDamping(damping(rb.drag), damping(rb.angularDrag));
  }
  if (rb.constraints != b.constraints) {
    b.constraints = rb.constraints;
    unsigned c = rb.constraints;
    body.setLinearFactor(btVector3(c & Rigidbody::FreezePositionX ? 0 : 1,
                                   c & Rigidbody::FreezePositionY ? 0 : 1,
                                   c & Rigidbody::FreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(c & Rigidbody::FreezeRotationX ? 0 : 1,
                                    c & Rigidbody::FreezeRotationY ? 0 : 1,
                                    c & Rigidbody::FreezeRotationZ ? 0 : 1));
  }
  if (sleepChanged) {
    b.sleepThreshold = rb.sleepThreshold;
    float s = std::max(0.0f, rb.sleepThreshold);
    body.setSleepingThresholds(s, s * 1.25f);
    if (b.inWorld) {
      bool awake = b.kinematic || s <= 0.0f;
      if (awake) {
        body.forceActivationState(DISABLE_DEACTIVATION);
      } else if (body.getActivationState() == DISABLE_DEACTIVATION) {
        // Reached only when sleeping was switched off before; a body already asleep isn't woken by
        // a new threshold.
        body.forceActivationState(ACTIVE_TAG);
      }
    }
  }
}

// Gives each body its figure: the topmost body among its ancestors, or itself when there is none.
// A hand below an arm below a torso, each with a body, all get the torso's, so the walk goes on to
// the root instead of stopping at the first find.
void PhysicsWorld::Impl::UpdateFigures() {
  figuresDirty = false;
  for (auto& slot : bodies) {
    BodySlot& b = *slot;
    const BodySlot* figure = &b;
    for (const Transform* t = b.rb->transform().parent(); t; t = t->parent()) {
      for (const auto& comp : t->gameObject().components()) {
        auto* rb = dynamic_cast<const Rigidbody*>(comp.get());
        if (rb && rb->alive() && rb->slot_) figure = rb->slot_;
      }
    }
    // A new body's pairs form after this; an older one's were judged by its old figure.
    if (figure != b.figure && b.figureFound) filtersChanged = true;
    b.figure = figure;
    b.figureFound = true;
  }
}

void PhysicsWorld::Impl::SyncBodyPose(BodySlot& b) {
  Transform& t = *b.transform;
  bool sweep = b.sweepMove && b.kinematic;
  // A sweep request lasts for one sync, even when the pose turns out not to have changed.
  b.sweepMove = false;
  PoseWatch::Change change = b.watch.Check(t);
  if (change == PoseWatch::Change::None) return;
  if (change == PoseWatch::Change::Reparented) figuresDirty = true;
  if (!b.inWorld) {
    // Nothing reads the pose of a body out of the world (a walker's limb while
    // it walks): it is placed when it joins.
    b.watch.Capture(t, nullptr);
    b.placeOnJoin = true;
    return;
  }
  PlaceBody(b, sweep);
  // A sleeping body isn't simulated, so one moved by the game is woken to react to its new place.
  if (!b.kinematic) b.body->activate(true);
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& slot : bodies) {
    BodySlot& b = *slot;
    if (!b.inWorld || b.kinematic) continue;
    const btTransform& w = b.body->getWorldTransform();
    Quat r = glm::normalize(ToQuat(w.getRotation()));
    // The inverse of PlaceBody: takes the rotated centre of mass off again to get from Bullet's
    // origin to the transform's position.
    Vec3 p = ToVec(w.getOrigin()) - r * b.com;
    Transform& t = b.rb->transform();
    t.SetPositionAndRotation(p, r);
    // Without this the next sync would take the simulation's own result for a move by the game and
    // teleport the body.
    b.watch.Capture(t, nullptr);
  }
}

// Detaches the colliders, clears the pointers to the slot, then destroys it. The colliders are
// marked dirty and pending is set, so that they are sorted out anew.
void PhysicsWorld::Impl::DropBody(Rigidbody& rb) {
  BodySlot* b = rb.slot_;
  if (!b) return;
  RemoveBody(*b);
  for (ColliderSlot* s : b->members) {
    s->body = nullptr;
    s->member = false;
    s->childIndex = -1;
    s->inWorld = false;
    s->dirty = true;
  }
  for (ColliderSlot* s : b->triggers) {
    if (s->inWorld && s->object) {
      world->removeCollisionObject(s->object.get());
      // The list holds plain pointers, so the object taken out of the world must not remain in it.
      std::erase(staleAabbs, s->object.get());
    }
    s->body = nullptr;
    s->inWorld = false;
    s->dirty = true;
  }
  rb.slot_ = nullptr;
  rb.world_ = nullptr;
  // Its limbs stand alone until the figures are found again at the next sync.
  for (auto& other : bodies) {
    if (other->figure == b) other->figure = other.get();
  }
  figuresDirty = true;
  std::size_t i = b->index;
  if (b->compound) retiredCompounds.push_back(std::move(b->compound));
  std::unique_ptr<BodySlot>& last = bodies.back();
  // Removes in constant time by moving the last slot into the gap: dropping index 1 of 4 puts slot
  // 3 at 1. Its index is updated first, and pop_back then destroys the dropped slot.
  last->index = i;
  std::swap(bodies[i], last);
  bodies.pop_back();
  pending = true;
}

}  // namespace platform
