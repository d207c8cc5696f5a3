/*
 * Shows the wash dialogs and carries the answer back to the asker. Awake claims the shared
 * Instance and wires the three buttons; ShowConfirmation then stores a callback that the yes or no
 * button uses up through OnConfirmationResponse. The message dialog has no callback: it hides the
 * driving panel while open, and HideMessage brings it back.
 */
#include "modes/bus_wash_ui_manager.h"

#include <utility>

#include "career/game_controller.h"

namespace game {

namespace {

void ShowGamePlayPanel(bool show) {
  GameController* game = GameController::instance.get();
  if (game && game->gamePlayPanel) game->gamePlayPanel->SetActive(show);
}

}  // namespace

void WashUiManager::Awake() {
  // A duplicate leaves before it touches Instance or adds listeners, so the buttons answer to the
  // first manager only.
  if (Instance && Instance.get() != this) {
    platform::Destroy(&gameObject());
    return;
  }
  Instance = this;
  if (confirmationDialog) confirmationDialog->SetActive(false);
  if (messageDialog) messageDialog->SetActive(false);
  platform::Ref<WashUiManager> self(this);
  if (yesButton) {
    yesButton->onClick.AddListener([self] {
      if (WashUiManager* ui = self.get()) ui->OnConfirmationResponse(true);
    });
  }
  if (noButton) {
    noButton->onClick.AddListener([self] {
      if (WashUiManager* ui = self.get()) ui->OnConfirmationResponse(false);
    });
  }
  if (messageOkButton) {
    messageOkButton->onClick.AddListener([self] {
      if (WashUiManager* ui = self.get()) ui->HideMessage();
    });
  }
}

void WashUiManager::OnDestroy() {
  // A duplicate being destroyed must not clear the reference to the manager still in use.
  if (Instance.get() == this) Instance = nullptr;
}

void WashUiManager::ShowConfirmation(const std::string& message,
                                     std::function<void(bool)> callback) {
  if (confirmationMessageText) confirmationMessageText->text = message;
  // One question is held at a time: asking again replaces the earlier callback, which then gets no
  // answer.
  confirmationCallback = std::move(callback);
  if (confirmationDialog) confirmationDialog->SetActive(true);
}

void WashUiManager::OnConfirmationResponse(bool response) {
  if (confirmationDialog) confirmationDialog->SetActive(false);
  // Taken out first: the answer may open the next question.
  std::function<void(bool)> callback = std::move(confirmationCallback);
  confirmationCallback = nullptr;
  // The callback runs after the dialog is closed and the field emptied, so a new question asked
  // from inside it stays open and keeps its own callback.
  if (callback) callback(response);
}

void WashUiManager::ShowMessage(const std::string& message) {
  if (messageText) messageText->text = message;
  if (messageDialog) messageDialog->SetActive(true);
  ShowGamePlayPanel(false);
}

void WashUiManager::HideMessage() {
  if (messageDialog) messageDialog->SetActive(false);
  ShowGamePlayPanel(true);
}

}  // namespace game
