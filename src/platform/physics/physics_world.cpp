#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <map>
#include <numbers>
#include <set>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/ray_shapes.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

// A new pair must really touch; a touching pair lasts while Bullet keeps its
// contact points (up to the breaking threshold), so resting contacts don't flicker.
constexpr float kEnterDistance = 1e-3f;
constexpr float kMaxRayLength = 1e5f;
constexpr float kMinMass = 1e-4f;

PhysicsWorld::Impl* g_current = nullptr;

struct ObjectInfo {
  bool known = false;
  BodySlot* body = nullptr;
  bool trigger = false;
  bool dynamic = false;
  int layerBits = 0;
};

ObjectInfo Describe(const btCollisionObject* o) {
  ObjectInfo info;
  if (!o || !o->getUserPointer()) return info;
  if (o->getUserIndex() == kBodyObject) {
    auto* b = static_cast<BodySlot*>(o->getUserPointer());
    info.known = true;
    info.body = b;
    info.dynamic = !b->kinematic;
    info.layerBits = b->layerBits;
  } else if (o->getUserIndex() == kColliderObject) {
    auto* s = static_cast<ColliderSlot*>(o->getUserPointer());
    info.known = true;
    info.body = s->body;
    info.trigger = s->trigger;
    info.layerBits = LayerMask::Bit(s->layer);
  }
  return info;
}

/// The collider behind a collision object; `child` is the compound child index
/// for a body.
ColliderSlot* ResolveSlot(const btCollisionObject* o, int child) {
  if (!o || !o->getUserPointer()) return nullptr;
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderSlot*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyObject) return nullptr;
  auto* b = static_cast<BodySlot*>(o->getUserPointer());
  if (child >= 0 && child < static_cast<int>(b->members.size())) {
    return b->members[static_cast<std::size_t>(child)];
  }
  return b->members.size() == 1 ? b->members.front() : nullptr;
}

bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b);

std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& w) {
  switch (w.kind) {
    case ShapeDesc::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(w.halfExtents));
      float smallest = std::min({w.halfExtents.x, w.halfExtents.y, w.halfExtents.z});
      box->setMargin(std::min(0.04f, smallest * 0.2f));
      return box;
    }
    case ShapeDesc::Kind::Sphere:
      return std::make_unique<btSphereShape>(w.radius);
    case ShapeDesc::Kind::Capsule:
      if (w.axis == 0) return std::make_unique<btCapsuleShapeX>(w.radius, 2.0f * w.halfSegment);
      if (w.axis == 2) return std::make_unique<btCapsuleShapeZ>(w.radius, 2.0f * w.halfSegment);
      return std::make_unique<btCapsuleShape>(w.radius, 2.0f * w.halfSegment);
  }
  return std::make_unique<btSphereShape>(w.radius);
}

float Volume(const WorldShape& w) {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (w.kind) {
    case ShapeDesc::Kind::Box:
      return 8.0f * w.halfExtents.x * w.halfExtents.y * w.halfExtents.z;
    case ShapeDesc::Kind::Sphere:
      return 4.0f / 3.0f * pi * w.radius * w.radius * w.radius;
    case ShapeDesc::Kind::Capsule:
      return pi * w.radius * w.radius * (2.0f * w.halfSegment + 4.0f / 3.0f * w.radius);
  }
  return 0.0f;
}

struct PairKey {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  auto operator<=>(const PairKey&) const = default;
};

}  // namespace

