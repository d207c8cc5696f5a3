#include "platform/core/log.h"

#include <cstdio>

namespace platform {
namespace {
struct LogState {
  std::vector<Log::Line> captured;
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
  if (s.echo && level >= s.echoLevel) {
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                 text.data());
  }
}

const std::vector<Log::Line>& Log::Captured() { return State().captured; }

void Log::ClearCapture() { State().captured.clear(); }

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
