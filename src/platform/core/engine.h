#pragma once
// The frame loop and the owner of every scene, object, routine and scheduled
// call. One frame:
//   advance time; latch input edges; systems' FrameStart
//   Start() for behaviours that have not started
//   fixed steps of 0.02 s game time: FixedUpdate, then systems' FixedStep (physics, contacts)
//   Update(); systems' AfterUpdate
//   scheduled calls that are due, then routines whose wait is over
//   systems' AfterRoutines (tweens)
//   LateUpdate(); systems' AfterLateUpdate (animators, sound, cameras)
//   end of frame: delayed and queued destruction, scene switches; systems' EndOfFrame
// Every list the loop walks tolerates additions and removals during the walk.
//
// The engine's rooms: engine.cpp (the frame, systems, reset), engine_objects.cpp
// (creation, activation, destruction), engine_scenes.cpp (scene loads), with
// the frame walks (frame_hooks), routines (routine_runner) and scheduled calls
// (scheduled_calls) in classes of their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/frame_hooks.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/routine_runner.h"
#include "platform/core/scene.h"
#include "platform/core/scheduled_calls.h"

namespace platform {

/// A service the loop calls at fixed points of the frame (physics, tweens,
/// animation, sound). Created on first use by Engine::GetSystem and dropped by Reset.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void FrameStart() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void AfterUpdate() {}
  virtual void AfterRoutines() {}
  virtual void AfterLateUpdate() {}
  virtual void EndOfFrame() {}
  /// Called before a scene's objects are destroyed.
  virtual void SceneUnloading(Scene& /*scene*/) {}
  /// Lower runs first within a phase.
  virtual int order() const { return 0; }
};

class Engine {
 public:
  static Engine& Get();
  /// Destroys everything (the surviving objects too) and starts over with one
  /// empty scene, fresh time and no systems.
  static void Reset();

  /// Runs one frame of `dt` seconds of unscaled time.
  void Step(float dt);
  void StepFrames(int frames, float dt);
  /// Steps whole frames of `dt` until at least `seconds` of unscaled time have passed.
  void StepFor(double seconds, float dt);

  template <class T>
  T& GetSystem() {
    auto key = std::type_index(typeid(T));
    auto it = systemIndex_.find(key);
    if (it != systemIndex_.end()) return static_cast<T&>(*it->second);
    auto system = std::make_unique<T>();
    T& ref = *system;
    AddSystem(key, std::move(system));
    return ref;
  }
  template <class T>
  [[nodiscard]] T* FindSystem() {
    auto it = systemIndex_.find(std::type_index(typeid(T)));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }

