#pragma once
// The comparisons a scenario's expect lines may use: ==, !=, <, <=, > and >=.
#include <optional>
#include <string_view>

namespace game::app {

enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

/// The comparison an operator spells; nothing for any other word.
[[nodiscard]] inline std::optional<Comparison> ParseComparison(std::string_view op) {
  if (op == "==") return Comparison::Equal;
  if (op == "!=") return Comparison::NotEqual;
  if (op == "<") return Comparison::Less;
  if (op == "<=") return Comparison::LessOrEqual;
  if (op == ">") return Comparison::Greater;
  if (op == ">=") return Comparison::GreaterOrEqual;
  return std::nullopt;
}

[[nodiscard]] inline bool IsComparison(std::string_view op) {
  return ParseComparison(op).has_value();
}

/// `found OP wanted`; false for an operator that is not a comparison.
template <class T>
[[nodiscard]] bool Compare(const T& found, std::string_view op, const T& wanted) {
  std::optional<Comparison> c = ParseComparison(op);
  if (!c) return false;
  switch (*c) {
    case Comparison::Equal:
      return found == wanted;
    case Comparison::NotEqual:
      return found != wanted;
    case Comparison::Less:
      return found < wanted;
    case Comparison::LessOrEqual:
      return found <= wanted;
    case Comparison::Greater:
      return found > wanted;
    case Comparison::GreaterOrEqual:
      return found >= wanted;
  }
  return false;
}

}  // namespace game::app
