#pragma once
// Facts about the device the game runs on, and the quality levels.
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Device {
 public:
  /// Total system memory in megabytes: the override when set, else the machine's.
  static int SystemMemoryMB();
  static void OverrideMemoryMB(std::optional<int> megabytes);
  static inline bool networkReachable = true;
  static bool IsNetworkReachable() { return networkReachable; }

  enum SleepTimeout { NeverSleep = -1, SystemSetting = -2 };
  /// Screen sleep: NeverSleep keeps the screen on while driving.
  static inline int sleepTimeout = SystemSetting;
};

}  // namespace platform
