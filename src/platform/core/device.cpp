/*
 * Answers memory queries from an override if one is set, else from a figure read out of
 * /proc/meminfo.
 */
#include "platform/core/device.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace platform {
namespace {
std::optional<int>& MemoryOverride() {
  static std::optional<int> value;
  return value;
}

int ReadMachineMemoryMB() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    if (line.rfind("MemTotal:", 0) != 0) continue;
    // Skips the 9 characters of "MemTotal:"; the figure is in kB, so 8388608 gives 8192 MB.
    std::istringstream in(line.substr(9));
    long long kb = 0;
    in >> kb;
    return static_cast<int>(kb / 1024);
  }
  return 4096;  // a mid-range phone, when the machine won't say
}

}  // namespace

int Device::SystemMemoryMB() {
  if (MemoryOverride()) return *MemoryOverride();
  // Read on the first call without an override, then kept for the life of the process.
  static const int machine = ReadMachineMemoryMB();
  return machine;
}

void Device::OverrideMemoryMB(std::optional<int> megabytes) { MemoryOverride() = megabytes; }

}  // namespace platform
