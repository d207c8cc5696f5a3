#pragma once
// The menu's loading screen line: the messages are shown one after another
// while the next scene loads behind the animated panel.
#include <string>
#include <vector>

#include "platform/core/platform.h"
#include "platform/present/ui/ui_text.h"

namespace game {

/// Shows `displayLoadingPanelMessage` in `loadingPanelText`, the first at once and then one
/// every `interval` seconds of game time; the last one stays up.
class LoadingMessages : public platform::Behaviour {
 public:
  static constexpr const char* kTimerName = "LoadingPanelMessagefunc";

  platform::Ref<platform::Text> loadingPanelText;
  std::vector<std::string> displayLoadingPanelMessage;
  /// Index of the next message to show.
  int loadingPanelMessageCounter = 0;
  float interval = 1.0f;

  /// Starts the messages over from the first one.
  void StartMessages();
  /// One step of the message timer: shows the next message, or ends the timer after the last.
  void LoadingPanelMessagefunc();
  void StopMessages();
  bool running() const { return IsInvoking(kTimerName); }
};

}  // namespace game
