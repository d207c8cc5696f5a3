#include "menu/plate_text.h"

namespace game {

std::string CleanPlateText(std::string_view text) {
  std::string clean;
  for (char ch : text) {
    if (clean.size() == kPlateTextLength) break;
    // Bytes of other scripts, control codes and DEL are left out: the plate prints plain letters.
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte <= 0x7e) clean += ch;
  }
  return clean;
}

}  // namespace game
