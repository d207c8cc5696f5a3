/*
 * Edits a field's text by whole UTF-8 characters. Typing, deleting and direct setting all pass
 * through Set, which applies the limit, refreshes the label and placeholder, and then notifies
 * listeners if asked. Focus is held twice, as a flag here and as a reference in the UI event
 * system, and activation and deactivation keep the two in step.
 */
#include "platform/present/ui/ui_input_field.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/present/ui/ui_event_system.h"
#include "platform/present/ui/ui_graphic.h"
#include "platform/present/ui/ui_text.h"

namespace platform {

std::vector<std::string_view> Utf8Characters(std::string_view text) {
  std::vector<std::string_view> chars;
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte matches no pattern and counts as one.
    std::size_t n = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 1;
    // A sequence cut short by the end of the text, or broken by a byte that doesn't continue it,
    // is taken one byte at a time, so the loop still advances.
    if (i + n > text.size()) n = 1;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        n = 1;
        break;
      }
    }
    chars.push_back(text.substr(i, n));
    i += n;
  }
  return chars;
}

namespace {

std::string Limit(std::string value, int limit) {
  if (limit <= 0) return value;
  auto chars = Utf8Characters(value);
  if (static_cast<int>(chars.size()) <= limit) return value;
  std::string cut;
  for (int i = 0; i < limit; ++i) cut += chars[static_cast<std::size_t>(i)];
  return cut;
}

}  // namespace

void InputField::Set(std::string value, bool notify) {
  value = Limit(std::move(value), characterLimit);
  // Compared after the cut, so typing into a full field changes nothing and notifies nobody.
  if (value == text_) return;
  text_ = std::move(value);
  UpdateLabel();
  if (notify) Engine::Guard("onValueChanged", *this, [&] { onValueChanged.Invoke(text_); });
}

void InputField::SetText(std::string value) { Set(std::move(value), true); }
void InputField::SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }

void InputField::UpdateLabel() {
  if (Text* label = textComponent.get()) label->text = text_;
  if (Graphic* hint = placeholder.get()) hint->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || focused_) return;
  focused_ = true;
  UiEventSystem::Get().SetFocus(this);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before onEndEdit runs, so a listener that deactivates the field again returns at the
  // check above and the event isn't repeated.
  focused_ = false;
  UiEventSystem::Get().ClearFocus(this);
  Engine::Guard("onEndEdit", *this, [&] { onEndEdit.Invoke(text_); });
}

void InputField::TypeText(std::string_view utf8) {
  if (!focused_ || readOnly) return;
  std::string next = text_;
  for (std::string_view ch : Utf8Characters(utf8)) {
    auto c = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1 && (c < 0x20 || c == 0x7F)) continue;
    next += ch;
  }
  SetText(std::move(next));
}

void InputField::Backspace() {
  if (!focused_ || readOnly || text_.empty()) return;
  auto chars = Utf8Characters(text_);
  // Removes the last character's bytes together: "aé" holds three bytes and keeps one.
  SetText(text_.substr(0, text_.size() - chars.back().size()));
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

}  // namespace platform