struct PhysicsWorld::Impl : public btOverlapFilterCallback {
  struct Pair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    bool enteredA = false;
    bool enteredB = false;
    Vec3 relativeVelocity{0.0f};  // b relative to a
  };
  struct Touch {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    Vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;  // as a sees them
  };
  enum class Phase { Enter, Stay, Exit };
  struct Listener {
    int id;
    std::function<void(float)> fn;
  };

  PhysicsWorld* owner;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  std::array<std::uint32_t, Layers::kCount> collides{};
  bool filtersChanged = false;
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  std::vector<std::unique_ptr<ColliderSlot>> colliders;
  std::vector<std::unique_ptr<BodySlot>> bodies;
  bool pending = false;
  std::map<PairKey, Pair> touching;
  std::unordered_map<const GameObject*, std::vector<Ref<Behaviour>>> receivers;
  bool dispatching = false;
  std::vector<Listener> listeners;
  int nextListener = 1;
  // Shapes a compound may still point at until the sync that replaces it ends.
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
  std::vector<std::unique_ptr<btCompoundShape>> retiredCompounds;

  explicit Impl(PhysicsWorld* w) : owner(w) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), config.get());
    world->setGravity(ToBt(gravity));
    world->getPairCache()->setOverlapFilterCallback(this);
    // Static colliders don't move on their own; the sync refreshes the ones the game moves.
    world->setForceUpdateAllAabbs(false);
    collides.fill(~std::uint32_t{0});
    gCompoundChildShapePairCallback = &ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
    g_current = this;
  }

  ~Impl() override {
    for (auto& s : colliders) {
      if (s->inWorld && s->object) world->removeCollisionObject(s->object.get());
      s->collider->slot_ = nullptr;
      s->collider->world_ = nullptr;
    }
    for (auto& b : bodies) {
      if (b->inWorld) world->removeRigidBody(b->body.get());
      b->rb->slot_ = nullptr;
      b->rb->world_ = nullptr;
    }
    listeners.clear();
    bodies.clear();
    colliders.clear();
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
    if (g_current == this) g_current = nullptr;
  }

  // ------------------------------------------------------------ filtering

  bool LayersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) return true;
    return (collides[static_cast<std::size_t>(a)] >> static_cast<unsigned>(b)) & 1u;
  }

  bool LayerBitsCollide(int aBits, int bBits) const {
    auto a = static_cast<std::uint32_t>(aBits);
    auto b = static_cast<std::uint32_t>(bBits);
    for (int layer = 0; a != 0; ++layer, a >>= 1) {
      if ((a & 1u) && (collides[static_cast<std::size_t>(layer)] & b)) return true;
    }
    return false;
  }

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    ObjectInfo a = Describe(static_cast<btCollisionObject*>(p0->m_clientObject));
    ObjectInfo b = Describe(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a.known || !b.known) {
      return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
             (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    }
    if (!a.body && !b.body) return false;
    if (a.body && a.body == b.body) return false;
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    return LayerBitsCollide(a.layerBits, b.layerBits);
  }

  // ------------------------------------------------------------ bodies

  BodySlot* ResolveBody(const Collider& c) const {
    for (Transform* t = &c.transform(); t; t = t->parent()) {
      for (const auto& comp : t->gameObject().components()) {
        auto* rb = dynamic_cast<Rigidbody*>(comp.get());
        if (rb && rb->alive() && rb->slot_) return rb->slot_;
      }
    }
    return nullptr;
  }

  void ApplyGravity(BodySlot& b) {
    btRigidBody& body = *b.body;
    if (b.gravity && !b.kinematic) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(ToBt(gravity));
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
  }

  void UpdateMass(BodySlot& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic) {
      body.setMassProps(0, btVector3(0, 0, 0));
    } else {
      btVector3 inertia(0, 0, 0);
      if (b.compound && b.compound->getNumChildShapes() > 0) {
        b.compound->calculateLocalInertia(b.mass, inertia);
      } else {
        inertia = btVector3(1, 1, 1) * (0.4f * b.mass);
      }
      body.setMassProps(b.mass, inertia);
    }
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    ApplyGravity(b);
  }

  void AddBody(BodySlot& b) {
    if (b.inWorld) return;
    UpdateMass(b);
    world->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter,
                        btBroadphaseProxy::AllFilter);
    bool awake = b.kinematic || b.sleepThreshold <= 0.0f;
    b.body->forceActivationState(awake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    ApplyGravity(b);
    b.inWorld = true;
  }

  void RemoveBody(BodySlot& b) {
    if (!b.inWorld) return;
    world->removeRigidBody(b.body.get());
    b.inWorld = false;
  }

  /// Puts the body where its transform is; a teleport unless the game swept a
  /// kinematic body there with MovePosition.
  void PlaceBody(BodySlot& b, bool sweep) {
    Transform& t = b.rb->transform();
    Vec3 p = t.position();
    Quat r = t.rotation();
    btTransform pose = ToBt(p + r * b.com, r);
    b.body->setWorldTransform(pose);
    if (!sweep) b.body->setInterpolationWorldTransform(pose);
    b.watch.Capture(t, nullptr);
  }

  void RebuildCompound(BodySlot& b) {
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
    Vec3 com = b.rb->comSet_ ? b.rb->com_ : (total > 0.0f ? weighted / total : Vec3(0.0f));
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    int bits = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      compound->addChildShape(ToBt(parts[i].p - com, parts[i].r), parts[i].slot->shape.get());
      parts[i].slot->childIndex = static_cast<int>(i);
      parts[i].slot->watch.Capture(parts[i].slot->collider->transform(), &bt);
      bits |= LayerMask::Bit(parts[i].slot->layer);
    }
    b.layerBits = bits != 0 ? bits : LayerMask::Bit(b.rb->gameObject().layer);
    b.com = com;
    b.body->setCollisionShape(compound.get());
    if (b.compound) retiredCompounds.push_back(std::move(b.compound));
    b.compound = std::move(compound);
    UpdateMass(b);
    PlaceBody(b, false);
    b.shapeDirty = false;
    if (was || !b.inWorld) AddBody(b);
  }

  void ApplyProps(BodySlot& b) {
    Rigidbody& rb = *b.rb;
    bool kinematicChanged = rb.isKinematic != b.kinematic;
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
    } else if (massChanged) {
      b.mass = mass;
      UpdateMass(b);
    }
    if (gravityChanged) {
      b.gravity = rb.useGravity;
      ApplyGravity(b);
    }
    float step = Time::fixedDeltaTime > 0.0f ? Time::fixedDeltaTime : 0.02f;
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || step != b.dampingStep) {
      b.drag = rb.drag;
      b.angularDrag = rb.angularDrag;
      b.dampingStep = step;
      // Bullet scales velocity by (1 - damping)^dt; match 1 / (1 + drag * dt) per step.
      auto damping = [step](float d) {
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
          body.forceActivationState(ACTIVE_TAG);
        }
      }
    }
  }

  // ------------------------------------------------------------ colliders

  void Detach(ColliderSlot& s) {
    if (s.member && s.body) {
      std::erase(s.body->members, &s);
      s.body->shapeDirty = true;
      pending = true;
    } else if (s.object && s.inWorld) {
      world->removeCollisionObject(s.object.get());
      if (s.body) std::erase(s.body->triggers, &s);
    }
    s.member = false;
    s.inWorld = false;
    s.body = nullptr;
    s.childIndex = -1;
  }

  void PlaceStandalone(ColliderSlot& s) {
    WorldShape w = s.collider->worldShape();
    btTransform pose = ToBt(w.center, w.rotation);
    s.object->setWorldTransform(pose);
    s.object->setInterpolationWorldTransform(pose);
    if (s.inWorld) world->updateSingleAabb(s.object.get());
    s.watch.Capture(s.collider->transform(), nullptr);
  }

  void Rebuild(ColliderSlot& s) {
    Detach(s);
    Collider& c = *s.collider;
    s.desc = c.shape();
    s.trigger = c.isTrigger;
    s.layer = c.gameObject().layer;
    WorldShape w = c.worldShape();
    if (s.shape) retiredShapes.push_back(std::move(s.shape));
    s.shape = MakeShape(w);
    s.shape->setUserPointer(&s);
    BodySlot* body = ResolveBody(c);
    s.body = body;
    if (body && !s.trigger) {
      s.member = true;
      body->members.push_back(&s);
      body->shapeDirty = true;
      s.watch.Capture(c.transform(), &body->rb->transform());
    } else {
      if (!s.object) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setUserIndex(kColliderObject);
        s.object->setUserPointer(&s);
      }
      s.object->setCollisionShape(s.shape.get());
      int flags = s.object->getCollisionFlags() &
                  ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
      flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
      if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      s.object->setCollisionFlags(flags);
      PlaceStandalone(s);
      s.object->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
      world->addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
      s.inWorld = true;
      if (body) body->triggers.push_back(&s);
    }
    s.dirty = false;
  }

  void CheckCollider(ColliderSlot& s, bool poses) {
    Collider& c = *s.collider;
    if (!s.dirty &&
        (c.shape() != s.desc || c.isTrigger != s.trigger || c.gameObject().layer != s.layer)) {
      s.dirty = true;
    }
    PoseWatch::Change change =
        !s.dirty && poses ? s.watch.Check(c.transform()) : PoseWatch::Change::None;
    if (change != PoseWatch::Change::None) {
      if (change == PoseWatch::Change::Reparented && ResolveBody(c) != s.body) {
        s.dirty = true;
      } else if (s.member) {
        s.body->shapeDirty = true;
      } else {
        PlaceStandalone(s);
      }
    }
    if (s.dirty) Rebuild(s);
  }

  void Sync(bool poses) {
    if (filtersChanged) {
      filtersChanged = false;
      // Bullet filters a pair once, when it forms: re-adding re-asks the filter.
      for (auto& s : colliders) {
        if (s->inWorld && s->object) {
          world->removeCollisionObject(s->object.get());
          world->addCollisionObject(s->object.get(), btBroadphaseProxy::DefaultFilter,
                                    btBroadphaseProxy::AllFilter);
        }
      }
      for (auto& b : bodies) {
        if (!b->inWorld) continue;
        RemoveBody(*b);
        AddBody(*b);
      }
    }
    for (std::size_t i = 0; i < colliders.size(); ++i) CheckCollider(*colliders[i], poses);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      BodySlot& b = *bodies[i];
      ApplyProps(b);
      if (b.shapeDirty) RebuildCompound(b);
      if (!b.inWorld) AddBody(b);
      if (poses) SyncBodyPose(b);
    }
    retiredShapes.clear();
    retiredCompounds.clear();
    pending = false;
  }

  void SyncBodyPose(BodySlot& b) {
    Transform& t = b.rb->transform();
    bool sweep = b.sweepMove && b.kinematic;
    b.sweepMove = false;
    if (!b.watch.Changed(t)) return;
    PlaceBody(b, sweep);
    if (!b.kinematic) b.body->activate(true);
  }

  void WriteBack() {
    for (auto& slot : bodies) {
      BodySlot& b = *slot;
      if (!b.inWorld || b.kinematic) continue;
      const btTransform& w = b.body->getWorldTransform();
      Quat r = glm::normalize(ToQuat(w.getRotation()));
      Vec3 p = ToVec(w.getOrigin()) - r * b.com;
      Transform& t = b.rb->transform();
      t.SetPositionAndRotation(p, r);
      b.watch.Capture(t, nullptr);
    }
  }

  // ------------------------------------------------------------ contacts

  Vec3 VelocityAt(const Collider& c, const Vec3& p) const {
    ColliderSlot* s = c.slot_;
    if (!s || !s->body) return Vec3(0.0f);
    BodySlot& b = *s->body;
    Vec3 arm = p - ToVec(b.body->getCenterOfMassPosition());
    if (b.kinematic) {
      return ToVec(b.body->getLinearVelocity()) +
             glm::cross(ToVec(b.body->getAngularVelocity()), arm);
    }
    return b.preVelocity + glm::cross(b.preAngular, arm);
  }

  Rigidbody* BodyOf(const Collider& c) const {
    if (c.slot_) return c.slot_->body ? c.slot_->body->rb : nullptr;
    return c.alive() ? c.attachedRigidbody() : nullptr;
  }

  static void Call(Behaviour& b, Phase phase, bool trigger, Collider& other, const Collision& col) {
    switch (phase) {
      case Phase::Enter:
        if (trigger) {
          Engine::Guard("OnTriggerEnter", b, [&] { b.OnTriggerEnter(other); });
        } else {
          Engine::Guard("OnCollisionEnter", b, [&] { b.OnCollisionEnter(col); });
        }
        break;
      case Phase::Stay:
        if (trigger) {
          Engine::Guard("OnTriggerStay", b, [&] { b.OnTriggerStay(other); });
        } else {
          Engine::Guard("OnCollisionStay", b, [&] { b.OnCollisionStay(col); });
        }
        break;
      case Phase::Exit:
        if (trigger) {
          Engine::Guard("OnTriggerExit", b, [&] { b.OnTriggerExit(other); });
        } else {
          Engine::Guard("OnCollisionExit", b, [&] { b.OnCollisionExit(col); });
        }
        break;
    }
  }

  /// The behaviours of an object that may listen to contacts, found once per
  /// dispatch (colliders and bodies never listen).
  const std::vector<Ref<Behaviour>>& ReceiversOf(GameObject& obj) {
    auto [it, added] = receivers.try_emplace(&obj);
    if (added) {
      for (const auto& c : obj.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || dynamic_cast<Collider*>(b) || dynamic_cast<Rigidbody*>(b)) continue;
        it->second.emplace_back(b);
      }
    }
    return it->second;
  }

  void DeliverTo(GameObject& obj, Phase phase, bool trigger, Collider& other,
                 const Collision& col) {
    // A reference stays good: entries are only added while contacts are dispatched.
    const std::vector<Ref<Behaviour>>& list = ReceiversOf(obj);
    for (const Ref<Behaviour>& ref : list) {
      if (!obj.alive() || obj.destroying() || !obj.activeInHierarchy()) return;
      Behaviour* b = ref.get();
      if (!b || !b->isActiveAndEnabled()) continue;
      Call(*b, phase, trigger, other, col);
    }
  }

  /// Tells `self`'s side about `other`; `relative` is other's velocity relative
  /// to self, `contacts` as self sees them.
  void Deliver(Collider& self, Collider& other, Phase phase, bool trigger, const Vec3& relative,
               const std::vector<ContactPoint>& contacts) {
    if (!self.alive()) return;
    GameObject* own = &self.gameObject();
    Rigidbody* ownBody = BodyOf(self);
    GameObject* bodyObject = ownBody ? &ownBody->gameObject() : nullptr;
    Collision col;
    if (!trigger) {
      Rigidbody* otherBody = BodyOf(other);
      col.collider = &other;
      col.rigidbody = otherBody;
      col.gameObject = otherBody ? &otherBody->gameObject() : &other.gameObject();
      col.transform = &col.gameObject->transform();
      col.relativeVelocity = relative;
      col.contacts = contacts;
      if (!contacts.empty()) col.point = contacts.front().point;
    }
    DeliverTo(*own, phase, trigger, other, col);
    if (bodyObject && bodyObject != own && bodyObject->alive()) {
      DeliverTo(*bodyObject, phase, trigger, other, col);
    }
  }

  static std::vector<ContactPoint> Flipped(const std::vector<ContactPoint>& contacts) {
    std::vector<ContactPoint> out = contacts;
    for (ContactPoint& c : out) {
      c.normal = -c.normal;
      std::swap(c.thisCollider, c.otherCollider);
    }
    return out;
  }

  void DeliverExit(const Pair& p, bool toA, bool toB) {
    static const std::vector<ContactPoint> none;
    if (toA && p.enteredA) Deliver(*p.a, *p.b, Phase::Exit, p.trigger, p.relativeVelocity, none);
    if (toB && p.enteredB) Deliver(*p.b, *p.a, Phase::Exit, p.trigger, -p.relativeVelocity, none);
  }

  std::vector<Pair> TakePairsOf(const Collider& c) {
    std::vector<Pair> taken;
    for (auto it = touching.begin(); it != touching.end();) {
      if (it->second.a == &c || it->second.b == &c) {
        taken.push_back(it->second);
        it = touching.erase(it);
      } else {
        ++it;
      }
    }
    return taken;
  }

  /// Exits sent outside the step's dispatch must see the objects as they are now.
  void FreshReceivers() {
    if (!dispatching) receivers.clear();
  }

  void GatherAndDispatch() {
    receivers.clear();
    dispatching = true;
    std::vector<std::pair<PairKey, Touch>> found;
    int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      int count = m->getNumContacts();
      if (count == 0) continue;
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      // A manifold belongs to one pair of colliders (a compound has one per child).
      const btManifoldPoint& first = m->getContactPoint(0);
      ColliderSlot* s0 = ResolveSlot(o0, first.m_index0);
      ColliderSlot* s1 = ResolveSlot(o1, first.m_index1);
      if (!s0 || !s1 || s0 == s1) continue;
      bool swap = s0->collider->creationIndex() > s1->collider->creationIndex();
      ColliderSlot* sa = swap ? s1 : s0;
      ColliderSlot* sb = swap ? s0 : s1;
      PairKey key{sa->collider->creationIndex(), sb->collider->creationIndex()};
      float limit = touching.contains(key) ? m->getContactBreakingThreshold() : kEnterDistance;
      Touch t;
      t.a = sa->collider;
      t.b = sb->collider;
      t.trigger = sa->trigger || sb->trigger;
      bool touches = false;
      for (int j = 0; j < count; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        if (pt.getDistance() > limit) continue;
        touches = true;
        if (t.trigger) break;
        ContactPoint cp;
        cp.point = ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
        Vec3 normal = ToVec(pt.m_normalWorldOnB);  // from body1 towards body0
        cp.normal = swap ? -normal : normal;
        cp.separation = pt.getDistance();
        cp.thisCollider = t.a;
        cp.otherCollider = t.b;
        if (t.contacts.empty()) {
          t.relativeVelocity = VelocityAt(*t.b, cp.point) - VelocityAt(*t.a, cp.point);
        }
        t.contacts.push_back(cp);
      }
      if (touches) found.emplace_back(key, std::move(t));
    }
    std::sort(found.begin(), found.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::pair<PairKey, Touch>> merged;
    merged.reserve(found.size());
    for (auto& entry : found) {
      if (!merged.empty() && merged.back().first == entry.first) {
        auto& into = merged.back().second.contacts;
        into.insert(into.end(), entry.second.contacts.begin(), entry.second.contacts.end());
      } else {
        merged.push_back(std::move(entry));
      }
    }

    struct Event {
      PairKey key;
      Touch touch;
    };
    std::vector<Pair> exits;
    std::vector<Event> enters;
    std::vector<Event> stays;
    std::map<PairKey, Pair> next;
    for (auto& [key, t] : merged) {
      Pair p;
      p.a = t.a;
      p.b = t.b;
      p.trigger = t.trigger;
      p.relativeVelocity = t.relativeVelocity;
      auto old = touching.find(key);
      if (old != touching.end()) {
        p.enteredA = old->second.enteredA;
        p.enteredB = old->second.enteredB;
        stays.push_back({key, std::move(t)});
      } else {
        enters.push_back({key, std::move(t)});
      }
      next.emplace_hint(next.end(), key, p);
    }
    for (auto& [key, p] : touching) {
      if (!next.contains(key)) exits.push_back(p);
    }
    touching = std::move(next);

    for (const Pair& p : exits) DeliverExit(p, true, true);
    for (const Event& e : enters) {
      auto it = touching.find(e.key);
      if (it == touching.end()) continue;
      it->second.enteredA = true;
      Deliver(*e.touch.a, *e.touch.b, Phase::Enter, e.touch.trigger, e.touch.relativeVelocity,
              e.touch.contacts);
      it = touching.find(e.key);
      if (it == touching.end()) continue;
      it->second.enteredB = true;
      Deliver(*e.touch.b, *e.touch.a, Phase::Enter, e.touch.trigger, -e.touch.relativeVelocity,
              Flipped(e.touch.contacts));
    }
    for (const Event& e : stays) {
      auto it = touching.find(e.key);
      if (it == touching.end()) continue;
      if (it->second.enteredA) {
        Deliver(*e.touch.a, *e.touch.b, Phase::Stay, e.touch.trigger, e.touch.relativeVelocity,
                e.touch.contacts);
      }
      it = touching.find(e.key);
      if (it == touching.end() || !it->second.enteredB) continue;
      Deliver(*e.touch.b, *e.touch.a, Phase::Stay, e.touch.trigger, -e.touch.relativeVelocity,
              Flipped(e.touch.contacts));
    }
    dispatching = false;
    receivers.clear();
  }

  // ------------------------------------------------------------ registration

  void RemoveColliderSlot(ColliderSlot& s) {
    std::size_t i = s.index;
    if (s.shape) retiredShapes.push_back(std::move(s.shape));
    std::unique_ptr<ColliderSlot>& last = colliders.back();
    last->index = i;
    std::swap(colliders[i], last);
    colliders.pop_back();
  }

  void DropCollider(Collider& c, bool notify) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    BodySlot* body = s->member ? s->body : nullptr;
    Detach(*s);
    if (body && notify) {
      RebuildCompound(*body);
    } else if (body && body->compound) {
      // Shutting down: the transforms may be gone already, so just let go of the shape.
      body->compound->removeChildShape(s->shape.get());
    }
    RemoveColliderSlot(*s);
    c.slot_ = nullptr;
    c.world_ = nullptr;
    std::vector<Pair> gone = TakePairsOf(c);
    FreshReceivers();
    if (notify) {
      for (const Pair& p : gone) DeliverExit(p, true, true);
    }
  }

  void DropBody(Rigidbody& rb) {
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
      if (s->inWorld && s->object) world->removeCollisionObject(s->object.get());
      s->body = nullptr;
      s->inWorld = false;
      s->dirty = true;
    }
    rb.slot_ = nullptr;
    rb.world_ = nullptr;
    std::size_t i = b->index;
    if (b->compound) retiredCompounds.push_back(std::move(b->compound));
    std::unique_ptr<BodySlot>& last = bodies.back();
    last->index = i;
    std::swap(bodies[i], last);
    bodies.pop_back();
    pending = true;
  }
};

