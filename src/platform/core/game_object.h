#pragma once
// A game object: a name, a tag, a layer, an active flag, a transform and its
// components. Scenes own their objects; everything else holds a Ref.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/frame_hooks.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace platform {

class Scene;

class GameObject : public Object {
 public:
  explicit GameObject(std::string objectName);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activating wakes components that have never been awake; deactivating
  /// disables the whole hierarchy and stops the routines it hosts.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);

  template <class T>
  [[nodiscard]] T* GetComponent() const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const;
  /// This object first, then its descendants depth first.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// This object first, then its ancestors.
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  bool destroying() const { return destroying_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  Component* Attach(std::unique_ptr<Component> component, unsigned hooks,
                    const FrameRunners* runners);

  Scene* scene_ = nullptr;
  std::size_t sceneSlot_ = 0;  // its place in the scene's list
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
};

/// Creates an object in the scene being built, or else in the active scene.
/// With a parent, it joins the parent's scene at the parent's origin.
GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
/// Destroys at the end of the frame, or after `delay` seconds of game time.
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
/// Destroys at once; memory is released at the end of the frame.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
/// Moves a root object and its children to the scene that survives scene changes.
void DontDestroyOnLoad(GameObject* object);
/// Finds an object by its path of names from a root ("Canvas/PausePanel/Resume")
/// across every loaded scene.
GameObject* FindObject(std::string_view path, bool includeInactive = false);
/// Every object of the loaded scenes, in creation order.
std::vector<GameObject*> AllGameObjects(bool includeInactive = false);

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> found;
  for (GameObject* go : AllGameObjects(includeInactive)) {
    for (T* c : go->GetComponents<T>()) found.push_back(c);
  }
  return found;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (GameObject* go : AllGameObjects(includeInactive)) {
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

/// A named builder of objects: Instantiate runs it on a fresh root object.
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

/// Creates a fresh copy of `t` at a world pose (or local to `parent`). The
/// copy's components wake only after the whole copy has been built.
GameObject* Instantiate(const Template& t, const Vec3& position = Vec3{0.0f},
                        const Quat& rotation = Quat{1.0f, 0.0f, 0.0f, 0.0f},
                        Transform* parent = nullptr);

// ---- templates ----

namespace detail {
// `&T::Update` names the class that declares the Update T inherits, so a
// behaviour that never overrides a hook is known when it is added, and the
// loop need not visit it for that hook. A hook it can't see counts as overridden.
#define KERBSIDE_HOOK_BIT(hook, signature, bit)                                    \
  if constexpr (requires { &T::hook; }) {                                          \
    if (!std::is_same_v<decltype(&T::hook), signature Behaviour::*>) hooks |= bit; \
  } else {                                                                         \
    hooks |= bit;                                                                  \
  }
template <class T>
constexpr unsigned FrameHooksOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    using Frame = void();
    using Trigger = void(Collider&);
    using Contact = void(const Collision&);
    unsigned hooks = 0;
    KERBSIDE_HOOK_BIT(FixedUpdate, Frame, kFixedUpdateHook)
    KERBSIDE_HOOK_BIT(Update, Frame, kUpdateHook)
    KERBSIDE_HOOK_BIT(LateUpdate, Frame, kLateUpdateHook)
    KERBSIDE_HOOK_BIT(OnTriggerEnter, Trigger, kTriggerEnterHook)
    KERBSIDE_HOOK_BIT(OnTriggerStay, Trigger, kTriggerStayHook)
    KERBSIDE_HOOK_BIT(OnTriggerExit, Trigger, kTriggerExitHook)
    KERBSIDE_HOOK_BIT(OnCollisionEnter, Contact, kCollisionEnterHook)
    KERBSIDE_HOOK_BIT(OnCollisionStay, Contact, kCollisionStayHook)
    KERBSIDE_HOOK_BIT(OnCollisionExit, Contact, kCollisionExitHook)
    return hooks;
  }
}
#undef KERBSIDE_HOOK_BIT
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
  static_assert(!std::is_same_v<T, Transform>, "every object already has a transform");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  const FrameRunners* runners = nullptr;
  if constexpr (std::is_base_of_v<Behaviour, T>) runners = FrameHookLists::RunnersOf<T>();
  Attach(std::move(component), detail::FrameHooksOf<T>(), runners);
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (!c->alive()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& c : components_) {
    if (!c->alive()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
  }
  return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (Transform* child : transform_->children()) {
    if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !activeInHierarchy_) return found;
  for (T* c : GetComponents<T>()) found.push_back(c);
  for (Transform* child : transform_->children()) {
    for (T* c : child->gameObject().GetComponentsInChildren<T>(includeInactive)) {
      found.push_back(c);
    }
  }
  return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent()) {
    if (T* found = t->gameObject().GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace platform
