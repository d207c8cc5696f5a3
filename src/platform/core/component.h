#pragma once
// Components live on game objects. Behaviours are the components the frame
// loop calls.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component_pool.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// The hooks a behaviour's class overrides, found when it is added: the loop
/// walks only the behaviours that override a frame hook, and contacts go only
/// to those that override the contact hook.
enum FrameHook : unsigned {
  kFixedUpdateHook = 1u,
  kUpdateHook = 2u,
  kLateUpdateHook = 4u,
  kAllFrameHooks = 7u,
  kTriggerEnterHook = 1u << 3,
  kTriggerStayHook = 1u << 4,
  kTriggerExitHook = 1u << 5,
  kCollisionEnterHook = 1u << 6,
  kCollisionStayHook = 1u << 7,
  kCollisionExitHook = 1u << 8,
  kAllContactHooks = 0x1F8u,
  kAllHooks = kAllFrameHooks | kAllContactHooks,
};

class Component : public Object {
 public:
  // Components come from the component pool, so a kind's instances sit together.
  static void* operator new(std::size_t size) { return ComponentPool::Allocate(size); }
  static void operator delete(void* memory, std::size_t size) noexcept {
    ComponentPool::Release(memory, size);
  }
  static void* operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
  }
  static void operator delete(void* memory, std::size_t /*size*/, std::align_val_t align) noexcept {
    // The unsized form: clang declares the sized global one only with -fsized-deallocation.
    ::operator delete(memory, align);
  }

  GameObject& gameObject() const { return *owner_; }
  Transform& transform();
  const Transform& transform() const;
  const std::string& objectName() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  [[nodiscard]] T* GetComponent() const;
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  // The hooks, in the order the engine calls them over a behaviour's life.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  bool enabled() const { return enabled_; }
  /// Switching a behaviour off calls OnDisable; its routines keep running.
  void SetEnabled(bool on);
  /// Enabled, awoken, and on an object active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }
  bool started() const { return started_; }
  /// Whether the class overrides any of the hooks `hooks` (FrameHook bits).
  bool overrides(unsigned hooks) const { return (hooks_ & hooks) != 0; }

  /// Runs `routine` at once until its first wait. Fails (logged, empty handle)
  /// when this behaviour's object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  /// Calls `fn` after `delay` seconds of game time.
  void Invoke(const std::string& name, float delay, std::function<void()> fn);
  /// Calls `fn` after `delay` and then every `period` seconds of game time.
  void InvokeRepeating(const std::string& name, float delay, float period,
                       std::function<void()> fn);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;
  bool IsInvoking() const;

 private:
  friend class Engine;
  friend class FrameHookLists;
  // Packed into eight bytes (the walks keep each behaviour's place in their
  // lists themselves), so that a small behaviour's own fields share the
  // cache line with what the frame walk reads (the vtable pointer and the
  // flags) and a walk over many small ones reads less memory.
  std::uint32_t engineIndex_ = 0;
  std::uint16_t hooks_ = kAllHooks;
  bool enabled_ : 1 = true;
  bool awoken_ : 1 = false;
  bool started_ : 1 = false;
  bool live_ : 1 = false;
  bool destroyed_ : 1 = false;
};

}  // namespace platform
