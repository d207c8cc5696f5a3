#pragma once
// Scenes: the catalogue in build order, loading by name or position,
// replacing or added on top, in the background, and the notifications.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"

namespace platform {

class GameObject;
class Scene;

/// Value that names a scene in notifications; it stays valid after the scene is gone.
struct SceneId {
  std::string name;
  int buildIndex = -1;
  int handle = 0;
  bool operator==(const SceneId&) const = default;
};

class Scene {
 public:
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  SceneId id() const { return {name_, buildIndex_, handle_}; }
  std::vector<GameObject*> GetRootGameObjects() const;
  std::size_t objectCount() const { return objects_.size() - holes_; }

 private:
  friend class Engine;
  std::string name_;
  int buildIndex_ = -1;
  int handle_ = 0;
  bool loaded_ = true;
  // Creation order. A destroyed or moved object leaves a hole (null), closed
  // once holes are half the list, so taking one out costs the same in any scene.
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::size_t holes_ = 0;
  /// Hands `object` over, leaving a hole (empty when it is not in this scene).
  std::unique_ptr<GameObject> Take(const GameObject& object);
  void Add(std::unique_ptr<GameObject> object);
  /// Closes the holes.
  void Compact();
};

/// The scenes of the game in build order; a scene's build index is its position.
class SceneCatalog {
 public:
  using Builder = std::function<void(Scene&)>;
  struct Entry {
    std::string name;
    Builder build;
  };
  /// Adds a scene at the end, or replaces the builder of a scene of that name.
  static void Register(const std::string& name, Builder build);
  static void Clear();
  /// -1 when the catalogue has no scene of that name.
  [[nodiscard]] static int IndexOf(std::string_view name);
  static const std::vector<Entry>& Entries();
};

enum class LoadSceneMode { Single, Additive };

/// A background load. The switch waits until `allowSceneActivation` is true;
/// until then `progress` stops at 0.9.
class AsyncOperation {
 public:
  bool allowSceneActivation = true;
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  const std::string& sceneName() const { return sceneName_; }
  Event<> completed;

 private:
  friend class Engine;
  std::string sceneName_;
  int buildIndex_ = -1;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  float progress_ = 0.0f;
  int framesLoading_ = 0;
  bool done_ = false;
};

class SceneManager {
 public:
  /// Loads at the end of the frame. Unknown names log an error and change nothing.
  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  /// Empty when the scene is unknown.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  /// Reloads the active scene at the end of the frame.
  static void ReloadActiveScene();
  static void UnloadScene(std::string_view name);
  static Scene& GetActiveScene();
  static bool SetActiveScene(Scene& scene);
  static int sceneCount();
  [[nodiscard]] static Scene* GetSceneAt(int index);
  [[nodiscard]] static Scene* GetSceneByName(std::string_view name);
  /// The scene objects move to when they must survive scene changes.
  static Scene& PersistentScene();

  /// (previous active scene, new active scene), on every switch.
  static inline Event<SceneId, SceneId> activeSceneChanged;
  static inline Event<SceneId, LoadSceneMode> sceneLoaded;
  static inline Event<SceneId> sceneUnloaded;
};

}  // namespace platform
