#pragma once
// Small builders and a recording behaviour shared by the physics tests.
#include <string>
#include <vector>

#include "platform/core/platform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace physics_test {

/// Writes every contact callback as "TE:Other", "TS:Other", "TX:Other",
/// "CE:Other", "CS:Other", "CX:Other".
class Recorder : public platform::Behaviour {
 public:
  std::vector<std::string> log;
  std::vector<platform::Collision> collisions;

  void OnTriggerEnter(platform::Collider& o) override {
    log.push_back("TE:" + o.gameObject().name);
  }
  void OnTriggerStay(platform::Collider& o) override { log.push_back("TS:" + o.gameObject().name); }
  void OnTriggerExit(platform::Collider& o) override { log.push_back("TX:" + o.gameObject().name); }
  void OnCollisionEnter(const platform::Collision& c) override {
    log.push_back("CE:" + c.collider->gameObject().name);
    collisions.push_back(c);
  }
  void OnCollisionStay(const platform::Collision& c) override {
    log.push_back("CS:" + c.collider->gameObject().name);
  }
  void OnCollisionExit(const platform::Collision& c) override {
    log.push_back("CX:" + c.collider->gameObject().name);
  }

  int Count(const std::string& entry) const {
    int n = 0;
    for (const auto& e : log) n += e == entry ? 1 : 0;
    return n;
  }
  /// The log with consecutive repeats folded: "TE:A", "TS:A", "TX:A".
  std::vector<std::string> Folded() const {
    std::vector<std::string> out;
    for (const auto& e : log) {
      if (out.empty() || out.back() != e) out.push_back(e);
    }
    return out;
  }
};

inline platform::BoxCollider* AddBox(platform::GameObject* go, platform::Vec3 size,
                                     bool trigger = false) {
  auto* box = go->AddComponent<platform::BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return box;
}

/// A floating dynamic body (no gravity) with a box collider.
inline platform::Rigidbody* AddFloatingBody(platform::GameObject* go, platform::Vec3 size,
                                            platform::Vec3 velocity = platform::Vec3(0.0f)) {
  AddBox(go, size);
  auto* rb = go->AddComponent<platform::Rigidbody>();
  rb->useGravity = false;
  rb->angularDrag = 0.0f;
  rb->SetVelocity(velocity);
  return rb;
}

}  // namespace physics_test
