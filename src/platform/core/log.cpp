/*
 * Keeps a process-wide record of log lines in memory and echoes chosen ones to stderr. A write
 * appends to the record, trims it from the oldest end and only then decides on the echo, so muting
 * the echo doesn't affect what is captured. The state is built on first use and lives in one
 * static object.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace platform {
namespace {
struct LogState {
  std::deque<Log::Line> captured;
  std::size_t capturedBytes = 0;
  std::size_t dropped = 0;
  Log::Level echoLevel = Log::Level::Info;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

void Log::Write(Level level, std::string_view text) {
  LogState& s = State();
  s.captured.push_back({level, std::string(text)});
  s.capturedBytes += text.size();
  // The newest line always stays, however long.
  while (s.captured.size() > 1 &&
         (s.captured.size() > kCaptureLines || s.capturedBytes > kCaptureBytes)) {
    // Subtract before the pop, which frees the text whose size is needed; capturedBytes must equal
    // the sum of the captured text sizes.
    s.capturedBytes -= s.captured.front().text.size();
    s.captured.pop_front();
    ++s.dropped;
  }
  if (s.echo && level >= s.echoLevel) {
    // The precision is passed because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                 text.data());
  }
}

const std::deque<Log::Line>& Log::Captured() { return State().captured; }

std::size_t Log::droppedCount() { return State().dropped; }

void Log::ClearCapture() {
  LogState& s = State();
  s.captured.clear();
  s.capturedBytes = 0;
  s.dropped = 0;
}

bool Log::Contains(std::string_view fragment) {
  for (const Line& line : State().captured) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void Log::SetEchoLevel(Level level) { State().echoLevel = level; }

void Log::SetEcho(bool on) { State().echo = on; }

const char* Log::LevelName(Level level) {
  switch (level) {
    case Level::Info:
      return "info";
    case Level::Warning:
      return "warning";
    case Level::Error:
      return "error";
  }
  return "info";
}

}  // namespace platform
