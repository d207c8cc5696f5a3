/*
 * Turns a step's exits, enters and stays into callbacks on behaviours. Dispatch calls Deliver for
 * each side of a pair; Deliver finds the collider's object and its body's object, gets their
 * receivers from ReceiversOf, and builds a Collision only if one of them overrides the hook.
 * DeliverTo then makes the calls, checking the object again before each. Receivers are cached by
 * object address and stamped with the engine's component generation, so the cache is emptied
 * before a step's events go out and not while they do.
 */
#include "platform/physics/contact_dispatch.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

/// The hook a phase calls, as a FrameHook bit.
unsigned HookOf(ContactDispatch::Phase phase, bool trigger) {
  using Phase = ContactDispatch::Phase;
  switch (phase) {
    case Phase::Enter:
      return trigger ? kTriggerEnterHook : kCollisionEnterHook;
    case Phase::Stay:
      return trigger ? kTriggerStayHook : kCollisionStayHook;
    case Phase::Exit:
      return trigger ? kTriggerExitHook : kCollisionExitHook;
  }
  // Reached only with a value outside the enum; 0 matches no receiver's hooks, so nothing would be
  // sent.
  return 0;
}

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

// Touches are stored as the older collider sees them. For the younger side a normal of (0, 1, 0)
// becomes (0, -1, 0) and the two colliders trade places, while point and separation hold for both
// sides.
std::vector<ContactPoint> Flipped(const std::vector<ContactPoint>& contacts) {
  std::vector<ContactPoint> out = contacts;
  for (ContactPoint& c : out) {
    c.normal = -c.normal;
    std::swap(c.thisCollider, c.otherCollider);
  }
  return out;
}

}  // namespace

// A collider with a slot answers with the body the physics last resolved for it. Without a slot
// the collider itself is asked, but only while it is alive.
Rigidbody* ContactDispatch::BodyOf(const Collider& c) {
  if (c.slot_) return c.slot_->body ? c.slot_->body->rb : nullptr;
  return c.alive() ? c.attachedRigidbody() : nullptr;
}

// ReceiversOf replaces an outdated entry by itself; emptying the map also drops keys of objects
// that may be gone.
void ContactDispatch::ForgetIfChanged() {
  std::uint64_t now = Engine::Get().componentGeneration();
  if (now == generation_) return;
  receivers_.clear();
  generation_ = now;
}

// A callback can get here through DropCollider in the middle of a dispatch. The map is then left
// whole, and outdated entries are replaced one by one as ReceiversOf meets them.
void ContactDispatch::Refresh() {
  if (!dispatching_) ForgetIfChanged();
}

/// The behaviours of an object that may listen to contacts (colliders and
/// bodies never listen). An entry found before a callback changed some
/// object's components is found again.
const ContactDispatch::Receivers& ContactDispatch::ReceiversOf(GameObject& obj) {
  std::uint64_t now = Engine::Get().componentGeneration();
  Receivers& entry = receivers_[&obj];
  if (entry.list && entry.generation == now) return entry;
  auto list = std::make_shared<std::vector<Receiver>>();
  unsigned hooks = 0;
  for (const auto& c : obj.components()) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (!b || dynamic_cast<Collider*>(b) || dynamic_cast<Rigidbody*>(b)) continue;
    unsigned own = 0;
    // Doubling visits each single bit from the first constant to the last, so the contact hooks
    // must all lie within that range.
    for (unsigned bit = kTriggerEnterHook; bit <= kCollisionExitHook; bit <<= 1) {
      if (b->overrides(bit)) own |= bit;
    }
    if (own == 0) continue;
    list->push_back({Ref<Behaviour>(b), own});
    hooks |= own;
  }
  // Stored even when empty: a non-null list marks the entry as filled, so an object without
  // listeners is not scanned again until the generation moves. The old list is replaced, not
  // edited, because a delivery may still be walking it.
  entry.list = std::move(list);
  entry.hooks = hooks;
  entry.generation = now;
  return entry;
}

void ContactDispatch::DeliverTo(GameObject& obj, const Receivers& receivers, unsigned hook,
                                Phase phase, bool trigger, Collider& other, const Collision& col) {
  if (!(receivers.hooks & hook)) return;
  // Held here: a callback may add or remove components, and the entry with them.
  std::shared_ptr<const std::vector<Receiver>> list = receivers.list;
  for (const Receiver& r : *list) {
    // Asked before each receiver, since the callback just made may have destroyed or deactivated
    // the object; the remaining receivers then hear nothing.
    if (!obj.alive() || obj.destroying() || !obj.activeInHierarchy()) return;
    if (!(r.hooks & hook)) continue;
    Behaviour* b = r.behaviour.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    Call(*b, phase, trigger, other, col);
  }
}

