#pragma once
// A UI text: the string the game writes and how it is set.
#include <string>

#include "platform/present/text_anchor.h"
#include "platform/present/ui/ui_graphic.h"

namespace platform {

class Text : public Graphic {
 public:
  using Alignment = TextAnchor;
  enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

  std::string text;
  /// Font name the renderer looks up; empty is the game's default face.
  std::string font;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  Alignment alignment = Alignment::UpperLeft;
  float lineSpacing = 1.0f;
  /// Shrinks or grows the size between the two limits so the text fits its rectangle.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  bool bold() const {
    return fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  }
};

}  // namespace platform
