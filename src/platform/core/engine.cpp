#include "platform/core/engine.h"

#include <cxxabi.h>
#include <algorithm>

#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

struct Engine::ScheduledCall {
  Behaviour* host;
  std::string name;
  double due;
  float period;
  bool repeating;
  std::function<void()> fn;
  bool cancelled = false;
};

struct Engine::DelayedDestroy {
  Object* target;
  std::weak_ptr<LifeToken> token;
  double due;
  bool isObject;
};

struct Engine::PendingLoad {
  int buildIndex;
  LoadSceneMode mode;
  bool unload = false;
  int unloadHandle = 0;
};

std::string DescribeComponent(const Component& c) {
  int status = 0;
  const char* mangled = typeid(c).name();
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string type = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);  // NOLINT(cppcoreguidelines-no-malloc)
  if (!c.alive()) return type;
  return type + " on \"" + c.gameObject().name + "\"";
}

Engine& Engine::Get() {
  static Engine engine;
  return engine;
}

Engine::Engine() {
  persistent_ = std::make_unique<Scene>();
  persistent_->name_ = "DontDestroyOnLoad";
  persistent_->handle_ = -1;
  active_ = &NewScene("Untitled", -1);
}

// At exit no hooks run: objects go first, then the systems they may still use.
Engine::~Engine() {
  for (auto& task : routines_) {
    if (task->root && !task->running) task->root.destroy();
  }
  routines_.clear();
  calls_.clear();
  scenes_.clear();
  persistent_.reset();
  retiredScenes_.clear();
  graveyard_.clear();
  systems_.clear();
}

void Engine::Reset() {
  Engine& e = Get();
  for (auto& task : e.routines_) {
    if (task->root && !task->running) task->root.destroy();
  }
  e.routines_.clear();
  e.calls_.clear();
  e.destroyQueue_.clear();
  e.loads_.clear();
  e.asyncLoads_.clear();
  for (auto& scene : e.scenes_) e.UnloadNow(*scene);
  e.UnloadNow(*e.persistent_);
  e.scenes_.clear();
  e.graveyard_.clear();
  e.retiredScenes_.clear();
  e.behaviours_.clear();
  for (auto& list : e.hookLists_) list.clear();
  e.pendingStart_.clear();
  e.pendingWake_.clear();
  e.buildDepth_ = 0;
  e.buildTarget_ = nullptr;
  e.systems_.clear();
  e.systemIndex_.clear();
  e.fixedAccumulator_ = 0.0;
  SceneManager::activeSceneChanged.RemoveAllListeners();
  SceneManager::sceneLoaded.RemoveAllListeners();
  SceneManager::sceneUnloaded.RemoveAllListeners();
  Application::Reset();
  Input::Reset();
  Time::Reset();
  e.persistent_ = std::make_unique<Scene>();
  e.persistent_->name_ = "DontDestroyOnLoad";
  e.persistent_->handle_ = -1;
  e.active_ = &e.NewScene("Untitled", -1);
}

Scene& Engine::NewScene(const std::string& name, int buildIndex) {
  auto scene = std::make_unique<Scene>();
  scene->name_ = name;
  scene->buildIndex_ = buildIndex;
  scene->handle_ = nextSceneHandle_++;
  Scene& ref = *scene;
  scenes_.push_back(std::move(scene));
  return ref;
}

// ---------------------------------------------------------------- systems

