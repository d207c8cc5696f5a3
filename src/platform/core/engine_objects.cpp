// The engine's objects: creation, the components' wake-up, activation and
// enabling, re-parenting, and destruction (at once, delayed, at the end of the frame).
#include <functional>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace platform {

// A child joins its parent's scene and copies its parent's active state, while a root goes to
// CreationScene(). The scene owns the object from here on, so the raw pointer returned carries no
// ownership. The transform is put in place directly instead of through Attach, since it needs no
// behaviour slot, hooks or wake-up.
GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  Scene& scene = parent ? *parent->gameObject().scene_ : CreationScene();
  auto object = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = object.get();
  scene.Add(std::move(object));
  auto transform = std::make_unique<Transform>();
  transform->owner_ = raw;
  raw->transform_ = transform.get();
  raw->components_.push_back(std::move(transform));
  if (parent) {
    raw->transform_->parent_ = parent;
    parent->children_.push_back(raw->transform_);
    raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
  }
  return raw;
}

// Records the owner of any component, then enlists behaviours only. The slot number kept in
// engineIndex_ lets Unlist clear the entry later without a search, so entries of behaviours_ must
// not move unless their indices are updated too.
void Engine::Attach(GameObject& owner, Component& component, unsigned hooks,
                    const FrameRunners* runners) {
  component.owner_ = &owner;
  ++componentGeneration_;
  auto* b = dynamic_cast<Behaviour*>(&component);
  if (!b) return;
  b->engineIndex_ = static_cast<std::uint32_t>(behaviours_.size());
  behaviours_.push_back(b);
  b->hooks_ = static_cast<std::uint16_t>(hooks);
  hooks_.Add(*b, hooks, runners);
  if (buildDepth_ > 0) {
    pendingWake_.push_back(b);
    return;
  }
  // On an inactive object Awake is put off until RefreshHierarchy first finds the object active.
  if (owner.activeInHierarchy_) Wake(*b);
}

void Engine::Wake(Behaviour& b) {
  if (b.awoken_ || b.destroyed_) return;
  // Set before the hook runs, so an Awake that toggles its own object or component can't be woken
  // a second time.
  b.awoken_ = true;
  Guard("Awake", b, [&] { b.Awake(); });
  RefreshBehaviour(b);
}

// The one place that works out whether a behaviour is live: awake, enabled, on an active object,
// and neither it nor its owner being destroyed. Callers change one of those flags and call this;
// OnEnable or OnDisable runs only when the result differs from live_.
void Engine::RefreshBehaviour(Behaviour& b) {
  bool want = b.awoken_ && !b.destroyed_ && b.enabled_ && b.owner_->activeInHierarchy_ &&
              !b.owner_->destroying_;
  if (want == b.live_) return;
  // Stored before the hooks, so a hook that leads back here with the same result returns at once
  // instead of repeating itself.
  b.live_ = want;
  if (want) {
    if (!b.started_) pendingStart_.emplace_back(&b);
    Guard("OnEnable", b, [&] { b.OnEnable(); });
  } else {
    Guard("OnDisable", b, [&] { b.OnDisable(); });
  }
}

// Before Awake only the flag is kept; Wake reads it through RefreshBehaviour, so a component
// disabled early wakes without OnEnable.
void Engine::SetEnabled(Behaviour& b, bool on) {
  if (b.enabled_ == on) return;
  b.enabled_ = on;
  if (b.awoken_) RefreshBehaviour(b);
}

// activeSelf_ is the object's own switch, and activeInHierarchy_ is that switch combined with the
// parent's state. Turning on a child of an inactive parent therefore changes the first but not the
// second, and no hook runs.
void Engine::SetActive(GameObject& object, bool active) {
  if (object.activeSelf_ == active) return;
  object.activeSelf_ = active;
  Transform* parent = object.transform_->parent_;
  bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
  RefreshHierarchy(object, parentActive);
}