namespace {
bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
  auto* sa = static_cast<const ColliderSlot*>(a->getUserPointer());
  auto* sb = static_cast<const ColliderSlot*>(b->getUserPointer());
  if (!g_current || !sa || !sb) return true;
  return g_current->LayersCollide(sa->layer, sb->layer);
}

/// Query filter shared by rays and overlaps.
struct QueryFilter {
  int mask;
  bool triggers;
  const BodySlot* ignore;
  bool Accepts(const btCollisionObject* o) const {
    ObjectInfo info = Describe(o);
    if (!info.known) return false;
    if (info.trigger && !triggers) return false;
    if (ignore && info.body == ignore) return false;
    return (info.layerBits & mask) != 0;
  }
  bool Accepts(const ColliderSlot& s) const {
    if (s.trigger && !triggers) return false;
    return LayerMask::Contains(mask, s.layer);
  }
};

/// Gathers the objects whose boxes the ray crosses; the shapes are then tested exactly.
struct BroadphaseRay : public btBroadphaseRayCallback {
  std::vector<const btCollisionObject*> candidates;
  BroadphaseRay(const btVector3& from, const btVector3& to) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[static_cast<std::size_t>(i)] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    candidates.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

std::vector<RaycastHit> CastRay(btBroadphaseInterface& broadphase, const QueryFilter& filter,
                                const Vec3& origin, const Vec3& dir, float length) {
  BroadphaseRay ray(ToBt(origin), ToBt(origin + dir * length));
  broadphase.rayTest(ToBt(origin), ToBt(origin + dir * length), ray);
  std::vector<RaycastHit> hits;
  auto test = [&](ColliderSlot& s) {
    if (!filter.Accepts(s)) return;
    std::optional<RayShapeHit> h = IntersectRay(s.collider->worldShape(), origin, dir, length);
    if (!h) return;
    RaycastHit hit;
    hit.distance = h->distance;
    hit.point = origin + dir * h->distance;
    hit.normal = h->normal;
    hit.collider = s.collider;
    hit.transform = &s.collider->transform();
    hit.rigidbody = s.body ? s.body->rb : nullptr;
    hits.push_back(hit);
  };
  for (const btCollisionObject* o : ray.candidates) {
    if (!filter.Accepts(o)) continue;
    if (o->getUserIndex() == kBodyObject) {
      for (ColliderSlot* s : static_cast<BodySlot*>(o->getUserPointer())->members) test(*s);
    } else {
      test(*static_cast<ColliderSlot*>(o->getUserPointer()));
    }
  }
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->creationIndex() < b.collider->creationIndex();
  });
  return hits;
}

