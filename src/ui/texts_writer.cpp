#include "ui/texts_writer.h"

#include "platform/present/ui/ui_input_field.h"

namespace game {

namespace {

void RemoveCursor(std::string& text) {
  while (!text.empty() && text.back() == '|') text.pop_back();
}

}  // namespace

void TextsWriter::Awake() { audioSource = gameObject().AddComponent<platform::AudioSource>(); }

void TextsWriter::OnEnable() {
  if (!uiText || paragraph.empty()) return;
  typingRoutine = StartRoutine(StartTyping());
}

void TextsWriter::OnDisable() {
  if (typingRoutine) StopRoutine(typingRoutine);
  typingRoutine = {};
  if (platform::Text* text = uiText.get()) text->text.clear();
}

platform::Routine TextsWriter::StartTyping() {
  co_await platform::Wait{startDelay};
  typingRoutine = StartRoutine(TypeText(paragraph));
}

platform::Routine TextsWriter::TypeText(std::string text) {
  uiText->text.clear();
  // Whole characters, so a letter written in several bytes never shows half-typed.
  for (std::string_view ch : platform::Utf8Characters(text)) {
    uiText->text += ch;
    if (typingSound && audioSource) audioSource->PlayOneShot(typingSound, 0.1f);
    co_await platform::Wait{typingSpeed};
  }
  co_await BlinkCursor(2.0f);
}

platform::Routine TextsWriter::BlinkCursor(float duration) {
  const double end = platform::Time::time + duration;
  bool shown = false;
  // The slack keeps a resume that lands a hair before the end from blinking once more.
  while (platform::Time::time + platform::kTimeEpsilon < end) {
    shown = !shown;
    if (shown) {
      uiText->text += "|";
    } else {
      RemoveCursor(uiText->text);
    }
    co_await platform::Wait{0.5f};
  }
  RemoveCursor(uiText->text);
}

}  // namespace game