void Engine::RefreshHierarchy(GameObject& object, bool parentActive) {
  bool now = parentActive && object.activeSelf_;
  bool was = object.activeInHierarchy_;
  object.activeInHierarchy_ = now;
  // While a build is open only the flags change; EndBuild wakes the waiting behaviours according
  // to the flags it finds then.
  if (now != was && buildDepth_ == 0) {
    // Index loops: a hook may add components while we walk.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(object.components_[i].get());
      if (!b || b->destroyed_) continue;
      if (now && !b->awoken_) {
        Wake(*b);
      } else {
        RefreshBehaviour(*b);
      }
      // Deactivating an object ends its routines, whereas disabling a single behaviour through
      // SetEnabled leaves them alone.
      if (!now) routines_.StopAll(*b);
    }
  }
  // Walks a copy because a hook may re-parent or destroy children; those that died meanwhile are
  // skipped.
  std::vector<Transform*> children = object.transform_->children_;
  for (Transform* child : children) {
    if (child->alive()) RefreshHierarchy(child->gameObject(), now);
  }
}

void Engine::BeginBuild() { ++buildDepth_; }

// Only the outermost close wakes anything. The list is swapped out first, so components added by
// an Awake in this loop wake at once, the depth being zero again, and don't disturb the walk.
// Behaviours wake in the order they were attached.
void Engine::EndBuild() {
  if (buildDepth_ == 0) return;
  if (--buildDepth_ > 0) return;
  std::vector<Component*> waking;
  waking.swap(pendingWake_);
  for (Component* c : waking) {
    // Attach puts nothing but behaviours in this list, which is what makes the static cast valid.
    auto* b = static_cast<Behaviour*>(c);
    if (!b->alive() || b->destroyed_) continue;
    if (b->owner_->activeInHierarchy_) Wake(*b);
  }
}

// Moves the child under a new parent, or makes it a root when parent is null. A new parent in
// another scene pulls the whole subtree into that scene; a detached child stays in the scene it
// was in. The closing refresh runs the enable or disable hooks if the new parent's state differs.
void Engine::Reparent(Transform& child, Transform* parent) {
  GameObject& object = child.gameObject();
  if (Transform* old = child.parent_) std::erase(old->children_, &child);
  child.Moved();
  child.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&child);
    Scene* target = parent->gameObject().scene_;
    if (target != object.scene_) MoveToScene(object, *target);
  }
  RefreshHierarchy(object, !parent || parent->gameObject().activeInHierarchy_);
}

// Scenes own objects one by one, so ownership has to be handed over for every descendant as well
// as for the object itself.
void Engine::MoveToScene(GameObject& object, Scene& scene) {
  Scene* from = object.scene_;
  if (from == &scene) return;
  if (std::unique_ptr<GameObject> owned = from->Take(object)) {
    scene.Add(std::move(owned));
  }
  object.scene_ = &scene;
  std::vector<Transform*> children = object.transform_->children_;
  for (Transform* child : children) MoveToScene(child->gameObject(), scene);
}

void Engine::MarkPersistent(GameObject& object) {
  if (object.transform_->parent_) {
    Log::Warning("DontDestroyOnLoad only works for root objects: \"" + object.name + "\"");
    return;
  }
  // The persistent scene is held apart from scenes_, so a Single load, which unloads everything in
  // scenes_, passes these objects by.
  MoveToScene(object, *persistent_);
}

// ---------------------------------------------------------------- destruction

void Engine::QueueDestroy(Object* target, float delay) {
  if (!target || !target->alive()) return;
  // A negative delay counts as zero; a delay of 2 asked for at time 10 is due at 12. The weak
  // token tells later whether the target is still alive, and the last field records which cast
  // RunDueDestroys must use.
  destroyQueue_.push_back({target, target->lifeToken(), Time::time + std::max(0.0f, delay),
                           dynamic_cast<GameObject*>(target) != nullptr});
}