struct OverlapCallback : public btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* query;
  std::set<ColliderSlot*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    if (cp.getDistance() > 0) return 0;
    bool firstIsQuery = w0->getCollisionObject() == query;
    const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
    auto* s = static_cast<ColliderSlot*>(other->getCollisionShape()->getUserPointer());
    if (!s) s = ResolveSlot(other->getCollisionObject(), firstIsQuery ? i1 : i0);
    if (s && filter.Accepts(*s)) found.insert(s);
    return 0;
  }
};

std::vector<Collider*> Ordered(const std::set<ColliderSlot*>& found) {
  std::vector<Collider*> out;
  out.reserve(found.size());
  for (ColliderSlot* s : found) out.push_back(s->collider);
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) {
    return a->creationIndex() < b->creationIndex();
  });
  return out;
}
}  // namespace

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(this)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
  Impl& w = *impl_;
  w.Sync(true);
  std::vector<Impl::Listener> listeners = w.listeners;
  for (const auto& l : listeners) {
    bool live = std::any_of(w.listeners.begin(), w.listeners.end(),
                            [&](const Impl::Listener& x) { return x.id == l.id; });
    if (!live) continue;
    try {
      l.fn(dt);
    } catch (const std::exception& e) {
      Log::Error(std::string("Physics pre-step listener failed: ") + e.what());
    }
  }
  if (w.pending) w.Sync(false);
  for (auto& b : w.bodies) {
    if (!b->inWorld || b->kinematic) continue;
    b->preVelocity = ToVec(b->body->getLinearVelocity());
    b->preAngular = ToVec(b->body->getAngularVelocity());
  }
  w.world->stepSimulation(dt, 0);
  w.WriteBack();
  w.GatherAndDispatch();
}

