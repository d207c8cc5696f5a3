/*
 * Reads a character's length from its lead byte alone, without checking the bytes that follow.
 */
#include "modes/typed_text.h"

#include <algorithm>

namespace game {

std::size_t NextCharLength(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 1;
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  // A cut-off 3-byte character with 2 bytes left gives 2.
  return std::min(length, text.size() - at);
}

}  // namespace game
