/*
 * Computes a label's line height; the defaults give 13 / 10 * 1 * 1 = 1.3 units.
 */
#include "platform/present/text_mesh.h"

namespace platform {

float TextMesh::lineHeight() const {
  constexpr int kDefaultFontSize = 13;
  int size = fontSize > 0 ? fontSize : kDefaultFontSize;
  return static_cast<float>(size) / 10.0f * characterSize * lineSpacing;
}

}  // namespace platform