void PhysicsWorld::SceneUnloading(Scene& scene) {
  Impl& w = *impl_;
  std::vector<std::pair<Impl::Pair, int>> survivors;  // 1: a survives, 2: b survives
  for (auto it = w.touching.begin(); it != w.touching.end();) {
    bool inA = it->second.a->gameObject().scene() == &scene;
    bool inB = it->second.b->gameObject().scene() == &scene;
    if (!inA && !inB) {
      ++it;
      continue;
    }
    if (inA != inB) survivors.emplace_back(it->second, inA ? 2 : 1);
    it = w.touching.erase(it);
  }
  w.FreshReceivers();
  for (const auto& [pair, side] : survivors) w.DeliverExit(pair, side == 1, side == 2);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) {
    Log::Warning("IgnoreLayerCollision: layers must be between 0 and 31");
    return;
  }
  Impl& w = *impl_;
  auto set = [&](int x, int y) {
    std::uint32_t bit = std::uint32_t{1} << static_cast<unsigned>(y);
    auto& row = w.collides[static_cast<std::size_t>(x)];
    row = ignore ? (row & ~bit) : (row | bit);
  };
  set(a, b);
  set(b, a);
  w.filtersChanged = true;
  w.pending = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !LayersCollide(a, b); }

bool PhysicsWorld::LayersCollide(int a, int b) const { return impl_->LayersCollide(a, b); }

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vec3& g) {
  Impl& w = *impl_;
  w.gravity = g;
  w.world->setGravity(ToBt(g));
  for (auto& b : w.bodies) w.ApplyGravity(*b);
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           int layerMask, RaycastHit* hit, QueryTriggerInteraction triggers,
                           const Rigidbody* ignore) {
  Impl& w = *impl_;
  if (w.pending) w.Sync(false);
  float len = glm::length(direction);
  float dist = std::min(maxDistance, kMaxRayLength);
  if (len < 1e-6f || !(dist > 0.0f)) return false;
  QueryFilter filter{layerMask, triggers == QueryTriggerInteraction::Collide,
                     ignore ? ignore->slot_ : nullptr};
  std::vector<RaycastHit> hits = CastRay(*w.broadphase, filter, origin, direction / len, dist);
  if (hits.empty()) return false;
  if (hit) *hit = hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
  Impl& w = *impl_;
  if (w.pending) w.Sync(false);
  float len = glm::length(direction);
  float dist = std::min(maxDistance, kMaxRayLength);
  if (len < 1e-6f || !(dist > 0.0f)) return {};
  QueryFilter filter{layerMask, triggers == QueryTriggerInteraction::Collide, nullptr};
  return CastRay(*w.broadphase, filter, origin, direction / len, dist);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
  Impl& w = *impl_;
  if (w.pending) w.Sync(false);
  btSphereShape shape(std::max(radius, 1e-4f));
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(ToBt(center, kIdentity));
  OverlapCallback cb;
  cb.filter = {layerMask, triggers == QueryTriggerInteraction::Collide, nullptr};
  cb.query = &query;
  w.world->contactTest(&query, cb);
  return Ordered(cb.found);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                const Quat& orientation, int layerMask,
                                                QueryTriggerInteraction triggers) {
  Impl& w = *impl_;
  if (w.pending) w.Sync(false);
  btBoxShape shape(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
  shape.setMargin(0.0f);
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(ToBt(center, orientation));
  OverlapCallback cb;
  cb.filter = {layerMask, triggers == QueryTriggerInteraction::Collide, nullptr};
  cb.query = &query;
  w.world->contactTest(&query, cb);
  return Ordered(cb.found);
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(true); }

int PhysicsWorld::AddPreStepListener(std::function<void(float)> fn) {
  int id = impl_->nextListener++;
  impl_->listeners.push_back({id, std::move(fn)});
  return id;
}

void PhysicsWorld::RemovePreStepListener(int id) {
  std::erase_if(impl_->listeners, [id](const Impl::Listener& l) { return l.id == id; });
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return *impl_->world; }
std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
std::size_t PhysicsWorld::touchingPairCount() const { return impl_->touching.size(); }

void PhysicsWorld::Register(Collider& c) {
  if (c.slot_) return;
  Impl& w = *impl_;
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = &c;
  slot->index = w.colliders.size();
  c.slot_ = slot.get();
  c.world_ = this;
  w.colliders.push_back(std::move(slot));
  w.pending = true;
}

void PhysicsWorld::Unregister(Collider& c) { impl_->DropCollider(c, true); }
void PhysicsWorld::Forget(Collider& c) { impl_->DropCollider(c, false); }

void PhysicsWorld::Register(Rigidbody& rb) {
  if (rb.slot_) return;
  Impl& w = *impl_;
  auto slot = std::make_unique<BodySlot>();
  BodySlot& b = *slot;
  b.rb = &rb;
  b.index = w.bodies.size();
  b.kinematic = rb.isKinematic;
  b.mass = std::max(rb.mass, kMinMass);
  b.gravity = rb.useGravity;
  b.compound = std::make_unique<btCompoundShape>(true, 0);
  btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0 : b.mass, nullptr,
                                                b.compound.get());
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserIndex(kBodyObject);
  b.body->setUserPointer(&b);
  b.body->setLinearVelocity(ToBt(rb.pendingVelocity_));
  b.body->setAngularVelocity(ToBt(rb.pendingAngular_));
  b.layerBits = LayerMask::Bit(rb.gameObject().layer);
  w.UpdateMass(b);
  w.PlaceBody(b, false);
  rb.slot_ = &b;
  rb.world_ = this;
  w.bodies.push_back(std::move(slot));
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true)) {
    if (c->slot_) c->slot_->dirty = true;
  }
  w.pending = true;
}

void PhysicsWorld::Unregister(Rigidbody& rb) { impl_->DropBody(rb); }
void PhysicsWorld::MarkPending() { impl_->pending = true; }
void PhysicsWorld::Forget(Rigidbody& rb) { impl_->DropBody(rb); }

}  // namespace platform
