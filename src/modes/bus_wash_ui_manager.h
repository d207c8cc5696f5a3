#pragma once
// The bus wash's dialogs: a yes/no question whose answer goes back to the
// station that asked, and a plain message with an OK button. One for the
// scene; a second one removes itself.
#include <functional>
#include <string>

#include "platform/core/platform.h"
#include "platform/present/ui/ui_button.h"
#include "platform/present/ui/ui_text.h"

namespace game {

/// The single dialog manager of the wash stations.
class WashUiManager : public platform::Behaviour {
 public:
  static inline platform::Ref<WashUiManager> Instance;

  platform::Ref<platform::GameObject> confirmationDialog;
  platform::Ref<platform::Text> confirmationMessageText;
  platform::Ref<platform::Button> yesButton;
  platform::Ref<platform::Button> noButton;
  platform::Ref<platform::GameObject> messageDialog;
  platform::Ref<platform::Text> messageText;
  platform::Ref<platform::Button> messageOkButton;
  /// Gets the answer of the open question; empty when nobody asked.
  std::function<void(bool)> confirmationCallback;

  void Awake() override;
  void OnDestroy() override;

  /// Shows the question; `callback` gets the answer.
  void ShowConfirmation(const std::string& message, std::function<void(bool)> callback);
  /// Closes the question and hands the answer to whoever asked.
  void OnConfirmationResponse(bool response);
  /// Shows the message in place of the driving HUD.
  void ShowMessage(const std::string& message);
  /// Closes the message and brings the driving HUD back.
  void HideMessage();
};

}  // namespace game