void Engine::AddSystem(std::type_index key, std::unique_ptr<EngineSystem> system) {
  systemIndex_[key] = system.get();
  systems_.push_back(std::move(system));
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

void Engine::ForSystems(const std::function<void(EngineSystem&)>& fn) {
  // A system may create another while running; walk a snapshot.
  std::vector<EngineSystem*> snapshot;
  snapshot.reserve(systems_.size());
  for (auto& s : systems_) snapshot.push_back(s.get());
  for (EngineSystem* s : snapshot) {
    try {
      fn(*s);
    } catch (const std::exception& ex) {
      Log::Error(std::string("Engine system failed: ") + ex.what());
    }
  }
}

// ---------------------------------------------------------------- objects

Scene& Engine::CreationScene() { return buildTarget_ ? *buildTarget_ : *active_; }

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  Scene& scene = parent ? *parent->gameObject().scene_ : CreationScene();
  auto object = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = object.get();
  raw->scene_ = &scene;
  scene.objects_.push_back(std::move(object));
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

void Engine::Attach(GameObject& owner, Component& component, unsigned frameHooks) {
  component.owner_ = &owner;
  auto* b = dynamic_cast<Behaviour*>(&component);
  if (!b) return;
  b->engineIndex_ = behaviours_.size();
  behaviours_.push_back(b);
  b->frameHooks_ = frameHooks;
  for (int list = 0; list < 3; ++list) {
    if (!(frameHooks & (1u << list))) continue;
    b->hookSlot_[list] = hookLists_[list].size();
    hookLists_[list].push_back(b);
  }
  if (buildDepth_ > 0) {
    pendingWake_.push_back(b);
    return;
  }
  if (owner.activeInHierarchy_) Wake(*b);
}

void Engine::Wake(Behaviour& b) {
  if (b.awoken_ || b.destroyed_) return;
  b.awoken_ = true;
  Guard("Awake", b, [&] { b.Awake(); });
  RefreshBehaviour(b);
}

void Engine::RefreshBehaviour(Behaviour& b) {
  bool want = b.awoken_ && !b.destroyed_ && b.enabled_ && b.owner_->activeInHierarchy_ &&
              !b.owner_->destroying_;
  if (want == b.live_) return;
  b.live_ = want;
  if (want) {
    if (!b.started_) pendingStart_.emplace_back(&b);
    Guard("OnEnable", b, [&] { b.OnEnable(); });
  } else {
    Guard("OnDisable", b, [&] { b.OnDisable(); });
  }
}

void Engine::SetEnabled(Behaviour& b, bool on) {
  if (b.enabled_ == on) return;
  b.enabled_ = on;
  if (b.awoken_) RefreshBehaviour(b);
}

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
      if (!now) StopRoutines(*b);
    }
  }
  std::vector<Transform*> children = object.transform_->children_;
  for (Transform* child : children) {
    if (child->alive()) RefreshHierarchy(child->gameObject(), now);
  }
}

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
  if (buildDepth_ == 0) return;
  if (--buildDepth_ > 0) return;
  std::vector<Component*> waking;
  waking.swap(pendingWake_);
  for (Component* c : waking) {
    auto* b = static_cast<Behaviour*>(c);
    if (!b->alive() || b->destroyed_) continue;
    if (b->owner_->activeInHierarchy_) Wake(*b);
  }
}

void Engine::Reparent(Transform& child, Transform* parent) {
  GameObject& object = child.gameObject();
  if (Transform* old = child.parent_) std::erase(old->children_, &child);
  child.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&child);
    Scene* target = parent->gameObject().scene_;
    if (target != object.scene_) MoveToScene(object, *target);
  }
  RefreshHierarchy(object, !parent || parent->gameObject().activeInHierarchy_);
}

void Engine::MoveToScene(GameObject& object, Scene& scene) {
  Scene* from = object.scene_;
  if (from == &scene) return;
  auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                         [&](const auto& p) { return p.get() == &object; });
  if (it != from->objects_.end()) {
    scene.objects_.push_back(std::move(*it));
    from->objects_.erase(it);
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
  MoveToScene(object, *persistent_);
}

// ---------------------------------------------------------------- destruction

void Engine::QueueDestroy(Object* target, float delay) {
  if (!target || !target->alive()) return;
  auto entry = std::make_unique<DelayedDestroy>();
  entry->target = target;
  entry->token = target->lifeToken();
  entry->due = Time::time + std::max(0.0f, delay);
  entry->isObject = dynamic_cast<GameObject*>(target) != nullptr;
  destroyQueue_.push_back(std::move(entry));
}

