#include "platform/physics/contact_dispatch.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

void Call(Behaviour& b, ContactDispatch::Phase phase, bool trigger, Collider& other,
          const Collision& col) {
  using Phase = ContactDispatch::Phase;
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

std::vector<ContactPoint> Flipped(const std::vector<ContactPoint>& contacts) {
  std::vector<ContactPoint> out = contacts;
  for (ContactPoint& c : out) {
    c.normal = -c.normal;
    std::swap(c.thisCollider, c.otherCollider);
  }
  return out;
}

}  // namespace

Rigidbody* ContactDispatch::BodyOf(const Collider& c) {
  if (c.slot_) return c.slot_->body ? c.slot_->body->rb : nullptr;
  return c.alive() ? c.attachedRigidbody() : nullptr;
}

void ContactDispatch::Refresh() {
  if (!dispatching_) receivers_.clear();
}

/// The behaviours of an object that may listen to contacts, found once per
/// dispatch (colliders and bodies never listen).
const std::vector<Ref<Behaviour>>& ContactDispatch::ReceiversOf(GameObject& obj) {
  auto [it, added] = receivers_.try_emplace(&obj);
  if (added) {
    for (const auto& c : obj.components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (!b || dynamic_cast<Collider*>(b) || dynamic_cast<Rigidbody*>(b)) continue;
      it->second.emplace_back(b);
    }
  }
  return it->second;
}

void ContactDispatch::DeliverTo(GameObject& obj, Phase phase, bool trigger, Collider& other,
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
void ContactDispatch::Deliver(Collider& self, Collider& other, Phase phase, bool trigger,
                              const Vec3& relative, const std::vector<ContactPoint>& contacts) {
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

void ContactDispatch::DeliverExit(const ContactPair& p, bool toA, bool toB) {
  static const std::vector<ContactPoint> none;
  if (toA && p.enteredA) Deliver(*p.a, *p.b, Phase::Exit, p.trigger, p.relativeVelocity, none);
  if (toB && p.enteredB) Deliver(*p.b, *p.a, Phase::Exit, p.trigger, -p.relativeVelocity, none);
}

void ContactDispatch::Dispatch(const ContactEvents& events, ContactTable& table) {
  receivers_.clear();
  dispatching_ = true;
  for (const ContactPair& p : events.exits) DeliverExit(p, true, true);
  for (const Touch& t : events.enters) {
    ContactPair* pair = table.Find(t.key);
    if (!pair) continue;
    pair->enteredA = true;
    Deliver(*t.a, *t.b, Phase::Enter, t.trigger, t.relativeVelocity, t.contacts);
    pair = table.Find(t.key);
    if (!pair) continue;
    pair->enteredB = true;
    Deliver(*t.b, *t.a, Phase::Enter, t.trigger, -t.relativeVelocity, Flipped(t.contacts));
  }
  for (const Touch& t : events.stays) {
    ContactPair* pair = table.Find(t.key);
    if (!pair) continue;
    if (pair->enteredA) {
      Deliver(*t.a, *t.b, Phase::Stay, t.trigger, t.relativeVelocity, t.contacts);
    }
    pair = table.Find(t.key);
    if (!pair || !pair->enteredB) continue;
    Deliver(*t.b, *t.a, Phase::Stay, t.trigger, -t.relativeVelocity, Flipped(t.contacts));
  }
  dispatching_ = false;
  receivers_.clear();
}

}  // namespace platform