// Destroys an object with all its descendants in separate passes: mark the tree, disable and stop
// routines, run OnDestroy, unlink, release. By the time the first OnDestroy runs, the whole tree
// has been disabled. A call for an object already being destroyed returns at once, so hooks may
// ask again.
void Engine::DestroyNow(GameObject& object) {
  if (!object.alive() || object.destroying_) return;
  // Disable the whole tree first, then tell each component it is going.
  object.destroying_ = true;
  std::vector<GameObject*> tree;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    tree.push_back(&o);
    // With the flag set across the tree before any hook runs, RefreshBehaviour can only turn these
    // behaviours off, even if a hook tries to enable one.
    o.destroying_ = true;
    for (Transform* child : o.transform_->children_) collect(child->gameObject());
  };
  collect(object);
  for (GameObject* o : tree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get())) {
        RefreshBehaviour(*b);
        routines_.StopAll(*b);
      }
    }
  }
  for (GameObject* o : tree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(o->components_[i].get());
      if (!b || b->destroyed_) continue;
      b->destroyed_ = true;
      // A behaviour that never woke gets no OnDestroy, so the two hooks stay paired.
      if (b->awoken_) Guard("OnDestroy", *b, [&] { b->OnDestroy(); });
    }
  }
  if (Transform* parent = object.transform_->parent_) {
    std::erase(parent->children_, object.transform_);
    object.transform_->Moved();
    object.transform_->parent_ = nullptr;
  }
  // Parents were collected before their children, so the reverse walk releases children first.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) ReleaseObject(**it);
}

// Marks an object dead now and hands its memory to the end of the frame, so a
// hook that destroyed its own object can still return safely.
void Engine::ReleaseObject(GameObject& object) {
  ++componentGeneration_;
  for (auto& c : object.components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      b->destroyed_ = true;
      b->live_ = false;
      Unlist(*b);
      calls_.Cancel(*b, nullptr);
    }
    c->MarkDestroyed();
  }
  object.MarkDestroyed();
  if (std::unique_ptr<GameObject> owned = object.scene_->Take(object)) {
    graveyard_.push_back(std::move(owned));
  }
}

// Removes one component and leaves its object alive. destroyed_ is set first so that nothing the
// hooks do can make the behaviour live again, and OnDisable comes before OnDestroy as in the
// whole-object path.
void Engine::DestroyNow(Component& component) {
  if (!component.alive()) return;
  GameObject& owner = component.gameObject();
  if (&component == owner.transform_) {
    Log::Error("A transform can't be destroyed on its own: destroy \"" + owner.name + "\"");
    return;
  }
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    b->destroyed_ = true;
    if (b->live_) {
      b->live_ = false;
      Guard("OnDisable", *b, [&] { b->OnDisable(); });
    }
    routines_.StopAll(*b);
    calls_.Cancel(*b, nullptr);
    if (b->awoken_) Guard("OnDestroy", *b, [&] { b->OnDestroy(); });
    Unlist(*b);
  }
  component.MarkDestroyed();
  ++componentGeneration_;
  // Looked up only after the hooks, which may have added or removed components and shifted the
  // positions.
  auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                         [&](const auto& p) { return p.get() == &component; });
  if (it != owner.components_.end()) {
    graveyard_.push_back(std::move(*it));
    owner.components_.erase(it);
  }
}

// Leaves a null in the slot instead of erasing it, which keeps the other behaviours' indices right
// and any walk in progress valid. The slot is checked first, so a second call changes nothing
// there.
void Engine::Unlist(Behaviour& b) {
  if (b.engineIndex_ < behaviours_.size() && behaviours_[b.engineIndex_] == &b) {
    behaviours_[b.engineIndex_] = nullptr;
    behavioursDirty_ = true;
  }
  hooks_.Remove(b);
}

void Engine::RunDueDestroys() {
  // Due entries are gathered before anything is destroyed, because the hooks may queue further
  // destructions and change destroyQueue_ during the walk.
  std::vector<DelayedDestroy> due;
  std::erase_if(destroyQueue_, [&](const DelayedDestroy& entry) {
    auto token = entry.token.lock();
    if (!token || !token->alive) return true;
    if (Time::time + kTimeEpsilon < entry.due) return false;
    due.push_back(entry);
    return true;
  });
  for (const DelayedDestroy& entry : due) {
    auto token = entry.token.lock();
    // An earlier entry in this batch may have taken this target with it, for example a child
    // destroyed along with its parent.
    if (!token || !token->alive) continue;
    if (entry.isObject) {
      DestroyNow(*static_cast<GameObject*>(entry.target));
    } else {
      DestroyNow(*static_cast<Component*>(entry.target));
    }
  }
}

}  // namespace platform
