/*
 * Turns numbers and strings into display text from patterns with numbered placeholders. FormatArgs
 * scans the pattern and hands each placeholder's argument to ApplyFormat, which picks plain text,
 * a standard F, N or D format, or a custom digit pattern. F, N and custom patterns all meet in
 * FixedText, so they round, pad and group alike. Nothing is kept between calls, and malformed
 * placeholders are copied through instead of raising an error.
 */
#include "platform/core/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace platform {

// Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The floor makes this work
// below zero too: -2.5 has lower -3, which is odd, so the result is -2.
std::int64_t RoundHalfEven(double value) {
  double lower = std::floor(value);
  double diff = value - lower;
  if (diff > 0.5) return static_cast<std::int64_t>(lower) + 1;
  if (diff < 0.5) return static_cast<std::int64_t>(lower);
  auto l = static_cast<std::int64_t>(lower);
  return (l % 2 == 0) ? l : l + 1;
}

std::string FormatFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same float, so
  // 0.1f gives 0.1. Large values may come out in exponent form, which is why the e is raised
  // below: 1e20f becomes 1E+20.
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  std::string text(buffer, result.ptr);
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  if (text == "-0") text = "0";
  return text;
}

namespace {

double AsDouble(const FormatArg& arg) {
  if (auto* i = std::get_if<std::int64_t>(&arg)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&arg)) return *d;
  // Reached only for a string, which ApplyFormat has already sent to PlainText.
  return 0.0;
}

// Rounds halves away from zero, as the game's custom number formats do.
double RoundAway(double value, int decimals) {
  double scale = std::pow(10.0, decimals);
  double scaled = value * scale;
  // A little slack so 2.675 written as 2.67499999... still rounds up.
  double rounded = std::round(scaled + (scaled >= 0 ? 1e-9 : -1e-9));
  return rounded / scale;
}

// Expects bare digits, with the sign added by the caller. Counting from the right puts a comma
// before every third digit, so 1234567 becomes 1,234,567 and 123 gets none.
std::string GroupThousands(const std::string& digits) {
  std::string out;
  int count = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (count > 0 && count % 3 == 0) out.insert(out.begin(), ',');
    out.insert(out.begin(), *it);
    ++count;
  }
  return out;
}

std::string FixedText(double value, int decimals, int minInteger, bool group) {
  // Rounded here first, so that printf has no halves left to round by its own rule.
  double rounded = RoundAway(value, decimals);
  bool negative = rounded < 0;
  char buffer[512];
  std::snprintf(buffer, sizeof(buffer), "%.*f", decimals, std::abs(rounded));
  std::string text = buffer;
  std::string intPart = text.substr(0, text.find('.'));
  std::string frac = decimals > 0 ? text.substr(text.find('.')) : "";
  // With no required integer digit the lone zero goes, so 0.5 with two decimals becomes .50.
  if (intPart == "0" && minInteger == 0) intPart.clear();
  while (static_cast<int>(intPart.size()) < minInteger) intPart.insert(intPart.begin(), '0');
  // Padding comes before grouping, so the added zeros are grouped as well: 12 with four integer
  // digits gives 0,012.
  if (group) intPart = GroupThousands(intPart);
  bool allZero = text.find_first_not_of("0.") == std::string::npos;
  return (negative && !allZero ? "-" : "") + intPart + frac;
}

std::string PlainText(const FormatArg& arg) {
  if (auto* i = std::get_if<std::int64_t>(&arg)) return std::to_string(*i);
  // Narrowed to float so that a value that began as 0.1f prints as 0.1 and not as
  // 0.10000000149011612. Whole doubles beyond float precision lose digits this way: 16777217.0
  // prints as 16777216.
  if (auto* d = std::get_if<double>(&arg)) return FormatFloat(static_cast<float>(*d));
  return std::get<std::string>(arg);
}

