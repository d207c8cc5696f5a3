#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {
constexpr float kMaxRayLength = 1e5f;

/// Bullet keeps ready-made contact manifolds and pair algorithms in pools of
/// 4096 each (about 4 MB); a city scene touches a few hundred pairs at most, and
/// past its pool Bullet takes more from the heap, so smaller pools only save memory.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}
}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld* w) : owner(w) {
  config = std::make_unique<btDefaultCollisionConfiguration>(PoolSizes());
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  // New pairs are looked for when a box leaves the room its place in the tree
  // gives it (every few steps for a moving car), for that box alone, rather
  // than every step for the whole tree of moving boxes against the resting one.
  broadphase->m_deferedcollide = false;
  // A moving box's place in the tree reaches a quarter of its size ahead the
  // way it moves, so a car or a walking figure is re-sorted every few steps
  // rather than every step (pairs only form earlier; touching is still exact).
  broadphase->setVelocityPrediction(0.25f);
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world =
      std::make_unique<StepWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(ToBt(gravity));
  world->getPairCache()->setOverlapFilterCallback(&filter);
  // Static colliders don't move on their own; the sync refreshes the ones the game moves.
  world->setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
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
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(this)) {}

PhysicsWorld::~PhysicsWorld() = default;

namespace {
/// Bullet works out a turning body's gyroscopic impulse every step. For a body
/// that does not turn and has no torque on it (a walking figure, its rotation
/// frozen) the impulse comes out zero, so it is left out: the step is the same.
void SkipStillGyroscope(btRigidBody& body) {
  const bool still = body.getAngularVelocity().isZero() && body.getTotalTorque().isZero();
  const int flags = body.getFlags();
  body.setFlags(still ? flags & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                      : flags | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
}
}  // namespace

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
    SkipStillGyroscope(*b->body);
  }
  w.world->stepSimulation(dt, 0);
  w.staleAabbs.clear();  // the step boxed every moving object again
  w.WriteBack();
  ContactEvents events = w.contacts.Update(w.GatherTouches());
  w.dispatch.Dispatch(events, w.contacts);
}

void PhysicsWorld::SceneUnloading(Scene& scene) {
  Impl& w = *impl_;
  auto inScene = [&](const Collider* c) { return c->gameObject().scene() == &scene; };
  std::vector<ContactPair> gone =
      w.contacts.TakeIf([&](const ContactPair& p) { return inScene(p.a) || inScene(p.b); });
  w.dispatch.Refresh();
  // The side that stays hears the Exit; the side that goes is past hearing.
  for (const ContactPair& p : gone) {
    bool aStays = !inScene(p.a);
    bool bStays = !inScene(p.b);
    if (aStays != bStays) w.dispatch.DeliverExit(p, aStays, bStays);
  }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) {
    Log::Warning("IgnoreLayerCollision: layers must be between 0 and 31");
    return;
  }
  Impl& w = *impl_;
  w.layers.Set(a, b, !ignore);
  w.filtersChanged = true;
  w.pending = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !LayersCollide(a, b); }

bool PhysicsWorld::LayersCollide(int a, int b) const { return impl_->layers.Collide(a, b); }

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
  w.PrepareQuery(triggers);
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
  w.PrepareQuery(triggers);
  float len = glm::length(direction);
  float dist = std::min(maxDistance, kMaxRayLength);
  if (len < 1e-6f || !(dist > 0.0f)) return {};
  QueryFilter filter{layerMask, triggers == QueryTriggerInteraction::Collide, nullptr};
  return CastRay(*w.broadphase, filter, origin, direction / len, dist);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
  Impl& w = *impl_;
  w.PrepareQuery(triggers);
  btSphereShape shape(std::max(radius, 1e-4f));
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(ToBt(center, kIdentity));
  QueryFilter filter{layerMask, triggers == QueryTriggerInteraction::Collide, nullptr};
  return Overlapping(*w.world, query, filter);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                const Quat& orientation, int layerMask,
                                                QueryTriggerInteraction triggers, bool bodiesOnly) {
  Impl& w = *impl_;
  w.PrepareQuery(triggers);
  btBoxShape shape(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
  shape.setMargin(0.0f);
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(ToBt(center, orientation));
  QueryFilter filter{layerMask, triggers == QueryTriggerInteraction::Collide, nullptr, bodiesOnly};
  return Overlapping(*w.world, query, filter);
}

void PhysicsWorld::SyncTransforms() {
  impl_->Sync(true);
  impl_->FlushAabbs();
}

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
std::size_t PhysicsWorld::touchingPairCount() const { return impl_->contacts.size(); }

void PhysicsWorld::Register(Collider& c) {
  if (c.slot_) return;
  Impl& w = *impl_;
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = &c;
  slot->owner = &c.gameObject();
  slot->transform = &c.transform();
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
  b.transform = &rb.transform();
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
  w.figuresDirty = true;
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true)) {
    if (c->slot_) c->slot_->dirty = true;
  }
  w.pending = true;
}

void PhysicsWorld::Unregister(Rigidbody& rb) { impl_->DropBody(rb); }
void PhysicsWorld::MarkPending() { impl_->pending = true; }
void PhysicsWorld::Forget(Rigidbody& rb) { impl_->DropBody(rb); }

}  // namespace platform
