#pragma once
// Whole and decimal numbers as a person types them on a command line or in a
// scenario: the whole word must be the number.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

namespace game::app {

/// A whole number in decimal ("42", "-3"); nothing for "", "4x", "1e3" or out of range.
template <class Int>
std::optional<Int> ParseInteger(std::string_view text) {
  Int value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

/// A finite decimal number ("0.5", "-2", "1e-3"); nothing for "", "nan", "inf" or "1.5s".
inline std::optional<double> ParseNumber(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace game::app