void Engine::DestroyNow(GameObject& object) {
  if (!object.alive() || object.destroying_) return;
  // Disable the whole tree first, then tell each component it is going.
  object.destroying_ = true;
  std::vector<GameObject*> tree;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    tree.push_back(&o);
    o.destroying_ = true;
    for (Transform* child : o.transform_->children_) collect(child->gameObject());
  };
  collect(object);
  for (GameObject* o : tree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get())) {
        RefreshBehaviour(*b);
        StopRoutines(*b);
      }
    }
  }
  for (GameObject* o : tree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(o->components_[i].get());
      if (!b || b->destroyed_) continue;
      b->destroyed_ = true;
      if (b->awoken_) Guard("OnDestroy", *b, [&] { b->OnDestroy(); });
    }
  }
  if (Transform* parent = object.transform_->parent_) {
    std::erase(parent->children_, object.transform_);
    object.transform_->parent_ = nullptr;
  }
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) ReleaseObject(**it);
}

// Marks an object dead now and hands its memory to the end of the frame, so a
// hook that destroyed its own object can still return safely.
void Engine::ReleaseObject(GameObject& object) {
  for (auto& c : object.components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      b->destroyed_ = true;
      b->live_ = false;
      Unlist(*b);
      CancelScheduled(*b, nullptr);
    }
    c->MarkDestroyed();
  }
  object.MarkDestroyed();
  Scene* scene = object.scene_;
  auto it = std::find_if(scene->objects_.begin(), scene->objects_.end(),
                         [&](const auto& p) { return p.get() == &object; });
  if (it != scene->objects_.end()) {
    graveyard_.push_back(std::move(*it));
    scene->objects_.erase(it);
  }
}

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
    StopRoutines(*b);
    CancelScheduled(*b, nullptr);
    if (b->awoken_) Guard("OnDestroy", *b, [&] { b->OnDestroy(); });
    Unlist(*b);
  }
  component.MarkDestroyed();
  auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                         [&](const auto& p) { return p.get() == &component; });
  if (it != owner.components_.end()) {
    graveyard_.push_back(std::move(*it));
    owner.components_.erase(it);
  }
}

void Engine::UnloadNow(Scene& scene) {
  ForSystems([&](EngineSystem& s) { s.SceneUnloading(scene); });
  std::vector<GameObject*> roots = scene.GetRootGameObjects();
  for (GameObject* root : roots) {
    if (root->alive()) DestroyNow(*root);
  }
  scene.loaded_ = false;
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Behaviour& host, Routine routine) {
  if (!routine) return {};
  if (!host.alive() || host.destroyed_ || !host.owner_->activeInHierarchy_) {
    Log::Error("Routine couldn't be started because \"" +
               (host.alive() ? host.owner_->name : std::string("?")) + "\" is inactive");
    return {};
  }
  auto task = std::make_unique<RoutineTask>();
  task->id = nextRoutineId_++;
  task->host = &host;
  task->root = routine.Release();
  task->leaf = task->root;
  task->root.promise().task = task.get();
  RoutineTask& ref = *task;
  routines_.push_back(std::move(task));
  ResumeTask(ref);
  return {ref.id};
}

void Engine::ResumeTask(RoutineTask& task) {
  task.waitKind = 0;
  task.predicate = nullptr;
  task.running = true;
  task.leaf.resume();
  task.running = false;
  if (task.finished || task.stopped) FinishTask(task);
}

void Engine::FinishTask(RoutineTask& task) {
  task.stopped = true;
  if (task.root && !task.running) {
    task.root.destroy();
    task.root = {};
  }
}

void Engine::StopRoutine(RoutineHandle handle) {
  for (auto& task : routines_) {
    if (task->id == handle.id && !task->stopped) FinishTask(*task);
  }
}

void Engine::StopRoutines(Behaviour& host) {
  for (auto& task : routines_) {
    if (task->host == &host && !task->stopped) FinishTask(*task);
  }
}

std::size_t Engine::runningRoutineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& t) { return !t->stopped; }));
}

