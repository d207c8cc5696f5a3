/*
 * Gives game code its free functions for creating, finding, copying and destroying objects.
 * Changes of state are passed to the Engine singleton, while searches walk the scenes' root
 * objects and their transforms here. Both kinds of search take their scenes from SearchOrder, so
 * they agree on which scene comes first. Instantiate brackets its work with the engine's
 * BeginBuild and EndBuild, which have to stay paired.
 */
#include "platform/core/game_object.h"

#include <functional>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) { Engine::Get().SetActive(*this, active); }

// The object's list takes ownership before the engine is told, so the component is already among
// components() when Engine::Attach runs. The raw pointer is read first because the move empties
// `component`.
Component* GameObject::Attach(std::unique_ptr<Component> component, unsigned hooks,
                              const FrameRunners* runners) {
  Component* raw = component.get();
  components_.push_back(std::move(component));
  Engine::Get().Attach(*this, *raw, hooks, runners);
  return raw;
}

GameObject* CreateGameObject(std::string name, Transform* parent) {
  return Engine::Get().CreateObject(std::move(name), parent);
}

void Destroy(GameObject* object, float delay) {
  if (object) Engine::Get().QueueDestroy(object, delay);
}

void Destroy(Component* component, float delay) {
  if (!component) return;
  // A transform can't go without its object, so destroying one destroys the whole object after the
  // same delay.
  if (auto* t = dynamic_cast<Transform*>(component)) {
    Destroy(&t->gameObject(), delay);
    return;
  }
  Engine::Get().QueueDestroy(component, delay);
}

void DestroyImmediate(GameObject* object) {
  if (object) Engine::Get().DestroyNow(*object);
}

void DestroyImmediate(Component* component) {
  if (component) Engine::Get().DestroyNow(*component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (object) Engine::Get().MarkPersistent(*object);
}

namespace {
// Matches `rest` one name at a time below `from`; an empty rest means `from` itself is the target.
// An inactive object ends its branch unless includeInactive is set.
GameObject* FindInChildren(GameObject& from, std::string_view rest, bool includeInactive) {
  if (!includeInactive && !from.activeInHierarchy()) return nullptr;
  if (rest.empty()) return &from;
  std::size_t slash = rest.find('/');
  std::string_view head = rest.substr(0, slash);
  std::string_view tail = slash == std::string_view::npos ? "" : rest.substr(slash + 1);
  for (Transform* child : from.transform().children()) {
    GameObject& go = child->gameObject();
    if (go.name != head) continue;
    // When the rest of the path fails under this child, the loop goes on, as a later sibling may
    // have the same name.
    if (GameObject* found = FindInChildren(go, tail, includeInactive)) return found;
  }
  return nullptr;
}

// The persistent scene comes last, so on equal paths an object of a loaded scene is found first.
std::vector<Scene*> SearchOrder() {
  Engine& e = Engine::Get();
  std::vector<Scene*> order;
  for (const auto& s : e.loadedScenes()) order.push_back(s.get());
  order.push_back(&e.persistentScene());
  return order;
}
}  // namespace

// A leading slash is optional. "Canvas/PausePanel" splits into head "Canvas", compared with the
// roots, and tail "PausePanel", looked up below each root that matches.
GameObject* FindObject(std::string_view path, bool includeInactive) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  std::string_view tail = slash == std::string_view::npos ? "" : path.substr(slash + 1);
  for (Scene* scene : SearchOrder()) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      if (root->name != head) continue;
      if (GameObject* found = FindInChildren(*root, tail, includeInactive)) return found;
    }
  }
  return nullptr;
}

// Lists scene by scene, each parent ahead of its children. A dead object, or an inactive one when
// those are left out, hides its whole subtree.
std::vector<GameObject*> AllGameObjects(bool includeInactive) {
  std::vector<GameObject*> all;
  for (Scene* scene : SearchOrder()) {
    for (GameObject* go : scene->GetRootGameObjects()) {
      // A std::function, because the lambda has to call itself by name.
      std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.alive() || (!includeInactive && !o.activeInHierarchy())) return;
        all.push_back(&o);
        for (Transform* child : o.transform().children()) walk(child->gameObject());
      };
      walk(*go);
    }
  }
  return all;
}

// A template without a builder yields a bare object with the given name and pose.
GameObject* Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
  Engine& engine = Engine::Get();
  engine.BeginBuild();
  GameObject* root = engine.CreateObject(t.name, parent);
  root->transform().SetLocalPosition(position);
  root->transform().SetLocalRotation(rotation);
  if (parent) {
    // The pose is given in world space, as a copy placed into the world.
    root->transform().SetPositionAndRotation(position, rotation);
  }
  if (t.build) {
    // A builder's std::exception is logged and stops here, so EndBuild still runs; the caller then
    // gets the object as far as it was built.
    try {
      t.build(*root);
    } catch (const std::exception& e) {
      Log::Error("Template \"" + t.name + "\" failed to build: " + e.what());
    }
  }
  engine.EndBuild();
  return root;
}

}  // namespace platform
