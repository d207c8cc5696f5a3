/*
 * Stores a scene's objects, keeps the catalogue of scenes that can be built, and turns load
 * requests into calls on the engine. Names and build indices both resolve to a position in the
 * catalogue, and a failed lookup is logged and goes no further. Objects remember their slot in the
 * scene's list, so one can be taken out without a search; the holes this leaves are closed in
 * batches.
 */
#include "platform/core/scene.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace platform {
namespace {
std::vector<SceneCatalog::Entry>& Catalog() {
  static std::vector<SceneCatalog::Entry> entries;
  return entries;
}

int ResolveIndex(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(Catalog().size())) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded: the scene catalogue has " + std::to_string(Catalog().size()) +
               " scenes");
    return -1;
  }
  return buildIndex;
}

int ResolveName(std::string_view name) {
  int index = SceneCatalog::IndexOf(name);
  if (index < 0) {
    Log::Error("Scene \"" + std::string(name) +
               "\" couldn't be loaded: it is not in the scene catalogue");
  }
  return index;
}
}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& go : objects_) {
    // Skips holes left by Take and destroyed objects still held here. The returned pointers don't
    // own their objects.
    if (go && go->alive() && !go->transform().parent()) roots.push_back(go.get());
  }
  return roots;
}

void Scene::Add(std::unique_ptr<GameObject> object) {
  object->scene_ = this;
  // The slot must equal the object's index in objects_; Take relies on it.
  object->sceneSlot_ = objects_.size();
  objects_.push_back(std::move(object));
}

// Hands ownership to the caller, or returns null if the object isn't in this list. The pointer
// check rejects a slot left over from an earlier take or another scene. With 10 objects, the first
// five takes leave holes and the sixth compacts the list to 4.
std::unique_ptr<GameObject> Scene::Take(const GameObject& object) {
  std::size_t slot = object.sceneSlot_;
  if (slot >= objects_.size() || objects_[slot].get() != &object) return nullptr;
  std::unique_ptr<GameObject> taken = std::move(objects_[slot]);
  // Closed once they are half the list, so each taken object pays for a
  // couple of moves at most, however big the scene.
  if (++holes_ * 2 > objects_.size()) Compact();
  return taken;
}

void Scene::Compact() {
  if (holes_ == 0) return;
  std::erase(objects_, nullptr);
  // Erasing keeps the order but shifts indices, so each slot is written anew.
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneSlot_ = i;
  holes_ = 0;
}

void SceneCatalog::Register(const std::string& name, Builder build) {
  for (Entry& e : Catalog()) {
    if (e.name == name) {
      // Replacing in place keeps the build index of this entry and of those after it unchanged.
      e.build = std::move(build);
      return;
    }
  }
  Catalog().push_back({name, std::move(build)});
}

void SceneCatalog::Clear() { Catalog().clear(); }

int SceneCatalog::IndexOf(std::string_view name) {
  for (std::size_t i = 0; i < Catalog().size(); ++i) {
    if (Catalog()[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const std::vector<SceneCatalog::Entry>& SceneCatalog::Entries() { return Catalog(); }

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  int index = ResolveName(name);
  if (index >= 0) Engine::Get().RequestLoad(index, mode);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  int index = ResolveIndex(buildIndex);
  if (index >= 0) Engine::Get().RequestLoad(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
  int index = ResolveName(name);
  if (index < 0) return nullptr;
  return Engine::Get().RequestLoadAsync(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  int index = ResolveIndex(buildIndex);
  if (index < 0) return nullptr;
  return Engine::Get().RequestLoadAsync(index, mode);
}

void SceneManager::ReloadActiveScene() {
  Scene& active = GetActiveScene();
  // A negative build index marks a scene with no catalogue entry to build from.
  if (active.buildIndex() < 0) {
    Log::Error("The active scene \"" + active.name() + "\" is not in the scene catalogue");
    return;
  }
  Engine::Get().RequestLoad(active.buildIndex(), LoadSceneMode::Single);
}

void SceneManager::UnloadScene(std::string_view name) {
  // A name that isn't loaded is ignored without a log line.
  if (Scene* scene = GetSceneByName(name)) Engine::Get().RequestUnload(*scene);
}

Scene& SceneManager::GetActiveScene() { return Engine::Get().activeScene(); }

bool SceneManager::SetActiveScene(Scene& scene) { return Engine::Get().SetActiveScene(scene); }

int SceneManager::sceneCount() { return static_cast<int>(Engine::Get().loadedScenes().size()); }

Scene* SceneManager::GetSceneAt(int index) {
  const auto& scenes = Engine::Get().loadedScenes();
  // The index counts loaded scenes and is not a build index.
  if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
  return scenes[static_cast<std::size_t>(index)].get();
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (const auto& s : Engine::Get().loadedScenes()) {
    // If two loaded scenes share a name, the first in the engine's list wins.
    if (s->name() == name) return s.get();
  }
  return nullptr;
}

Scene& SceneManager::PersistentScene() { return Engine::Get().persistentScene(); }

}  // namespace platform
