// PhysicsWorld's colliders: a solid collider of a body is a part of the
// body's compound; a static collider, or a trigger, is a collision object of
// its own (a body's triggers follow it as kinematic objects). Before each step
// the sync pushes what the game changed into the world.
#include "platform/core/game_object.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_shapes.h"

namespace platform {

void PhysicsWorld::Impl::Detach(ColliderSlot& s) {
  if (s.member && s.body) {
    std::erase(s.body->members, &s);
    s.body->shapeDirty = true;
    pending = true;
  } else if (s.object && s.inWorld) {
    world->removeCollisionObject(s.object.get());
    std::erase(staleAabbs, s.object.get());
    if (s.body) std::erase(s.body->triggers, &s);
  }
  s.member = false;
  s.inWorld = false;
  s.body = nullptr;
  s.childIndex = -1;
}

void PhysicsWorld::Impl::PlaceStandalone(ColliderSlot& s) {
  WorldShape w = s.collider->worldShape();
  btTransform pose = ToBt(w.center, w.rotation);
  s.object->setWorldTransform(pose);
  s.object->setInterpolationWorldTransform(pose);
  if (s.inWorld) {
    // An awake trigger (a body's) is boxed again by the step anyway, and only
    // a query that sees triggers needs its box sooner.
    if (s.trigger && s.object->isActive()) {
      staleAabbs.push_back(s.object.get());
    } else {
      world->Box(*s.object);
    }
  }
  s.watch.Capture(s.collider->transform(), nullptr);
}

void PhysicsWorld::Impl::FlushAabbs() {
  for (btCollisionObject* o : staleAabbs) {
    if (o->getBroadphaseHandle()) world->Box(*o);
  }
  staleAabbs.clear();
}

void PhysicsWorld::Impl::PrepareQuery(QueryTriggerInteraction triggers) {
  if (pending) Sync(false);
  if (triggers == QueryTriggerInteraction::Collide) FlushAabbs();
}

void PhysicsWorld::Impl::Rebuild(ColliderSlot& s) {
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

void PhysicsWorld::Impl::CheckCollider(ColliderSlot& s, bool poses) {
  Collider& c = *s.collider;
  if (!s.dirty && (!c.SameShape(s.desc) || c.isTrigger != s.trigger || s.owner->layer != s.layer)) {
    s.dirty = true;
  }
  PoseWatch::Change change =
      !s.dirty && poses ? s.watch.Check(*s.transform) : PoseWatch::Change::None;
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

// Bullet filters a pair once, when it forms: re-adding every object re-asks the filter.
void PhysicsWorld::Impl::Refilter() {
  filtersChanged = false;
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

void PhysicsWorld::Impl::Sync(bool poses) {
  // Before any collider is placed, so a new limb never pairs with its own figure.
  if (figuresDirty) UpdateFigures();
  // Bullet judges a pair once, when it forms: whether a body is kinematic must
  // be settled before its colliders join (a car made kinematic just after it
  // was added never pairs its volume with the road).
  for (std::size_t i = 0; i < bodies.size(); ++i) ApplyProps(*bodies[i]);
  if (filtersChanged) Refilter();
  for (std::size_t i = 0; i < colliders.size(); ++i) CheckCollider(*colliders[i], poses);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    BodySlot& b = *bodies[i];
    if (b.shapeDirty) RebuildCompound(b);
    if (!b.inWorld) {
      AddBody(b);
    } else if (!WantsWorld(b)) {
      RemoveBody(b);
    }
    if (poses) SyncBodyPose(b);
  }
  retiredShapes.clear();
  retiredCompounds.clear();
  pending = false;
}

void PhysicsWorld::Impl::RemoveColliderSlot(ColliderSlot& s) {
  std::size_t i = s.index;
  if (s.shape) retiredShapes.push_back(std::move(s.shape));
  std::unique_ptr<ColliderSlot>& last = colliders.back();
  last->index = i;
  std::swap(colliders[i], last);
  colliders.pop_back();
}

void PhysicsWorld::Impl::DropCollider(Collider& c, bool notify) {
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
  std::vector<ContactPair> gone =
      contacts.TakeIf([&](const ContactPair& p) { return p.a == &c || p.b == &c; });
  dispatch.Refresh();
  if (notify) {
    for (const ContactPair& p : gone) dispatch.DeliverExit(p, true, true);
  }
}

}  // namespace platform