/// Tells `self`'s side about `other`; `relative` is other's velocity relative
/// to self, `contacts` as the older collider sees them (`flipped`: self is the younger).
void ContactDispatch::Deliver(Collider& self, Collider& other, Phase phase, bool trigger,
                              const Vec3& relative, const std::vector<ContactPoint>& contacts,
                              bool flipped) {
  if (!self.alive()) return;
  GameObject* own = &self.gameObject();
  Rigidbody* ownBody = BodyOf(self);
  GameObject* bodyObject = ownBody ? &ownBody->gameObject() : nullptr;
  // A body on the collider's own object is dropped here, or that object's behaviours would hear
  // the same event twice.
  if (bodyObject == own || (bodyObject && !bodyObject->alive())) bodyObject = nullptr;
  unsigned hook = HookOf(phase, trigger);
  // Copies: looking up the body's object may add to the table.
  Receivers ownReceivers = ReceiversOf(*own);
  Receivers bodyReceivers = bodyObject ? ReceiversOf(*bodyObject) : Receivers{};
  // Nobody on this side overrides the hook: nothing to build or send.
  if (!((ownReceivers.hooks | bodyReceivers.hooks) & hook)) return;
  Collision col;
  // Trigger hooks receive just the other collider, so the Collision stays at its defaults for
  // them.
  if (!trigger) {
    Rigidbody* otherBody = BodyOf(other);
    col.collider = &other;
    col.rigidbody = otherBody;
    col.gameObject = otherBody ? &otherBody->gameObject() : &other.gameObject();
    col.transform = &col.gameObject->transform();
    col.relativeVelocity = relative;
    col.contacts = flipped ? Flipped(contacts) : contacts;
    // An Exit comes without contacts, which leaves the point at zero.
    if (!col.contacts.empty()) col.point = col.contacts.front().point;
  }
  DeliverTo(*own, ownReceivers, hook, phase, trigger, other, col);
  if (bodyObject && bodyObject->alive()) {
    DeliverTo(*bodyObject, bodyReceivers, hook, phase, trigger, other, col);
  }
}

// A side that was never told of the Enter gets no Exit. The velocity is the one kept from the
// pair's last step, b relative to a, so b's side gets it negated: (3, 0, 0) becomes (-3, 0, 0).
void ContactDispatch::DeliverExit(const ContactPair& p, bool toA, bool toB) {
  static const std::vector<ContactPoint> none;
  if (toA && p.enteredA) {
    Deliver(*p.a, *p.b, Phase::Exit, p.trigger, p.relativeVelocity, none, false);
  }
  if (toB && p.enteredB) {
    Deliver(*p.b, *p.a, Phase::Exit, p.trigger, -p.relativeVelocity, none, true);
  }
}

void ContactDispatch::Dispatch(const ContactEvents& events, ContactTable& table) {
  ForgetIfChanged();
  dispatching_ = true;
  for (const ContactPair& p : events.exits) DeliverExit(p, true, true);
  for (const Touch& t : events.enters) {
    ContactPair* pair = table.Find(t.key);
    if (!pair) continue;
    // Set before the call: if a's callback drops one of the colliders, DropCollider takes the pair
    // out with only this flag set, so a hears the Exit and b, never told of the Enter, hears
    // neither.
    pair->enteredA = true;
    Deliver(*t.a, *t.b, Phase::Enter, t.trigger, t.relativeVelocity, t.contacts, false);
    // Looked up again because the callback may have erased the entry the pointer refers to.
    pair = table.Find(t.key);
    if (!pair) continue;
    pair->enteredB = true;
    Deliver(*t.b, *t.a, Phase::Enter, t.trigger, -t.relativeVelocity, t.contacts, true);
  }
  for (const Touch& t : events.stays) {
    ContactPair* pair = table.Find(t.key);
    if (!pair) continue;
    if (pair->enteredA) {
      Deliver(*t.a, *t.b, Phase::Stay, t.trigger, t.relativeVelocity, t.contacts, false);
    }
    pair = table.Find(t.key);
    if (!pair || !pair->enteredB) continue;
    Deliver(*t.b, *t.a, Phase::Stay, t.trigger, -t.relativeVelocity, t.contacts, true);
  }
  dispatching_ = false;
}

}  // namespace platform
