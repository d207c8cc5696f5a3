#pragma once
// Information, warning and error lines: to stderr, and to a capture that
// tests and scenarios read. The capture keeps the latest lines only (at most
// kCaptureLines lines and kCaptureBytes bytes of text), so a long session's
// log does not grow without end.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace platform {

class Log {
 public:
  enum class Level { Info, Warning, Error };

  struct Line {
    Level level;
    std::string text;
  };

  /// The capture's bounds: the oldest lines go first past either.
  static constexpr std::size_t kCaptureLines = 10000;
  static constexpr std::size_t kCaptureBytes = std::size_t{2} << 20;

  static void Info(std::string_view text) { Write(Level::Info, text); }
  static void Warning(std::string_view text) { Write(Level::Warning, text); }
  static void Error(std::string_view text) { Write(Level::Error, text); }
  static void Write(Level level, std::string_view text);

  /// The lines written since the last ClearCapture, oldest first, within the
  /// capture's bounds.
  static const std::deque<Line>& Captured();
  /// Lines written since the last ClearCapture that no longer fit the capture.
  static std::size_t droppedCount();
  static void ClearCapture();
  /// True when some captured line contains `fragment`.
  static bool Contains(std::string_view fragment);
  /// Lines at or above `level` are echoed to stderr (Info by default).
  static void SetEchoLevel(Level level);
  static void SetEcho(bool on);
  static const char* LevelName(Level level);
};

}  // namespace platform