  /// While a build is open, new components wait to wake until it closes, so a
  /// builder can set their fields first (scene builders, Instantiate).
  void BeginBuild();
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }

  /// Calls OnApplicationPause on every live behaviour and the pause listeners.
  void NotifyPause(bool paused);
  /// Calls OnApplicationQuit on every live behaviour and the quit listeners.
  void NotifyQuit();

  /// Every live behaviour, in creation order (for contacts and tools).
  [[nodiscard]] std::vector<Behaviour*> LiveBehaviours() const;
  [[nodiscard]] std::size_t runningRoutineCount() const { return routines_.runningCount(); }
  /// Changes whenever a component is added or removed anywhere, so a cache of
  /// what objects carry (the physics' contact receivers) knows when to look again.
  [[nodiscard]] std::uint64_t componentGeneration() const { return componentGeneration_; }

  // ---- used by the object model; not for game code ----
  GameObject* CreateObject(std::string name, Transform* parent);
  void Attach(GameObject& owner, Component& component, unsigned hooks = kAllHooks,
              const FrameRunners* runners = nullptr);
  void QueueDestroy(Object* target, float delay);
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  void MarkPersistent(GameObject& object);
  void SetActive(GameObject& object, bool active);
  void SetEnabled(Behaviour& behaviour, bool on);
  void Reparent(Transform& child, Transform* parent);
  RoutineHandle StartRoutine(Behaviour& host, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutines(Behaviour& host);
  void Schedule(Behaviour& host, const std::string& name, float delay, float period, bool repeating,
                std::function<void()> fn);
  void CancelScheduled(Behaviour& host, const std::string* name);
  [[nodiscard]] bool IsScheduled(const Behaviour& host, const std::string* name) const;
  void RequestLoad(int buildIndex, LoadSceneMode mode);
  std::shared_ptr<AsyncOperation> RequestLoadAsync(int buildIndex, LoadSceneMode mode);
  void RequestUnload(Scene& scene);
  Scene& activeScene() { return *active_; }
  bool SetActiveScene(Scene& scene);
  const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }
  Scene& persistentScene() { return *persistent_; }

  /// Runs a hook and keeps an error inside it from escaping the frame.
  template <class F>
  static void Guard(const char* hook, const Component& where, F&& fn);

 private:
  Engine();
  ~Engine();
  /// Destroy(target, delay): due at game time `due`, forgotten if the target goes first.
  struct DelayedDestroy {
    Object* target;
    std::weak_ptr<LifeToken> token;
    double due;
    bool isObject;
  };
  /// A scene load or unload waiting for the end of the frame.
  struct PendingLoad {
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool unload = false;
    int unloadHandle = 0;
  };

  void AddSystem(std::type_index key, std::unique_ptr<EngineSystem> system);
  /// Calls `fn` on every system in order; a system may create another while it
  /// runs, so the walk goes over a snapshot (on the stack: this runs many times a frame).
  template <class F>
  void ForSystems(F&& fn);
  static void SystemFailed(const std::exception& ex);
  // objects (engine_objects.cpp)
  void RefreshHierarchy(GameObject& object, bool parentActive);
  void RefreshBehaviour(Behaviour& b);
  void Wake(Behaviour& b);
  void Unlist(Behaviour& b);
  void ReleaseObject(GameObject& object);
  void MoveToScene(GameObject& object, Scene& scene);
  void RunDueDestroys();
  void UnloadNow(Scene& scene);
  // scenes (engine_scenes.cpp)
  void ProcessLoads();
  void PerformLoad(int buildIndex, LoadSceneMode mode);
  Scene& CreationScene();
  Scene& NewScene(const std::string& name, int buildIndex);
  // the frame (engine.cpp)
  void RunStarts();
  void RunFixedSteps();
  void EndOfFrame();
  void Compact();

  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  Scene* buildTarget_ = nullptr;
  int nextSceneHandle_ = 1;

  std::vector<Behaviour*> behaviours_;  // creation order; null once destroyed
  bool behavioursDirty_ = false;
  FrameHookLists hooks_;
  // Behaviours that became live and have not started, in the order they did.
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<Component*> pendingWake_;
  int buildDepth_ = 0;

  RoutineRunner routines_;
  ScheduledCalls calls_;
  std::vector<DelayedDestroy> destroyQueue_;
  std::vector<PendingLoad> loads_;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
  std::vector<std::unique_ptr<Object>> graveyard_;
  std::vector<std::unique_ptr<Scene>> retiredScenes_;

  std::unordered_map<std::type_index, EngineSystem*> systemIndex_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  double fixedAccumulator_ = 0.0;
  std::uint64_t componentGeneration_ = 0;
};

std::string DescribeComponent(const Component& c);

template <class F>
void Engine::ForSystems(F&& fn) {
  constexpr std::size_t kInline = 16;
  EngineSystem* inline_[kInline];
  std::vector<EngineSystem*> heap;
  EngineSystem** snapshot = inline_;
  std::size_t count = systems_.size();
  if (count > kInline) {
    heap.resize(count);
    snapshot = heap.data();
  }
  for (std::size_t i = 0; i < count; ++i) snapshot[i] = systems_[i].get();
  for (std::size_t i = 0; i < count; ++i) {
    try {
      fn(*snapshot[i]);
    } catch (const std::exception& ex) {
      SystemFailed(ex);
    }
  }
}

template <class F>
void Engine::Guard(const char* hook, const Component& where, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string(hook) + " of " + DescribeComponent(where) + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(hook) + " of " + DescribeComponent(where) + " failed");
  }
}

}  // namespace platform
