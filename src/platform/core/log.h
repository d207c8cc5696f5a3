#pragma once
// Information, warning and error lines: to stderr, and to a capture that
// tests and scenarios read.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log {
 public:
  enum class Level { Info, Warning, Error };

  struct Line {
    Level level;
    std::string text;
  };

  static void Info(std::string_view text) { Write(Level::Info, text); }
  static void Warning(std::string_view text) { Write(Level::Warning, text); }
  static void Error(std::string_view text) { Write(Level::Error, text); }
  static void Write(Level level, std::string_view text);

  /// Every line written since the last ClearCapture, oldest first.
  static const std::vector<Line>& Captured();
  static void ClearCapture();
  /// True when some captured line contains `fragment`.
  static bool Contains(std::string_view fragment);
  /// Lines at or above `level` are echoed to stderr (Info by default).
  static void SetEchoLevel(Level level);
  static void SetEcho(bool on);
  static const char* LevelName(Level level);
};

}  // namespace platform
