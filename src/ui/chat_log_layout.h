#pragma once
// The chat log's rows: newest at the top, one row each.
#include "platform/core/platform.h"

namespace game {

/// Stacks its children (the chat log's entries), newest at the top, one row each;
/// the window's mask cuts off the oldest once they run past its bottom.
class ChatLogLayout : public platform::Behaviour {
 public:
  static constexpr float kRowHeight = 28.0f;

  void LateUpdate() override;
};

}  // namespace game