void Engine::RunRoutines() {
  std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineTask& task = *routines_[i];
    if (task.stopped || task.running) continue;
    bool ready = false;
    switch (task.waitKind) {
      case Routine::kGameTime:
        ready = Time::frameCount > task.suspendedFrame && Time::time + kTimeEpsilon >= task.until;
        break;
      case Routine::kRealTime:
        ready = Time::frameCount > task.suspendedFrame &&
                Time::unscaledTime + kTimeEpsilon >= task.until;
        break;
      case Routine::kFrame:
        ready = Time::frameCount > task.suspendedFrame;
        break;
      case Routine::kUntil:
        if (Time::frameCount > task.suspendedFrame && task.predicate) {
          try {
            ready = task.predicate();
          } catch (const std::exception& e) {
            Log::Error(std::string("Routine wait condition failed: ") + e.what());
            FinishTask(task);
          }
        }
        break;
      default:
        ready = true;
    }
    if (ready && !task.stopped) ResumeTask(task);
  }
  // The finished ones go; tasks started during the walk stay for the next frame.
  std::erase_if(routines_, [](const auto& t) {
    if (!t->stopped) return false;
    if (t->root && !t->running) t->root.destroy();
    return !t->running;
  });
}

// ---------------------------------------------------------------- scheduled calls

void Engine::Schedule(Behaviour& host, const std::string& name, float delay, float period,
                      bool repeating, std::function<void()> fn) {
  if (repeating && period <= 0.00001f) {
    Log::Error("InvokeRepeating \"" + name + "\" needs a period above zero");
    return;
  }
  auto call = std::make_unique<ScheduledCall>();
  call->host = &host;
  call->name = name;
  call->due = Time::time + std::max(0.0f, delay);
  call->period = period;
  call->repeating = repeating;
  call->fn = std::move(fn);
  calls_.push_back(std::move(call));
}

void Engine::CancelScheduled(Behaviour& host, const std::string* name) {
  for (auto& call : calls_) {
    if (call->host == &host && (!name || call->name == *name)) call->cancelled = true;
  }
}

bool Engine::IsScheduled(const Behaviour& host, const std::string* name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const auto& call) {
    return !call->cancelled && call->host == &host && (!name || call->name == *name);
  });
}

void Engine::RunScheduledCalls() {
  std::size_t count = calls_.size();
  for (std::size_t i = 0; i < count; ++i) {
    ScheduledCall& call = *calls_[i];
    if (call.cancelled || Time::time + kTimeEpsilon < call.due) continue;
    if (call.repeating) {
      call.due += call.period;
    } else {
      call.cancelled = true;
    }
    std::function<void()> fn = call.fn;  // the call may cancel itself
    Behaviour* host = call.host;
    Guard("Scheduled call", *host, [&] { fn(); });
  }
  std::erase_if(calls_, [](const auto& c) { return c->cancelled; });
}

// ---------------------------------------------------------------- scenes

void Engine::RequestLoad(int buildIndex, LoadSceneMode mode) {
  auto load = std::make_unique<PendingLoad>();
  load->buildIndex = buildIndex;
  load->mode = mode;
  loads_.push_back(std::move(load));
}

std::shared_ptr<AsyncOperation> Engine::RequestLoadAsync(int buildIndex, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = SceneCatalog::Entries()[static_cast<std::size_t>(buildIndex)].name;
  op->buildIndex_ = buildIndex;
  op->mode_ = mode;
  asyncLoads_.push_back(op);
  return op;
}

void Engine::RequestUnload(Scene& scene) {
  auto load = std::make_unique<PendingLoad>();
  load->unload = true;
  load->unloadHandle = scene.handle_;
  loads_.push_back(std::move(load));
}

bool Engine::SetActiveScene(Scene& scene) {
  if (!scene.loaded_ || &scene == persistent_.get()) return false;
  if (&scene == active_) return true;
  SceneId previous = active_->id();
  active_ = &scene;
  SceneManager::activeSceneChanged.Invoke(previous, scene.id());
  return true;
}

