#pragma once
// Sends contact events to behaviours. Each side hears of the other through the
// behaviours of its collider's object and, if different, of its body's object;
// within a step all Exits go first, then Enters, then Stays, each in pair
// order. Contacts are sent from a snapshot, so a callback may destroy or
// disable anything: pairs whose collider went away are skipped.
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
  /// Forgets the receivers found so far, unless a step's events are going out
  /// (the objects may have changed since).
  void Refresh();

 private:
  static Rigidbody* BodyOf(const Collider& c);
  void Deliver(Collider& self, Collider& other, Phase phase, bool trigger, const Vec3& relative,
               const std::vector<ContactPoint>& contacts);
  void DeliverTo(GameObject& obj, Phase phase, bool trigger, Collider& other, const Collision& col);
  const std::vector<Ref<Behaviour>>& ReceiversOf(GameObject& obj);

  std::unordered_map<const GameObject*, std::vector<Ref<Behaviour>>> receivers_;
  bool dispatching_ = false;
};

}  // namespace platform