// Splits the pattern into literal text around a digit body. For 1234.5 and $#,##0.0# the prefix is
// $, one integer digit is required, one decimal is required and one optional, and the comma turns
// grouping on. FixedText gives 1,234.50, the optional zero is dropped, and the result is $1,234.5.
std::string CustomNumber(double value, std::string_view pattern) {
  std::size_t first = pattern.find_first_of("0#");
  std::size_t last = pattern.find_last_of("0#");
  if (first == std::string_view::npos) return std::string(pattern);
  std::string_view prefix = pattern.substr(0, first);
  std::string_view body = pattern.substr(first, last - first + 1);
  std::string_view suffix = pattern.substr(last + 1);
  std::size_t dot = body.find('.');
  std::string_view intPattern = body.substr(0, dot);
  std::string_view fracPattern = dot == std::string_view::npos ? "" : body.substr(dot + 1);
  int minInteger = 0;
  for (char c : intPattern) minInteger += c == '0';
  int required = 0;
  int optional = 0;
  for (char c : fracPattern) {
    if (c == '0') ++required;
    if (c == '#') ++optional;
  }
  bool group = intPattern.find(',') != std::string_view::npos;
  std::string text = FixedText(value, required + optional, minInteger, group);
  // Optional decimals drop their trailing zeros.
  if (optional > 0) {
    std::size_t point = text.find('.');
    // The point and the required decimals are out of reach of the trimming. With 0.## the value 3
    // goes from 3.00 to a bare "3." and the next step removes the point.
    std::size_t keep = point + 1 + static_cast<std::size_t>(required);
    while (text.size() > keep && text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A pattern without required digits can leave nothing for zero, as # does; a single 0 is shown
  // then.
  if (text.empty() || text == "-") text += "0";
  if (minInteger == 0 && text.empty()) text = "0";
  return std::string(prefix) + text + std::string(suffix);
}

std::string ApplyFormat(const FormatArg& arg, std::string_view spec) {
  if (spec.empty() || std::holds_alternative<std::string>(arg)) return PlainText(arg);
  char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(spec[0])));
  std::string_view digits = spec.substr(1);
  // The letter counts in either case but must be followed by digits alone or by nothing; any other
  // spec, such as 0.00, is read as a custom pattern.
  bool standard = (kind == 'F' || kind == 'N' || kind == 'D') &&
                  digits.find_first_not_of("0123456789") == std::string_view::npos;
  if (standard) {
    int precision = digits.empty() ? -1 : std::stoi(std::string(digits));
    double value = AsDouble(arg);
    if (kind == 'D') {
      // D drops the fraction, so 7.9 counts as 7. The precision is a minimum number of digits
      // without the sign: D3 turns -7 into -007.
      auto whole = static_cast<std::int64_t>(value);
      std::string text = std::to_string(whole < 0 ? -whole : whole);
      while (static_cast<int>(text.size()) < precision) text.insert(text.begin(), '0');
      return (whole < 0 ? "-" : "") + text;
    }
    if (precision < 0) precision = 2;
    return FixedText(value, precision, 1, kind == 'N');
  }
  return CustomNumber(AsDouble(arg), spec);
}

}  // namespace

std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    // For {0,6:F1} and 2.25 the item splits into index 0, width 6 and spec F1. The text 2.3 is
    // then padded with three spaces on the left.
    std::size_t close = format.find('}', i);
    if (close == std::string_view::npos) {
      out += format.substr(i);
      break;
    }
    std::string_view item = format.substr(i + 1, close - i - 1);
    std::size_t colon = item.find(':');
    std::string_view head = item.substr(0, colon);
    std::string_view spec = colon == std::string_view::npos ? "" : item.substr(colon + 1);
    std::size_t comma = head.find(',');
    std::string_view indexText = head.substr(0, comma);
    int width = 0;
    int index = -1;
    auto parsed = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    if (comma != std::string_view::npos) {
      std::string_view w = head.substr(comma + 1);
      std::from_chars(w.data(), w.data() + w.size(), width);
    }
    // An index that doesn't parse or has no argument leaves the placeholder in the output as
    // written.
    if (parsed.ec != std::errc() || index < 0 || index >= static_cast<int>(args.size())) {
      out += format.substr(i, close - i + 1);
      i = close;
      continue;
    }
    std::string text = ApplyFormat(args[static_cast<std::size_t>(index)], spec);
    auto pad = static_cast<std::size_t>(std::abs(width));
    if (text.size() < pad) {
      std::string fill(pad - text.size(), ' ');
      // A positive width aligns right and a negative one left; text already wider is not cut.
      text = width > 0 ? fill + text : text + fill;
    }
    out += text;
    i = close;
  }
  return out;
}

}  // namespace platform
