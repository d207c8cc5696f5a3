#pragma once
// Sends contact events to behaviours. Each side hears of the other through the
// behaviours of its collider's object and, if different, of its body's object;
// within a step all Exits go first, then Enters, then Stays, each in pair
// order. Contacts are sent from a snapshot, so a callback may destroy or
// disable anything: pairs whose collider went away are skipped.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/contact_table.h"

namespace platform {

class GameObject;
class Rigidbody;

class ContactDispatch {
 public:
  enum class Phase { Enter, Stay, Exit };

  /// Sends a step's events; `table` is the table after the step, whose
  /// entered flags it sets as the Enters go out.
  void Dispatch(const ContactEvents& events, ContactTable& table);
  /// Exit to the chosen sides of a pair that ended outside a step (a collider
  /// went away, a scene unloaded). Call Refresh first.
  void DeliverExit(const ContactPair& pair, bool toA, bool toB);
  /// Looks again at objects whose components changed since their receivers
  /// were found, unless a step's events are going out.
  void Refresh();

 private:
  /// A behaviour that may hear contacts, with the contact hooks its class overrides.
  struct Receiver {
    Ref<Behaviour> behaviour;
    unsigned hooks;
  };
  /// An object's receivers, as they were when the components last changed.
  /// Shared so a delivery keeps its list while a callback changes the object.
  struct Receivers {
    std::shared_ptr<const std::vector<Receiver>> list;
    unsigned hooks = 0;  // every receiver's, together
    std::uint64_t generation = 0;
  };

  static Rigidbody* BodyOf(const Collider& c);
  void Deliver(Collider& self, Collider& other, Phase phase, bool trigger, const Vec3& relative,
               const std::vector<ContactPoint>& contacts, bool flipped);
  void DeliverTo(GameObject& obj, const Receivers& receivers, unsigned hook, Phase phase,
                 bool trigger, Collider& other, const Collision& col);
  const Receivers& ReceiversOf(GameObject& obj);
  /// Drops every object's receivers once components were added or removed.
  void ForgetIfChanged();

  // Found once per object and kept until a component is added or removed anywhere.
  std::unordered_map<const GameObject*, Receivers> receivers_;
  std::uint64_t generation_ = 0;
  bool dispatching_ = false;
};

}  // namespace platform
