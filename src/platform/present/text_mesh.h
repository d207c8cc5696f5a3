#pragma once
// A text label standing in the world (the number plates).
#include <string>

#include "platform/core/component.h"
#include "platform/present/color.h"
#include "platform/present/text_anchor.h"

namespace platform {

/// Text drawn in 3D at its object's pose, one world unit tall per 10 font
/// points times `characterSize`.
class TextMesh : public Component {
 public:
  using Anchor = TextAnchor;
  enum class Alignment { Left, Center, Right };

  std::string text;
  Color color = Color::white();
  float characterSize = 1.0f;
  int fontSize = 0;  // 0: the default size (13 points)
  Anchor anchor = Anchor::MiddleCenter;
  Alignment alignment = Alignment::Center;
  float lineSpacing = 1.0f;

  /// The height of one line in world units.
  float lineHeight() const;
};

}  // namespace platform
