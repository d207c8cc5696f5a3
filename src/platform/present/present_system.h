#pragma once
// Moves the presentation model on once a frame, after every LateUpdate:
// animators, sounds, particles, the minimap camera, rain drops and feedbacks.
// Headless this is all the "rendering" there is; windowed, the renderer and
// the mixer read the state it leaves.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace platform {

/// A presentation component the system moves on each frame while it is live.
class PresentTickable {
 public:
  virtual ~PresentTickable() = default;
  /// Runs before the frame's game code (camera shakes undo their offset here).
  virtual void PresentFrameStart() {}
  /// Runs after every LateUpdate of the frame.
  virtual void PresentTick() = 0;
  /// Lower ticks first: animators, then sounds, particles, cameras, feedbacks.
  virtual int presentOrder() const { return 0; }
};

/// Ticks the registered presentation components once a frame.
class PresentSystem : public EngineSystem {
 public:
  static PresentSystem& Get() { return Engine::Get().GetSystem<PresentSystem>(); }

  /// Ticks `tick` while `host` is alive, active and enabled. Adding twice is harmless.
  void Register(Behaviour& host, PresentTickable& tick);

  void FrameStart() override;
  void AfterLateUpdate() override;
  /// After the other systems (tweens, camera blends), so shakes land on the final pose.
  int order() const override { return 100; }

  std::size_t registeredCount() const { return entries_.size() + pending_.size(); }

 private:
  struct Entry {
    std::shared_ptr<LifeToken> token;
    Behaviour* host;
    PresentTickable* tick;
    int order;
  };
  void Merge();

  std::vector<Entry> entries_;
  std::vector<Entry> pending_;
};

}  // namespace platform