void Engine::PerformLoad(int buildIndex, LoadSceneMode mode) {
  const auto& entry = SceneCatalog::Entries()[static_cast<std::size_t>(buildIndex)];
  SceneId previous = active_->id();
  if (mode == LoadSceneMode::Single) {
    std::vector<Scene*> old;
    for (auto& s : scenes_) old.push_back(s.get());
    for (Scene* s : old) {
      UnloadNow(*s);
      SceneManager::sceneUnloaded.Invoke(s->id());
    }
    // The old scenes' records are kept until the end of the frame, like their objects.
    retiredScenes_.insert(retiredScenes_.end(), std::make_move_iterator(scenes_.begin()),
                          std::make_move_iterator(scenes_.end()));
    scenes_.clear();
  }
  Scene& scene = NewScene(entry.name, buildIndex);
  Scene* savedTarget = buildTarget_;
  buildTarget_ = &scene;
  BeginBuild();
  if (entry.build) {
    try {
      entry.build(scene);
    } catch (const std::exception& e) {
      Log::Error("Scene \"" + entry.name + "\" failed to build: " + e.what());
    }
  }
  EndBuild();
  buildTarget_ = savedTarget;
  SceneManager::sceneLoaded.Invoke(scene.id(), mode);
  if (mode == LoadSceneMode::Single) {
    active_ = &scene;
    SceneManager::activeSceneChanged.Invoke(previous, scene.id());
  }
}

void Engine::ProcessLoads() {
  // Requests made while these run wait for the next frame.
  std::vector<std::unique_ptr<PendingLoad>> loads;
  loads.swap(loads_);
  for (auto& load : loads) {
    if (load->unload) {
      auto it = std::find_if(scenes_.begin(), scenes_.end(),
                             [&](const auto& s) { return s->handle_ == load->unloadHandle; });
      if (it == scenes_.end()) continue;
      Scene& scene = **it;
      if (scenes_.size() == 1) {
        Log::Warning("The last loaded scene can't be unloaded: \"" + scene.name_ + "\"");
        continue;
      }
      UnloadNow(scene);
      SceneManager::sceneUnloaded.Invoke(scene.id());
      bool wasActive = &scene == active_;
      retiredScenes_.push_back(std::move(*it));
      scenes_.erase(it);
      if (wasActive) SetActiveScene(*scenes_.front());
      continue;
    }
    PerformLoad(load->buildIndex, load->mode);
  }
  std::vector<std::shared_ptr<AsyncOperation>> async = asyncLoads_;
  for (auto& op : async) {
    if (op->done_) continue;
    op->framesLoading_++;
    op->progress_ = 0.9f;
    if (!op->allowSceneActivation) continue;
    PerformLoad(op->buildIndex_, op->mode_);
    op->progress_ = 1.0f;
    op->done_ = true;
    op->completed.Invoke();
  }
  std::erase_if(asyncLoads_, [](const auto& op) { return op->done_; });
}

// ---------------------------------------------------------------- the frame

void Engine::Unlist(Behaviour& b) {
  if (b.engineIndex_ < behaviours_.size() && behaviours_[b.engineIndex_] == &b) {
    behaviours_[b.engineIndex_] = nullptr;
    behavioursDirty_ = true;
  }
  for (int list = 0; list < 3; ++list) {
    std::vector<Behaviour*>& items = hookLists_[list];
    std::size_t slot = b.hookSlot_[list];
    if (slot < items.size() && items[slot] == &b) items[slot] = nullptr;
  }
}

void Engine::CallPhase(int list, void (Behaviour::*hook)(), const char* name) {
  const std::vector<Behaviour*>& items = hookLists_[list];
  std::size_t count = items.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = items[i];
    if (!b || !b->live_ || !b->started_) continue;
    Guard(name, *b, [&] { (b->*hook)(); });
  }
}

// Behaviours start in creation order; one that a Start brings to life starts in
// the same frame, after the ones before it.
void Engine::RunStarts() {
  while (!pendingStart_.empty()) {
    std::vector<Ref<Behaviour>> batch;
    batch.swap(pendingStart_);
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
                       Behaviour* x = a.get();
                       Behaviour* y = b.get();
                       if (!x || !y) return x && !y;
                       return x->engineIndex_ < y->engineIndex_;
                     });
    for (const Ref<Behaviour>& ref : batch) {
      Behaviour* b = ref.get();
      if (!b || !b->live_ || b->started_) continue;
      b->started_ = true;
      Guard("Start", *b, [&] { b->Start(); });
    }
  }
}

