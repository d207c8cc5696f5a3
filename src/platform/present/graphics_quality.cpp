#include "platform/present/graphics_quality.h"

#include <algorithm>

namespace platform {
namespace {

// Index order is the order a player meets them: the full look first (what a
// fresh install starts on), then cheaper ones, then the sharpest.
const GraphicsProfile kProfiles[] = {
    {true, 2048, 0.0f, 1.0f, 0, false},      // High
    {true, 1024, 220.0f, 1.0f, 0, false},    // Medium
    {false, 1024, 140.0f, 0.75f, 0, false},  // Low
    {true, 4096, 0.0f, 1.0f, 4, true},       // Ultra
};

}  // namespace

const std::vector<std::string>& GraphicsQuality::names() {
  static const std::vector<std::string> kNames = {"High", "Medium", "Low", "Ultra"};
  return kNames;
}

GraphicsProfile GraphicsQuality::ProfileOf(int level) {
  return kProfiles[std::clamp(level, 0, levelCount() - 1)];
}

void GraphicsQuality::SetLevel(int level) {
  level_ = std::clamp(level, 0, levelCount() - 1);
  current_ = ProfileOf(level_);
}

}  // namespace platform
