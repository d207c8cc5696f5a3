#pragma once
// Keeps the saved state on disk without game code asking: every few seconds of
// real time, and at once when the app is paused or quits.
#include "platform/core/engine.h"

namespace platform {

/// The engine system behind the store's autosave; created by the runner after each Engine::Reset.
class PrefsAutosave : public EngineSystem {
 public:
  PrefsAutosave();
  ~PrefsAutosave() override;
  PrefsAutosave(const PrefsAutosave&) = delete;
  PrefsAutosave& operator=(const PrefsAutosave&) = delete;

  void EndOfFrame() override;

 private:
  int pauseListener_ = 0;
  int quitListener_ = 0;
};

}  // namespace platform