void Engine::RunFixedSteps() {
  fixedAccumulator_ += Time::deltaTime;
  float frameDelta = Time::deltaTime;
  const int maxSteps = std::max(1, static_cast<int>(Time::maximumDeltaTime / Time::fixedDeltaTime));
  int steps = 0;
  while (fixedAccumulator_ + kTimeEpsilon >= Time::fixedDeltaTime && steps < maxSteps) {
    Time::inFixedTimeStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    CallPhase(0, &Behaviour::FixedUpdate, "FixedUpdate");
    float dt = Time::fixedDeltaTime;
    ForSystems([dt](EngineSystem& s) { s.FixedStep(dt); });
    Time::fixedTime += Time::fixedDeltaTime;
    fixedAccumulator_ -= Time::fixedDeltaTime;
    ++steps;
  }
  if (steps == maxSteps)
    fixedAccumulator_ = std::min(fixedAccumulator_, 0.0 + Time::fixedDeltaTime);
  Time::inFixedTimeStep = false;
  Time::deltaTime = frameDelta;
}

void Engine::EndOfFrame() {
  std::size_t count = destroyQueue_.size();
  std::vector<std::unique_ptr<DelayedDestroy>> due;
  for (std::size_t i = 0; i < count; ++i) {
    auto& entry = destroyQueue_[i];
    if (entry->token.expired() || !entry->token.lock()->alive) {
      entry.reset();
      continue;
    }
    if (Time::time + kTimeEpsilon >= entry->due) due.push_back(std::move(entry));
  }
  std::erase_if(destroyQueue_, [](const auto& e) { return !e; });
  for (auto& entry : due) {
    auto token = entry->token.lock();
    if (!token || !token->alive) continue;
    if (entry->isObject) {
      DestroyNow(*static_cast<GameObject*>(entry->target));
    } else {
      DestroyNow(*static_cast<Component*>(entry->target));
    }
  }
  ProcessLoads();
  Compact();
  ForSystems([](EngineSystem& s) { s.EndOfFrame(); });
  graveyard_.clear();
  retiredScenes_.clear();
}

void Engine::Compact() {
  if (!behavioursDirty_) return;
  std::erase(behaviours_, nullptr);
  for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->engineIndex_ = i;
  for (int list = 0; list < 3; ++list) {
    std::vector<Behaviour*>& items = hookLists_[list];
    std::erase(items, nullptr);
    for (std::size_t i = 0; i < items.size(); ++i) items[i]->hookSlot_[list] = i;
  }
  behavioursDirty_ = false;
}

void Engine::Step(float dt) {
  dt = std::max(0.0f, dt);
  Time::unscaledDeltaTime = dt;
  Time::deltaTime = std::min(dt, Time::maximumDeltaTime) * Time::timeScale;
  Time::time += Time::deltaTime;
  Time::unscaledTime += dt;
  Time::realtimeSinceStartup += dt;
  Time::frameCount++;
  Input::Latch();
  ForSystems([](EngineSystem& s) { s.FrameStart(); });
  RunStarts();
  RunFixedSteps();
  CallPhase(1, &Behaviour::Update, "Update");
  ForSystems([](EngineSystem& s) { s.AfterUpdate(); });
  RunScheduledCalls();
  RunRoutines();
  ForSystems([](EngineSystem& s) { s.AfterRoutines(); });
  CallPhase(2, &Behaviour::LateUpdate, "LateUpdate");
  ForSystems([](EngineSystem& s) { s.AfterLateUpdate(); });
  EndOfFrame();
}

void Engine::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

void Engine::StepFor(double seconds, float dt) {
  double end = Time::unscaledTime + seconds - kTimeEpsilon;
  while (Time::unscaledTime < end) Step(dt);
}

std::vector<Behaviour*> Engine::LiveBehaviours() const {
  std::vector<Behaviour*> live;
  for (Behaviour* b : behaviours_) {
    if (b && b->live_) live.push_back(b);
  }
  return live;
}

void Engine::NotifyPause(bool paused) {
  for (Behaviour* b : LiveBehaviours()) {
    Guard("OnApplicationPause", *b, [&] { b->OnApplicationPause(paused); });
  }
  Application::pauseChanged.Invoke(paused);
}

void Engine::NotifyQuit() {
  for (Behaviour* b : LiveBehaviours()) {
    Guard("OnApplicationQuit", *b, [&] { b->OnApplicationQuit(); });
  }
  Application::quitting.Invoke();
}

}  // namespace platform
