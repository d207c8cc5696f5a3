#pragma once
// The app around the game: pause and quit notifications, frame rate, where
// saves live.
#include <string>

#include "platform/core/event.h"

namespace platform {

class Application {
 public:
  /// Asks the runner to stop after this frame.
  static void Quit() { quitRequested = true; }
  static inline bool quitRequested = false;
  static inline bool isPaused = false;
  static inline bool isHeadless = true;
  static inline int targetFrameRate = -1;
  /// The folder of the saved state and the analytics file.
  static inline std::string persistentDataPath;
  static inline Event<bool> pauseChanged;
  static inline Event<> quitting;

  static void Reset() {
    quitRequested = false;
    isPaused = false;
    targetFrameRate = -1;
    pauseChanged.RemoveAllListeners();
    quitting.RemoveAllListeners();
  }
};

}  // namespace platform
