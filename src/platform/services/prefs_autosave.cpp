#include "platform/services/prefs_autosave.h"

#include "platform/core/application.h"
#include "platform/core/time.h"
#include "platform/services/prefs_store.h"

namespace platform {

PrefsAutosave::PrefsAutosave() {
  pauseListener_ = Application::pauseChanged.AddListener([](bool paused) {
    if (paused) PrefsStore::Save();
  });
  quitListener_ = Application::quitting.AddListener([] { PrefsStore::Save(); });
}

PrefsAutosave::~PrefsAutosave() {
  Application::pauseChanged.RemoveListener(pauseListener_);
  Application::quitting.RemoveListener(quitListener_);
}

// The store counts the real time since its last commit attempt from the frames' lengths.
void PrefsAutosave::EndOfFrame() { PrefsStore::Tick(Time::unscaledDeltaTime); }

}  // namespace platform
