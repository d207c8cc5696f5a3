#pragma once
// Where a block of text sits against its anchor point: shared by the UI's
// texts and the world's text labels, so both renderers place text alike.
#include "platform/core/math.h"

namespace platform {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

/// The anchor as fractions of the text block: x 0 left … 1 right, y 0 top … 1 bottom.
[[nodiscard]] constexpr Vec2 AnchorFraction(TextAnchor anchor) {
  int index = static_cast<int>(anchor);
  return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

}  // namespace platform
