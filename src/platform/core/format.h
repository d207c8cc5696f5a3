#pragma once
// The game's number rules: halves to even, the shortest text of a float, and
// composite formats such as "{0:00}:{1:00}".
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

/// The whole number nearest to `value`, halves going to the even neighbour.
std::int64_t RoundHalfEven(double value);
/// The shortest text that reads back as the same float ("1.5", "2", "0.1").
std::string FormatFloat(float value);

using FormatArg = std::variant<std::int64_t, double, std::string>;

/// Fills a composite format: "{0}", "{1:00}", "{0:0.0}", "{0:F2}", "{0:N0}",
/// "{0:D3}", "{0,5}"; "{{" and "}}" stand for braces. Unknown items are kept as written.
std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args);

template <class T>
FormatArg ToFormatArg(const T& value) {
  if constexpr (std::is_integral_v<T>) {
    return static_cast<std::int64_t>(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<double>(value);
  } else {
    return std::string(value);
  }
}

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  return FormatArgs(format, std::vector<FormatArg>{ToFormatArg(args)...});
}

}  // namespace platform
