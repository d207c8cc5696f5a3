#pragma once
// Tests of the game's own scenes: every scene of the game registered, the objects a test looks
// at found by path (a missing one fails the test where it was asked for), a scene loaded as
// the game loads it, and the career played up to the moment the player takes over.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/platform.h"
#include "support/engine_fixture.h"

namespace platform {
class Button;
}

namespace testing_support {

/// Registers every scene of the game afresh (a test that changed the catalogue leaves no mark).
void RegisterGameScenes();
/// Career level `level` (in career mode) stepped at `frameTime` up to the moment the player
/// takes over: past the loading, past a cut-scene the level opens on, past the instruction.
void StartCareerLevel(int level, float frameTime);

/// EngineTest with the game's scenes registered. The screen size and the device's memory a
/// test sets through it are put back (sideways 1280 x 720, the machine's own) after the test.
class GameSceneTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Plays as a device of `megabytes` (4096: the city with everything in it).
  static void UseMemoryMB(int megabytes);
  static void UseScreen(int width, int height);
  static void UseScreen(platform::Vec2 size);
  /// Loads `scene` and steps its first two frames (awake, then started).
  void Load(const char* scene);
  /// Loads `scene` and steps until the player's bus is on the road (at most 600 frames).
  platform::GameObject* LoadWithBus(const char* scene);
  void StartCareerLevel(int level) { testing_support::StartCareerLevel(level, frameTime); }

  /// The object at `path`, shown or hidden; fails the test when there is none.
  static platform::GameObject* Find(const std::string& path);
  /// The button on the object at `path`; fails the test when there is no such button.
  static platform::Button* ButtonAt(const std::string& path);
  /// The text on the object at `path`, or "<no text>".
  static std::string TextAt(const std::string& path);
  /// Presses the button at `path` as a player would and steps two frames; the test stops
  /// when it can't be pressed.
  void Click(const std::string& path);
};

}  // namespace testing_support
