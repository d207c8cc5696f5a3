/*
 * Waits out the start delay, reads the number in the label, then tweens the label from 0 up to it.
 * The label is both input and output, so a finished "120 PTS" no longer parses and stays as it is
 * until a plain number is written again.
 */
#include "ui/counter_text.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "platform/present/tween/tweener.h"

namespace game {

namespace {

// A whole decimal number, optionally signed and padded with spaces; anything
// else (" PTS" included) is not one.
std::optional<int> ParseWholeNumber(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  // from_chars accepts a leading minus but not a plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first non-digit, so the end check refuses "12a"; a number too large for
  // int sets the error.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void CounterText::OnEnable() {
  if (!uiText) return;
  StartRoutine(CountUp());
}

platform::Routine CounterText::CountUp() {
  co_await platform::Wait{startDelay};
  platform::Text* text = uiText.get();
  if (!text) co_return;
  // Read after the wait, so a number written during the delay still counts.
  std::optional<int> target = ParseWholeNumber(text->text);
  if (!target) co_return;
  text->text.clear();
  platform::Ref<platform::Text> shown = text;
  count_ = platform::Tweener::To<int>([] { return 0; },
                                      [shown](int v) {
                                        if (shown) shown->text = std::to_string(v) + " PTS";
                                      },
                                      *target, duration)
               .SetEase(platform::Ease::Linear)
               .SetTarget(*text);
}

}  // namespace game
