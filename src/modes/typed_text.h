#pragma once
// Typing a text out one character at a time, as the instruction panels do.
#include <cstddef>
#include <string_view>

namespace game {

/// The byte length of the UTF-8 character that starts at `text[at]`, so a typewriter
/// never shows half a character; 1 for a stray byte and 0 at the end.
std::size_t NextCharLength(std::string_view text, std::size_t at);

}  // namespace game
