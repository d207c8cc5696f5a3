/*
 * Records the text and raises the count before trying the clipboard, so both stand even when no
 * hook is set or the hook fails.
 */
#include "platform/services/share.h"

#include "platform/core/log.h"

namespace platform {

void Share::Text(const std::string& text) {
  Log::Info("Shared: " + text);
  lastShared = text;
  ++shareCount;
  if (!clipboardHook) return;
  bool copied = false;
  try {
    copied = clipboardHook(text);
  } catch (const std::exception& e) {
    Log::Warning(std::string("The clipboard refused the shared text: ") + e.what());
    // Already warned about, so the warning below is skipped.
    return;
  }
  if (!copied) Log::Warning("The shared text could not be put on the clipboard");
}

void Share::Reset() {
  clipboardHook = nullptr;
  lastShared.clear();
  shareCount = 0;
}

}  // namespace platform
