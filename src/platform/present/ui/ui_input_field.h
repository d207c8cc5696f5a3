#pragma once
// A one-line text entry (the number-plate text). A press focuses it; typed
// text arrives through the UI event system while it has the focus.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/present/ui/ui_selectable.h"

namespace platform {

class Text;

class InputField : public Selectable {
 public:
  /// Most characters (not bytes) the text may hold; 0 means no limit.
  int characterLimit = 0;
  bool readOnly = false;
  /// The text that shows what was typed, kept in step with text() (optional).
  Ref<Text> textComponent;
  /// Shown only while the text is empty (optional).
  Ref<Graphic> placeholder;
  Event<std::string> onValueChanged;
  /// The text when editing ends: on submit, on losing the focus, or on being disabled.
  Event<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  /// Cuts the text to the limit; notifies the listeners when it changes.
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  /// Ends editing: drops the focus and runs onEndEdit.
  void DeactivateInputField();

  /// Appends typed text (UTF-8) while focused; control characters are dropped
  /// and the limit cuts what does not fit.
  void TypeText(std::string_view utf8);
  /// Deletes the last character while focused.
  void Backspace();
  /// The return key: ends editing.
  void Submit() { DeactivateInputField(); }

  void OnPointerClick() override { ActivateInputField(); }
  void OnDeselect() override { DeactivateInputField(); }
  void OnDisable() override;

 private:
  void Set(std::string value, bool notify);
  void UpdateLabel();
  std::string text_;
  bool focused_ = false;
};

/// Splits valid UTF-8 into its characters; an invalid byte counts as one character.
std::vector<std::string_view> Utf8Characters(std::string_view text);

}  // namespace platform
