// The engine's scenes: loads and unloads requested during a frame, carried
// out at its end, and the asynchronous loads that wait for activation.
#include "platform/core/engine.h"

namespace platform {

// The reference stays valid when scenes_ grows, since the vector holds pointers and the scene
// itself doesn't move. Handles only count up, so one is not reused for a later scene.
Scene& Engine::NewScene(const std::string& name, int buildIndex) {
  auto scene = std::make_unique<Scene>();
  scene->name_ = name;
  scene->buildIndex_ = buildIndex;
  scene->handle_ = nextSceneHandle_++;
  Scene& ref = *scene;
  scenes_.push_back(std::move(scene));
  return ref;
}

// Systems are told while the objects still exist. The roots are then destroyed from a separate
// list, skipping those that another root's hook has already destroyed. The scene's record is left
// for the caller to retire.
void Engine::UnloadNow(Scene& scene) {
  ForSystems([&](EngineSystem& s) { s.SceneUnloading(scene); });
  std::vector<GameObject*> roots = scene.GetRootGameObjects();
  for (GameObject* root : roots) {
    if (root->alive()) DestroyNow(*root);
  }
  scene.loaded_ = false;
}

// While a scene is being built, new root objects go into it even though another scene is still the
// active one.
Scene& Engine::CreationScene() { return buildTarget_ ? *buildTarget_ : *active_; }

void Engine::RequestLoad(int buildIndex, LoadSceneMode mode) {
  loads_.push_back({buildIndex, mode, false, 0});
}

// The operation is shared: the caller watches and releases it, and ProcessLoads advances it once
// per pass. buildIndex must be a valid position in the scene catalogue.
std::shared_ptr<AsyncOperation> Engine::RequestLoadAsync(int buildIndex, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = SceneCatalog::Entries()[static_cast<std::size_t>(buildIndex)].name;
  op->buildIndex_ = buildIndex;
  op->mode_ = mode;
  asyncLoads_.push_back(op);
  return op;
}

// Stores the handle instead of a pointer, so a request whose scene has gone by the time it is
// handled finds nothing and is dropped.
void Engine::RequestUnload(Scene& scene) {
  loads_.push_back({-1, LoadSceneMode::Single, true, scene.handle_});
}

// Fails for an unloaded scene and for the persistent one. Choosing the scene that is already
// active succeeds without raising the event.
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
  // Stays set through EndBuild, so root objects created by the Awake hooks also land in the new
  // scene.
  buildTarget_ = &scene;
  BeginBuild();
  if (entry.build) {
    try {
      entry.build(scene);
    } catch (const std::exception& e) {
      // A failed build is logged and the load goes on with whatever was created, so EndBuild is
      // still reached and the build depth stays balanced.
      Log::Error("Scene \"" + entry.name + "\" failed to build: " + e.what());
    }
  }
  EndBuild();
  buildTarget_ = savedTarget;
  // Raised after every Awake of the build. In Single mode active_ still points at the old scene
  // here, which is valid because its record was retired and not freed.
  SceneManager::sceneLoaded.Invoke(scene.id(), mode);
  if (mode == LoadSceneMode::Single) {
    active_ = &scene;
    SceneManager::activeSceneChanged.Invoke(previous, scene.id());
  }
}

void Engine::ProcessLoads() {
  // Requests made while these run wait for the next frame.
  std::vector<PendingLoad> loads;
  loads.swap(loads_);
  for (const PendingLoad& load : loads) {
    if (load.unload) {
      auto it = std::find_if(scenes_.begin(), scenes_.end(),
                             [&](const auto& s) { return s->handle_ == load.unloadHandle; });
      if (it == scenes_.end()) continue;
      Scene& scene = **it;
      // active_ must always have a scene to point to, so the last one is kept.
      if (scenes_.size() == 1) {
        Log::Warning("The last loaded scene can't be unloaded: \"" + scene.name_ + "\"");
        continue;
      }
      UnloadNow(scene);
      SceneManager::sceneUnloaded.Invoke(scene.id());
      bool wasActive = &scene == active_;
      // Retired before SetActiveScene runs, which still reads the old active scene's id.
      retiredScenes_.push_back(std::move(*it));
      scenes_.erase(it);
      if (wasActive) SetActiveScene(*scenes_.front());
      continue;
    }
    PerformLoad(load.buildIndex, load.mode);
  }
  // A copy, because a builder or hook may request another asynchronous load and grow asyncLoads_;
  // that one is first looked at on the next pass.
  std::vector<std::shared_ptr<AsyncOperation>> async = asyncLoads_;
  for (auto& op : async) {
    if (op->done_) continue;
    op->framesLoading_++;
    op->progress_ = 0.9f;
    // Until activation is allowed the operation waits here at 0.9 progress, and each pass adds one
    // to framesLoading_.
    if (!op->allowSceneActivation) continue;
    PerformLoad(op->buildIndex_, op->mode_);
    op->progress_ = 1.0f;
    op->done_ = true;
    op->completed.Invoke();
  }
  std::erase_if(asyncLoads_, [](const auto& op) { return op->done_; });
}

}  // namespace platform
