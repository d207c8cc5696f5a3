#pragma once
// The text a player puts on a bus's number plates. It is the player's own
// words: kept as plain text, cut to what a plate holds and cleaned of
// anything a plate can't print, wherever it comes from (the garage's field or
// a saved value of an older build or a damaged store).
#include <cstddef>
#include <string>
#include <string_view>

namespace game {

/// The most characters a plate holds; the studio's default text just fits.
inline constexpr std::size_t kPlateTextLength = 20;

/// `text` with only printable characters (space to '~') kept, cut to kPlateTextLength.
std::string CleanPlateText(std::string_view text);

}  // namespace game
