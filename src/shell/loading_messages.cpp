/*
 * Steps through a list of messages on a repeating timer, which cancels itself once the index has
 * run past the list.
 */
#include "shell/loading_messages.h"

namespace game {

void LoadingMessages::StartMessages() {
  // Ends a run still in progress, so a restart never leaves two timers stepping the same counter.
  StopMessages();
  loadingPanelMessageCounter = 0;
  LoadingPanelMessagefunc();
  if (!displayLoadingPanelMessage.empty()) {
    // The first message is already up, so the timer waits a full interval. Three messages at 1 s
    // show at 0, 1 and 2 s, and the tick at 3 s stops the timer.
    InvokeRepeating(kTimerName, interval, interval, [this] { LoadingPanelMessagefunc(); });
  }
}

void LoadingMessages::LoadingPanelMessagefunc() {
  if (loadingPanelMessageCounter < 0 ||
      loadingPanelMessageCounter >= static_cast<int>(displayLoadingPanelMessage.size())) {
    StopMessages();
    return;
  }
  if (loadingPanelText) {
    loadingPanelText->text =
        displayLoadingPanelMessage[static_cast<std::size_t>(loadingPanelMessageCounter)];
  }
  ++loadingPanelMessageCounter;
}

void LoadingMessages::StopMessages() { CancelInvoke(kTimerName); }

}  // namespace game
