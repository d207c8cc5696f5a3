#pragma once
// The device's plain-text share action. On a phone it would open the share
// sheet; on the desktop the text goes to the clipboard; headless it is kept
// for whoever checks what was shared.
#include <functional>
#include <string>

namespace platform {

/// Shares a plain text the way the device can.
class Share {
 public:
  /// Shares `text` (MIME type "text/plain", no chooser title): logs "Shared: " + text,
  /// keeps it in lastShared and hands it to the clipboard hook when one is set.
  static void Text(const std::string& text);

  /// Set by the windowed back end: puts the text on the clipboard, false when that failed.
  static inline std::function<bool(const std::string&)> clipboardHook;
  /// The last text shared in this run (empty before the first).
  static inline std::string lastShared;
  static inline int shareCount = 0;

  static void Reset();
};

}  // namespace platform
