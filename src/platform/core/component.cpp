/*
 * Forwards a component's questions to its owning object and a behaviour's timing requests to the
 * single Engine. Delayed calls are filed under the behaviour and a name, while a single routine is
 * stopped by its handle alone. The getters here dereference owner_, which starts out null, so they
 * need a component that is already attached to an object.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace platform {

Transform& Component::transform() { return owner_->transform(); }
const Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::objectName() const { return owner_->name; }

bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool on) { Engine::Get().SetEnabled(*this, on); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  return Engine::Get().StartRoutine(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) { Engine::Get().StopRoutine(handle); }

void Behaviour::StopAllRoutines() { Engine::Get().StopRoutines(*this); }

void Behaviour::Invoke(const std::string& name, float delay, std::function<void()> fn) {
  Engine::Get().Schedule(*this, name, delay, 0.0f, false, std::move(fn));
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float period,
                                std::function<void()> fn) {
  Engine::Get().Schedule(*this, name, delay, period, true, std::move(fn));
}

void Behaviour::CancelInvoke(const std::string& name) {
  Engine::Get().CancelScheduled(*this, &name);
}

// Null means no name was given; the named overload passes an address even for an empty string.
void Behaviour::CancelInvoke() { Engine::Get().CancelScheduled(*this, nullptr); }

bool Behaviour::IsInvoking(const std::string& name) const {
  return Engine::Get().IsScheduled(*this, &name);
}

bool Behaviour::IsInvoking() const { return Engine::Get().IsScheduled(*this, nullptr); }

}  // namespace platform
