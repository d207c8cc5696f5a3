#pragma once
// Every sound the game plays, synthesised on first use: the game ships no
// sound files. Synthesis is deterministic (its own noise, not the game's
// random generator), so two runs hear, and test, the same samples. Made
// samples are kept beside the saves (Application::persistentDataPath, in
// sounds/), so later runs read them instead of making them again: a scene
// switch then costs no synthesis. A kept file is checked against its header,
// a checksum and samples made afresh before it is used.
#include <string>
#include <vector>

#include "platform/present/audio/audio.h"

namespace platform {

/// The named, synthesised clips of the game.
class SoundBank {
 public:
  /// The sample rate of every synthesised clip.
  static constexpr int kFrequency = 22050;

  /// The clip named `name`, made on first use and shared after; empty (with a
  /// warning) for a name the bank does not know.
  static AudioClipPtr Get(const std::string& name);
  static bool Has(const std::string& name);
  /// Every name the bank can make, in a fixed order.
  static const std::vector<std::string>& Names();
  /// Drops the made clips (emitters holding one keep theirs).
  static void Clear();
};

}  // namespace platform
