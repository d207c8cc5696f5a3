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
  /// Frames a second the windowed runner keeps to: -1 the platform's own (60 on the desktop),
  /// 0 no cap (vertical sync alone paces the frames).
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
