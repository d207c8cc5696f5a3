#include "drivingschool/ds_type_writer_effect.h"

#include "drivingschool/ds_instruction_handler.h"
#include "platform/present/ui/ui_text.h"

namespace game {
namespace {

/// Byte offsets of the character boundaries of a UTF-8 text, 0 and its end included: the
/// typing never shows half a character.
std::vector<std::size_t> CharacterEnds(const std::string& text) {
  std::vector<std::size_t> ends{0};
  for (std::size_t i = 1; i <= text.size(); ++i) {
    if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u) {
      ends.push_back(i);
    }
  }
  return ends;
}

}  // namespace

void DS_TypeWriterEffect::OnEnable() {
  fullText.clear();
  if (DS_InstructionHandler* handler = DS_InstructionHandler::Instance.get()) {
    if (const InstructionsData* data = handler->Current()) fullText = data->instruction_Context;
  }
  // Shown again: the typing starts over.
  CancelInvoke(kContextCall);
  StopAllRoutines();
  Invoke(kContextCall, kStartDelay, [this] { Context(); });
}

void DS_TypeWriterEffect::OnDisable() {
  // Closed before the typing began: nothing is left to type into.
  CancelInvoke(kContextCall);
}

void DS_TypeWriterEffect::Context() {
  if (isActiveAndEnabled()) StartRoutine(ShowText());
}

platform::Routine DS_TypeWriterEffect::ShowText() {
  for (std::size_t end : CharacterEnds(fullText)) {
    currentText = fullText.substr(0, end);
    if (auto* text = GetComponent<platform::Text>()) text->text = currentText;
    if (typerAudioSource && typerAudioClip) typerAudioSource->PlayOneShot(typerAudioClip);
    co_await platform::Wait{delay};
  }
}

}  // namespace game
